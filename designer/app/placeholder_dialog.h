// Windows whose features arrive later: created at start-up with their names and
// captions, so the program's set of windows is complete from the first run.
#pragma once

#include <QDialog>

namespace morvane {

class PlaceholderDialog : public QDialog {
    Q_OBJECT
public:
    PlaceholderDialog(const QString& objectName, const QString& caption, QWidget* parent = nullptr);
};

} // namespace morvane
