#pragma once

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

// One copy of the program per user: the first start listens on a local
// server (a socket in the user's own runtime folder on Linux, a named pipe on
// Windows) that only the same user may reach; a later start hands it the file
// it was given and ends. A message is one line of UTF-8, at most
// MaxMessageBytes with its line end: an empty line asks the running copy to
// come to the front, anything else must be the absolute path of an existing
// regular file, or it is refused.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxMessageBytes = 4096;
    static constexpr int HandOverTimeoutMs = 3000;

    enum class Outcome
    {
        HandedOver, // a running copy took the file: this start ends
        Listening,  // this is the running copy now
        Alone,      // neither (no server could be set up): runs on its own
    };

    // serverName: a plain name or an absolute socket path (tests give their
    // own); the default is serverNameFor(the settings folder).
    explicit SingleInstance(const QString& serverName = defaultServerName(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // Per user, and per settings folder, so a run with its own settings (a
    // test, a benchmark) never meets the user's own copy.
    static QString defaultServerName();
    static QString serverNameFor(const QString& settingsFolder);

    // What a start does: hands path over, or else becomes the running copy;
    // one start at a time per server name.
    Outcome start(const QString& path);
    // Tries to hand path (empty: only "come to the front") to a running copy;
    // true when one took the message (errorString() then says when it
    // refused the file, or the path was too long to send). False when none runs (a socket left by
    // a crash is removed then) or it did not answer in time.
    bool handOver(const QString& path, int timeoutMs = HandOverTimeoutMs);
    // Becomes the running copy. False, with errorString(), when the server
    // cannot be set up; the program then runs alone without it.
    bool listen();
    bool isListening() const;

    // The message's path as it will be loaded, or false with the reason.
    static bool acceptMessage(const QByteArray& line, QString* path, QString* why);

    const QString& serverName() const { return m_name; }
    QString errorString() const { return m_error; }

Q_SIGNALS:
    // A later start asked to show the program; path is empty or an absolute
    // path to a regular file (already checked).
    void activated(const QString& path);
    // A message was refused (too long, not UTF-8, not a regular file, another user).
    void refused(const QString& why);

private:
    void acceptConnection();
    void readMessage(QLocalSocket* socket);
    static bool sameUser(const QLocalSocket* socket);

    QString m_name;
    QString m_error;
    QLocalServer* m_server = nullptr;
};
