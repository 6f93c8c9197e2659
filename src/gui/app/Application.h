#pragma once

class QApplication;

// The program's entry after Qt is up: the application title, the windows in
// their start-up order, the main window shown, the event loop.
namespace Application {

int run(QApplication& app);

} // namespace Application
