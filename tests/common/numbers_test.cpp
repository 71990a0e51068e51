/*
 * Checks how text becomes a 32-bit integer: toInt returns the value or throws Error, and
 * toIntDefault gives its fallback for text that is no number. Both tests walk a table and trace
 * the current text.
 */
#include "common/error.h"
#include "common/numbers.h"

#include <gtest/gtest.h>

using namespace morvane;

TEST(Numbers, AcceptedForms)
{
    // Decimal text has to fit an int, while hexadecimal gives the bit pattern: $FFFFFFFF is -1.
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"0", 0},         {"42", 42},           {"-7", -7},         {"+7", 7},
        {"  12", 12},     {"$FF", 255},         {"$ff", 255},       {"0x13BE", 5054},
        {"0X13be", 5054}, {"0xA3C", 2620},      {"$FFFFFFFF", -1},  {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},       {"0x0000000000FA5", 4005}, {"007", 7},
        // Hexadecimal wraps into 32 bits, negated or not; the smallest value negates to
        // itself instead of overflowing.
        {"$80000000", -2147483647 - 1},         {"-$80000000", -2147483647 - 1},
        {"-0x80000000", -2147483647 - 1},       {"-$7FFFFFFF", -2147483647},
        {"-$FFFFFFFF", 1},                      {"+0x80000000", -2147483647 - 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(toInt(QString::fromLatin1(c.text)), c.value);
    }
}

TEST(Numbers, RejectedFormsNameTheTextAsGiven)
{
    // Blanks may lead but not trail, and hexadecimal may have at most eight digits after leading
    // zeros, so 0x123456789 fails although 0x0000000000FA5 is accepted.
    const char* cases[] = {"", " ", "abc", "12a", "0x", "$", "0xZZ", "1.5", "12 ", "2147483648",
                           "0x123456789", "--1", "x1F", "١٢"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        const QString t = QString::fromUtf8(text);
        try {
            toInt(t);
            FAIL() << "accepted";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(t));
        }
    }
    EXPECT_EQ(toIntDefault(QStringLiteral("yes"), 9), 9);
    EXPECT_EQ(toIntDefault(QStringLiteral("0x10"), 9), 16);
}
