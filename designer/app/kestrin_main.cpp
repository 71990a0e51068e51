// Kestrin, the designer: creates its windows and runs the message loop.
#include "app/app_windows_window.h"
#include "app/main_window.h"
#include "app/user_library.h"
#include "common/app_info.h"
#include "common/error.h"
#include "common/install_layout.h"
#include "widgets/keyboard_access_widget.h"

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
    QStringList args = QApplication::arguments();
    // A project named on the command line opens once the first page is drawn; its path
    // is taken before the start folder changes.
    const bool userLibrary = args.removeAll(QStringLiteral("--user-library")) > 0;
    const QString project = args.size() > 1 ? QFileInfo(args.at(1)).absoluteFilePath() : QString();
    // The installed designer's launcher asks for the user's own library, and a copy the
    // package installed always works in it, whoever runs it: the designer then starts
    // there, seeded from the shipped library. Should that fail, it starts where it was
    // started, as an unpacked app folder does.
    const QString programFolder = QCoreApplication::applicationDirPath();
    if (userLibrary || morvane::isPackagedCopy(programFolder)) {
        try {
            morvane::user_library::enter(morvane::shippedLibraryFolder(programFolder));
        } catch (const morvane::Error& e) {
            QMessageBox::critical(nullptr, morvane::kApplicationTitle, e.message());
        }
    }
    // Every menu entry and dialog button gets its Alt+letter, every dialog a Tab order
    // that follows its layout.
    morvane::KeyboardAccess::install();
    morvane::AppWindows windows = morvane::createAppWindows();
    if (!project.isEmpty())
        windows.TForm1->setStartupProject(project);
    windows.TForm1->show();
    const int code = app.exec();
    delete windows.TForm1;
    return code;
}
