#pragma once

#include <QString>

// Every sound the program makes goes through this seam, so tests can record
// what would have sounded and the program stays quiet (and never hangs) on a
// machine without an audio device.
class Sound
{
public:
    virtual ~Sound() = default;

    // A sine tone of the given pitch and length. Returns at once; the tone
    // plays in the background and ends by itself.
    virtual void beep(int hz, int ms) = 0;
    // The alert that goes with a message box's icon; iconFlag is the
    // message-box icon value (0x10 stop, 0x20 question, 0x30 exclamation,
    // 0x40 information).
    virtual void messageBeep(unsigned iconFlag) = 0;
    // Plays a sound file (WAV) asynchronously; fire and forget.
    virtual void playFile(const QString& path) = 0;

    // The process-wide instance: the desktop one unless a test installed its
    // own. setCurrent returns the previous override; nullptr restores the
    // desktop one.
    static Sound& current();
    static Sound* setCurrent(Sound* sound);
};
