// The help window shows the help page itself, with no browser needed.
#include "app/help_window.h"
#include "common/error.h"
#include "test_support.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

using namespace morvane;

// Two linked pages in one temporary folder cover the window's life: it loads a page, takes its
// title, follows a relative link and closes by key.
TEST(HelpWindow, ShowsThePageFollowsItsLinksAndClosesOnEscape)
{
    QTemporaryDir dir;
    const QString page = dir.filePath("Morvane.html");
    test::writeBytes(page,
                     "<html><head><title>Morvane 1.4 - Help</title></head><body>"
                     "<h1>Morvane 1.4</h1><p>See <a href=\"keys.html\">the keys</a>.</p></body></html>");
    // This page has no title element, unlike the first, so after the link the window title must
    // become plain "Help" and not keep "Morvane 1.4 - Help".
    test::writeBytes(dir.filePath("keys.html"), "<html><body><p>Arrow keys nudge.</p></body></html>");

    HelpWindow help;
    help.showPage(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&help));
    QTextBrowser* browser = help.findChild<QTextBrowser*>("HelpBrowser");
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser, help.browser());
    EXPECT_TRUE(browser->toPlainText().contains("See the keys."));
    EXPECT_EQ(help.windowTitle(), "Morvane 1.4 - Help");
    EXPECT_FALSE(help.isModal());

    // A link to a page beside it opens in the same window.
    browser->setSource(QUrl("keys.html"));
    EXPECT_TRUE(browser->toPlainText().contains("Arrow keys nudge."));
    EXPECT_EQ(help.windowTitle(), "Help");

    help.activateWindow();
    // The key press below needs an active window, and activation is granted by the window system
    // some time after the request, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    // Escape goes to the browser inside the window, not to the window itself, so closing must also
    // work while the text has the focus.
    QTest::keyClick(browser, Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(HelpWindow, AMissingPageIsReportedAndNothingIsShown)
{
    QTemporaryDir dir;
    HelpWindow help;
    const QString missing = dir.filePath("Morvane.html");
    // FAIL() leaves the test at once, so the visibility check after the catch runs only when
    // showPage() has thrown.
    try {
        help.showPage(missing);
        FAIL() << "a missing page was shown";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Cannot open file " + missing);
    }
    EXPECT_FALSE(help.isVisible());
}
