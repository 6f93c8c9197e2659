/*
 * Runs a file search on a worker thread behind a modal window and tells whether it went to its
 * end. run() starts the thread and stays in the dialog's event loop; progress arrives there as
 * queued calls to showProgress(), and the thread's finished signal brings walkEnded(), which
 * closes the window. Cancelling asks the search to stop, but the window stays until the thread has
 * ended. The two flags are read and written on the user-interface thread alone, so they need no
 * lock.
 */
#include "gui/search/TScanProgressForm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

#include "core/language/Texts.h"
#include "core/search/FileSearch.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/ElidedLabel.h"

namespace {

QString countText(int scored)
{
    return Texts::format(518, scored);
}

QString caption()
{
    return QStringLiteral("Wyszukiwanie opisu do nastaw");
}

} // namespace

TScanProgressForm::TScanProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("ScanProgressForm"));
    setWindowTitle(caption());

    LabelCount = new QLabel(countText(0), this);
    LabelCount->setObjectName(QStringLiteral("LabelCount"));
    // A folder path has no bound: shown elided, whole in its tool tip.
    LabelFolder = new ElidedLabel(this);
    LabelFolder->setObjectName(QStringLiteral("LabelFolder"));
    LabelFolder->setAccessibleName(QStringLiteral("Przeszukiwany katalog"));
    ButtonCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonCancel, &QPushButton::clicked, this, &TScanProgressForm::ButtonCancelClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(8);
    layout->addWidget(LabelCount);
    layout->addWidget(LabelFolder);
    layout->addLayout(CenteredButtonRow(ButtonCancel));
    resize(QSize(460, 0).expandedTo(sizeHint()));
}

bool TScanProgressForm::run(FileSearch& search, const QStringList& entries)
{
    m_search = &search;
    m_running = true;
    m_cancelled = false;
    showProgress(0, QString());
    // The worker only posts to the window; a post that arrives after the
    // window is gone finds nothing.
    QPointer<TScanProgressForm> self(this);
    search.setProgress([self](int scored, const QString& folder) {
        QMetaObject::invokeMethod(
            self.data(),
            [self, scored, folder] {
                if (self)
                    self->showProgress(scored, folder);
            },
            Qt::QueuedConnection);
    });
    // The thread works on references to search and entries, so run() must not return before the
    // thread has ended.
    std::unique_ptr<QThread> worker(QThread::create([&search, &entries] { search.run(entries); }));
    // The signal is emitted in the worker thread and this window lives in another, so the call is
    // queued and walkEnded() runs on the window's own thread.
    connect(worker.get(), &QThread::finished, this, &TScanProgressForm::walkEnded);
    worker->start();
    Dialogs::current().exec(this);
    // A window closed some other way (a test's answer, the session ending)
    // still stops the walk before its results are read.
    if (m_running) {
        search.cancel();
        m_cancelled = true;
    }
    // Wait first, then clear the callback: until the thread ends it may still be calling it.
    worker->wait();
    search.setProgress({});
    m_search = nullptr;
    m_running = false;
    return !m_cancelled;
}

void TScanProgressForm::showProgress(int scored, const QString& folder)
{
    LabelCount->setText(countText(scored));
    LabelFolder->setFullText(folder);
}

void TScanProgressForm::walkEnded()
{
    m_running = false;
    // A window that is already closed has its result, and done() must not set another.
    if (isVisible())
        done(m_cancelled ? Rejected : Accepted);
}

void TScanProgressForm::ButtonCancelClick()
{
    if (!m_running) {
        done(Rejected);
        return;
    }
    // The window is not closed here: walkEnded() does that with Rejected once the thread has
    // stopped.
    m_cancelled = true;
    ButtonCancel->setEnabled(false);
    if (m_search)
        m_search->cancel();
}

void TScanProgressForm::reject()
{
    // QDialog::reject() is not called, as it would close the window while the walk still runs.
    ButtonCancelClick();
}
