/*
 * Shows the PIN settings, checks a new PIN typed twice and holds it until the caller has read it.
 * The check box governs the rest: its state enables the edits and decides whether OK looks at them
 * at all. A caller sets the box with setPinRequired(), runs the dialog, reads pinRequired() and
 * pin() after acceptance and then calls clearPin(). Each fresh showing empties the edits but keeps
 * the box as it was set.
 */
#include "gui/link/TFormPinEdit.h"

#include "core/edit/ReceiverLimits.h"
#include "core/language/Texts.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/link/TFormPin.h"
#include "gui/widgets/DialogLayout.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString kCaption = QStringLiteral("Corvald");

// The label must have its text already, since that becomes the edit's accessible name.
QLineEdit* pinEdit(const char* name, QLabel* label, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(TFormPin::PinLength);
    edit->setEchoMode(QLineEdit::Password);
    edit->setAccessibleName(label->text());
    label->setBuddy(edit);
    return edit;
}

} // namespace

TFormPinEdit::TFormPinEdit(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormPinEdit"));
    setWindowTitle(QStringLiteral("Zabezpieczenie odbiornika QEL ORV"));

    CheckBoxPinRequierd = new QCheckBox(QStringLiteral("Kod PIN wymagany"), this);
    CheckBoxPinRequierd->setObjectName(QStringLiteral("CheckBoxPinRequierd"));
    // Its text stands left of the box.
    CheckBoxPinRequierd->setLayoutDirection(Qt::RightToLeft);
    connect(CheckBoxPinRequierd, &QCheckBox::toggled, this, &TFormPinEdit::CheckBoxPinRequierdClick);

    Label1 = new QLabel(QStringLiteral("Podaj PIN odbiornika QEL ORV"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    EditPin = pinEdit("EditPin", Label1, this);
    // The validator refuses other characters while typing but lets a shorter PIN stand, so the
    // length is judged when OK is pressed.
    EditPin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), EditPin));

    Label2 = new QLabel(QStringLiteral("Podaj PIN ponownie"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setTextFormat(Qt::PlainText);
    EditPin2 = pinEdit("EditPin2", Label2, this);

    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &TFormPinEdit::ButtonOkClick);

    auto* checkRow = new QHBoxLayout;
    checkRow->addWidget(CheckBoxPinRequierd);
    checkRow->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addLayout(checkRow);
    layout->addSpacing(6);
    layout->addWidget(Label1);
    layout->addWidget(EditPin);
    layout->addWidget(Label2);
    layout->addWidget(EditPin2);
    layout->addSpacing(6);
    layout->addLayout(buttons.row);
    // The new box is unticked and has emitted nothing yet, so this call puts the edits and labels
    // in the matching disabled state.
    CheckBoxPinRequierdClick();
    // It starts wide enough for its caption in a bold title bar beside the
    // title bar's buttons; its contents set the minimum.
    resize(QSize(std::max(280, TitleBarWidth(this)), 190).expandedTo(sizeHint()));
}

void TFormPinEdit::setPinRequired(bool required)
{
    CheckBoxPinRequierd->setEnabled(true);
    CheckBoxPinRequierd->setChecked(required);
    // setChecked() emits toggled only when the state changes, so the controls are brought in step
    // here for the unchanged case too.
    CheckBoxPinRequierdClick();
}

bool TFormPinEdit::pinRequired() const
{
    return CheckBoxPinRequierd->isChecked();
}

// Ask pinRequired() first: if 12345 is typed, the box unticked and OK pressed, this still returns
// 12345.
QString TFormPinEdit::pin() const
{
    return EditPin->text();
}

void TFormPinEdit::clearPin()
{
    // setText, unlike typing or clear(), drops the edits' undo history too.
    EditPin->setText(QString());
    EditPin2->setText(QString());
}

void TFormPinEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, as when a minimized window is restored.
    // Skipping it keeps a half-typed PIN.
    if (!event->spontaneous())
        FormShow();
}

void TFormPinEdit::FormShow()
{
    clearPin();
    CheckBoxPinRequierdClick();
    EditPin->setFocus();
}

void TFormPinEdit::CheckBoxPinRequierdClick()
{
    const bool on = CheckBoxPinRequierd->isChecked();
    // The casts give the list one element type, without which the loop would not compile.
    for (QWidget* w : {static_cast<QWidget*>(EditPin), static_cast<QWidget*>(EditPin2),
                       static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        w->setEnabled(on);
}

void TFormPinEdit::ButtonOkClick()
{
    // Without a required PIN the edits are not checked, whatever they hold.
    if (!CheckBoxPinRequierd->isChecked()) {
        accept();
        return;
    }
    // Each problem leaves the dialog open for another try, and only None accepts it.
    switch (ReceiverLimits::checkNewPin(EditPin->text(), EditPin2->text())) {
    case ReceiverLimits::PinProblem::TooShort:
        Dialogs::current().messageBox(this, Texts::text(156), kCaption, Mb::Ok | Mb::IconInformation);
        return;
    case ReceiverLimits::PinProblem::AllZeros:
        Dialogs::current().messageBox(this, Texts::text(154), kCaption, Mb::Ok | Mb::IconWarning);
        return;
    case ReceiverLimits::PinProblem::Mismatch:
        Dialogs::current().messageBox(this, Texts::text(155), kCaption, Mb::Ok | Mb::IconWarning);
        // The stars hide which of the two entries was mistyped, so both start again. The other
        // problems leave the text in place.
        clearPin();
        return;
    case ReceiverLimits::PinProblem::None:
        accept();
        return;
    }
}

void TFormPinEdit::done(int result)
{
    // Nobody reads a cancelled PIN: it does not stay in the window.
    if (result != QDialog::Accepted)
        clearPin();
    // Emptying comes before this call, so slots on finished or rejected already find the edits
    // blank.
    QDialog::done(result);
}
