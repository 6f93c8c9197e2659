// The entry point of the loadable sound module. Qt Multimedia and the audio
// stack behind it are large to load, so the program opens this module on the
// first sound instead of linking it.
#include "platform/sound/DesktopSound.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT Sound* corvaldCreateSound(QObject* parent)
{
    return new DesktopSound(parent);
}
