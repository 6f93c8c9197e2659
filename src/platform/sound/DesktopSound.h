#pragma once

#include "platform/desktop/Sound.h"

#include <QObject>
#include <QTimer>

class QAudioSink;
class QBuffer;
class QSoundEffect;

// The real sound: tones are generated and played through QAudioSink; files
// through QSoundEffect. Without an audio device nothing sounds and nothing
// waits. A watchdog stops a tone that the device never finishes, so a stuck
// sink cannot keep the next tone from sounding.
class DesktopSound : public QObject, public Sound
{
    Q_OBJECT

public:
    explicit DesktopSound(QObject* parent = nullptr);
    ~DesktopSound() override;

    void beep(int hz, int ms) override;
    void messageBeep(unsigned iconFlag) override;
    void playFile(const QString& path) override;

private:
    void stopTone();
    void onSinkStateChanged();

    QAudioSink* m_sink = nullptr;
    QBuffer* m_buffer = nullptr;
    QSoundEffect* m_effect = nullptr;
    QTimer m_watchdog;
};
