#include "gui/dialogs/MessageForm.h"

#include "core/language/Texts.h"
#include "core/time/Clock.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/widgets/ScreenFit.h"
#include "platform/desktop/Sound.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>
#include <climits>

namespace {

struct ButtonSpec
{
    int text; // the caption's language entry; 0: the position is hidden
    int result;
};

// The captions' language entries.
constexpr int Ok = 524;
constexpr int Cancel = 525;
constexpr int Yes = 526;
constexpr int No = 527;
constexpr int Retry = 528;
constexpr int Ignore = 529;

// One row of kButtonSets. The button-set bits index that table directly, so its rows must stay in
// the order of the Mb values 0 to 5.
struct ButtonSet
{
    // Left, middle and right. Sets of two use the outer positions and a single button the middle
    // one, which layOut() relies on.
    ButtonSpec positions[3];
    // Doubles as the kind of row: layOut() compares it with 189 and 279, so a number changed in
    // the table must be changed there too.
    int minTextWidth;
};

// The captions follow the language chosen, like the rest of the program's
// texts: with another language the questions would otherwise be answered in Polish.
const ButtonSet kButtonSets[] = {
    {{{0, 0}, {Ok, MbResult::Ok}, {0, 0}}, 99},
    {{{Ok, MbResult::Ok}, {0, 0}, {Cancel, MbResult::Cancel}}, 189},
    {{{Cancel, MbResult::Abort}, {Retry, MbResult::Retry}, {Ignore, MbResult::Ignore}}, 279},
    {{{Yes, MbResult::Yes}, {No, MbResult::No}, {Cancel, MbResult::Cancel}}, 279},
    {{{Yes, MbResult::Yes}, {0, 0}, {No, MbResult::No}}, 189},
    {{{Retry, MbResult::Retry}, {0, 0}, {Cancel, MbResult::Cancel}}, 189},
};
constexpr unsigned kButtonSetCount = sizeof kButtonSets / sizeof kButtonSets[0];
constexpr int kRowGap = 8;   // below the buttons
constexpr int kWideGap = 15; // between the buttons of a three-button row
constexpr int kScreenSlack = 200;

// Word wrap leaves a word wider than the line (a long path) running past the
// box's edge: such a word is broken into lines, after a folder separator
// where one is near.
QString breakLongWords(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        QStringList words = line.split(u' ');
        for (QString& word : words) {
            QString rest = word;
            QStringList pieces;
            while (metrics.horizontalAdvance(rest) > width) {
                qsizetype fit = 1;
                while (fit < rest.size() && metrics.horizontalAdvance(rest.left(fit + 1)) <= width)
                    ++fit;
                const qsizetype separator =
                    std::max(rest.lastIndexOf(u'/', fit - 1), rest.lastIndexOf(u'\\', fit - 1));
                if (separator > fit / 2)
                    fit = separator + 1;
                pieces.append(rest.left(fit));
                rest = rest.mid(fit);
            }
            if (!pieces.isEmpty())
                word = pieces.join(u'\n') + u'\n' + rest;
        }
        line = words.join(u' ');
    }
    return lines.join(u'\n');
}

// The least size that shows a button's caption and picture whole.
QSize captionSize(const QPushButton* b)
{
    const QStyle* style = b->style();
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
    const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    QString caption = b->text();
    // The mnemonic marker is not drawn as a character, so it must not add to the width.
    caption.remove(u'&');
    int width = b->fontMetrics().horizontalAdvance(caption);
    if (!b->icon().isNull())
        width += b->iconSize().width() + 4;
    const int height = std::max(b->fontMetrics().height(), b->icon().isNull() ? 0 : b->iconSize().height());
    return {width + 2 * (margin + frame), height + 2 * frame + 2};
}

} // namespace

TMessageForm::TMessageForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_clock(&SteadyClock::instance())
{
    setObjectName(QStringLiteral("MessageForm"));
    setFixedSize(371, 93);

    m_imageIcon = new QLabel(this);
    m_imageIcon->setObjectName(QStringLiteral("ImageIcon"));
    m_imageIcon->setGeometry(kMargin, kMargin, kIconSize, kIconSize);

    m_labelText = new QLabel(this);
    m_labelText->setObjectName(QStringLiteral("LabelText"));
    m_labelText->setWordWrap(true);
    m_labelText->setTextFormat(Qt::PlainText);
    m_labelText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_labelText->setGeometry(kTextLeft, kMargin, 291, 13);

    for (int i = 0; i < 3; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Button%1").arg(i + 1));
        button->setGeometry(8 + i * 90, 60, kButtonWidth, kButtonHeight);
        connect(button, &QPushButton::clicked, this, &TMessageForm::ButtonClick);
        // A focused button takes Return and Space itself, and its mnemonic
        // comes as a shortcut event: all are held back here while due.
        button->installEventFilter(this);
        m_buttons[i] = button;
    }
    installEventFilter(this);
}

void TMessageForm::setClock(const Clock* clock)
{
    m_clock = clock ? clock : &SteadyClock::instance();
    m_shownAt = m_clock->nowMs();
}

bool TMessageForm::keysHeld() const
{
    return m_guarded && m_clock->nowMs() - m_shownAt < KeyDelayMs;
}

void TMessageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_shownAt = m_clock->nowMs();
}

bool TMessageForm::eventFilter(QObject* watched, QEvent* event)
{
    if (m_guarded) {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // A key held down since before the window appeared repeats into it.
            if (key->key() != Qt::Key_Escape && (key->isAutoRepeat() || keysHeld()))
                return true;
        } else if (type == QEvent::Shortcut && keysHeld()) {
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

int TMessageForm::ShowMessageBox(const QString& text, const QString& caption, unsigned flags)
{
    Prepare(text, caption, flags);
    return Dialogs::current().exec(this);
}

void TMessageForm::Prepare(const QString& text, const QString& caption, unsigned flags)
{
    applyIcon(flags);
    applyButtonSet(flags & Mb::ButtonSetMask);
    applyDefaultButton(flags);
    // Counted like the default itself: among the buttons shown.
    int shown = 0;
    for (const QPushButton* button : m_buttons)
        shown += button->isHidden() ? 0 : 1;
    m_guarded = shown > 1 && (flags & Mb::DefButtonMask) != 0;
    m_shownAt = m_clock->nowMs();
    setWindowTitle(caption);
    layOut(text);
    centreOnScreen();
}

void TMessageForm::reject()
{
    // The close box and Esc answer like the cancel button.
    done(MbResult::Cancel);
}

void TMessageForm::ButtonClick()
{
    // sender() is set only while a signal is being delivered, so a direct call finds no button and
    // does nothing.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (button)
        done(button->property("tag").toInt());
}

void TMessageForm::applyIcon(unsigned flags)
{
    const unsigned icon = flags & Mb::IconMask;
    QStyle::StandardPixmap pixmap;
    switch (icon) {
    case Mb::IconStop:
        pixmap = QStyle::SP_MessageBoxCritical;
        break;
    case Mb::IconQuestion:
        pixmap = QStyle::SP_MessageBoxQuestion;
        break;
    case Mb::IconExclamation:
        pixmap = QStyle::SP_MessageBoxWarning;
        break;
    case Mb::IconInformation:
        pixmap = QStyle::SP_MessageBoxInformation;
        break;
    default:
        // Without a known icon the picture of an earlier message is removed, and no beep sounds.
        m_imageIcon->clear();
        return;
    }
    m_imageIcon->setPixmap(style()->standardIcon(pixmap, nullptr, this).pixmap(kIconSize, kIconSize));
    Sound::current().messageBeep(icon);
}

void TMessageForm::applyButtonSet(unsigned set)
{
    // A set Windows has but this window does not know gets the plain OK, so a
    // message can always be closed.
    const ButtonSet& spec = kButtonSets[set < kButtonSetCount ? set : 0];
    for (int i = 0; i < 3; ++i) {
        QPushButton* button = m_buttons[i];
        const ButtonSpec& position = spec.positions[i];
        button->setVisible(position.text != 0);
        button->setText(position.text != 0 ? Texts::text(position.text) : QString());
        button->setProperty("tag", position.result);
        // The first button of this set has the same caption entry as Cancel but returns Abort; it
        // is also the only one to get a picture. The others get an empty icon, which clears one
        // left by an earlier message.
        const bool abortPicture = set == Mb::AbortRetryIgnore && i == 0;
        button->setIcon(abortPicture ? style()->standardIcon(QStyle::SP_DialogCancelButton, nullptr, this)
                                     : QIcon());
    }
    m_minTextWidth = spec.minTextWidth;
}

void TMessageForm::applyDefaultButton(unsigned flags)
{
    // As the system's box counts: the n-th button shown, so Yes/No with the
    // second default gives No even though No sits in the third position.
    const int wanted = int((flags & Mb::DefButtonMask) >> 8);
    QList<QPushButton*> shown;
    for (QPushButton* button : m_buttons) {
        button->setDefault(false);
        // The form is usually not on screen yet, when isVisible() would be false for all buttons.
        // isHidden() tells what applyButtonSet() set.
        if (!button->isHidden())
            shown.append(button);
    }
    if (shown.isEmpty())
        return;
    // A default beyond the last button falls back to the last one: DefButton3 gives 2, which with
    // a single OK is cut to 0.
    QPushButton* chosen = shown.at(std::min<qsizetype>(wanted, shown.size() - 1));
    chosen->setDefault(true);
    chosen->setFocus();
}

void TMessageForm::layOut(const QString& text)
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    const int wrapWidth = std::max(screenWidth - kScreenSlack, m_minTextWidth);
    const QString shown = breakLongWords(text, fontMetrics(), wrapWidth);
    const QRect measured = fontMetrics().boundingRect(QRect(0, 0, wrapWidth, INT_MAX / 2),
                                                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
    const int textWidth = std::max(measured.width(), m_minTextWidth);
    const int textHeight = measured.height();

    int textTop = kMargin;
    int iconTop = kMargin;
    if (textHeight < kIconSize)
        textTop = kMargin + (kIconSize - textHeight) / 2;
    else
        iconTop = kMargin + (textHeight - kIconSize) / 2;
    m_labelText->setGeometry(kTextLeft, textTop, textWidth, textHeight);
    m_imageIcon->move(kMargin, iconTop);
    m_labelText->setText(shown);

    // The designed 75 x 25 buttons, larger where a font needs more for a
    // caption; the row is then widened to match.
    QSize button(kButtonWidth, kButtonHeight);
    for (QPushButton* b : m_buttons)
        if (!b->isHidden())
            button = button.expandedTo(captionSize(b));
    const int w = button.width();
    const int rowWidth = m_minTextWidth == 279   ? 3 * w + 2 * kWideGap
                         : m_minTextWidth == 189 ? 2 * w + 15
                                                 : w;

    const int clientWidth = std::max(kTextLeft + textWidth + kMargin, rowWidth + 2 * kMargin);
    const int clientHeight = std::max(textHeight, kIconSize) + button.height() + 2 * kMargin + kRowGap;
    setFixedSize(clientWidth, clientHeight);

    const int top = clientHeight - button.height() - kRowGap;
    const int c = clientWidth / 2;
    for (QPushButton* b : m_buttons)
        b->resize(button);
    if (m_minTextWidth == 279) {
        const int second = c - w / 2;
        m_buttons[0]->move(second - kWideGap - w, top);
        m_buttons[1]->move(second, top);
        m_buttons[2]->move(second + w + kWideGap, top);
    } else if (m_minTextWidth == 189) {
        m_buttons[0]->move(c - 7 - w, top);
        m_buttons[1]->move(c - w / 2, top);
        m_buttons[2]->move(c + 8, top);
    } else {
        for (QPushButton* b : m_buttons)
            b->move(c - w / 2, top);
    }
}

void TMessageForm::keyPressEvent(QKeyEvent* event)
{
    // As in the system's message box, the underlined letter alone answers
    // ("t" for "&Tak"), not only with Alt.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString typed = event->text();
    // Shift is ignored, so "T" answers like "t". With Ctrl or Alt held the key goes on to the base
    // class.
    if (mods == Qt::NoModifier && typed.size() == 1 && typed.at(0).isLetter()) {
        for (QPushButton* b : m_buttons) {
            if (b->isHidden() || !b->isEnabled())
                continue;
            const QString caption = b->text();
            const qsizetype amp = caption.indexOf(u'&');
            if (amp >= 0 && amp + 1 < caption.size() &&
                caption.at(amp + 1).toLower() == typed.at(0).toLower()) {
                // click() takes the same way as the mouse, through ButtonClick() and the button's
                // tag.
                b->click();
                return;
            }
        }
    }
    QDialog::keyPressEvent(event);
}

void TMessageForm::centreOnScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    ScreenFit::fit(this);
}
