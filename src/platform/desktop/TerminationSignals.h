#pragma once

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a logout, `timeout`, a service manager stopping the
// session) handed to the user-interface thread as the Qt signal requested(),
// so the program can end the way it does when the window manager closes it.
// The signal handler only writes a byte to a pipe; the watcher reads it in
// the event loop. Where these signals do not exist (Windows) nothing is
// caught and requested() never comes.
class TerminationSignals : public QObject
{
    Q_OBJECT

public:
    // Catches the signals from now on (call it first thing in main, before
    // the application object: a signal caught before the watcher exists
    // waits in the pipe). False when they could not be caught.
    static bool install();

    // Watches for caught signals; the application object must exist.
    explicit TerminationSignals(QObject* parent = nullptr);

Q_SIGNALS:
    void requested(int signalNumber);

private:
    void readPipe();

    QSocketNotifier* m_notifier = nullptr;
};
