// morvane render on projects with numbers at the edges: a picture that cannot be made
// or written exits 1 with a message and leaves no file behind, and an existing output
// file stays as it was.
#include "test_support.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using morvane::test::readBytes;
using morvane::test::runCli;
using morvane::test::writeBytes;

namespace {

// A throwaway base folder holding one picture, DATA/13BE.bmp of 20 by 10, and the nine pieces of
// frame F. The folder goes with the object, so output files placed through path() vanish too.
struct Hostile {
    QTemporaryDir dir;
    QString path(const QString& relative) const { return dir.path() + "/" + relative; }
    Hostile()
    {
        writeBytes(path("DATA/13BE.bmp"), morvane::test::bmpBytes(morvane::test::solidImage(0xFF336699, 20, 10)));
        // Each piece gets its own colour, 0xFF102030 plus its number, so one pixel of a rendered
        // frame tells which piece was drawn there: piece 4 is 0xFF102034.
        for (int k = 0; k < 9; ++k)
            writeBytes(path(QString("DATA/resizepic/%1F.bm").arg(k)),
                       morvane::test::bmpBytes(morvane::test::solidImage(0xFF102030 + k, 8, 8)));
    }
    int render(const QString& fixture, QStringList args, QByteArray* err)
    {
        return runCli(QStringList{"render", QStringLiteral(MORVANE_FIXTURES_DIR "/hostile/") + fixture, "--base",
                                  dir.path()} + args,
                      nullptr, err);
    }
};

} // namespace

TEST(CliRenderLimits, PicturesPastTheLimitsFailWithAMessageAndLeaveNoFile)
{
    const char* limits = "the designer draws pictures of at most 16384 x 16384 pixels and 256 MB";
    // The sizes in the messages are worked out from position and picture: far.MVN has a 20 by 10
    // picture at 2000000000,0, and one more pixel for the outline gives 2000000021 x 11. In
    // x_max.MVN the same sum, 2147483647 + 21 = 2147483668, no longer fits a signed 32-bit int, so
    // the message shows a wrapped sum at once.
    const struct {
        const char* fixture;
        QStringList args;
        QString message;
    } cases[] = {
        {"x_max.MVN", {}, QString("Gumppic at 2147483647 0 Useing 5054: a picture of 2147483668 x 2147483669 "
                                  "pixels is too large; %1; give a smaller --size").arg(limits)},
        {"far.MVN", {}, QString("Gumppic at 2000000000 0 Useing 5054: a picture of 2000000021 x 11 pixels is "
                                "too large; %1; give a smaller --size").arg(limits)},
        {"huge_frame.MVN", {}, QString("Resizepic at 0 0 Useing F: a picture of 60001 x 60001 pixels is too "
                                       "large; %1; give a smaller --size").arg(limits)},
        {"far.MVN", {"--size", "100000x100000"},
         QString("The page: a picture of 100000 x 100000 pixels is too large; %1").arg(limits)},
        {"wide_frame.MVN", {"--size", "50x50"},
         "Resizepic at 4 5 Useing F: a frame of 99999 x 10 pixels is too large; frames may be at most 65535 x "
         "65535 pixels"},
    };
    for (const auto& c : cases) {
        for (const bool existing : {false, true}) {
            SCOPED_TRACE(QString("%1 %2 existing %3").arg(c.fixture, c.args.join(' ')).arg(existing).toStdString());
            // Built inside the loop, so a file left by one run cannot decide the existence check
            // of the next.
            Hostile h;
            const QString out = h.path("out.png");
            if (existing)
                writeBytes(out, "the old picture");
            QByteArray err;
            EXPECT_EQ(h.render(c.fixture, QStringList{"--output", out} + c.args, &err), 1);
            // Compared whole: a second message or a stray warning on the error stream fails the
            // test as well.
            EXPECT_EQ(err, (c.message + "\n").toUtf8());
            if (existing)
                EXPECT_EQ(readBytes(out), QByteArray("the old picture"));
            else
                EXPECT_FALSE(QFile::exists(out));
        }
    }
}

TEST(CliRenderLimits, ElementsAtTheLimitsRenderWhenScrolledTo)
{
    Hostile h;
    QByteArray err;
    // x = -2147483648 with a scroll: the element is simply off the page.
    ASSERT_EQ(h.render("x_min.MVN", {"--output", h.path("min.png"), "--scroll", "5,0", "--size", "40x30"}, &err), 0)
        << err.constData();
    const QImage min(h.path("min.png"));
    ASSERT_EQ(min.size(), QSize(40, 30));
    EXPECT_EQ(min.pixel(10, 10), 0xFFFFFFFFu);

    // The scroll is taken off the position: 2147483647 - 2147483637 = 10. The picture therefore
    // starts in column 10, and column 9 is still white page.
    ASSERT_EQ(h.render("x_max.MVN", {"--output", h.path("max.png"), "--scroll", "2147483637,0", "--size", "40x30"},
                       &err),
              0)
        << err.constData();
    const QImage max(h.path("max.png"));
    EXPECT_EQ(max.pixel(10, 5), 0xFF336699u);
    EXPECT_EQ(max.pixel(9, 5), 0xFFFFFFFFu);

    // Without --size the picture fits the elements however far the scroll goes.
    ASSERT_EQ(h.render("far.MVN", {"--output", h.path("far.png"), "--scroll", "1999999990,0"}, &err), 0)
        << err.constData();
    // After the scroll the picture stands at x = 2000000000 - 1999999990 = 10, so the width is 10
    // + 20 + 1 for the outline, and the height 10 + 1.
    EXPECT_EQ(QImage(h.path("far.png")).size(), QSize(31, 11));

    // A 60000 by 60000 frame is drawn where the page shows it.
    ASSERT_EQ(h.render("huge_frame.MVN", {"--output", h.path("frame.png"), "--size", "64x64", "--scroll",
                                          "30000,30000"},
                       &err),
              0)
        << err.constData();
    // With the scroll this pixel lies 30020 pixels into the frame both ways, far from its borders,
    // so it must show piece 4.
    EXPECT_EQ(QImage(h.path("frame.png")).pixel(20, 20), 0xFF102034u); // a centre tile
}
