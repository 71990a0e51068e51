/*
 * Starts the main window at 800 by 600 with the element list's initial lines as its document.
 */
#include "editing/main_window.h"

#include "app/app_info.h"

namespace morvane {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(kMainWindowCaption);
    resize(800, 600);
    DATA.setLines(ElementList::initialLines());
}

} // namespace morvane
