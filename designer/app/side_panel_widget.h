// The side panel (Panel1): "Modify" with the selected element's place and size, "Insert"
// or "Brush" (by the creation mode), and "Other". It shows what it is told and says what
// the user asked for through its signals; the document is changed by its owner.
#pragma once

#include "document/element_list.h"

#include <QScrollArea>
#include <QWidget>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace morvane {

struct Settings;

class SidePanelWidget : public QWidget {
    Q_OBJECT
public:
    explicit SidePanelWidget(QWidget* parent = nullptr);

    // "Insert" in the "(1.1) Insert" creation mode, "Brush" in the real-draw mode.
    void applyCreationMode(const Settings& settings);
    // Whether the brushes show (the real-draw mode).
    bool brushesShown() const;
    // The brush that is down ("BrushText", "BrushButton", "BrushGumppic",
    // "BrushResizepic", "BrushMore"), or none.
    QPushButton* downBrush() const;
    // The later kind the "More" brush places (its keyword).
    QString moreBrushKind() const;

    // "Modify" shows the place of an element of this kind, with the size for a frame
    // and "Change Image" / "Options" where the kind has them.
    void showElement(const QString& kind);
    // No element is selected: the place, "Change Image" and "Options" are disabled and
    // the size hidden.
    void releaseElement();
    // The element went away: "Modify" keeps only the rate.
    void hideElement();
    // A new document: no element, and nothing of the last one left in the fields.
    void clearElement();
    // Copies the place (and a frame's size) of the record at `record` into "Modify";
    // a field that holds no number is left as it is. The refresh (`following` false)
    // writes a negative place back as the 0 its field shows; following a change only
    // shows it, so a nudge past the edge stays until the refresh.
    void showPlace(const ElementList& list, int record, bool following = false);

    // The controls whose keys nudge the selected element.
    QList<QWidget*> nudgeControls() const;
    // The X Y rate: the step of the place fields and of the keyboard nudge.
    int rate() const;

Q_SIGNALS:
    // A place or size field was changed to a value of 0 or more: offset 1 is x, 2 is y,
    // 4 the width, 5 the height (lines after the kind keyword).
    void coordinateEdited(int offset, int value);
    void rateChanged();
    void changeImageClicked();
    void editOptionsClicked();
    void addTextClicked();
    void addButtonClicked();
    void addGumppicClicked();
    void addResizepicClicked();
    // A later kind chosen under "More..." of the Insert panel (its keyword).
    void addLaterKindClicked(const QString& keyword);
    void locationClicked();
    void miscClicked();
    void optionsClicked();
    void aboutClicked();
    // A place or size field refused a key; the hint says what it takes.
    void keyRefused(const QString& hint);

private:
    void buildModify();
    void buildInsert();
    void buildBrush();
    void buildOther();
    void showSizeControls(bool shown);
    // "Options" shares the row of Y2 unless both show; then it gets a row of its own.
    void placeOptionsBelowSize(bool below);

    static constexpr int kModifyHeight = 165;
    static constexpr int kRowHeight = 26;
    static constexpr int kBrushHeight = 124 + 2 * kRowHeight;

    QGroupBox* m_modify;        // GroupBox1
    QGroupBox* m_insert;        // Insert
    QGroupBox* m_brush;         // Brush
    QGroupBox* m_other;         // GroupBox3
    QLabel* m_xLabel;           // Label1
    QLabel* m_yLabel;           // Label2
    QLabel* m_widthLabel;       // Label4
    QLabel* m_heightLabel;      // Label5
    QSpinBox* m_xEdit;          // CSpinEdit1
    QSpinBox* m_yEdit;          // CSpinEdit2
    QSpinBox* m_widthEdit;      // CSpinEdit6
    QSpinBox* m_heightEdit;     // CSpinEdit5
    QSpinBox* m_rateEdit;       // CSpinEdit4
    QPushButton* m_options;     // EDITOPTIONS
    QPushButton* m_changeImage; // CHANGEIMAGE
    QList<QPushButton*> m_insertButtons;
    QList<QPushButton*> m_otherButtons;
    QList<QPushButton*> m_brushButtons;
    QPushButton* m_brushMore; // BrushMore
    QComboBox* m_brushKind;   // BrushKind
    QGridLayout* m_modifyGrid;
};

// Holds the side panel in the window: where the window is lower than the panel, the
// panel scrolls rather than forcing the window taller than the screen.
class SidePanelScrollArea : public QScrollArea {
    Q_OBJECT
public:
    explicit SidePanelScrollArea(SidePanelWidget* panel, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
};

} // namespace morvane
