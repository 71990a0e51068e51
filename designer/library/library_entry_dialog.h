// "Create New Button" (TForm6) and "Create New GumpPic" (TForm7): copy a picture into
// the image library, a button with its two art numbers or a gump picture under its art
// number. Opened from the picture picker's "Add other Uo Gump".
#pragma once

#include "rendering/image_library.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace morvane {

class Questions;

class LibraryEntryDialog : public QDialog {
    Q_OBJECT
    // The path of the picture to add (Edit1), so the picture picker can fill it in
    // for a picture dropped on it.
    Q_PROPERTY(QString picturePath READ picturePath WRITE setPicturePath)
public:
    // kind: LibraryKind::Button makes "Create New Button", anything else "Create New
    // GumpPic".
    explicit LibraryEntryDialog(LibraryKind kind, QWidget* parent = nullptr);

    // The library written to and how errors and the file dialog are shown; both live
    // as long as the main window.
    void setLibrary(ImageLibrary* library) { m_library = library; }
    void setQuestions(Questions* questions) { m_questions = questions; }

    LibraryKind kind() const { return m_kind; }
    QString picturePath() const;
    void setPicturePath(const QString& path);

    // "Browse": the picture path from the file dialog. "Add to Libary": loads the
    // picture and writes the entry; the fields stay as they are, so several entries
    // can be added in a row.
    void browseClick();
    void addClick();

private:
    void guarded(const std::function<void()>& command);
    // An art number field with its label "Label<labelNumber>"; the caller places both.
    QLineEdit* field(const char* name, const QString& caption, int labelNumber);

    LibraryKind m_kind;
    ImageLibrary* m_library = nullptr;
    Questions* m_questions = nullptr;
    QLineEdit* m_picturePath = nullptr; // Edit1
    QLineEdit* m_name = nullptr;        // Edit2 of a button
    QLineEdit* m_up = nullptr;          // Edit3 of a button; Edit2 (the art number) of a gump picture
    QLineEdit* m_down = nullptr;        // Edit4 of a button
    QLabel* m_status = nullptr;         // what the last "Add to Libary" wrote
};

} // namespace morvane
