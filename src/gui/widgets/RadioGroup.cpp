/*
 * Keeps a QButtonGroup for exclusivity and change signals, and a list for lookup by index. A
 * button's id in the group equals its place in the list, so the checked id serves directly as the
 * item index. User clicks and setItemIndex() both report through the group's toggle signal;
 * clearing the selection emits by hand.
 */
#include "gui/widgets/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString& title, QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)), m_layout(new QVBoxLayout(this))
{
    // Moving the selection from 0 to 2 toggles both buttons; dropping the unchecked one leaves a
    // single signal, with 2.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT itemIndexChanged(id);
    });
}

void RadioGroup::addItem(const QString& text)
{
    auto* button = new QRadioButton(text, this);
    const int index = count();
    button->setObjectName(QStringLiteral("%1_%2").arg(objectName()).arg(index));
    m_group->addButton(button, index);
    m_layout->addWidget(button);
    m_buttons.append(button);
}

QString RadioGroup::itemText(int index) const
{
    const QRadioButton* item = button(index);
    return item ? item->text() : QString();
}

void RadioGroup::setItemText(int index, const QString& text)
{
    if (QRadioButton* item = button(index))
        item->setText(text);
}

QRadioButton* RadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons.at(index) : nullptr;
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (QRadioButton* item = button(index)) {
        item->setChecked(true);
        return;
    }
    // Nothing selected: an exclusive group refuses to uncheck its last button.
    if (QAbstractButton* checked = m_group->checkedButton()) {
        // Unchecking raises only a toggle that the constructor's filter drops, hence the explicit
        // -1 below.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
        Q_EMIT itemIndexChanged(-1);
    }
}
