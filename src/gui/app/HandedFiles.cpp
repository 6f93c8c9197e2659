#include "gui/app/HandedFiles.h"

#include <QApplication>
#include <QWidget>

#include "core/link/ReceiverSession.h"
#include "gui/app/FileCommands.h"

HandedFiles::HandedFiles(QWidget& window, FileCommands& files, const ReceiverSession& session,
                         QObject* parent)
    : QObject(parent), m_window(window), m_files(files), m_session(session)
{
    setObjectName(QStringLiteral("HandedFiles"));
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &HandedFiles::loadWhenFree);
}

void HandedFiles::take(const QString& path)
{
    bringToFront();
    if (path.isEmpty())
        return;
    m_pending = path;
    loadWhenFree();
}

void HandedFiles::bringToFront()
{
    // From the tray or minimised too; the window system decides whether a
    // window may take the focus from another program, so it is also raised.
    if (m_window.isHidden())
        m_window.show();
    m_window.setWindowState((m_window.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_window.raise();
    m_window.activateWindow();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void HandedFiles::loadWhenFree()
{
    if (m_pending.isEmpty()) {
        m_retry.stop();
        return;
    }
    // A question or a window of the user's is open, or the receiver is being
    // read or written: the file waits rather than cut in.
    if (!m_window.isVisible() || QApplication::activeModalWidget() || m_session.transferRunning()) {
        m_retry.start();
        return;
    }
    m_retry.stop();
    const QString path = m_pending;
    m_pending.clear();
    m_files.openFile(path);
}
