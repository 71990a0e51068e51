// The news window (TForm16, "New Features and Fixs"): shows the server's news or the
// notes about the next version; "Ok" (or Escape) closes it.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace morvane {

class NewsWindow : public QDialog {
    Q_OBJECT
public:
    explicit NewsWindow(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

private:
    QPlainTextEdit* m_memo;
    QPushButton* m_ok;
};

} // namespace morvane
