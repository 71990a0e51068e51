// The "Import (55i - 99g only)" dialog (TForm14): the user picks a Sphere script, picks
// one of the dialogs found in it or types a name; the import reads it into a new
// document and lists what it could not hold.
#pragma once

#include "document/element_list.h"
#include "scripts/sphere_import.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace morvane {

class ImageLibrary;

class ImportDialog : public QDialog {
    Q_OBJECT
public:
    static inline const QString kFilter = QStringLiteral("Sphere Script|*.Scp");

    explicit ImportDialog(QWidget* parent = nullptr);

    // Supplied by the main window.
    // Button entries the import makes up are written into it.
    ImageLibrary* library = nullptr;
    std::function<QString(const QString& filter)> chooseFile;     // empty text: cancelled
    std::function<void(const ElementList& imported)> replaceDocument;
    std::function<void()> requestRedraw;
    std::function<void(const QString& message)> showError;
    // Asked once when imported buttons have art numbers no library button has: true
    // adds a library entry for each; otherwise they keep their art numbers.
    std::function<bool(const QString& question)> askAddButtons;

    void Button1Click(); // Browse
    void Button2Click(); // Import
    // Fills the list of dialogs from the script Edit1 names.
    void listDialogs();
    // The question askAddButtons gets, listing the art pairs.
    static QString addButtonsQuestion(const std::vector<NewButtonEntry>& entries);

    QLineEdit* Edit1;    // the script's path, filled only by Browse
    QLineEdit* Edit2;    // the dialog's name
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QProgressBar* ProgressBar1;
    QListWidget* ListBox1; // the error list

private:
    // The dialogs of the script (objectName "DialogList"), each with its element count;
    // picking one puts its name into Edit2.
    QListWidget* m_dialogList;
};

} // namespace morvane
