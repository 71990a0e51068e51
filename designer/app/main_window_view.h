// The View menu and tool bar: zoom in and out, back to 100 %, the zoom box (ZoomBox),
// and "Snap to Grid" (SnapToGrid1) with the grid's size on a page of the Options dialog.
// The choices are kept in the settings file.
#pragma once

#include "settings/canvas_view_settings.h"

#include <QObject>
#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
class QSpinBox;

namespace morvane {

class CanvasWidget;
class OptionsDialog;

class CanvasViewControls : public QObject {
    Q_OBJECT
public:
    CanvasViewControls(QMainWindow* window, CanvasWidget* canvas, std::function<QString()> settingsPath);

    // Shows the choices kept in the settings file (start-up, and Cancel in Options).
    void restore();
    // Adds the "Grid" page to the Options dialog: its size is kept when Ok is pressed.
    void addOptionsPage(OptionsDialog* options);
    const CanvasViewSettings& current() const { return m_view; }

private:
    void zoomTo(int percent);
    void setSnap(bool on);
    // Writes the choices to the settings file; a file that cannot be written costs only
    // the next start's view.
    void keep();
    void show();

    QMainWindow* m_window;
    CanvasWidget* m_canvas;
    std::function<QString()> m_settingsPath;
    CanvasViewSettings m_view;
    QComboBox* m_zoomBox = nullptr; // ZoomBox
    QAction* m_snap = nullptr;      // SnapToGrid1
};

} // namespace morvane
