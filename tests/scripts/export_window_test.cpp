// The export window's "Copy all" says what it did.
#include "scripts/export_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace morvane;

// Each case opens a fresh window, loads a script, clicks the button and checks both what reached
// the clipboard and what the label says about it.
TEST(ExportWindow, CopyAllPutsTheScriptOnTheClipboardAndSaysSo)
{
    const struct {
        const char* script;
        // A closing line break ends a line and starts no new one, so three breaks count as 3
        // lines, and one break takes the singular wording.
        const char* status;
    } cases[] = {{"[DIALOG d_shop]\r\n0,0\r\nnomove\r\n", "3 lines copied to the clipboard"},
                 {"[DIALOG d_shop]\r\n", "1 line copied to the clipboard"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        ExportWindow window;
        window.setScript(c.script);
        auto* status = window.findChild<QLabel*>("Label1");
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->text().toStdString(), "Cut and paste script in to dialog file");
        // Emptied first, so that text left by the case before cannot pass for this one's.
        QApplication::clipboard()->clear();
        QTest::mouseClick(window.findChild<QPushButton*>("CopyAll"), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString(), c.script);
        EXPECT_EQ(status->text().toStdString(), c.status);
        // A new script puts the note back.
        window.setScript(c.script);
        EXPECT_EQ(status->text().toStdString(), "Cut and paste script in to dialog file");
    }
}
