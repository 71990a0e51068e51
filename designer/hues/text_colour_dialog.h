// The text colour picker "Color of text" (TForm3): ten rows of colour library entries,
// each a radio button beside the entry's name drawn in the game font in its colour,
// with a scroll bar through the library. "Ok" takes the selected entry's hue.
#pragma once

#include <QDialog>
#include <QRgb>
#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace morvane {

class ColourLibrary;
class PictureWidget;
class Questions;
class TextRenderer;

class TextColourDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 10;

    explicit TextColourDialog(QWidget* parent = nullptr);

    // What the picker draws with, all owned by the main window and TForm5: the colour
    // library, the glyph renderer, the main window's text colour and hue list, and the
    // Perfect Text setting.
    struct Context {
        ColourLibrary* library = nullptr;
        TextRenderer* renderer = nullptr;
        QRgb* textColour = nullptr;
        QStringList* hueList = nullptr;
        std::function<bool()> perfectText;
    };
    void setContext(const Context& context) { m_context = context; }
    void setQuestions(Questions* questions) { m_questions = questions; }
    // "Add Text Color" (TForm17).
    void setAddColourDialog(QDialog* dialog) { m_addColour = dialog; }

    // Re-reads the library: the scroll range, the ten rows, and the hue list.
    void refresh();
    // The hue taken by the last "Ok"; 0 before the first.
    int pickedHue() const { return m_pickedHue; }
    // The selected row, 1 to 10, and selecting one.
    int selectedRow() const;
    void selectRow(int row);
    // The library entry a row shows: scroll position + row - 1.
    int entryOfRow(int row) const;
    // Scrolls to the first library entry whose hue is this one and selects its row, so
    // the picker opens on an element's own colour. False, and nothing changed, when no
    // entry has that hue.
    bool selectHue(const QString& hue);

    QScrollBar* ScrollBar1;
    std::array<QRadioButton*, kRows> RadioButton{};
    std::array<PictureWidget*, kRows> Rows{}; // Image11, Image2 ... Image10
    std::array<QLabel*, kRows> HueNumbers{};  // HueNumber1 ... HueNumber10: each row's hue
    QPushButton* Button3;                     // "Ok"
    QPushButton* Button1;                     // "Add new Color"
    QPushButton* editButton;                  // EditColor, "Edit"
    QPushButton* removeButton;                // RemoveColor, "Remove"
    QLabel* Image1;                           // the colour palette, never shown

    void okClick();
    void addColourClick();
    // "Edit": the selected row's entry in the "Add Text Color" dialog, saved over it.
    void editColourClick();
    // "Remove": takes the selected row's entry out of the library once the user
    // confirms; the entries after it move up.
    void removeColourClick();

public Q_SLOTS:
    // The picker is left through "Ok" only.
    void reject() override {}

protected:
    // The wheel over the rows, their radio buttons or the dialog scrolls the rows
    // through the library.
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void guarded(const std::function<void()>& command);

    Context m_context;
    Questions* m_questions = nullptr;
    QDialog* m_addColour = nullptr;
    int m_pickedHue = 0;
};

// The eleven colours of the picker's palette; entry 1 is the glyph face colour.
QImage textColourPalette();

} // namespace morvane
