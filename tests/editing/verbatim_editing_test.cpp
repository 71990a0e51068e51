// Script lines kept as written, in the designer: listed by their text, edited as text,
// placed where they name a place, moved in order, removed, every step undone.
#include "designer_fixture.h"

#include "document/element_kinds.h"
#include "editing/element_properties_dialog.h"
#include "widgets/picture_widget.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

// clang-format off
const QStringList kLogic = {"MORVANE FORMAT 2", "{BOP", "0",
    "verbatim", "0", "0", "if (<argn>==6)", "",
    "text", "20", "20", "95", "Six",
    "verbatim", "0", "0", "endif", "",
    "verbatim", "60", "40", "tilepic 60 40 <DISPIDDEC>", "",
    "}EOP"};
// clang-format on

} // namespace

TEST(VerbatimEditing, ListedEditedMovedRemovedAndUndone)
{
    Designer d([](Designer&) {});
    d.load(kLogic);
    EXPECT_EQ(d.labels(), QStringList({"Line if (<argn>==6)", "Text at 20 20 Saying Six", "Line endif",
                                       "Line tilepic 60 40 <DISPIDDEC>"}));

    // The line is edited as text in the property dialog, one undoable step.
    ASSERT_TRUE(d.w->selectRecord(3));
    d.questions.dialogs["ElementProperties"] = [](QDialog* dialog) {
        auto* p = static_cast<ElementPropertiesDialog*>(dialog);
        auto* line = qobject_cast<QLineEdit*>(p->editor("line"));
        EXPECT_NE(line, nullptr);
        if (line)
            line->setText("if (<argn>==7)");
        child<QPushButton>(p, "OkButton")->click();
        return p->result();
    };
    d.w->editOptions();
    EXPECT_EQ(d.lines().at(6), "if (<argn>==7)");
    EXPECT_EQ(d.labels().first(), "Line if (<argn>==7)");
    d.w->undo();
    EXPECT_EQ(d.lines(), kLogic);

    // A line that names a place is hit at its mark there and dragged like an element.
    QTest::mousePress(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, {62, 42});
    EXPECT_EQ(d.w->document().selection(), 18);
    QTest::mouseRelease(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, {62, 42});
    // A line without a place has no mark: a press where it would stand selects nothing.
    d.w->clearSelection();
    QTest::mousePress(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, {2, 2});
    EXPECT_EQ(d.w->document().selection(), 0);
    QTest::mouseRelease(child<PictureWidget>(d.w, "Image1"), Qt::LeftButton, Qt::NoModifier, {2, 2});

    // Moved to the front of the block and removed like any element, each step undone.
    ASSERT_TRUE(d.w->selectRecord(13));
    child<QAction>(d.w, "SendSelectedtoFront1")->trigger(); // "Send Selected to Back"
    EXPECT_EQ(d.lines().mid(3, 5), QStringList({"verbatim", "0", "0", "endif", ""}));
    d.w->undo();
    EXPECT_EQ(d.lines(), kLogic);
    ASSERT_TRUE(d.w->selectRecord(13));
    d.button("REMOVEBUT")->click();
    EXPECT_EQ(d.lines(), kLogic.mid(0, 13) + kLogic.mid(18));
    d.w->undo();
    EXPECT_EQ(d.lines(), kLogic);
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join('|').toStdString();
}
