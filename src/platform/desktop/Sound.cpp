#include "platform/desktop/Sound.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QObject>
#include <QPointer>

#include "platform/desktop/ProgramFiles.h"

#ifdef Q_OS_WIN
#include "platform/windows/WindowsSound.h"
#endif

namespace {

Sound* g_override = nullptr;

// Used before the application object exists or after it is gone (the real
// sound needs its event loop), and when the sound module cannot be opened.
class SilentSound : public Sound
{
public:
    void beep(int, int) override {}
    void messageBeep(unsigned) override {}
    void playFile(const QString&) override {}
};

using CreateSound = Sound* (*)(QObject* parent);

// The real sound lives in the corvald-sound module (Qt Multimedia is large to
// load, so it is opened on the first sound, not at start-up), from the
// program's modules folder.
CreateSound soundFactory()
{
#ifdef Q_OS_WIN
    // Windows has tones and sound files of its own, light to load.
    return [](QObject* parent) -> Sound* { return new WindowsSound(parent); };
#else
    static const CreateSound factory = [] {
        QLibrary module(QDir(ProgramFiles::folder(ProgramFiles::Kind::Modules))
                            .filePath(QStringLiteral("corvald-sound")));
        if (auto create = reinterpret_cast<CreateSound>(module.resolve("corvaldCreateSound")))
            return create; // the module stays loaded for the process's life
        qWarning("corvald: the sound module could not be opened; the program stays silent");
        return CreateSound{};
    }();
    return factory;
#endif
}

} // namespace

Sound& Sound::current()
{
    if (g_override)
        return *g_override;
    static QPointer<QObject> desktop;
    static Sound* desktopSound = nullptr;
    if (!desktop && QCoreApplication::instance()) {
        desktopSound = nullptr;
        if (CreateSound create = soundFactory()) {
            desktopSound = create(QCoreApplication::instance());
            desktop = dynamic_cast<QObject*>(desktopSound);
        }
    }
    if (desktop && desktopSound)
        return *desktopSound;
    static SilentSound silent;
    return silent;
}

Sound* Sound::setCurrent(Sound* sound)
{
    Sound* previous = g_override;
    g_override = sound;
    return previous;
}
