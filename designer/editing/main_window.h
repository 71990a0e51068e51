// The designer's main window (TForm1): owns the document and the editing state and
// wires the controls to the core's operations.
#pragma once

#include "document/element_list.h"

#include <QMainWindow>

namespace morvane {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // The element list, the whole document.
    ElementList DATA;
};

} // namespace morvane
