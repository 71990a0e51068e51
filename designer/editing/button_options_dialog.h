// "Button Options" (TForm11): close on click, the page a button switches to, and the
// events script run on a click. It closes only through "Ok"; the caller reads the controls.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace morvane {

class Questions;

class ButtonOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit ButtonOptionsDialog(QWidget* parent = nullptr);

    void setQuestions(Questions* questions) { m_questions = questions; }

    // The values as the element record stores them.
    QString closeOnClick() const;   // "1" when ticked, else "0"
    QString pageToSwitchTo() const; // the spin edit's text
    QString events() const;         // the memo's lines joined with line breaks

    // A new button's options: not closing, no page, no events.
    void startBlank();

    QCheckBox* Check1;      // "Close on Click"
    QSpinBox* CSpinEdit1;   // "Page to switch to"; 0 if none
    QPlainTextEdit* Memo1;  // "Events (Leave Blank if none)"
    QPushButton* Button1;   // "Ok"
    // Shown while the button would switch pages without closing and has events, which
    // the client then never sends.
    QLabel* pageAndEvents;

    void okClick();

public Q_SLOTS:
    // Escape does not close the dialog: it has no cancel.
    void reject() override {}

private:
    void showPageAndEventsWarning();

    Questions* m_questions = nullptr;
};

} // namespace morvane
