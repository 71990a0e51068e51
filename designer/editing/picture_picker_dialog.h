// The picture picker "Select Image for Pic" (TForm2): lists the "*.bmp" files of one
// library folder, previews the highlighted one and hands the chosen name back. Its mode
// decides what "Add other Uo Gump" does.
#pragma once

#include "rendering/image_library.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace morvane {

class PictureWidget;
class Questions;

class PicturePickerDialog : public QDialog {
    Q_OBJECT
public:
    explicit PicturePickerDialog(QWidget* parent = nullptr);

    // What the picker reads and whom it asks; all live as long as the main window.
    void setLibrary(ImageLibrary* library) { m_library = library; }
    void setQuestions(Questions* questions) { m_questions = questions; }
    // The library entry windows "Create New Button" and "Create New GumpPic".
    void setEntryDialogs(QDialog* createButton, QDialog* createGumpPic);

    void setMode(LibraryKind mode) { m_mode = mode; }
    LibraryKind mode() const { return m_mode; }
    // Lists the folder's pictures. Opened again on the folder it showed last, the
    // picker keeps the file chosen last time highlighted while it is still there.
    void setFolder(LibraryKind folder);
    LibraryKind folder() const { return m_folder; }

    // The highlighted file name, empty when none is.
    QString chosenFile() const;

    QListWidget* FileListBox1;
    PictureWidget* Image1; // the preview
    QPushButton* Button1;  // "Ok"
    QPushButton* Button2;  // "Cancel"
    QPushButton* Button3;  // "Add other Uo Gump"

    void okClick();
    void addOtherClick();
    void showPreview();

private:
    void guarded(const std::function<void()>& command);
    void reloadList();

    ImageLibrary* m_library = nullptr;
    Questions* m_questions = nullptr;
    QDialog* m_createButton = nullptr;
    QDialog* m_createGumpPic = nullptr;
    LibraryKind m_mode = LibraryKind::Gumppic;
    LibraryKind m_folder = LibraryKind::Gumppic;
};

} // namespace morvane
