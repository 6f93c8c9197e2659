/*
 * Keeps what is played through Sound in three lists, one per kind of call, each in call order; the
 * order between the kinds is not kept.
 */
#pragma once

#include "platform/desktop/Sound.h"

#include <QList>
#include <QStringList>

// Records every sound instead of making it. Installs itself as
// Sound::current() for its lifetime.
class RecordingSound : public Sound
{
public:
    struct Beep
    {
        int hz;
        int ms;
        // Lets a whole list be compared with the expected beeps.
        bool operator==(const Beep&) const = default;
    };

    // The previous sound is kept for the destructor, so nested recorders must end in reverse order
    // of creation.
    RecordingSound() { m_previous = Sound::setCurrent(this); }
    ~RecordingSound() override { Sound::setCurrent(m_previous); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    void beep(int hz, int ms) override { beeps.append({hz, ms}); }
    void messageBeep(unsigned iconFlag) override { alerts.append(iconFlag); }
    void playFile(const QString& path) override { files.append(path); }

    void clear()
    {
        beeps.clear();
        alerts.clear();
        files.clear();
    }

    QList<Beep> beeps;
    QList<unsigned> alerts;
    QStringList files;

private:
    Sound* m_previous = nullptr;
};
