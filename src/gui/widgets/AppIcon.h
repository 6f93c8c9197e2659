#pragma once

#include <QIcon>

// The program's pictures (resources/icons, drawn by make_icons.py).
namespace AppIcon {

// The program's own icon (window, tray).
QIcon icon();
// A button or menu picture by its file name without ".png" ("save-file").
QIcon picture(const char* name);

} // namespace AppIcon
