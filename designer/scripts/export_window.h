// The "Sphere Export" window (TForm8): the exported script in an editable memo for the
// user to copy into the server's dialog file.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QStatusBar;
class QPushButton;

namespace morvane {

class ExportWindow : public QDialog {
    Q_OBJECT
public:
    explicit ExportWindow(QWidget* parent = nullptr);

    // Replaces the memo's text by the script (lines ended by CR LF).
    void setScript(const QString& text);
    // The whole script as the memo holds it, every line ended by CR LF.
    QString script() const;
    // What the export left out or wrote in a form that will not work, shown above the
    // script; none hides the list.
    void setMessages(const QStringList& messages);
    // Puts the whole script on the clipboard and says so on the status line.
    void copyAll();

    QPlainTextEdit* Memo1;
    QStatusBar* StatusBar1;
    QPushButton* copyButton;
    QLabel* messages; // ExportMessages

private:
    QLabel* m_status; // Label1
};

} // namespace morvane
