// UPDATE: finishes an update of the designer in the current directory, which it
// inherits from the designer that started it.
#include "update/update_source.h"
#include "updater_window.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("UPDATE"));
    try {
        morvane::UpdaterWindow window(QDir::current(), morvane::UpdateSource::fromBuild().publicKey);
        // The program ends with its window's work.
        QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
        window.show();
        const int status = app.exec();
        return status != 0 ? status : window.exitStatus();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("UPDATE"), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
