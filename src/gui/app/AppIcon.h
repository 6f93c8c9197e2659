#pragma once

#include <QIcon>

// The program's icon (window, tray).
namespace AppIcon {

QIcon icon();

} // namespace AppIcon
