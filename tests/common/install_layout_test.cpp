// Where the shipped library is, for an unpacked app folder and for the package.
#include "common/install_layout.h"
#include "test_support.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

TEST(InstallLayout, ThePackageMarkerMovesTheLibraryToShare)
{
    QTemporaryDir root;
    const QString app = root.path() + "/app";
    const QString programs = root.path() + "/usr/lib/morvane";
    QDir().mkpath(app);
    QDir().mkpath(programs);
    test::writeBytes(programs + "/" + kPackageMarker, "");

    EXPECT_FALSE(isPackagedCopy(app));
    EXPECT_EQ(shippedLibraryFolder(app), app);
    EXPECT_TRUE(isPackagedCopy(programs));
    EXPECT_EQ(shippedLibraryFolder(programs), root.path() + "/usr/share/morvane");
    // A folder of that name is no marker.
    QDir().mkpath(app + "/" + kPackageMarker);
    EXPECT_FALSE(isPackagedCopy(app));
}
