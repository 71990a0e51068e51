/*
 * Checks how canvas view settings pass through an INI file: one test writes chosen values and
 * reads them back, the other feeds in bad text and expects usable numbers.
 */
#include "settings/canvas_view_settings.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

TEST(CanvasViewSettings, GridSnapAndZoomSurviveTheFileInSectionsOfTheirOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Kestrin.INI");
    test::writeBytes(path, "[Options]\r\nPERFECTtext=1\r\n");
    ProfileFile file(path);
    // Neither Grid nor Zoom exists yet, so this read must yield the defaults.
    EXPECT_EQ(readCanvasViewSettings(file.snapshot()), CanvasViewSettings());
    const CanvasViewSettings chosen{24, true, 300};
    writeCanvasViewSettings(file, chosen);
    // A second ProfileFile on the same path makes the checks depend on what reached the disk, not
    // on the state of the first object.
    const ProfileSnapshot again = ProfileFile(path).snapshot();
    EXPECT_EQ(readCanvasViewSettings(again), chosen);
    EXPECT_EQ(again.read("Grid", "Size"), "24");
    EXPECT_EQ(again.read("Zoom", "Percent"), "300");
    EXPECT_EQ(again.read("Options", "PERFECTtext"), "1");
}

TEST(CanvasViewSettings, ValuesOutOfRangeFallIntoIt)
{
    // Size 5000 is clamped to the maximum, but 99999999999 overflows a 32-bit int and gives the
    // default, as abc does. Zoom is snapped as well as clamped: 149 drops to 100, 250 rises to
    // 300.
    const struct {
        const char* text;
        int gridSize;
        int zoom;
    } cases[] = {
        {"[Grid]\nSize=0\n[Zoom]\nPercent=0\n", kMinGridSize, 100},
        {"[Grid]\nSize=99999999999\n[Zoom]\nPercent=99999\n", kDefaultGridSize, 800},
        {"[Grid]\nSize=5000\n[Zoom]\nPercent=149\n", kMaxGridSize, 100},
        {"[Grid]\nSize=abc\n[Zoom]\nPercent=250\n", kDefaultGridSize, 300},
        {"[Zoom]\nPercent=-400\n", kDefaultGridSize, 100},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        test::writeBytes(dir.filePath("s.INI"), c.text);
        const CanvasViewSettings view = readCanvasViewSettings(ProfileFile(dir.filePath("s.INI")).snapshot());
        EXPECT_EQ(view.gridSize, c.gridSize) << c.text;
        EXPECT_EQ(view.zoomPercent, c.zoom) << c.text;
    }
}
