// The later element kinds in the element list and the project file: records saved and
// read back whole, and the record walk of commands that remove, copy and move them.
#include "common/error.h"
#include "document/element_kinds.h"
#include "document/element_list.h"
#include "document/project_file.h"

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
        moved[1] = QString::number(moved[1].toInt() + 10);
        moved[2] = QString::number(moved[2].toInt() + 10);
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
