#pragma once

#include <QObject>

class QAction;
class TCompareForm;

// The command "Porównaj…": one action, shown in the Edit menu and wherever
// else the compare is offered, that opens the compare window.
class CompareCommands : public QObject
{
    Q_OBJECT

public:
    // Takes action (owned by its menu) and opens form on its trigger.
    CompareCommands(QAction& action, TCompareForm* form, QObject* parent = nullptr);

    QAction* compareAction() const { return &m_action; }

    // Opens the compare window, or brings it to the front.
    void showCompare();

private:
    QAction& m_action;
    TCompareForm* m_form;
};
