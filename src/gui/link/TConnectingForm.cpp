#include "gui/link/TConnectingForm.h"

#include "core/language/Texts.h"
#include "core/link/ReceiverSession.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/widgets/DialogLayout.h"
#include "gui/widgets/ScreenFit.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Read when shown: the language may have changed since the window was made.
QString kConnecting()
{
    return Texts::text(1);
}

QString kDisconnecting()
{
    return Texts::text(2);
}

QString kBusy()
{
    return Texts::text(475);
}

} // namespace

TConnectingForm::TConnectingForm(ReceiverSession& session, QWidget* parent)
    // No border icons: the only way out is the cancel button (or Esc).
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_session(session)
{
    setObjectName(QStringLiteral("ConnectingForm"));
    setWindowTitle(QStringLiteral("Proszę czekać..."));

    LabelStatus = new QLabel(kConnecting(), this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setTextFormat(Qt::PlainText);
    LabelStatus->setAlignment(Qt::AlignCenter);
    // As wide as the longest of its texts from the start, so the window
    // keeps its size while the texts alternate.
    int widest = 0;
    for (const QString& text : {kConnecting(), kDisconnecting(), kBusy()})
        widest = std::max(widest, LabelStatus->fontMetrics().horizontalAdvance(text));
    LabelStatus->setMinimumWidth(widest + 2 * LabelStatus->margin() + 2);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    // It only shows that something goes on: a percentage would mislead.
    ProgressBar->setTextVisible(false);

    ButtonCancel = new QPushButton(QStringLiteral("&Anuluj"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(ProgressIntervalMs);
    connect(Timer, &QTimer::timeout, this, &TConnectingForm::TimerTimer);

    TimerConnect = new QTimer(this);
    TimerConnect->setObjectName(QStringLiteral("TimerConnect"));
    TimerConnect->setInterval(ConnectIntervalMs);
    connect(TimerConnect, &QTimer::timeout, this, &TConnectingForm::TimerConnectTimer);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(10);
    layout->addWidget(LabelStatus);
    layout->addWidget(ProgressBar);
    layout->addLayout(CenteredButtonRow(ButtonCancel));
    setStatus(kConnecting());
    // The designed size is where it starts; its contents set the minimum.
    resize(QSize(320, 120).expandedTo(sizeHint()));
}

void TConnectingForm::StartConnect(const QString& port)
{
    m_mode = Mode::Connect;
    m_port = port;
    m_openStarted = false;
    setStatus(kConnecting());
    if (!isVisible())
        Dialogs::current().exec(this);
}

void TConnectingForm::StartDisconnect()
{
    if (isVisible())
        return;
    m_mode = Mode::Disconnect;
    setStatus(kDisconnecting());
    Dialogs::current().exec(this);
}

void TConnectingForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A window manager's restore is not a new showing.
    if (!event->spontaneous())
        FormShow();
}

void TConnectingForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

void TConnectingForm::FormShow()
{
    if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - QPoint(width() / 2, height() / 2));
    ScreenFit::fit(this);
    m_countdown = 0;
    m_busyCount = 0;
    ProgressBar->setValue(0);
    Timer->start();
    TimerConnect->start();
}

void TConnectingForm::FormClose()
{
    Timer->stop();
    TimerConnect->stop();
    // A cancel also stops the session trying the port; its last failure stays for the caller.
    if (m_mode == Mode::Connect && m_session.retryingOpen())
        m_session.cancelOperation();
}

void TConnectingForm::TimerTimer()
{
    const int next = ProgressBar->value() + 1;
    ProgressBar->setValue(next > ProgressBar->maximum() ? ProgressBar->minimum() : next);
}

void TConnectingForm::TimerConnectTimer()
{
    if (m_mode == Mode::Connect && m_session.openFailed()) {
        ++m_busyCount;
        if (m_busyCount == BusyTextTicks) {
            setStatus(kBusy());
        } else if (m_busyCount == 2 * BusyTextTicks) {
            setStatus(kConnecting());
            m_busyCount = 0;
        }
    }

    if (m_mode == Mode::Connect) {
        if (m_session.isOpen()) {
            FormClose();
            accept();
            return;
        }
        // The first tick starts the open; the session tries a held port again on its ticks.
        if (!m_openStarted) {
            m_openStarted = true;
            m_session.openRetrying(m_port);
        } else {
            m_session.tick();
        }
        return;
    }
    if (m_mode == Mode::Disconnect) {
        if (!m_session.isOpen()) {
            FormClose();
            accept();
            return;
        }
        if (m_countdown == 0)
            m_session.close();
    }

    if (m_countdown == 0)
        m_countdown = TicksPerAttempt;
    --m_countdown;
}

void TConnectingForm::setStatus(const QString& text)
{
    LabelStatus->setText(text);
    // The bar says nothing by itself; a screen reader says what it waits for.
    ProgressBar->setAccessibleName(text);
}
