// Line lists compared with a readable message: the lines of both, one per row.
#pragma once

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace morvane::test {

inline ::testing::AssertionResult sameLines(const QStringList& actual, const QStringList& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const auto show = [](const QStringList& lines) {
        QString out;
        for (const QString& line : lines)
            out += "\n    [" + QString(line).replace('\n', "\\n") + "]";
        return out.toStdString();
    };
    return ::testing::AssertionFailure() << "actual:" << show(actual) << "\n  expected:" << show(expected);
}

} // namespace morvane::test
