// The program's manual as the build lays it out beside the programs: each
// language's Markdown, the pictures it names, and the PDF made from it
// showing every one of those pictures.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "platform/desktop/ProgramFiles.h"

class TestManualPdf : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPictureTheTextNamesIsInThePdf();
};

// The test builds nothing itself: the Markdown, the pictures and the PDFs must already be in the
// manual folder when it runs.
void TestManualPdf::everyPictureTheTextNamesIsInThePdf()
{
    const QString pdfimages = QStandardPaths::findExecutable(QStringLiteral("pdfimages"));
    if (pdfimages.isEmpty())
        QSKIP("poppler-utils (scripts/setup installs them) are missing");
    const QDir folder(ProgramFiles::folder(ProgramFiles::Kind::Manual));
    const QStringList manuals = folder.entryList({QStringLiteral("software_*.md")}, QDir::Files);
    // QDir sorts by name unless told otherwise, so the order is fixed. A manual in a further
    // language fails here until it is added to the list.
    QCOMPARE(manuals,
             (QStringList{QStringLiteral("software_English.md"), QStringLiteral("software_Polski.md")}));
    // Captures the target of a Markdown picture: ![Window](img/main.png) gives img/main.png. A
    // target followed by a title does not match, as the closing bracket must come right after it.
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)\\s]+)\\)"));
    for (const QString& manual : manuals) {
        QFile text(folder.filePath(manual));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QStringList named;
        for (auto it = picture.globalMatch(QString::fromUtf8(text.readAll())); it.hasNext();)
            named << it.next().captured(1);
        // Without this floor a pattern that matched nothing would pass against a PDF without
        // pictures, zero being equal to zero.
        QVERIFY2(named.size() >= 10, qPrintable(manual));
        for (const QString& name : named)
            QVERIFY2(QFileInfo(folder.filePath(name)).isFile(), qPrintable(manual + u' ' + name));

        const QString pdf = folder.filePath(QFileInfo(manual).completeBaseName() + QStringLiteral(".pdf"));
        QProcess list;
        list.start(pdfimages, {QStringLiteral("-list"), pdf});
        QVERIFY(list.waitForFinished(60000));
        QCOMPARE(list.exitCode(), 0);
        // Two lines of column titles, then one line per picture placed.
        QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(lines.size() >= 2);
        lines.remove(0, 2);
        // Twelve lines of output leave ten pictures. The listing carries no source file names, so
        // the counts are compared; a picture named twice in the text counts twice.
        QVERIFY2(lines.size() == named.size(),
                 qPrintable(QStringLiteral("%1: %2 pictures in the PDF, %3 named")
                                .arg(pdf)
                                .arg(lines.size())
                                .arg(named.size())));
    }
}

QTEST_MAIN(TestManualPdf)
#include "test_manual_pdf.moc"
