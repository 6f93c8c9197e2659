#include <QApplication>

// Placeholder entry until the main window lands; it only starts Qt.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    return 0;
}
