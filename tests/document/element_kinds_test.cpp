// The later element kinds in the element list and the project file: records saved and
// read back whole, and the record walk of commands that remove, copy and move them.
#include "common/error.h"
#include "document/document.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "document/project_file.h"
#include "document/remove_element_command.h"
#include "document/reorder_element_command.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

// One record of every later kind, with values that would be misread if a field were
// dropped, moved or shortened.
QStringList recordOf(const LaterKind& kind)
{
    QStringList record{kind.keyword};
    for (const QString& field : kind.fields)
        record.append(field == QLatin1String("text") ? QStringLiteral("<b>a</b>\nsecond line")
                                                     : QString::number(10 + int(record.size())));
    return record;
}

} // namespace

TEST(ElementKinds, EveryRecordSurvivesSaveAndLoad)
{
    QTemporaryDir dir;
    for (const LaterKind& kind : laterKinds()) {
        const QStringList record = recordOf(kind);
        const QStringList lines = QStringList{kw::FORMAT2, "{BOP", "0"} + record + QStringList{"}EOP"};
        const QString path = dir.filePath(kind.keyword + ".MVN");
        project_file::write(path, lines);
        const QStringList back = project_file::read(path);
        EXPECT_EQ(back, lines) << kind.keyword.toStdString();
        EXPECT_EQ(ElementList(back).recordAt(3), record) << kind.keyword.toStdString();
    }
}

TEST(ElementKinds, CommandsWalkWholeRecords)
{
    for (const LaterKind& kind : laterKinds()) {
        const QStringList record = recordOf(kind);
        const QStringList start = QStringList{kw::FORMAT2, "{BOP", "0"} + record +
                                  QStringList{"gumppic", "1", "2", "3.bmp", "}EOP", "{BOP", "1", "}EOP"};

        ElementList copied(start);
        copied.copyToPage(3, "1", true);
        QStringList moved = record;
        if (kind.fields.value(0) == QLatin1String("x")) { // a tooltip has no place to move
            moved[1] = QString::number(moved[1].toInt() + 10);
            moved[2] = QString::number(moved[2].toInt() + 10);
        }
        EXPECT_EQ(copied.recordAt(copied.findPageLine("1") + 1), moved) << kind.keyword.toStdString();

        ElementList removed(start);
        removed.removeRecord(3);
        EXPECT_EQ(removed.line(3), "gumppic") << kind.keyword.toStdString();

        ElementList reordered(start);
        reordered.moveToBlockEnd(3, "0");
        EXPECT_EQ(reordered.recordAt(7), record) << kind.keyword.toStdString();
        EXPECT_EQ(reordered.line(7 + int(record.size())), "}EOP") << kind.keyword.toStdString();
        EXPECT_EQ(reordered.line(3), "gumppic") << kind.keyword.toStdString();
    }
}

TEST(ElementKinds, LaterKeywordsCannotBeTypedAsValues)
{
    for (const QString& value : {kw::FORMAT2, kw::CHECKBOX, kw::DHTMLGUMP, kw::GUMPPICHUE}) {
        EXPECT_THROW(checkValueIsNoKeyword(value), Error) << value.toStdString();
    }
    EXPECT_NO_THROW(checkValueIsNoKeyword("Checkbox"));
    EXPECT_NO_THROW(checkValueIsNoKeyword("radio "));
}

// A tooltip belongs to the element before it: removing, moving or copying the element
// takes its tooltips along; a tooltip alone moves alone.
TEST(ElementKinds, TooltipsGoWithTheElementBeforeThem)
{
    // clang-format off
    const QStringList tips = {"tooltip", "500012", "", "tooltip", "500006", "@3@"};
    const QStringList item = QStringList{"tilepic", "1", "2", "3821"} + tips;
    const QStringList start = QStringList{kw::FORMAT2, "{BOP", "0"} + item +
        QStringList{"gumppic", "1", "2", "3.bmp", "}EOP", "{BOP", "1", "}EOP"};
    // clang-format on
    EXPECT_EQ(elementSpanIn(start, 3), 10);
    EXPECT_EQ(elementSpanIn(start, 7), 3) << "a tooltip spans itself";
    EXPECT_EQ(elementSpanIn(start, 13), 4) << "no tooltip follows the gumppic";
    EXPECT_EQ(elementSpanIn(QStringList{"{BOP", "0", "gumppic", "1", "2", "3.bmp", "tooltip", "5", "", "}EOP"}, 2), 4)
        << "without the format line a tooltip is a value";

    ElementList removed(start);
    removed.removeRecord(3);
    EXPECT_EQ(removed.line(3), "gumppic");

    ElementList last(start);
    last.moveToBlockEnd(3, "0");
    EXPECT_EQ(last.lines().mid(7, 10), item);
    EXPECT_EQ(last.line(17), "}EOP");

    ElementList copied(start);
    copied.copyToPage(3, "1", true);
    EXPECT_EQ(copied.lines().mid(copied.findPageLine("1") + 1, 10),
              QStringList({"tilepic", "11", "12", "3821"}) + tips);

    ElementList tipAlone(start);
    tipAlone.moveToBlockEnd(7, "0");
    EXPECT_EQ(tipAlone.lines().mid(3, 7), QStringList({"tilepic", "1", "2", "3821"}) + tips.mid(3));
    EXPECT_EQ(tipAlone.lines().mid(14, 3), tips.mid(0, 3));

    // The document's commands take the same span, and undo puts every line back.
    Document document;
    document.reset(start);
    document.push(new ReorderElementCommand(document, 3, "0", ReorderElementCommand::Placement::Front));
    EXPECT_EQ(document.lines(), last.lines());
    document.undo();
    EXPECT_EQ(document.lines(), start);
    document.push(new RemoveElementCommand(document, 3));
    EXPECT_EQ(document.lines(), removed.lines());
    document.undo();
    EXPECT_EQ(document.lines(), start);
}
