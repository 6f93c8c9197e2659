#pragma once

#include <QObject>

class TMainForm;

// The main window's way out: whether it may close now (FormCloseQuery), the
// questions about unsaved changes (AskSaveChanges) and what closing stores
// (FormClose). A connected receiver is signed off first; the window then
// closes on the connection's next dispatch, which calls close() again.
class CloseSequence : public QObject
{
    Q_OBJECT

public:
    explicit CloseSequence(TMainForm& main);

    bool FormCloseQuery();
    bool AskSaveChanges();
    void FormClose();

private:
    int ask(const QString& text, unsigned flags);

    TMainForm& m_main;
};
