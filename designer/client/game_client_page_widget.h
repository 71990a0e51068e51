// The Options dialog's "Game Client" tab: the game client folder, a button to choose
// it, and what was found there ("gumpartLegacyMUL.uop, 65,535 entries, hues.mul 3,000
// hues").
#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvane {

class GameClientPageWidget : public QWidget {
    Q_OBJECT
public:
    explicit GameClientPageWidget(QWidget* parent = nullptr);

    QString folder() const;
    // Shows the folder and what it holds.
    void setFolder(const QString& folder);

    // Asks for a folder (a test answers without a window); empty for Cancel.
    std::function<QString(QWidget* parent, const QString& start)> chooseFolder;

    QLineEdit* ClientFolder;   // the folder
    QPushButton* ClientBrowse; // "Browse..."
    QPushButton* ClientClear;  // "None"
    QLabel* ClientFound;       // what was found there

Q_SIGNALS:
    void folderChanged(const QString& folder);

private:
    void describe();
};

} // namespace morvane
