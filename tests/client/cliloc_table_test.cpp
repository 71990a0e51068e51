// The localised texts of the game client: the plain form, a compressed or damaged file,
// and the arguments an xmfhtmltok line puts into a text.
#include "client/cliloc_table.h"
#include "client/game_client.h"
#include "client_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace morvane;

namespace {

void putFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray u32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int k = 0; k < 4; ++k)
        b[k] = char((v >> (8 * k)) & 0xFF);
    return b;
}

} // namespace

// The sample client the build writes from data/client/cliloc.tsv, in both of its folders.
TEST(ClilocTable, TheSampleClientHoldsTheTextsOfItsSource)
{
    const QString samples = QStringLiteral(MORVANE_APP_DIR "/samples/");
    for (const char* folder : {"client", "client-mul"}) {
        SCOPED_TRACE(folder);
        GameClient client;
        ASSERT_TRUE(client.open(samples + folder));
        const ClilocTable& texts = client.texts();
        EXPECT_EQ(texts.form(), ClilocTable::Form::Plain);
        EXPECT_EQ(texts.fileName(), "Cliloc.enu");
        EXPECT_EQ(texts.count(), 16);
        EXPECT_TRUE(texts.problem().isEmpty()) << texts.problem().toStdString();
        EXPECT_EQ(texts.text(500000), QStringLiteral("Welcome to the hall of the guild."));
        EXPECT_EQ(texts.text(500006), QStringLiteral("You have ~1_AMOUNT~ gold coins."));
        EXPECT_EQ(texts.text(500008), QStringLiteral("First line\nSecond line"));
        // UTF-8, not one byte per letter.
        EXPECT_EQ(texts.text(500009), QStringLiteral("Straße nach Østerby – 10 Münzen"));
        EXPECT_EQ(texts.text(1011036), QStringLiteral("OKAY"));
        EXPECT_FALSE(texts.text(499999).has_value());
        EXPECT_FALSE(texts.text(0xFFFFFFFFu).has_value());
        EXPECT_TRUE(client.summary().endsWith("hues.mul 3,000 hues, Cliloc.enu 16 texts"))
            << client.summary().toStdString();
    }
}

// What a file that is not whole plain text gives: the entries before the damage, or none
// at all for a compressed file, with one problem that says which.
TEST(ClilocTable, ACompressedOrDamagedFileKeepsWhatItCan)
{
    const QByteArray plain = test::clilocBytes({{10, 0, "ten"}, {20, 1, "twenty"}, {30, 0, "thirty"}});
    // Byte offsets: header 6, entry 10 at 6 (7 + 3), entry 20 at 16 (7 + 6), entry 30 at 29.
    const struct {
        const char* name;
        QByteArray bytes;
        ClilocTable::Form form;
        int count;
        const char* problem; // a part of the problem text; empty for none
    } cases[] = {
        {"whole", plain, ClilocTable::Form::Plain, 3, ""},
        {"no entries", plain.left(6), ClilocTable::Form::Plain, 0, ""},
        {"the last text cut short", plain.left(plain.size() - 1), ClilocTable::Form::Plain, 2,
         "damaged at byte 29 (an entry runs past the end of the file); 2 texts were read"},
        {"an entry head cut short", plain.left(16 + 3), ClilocTable::Form::Plain, 1,
         "damaged at byte 16 (an entry is cut off); 1 texts were read"},
        {"a length far past the end", plain.left(16 + 5) + QByteArray("\xFF\xFF", 2) + "twenty",
         ClilocTable::Form::Plain, 1, "damaged at byte 16"},
        {"compressed: the unpacked size first", u32(2400000) + QByteArray(300, '\x5A'),
         ClilocTable::Form::Compressed, 0, "cliloc.ENU is compressed"},
        {"shorter than the header", QByteArray("\x02\x00\x00", 3), ClilocTable::Form::Compressed, 0,
         "compressed or not a text file"},
        {"empty", QByteArray(), ClilocTable::Form::Compressed, 0, "compressed or not a text file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        putFile(dir.filePath("cliloc.ENU"), c.bytes); // any letter case
        ClilocTable texts;
        ASSERT_TRUE(texts.open(dir.path()));
        EXPECT_EQ(texts.form(), c.form);
        EXPECT_EQ(texts.count(), c.count);
        if (*c.problem)
            EXPECT_TRUE(texts.problem().contains(QLatin1String(c.problem))) << texts.problem().toStdString();
        else
            EXPECT_TRUE(texts.problem().isEmpty()) << texts.problem().toStdString();
        const char* expected[] = {"ten", "twenty", "thirty"};
        for (int k = 0; k < 3; ++k) {
            const auto text = texts.text(quint32(10 * (k + 1)));
            ASSERT_EQ(text.has_value(), k < c.count) << k;
            if (text)
                EXPECT_EQ(*text, QLatin1String(expected[k]));
        }
    }
}

// The problem is told once, and only once a text has been asked for: a page without
// localised text says nothing about the file.
TEST(ClilocTable, TheProblemIsToldOnceWhenATextIsWanted)
{
    QTemporaryDir dir;
    putFile(dir.filePath("Cliloc.enu"), u32(99999) + QByteArray(40, '\x11'));
    GameClient client;
    ASSERT_TRUE(client.open(dir.path())); // a folder with only texts is a client folder
    EXPECT_EQ(client.summary(), "Cliloc.enu compressed");
    EXPECT_TRUE(client.texts().takeProblems().isEmpty());
    EXPECT_FALSE(client.texts().text(1).has_value());
    EXPECT_EQ(client.texts().takeProblems().size(), 1);
    EXPECT_TRUE(client.texts().takeProblems().isEmpty());
    client.close();
    ASSERT_TRUE(client.open(dir.path()));
    client.texts().text(1);
    EXPECT_EQ(client.texts().takeProblems().size(), 1) << "told again after opening again";
}

// Entries out of order still read; of two entries with one number the first counts.
TEST(ClilocTable, EntriesOutOfOrderAndTwiceOver)
{
    QTemporaryDir dir;
    test::writeCliloc(dir.path(),
                      {{300, 0, "c"}, {100, 0, "a"}, {200, 0, "b"}, {100, 0, "again"}, {0, 0, ""}});
    ClilocTable texts;
    ASSERT_TRUE(texts.open(dir.path()));
    EXPECT_EQ(texts.count(), 4);
    EXPECT_EQ(texts.text(100), QStringLiteral("a"));
    EXPECT_EQ(texts.text(200), QStringLiteral("b"));
    EXPECT_EQ(texts.text(300), QStringLiteral("c"));
    EXPECT_EQ(texts.text(0), QString());
    EXPECT_FALSE(texts.open(dir.filePath("none"))) << "a folder without the file";
    EXPECT_EQ(texts.form(), ClilocTable::Form::None);
    EXPECT_EQ(texts.count(), 0);
}

TEST(ClilocTable, ArgumentsFillTheirPlaceholders)
{
    const struct {
        const char* text;
        const char* arguments;
        const char* expected;
    } cases[] = {
        {"You have ~1_AMOUNT~ gold.", "25", "You have 25 gold."},
        {"You have ~1_AMOUNT~ gold.", "@25@", "You have 25 gold."},
        {"~1_A~ gives ~2_B~ to ~3_C~.", "Ann\ta key\tBob", "Ann gives a key to Bob."},
        {"~2_B~ before ~1_A~", "@one\ttwo@", "two before one"},
        {"~1~ bare number", "x", "x bare number"},
        {"no argument for ~2_B~", "only one", "no argument for ~2_B~"},
        {"no arguments ~1_A~", "", "no arguments ~1_A~"},
        {"a ~ tilde ~1_A~ then", "v", "a ~ tilde v then"},
        {"~NAME~ is no placeholder", "v", "~NAME~ is no placeholder"},
        {"an open ~1_A", "v", "an open ~1_A"},
        {"~1_A~~1_A~", "v", "vv"},
        {"@ alone", "@", "@ alone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fillClilocArguments(QString::fromUtf8(c.text), QString::fromUtf8(c.arguments)),
                  QString::fromUtf8(c.expected));
    }
}
