#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

class FileCommands;
class ReceiverSession;
class QWidget;

// Files a later start of the program hands to this one: the main window
// comes to the front and loads the file through the usual questions once it
// is free (shown, no modal window open, no transfer running). Only the
// latest file waits: loading an earlier one first would be replaced at once.
class HandedFiles : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryMs = 250;

    HandedFiles(QWidget& window, FileCommands& files, const ReceiverSession& session,
                QObject* parent = nullptr);

    // path: empty to come to the front only.
    void take(const QString& path);

    QString pending() const { return m_pending; }

private:
    void bringToFront();
    void loadWhenFree();

    QWidget& m_window;
    FileCommands& m_files;
    const ReceiverSession& m_session;
    QString m_pending;
    QTimer m_retry;
};
