/*
 * Asks which positions to save, with a radio group and two buttons. The caller reads ItemIndex()
 * after the dialog closes; the selection is reset on showing, not on closing, so the answer is
 * still there.
 */
#include "gui/dialogs/ChoiceForm.h"

#include "core/language/Texts.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/RadioGroup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TChoiceForm::TChoiceForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("ChoiceForm"));

    m_radioGroup = new RadioGroup(QStringLiteral("Zapisz pozycje"), this);
    m_radioGroup->setObjectName(QStringLiteral("RadioGroupChoice"));
    m_radioGroup->addItem(QStringLiteral("&Wszystkie"));
    m_radioGroup->addItem(QStringLiteral("W&ybrane"));
    m_radioGroup->setItemIndex(0);

    m_buttonCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    m_buttonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    // An auto-default button becomes the default when it gets the focus, and Enter would then
    // cancel. This leaves OK as the default.
    m_buttonCancel->setAutoDefault(false);
    connect(m_buttonCancel, &QPushButton::clicked, this, &QDialog::reject);

    m_buttonOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_buttonOk->setObjectName(QStringLiteral("ButtonOk"));
    m_buttonOk->setDefault(true);
    connect(m_buttonOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_buttonCancel);
    buttons->addWidget(m_buttonOk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->addWidget(m_radioGroup, 1);
    layout->addLayout(buttons);
    // The designed size is where it starts; its contents set the minimum.
    resize(QSize(252, 135).expandedTo(sizeHint()));
}

int TChoiceForm::ItemIndex() const
{
    return m_radioGroup->itemIndex();
}

void TChoiceForm::PrepareForSave()
{
    // The count keeps repeated calls from piling up items: the first call goes from 2 to 3, later
    // ones find 3 and add nothing.
    if (m_radioGroup->count() == 2)
        m_radioGroup->addItem(Texts::text(71));
    setWindowTitle(Texts::text(72));
    // Wide enough for this longer caption in the title bar.
    resize(size().expandedTo(QSize(TitleBarWidth(this), 0)));
    m_radioGroup->setItemIndex(0);
}

void TChoiceForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog that is shown again starts from the first item, not from the last answer.
    m_radioGroup->setItemIndex(0);
    if (QWidget* first = m_radioGroup->button(0))
        first->setFocus();
}
