// Dialogs written the way live shards write them, taken through import and export and
// compared as the server reads them.
#include "document/button_record.h"
#include "document/element_kinds.h"
#include "import_structure.h"
#include "rendering/image_library.h"
#include "scripts/round_trip.h"
#include "scripts/script_sections.h"
#include "scripts/server_view.h"
#include "scripts/sphere_export.h"
#include "scripts/sphere_import.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "same_lines.h"

using namespace morvane;
using morvane::test::sameLines;

namespace {

// A library with one button entry (FA5, FA7); every other art pair stays unknown.
class ShardLibrary {
public:
    ShardLibrary()
    {
        test::writeBytes(m_dir.filePath("DATA/buttons/Red gem.bmp"), "BM");
        test::writeBytes(m_dir.filePath("DATA/buttons/Red gem.CS"), "FA5\r\nFA7\r\n");
    }
    const ImageLibrary& library() const { return m_library; }
    ImageLibrary& library() { return m_library; }
    QStringList buttonFiles() const { return QDir(m_dir.filePath("DATA/buttons")).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
    ImageLibrary m_library{m_dir.path() + "/"};
};

struct ShardScript {
    const char* name;
    QStringList lines;
};

// Each script holds the dialog d_shard (and, where it says so, copies after [EOF]).
const std::vector<ShardScript>& shardScripts()
{
    static const std::vector<ShardScript> scripts = {
        {"a range read through <argn>",
         {"[DIALOG d_shard]", "50, 50", "nodispose", "page 0", "resizepic 0 0 5054 300 200",
          "button 20 20 4005 4007 1 0 600", "button 20 40 4005 4007 1 0 601", "button 20 60 4005 4007 1 0 602",
          "text 60 20 0 0", "text 60 40 0 1", "[DIALOG d_shard TEXT]", "Britain", "Trinsic",
          "[DIALOG d_shard BUTTON]", "ON=0", "SRC.SYSMESSAGE closed", "ON=600 699", "if (<argn>==600)",
          "  SRC.GO 1000,1000", "elseif (<argn>==601)", "  SRC.GO 2000,2000", "else", "  SRC.GO 3000,3000",
          "endif", "[EOF]"}},
        {"shared blocks, comma ranges and ONBUTTON with a blank",
         {"[DIALOG d_shard]", "0,0", "page 0", "button 10 10 4005 4007 1 0 1", "button 10 30 4005 4007 1 0 2",
          "button 10 50 4005 4007 1 0 3", "button 10 70 4005 4007 1 0 4", "button 10 90 4005 4007 1 0 6",
          "button 10 110 4005 4007 1 0 7", "[DIALOG d_shard TEXT]", "[DIALOG d_shard BUTTON]", "ON=1",
          "ON=2 // both", "  SRC.SAY shared", "On=3, 4", "  SRC.SAY <argn>", "ONBUTTON 6", "  SRC.SAY six",
          "onbutton=7", "  SRC.SAY seven", "ON=8", "  SRC.SAY nobody presses eight", "[EOF]"}},
        {"logic around elements, expressions and odd lines",
         {"[DIALOG d_shard]", "10, 10", "dorigin 20 20", "page 0", "local.y=40", "gumppic 0 0 5054",
          "IF (<SRC.ISGM>)", "  dtext 20 20 1152 GM only", "  button 20 40 4005 4007 1 0 3", "  noclose",
          "ENDIF", "for n 1 3", "  dtext 20 <eval 60+<local.n>*20> 0 Row <local.n>", "endfor",
          "tilepic 400 140 <DISPIDDEC>", "text 10 10 <local.hue> 1", "text 10 30 0 0", "while (<local.i> < 2)",
          "  local.i += 1", "endwhile", "RADIO 25 45 4006 4007 1 1 1", "page 1", "gumppic 5 5 100 hue=33",
          "page <local.page>", "dtext 1 1 0 after a page by expression", "unknowncommand 1 2 3",
          "[DIALOG d_shard TEXT]", "First", "Second", "[DIALOG d_shard BUTTON]", "ON=3", "  DIALOGCLOSE d_shard",
          "[EOF]"}},
        {"reply buttons without events, texts the server skips",
         {"[DIALOG d_shard]", "100, 100", "noclose", "nomove", "page 0", "button 10 10 4005 4007 1 0 0",
          "button 10 30 4005 4007 1 0 5", "button 10 50 4005 4007 1 0 9", "text 40 10 0 0", "text 40 30 0 1",
          "group 2", "radio 10 70 208 209 1 10", "radio 10 90 208 209 0 11", "checkbox 10 110 210 211 0 12",
          "[DIALOG d_shard TEXT]", "// a comment", "Yes", "", "   ", "No", "[DIALOG d_shard BUTTON]",
          "ON=9", "  SRC.SAY nine", "[EOF]"}},
        {"copies after [EOF] and art without a library entry",
         {"[DIALOG d_shard]", "5, 5", "gumppic 0 0 0x13BE", "button 10 10 0FB1 0FB3 1 0 1",
          "button 10 30 4005 4007 1 0 2", "[DIALOG d_shard TEXT]", "[DIALOG d_shard BUTTON]", "ON=1", "ON=2",
          "  SRC.SAY one or two", "[EOF]", "[DIALOG d_shard]", "0, 0", "gumppic 1 1 1", "[DIALOG d_other]",
          "0, 0"}},
    };
    return scripts;
}

QByteArray bytesOf(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines)
        out += line.toLatin1() + "\r\n";
    return out;
}

RoundTrip roundTripOf(const QStringList& lines, const ImageLibrary& library, const QString& name = "d_shard")
{
    return roundTrip(lines, ScriptSections(lines), name, library);
}

} // namespace

// The dialog the server reads from the export is the dialog it read from the script:
// the same element and logic lines in the same places, the same button ids, each id
// running the same events. Nothing is written into the library on the way.
TEST(ShardRoundTrip, ImportThenExportGivesTheSameDialog)
{
    ShardLibrary lib;
    const QStringList before = lib.buttonFiles();
    for (const ShardScript& script : shardScripts()) {
        SCOPED_TRACE(script.name);
        const RoundTrip trip = roundTripOf(script.lines, lib.library());
        ASSERT_TRUE(trip.imported) << trip.messages.join('\n').toStdString();
        EXPECT_TRUE(sameLines(trip.differences, {})) << trip.exported.join('\n').toStdString();

        // A second round trip of the export changes nothing either.
        const RoundTrip again = roundTripOf(trip.exported, lib.library());
        EXPECT_TRUE(sameLines(again.differences, {}));
        EXPECT_TRUE(sameLines(again.exported, trip.exported));
    }
    EXPECT_EQ(lib.buttonFiles(), before);
}

// The comparison sees every change that matters to the server, so an empty difference
// above means something: each edit below must show.
TEST(ShardRoundTrip, TheComparisonSeesWhatTheServerWouldDoDifferently)
{
    const QStringList original = shardScripts()[0].lines;
    const auto edited = [&](int line, const QString& replacement) {
        QStringList lines = original;
        if (replacement.isNull())
            lines.removeAt(line);
        else
            lines[line] = replacement;
        return lines;
    };
    const int firstButton = int(original.indexOf("button 20 20 4005 4007 1 0 600"));
    const int ifLine = int(original.indexOf("if (<argn>==600)"));
    const int rangeMarker = int(original.indexOf("ON=600 699"));
    const struct {
        const char* what;
        QStringList lines;
    } edits[] = {
        {"a renumbered button", edited(firstButton, "button 20 20 4005 4007 1 0 1")},
        {"a button as id 0", edited(firstButton, "button 20 20 4005 4007 1 0 0")},
        {"a dropped logic line", edited(ifLine, QString())},
        {"a range cut short", edited(rangeMarker, "ON=600 600")},
        {"a moved element", edited(firstButton, "button 21 20 4005 4007 1 0 600")},
        {"a lost flag", edited(2, "page 0")},
        {"another text", edited(int(original.indexOf("Trinsic")), "Moonglow")},
    };
    const ScriptSections sections(original);
    const QStringList view = serverView(original, sections, "d_shard");
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        const ScriptSections editedSections(edit.lines);
        EXPECT_FALSE(viewDifferences(view, serverView(edit.lines, editedSections, "d_shard")).isEmpty());
    }
    // Blank lines, comments, letter case of commands, number forms and the text
    // section's order make no difference.
    const QStringList same = {"[DIALOG d_shard]", "50,50", "", "NODISPOSE // keep", "page 0",
                              "RESIZEPIC 0 0 5054 300 200", "button 20 20 0FA5 0FA7 1 0 600",
                              "button 20 40 4005 4007 1 0 601", "button 20 60 4005 4007 1 0 602",
                              "text 60 20 0 1", "dtext 60 40 0 Trinsic", "[DIALOG d_shard TEXT]", "Trinsic",
                              "Britain", "[DIALOG d_shard BUTTON]", "on=0", "SRC.SYSMESSAGE closed", "",
                              "ON=600, 699", "if (<argn>==600)", "SRC.GO 1000,1000", "elseif (<argn>==601)",
                              "SRC.GO 2000,2000", "else", "SRC.GO 3000,3000", "endif"};
    const ScriptSections sameSections(same);
    EXPECT_TRUE(sameLines(viewDifferences(view, serverView(same, sameSections, "d_shard")), {}));
}

// What the project holds for such a dialog: logic as verbatim records in place, buttons
// with their own ids and shared blocks with their markers, events texts empty where the
// script has none, art without an entry as art numbers.
TEST(ShardRoundTrip, TheProjectKeepsIdsBlocksAndLines)
{
    ShardLibrary lib;
    const auto importOf = [&](const QStringList& lines) {
        SphereImport import(lib.library());
        const ImportResult result = import.runOnScript(bytesOf(lines), "d_shard");
        EXPECT_EQ(result, ImportResult::Complete);
        EXPECT_EQ(test::importStructureProblem(import.importList().lines()), QString());
        return std::make_pair(import.importList().lines(), import.errors());
    };
    const auto buttons = [](const QStringList& lines) {
        QStringList out;
        for (int i = 0; i + 7 < lines.size(); ++i)
            if (lines[i] == kw::BUTTON)
                out.append(lines[i + 3] + "|" + lines[i + 6] + "|" + lines[i + 7]);
        return out;
    };
    const auto verbatims = [](const QStringList& lines) {
        QStringList out;
        for (int i = 0; i + 4 < lines.size(); ++i)
            if (lines[i] == kw::VERBATIM)
                out.append(lines[i + 1] + " " + lines[i + 2] + " " + lines[i + 3] + " | " + lines[i + 4]);
        return out;
    };

    const auto [shared, sharedErrors] = importOf(shardScripts()[1].lines);
    EXPECT_TRUE(sameLines(buttons(shared),
                          {"Red gem.BMP|1 1\nON=1\nON=2 // both|  SRC.SAY shared",
                           "Red gem.BMP|1 2\nON=1\nON=2 // both|  SRC.SAY shared",
                           "Red gem.BMP|1 3\nOn=3, 4|  SRC.SAY <argn>", "Red gem.BMP|1 4\nOn=3, 4|  SRC.SAY <argn>",
                           "Red gem.BMP|1 6|  SRC.SAY six", "Red gem.BMP|1 7|  SRC.SAY seven"}));
    EXPECT_EQ(shared.at(shared.indexOf(kw::EVENTBLOCKS) + 1), "ON=8\n  SRC.SAY nobody presses eight");
    EXPECT_TRUE(sharedErrors.contains("Line 21 kept as written (the events of no button): ON=8"));

    const auto [logic, logicErrors] = importOf(shardScripts()[2].lines);
    EXPECT_TRUE(sameLines(verbatims(logic),
                          {"0 0 dorigin 20 20 | ", "0 0 local.y=40 | ", "0 0 IF (<SRC.ISGM>) | ", "0 0   noclose | ",
                           "0 0 ENDIF | ", "0 0 for n 1 3 | ",
                           "0 0   dtext 20 <eval 60+<local.n>*20> 0 Row <local.n> | ", "0 0 endfor | ",
                           "400 140 tilepic 400 140 <DISPIDDEC> | ", "10 10 text 10 10 <local.hue> 1 | Second",
                           "0 0 while (<local.i> < 2) | ", "0 0   local.i += 1 | ", "0 0 endwhile | ",
                           "25 45 RADIO 25 45 4006 4007 1 1 1 | ", "0 0 page <local.page> | ",
                           "0 0 unknowncommand 1 2 3 | "}));
    // The elements inside the condition stay elements, between the same lines.
    const int ifAt = int(logic.indexOf("IF (<SRC.ISGM>)"));
    EXPECT_EQ(logic.mid(ifAt + 2, 5), QStringList({"text", "20", "20", "1152", "GM only"}));
    EXPECT_TRUE(logicErrors.contains("Line 7 kept as written (a command the designer has no element for): IF (<SRC.ISGM>)"));
    EXPECT_TRUE(logicErrors.contains("Line 21 kept as written (words after the last value): RADIO 25 45 4006 4007 1 1 1"));
    EXPECT_TRUE(logicErrors.contains("Line 10 kept as written (a flag inside script logic): noclose"));
    // The dialog-wide flags stay off: the only noclose is under the condition.
    EXPECT_EQ(logic.mid(logic.indexOf(kw::MISC), 3), QStringList({"MISC", "0", "0"}));

    // A reply button without a block keeps its id and an empty events text; button 0
    // stays 0.
    const QStringList replies = importOf(shardScripts()[3].lines).first;
    EXPECT_TRUE(sameLines(buttons(replies), {"Red gem.BMP|0 0|", "Red gem.BMP|0 5|", "Red gem.BMP|1 9|  SRC.SAY nine"}));
    // Only the copy before [EOF] is read, and nothing after it counts as a dialog.
    const QStringList copies = shardScripts()[4].lines;
    const QStringList copyLines = copies;
    const ScriptSections sections(copyLines);
    const std::vector<ScriptDialog> listed = SphereImport::listDialogs(ScriptText(copyLines), sections);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].name, "d_shard");
    const QStringList copy = importOf(copies).first;
    EXPECT_TRUE(sameLines(buttons(copy), {"FB1 FB3.art|1 1\nON=1\nON=2|  SRC.SAY one or two",
                                          "Red gem.BMP|1 2\nON=1\nON=2|  SRC.SAY one or two"}));
}

// A project written before button ids existed exports as it always did: the buttons with
// events numbered 1, 2 ... in list order, the others 0. Buttons drawn into an imported
// dialog take ids no kept button or marker uses, and a button of a shared block whose
// events were changed gets a block of its own that the server finds first.
TEST(ShardRoundTrip, ButtonNumbering)
{
    ShardLibrary lib;
    const auto exportOf = [&](const QStringList& lines) {
        SphereExport exporter;
        QStringList memo;
        exporter.run(ElementList(lines), sphere::kDialect55i, "d", lib.library(), memo);
        return memo;
    };
    const auto button = [](const QString& number, const QString& events) {
        return QStringList{"button", "0", "0", "Red gem.bmp", "1", "0", number, events};
    };
    const QStringList settings = {"LOCATION", "0", "0", "MISC", "0", "0"};

    const QStringList old = QStringList{"{BOP", "0"} + button("1", "say a") + button("0", "") +
                            button("1", "say b") + QStringList{"}EOP"} + settings;
    const QStringList oldScript = exportOf(old);
    EXPECT_TRUE(oldScript.contains("button 0 0 4005 4007 1 0 1"));
    EXPECT_TRUE(oldScript.contains("button 0 0 4005 4007 1 0 0"));
    EXPECT_TRUE(oldScript.contains("button 0 0 4005 4007 1 0 2"));
    EXPECT_EQ(oldScript.mid(oldScript.indexOf("[DIALOG d BUTTON]")),
              QStringList({"[DIALOG d BUTTON]", "on=1", "say a", "on=2", "say b", ""}));

    const QStringList mixed = QStringList{"{BOP", "0"} + button("1 1\nON=1 3", "say range") +
                              button("1 2\nON=1 3", "say range") + button("1", "say new") +
                              button("1 3\nON=1 3", "say changed") + button("0 5", "") + QStringList{"}EOP"} +
                              settings;
    const QStringList script = exportOf(mixed);
    const QStringList layout = script.mid(3, 5);
    EXPECT_TRUE(sameLines(layout, {"button 0 0 4005 4007 1 0 1", "button 0 0 4005 4007 1 0 2",
                                   "button 0 0 4005 4007 1 0 4", "button 0 0 4005 4007 1 0 3",
                                   "button 0 0 4005 4007 1 0 5"}));
    EXPECT_TRUE(sameLines(script.mid(script.indexOf("[DIALOG d BUTTON]")),
                          {"[DIALOG d BUTTON]", "on=3", "say changed", "ON=1 3", "say range", "on=4", "say new",
                           ""}));
}

// A button without events comes back from export and import without events, and the
// next export writes no block for it.
TEST(ShardRoundTrip, AButtonWithoutEventsStaysWithoutEvents)
{
    ShardLibrary lib;
    const QStringList project = {"{BOP", "0", "button", "10", "10", "Red gem.bmp", "1", "0", "0", "",
                                 "}EOP", "LOCATION", "0", "0", "MISC", "0", "0"};
    SphereExport exporter;
    QStringList first;
    exporter.run(ElementList(project), sphere::kDialect55i, "d", lib.library(), first);
    SphereImport import(lib.library());
    ASSERT_EQ(import.runOnScript(bytesOf(first), "d"), ImportResult::Complete);
    const QStringList imported = import.importList().lines();
    const int b = int(imported.indexOf("button"));
    EXPECT_EQ(imported.at(b + 6), "0 0");
    EXPECT_EQ(imported.at(b + 7), "");
    QStringList second;
    exporter.run(import.importList(), sphere::kDialect55i, "d", lib.library(), second);
    EXPECT_TRUE(sameLines(second, first));
}
