// The real file dialogs and input box behind the designer's questions, answered as a
// user would.
#include "test_support.h"
#include "widgets/questions_dialog.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// Runs answer on the next modal dialog of type T, once it is up.
template <typename T> void whenShown(std::function<void(T*)> answer)
{
    // The question under test does not return until its dialog closes, so the answer is scheduled
    // beforehand and runs from the event loop that the dialog keeps going.
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped before answering, because an answer may itself process events (the input box
            // test waits inside its own), and another tick would then answer the same dialog
            // twice.
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        }
    });
    poll->start();
}

} // namespace

TEST(WidgetQuestions, FileDialogsStartInTheFolderLastUsedForTheirKindOfFile)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path()); // the program's folder
    QDir(dir.path()).mkpath("projects/shop");
    const QString project = dir.filePath("projects/shop/Shop.MVN");
    test::writeBytes(project, "{BOP\r\n0\r\n}EOP\r\n");
    const QString projects = "Morvane file|*.MVN";
    const QString scripts = "Sphere script|*.Scp";
    WidgetQuestions questions;
    QStringList started; // the folder each dialog opened in

    // The first time: not the program's folder.
    whenShown<QFileDialog>([&](QFileDialog* d) {
        started.append(d->directory().absolutePath());
        d->selectFile(project);
        // QFileDialog's accept is protected, so the call goes through QDialog, where it is public;
        // being virtual, it still runs the file dialog's version.
        static_cast<QDialog*>(d)->accept(); // as the dialog's own button does
    });
    EXPECT_EQ(questions.saveFileName(nullptr, projects), project);
    // Open starts where the project was saved; another kind of file keeps its own place.
    for (const QString& filter : {projects, scripts}) {
        whenShown<QFileDialog>([&](QFileDialog* d) {
            started.append(d->directory().absolutePath());
            d->reject();
        });
        EXPECT_TRUE(questions.openFileName(nullptr, filter).isEmpty());
    }
    // Put back before the ASSERT below, which leaves the test when it fails; later tests would
    // otherwise start in a folder that dir has deleted.
    QDir::setCurrent(previous);
    ASSERT_EQ(started.size(), 3);
    EXPECT_NE(started[0], QDir(dir.path()).absolutePath());
    EXPECT_EQ(started[1], QDir(dir.filePath("projects/shop")).absolutePath());
    // Saving a project moved the starting folder for projects alone: scripts still open where the
    // first dialog did.
    EXPECT_EQ(started[2], started[0]);
}

TEST(WidgetQuestions, TheInputBoxOffersItsTextSelected)
{
    // Typing replaces the selected offer, so "Shop" becomes "Vendor"; with nothing typed, Return
    // keeps "Shop"; an empty offer takes what is typed.
    const struct {
        const char* offered;
        const char* typed;
        const char* answer;
    } cases[] = {{"Shop", "Vendor", "Vendor"}, {"Shop", "", "Shop"}, {"", "d_shop", "d_shop"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offered);
        WidgetQuestions questions;
        QString selected;
        whenShown<QInputDialog>([&](QInputDialog* d) {
            auto* edit = d->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            // Waits up to two seconds for the focus, but goes on at once when no widget of the
            // program has it, as on a platform that does not activate windows.
            ASSERT_TRUE(
                QTest::qWaitFor([edit] { return edit->hasFocus() || !QApplication::focusWidget(); }, 2000));
            QTest::qWait(20);
            // Read before the keys are sent, since the first typed character replaces the
            // selection.
            selected = edit->selectedText();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        // Goes in as the offered text and comes back as the answer.
        QString text = c.offered;
        EXPECT_TRUE(questions.inputText(nullptr, "Dialog", "Enter Gump Name/Number:", text));
        EXPECT_EQ(selected, c.offered);
        EXPECT_EQ(text, c.answer);
    }
}

TEST(WidgetQuestions, MessagesShowHtmlTextsAsWritten)
{
    const QString message = "Htmlgump at 20 62 Saying <b>Hi</b>: too large";
    for (const bool error : {true, false}) {
        WidgetQuestions questions;
        // Starts as the value the test must not find, so a box that leaves the format at its
        // default fails the check.
        Qt::TextFormat format = Qt::AutoText;
        QString shown;
        whenShown<QMessageBox>([&](QMessageBox* box) {
            format = box->textFormat();
            shown = box->text();
            box->accept();
        });
        if (error)
            questions.showError(nullptr, message);
        else
            questions.warning(nullptr, message);
        EXPECT_EQ(format, Qt::PlainText) << error;
        EXPECT_EQ(shown, message) << error;
    }
}
