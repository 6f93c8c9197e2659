/*
 * Asks one question with four possible answers and hands the choice back to the caller. A button
 * stores its answer and closes the window; the waiting call then returns what was stored. The
 * answer is set to Closed before each question, so closing the window without a button needs no
 * handling of its own. One window serves question after question, and its size follows the text
 * each time.
 */
#include "gui/search/TReplaceForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/dialogs/Dialogs.h"

namespace {

constexpr int MinimumWidth = 460;

} // namespace

TReplaceForm::TReplaceForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ReplaceForm"));
    setWindowTitle(QStringLiteral("Corvald"));

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    LabelIcon = new QLabel(this);
    LabelIcon->setObjectName(QStringLiteral("LabelIcon"));
    LabelIcon->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));
    LabelIcon->setAlignment(Qt::AlignTop);

    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    // Plain text shows the question literally: a "<" in it is not read as markup. Without word
    // wrap a long line widens the window.
    Label->setTextFormat(Qt::PlainText);
    Label->setWordWrap(false);
    Label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto makeButton = [this](const char* name, const QString& caption, ReplaceAnswer answer) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QLatin1String(name));
        connect(button, &QPushButton::clicked, this, [this, answer] { answerWith(answer); });
        return button;
    };
    // The order of creation is also the Tab order, so "Nie" comes before "Nie, wszystkie" there
    // although the row shows them the other way round.
    ButtonYes = makeButton("ButtonYes", QStringLiteral("Tak"), ReplaceAnswer::Yes);
    ButtonYesAll = makeButton("ButtonYesAll", QStringLiteral("Tak, wszystkie"), ReplaceAnswer::YesAll);
    ButtonNo = makeButton("ButtonNo", QStringLiteral("Nie"), ReplaceAnswer::No);
    ButtonNoAll = makeButton("ButtonNoAll", QStringLiteral("Nie, wszystkie"), ReplaceAnswer::NoAll);

    auto* question = new QHBoxLayout;
    question->setSpacing(14);
    question->addWidget(LabelIcon, 0, Qt::AlignTop);
    question->addWidget(Label, 1);

    // The yes answers start under the question's text, the no answers end at
    // the right edge with "Nie" outermost.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    // The same offset as the text above: a 32 pixel icon and the spacing of 14 put both at 46.
    buttons->addSpacing(iconSize + question->spacing());
    buttons->addWidget(ButtonYes);
    buttons->addWidget(ButtonYesAll);
    buttons->addStretch(1);
    buttons->addSpacing(12);
    buttons->addWidget(ButtonNoAll);
    buttons->addWidget(ButtonNo);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 8, 8);
    layout->setSpacing(14);
    layout->addLayout(question, 1);
    layout->addLayout(buttons);
    // As large as the question needs and never narrower than the designed
    // 460: every question sizes the window anew.
    const QMargins margins = layout->contentsMargins();
    // An empty spacer holds the width: 460 less the side margins 12 and 8 leaves 440 inside the
    // layout.
    layout->addSpacerItem(new QSpacerItem(MinimumWidth - margins.left() - margins.right(), 0,
                                          QSizePolicy::Fixed, QSizePolicy::Fixed));
    // Ties the window to the layout's size hint, so a new question text resizes it and the user
    // cannot.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ReplaceAnswer TReplaceForm::ask(const QString& question)
{
    Label->setText(question);
    // Reset before the window opens, or a window closed without a button would return the previous
    // question's answer.
    m_answer = ReplaceAnswer::Closed;
    Dialogs::current().exec(this);
    return m_answer;
}

void TReplaceForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_answer = ReplaceAnswer::Closed;
    // The focus would otherwise stay on the button used last. Starting on "Nie" means that a quick
    // Enter replaces nothing.
    ButtonNo->setFocus();
}

void TReplaceForm::answerWith(ReplaceAnswer answer)
{
    // Stored before accept, which ends the modal wait in ask. The no answers accept as well: the
    // dialog's result code does not tell yes from no.
    m_answer = answer;
    accept();
}
