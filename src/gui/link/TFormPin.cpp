/*
 * Prompts for a PIN and lets the dialog be accepted only with five characters, limited to digits
 * while typing. Each new showing starts with an empty, focused edit; OK goes through a length
 * check, and both accepting and rejecting end in done(), which empties the edit unless the result
 * is Accepted. After an accepted run the text is still in the edit, so the caller reads pin()
 * first and then calls clearPin().
 */
#include "gui/link/TFormPin.h"

#include "core/language/Texts.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/dialogs/MessageBoxFlags.h"
#include "gui/widgets/DialogLayout.h"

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

TFormPin::TFormPin(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FormPin"));
    setWindowTitle(QStringLiteral("Zabezpieczenie odbiornika QEL ORV"));

    Label1 = new QLabel(QStringLiteral("Podaj PIN odbiornika QEL ORV"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);

    EditPin = new QLineEdit(this);
    EditPin->setObjectName(QStringLiteral("EditPin"));
    EditPin->setMaxLength(PinLength);
    EditPin->setEchoMode(QLineEdit::Password);
    // The pattern allows zero to five digits, so a half-typed PIN is valid here and the exact
    // length is left to ButtonOkClick().
    EditPin->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,5}")), EditPin));
    EditPin->setAccessibleName(Label1->text());
    Label1->setBuddy(EditPin);

    const OkCancelButtons buttons = MakeOkCancelButtons(this);
    ButtonOk = buttons.ok;
    ButtonCancel = buttons.cancel;
    connect(ButtonOk, &QPushButton::clicked, this, &TFormPin::ButtonOkClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addWidget(Label1);
    layout->addWidget(EditPin);
    layout->addSpacing(6);
    layout->addLayout(buttons.row);
    // It starts wide enough for its caption in a bold title bar beside the
    // title bar's buttons; its contents set the minimum.
    resize(QSize(std::max(280, TitleBarWidth(this)), 120).expandedTo(sizeHint()));
}

QString TFormPin::pin() const
{
    return EditPin->text();
}

void TFormPin::clearPin()
{
    // setText, unlike typing or clear(), drops the edit's undo history too.
    EditPin->setText(QString());
}

void TFormPin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as a restore from minimized, must not wipe a half-typed PIN.
    if (!event->spontaneous())
        FormShow();
}

void TFormPin::FormShow()
{
    clearPin();
    EditPin->setFocus();
}

void TFormPin::ButtonOkClick()
{
    // The length of the text counts, not a number: "01234" passes with its leading zero, while
    // "1234" has size 4 and keeps the dialog open.
    if (EditPin->text().size() == PinLength) {
        accept();
        return;
    }
    Dialogs::current().messageBox(this, Texts::text(153), QStringLiteral("Corvald"),
                                  Mb::Ok | Mb::IconInformation);
    EditPin->setFocus();
}

void TFormPin::done(int result)
{
    // Nobody reads a cancelled PIN: it does not stay in the window.
    if (result != QDialog::Accepted)
        clearPin();
    QDialog::done(result);
}
