#pragma once

#include <QIcon>

// The report window's tool-bar pictures, drawn here in the style of the
// main window's (20 x 20, plain shapes), sharp at any scale.
namespace ReportIcons {

QIcon print();
QIcon pdf();
QIcon exit();
QIcon prior();
QIcon next();

} // namespace ReportIcons
