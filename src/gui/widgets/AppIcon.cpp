#include "gui/widgets/AppIcon.h"

// The pictures are compiled into the static GUI library; without a reference
// the linker drops their registration, so it is made here, once.
static void initCorvaldResources()
{
    Q_INIT_RESOURCE(corvald);
}

namespace {

void ensureResources()
{
    static const bool done = (initCorvaldResources(), true);
    (void)done;
}

} // namespace

namespace AppIcon {

QIcon icon()
{
    ensureResources();
    return QIcon(QStringLiteral(":/icons/corvald.png"));
}

QIcon picture(const char* name)
{
    ensureResources();
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

} // namespace AppIcon
