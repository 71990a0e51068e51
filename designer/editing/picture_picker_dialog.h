// The picture picker "Select Image for Pic" (TForm2): lists the "*.bmp" files of one
// library folder, previews the highlighted one and hands the chosen name back. Its mode
// decides what "Add other Uo Gump" does. With a game client set, its "Game client" view
// browses the client's gumps, and "Add to library" copies one into DATA/. A picture file
// dropped on it is offered to the library through the dialog "Add other Uo Gump" opens.
#pragma once

#include "rendering/image_library.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QStackedWidget;

namespace morvane {

class ClientArtWidget;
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
    // Highlights and previews the listed file of that name (matched without regard to
    // case, as the library resolves names), so Change Image opens on the element's own
    // picture. A name the folder does not list leaves the highlight as it was.
    void highlight(const QString& name);

    // The highlighted file name, empty when none is. In the client view, the name that
    // stands for the highlighted gump: "13BE.bmp" for gump 0x13BE, a frame by its
    // decimal number ("5054.bmp"), a button by the library entry Ok made for it.
    QString chosenFile() const;

    // Shows the library's folder or the game client's gumps (only with a client set).
    void showClient(bool on);
    bool showingClient() const;

    QListWidget* FileListBox1;
    PictureWidget* Image1; // the preview
    QPushButton* Button1;  // "Ok"
    QPushButton* Button2;  // "Cancel"
    QPushButton* Button3;  // "Add other Uo Gump"
    QPushButton* Button4;  // "Game client": the client view on or off
    QPushButton* Button5;  // "Add to library": copies the highlighted gump into DATA/
    ClientArtWidget* ClientView;

    void okClick();
    void addOtherClick();
    void showPreview();
    void addToLibraryClick();
    // Opens the library entry dialog of the mode with the picture's path filled in, as
    // "Add other Uo Gump" does; in frame mode says that frames cannot be added.
    void offerPicture(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void guarded(const std::function<void()>& command);
    void reloadList();
    QString clientName(int gump) const;
    QString addClientGump(int gump);

    ImageLibrary* m_library = nullptr;
    Questions* m_questions = nullptr;
    QDialog* m_createButton = nullptr;
    QDialog* m_createGumpPic = nullptr;
    LibraryKind m_mode = LibraryKind::Gumppic;
    LibraryKind m_folder = LibraryKind::Gumppic;
    QStackedWidget* m_pages = nullptr;
    QString m_clientChoice; // the name Ok settled on in the client view
};

} // namespace morvane
