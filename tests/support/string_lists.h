// Element lists written as C string literals in the tests.
#pragma once

#include <QStringList>
#include <initializer_list>

namespace morvane::test {

inline QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* s : items)
        out << QString::fromLatin1(s);
    return out;
}

} // namespace morvane::test
