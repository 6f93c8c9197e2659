#include "gui/widgets/OlvinCheckButton.h"

#include <QDialog>
#include <QEvent>
#include <QPointer>

TOlvinCheckButton::TOlvinCheckButton(QWidget* parent) : QPushButton(parent)
{
    connect(this, &QAbstractButton::clicked, this, &TOlvinCheckButton::applyModalResult);
}

TOlvinCheckButton::TOlvinCheckButton(const QString& text, QWidget* parent) : TOlvinCheckButton(parent)
{
    setText(text);
}

void TOlvinCheckButton::applyModalResult()
{
    auto* dialog = qobject_cast<QDialog*>(window());
    if (m_modalResult == 0 || !dialog)
        return;
    // Closed once the click has been handled, as a modal loop notices a set
    // modal result only after the click.
    QPointer<QDialog> guard(dialog);
    const int result = m_modalResult;
    QMetaObject::invokeMethod(
        dialog,
        [guard, result] {
            if (guard)
                guard->done(result);
        },
        Qt::QueuedConnection);
}

void TOlvinCheckButton::SetDown(bool value)
{
    const bool wanted = m_groupIndex != 0 && value;
    if (wanted == m_down)
        return;
    // A down button of a strict group is released only by pressing another.
    if (m_down && !m_allowAllUp)
        return;
    m_down = wanted;
    UpdateGDI();
    UpdateExclusive();
}

void TOlvinCheckButton::SetGroupIndex(int value)
{
    if (value == m_groupIndex)
        return;
    m_groupIndex = value;
    if (m_groupIndex == 0)
        m_down = false;
    SetButtonStyle();
    UpdateExclusive();
}

void TOlvinCheckButton::SetAllowAllUp(bool value)
{
    if (value == m_allowAllUp)
        return;
    m_allowAllUp = value;
    UpdateExclusive();
}

void TOlvinCheckButton::CMButtonPressed(int groupIndex, TOlvinCheckButton* sender)
{
    if (groupIndex != m_groupIndex || !sender || sender == this)
        return;
    if (sender->Down() && m_down) {
        m_down = false;
        UpdateGDI();
    }
    m_allowAllUp = sender->AllowAllUp();
}

void TOlvinCheckButton::nextCheckState()
{
    QPushButton::nextCheckState();
    m_down = m_groupIndex != 0 && GetDown();
    if (!m_down && !m_allowAllUp)
        SetDown(true);
    UpdateExclusive();
}

void TOlvinCheckButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // A new parent or style must not lose the pressed state.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::StyleChange)
        UpdateGDI();
}

void TOlvinCheckButton::UpdateGDI()
{
    if (isChecked() != m_down)
        setChecked(m_down);
}

void TOlvinCheckButton::UpdateExclusive()
{
    if (m_groupIndex == 0 || !parentWidget())
        return;
    const auto siblings = parentWidget()->findChildren<TOlvinCheckButton*>(Qt::FindDirectChildrenOnly);
    for (TOlvinCheckButton* sibling : siblings)
        sibling->CMButtonPressed(m_groupIndex, this);
}

void TOlvinCheckButton::SetButtonStyle()
{
    // A grouped button is a push-like check box; the others are plain push
    // buttons. The check state is restored after the change.
    const bool grouped = m_groupIndex != 0;
    if (isCheckable() != grouped)
        setCheckable(grouped);
    UpdateGDI();
}
