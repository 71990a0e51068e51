#include "client/gump_art.h"
#include "client/lookup3.h"
#include "client_files.h"

#include <cstring>
#include <gtest/gtest.h>

using namespace morvane;

// Results published with lookup3 for hashlittle2: the seeds (c, b) in, (c, b) out.
TEST(Lookup3, PublishedVectors)
{
    const char* const fourScore = "Four score and seven years ago";
    const struct {
        const char* key;
        std::uint32_t c, b, outC, outB;
    } cases[] = {
        {"", 0, 0, 0xdeadbeef, 0xdeadbeef},
        {"", 0, 0xdeadbeef, 0xbd5b7dde, 0xdeadbeef},
        {"", 0xdeadbeef, 0xdeadbeef, 0x9c093ccd, 0xbd5b7dde},
        {fourScore, 0, 0, 0x17770551, 0xce7226e6},
        {fourScore, 0, 1, 0xe3607cae, 0xbd371de4},
        {fourScore, 1, 0, 0xcd628161, 0x6cbea4b3},
    };
    for (const auto& t : cases) {
        std::uint32_t c = t.c;
        std::uint32_t b = t.b;
        hashLittle2(t.key, std::strlen(t.key), &c, &b);
        EXPECT_EQ(c, t.outC) << t.key << " seeds " << t.c << "," << t.b;
        EXPECT_EQ(b, t.outB) << t.key << " seeds " << t.c << "," << t.b;
    }
    // The tests' own implementation agrees with the published values too.
    EXPECT_EQ(test::referenceNameHash(""), 0xdeadbeefdeadbeefull);
    EXPECT_EQ(test::referenceNameHash(fourScore), 0xce7226e617770551ull);
}

TEST(Lookup3, AgreesWithTheReferenceAtEveryTailLength)
{
    // Keys of 0 to 40 bytes cover every tail length of the twelve-byte rounds, and
    // bytes above 0x7F catch a sign slip when bytes are widened.
    QByteArray key;
    for (int n = 0; n <= 40; ++n) {
        EXPECT_EQ(packedNameHash(key.constData(), std::size_t(key.size())), test::referenceNameHash(key))
            << n;
        key.append(char(0x41 + n * 5));
    }
    for (int id : {0, 1, 9, 10, 0x13BE, 54321, 0xFFFF}) {
        const QByteArray name = packedGumpName(id);
        EXPECT_EQ(name, test::referenceGumpName(id));
        EXPECT_EQ(packedNameHash(name.constData(), std::size_t(name.size())), test::referenceNameHash(name))
            << id;
    }
    EXPECT_EQ(packedGumpName(0x13BE), QByteArray("build/gumpartlegacymul/00005054.tga"));
}
