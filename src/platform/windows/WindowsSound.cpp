#include "platform/windows/WindowsSound.h"

#include <QFileInfo>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <windows.h>

#include <mmsystem.h>

namespace {

// What Beep accepts.
constexpr int kLowestHz = 0x25;
constexpr int kHighestHz = 0x7fff;
// No event or message calls for longer; a larger value is a mistake that must
// not keep the player (and the program's end) waiting.
constexpr int kLongestMs = 5000;

} // namespace

struct WindowsSound::TonePlayer
{
    std::mutex mutex;
    std::condition_variable wake;
    unsigned hz = 0;
    unsigned ms = 0;
    bool waiting = false;
    bool stopping = false;

    static void run(const std::shared_ptr<TonePlayer>& player)
    {
        std::unique_lock lock(player->mutex);
        for (;;) {
            player->wake.wait(lock, [&] { return player->stopping || player->waiting; });
            if (player->stopping)
                return;
            const unsigned hz = player->hz;
            const unsigned ms = player->ms;
            player->waiting = false;
            lock.unlock();
            Beep(hz, ms);
            lock.lock();
        }
    }
};

WindowsSound::WindowsSound(QObject* parent) : QObject(parent), m_tones(std::make_shared<TonePlayer>())
{
    std::thread([tones = m_tones] { TonePlayer::run(tones); }).detach();
}

WindowsSound::~WindowsSound()
{
    {
        std::lock_guard lock(m_tones->mutex);
        m_tones->stopping = true;
    }
    m_tones->wake.notify_one();
}

void WindowsSound::beep(int hz, int ms)
{
    if (hz < kLowestHz || hz > kHighestHz || ms <= 0)
        return;
    {
        std::lock_guard lock(m_tones->mutex);
        m_tones->hz = unsigned(hz);
        m_tones->ms = unsigned(qMin(ms, kLongestMs));
        m_tones->waiting = true;
    }
    m_tones->wake.notify_one();
}

void WindowsSound::messageBeep(unsigned iconFlag)
{
    // MessageBeep plays the system's sound for the icon and returns at once.
    const unsigned icon = iconFlag & 0x70u;
    if (icon != 0)
        MessageBeep(icon);
}

void WindowsSound::playFile(const QString& path)
{
    // SND_NODEFAULT: a missing or unreadable file stays silent instead of
    // sounding the system's default alert.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    const std::wstring name = QFileInfo(path).absoluteFilePath().replace(u'/', u'\\').toStdWString();
    PlaySoundW(name.c_str(), nullptr, SND_FILENAME | SND_ASYNC | SND_NODEFAULT);
}
