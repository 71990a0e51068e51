// A client folder that a patcher rewrites while the designer has it open: an art file cut
// short under the reader gives missing pictures and a note (never a bus error), and the
// client is opened again once its files changed.
#include "client/game_client.h"
#include "client_fixture.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

using namespace morvane;

namespace {

QString artFileOf(const QString& folder, bool packed, bool items)
{
    if (items)
        return folder + (packed ? "/artLegacyMUL.uop" : "/art.mul");
    return folder + (packed ? "/gumpartLegacyMUL.uop" : "/gumpart.mul");
}

} // namespace

TEST(ChangingClient, AnArtFileCutShortWhileOpenGivesMissingPicturesAndANote)
{
    // Enough pictures that the later ones lie well past the first pages of the file.
    QMap<int, QImage> gumps;
    for (int id = 1; id <= 40; ++id)
        gumps.insert(id, test::gumpPicture(64, 64, quint32(id)));
    QMap<int, QImage> items;
    for (int id = 1; id <= 40; ++id)
        items.insert(id, test::gumpPicture(44, 44, quint32(100 + id)));

    const struct {
        const char* what;
        bool packed;
        bool deflate;
        bool items;
        qint64 cutTo; // bytes left in the art file
    } cases[] = {
        {"gump pair emptied", false, false, false, 0},
        {"gump pair halved", false, false, false, -2},
        {"packed gumps emptied", true, false, false, 0},
        {"packed deflated gumps halved", true, true, false, -2},
        {"item pair emptied", false, false, true, 0},
        {"packed items halved", true, false, true, -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        test::PackedOptions o;
        o.deflate = c.deflate;
        if (c.items) {
            if (c.packed)
                test::writePackedItems(dir.path(), test::itemArtEntries(items), o);
            else
                test::writeItemPair(dir.path(), test::itemArtEntries(items));
        } else if (c.packed) {
            test::writePackedGumps(dir.path(), gumps, o);
        } else {
            test::writeGumpPair(dir.path(), gumps);
        }
        const auto client = openGameClient(dir.path());
        const ArtFile& art = c.items ? static_cast<const ArtFile&>(client->items())
                                     : static_cast<const ArtFile&>(client->art());
        ASSERT_FALSE(art.picture(1).isNull());
        EXPECT_FALSE(client->changedOnDisk());

        // Cut short in place, as a patcher rewriting the file would.
        const QString artPath = artFileOf(dir.path(), c.packed, c.items);
        QFile file(artPath);
        ASSERT_TRUE(file.resize(c.cutTo < 0 ? file.size() / -c.cutTo : c.cutTo));

        EXPECT_FALSE(art.picture(1).isNull()) << "a picture decoded before stays";
        EXPECT_TRUE(art.picture(40).isNull());
        const QString noun = c.items ? "Item" : "Gump";
        EXPECT_EQ(art.takeProblems(),
                  QStringList{noun + " 0x28 in " + QFileInfo(artPath).fileName() +
                              " is damaged (the file was cut short after it was opened)"});
        EXPECT_TRUE(client->changedOnDisk());
        // Opened again, the client reads the file as it is now.
        const auto again = openAgainIfChanged(client);
        EXPECT_NE(again, client);
        if (again)
            EXPECT_FALSE(again->changedOnDisk());
    }
}

TEST(ChangingClient, TheClientIsOpenedAgainWhenItsFolderOrFilesChange)
{
    QTemporaryDir dir;
    test::writeGumpPair(dir.path(), {{1, test::gumpPicture(4, 4, 1)}});
    test::writeCliloc(dir.path(), {{1000, 0, "Old"}});
    // The folder as it was an hour ago, so a file added now moves its time whatever the
    // file system's clock ticks are.
    const struct timespec hourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir.path()).constData(), hourAgo, 0), 0);
    auto client = openGameClient(dir.path());
    EXPECT_EQ(openAgainIfChanged(client), client) << "nothing changed";
    EXPECT_EQ(openAgainIfChanged(nullptr), nullptr);

    // A file added to the folder: the item art appears.
    test::writeItemPair(dir.path(), test::itemArtEntries({{5, test::gumpPicture(3, 3, 5)}}));
    auto again = openAgainIfChanged(client);
    ASSERT_NE(again, client);
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->items().picture(5).isNull());

    // The index rewritten in place with another gump.
    const QString gumpidx = dir.filePath("gumpidx.mul");
    const QByteArray before = test::readBytes(gumpidx);
    test::writeGumpPair(dir.path(), {{1, test::gumpPicture(4, 4, 1)}, {2, test::gumpPicture(2, 2, 2)}});
    ASSERT_NE(test::readBytes(gumpidx), before);
    auto third = openAgainIfChanged(again);
    ASSERT_NE(third, again);
    ASSERT_TRUE(third);
    EXPECT_FALSE(third->art().picture(2).isNull());

    // The localised texts rewritten in place.
    test::writeCliloc(dir.path(), {{1000, 0, "A new text"}});
    auto fourth = openAgainIfChanged(third);
    ASSERT_NE(fourth, third);
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->texts().text(1000), QString("A new text"));

    // Every client file gone: no client.
    for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(name));
    EXPECT_EQ(openAgainIfChanged(fourth), nullptr);
}
