#include "platform/desktop/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStringDecoder>
#include <QTimer>

#include "core/shell/SettingsFile.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

const QByteArray Accepted = QByteArrayLiteral("ok\n");
const QByteArray Refused = QByteArrayLiteral("refused\n");
// A peer that connects and says nothing is dropped after this.
constexpr int SilentPeerMs = 5000;

QString folderHash(const QString& folder)
{
    const QByteArray hash = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(hash.left(12));
}

// Where the server's name puts its socket (Unix) or the lock beside it.
QString socketPath(const QString& name)
{
    return QDir::isAbsolutePath(name) ? name : QDir::tempPath() + u'/' + name;
}

#ifdef Q_OS_UNIX
bool ownedByUs(const QString& path)
{
    const QFileInfo info(path);
    return !info.exists() || info.ownerId() == ::geteuid();
}
#endif

} // namespace

SingleInstance::SingleInstance(const QString& serverName, QObject* parent)
    : QObject(parent), m_name(serverName)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    return serverNameFor(SettingsFile::applicationDataFolder());
}

QString SingleInstance::serverNameFor(const QString& settingsFolder)
{
    const QString hash = folderHash(QDir::cleanPath(settingsFolder));
#ifdef Q_OS_WIN
    // A named pipe; its access list (UserAccessOption) keeps other users out.
    return QStringLiteral("corvald-%1-%2").arg(qEnvironmentVariable("USERNAME"), hash);
#else
    // The user's own runtime folder (mode 0700) when there is one; else the
    // shared temporary folder, where the socket's owner is checked.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QFileInfo folder(runtime);
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && folder.isDir() &&
        folder.ownerId() == ::geteuid())
        return QDir::cleanPath(runtime) + QStringLiteral("/corvald-%1.sock").arg(hash);
    return QStringLiteral("corvald-%1-%2").arg(::geteuid()).arg(hash);
#endif
}

SingleInstance::Outcome SingleInstance::start(const QString& path)
{
    // Two starts at the same moment must not both become the running copy.
    QLockFile lock(socketPath(m_name) + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    const bool locked = lock.tryLock(HandOverTimeoutMs);
    if (handOver(path))
        return Outcome::HandedOver;
    if (!locked) {
        m_error = QStringLiteral("another start holds %1").arg(lock.fileName());
        return Outcome::Alone;
    }
    return listen() ? Outcome::Listening : Outcome::Alone;
}

bool SingleInstance::handOver(const QString& path, int timeoutMs)
{
    QByteArray line = path.toUtf8() + '\n';
    if (line.size() > MaxMessageBytes) {
        // The running copy would refuse it; it still comes to the front, and
        // this start must not take its place.
        m_error = QStringLiteral("the path is longer than %1 bytes").arg(MaxMessageBytes - 1);
        line = QByteArrayLiteral("\n");
    }
#ifdef Q_OS_UNIX
    // Never hand a path to a socket someone else put in our place.
    if (!ownedByUs(socketPath(m_name))) {
        m_error = QStringLiteral("%1 belongs to another user").arg(socketPath(m_name));
        return false;
    }
#endif
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs)) {
        const QLocalSocket::LocalSocketError error = socket.error();
        m_error = socket.errorString();
        // Nobody listens: a copy that crashed left its socket behind.
        if (error == QLocalSocket::ConnectionRefusedError || error == QLocalSocket::ServerNotFoundError)
            QLocalServer::removeServer(m_name);
        return false;
    }
    socket.write(line);
    socket.waitForBytesWritten(timeoutMs);
    // The running copy answers once it has the message; a slow one has it
    // queued on the socket all the same, so a missing answer is no reason to
    // start a second copy.
    socket.waitForReadyRead(timeoutMs);
    if (socket.readAll() == Refused)
        m_error = QStringLiteral("the running copy refused the file");
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name) && m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // No copy answered on it (handOver failed first): it is a stale one.
        QLocalServer::removeServer(m_name);
        m_server->listen(m_name);
    }
    if (!m_server->isListening()) {
        m_error = m_server->errorString();
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
    return true;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::acceptMessage(const QByteArray& line, QString* path, QString* why)
{
    path->clear();
    if (line.size() >= MaxMessageBytes) {
        *why = QStringLiteral("longer than %1 bytes").arg(MaxMessageBytes - 1);
        return false;
    }
    if (line.isEmpty())
        return true;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(line);
    if (utf8.hasError()) {
        *why = QStringLiteral("not UTF-8");
        return false;
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            *why = QStringLiteral("a control character in the path");
            return false;
        }
    }
    if (!QDir::isAbsolutePath(text)) {
        *why = QStringLiteral("not an absolute path");
        return false;
    }
    const QFileInfo file(text);
    if (!file.isFile() || !file.isReadable()) {
        *why = QStringLiteral("not a readable file: %1").arg(text);
        return false;
    }
    *path = QDir::cleanPath(file.absoluteFilePath());
    return true;
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!sameUser(socket)) {
            Q_EMIT refused(QStringLiteral("a connection from another user"));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        socket->setReadBufferSize(MaxMessageBytes);
        QTimer::singleShot(SilentPeerMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readMessage(socket); });
        if (socket->bytesAvailable() > 0)
            readMessage(socket);
    }
}

void SingleInstance::readMessage(QLocalSocket* socket)
{
    if (socket->property("answered").toBool())
        return;
    const QByteArray pending = socket->peek(MaxMessageBytes);
    const qsizetype end = pending.indexOf('\n');
    QString path;
    QString why;
    if (end < 0) {
        if (pending.size() < MaxMessageBytes)
            return; // more to come
        why = QStringLiteral("longer than %1 bytes").arg(MaxMessageBytes - 1);
    } else if (acceptMessage(pending.left(end), &path, &why)) {
        socket->setProperty("answered", true);
        socket->write(Accepted);
        socket->disconnectFromServer();
        Q_EMIT activated(path);
        return;
    }
    socket->setProperty("answered", true);
    Q_EMIT refused(why);
    socket->write(Refused);
    socket->disconnectFromServer();
}

bool SingleInstance::sameUser(const QLocalSocket* socket)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::geteuid();
#else
    // The pipe's or socket's access list (UserAccessOption) admits only the user.
    Q_UNUSED(socket);
    return true;
#endif
}
