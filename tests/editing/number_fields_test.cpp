// Numbers as the scripts write them in every number field of the designer's dialogs and
// panels, and the item picker that fills an item number.
#include "designer_fixture.h"

#include "client/game_client.h"
#include "client_files.h"
#include "editing/client_art_widget.h"
#include "editing/element_properties_dialog.h"
#include "editing/item_picker_dialog.h"
#include "hues/text_colour_dialog.h"
#include "widgets/number_edit_widget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

// clang-format off
const QStringList kProject = {"MORVANE FORMAT 2", "{BOP", "0",
    "button", "10", "10", "Blue dot.bmp", "0", "0", "0", "",      // 3
    "tilepichue", "120", "110", "3821", "33",                     // 11
    "}EOP"};
// clang-format on

void writeLibrary(Designer& d)
{
    d.writePicture("DATA/buttons/Blue dot.bmp", QSize(8, 8), qRgb(40, 40, 200));
}

// Types into a number field as a user does: selects what it shows, types, presses Enter.
void typeInto(QWidget* field, const QString& text)
{
    ASSERT_NE(field, nullptr);
    auto* line = field->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// One table over the number fields of the property dialogs, the Modify panel, the page
// field and the dialog-wide settings: each takes decimal and "0x", art and hue fields a
// leading 0 as well, and the document gets the number in decimal.
TEST(NumberFields, EveryFieldTakesTheNumbersScriptsWrite)
{
    const struct {
        const char* what;
        int select;         // the record selected first, 0 for none
        const char* dialog; // the dialog that opens, empty for a field of the window
        const char* opener; // the button that opens it
        const char* field;  // the field's objectName
        const char* typed;
        int line; // the document line it writes
        const char* written;
    } cases[] = {
        {"item, hexadecimal", 11, "ElementProperties", "EDITOPTIONS", "FieldItem", "0x1BC3", 14, "7107"},
        {"item, leading 0", 11, "ElementProperties", "EDITOPTIONS", "FieldItem", "01BC3", 14, "7107"},
        {"item, decimal", 11, "ElementProperties", "EDITOPTIONS", "FieldItem", "7107", 14, "7107"},
        {"hue, leading 0", 11, "ElementProperties", "EDITOPTIONS", "FieldHue", "0480", 15, "1152"},
        {"hue, decimal", 11, "ElementProperties", "EDITOPTIONS", "FieldHue", "1152", 15, "1152"},
        {"place, hexadecimal", 11, "ElementProperties", "EDITOPTIONS", "FieldX", "0x20", 12, "32"},
        {"place, leading 0 is decimal", 11, "ElementProperties", "EDITOPTIONS", "FieldY", "040", 13, "40"},
        {"page to switch to", 3, "TForm11", "EDITOPTIONS", "CSpinEdit1", "0x3", 8, "3"},
        {"Modify X", 3, "", "", "CSpinEdit1", "0x20", 4, "32"},
        {"Modify Y, letters refused", 3, "", "", "CSpinEdit2", "2q1", 5, "21"},
        {"location X", 0, "TForm9", "LOCATIONBUT", "CSpinEdit1", "0x64", 18, "100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Designer d(writeLibrary);
        d.load(kProject);
        if (c.select)
            ASSERT_TRUE(d.w->selectRecord(c.select));
        if (*c.dialog) {
            d.questions.dialogs[c.dialog] = [&](QDialog* dialog) {
                typeInto(dialog->findChild<QWidget*>(c.field), c.typed);
                if (auto* ok = dialog->findChild<QPushButton*>("OkButton")) {
                    ok->click();
                    return dialog->result();
                }
                return int(QDialog::Accepted);
            };
            d.button(c.opener)->click();
            EXPECT_TRUE(d.questions.shown.contains(c.dialog));
        } else {
            typeInto(child<QWidget>(d.w->findChild<QWidget*>("Panel1"), c.field), c.typed);
        }
        EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join('|').toStdString();
        ASSERT_GT(d.lines().size(), c.line);
        EXPECT_EQ(d.lines()[c.line], c.written);
    }
}

// Art numbers show in hexadecimal and hues in decimal, as the dialog opens.
TEST(NumberFields, ThePropertyDialogShowsArtInHexadecimalAndHuesInDecimal)
{
    Designer d(writeLibrary);
    d.load(kProject);
    ASSERT_TRUE(d.w->selectRecord(11));
    QString item, hue, x;
    d.questions.dialogs["ElementProperties"] = [&](QDialog* dialog) {
        item = child<NumberEdit>(dialog, "FieldItem")->text();
        hue = child<NumberEdit>(dialog, "FieldHue")->text();
        x = child<NumberEdit>(dialog, "FieldX")->text();
        return int(QDialog::Rejected);
    };
    d.button("EDITOPTIONS")->click();
    EXPECT_EQ(item, "0xEED");
    EXPECT_EQ(hue, "33");
    EXPECT_EQ(x, "120");
    EXPECT_EQ(d.lines(), kProject);
}

TEST(NumberFields, ThePageFieldTakesHexadecimal)
{
    Designer d(writeLibrary);
    d.load(kProject);
    typeInto(child<QSpinBox>(d.w, "CSpinEdit3"), "0x2");
    EXPECT_EQ(d.w->currentPage(), "2");
}

// The colour list shows each hue's number beside its name, in decimal; rows past the
// library's end show none.
TEST(NumberFields, TheColourListShowsEachHuesNumber)
{
    Designer d([](Designer& self) {
        test::writeBytes(self.base() + "ColorLibary.INI",
                         "[NORMALS]\r\nTOTAL=3\r\n[1]\r\nNAME=Cream\r\nCOLOR=$00A6E6F2\r\nSPHERE=95\r\n"
                         "[2]\r\nNAME=Blue\r\nCOLOR=clBlue\r\nSPHERE=0x480\r\n"
                         "[3]\r\nNAME=Odd\r\nCOLOR=clRed\r\nSPHERE=abc\r\n");
    });
    TextColourDialog* colours = d.windows.TForm3;
    colours->refresh();
    const QStringList expected = {"95", "1152", "abc", "", "", "", "", "", "", ""};
    for (int row = 1; row <= TextColourDialog::kRows; ++row) {
        SCOPED_TRACE(row);
        const QLabel* number = child<QLabel>(colours, QStringLiteral("HueNumber%1").arg(row).toLatin1());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->text(), expected[row - 1]);
    }
}
