#include "desktop/Sound.h"

#include "desktop/DesktopSound.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

Sound* g_override = nullptr;

// Used before the application object exists or after it is gone: the real
// sound needs its event loop.
class SilentSound : public Sound
{
public:
    void beep(int, int) override {}
    void messageBeep(unsigned) override {}
    void playFile(const QString&) override {}
};

} // namespace

Sound& Sound::current()
{
    if (g_override)
        return *g_override;
    static QPointer<DesktopSound> desktop;
    if (!desktop && QCoreApplication::instance())
        desktop = new DesktopSound(QCoreApplication::instance());
    if (desktop)
        return *desktop;
    static SilentSound silent;
    return silent;
}

Sound* Sound::setCurrent(Sound* sound)
{
    Sound* previous = g_override;
    g_override = sound;
    return previous;
}
