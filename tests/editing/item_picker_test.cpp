// The item picker: the game client's items by number, and the property dialogs' "Pick..."
// that fills an item number with it.
#include "designer_fixture.h"

#include "client/game_client.h"
#include "client_files.h"
#include "editing/client_art_widget.h"
#include "editing/element_properties_dialog.h"
#include "editing/item_picker_dialog.h"
#include "widgets/number_edit_widget.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>

using namespace morvane;
using morvane::test::child;
using morvane::test::Designer;

namespace {

const QList<int> kItems = {0xEED, 0xEEE, 0xEEF, 0x1BC3, 0x2000, 0x2001};

void writeItems(const QString& folder)
{
    QMap<int, QImage> pictures;
    for (int item : kItems)
        pictures.insert(item, test::solidImage(qRgb(200, 8 * (item % 30), 40), 6 + item % 7, 5));
    test::writeItemPair(folder, test::itemArtEntries(pictures));
}

std::shared_ptr<GameClient> openItems(const QString& folder)
{
    writeItems(folder);
    auto client = std::make_shared<GameClient>();
    EXPECT_TRUE(client->open(folder));
    return client;
}

QStringList shownLabels(const ClientArtWidget* view)
{
    QStringList out;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        out.append(view->model()->data(view->model()->index(row), Qt::DisplayRole).toString());
    return out;
}

} // namespace

// The filter keeps the numbers that start with the typed digits, read in the base the
// view shows unless "0x" or a leading 0 says hexadecimal.
TEST(ItemPicker, FiltersByNumberInHexadecimalOrDecimal)
{
    QTemporaryDir dir;
    ItemPickerDialog picker;
    picker.setClient(openItems(dir.path()));
    ClientArtWidget* view = picker.Items;
    QLineEdit* filter = child<QLineEdit>(&picker, "ItemFilter");
    QCheckBox* decimal = child<QCheckBox>(&picker, "ItemDecimal");
    const struct {
        bool decimal;
        const char* typed;
        QStringList shown;
    } cases[] = {
        {false, "", {"EED", "EEE", "EEF", "1BC3", "2000", "2001"}},
        {false, "ee", {"EED", "EEE", "EEF"}},
        {false, "0xEE", {"EED", "EEE", "EEF"}},
        {false, "0EE", {"EED", "EEE", "EEF"}},
        {false, "200", {"2000", "2001"}},
        {false, "zz", {}},
        {true, "382", {"3821", "3822", "3823"}},
        {true, "0x1B", {"7107"}},
        {true, "01B", {"7107"}}, // a leading 0 is hexadecimal here too
        {true, "EE", {}},        // letters are no decimal digits
        {true, "", {"3821", "3822", "3823", "7107", "8192", "8193"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.decimal ? " decimal" : " hexadecimal"));
        decimal->setChecked(c.decimal);
        filter->clear();
        QTest::keyClicks(filter, c.typed);
        EXPECT_EQ(shownLabels(view), c.shown);
    }
    // One number left is the one chosen; the switch of base keeps it.
    decimal->setChecked(false);
    filter->clear();
    QTest::keyClicks(filter, "1bc");
    EXPECT_EQ(picker.chosenItem(), 0x1BC3);
    // Hexadecimal digits mean nothing in decimal: the filter starts again.
    decimal->setChecked(true);
    EXPECT_EQ(filter->text(), "");
    EXPECT_EQ(shownLabels(view).size(), kItems.size());
    EXPECT_EQ(picker.chosenItem(), 0x1BC3);
    EXPECT_TRUE(picker.Number->text().startsWith("Item 0x1BC3 (7107)"))
        << picker.Number->text().toStdString();
    // A filter that says "0x" keeps its meaning in either base.
    QTest::keyClicks(filter, "0x20");
    decimal->setChecked(false);
    EXPECT_EQ(filter->text(), "0x20");
    EXPECT_EQ(shownLabels(view), QStringList({"2000", "2001"}));
}

TEST(ItemPicker, OkWantsAnItemAndWithoutAClientTheViewIsEmpty)
{
    QTemporaryDir dir;
    test::ScriptedQuestions questions;
    ItemPickerDialog picker;
    picker.setQuestions(&questions);
    picker.setClient(openItems(dir.path()));
    picker.choose(0x5); // no art: nothing highlighted
    EXPECT_EQ(picker.chosenItem(), -1);
    picker.OkButton->click();
    EXPECT_EQ(questions.warnings, QStringList{"Select an image please"});
    EXPECT_NE(picker.result(), int(QDialog::Accepted));
    picker.choose(0x2001);
    picker.OkButton->click();
    EXPECT_EQ(picker.result(), int(QDialog::Accepted));

    picker.setClient(nullptr);
    EXPECT_EQ(picker.Items->model()->rowCount(), 0);
    EXPECT_FALSE(picker.Items->filter()->isEnabled());
}

// "Pick..." beside an item number opens the picker on that item; the item picked is the
// field's new number, shown in hexadecimal and written in decimal; Cancel keeps it.
TEST(ItemPicker, PickingSetsTheItemNumberInThePropertyDialog)
{
    Designer d([](Designer& self) {
        writeItems(self.base() + "client");
        test::writeBytes(self.base() + "Kestrin.INI",
                         ("[Game Client]\r\nFolder=" + self.base() + "client\r\n").toUtf8());
    });
    ASSERT_NE(d.w->session().gameClient(), nullptr);
    const QStringList project = {
        "MORVANE FORMAT 2", "{BOP", "0", "tilepichue", "120", "110", "3821", "33", "}EOP"};
    d.load(project);
    ASSERT_TRUE(d.w->selectRecord(3));
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "Ok" : "Cancel");
        int openedOn = -2;
        d.questions.dialogs["ItemPicker"] = [&](QDialog* dialog) {
            auto* picker = static_cast<ItemPickerDialog*>(dialog);
            openedOn = picker->chosenItem();
            QTest::keyClicks(child<QLineEdit>(picker, "ItemFilter"), "0x1BC");
            if (!ok)
                return int(QDialog::Rejected);
            child<QPushButton>(picker, "OkButton")->click();
            return picker->result();
        };
        QString shown;
        d.questions.dialogs["ElementProperties"] = [&](QDialog* dialog) {
            auto* p = static_cast<ElementPropertiesDialog*>(dialog);
            p->pickButton("item")->click();
            shown = child<NumberEdit>(p, "FieldItem")->text();
            child<QPushButton>(p, "OkButton")->click();
            return p->result();
        };
        d.button("EDITOPTIONS")->click();
        EXPECT_EQ(openedOn, 0xEED);
        EXPECT_EQ(shown, ok ? "0x1BC3" : "0xEED");
        EXPECT_EQ(d.lines()[6], ok ? "7107" : "3821");
    }
    EXPECT_TRUE(d.questions.errors.isEmpty()) << d.questions.errors.join('|').toStdString();
}
