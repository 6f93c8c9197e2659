// corvald: the desktop program. Creates the windows in their start-up order
// and runs until the main window closes.
#include <QApplication>

#include "gui/app/Application.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return Application::run(app);
}
