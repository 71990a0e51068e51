// The records the add commands write and the per-kind rules of the Modify panel.
#include "editing/element_records.h"
#include "editing/later_records.h"

#include "document/element_list.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(ElementRecords, RecordsHaveTheirKindsLengthAndFieldOrder)
{
    const QStringList records[] = {textRecord(1, 2, "95", "Hi"),
                                   buttonRecord(3, 4, "B.bmp", true, "2", "say"),
                                   gumppicRecord(5, 6, "13BE.bmp"), resizepicRecord(7, 8, "F.bmp", 100, 50)};
    // The builders and recordLength must agree, as the list is walked by these lengths: 5 for a
    // text, 8 for a button, 4 for a picture and 6 for a frame. A difference would move the start
    // of every record that follows.
    for (const QStringList& r : records)
        EXPECT_EQ(r.size(), recordLength(r.first())) << r.first().toStdString();
    // The seventh line, "1", has no argument of its own: it is worked out from the events text.
    // The page is passed as text and stored as given.
    EXPECT_EQ(buttonRecord(3, 4, "B.bmp", true, "2", "say"),
              QStringList({"button", "3", "4", "B.bmp", "1", "2", "1", "say"}));
    EXPECT_EQ(resizepicRecord(7, 8, "F.bmp", 100, 50),
              QStringList({"resizepic", "7", "8", "F.bmp", "100", "50"}));
}

TEST(ElementRecords, HasEventsFollowsTheEventsText)
{
    // Only an empty text counts as having no events. A single space already sets the flag to "1",
    // and the close flag has no influence on it.
    const struct {
        const char* events;
        bool close;
        const char* closeLine;
        const char* hasEvents;
    } cases[] = {
        {"", false, "0", "0"}, {"say hi", true, "1", "1"}, {"a\nb", false, "0", "1"}, {" ", true, "1", "1"}};
    for (const auto& c : cases) {
        const QStringList r = buttonRecord(0, 0, "B.bmp", c.close, "0", c.events);
        EXPECT_EQ(r[4], c.closeLine);
        EXPECT_EQ(r[6], c.hasEvents) << c.events;
        EXPECT_EQ(r[7], c.events);
    }
}

TEST(ElementRecords, KindControlsAndPictureFolders)
{
    // The picture folder is kept apart from changeImage, because a kind can allow a change of
    // image and still have no folder, as radio and tilepichue do. A word that starts no element
    // gets no controls and no folder.
    const struct {
        const char* kind;
        bool size, changeImage, options;
        std::optional<LibraryKind> folder;
    } cases[] = {{"gumppic", false, true, false, LibraryKind::Gumppic},
                 {"button", false, true, true, LibraryKind::Button},
                 {"text", false, false, true, std::nullopt},
                 {"resizepic", true, true, false, LibraryKind::Resizepic},
                 {"gumppichue", false, true, true, LibraryKind::Gumppic},
                 {"gumppictiled", true, true, true, LibraryKind::Gumppic},
                 {"checkertrans", true, false, true, std::nullopt},
                 {"dhtmlgump", true, false, true, std::nullopt},
                 {"textentrylimited", true, false, true, std::nullopt},
                 {"radio", false, true, true, std::nullopt}, // its art through the options
                 {"tilepichue", false, true, true, std::nullopt},
                 {"Text", false, false, false, std::nullopt}, // keywords are case-sensitive
                 {"}EOP", false, false, false, std::nullopt}};
    for (const auto& c : cases) {
        const KindControls k = kindControls(c.kind);
        EXPECT_EQ(k.size, c.size) << c.kind;
        EXPECT_EQ(k.changeImage, c.changeImage) << c.kind;
        EXPECT_EQ(k.options, c.options) << c.kind;
        EXPECT_EQ(pictureKindOf(c.kind), c.folder) << c.kind;
    }
}

TEST(ElementRecords, PresetHueRowsCompareAsText)
{
    // Rows count from 1, so a result of 0 means no preset. That differs from the hue "0", which
    // has row 4. "095" equals 95 as a number but not as text, so it finds no row.
    EXPECT_EQ(presetHueRow("95"), 1);
    EXPECT_EQ(presetHueRow("1152"), 5);
    EXPECT_EQ(presetHueRow("0"), 4);
    EXPECT_EQ(presetHueRow("1350"), 10);
    EXPECT_EQ(presetHueRow("095"), 0);
    EXPECT_EQ(presetHueRow("96"), 0);
    EXPECT_EQ(presetHueRow(""), 0);
}

TEST(ElementRecords, NextFreeIdIsOneAboveTheHighestEntryOrSwitch)
{
    // The id is the seventh line of these records. The 99 after it and the picture numbers 208 to
    // 211 must not be counted, and "<id>" is not a number, so it is passed over.
    const QStringList entry = {"textentry", "0", "0", "10", "10", "0", "4", "99"};
    const QStringList badId = {"checkbox", "0", "0", "210", "211", "0", "<id>"};
    const QStringList radio = {"radio", "0", "0", "208", "209", "0", "9", "0"};
    const QStringList text = {"text", "0", "0", "95", "50"};
    const struct {
        QStringList lines;
        int next;
    } cases[] = {
        {{"{BOP", "0", "}EOP"}, 1},
        // Without the format line the words are values, so there is nothing to count.
        {QStringList{"{BOP", "0"} + text + QStringList{"}EOP"}, 1},
        {QStringList{"MORVANE FORMAT 2", "{BOP", "0"} + entry + badId + text + QStringList{"}EOP"}, 5},
        {QStringList{"MORVANE FORMAT 2", "{BOP", "0"} + radio + QStringList{"}EOP", "{BOP", "1"} + entry +
             QStringList{"}EOP"},
         10},
    };
    // The ids of all pages count together: 4 alone gives 5, while 9 on page 0 and 4 on page 1 give
    // 10. With no id to count, the first one is 1.
    for (const auto& c : cases)
        EXPECT_EQ(nextFreeId(c.lines), c.next) << c.lines.join(' ').toStdString();
}
