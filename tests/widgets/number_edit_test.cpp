// The designer's number field, typed into as a user does.
#include "widgets/number_edit_widget.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using namespace morvane;

namespace {

QLineEdit* lineOf(const NumberEdit& edit)
{
    return edit.findChild<QLineEdit*>();
}

} // namespace

TEST(NumberEdit, AValueCountsOnlyWhenCommitted)
{
    const struct {
        const char* typed;
        Qt::Key commit;
        int value;
    } cases[] = {
        {"-5", Qt::Key_Return, -5}, // not cut short at "-"
        {"9999", Qt::Key_Enter, 9999},
        {"-12345", Qt::Key_Return, -12345},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        NumberEdit edit;
        edit.setValue(7);
        QSignalSpy changes(&edit, qOverload<int>(&QSpinBox::valueChanged));
        lineOf(edit)->selectAll();
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(lineOf(edit)->text(), c.typed);
        EXPECT_EQ(changes.count(), 0) << "taken up while typing";
        QTest::keyClick(&edit, c.commit);
        ASSERT_EQ(changes.count(), 1);
        EXPECT_EQ(changes.first().first().toInt(), c.value);
    }
}

TEST(NumberEdit, RefusedKeysAreToldAndTheTextStays)
{
    NumberEdit edit;
    edit.setValue(12);
    QSignalSpy refused(&edit, &NumberEdit::keyRefused);
    const struct {
        const char* keys;
        int refusals;
    } cases[] = {{"3", 0}, {"a", 1}, {"x!", 2}, {" ", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        refused.clear();
        const QString before = lineOf(edit)->text();
        QTest::keyClicks(&edit, c.keys);
        EXPECT_EQ(refused.count(), c.refusals);
        if (c.refusals > 0) {
            EXPECT_EQ(lineOf(edit)->text(), before);
            EXPECT_EQ(refused.last().first().toString(), NumberEdit::refusedKeyHint());
        }
    }
    // Shortcuts and moving keys are no typing.
    refused.clear();
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Left);
    EXPECT_EQ(refused.count(), 0);
}

TEST(NumberEdit, FiveDigitsAndASignFitEvenWhenSqueezed)
{
    NumberEdit edit;
    edit.setValue(-99999);
    edit.resize(edit.minimumSizeHint());
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    const QLineEdit* line = lineOf(edit);
    const int textWidth = QFontMetrics(line->font()).horizontalAdvance("-99999");
    // The line edit keeps two pixels of margin on each side of its text.
    EXPECT_GE(line->contentsRect().width() - 4, textWidth);
}

// Every kind of field over one table of typed texts: what it holds after Enter and how
// it shows it. Keys a number cannot take are refused as they are typed, so the text
// that stays is what they leave.
TEST(NumberEdit, ReadsNumbersAsTheScriptsWriteThem)
{
    using Kind = NumberEdit::Kind;
    const struct {
        Kind kind;
        const char* typed;
        int value;
        const char* shown;
    } cases[] = {
        {Kind::Plain, "42", 42, "42"},
        {Kind::Plain, "0x2A", 42, "42"},
        {Kind::Plain, "0X2a", 42, "42"},
        {Kind::Plain, "$2A", 42, "42"},
        {Kind::Plain, "042", 42, "42"},                       // a place is no art number: decimal
        {Kind::Plain, "12ab", 12, "12"},                      // letters without "0x" are refused
        {Kind::Plain, "-5", 5, "5"},                          // no sign where 0 is the least
        {Kind::Plain, "99999999999", 999999999, "999999999"}, // the digit past 31 bits is refused
        {Kind::Plain, "0xFFFFFFFF", 0xFFFFFFF, "268435455"},  // so is the hex digit that wraps
        {Kind::Plain, "0x", 7, "7"},                          // no digits: the value stays
        {Kind::Art, "0x13BE", 5054, "0x13BE"},
        {Kind::Art, "5054", 5054, "0x13BE"},
        {Kind::Art, "013be", 5054, "0x13BE"}, // a leading 0 is hexadecimal, as the server reads it
        {Kind::Art, "13BE", 13, "0xD"},       // hexadecimal needs its 0
        {Kind::Art, "0", 0, "0x0"},
        {Kind::Art, "zz", 7, "0x7"},
        {Kind::Hue, "0480", 1152, "1152"},
        {Kind::Hue, "0x480", 1152, "1152"},
        {Kind::Hue, "1152", 1152, "1152"},
        {Kind::Hue, "9 5", 95, "95"}, // blanks are refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " as kind " + std::to_string(int(c.kind)));
        NumberEdit edit(nullptr, c.kind);
        edit.setRange(0, std::numeric_limits<int>::max());
        edit.setValue(7);
        lineOf(edit)->selectAll();
        QTest::keyClicks(&edit, c.typed);
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.value(), c.value);
        EXPECT_EQ(lineOf(edit)->text(), c.shown);
    }
}

TEST(NumberEdit, ArtNumbersStepAndShowInHexadecimal)
{
    NumberEdit edit(nullptr, NumberEdit::Kind::Art);
    edit.setRange(0, 0xFFFF);
    edit.setValue(0x13BE);
    EXPECT_EQ(lineOf(edit)->text(), "0x13BE");
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(lineOf(edit)->text(), "0x13BF");
    // The text counts before it is committed, for whoever reads it then.
    lineOf(edit)->setText("0x10000");
    EXPECT_FALSE(edit.typedValue()); // past the field's largest
    lineOf(edit)->setText("0EED");
    EXPECT_EQ(edit.typedValue(), 0xEED);
    EXPECT_EQ(edit.value(), 0x13BF);
}
