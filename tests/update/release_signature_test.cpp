// Release signatures: what verifies and what does not, and the release tool as a
// release manager runs it.
#include "common/error.h"
#include "update_fixture.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>

using namespace morvane;
using namespace morvane::test;

namespace {

// Starts from one signature that verifies and changes a single input at a time, so a refusal can
// be put down to that input.
TEST(ReleaseSignature, VerifiesOnlyTheSignedBytesUnderTheirKey)
{
    const TestRelease release;
    const TestRelease other;
    const QByteArray data = "142\r\nKestrin\r\nKestrin.new\r\n";
    const QByteArray signature = release.sign(data);
    ASSERT_EQ(signature.size(), kReleaseSignatureBytes);
    EXPECT_TRUE(verifyDetached(data, signature, release.key.publicKey));

    QByteArray tampered = data;
    // Turns the version "142" into "152" and keeps the length, so only the content can give it
    // away.
    tampered[1] = '5';
    QByteArray badSignature = signature;
    // Flips one bit of one byte.
    badSignature[10] = char(badSignature[10] ^ 1);
    EXPECT_FALSE(verifyDetached(tampered, signature, release.key.publicKey));
    EXPECT_FALSE(verifyDetached(data, badSignature, release.key.publicKey));
    EXPECT_FALSE(verifyDetached(data, signature, other.key.publicKey));
    EXPECT_FALSE(verifyDetached(data, signature.left(63), release.key.publicKey));
    // The valid signature is still in front here, so a verifier that ignored trailing bytes would
    // fail this check.
    EXPECT_FALSE(verifyDetached(data, signature + "x", release.key.publicKey));
    EXPECT_FALSE(verifyDetached(data, signature, QByteArray())) << "no built-in key accepts nothing";
    EXPECT_FALSE(verifyDetached(data, QByteArray(), release.key.publicKey));
    // A private key of the wrong length throws instead of yielding a signature that nobody can
    // verify.
    EXPECT_THROW(signDetached(data, QByteArray(12, 'k')), Error);
}

TEST(ReleaseSignature, Files)
{
    // Files are written through folder.path() but verified by bare name, which works only while
    // the scratch folder is the current directory.
    ScratchFolder folder;
    const TestRelease release;
    writeBytes(folder.path("Kestrin.new"), "new build");
    writeBytes(folder.path("Kestrin.new.sig"), release.sign("new build"));
    EXPECT_TRUE(verifyFile("Kestrin.new", "Kestrin.new.sig", release.key.publicKey));
    EXPECT_FALSE(verifyFile("Kestrin.new", "missing.sig", release.key.publicKey));
    EXPECT_FALSE(verifyFile("missing", "Kestrin.new.sig", release.key.publicKey));
    // The signature file stays as it was, so it now belongs to older content.
    writeBytes(folder.path("Kestrin.new"), "new build!");
    EXPECT_FALSE(verifyFile("Kestrin.new", "Kestrin.new.sig", release.key.publicKey));
}

TEST(ReleaseSignature, Hex)
{
    // The explicit length is needed because the first byte is zero and would end a C string at
    // once.
    EXPECT_EQ(toHex(QByteArray("\x00\xAB\x7f", 3)), "00ab7f");
    EXPECT_EQ(fromHex("00AB7f"), QByteArray("\x00\xAB\x7f", 3));
    // An empty result is how fromHex() reports bad input: an odd digit count, a non-hex character
    // or a blank in the middle.
    for (const char* bad : {"0", "0g", "00 ab", "zz"})
        EXPECT_TRUE(fromHex(bad).isEmpty()) << bad;
}

// Runs the real tool as a child process and returns its exit code, or -1 if it did not start or
// finish within 30 seconds. The tests expect 0, 1 and 2, so -1 cannot pass for one of them.
int runTool(const QStringList& args, QByteArray* out = nullptr)
{
    QProcess tool;
    tool.start(MORVANE_RELEASE_TOOL_PATH, args);
    if (!tool.waitForFinished(30000))
        return -1;
    if (out)
        *out = tool.readAllStandardOutput();
    return tool.exitCode();
}

TEST(ReleaseTool, MakesAKeyAndSignsFilesTheClientAccepts)
{
    ScratchFolder folder;
    QByteArray out;
    ASSERT_EQ(runTool({"keygen", folder.path("release.key")}, &out), 0);
    // keygen prints the public key as hex on standard output; trimmed() drops the line end, which
    // fromHex() might not accept.
    const QByteArray publicKey = fromHex(QString::fromLatin1(out.trimmed()));
    ASSERT_EQ(publicKey.size(), kReleasePublicKeyBytes);
    EXPECT_EQ(QFileInfo(folder.path("release.key")).permissions() & (QFile::ReadOther | QFile::ReadGroup),
              QFile::Permissions());
    EXPECT_EQ(runTool({"keygen", folder.path("release.key")}), 1) << "a key is never overwritten";

    writeBytes(folder.path("morvane.txt"), "142\r\nKestrin\r\nKestrin.new\r\n");
    writeBytes(folder.path("Kestrin"), QByteArray(100000, 'K'));
    ASSERT_EQ(
        runTool({"sign", folder.path("release.key"), folder.path("morvane.txt"), folder.path("Kestrin")}), 0);
    // sign leaves "<name>.sig" beside the file it signed, and the client's own verifyFile() must
    // accept it.
    EXPECT_TRUE(verifyFile("morvane.txt", "morvane.txt.sig", publicKey));
    EXPECT_TRUE(verifyFile("Kestrin", "Kestrin.sig", publicKey));
    EXPECT_EQ(runTool({"verify", toHex(publicKey), folder.path("Kestrin")}), 0);

    // Same size as before, so only the content differs from what was signed.
    writeBytes(folder.path("Kestrin"), QByteArray(100000, 'X'));
    EXPECT_EQ(runTool({"verify", toHex(publicKey), folder.path("Kestrin")}), 1);
    EXPECT_EQ(runTool({"sign", folder.path("no.key"), folder.path("Kestrin")}), 1);
    // Exit code 2 stands for a wrong command line, while 1 means that a well-formed command
    // failed.
    EXPECT_EQ(runTool({"frobnicate"}), 2);
}

// The version file the tool writes names each file with its digest, so the client
// installs it; what the client would refuse is never written.
TEST(ReleaseTool, WritesTheVersionFileWithEveryFilesDigest)
{
    ScratchFolder folder;
    const QByteArray build(100000, 'K');
    writeBytes(folder.path("Kestrin-142"), build);
    writeBytes(folder.path("note.txt"), "What is new");
    // After the version come pairs of remote and local name: "note.txt" is stored as "NEW.TEMP"
    // and "Kestrin-142" as "Kestrin.new". The child inherits the current directory, so bare names
    // resolve in the scratch folder.
    ASSERT_EQ(runTool({"version-file", "morvane.txt", "142", "note.txt", "NEW.TEMP", "Kestrin-142", "Kestrin.new"}), 0);
    const VersionFile file = VersionFile::parse(readBytes(folder.path("morvane.txt")));
    EXPECT_EQ(file.newest.value_or(0), 142);
    EXPECT_EQ(file.refusal(), QString());
    // ASSERT rather than EXPECT, because the lines below index into the list.
    ASSERT_EQ(file.pairs.size(), 2);
    EXPECT_EQ(file.pairs[1].remote, "Kestrin-142");
    EXPECT_EQ(file.pairs[1].local, "Kestrin.new");
    EXPECT_EQ(file.pairs[1].digest->sha256, QCryptographicHash::hash(build, QCryptographicHash::Sha256));
    EXPECT_EQ(file.pairs[1].digest->size, build.size());

    // A local name that climbs out of the folder is refused.
    EXPECT_EQ(runTool({"version-file", "bad.txt", "142", "Kestrin-142", "../Kestrin"}), 1);
    EXPECT_EQ(runTool({"version-file", "bad.txt", "142", "note.txt", "NEW.TEMP"}), 1) << "no new build";
    EXPECT_EQ(runTool({"version-file", "bad.txt", "x", "Kestrin-142", "Kestrin.new"}), 1);
    EXPECT_EQ(runTool({"version-file", "bad.txt", "142", "missing", "Kestrin.new"}), 1);
    // Checked after the four failures above, so none of them may leave even a partial file.
    EXPECT_FALSE(folder.has("bad.txt"));
    // A remote name without its local partner is a usage error, hence 2 and not 1.
    EXPECT_EQ(runTool({"version-file", "bad.txt", "142", "Kestrin-142"}), 2);
}

} // namespace
