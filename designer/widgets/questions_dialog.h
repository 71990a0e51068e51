// Every modal question the main window asks goes through this one interface, so a test
// can answer it without a window: file names, the name prompt, messages and the modal
// dialogs themselves.
#pragma once

#include <QHash>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace morvane {

// The answers to "Save changes to NAME?".
enum class SaveChoice { Save, Discard, Cancel };

class Questions {
public:
    virtual ~Questions() = default;
    // A file to open or to save; an empty text means the user cancelled. The filter is
    // written as "Description|*.EXT".
    virtual QString openFileName(QWidget* parent, const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& filter) = 0;
    // A one-line input box with OK and Cancel; false when cancelled.
    virtual bool inputText(QWidget* parent, const QString& caption, const QString& prompt, QString& text) = 0;
    // The application's error box.
    virtual void showError(QWidget* parent, const QString& message) = 0;
    // A message with the caption "Warning" and an OK button.
    virtual void warning(QWidget* parent, const QString& message) = 0;
    // Shows a dialog modally and returns its result code.
    virtual int exec(QDialog* dialog) = 0;
    // "Save changes to NAME?" with Save, Discard and Cancel, before unsaved work is
    // set aside.
    virtual SaveChoice askSaveChanges(QWidget* parent, const QString& name) = 0;
    // A question with two answers, the buttons captioned `yes` and `no`; true when the
    // user chose `yes`, false for `no` or when the box was closed.
    virtual bool confirm(QWidget* parent, const QString& question, const QString& yes, const QString& no) = 0;
    // Before a library entry is written over: the message (which names what would be
    // replaced) with "Replace" and "Cancel"; true for Replace. Unanswered it replaces
    // nothing.
    virtual bool askReplace(QWidget* parent, const QString& message);
};

// The text of that question.
QString saveChangesQuestion(const QString& name);

// The questions asked of the user with the real dialogs. The file dialogs start in the
// folder last used for the same kind of file (the user's documents folder the first
// time), so Open and Save As of projects share one folder and scripts or bitmaps keep
// their own; the input box offers its text selected, so typing replaces it.
class WidgetQuestions : public Questions {
public:
    QString openFileName(QWidget* parent, const QString& filter) override;
    QString saveFileName(QWidget* parent, const QString& filter) override;
    bool inputText(QWidget* parent, const QString& caption, const QString& prompt, QString& text) override;
    void showError(QWidget* parent, const QString& message) override;
    void warning(QWidget* parent, const QString& message) override;
    int exec(QDialog* dialog) override;
    SaveChoice askSaveChanges(QWidget* parent, const QString& name) override;
    bool confirm(QWidget* parent, const QString& question, const QString& yes, const QString& no) override;
    bool askReplace(QWidget* parent, const QString& message) override;

    // The folder a file dialog for this filter starts in.
    QString startFolder(const QString& filter) const;
    // The folders last used, by filter (in any letter case), as kept between runs.
    void setLastFolders(const QHash<QString, QString>& folders);
    // Told the folder of every file chosen, so it can be kept for the next run.
    std::function<void(const QString& filter, const QString& folder)> folderRemembered;

private:
    void remember(const QString& filter, const QString& chosen);
    QHash<QString, QString> m_lastFolders; // by filter
};

// Runs a user command: a morvane::Error (or any other exception) it raises is shown in
// the application's error box, and the program goes on.
void runGuarded(Questions& questions, QWidget* parent, const std::function<void()>& command);

// "Description|*.EXT" as a file dialog filter: "Description (*.EXT)".
QString dialogFilter(const QString& filter);

} // namespace morvane
