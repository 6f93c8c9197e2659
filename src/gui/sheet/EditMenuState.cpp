#include "gui/sheet/EditMenuState.h"

#include <QAction>
#include <QEvent>
#include <QWidget>

EditMenuState::EditMenuState(const Parts& parts, QObject* parent)
    : QObject(parent), m_parts(parts), m_cut(&parts.cut), m_copy(&parts.copy), m_paste(&parts.paste),
      m_undo(&parts.undo), m_redo(&parts.redo)
{
    setObjectName(QStringLiteral("EditMenuState"));
    m_parts.grid.installEventFilter(this);
    refresh();
}

void EditMenuState::refresh()
{
    // The grid's own popup menu leaves it the focus widget, so its shared
    // cut, copy and paste stay usable while it is open.
    if (!m_cut || !m_copy || !m_paste || !m_undo || !m_redo)
        return;
    const bool focus = m_parts.grid.hasFocus();
    m_cut->setEnabled(focus);
    m_copy->setEnabled(focus);
    m_paste->setEnabled(focus && m_parts.clipboardHoldsRemotes && m_parts.clipboardHoldsRemotes());
    if (m_parts.canUndo)
        m_undo->setEnabled(m_parts.canUndo());
    if (m_parts.canRedo)
        m_redo->setEnabled(m_parts.canRedo());
}

bool EditMenuState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_parts.grid && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        refresh();
    return false;
}
