#include "platform/sound/DesktopSound.h"

#include "platform/sound/SineTone.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace {

// Grace beyond the tone's own length before the watchdog gives up on it.
constexpr int kWatchdogSlackMs = 1000;
constexpr int kPreferredRate = 44100;

QAudioFormat toneFormat(const QAudioDevice& device)
{
    QAudioFormat format;
    format.setSampleRate(kPreferredRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    return device.preferredFormat();
}

} // namespace

DesktopSound::DesktopSound(QObject* parent) : QObject(parent)
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &DesktopSound::stopTone);
}

DesktopSound::~DesktopSound()
{
    stopTone();
}

void DesktopSound::beep(int hz, int ms)
{
    stopTone();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    const QAudioFormat format = toneFormat(device);
    const QByteArray pcm = makeSineTone(format, hz, ms);
    if (pcm.isEmpty())
        return;

    m_buffer = new QBuffer(this);
    m_buffer->setData(pcm);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(device, format, this);
    connect(m_sink, &QAudioSink::stateChanged, this, &DesktopSound::onSinkStateChanged);
    m_sink->start(m_buffer);
    m_watchdog.start(ms + kWatchdogSlackMs);
}

void DesktopSound::messageBeep(unsigned iconFlag)
{
    // Short alerts of their own pitch, one per message-box icon.
    switch (iconFlag & 0x70u) {
    case 0x10:
        beep(330, 300);
        break;
    case 0x20:
        beep(660, 150);
        break;
    case 0x30:
        beep(880, 200);
        break;
    case 0x40:
        beep(1000, 120);
        break;
    default:
        break;
    }
}

void DesktopSound::playFile(const QString& path)
{
    if (path.isEmpty() || QMediaDevices::defaultAudioOutput().isNull())
        return;
    if (!m_effect)
        m_effect = new QSoundEffect(this);
    // Fire and forget: the effect loads and plays on its own; nobody waits
    // on its playing state.
    const QUrl source = QUrl::fromLocalFile(path);
    if (m_effect->source() != source)
        m_effect->setSource(source);
    else
        m_effect->stop();
    m_effect->play();
}

void DesktopSound::stopTone()
{
    m_watchdog.stop();
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    if (m_buffer) {
        m_buffer->deleteLater();
        m_buffer = nullptr;
    }
}

void DesktopSound::onSinkStateChanged()
{
    if (!m_sink)
        return;
    const QAudio::State state = m_sink->state();
    // Idle: the tone has run out. Stopped: the device failed or went away.
    if (state == QAudio::IdleState || state == QAudio::StoppedState)
        stopTone();
}
