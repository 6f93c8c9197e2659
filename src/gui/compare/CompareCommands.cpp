/*
 * Ties an action to the compare window: triggering it shows the form and brings it to the front,
 * and without a form the action is disabled.
 */
#include "gui/compare/CompareCommands.h"

#include <QAction>

#include "gui/compare/TCompareForm.h"

CompareCommands::CompareCommands(QAction& action, TCompareForm* form, QObject* parent)
    : QObject(parent), m_action(action), m_form(form)
{
    setObjectName(QStringLiteral("CompareCommands"));
    m_action.setEnabled(m_form != nullptr);
    connect(&m_action, &QAction::triggered, this, &CompareCommands::showCompare);
}

void CompareCommands::showCompare()
{
    if (!m_form)
        return;
    // show() does nothing to a window already open, so that one is refreshed here.
    if (m_form->isVisible())
        m_form->refresh();
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}
