#pragma once

#include "platform/desktop/Sound.h"

#include <QObject>

#include <memory>

// The sound on Windows: the system's own Beep, MessageBeep and PlaySoundW.
// Beep holds its caller for the tone's length, so tones play one after
// another on a thread of their own; a tone asked for while another sounds
// replaces any that still waits, so a burst of events never queues up
// seconds of beeping.
class WindowsSound : public QObject, public Sound
{
    Q_OBJECT

public:
    explicit WindowsSound(QObject* parent = nullptr);
    ~WindowsSound() override;

    void beep(int hz, int ms) override;
    void messageBeep(unsigned iconFlag) override;
    void playFile(const QString& path) override;

private:
    struct TonePlayer;

    // Shared with the player's thread, which may outlive this object by the
    // rest of a tone: the end of the program never waits for a beep.
    std::shared_ptr<TonePlayer> m_tones;
};
