// Kestrin, the designer: creates its windows and runs the message loop.
#include "app/app_info.h"
#include "editing/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrin"));
    QApplication::setApplicationDisplayName(morvane::kApplicationTitle);
    QApplication::setApplicationVersion(morvane::kVersion);
    morvane::MainWindow window;
    window.show();
    return app.exec();
}
