#include "app/AppIcon.h"

namespace AppIcon {

QIcon icon()
{
    return QIcon(QStringLiteral(":/icons/corvald.png"));
}

} // namespace AppIcon
