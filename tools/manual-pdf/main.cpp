// manual-pdf: turns the program's manual, kept as Markdown in the sources,
// into the PDF the Help menu opens. Run by the build:
//
//   manual-pdf INPUT.md OUTPUT.pdf VERSION
//
// Images are read relative to INPUT's folder and shrunk to the text width;
// "@VERSION@" in the text becomes VERSION. The PDF is written atomically.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QUrl>

#include <cstdio>

namespace {

// The text width of an A4 page less the 2 cm margins QTextDocument::print
// puts around a document it lays out itself, in its 96-dpi units.
constexpr double TextWidth = (210.0 - 40.0) / 25.4 * 96.0;

int fail(const QString& why)
{
    std::fprintf(stderr, "manual-pdf: %s\n", qPrintable(why));
    return 1;
}

// Wide screenshots are drawn at the text width (the PDF keeps their pixels).
// The pictures are found first and resized after, so no fragment being walked
// is changed under the walk. Each is read here and kept in the document under
// the name the text gives it: printing lays out a copy of the document, which
// knows neither the folder nor where its original found the files.
QString fitImages(QTextDocument& document, const QString& folder)
{
    QList<QTextFragment> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append(it.fragment());
    for (const QTextFragment& fragment : pictures) {
        QTextImageFormat image = fragment.charFormat().toImageFormat();
        const QString path = QDir(folder).filePath(image.name());
        const QImage picture(path);
        if (picture.isNull())
            return path;
        document.addResource(QTextDocument::ImageResource, QUrl(image.name()), picture);
        const QSize size = picture.size();
        const double width = std::min<double>(size.width(), TextWidth);
        image.setWidth(width);
        image.setHeight(width * size.height() / size.width());
        QTextCursor cursor(&document);
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
    return {};
}

// Air between paragraphs and above headings, tables with padded cells and a
// shaded header row, code on a light ground, pictures centred.
void style(QTextDocument& document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const int heading = format.headingLevel();
        format.setTopMargin(heading == 0 ? format.topMargin() : heading <= 2 ? 16 : 10);
        format.setBottomMargin(heading == 0 ? 6 : 4);
        if (format.nonBreakableLines())
            format.setBackground(QColor(0xF2, 0xF2, 0xF2));
        bool picture = block.length() == 2;
        for (auto it = block.begin(); picture && !it.atEnd(); ++it)
            picture = it.fragment().charFormat().isImageFormat();
        if (picture)
            format.setAlignment(Qt::AlignHCenter);
        QTextCursor(block).setBlockFormat(format);
    }
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table)
            continue;
        QTextTableFormat format = table->format();
        format.setCellPadding(4);
        format.setCellSpacing(0);
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(QColor(0x99, 0x99, 0x99));
        format.setBottomMargin(8);
        table->setFormat(format);
        for (int column = 0; column < table->columns(); ++column) {
            QTextTableCell cell = table->cellAt(0, column);
            QTextCharFormat header = cell.format();
            header.setBackground(QColor(0xE4, 0xEA, 0xF2));
            cell.setFormat(header);
        }
    }
}

} // namespace

int main(int argc, char* argv[])
{
    // A build machine has no display; the fonts are all it needs.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 4)
        return fail(QStringLiteral("usage: manual-pdf INPUT.md OUTPUT.pdf VERSION"));
    const QString input = arguments[1];
    const QString output = arguments[2];

    QFile source(input);
    if (!source.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1: %2").arg(input, source.errorString()));
    QString markdown = QString::fromUtf8(source.readAll());
    markdown.replace(QStringLiteral("@VERSION@"), arguments[3]);

    const QString folder = QFileInfo(input).absolutePath();
    QTextDocument document;
    document.setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10.5);
    document.setDefaultFont(font);
    document.setMarkdown(markdown);
    if (const QString missing = fitImages(document, folder); !missing.isEmpty())
        return fail(QStringLiteral("%1: the image %2 cannot be read").arg(input, missing));
    style(document);

    // The title is the first heading's text.
    const QString title = document.begin().text();
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("%1: %2").arg(output, file.errorString()));
    {
        QPdfWriter pdf(&file);
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("Corvald"));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        document.print(&pdf);
    }
    if (!file.commit())
        return fail(QStringLiteral("%1: %2").arg(output, file.errorString()));
    return 0;
}
