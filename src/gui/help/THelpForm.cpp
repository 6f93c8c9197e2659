/*
 * Shows a Markdown manual in a text browser and searches it. showManual loads the file when its
 * path differs from the loaded one; loadManual checks and reads it, fills the browser, then has
 * fitPictures and styleBlocks adjust the document just built. The buttons, shortcuts and typing
 * all end in find, which keeps its place in the browser's text cursor: the match found is the
 * selection, and the next search starts from it. Links and the PDF leave the window through the
 * desktop.
 */
#include "gui/help/THelpForm.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/language/Texts.h"
#include "gui/help/ManualPdf.h"
#include "gui/widgets/Hints.h"
#include "platform/desktop/Shell.h"

namespace {

// The widest a screenshot is shown, in the text's units: about the text's
// width at the window's starting size.
constexpr double PictureWidth = 640;

QToolButton* arrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow, const QString& hint)
{
    auto* b = Hints::named<QToolButton>(parent, name);
    b->setArrowType(arrow);
    b->setAutoRaise(true);
    Hints::set(b, hint);
    b->setAccessibleName(Hints::shortPart(hint)); // it shows only a picture
    return b;
}

QPushButton* pushButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = Hints::named<QPushButton>(parent, name, caption);
    // Enter belongs to the find field, never to a button.
    b->setAutoDefault(false);
    return b;
}

} // namespace

THelpForm::THelpForm(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Instrukcja programu"));

    LabelFind = Hints::named<QLabel>(this, "LabelFind", QStringLiteral("Szukaj:"));
    EditFind = Hints::named<QLineEdit>(this, "EditFind");
    const QString findHint =
        QStringLiteral("Szukaj w instrukcji|Enter lub F3: następne miejsce, Shift+Enter: poprzednie");
    Hints::set(EditFind, findHint);
    EditFind->setAccessibleName(Hints::shortPart(findHint));
    LabelFind->setBuddy(EditFind);
    ButtonFindPrevious =
        arrowButton(this, "ButtonFindPrevious", Qt::UpArrow, QStringLiteral("Poprzednie miejsce"));
    ButtonFindNext = arrowButton(this, "ButtonFindNext", Qt::DownArrow, QStringLiteral("Następne miejsce"));
    LabelFindNoMatch = Hints::named<QLabel>(this, "LabelFindNoMatch", QStringLiteral("Nie znaleziono"));
    LabelFindNoMatch->hide();
    ButtonOpenPdf = pushButton(this, "ButtonOpenPdf", QStringLiteral("Otwórz jako PDF"));
    ButtonClose = pushButton(this, "ButtonClose", QStringLiteral("Zamknij"));

    BrowserManual = Hints::named<QTextBrowser>(this, "BrowserManual");
    BrowserManual->setAccessibleName(QStringLiteral("Treść instrukcji"));
    // Links are the window's to follow: places in the manual here, web pages
    // through the desktop, nothing else.
    BrowserManual->setOpenLinks(false);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(4);
    bar->addWidget(LabelFind);
    bar->addWidget(EditFind, 1);
    bar->addWidget(ButtonFindPrevious);
    bar->addWidget(ButtonFindNext);
    bar->addWidget(LabelFindNoMatch);
    bar->addSpacing(16);
    bar->addWidget(ButtonOpenPdf);
    bar->addWidget(ButtonClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addLayout(bar);
    layout->addWidget(BrowserManual, 1);

    // The action is added to the window itself, so its keys work whichever child has the focus.
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
    };
    shortcut(QKeySequence::Find, [this] { openFind(); });
    shortcut(QKeySequence::FindNext, [this] { findNext(); });
    shortcut(QKeySequence::FindPrevious, [this] { findPrevious(); });

    // The filter sees Enter before the field does; eventFilter turns it into a search.
    EditFind->installEventFilter(this);
    // textEdited comes only from the user's typing, not from setText, so filling the field in code
    // starts no search.
    connect(EditFind, &QLineEdit::textEdited, this, [this] { find(false, true); });
    connect(ButtonFindPrevious, &QToolButton::clicked, this, &THelpForm::findPrevious);
    connect(ButtonFindNext, &QToolButton::clicked, this, &THelpForm::findNext);
    connect(ButtonOpenPdf, &QPushButton::clicked, this, &THelpForm::ButtonOpenPdfClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
    connect(BrowserManual, &QTextBrowser::anchorClicked, this, &THelpForm::openLink);

    // A page's width to read it by, within the screen it opens on.
    QSize start(760, 820);
    // Nine tenths of the free screen area is the upper bound. With 1366 by 768 free that is 1229
    // by 691, so the window starts at 760 by 691.
    if (const QScreen* screen = parent ? parent->screen() : this->screen())
        start = start.boundedTo(screen->availableGeometry().size() * 9 / 10);
    // The layout's minimum is applied last and wins over the screen's bound.
    resize(start.expandedTo(minimumSizeHint()));
}

// Reads the file even when it is the one already shown. The browser and m_markdownPath change only
// after the whole file has been read, so a failure leaves the previous manual in place and usable.
// The error text is written only on failure, and only if the caller passed a place for it.
bool THelpForm::loadManual(const QString& markdownPath, QString* error)
{
    QFile file(markdownPath);
    QString problem;
    if (!QFileInfo(markdownPath).isFile())
        problem = QStringLiteral("no such file");
    else if (!file.open(QIODevice::ReadOnly))
        problem = file.errorString();
    else if (file.size() > MaxManualBytes)
        problem = QStringLiteral("file too large");
    if (problem.isEmpty()) {
        // One byte more than the limit is requested, to tell a file of exactly 4194304 bytes,
        // which is accepted, from a longer one. The size checked before may no longer hold by now.
        const QByteArray bytes = file.read(MaxManualBytes + 1);
        if (bytes.size() > MaxManualBytes)
            problem = QStringLiteral("file too large"); // a file that grew, or no plain file
        else if (file.error() != QFileDevice::NoError)
            problem = file.errorString();
        else {
            QString text = QString::fromUtf8(bytes);
            // Replaced before the Markdown is parsed, so the version becomes ordinary manual text
            // wherever the mark stands.
            text.replace(QStringLiteral("@VERSION@"), QStringLiteral(CORVALD_VERSION));
            const QString folder = QFileInfo(markdownPath).absolutePath();
            // The pictures' names are relative to the manual's folder.
            BrowserManual->setSearchPaths({folder});
            // The closing slash makes the folder itself the base. Against /docs/manual/ the name
            // a.png resolves to /docs/manual/a.png; without the slash it would be /docs/a.png.
            // fitPictures relies on this base.
            BrowserManual->document()->setBaseUrl(QUrl::fromLocalFile(folder + u'/'));
            BrowserManual->setMarkdown(text);
            // Setting the Markdown builds the document anew, so both adjustments must follow it on
            // every load.
            fitPictures();
            styleBlocks();
            m_markdownPath = markdownPath;
            // A failed search in the previous text says nothing about the new one.
            showNoMatch(false);
            return true;
        }
    }
    if (error)
        *error = QStringLiteral("%1: %2").arg(markdownPath, problem);
    return false;
}

// The same path is not read again, so the reader's place and the current match survive closing and
// reopening the window. A file changed on disk under that path is therefore not picked up here.
bool THelpForm::showManual(const QString& markdownPath, const QString& pdfPath, QString* error)
{
    if (markdownPath != m_markdownPath && !loadManual(markdownPath, error))
        return false;
    // Set only once the manual is loaded, so the button's PDF stays paired with the manual on
    // show.
    m_pdfPath = pdfPath;
    show();
    // An already open window may lie behind others: show alone would not bring it forward.
    raise();
    activateWindow();
    return true;
}

void THelpForm::styleBlocks()
{
    // Air above headings, code on a light ground, pictures centred, as the PDF has them.
    QTextDocument* document = BrowserManual->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        const int heading = format.headingLevel();
        // The level is 0 for anything but a heading. Levels 1 and 2 get 16 above them, deeper ones
        // 10.
        if (heading > 0)
            format.setTopMargin(heading <= 2 ? 16 : 10);
        // Qt's Markdown import marks code blocks with non-breakable lines, which is how they are
        // recognised here.
        if (format.nonBreakableLines())
            format.setBackground(palette().color(QPalette::AlternateBase));
        // A block's length counts its closing separator, and a picture takes one character, so a
        // picture alone gives 2. A paragraph of one letter has that length too; the loop rules it
        // out by its format.
        bool picture = block.length() == 2;
        for (auto it = block.begin(); picture && !it.atEnd(); ++it)
            picture = it.fragment().charFormat().isImageFormat();
        if (picture)
            format.setAlignment(Qt::AlignHCenter);
        // Only the block's format is replaced, never its text, so the walk over the blocks goes on
        // undisturbed.
        QTextCursor(block).setBlockFormat(format);
    }
}

void THelpForm::fitPictures()
{
    QTextDocument* document = BrowserManual->document();
    const QUrl base = document->baseUrl();
    // Found first and resized after: no fragment being walked changes.
    QList<QTextFragment> pictures;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                pictures.append(it.fragment());
    for (const QTextFragment& fragment : pictures) {
        QTextImageFormat image = fragment.charFormat().toImageFormat();
        const QUrl url = base.resolved(QUrl(image.name()));
        // The reader is asked only for the size, without decoding the picture. A picture that is
        // not a local file, or cannot be read, yields an invalid size and is left as it is.
        const QSize size = url.isLocalFile() ? QImageReader(url.toLocalFile()).size() : QSize();
        if (!size.isValid() || size.width() <= PictureWidth)
            continue;
        image.setWidth(PictureWidth);
        // The height follows in proportion: 1280 by 800 becomes 640 by 400. PictureWidth is a
        // double, so the division does not cut off the fraction.
        image.setHeight(PictureWidth * size.height() / size.width());
        QTextCursor cursor(document);
        // The selection must span the whole fragment for the new format to reach it. The format is
        // a changed copy of the old one, so the picture keeps its name. Positions collected
        // earlier stay valid because no text is added or removed.
        cursor.setPosition(fragment.position());
        cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
        cursor.setCharFormat(image);
    }
}

void THelpForm::openFind()
{
    EditFind->setFocus(Qt::ShortcutFocusReason);
    // With the old text selected, typing replaces it.
    EditFind->selectAll();
}

bool THelpForm::findNext()
{
    return find(false, false);
}

bool THelpForm::findPrevious()
{
    return find(true, false);
}

// Every search ends here. An empty field clears the message and returns false without moving the
// place; a failed search also leaves the place where it was.
bool THelpForm::find(bool backward, bool fromMatchStart)
{
    const QString text = EditFind->text();
    if (text.isEmpty()) {
        showNoMatch(false);
        return false;
    }
    QTextDocument* document = BrowserManual->document();
    // No flag for case is set, so upper and lower case match alike.
    const QTextDocument::FindFlags flags =
        backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    QTextCursor from = BrowserManual->textCursor();
    // While typing, the place found grows from where it starts.
    if (fromMatchStart)
        from.setPosition(from.selectionStart());
    // Qt searches on from the end of a selection, or back from its start, so repeated calls step
    // from match to match. For typing, the selection was dropped above: with "m" found at 100,
    // "ma" is sought from 100 and can match there, where a search from 101 would miss it.
    QTextCursor found = document->find(text, from, flags);
    if (found.isNull()) {
        // The second search starts at the document's start, or at its end when going backward, and
        // covers the whole text. A sole match is thus found again and counts as found.
        QTextCursor edge(document);
        if (backward)
            edge.movePosition(QTextCursor::End);
        found = document->find(text, edge, flags);
    }
    showNoMatch(found.isNull());
    if (found.isNull())
        return false;
    BrowserManual->setTextCursor(found);
    BrowserManual->ensureCursorVisible();
    return true;
}

void THelpForm::showNoMatch(bool noMatch)
{
    // Kept apart from the label, whose isVisible is also false while the window is hidden.
    m_noMatch = noMatch;
    LabelFindNoMatch->setVisible(noMatch);
}

bool THelpForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == EditFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key_Enter is the numeric keypad's key. Returning true ends the event here whether or not
        // anything was found, so neither the field nor the dialog acts on Enter.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            find(key->modifiers().testFlag(Qt::ShiftModifier), false);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void THelpForm::ButtonOpenPdfClick()
{
    // The result can be dropped: ManualPdf::open tells the user about a failure itself. Text 384
    // is its message for a missing file.
    ManualPdf::open(this, m_pdfPath, 384);
}

void THelpForm::openLink(const QUrl& url)
{
    // A link such as #install has a fragment but no path, so it names a place in the manual on
    // show.
    if (url.isRelative() && url.path().isEmpty() && url.hasFragment()) {
        BrowserManual->scrollToAnchor(url.fragment());
        return;
    }
    // Links with other schemes, such as file, and relative names of other documents fall through
    // and do nothing.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
        scheme == QLatin1String("mailto"))
        Shell::current().openUrl(url);
}
