// "Capture from Screen" on a real X server: the test starts its own Xvfb and runs
// itself there on the xcb platform, with a window of a known colour under the pointer.
// Where no Xvfb is installed the test is skipped with a message.
#include "hues/add_colour_dialog.h"
#include "hues/capture_dialog.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

const char* const kChildVariable = "MORVANE_CAPTURE_ON_X";

// Under the xcb platform: a window of one colour at the top-left corner, the pointer
// over it, and a capture run for real with its one-second timer.
void captureUnderThePointer()
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QWidget target;
    target.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    target.setAutoFillBackground(true);
    QPalette palette = target.palette();
    palette.setColor(QPalette::Window, QColor(12, 34, 200));
    target.setPalette(palette);
    target.setGeometry(0, 0, 120, 120);
    target.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&target));
    QCursor::setPos(60, 60);
    ASSERT_TRUE(QTest::qWaitFor([] { return QCursor::pos() == QPoint(60, 60); }, 3000));
    QTest::qWait(200); // let the server draw the window

    AddColourDialog add;
    CaptureDialog capture;
    AddColourDialog::Context context;
    context.capture = &capture;
    add.setContext(context);
    add.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&add));
    EXPECT_EQ(add.swatchColour(), colours::clWhite);
    // The click runs the modal countdown: four ticks of one second.
    add.findChild<QPushButton*>("Button4")->click();
    ASSERT_TRUE(capture.lastCapture().colour.has_value()) << capture.lastCapture().failure.toStdString();
    EXPECT_EQ(add.swatchColour(), colourFromRgb(12, 34, 200));
    EXPECT_FALSE(capture.isVisible());
}

} // namespace

TEST(CaptureOnX, ReadsThePixelUnderThePointer)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) {
        captureUnderThePointer();
        return;
    }
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed: the screen capture was not tried on a real X server";

    // Xvfb picks a free display itself and names it on its standard output.
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp"});
    if (!server.waitForStarted(5000))
        GTEST_SKIP() << "Xvfb did not start: the screen capture was not tried on a real X server";
    QByteArray display;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            display += server.readAllStandardOutput();
            return display.contains('\n') || server.state() == QProcess::NotRunning;
        },
        10000));
    if (!display.contains('\n'))
        GTEST_SKIP() << "Xvfb gave no display: the screen capture was not tried on a real X server";

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert(kChildVariable, "1");
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=CaptureOnX.ReadsThePixelUnderThePointer"});
    const bool finished = child.waitForFinished(60000);
    const QByteArray output = child.readAll();
    if (!finished)
        child.kill();
    server.terminate();
    if (!server.waitForFinished(5000))
        server.kill();
    ASSERT_TRUE(finished) << output.toStdString();
    // A machine without the X platform plugin's libraries cannot run the designer on X.
    if (output.contains("Could not load the Qt platform plugin") ||
        output.contains("could not connect to display"))
        GTEST_SKIP()
            << "The xcb platform cannot start here: the screen capture was not tried on a real X server\n"
            << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
