// The text entry "Text" (TForm4): one edit line with a live preview drawn in the game
// font once the typing pauses. It has no Cancel; the caller reads Edit1 when it was
// accepted.
#pragma once

#include <QDialog>
#include <QImage>
#include <functional>

class QLineEdit;
class QPushButton;
class QTimer;

namespace morvane {

class PictureWidget;
class Questions;

class TextEntryDialog : public QDialog {
    Q_OBJECT
public:
    explicit TextEntryDialog(QWidget* parent = nullptr);

    void setQuestions(Questions* questions) { m_questions = questions; }
    // Draws a text as the preview shows it: in the colour of the hue picked last, with
    // the glyph renderer. Set by the main window, which owns both.
    std::function<QImage(const QString& text)> renderPreview;

    // Called by whoever opens the dialog: the preview starts empty.
    void clearPreview();

    QLineEdit* Edit1;
    PictureWidget* Image1; // the preview
    QPushButton* Button1;  // "Ok"
    // Postpones the preview while the user types: each change adds 50 ms to the pause
    // it waits for, each tick starts again from 100 ms.
    QTimer* UPDATER;

    void Edit1Change();
    void UPDATERTimer();
    // Ok: a text of blanks only is refused; the user may then leave the dialog, which
    // ends it as rejected (nothing added, the text left as it was).
    void okClick();
    static QString emptyTextQuestion();

public Q_SLOTS:
    // Escape does not close the dialog: it has no cancel.
    void reject() override {}

protected:
    // Every opening puts the focus into the edit line with its text selected, so typing
    // replaces the text and never lands on "Ok".
    void showEvent(QShowEvent* event) override;

private:
    void guarded(const std::function<void()>& command);
    Questions* m_questions = nullptr;
};

} // namespace morvane
