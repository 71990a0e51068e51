// "Add Text Color" (TForm17): a name, the Sphere hue number and a screen colour,
// chosen in the colour dialog or captured from the screen, appended to the colour
// library as a new entry.
#pragma once

#include "hues/colour_text.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QColorDialog;
class QLineEdit;
class QPushButton;

namespace morvane {

class CaptureDialog;
class ColourLibrary;
class ColourSwatchWidget;
class Questions;
class TextColourDialog;

class AddColourDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddColourDialog(QWidget* parent = nullptr);

    // What "Add" writes to and refreshes, all owned by the main window: the colour
    // library, the text colour picker and the hue list. capture: "Capture" (TForm18).
    struct Context {
        ColourLibrary* library = nullptr;
        TextColourDialog* picker = nullptr;
        QStringList* hueList = nullptr;
        CaptureDialog* capture = nullptr;
    };
    void setContext(const Context& context) { m_context = context; }
    void setQuestions(Questions* questions) { m_questions = questions; }

    // The swatch's colour: white at first, then what was chosen or captured last.
    ColourValue swatchColour() const;
    void setSwatchColour(ColourValue colour);

    // "Choose": the colour dialog preset to the swatch; Cancel keeps the swatch.
    void chooseClick();
    // "Capture from Screen": counts down in "Capture" and takes the pixel under the
    // pointer; where the screen cannot be read the swatch stays and a message says why.
    void captureClick();
    // "Add": appends the entry (the name must not be empty, the hue must be decimal),
    // then redraws the picker and reloads the hue list. The fields stay as they are. A
    // hue the library already holds is added only when the user confirms it. Editing,
    // the button writes the entry being edited instead and closes the dialog.
    void addClick();

    // The dialog adds new entries ("Add Text Color", as it opens from the picker).
    void startAdding();
    // The dialog edits library entry `entry`: its fields show the entry, and the
    // button, captioned "Save", writes them back over it.
    void startEditing(int entry);
    // The entry being edited, 0 while adding.
    int editedEntry() const { return m_editedEntry; }

private:
    void guarded(const std::function<void()>& command);

    Context m_context;
    Questions* m_questions = nullptr;
    QLineEdit* m_name;            // Edit2
    QLineEdit* m_hue;             // Edit1
    ColourSwatchWidget* m_swatch; // Shape1
    QColorDialog* m_colourDialog; // ColorDialog1
    QPushButton* m_add;           // Button2
    int m_editedEntry = 0;
};

} // namespace morvane
