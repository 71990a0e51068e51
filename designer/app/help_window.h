// The designer's own help window (objectName "HelpWindow"): the help page shown in a text
// browser ("HelpBrowser"), so help works where no web browser is installed. "Open in
// Browser" hands the same page to the system's browser for those who prefer it.
#pragma once

#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace morvane {

class Questions;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Who is told when "Open in Browser" finds no browser.
    void setQuestions(Questions* questions) { m_questions = questions; }

    // Loads the page and brings the window up, not modal. Throws "Cannot open file %s"
    // when the page is not there.
    void showPage(const QString& path);

    // The system's browser, asked to show the page; throws when none can.
    void openInBrowser();

    QTextBrowser* browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
    QPushButton* m_openInBrowser;
    QPushButton* m_close;
    QString m_path;
    Questions* m_questions = nullptr;
};

} // namespace morvane
