/*
 * Builds icons from Qt resource paths; the name "open" gives ":/icons/open.png".
 */
#include "app/AppIcon.h"

namespace AppIcon {

QIcon icon()
{
    return QIcon(QStringLiteral(":/icons/corvald.png"));
}

QIcon picture(const char* name)
{
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

} // namespace AppIcon
