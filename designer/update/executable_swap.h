// What UPDATE does one second after it starts: puts a verified "Kestrin.new" in place of
// "Kestrin" with one rename, so there is never a moment without a designer, and keeps
// the executable bit. A build that fails its signature is deleted, never installed.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QString>

namespace morvane {

struct SwapOutcome {
    enum class Kind {
        Swapped,       // the new build is the designer now
        NothingToSwap, // no "Kestrin.new"
        Refused,       // its signature is missing or bad: it was deleted
        Failed,        // the rename failed: the old build stays, "Kestrin.new" stays for a later run
    };
    Kind kind;
    QString detail;
};

SwapOutcome swapInNewBuild(const QDir& folder, const QByteArray& publicKey);

} // namespace morvane
