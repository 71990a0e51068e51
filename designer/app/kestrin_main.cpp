// Kestrin, the designer: creates its windows and runs the message loop.
#include "app/app_windows_window.h"
#include "app/main_window.h"
#include "common/app_info.h"
#include "common/error.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// The last line of defence: an error that slipped past a command's own guard is shown
// and the program goes on with the next event.
class DesignerApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const morvane::Error& e) {
            QMessageBox::critical(activeWindow(), morvane::kApplicationTitle, e.message());
        } catch (const std::exception& e) {
            QMessageBox::critical(activeWindow(), morvane::kApplicationTitle,
                                  QString::fromLocal8Bit(e.what()));
        }
        return false;
    }
};

} // namespace

int main(int argc, char* argv[])
{
    DesignerApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrin"));
    // No display name: the window system would append it to every caption.
    QApplication::setApplicationVersion(morvane::kVersion);
    morvane::AppWindows windows = morvane::createAppWindows();
    // A project named on the command line opens once the first page is drawn.
    const QStringList args = QApplication::arguments();
    if (args.size() > 1)
        windows.TForm1->startupProject = QFileInfo(args.at(1)).absoluteFilePath();
    windows.TForm1->show();
    const int code = app.exec();
    delete windows.TForm1;
    return code;
}
