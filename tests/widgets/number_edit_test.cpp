// The Modify panel's number fields, typed into as a user does.
#include "widgets/number_edit_widget.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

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
