// Saves on a file system that refuses them: a small tmpfs filled to the brim (where the
// test may mount one, that is as root with the right to mount) or a folder without write
// permission (as any other user). Every save leaves the file it would replace byte for
// byte and reports the designer's message; none reports success.
#include "common/error.h"
#include "common/profile_file.h"
#include "document/project_file.h"
#include "hues/colour_library.h"
#include "rendering/image_library.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

using namespace morvane;

namespace {

// A folder whose writes fail once sealed. Files put there before seal() stay readable.
class RefusingFolder {
public:
    RefusingFolder()
    {
        m_path = m_dir.path() + "/box";
        QDir().mkpath(m_path);
        if (geteuid() == 0) {
            if (::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=64k,mode=0755") == 0)
                m_how = How::FullTmpfs;
        } else {
            m_how = How::ReadOnly;
        }
    }
    ~RefusingFolder()
    {
        if (m_how == How::FullTmpfs)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
        else
            QFile(m_path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    RefusingFolder(const RefusingFolder&) = delete;
    RefusingFolder& operator=(const RefusingFolder&) = delete;

    bool usable() const { return m_how != How::None; }
    const char* why() const
    {
        return "no way to make a save fail here: running as root without the right to mount a tmpfs";
    }
    QString path(const QString& name) const { return m_path + "/" + name; }

    // From now on nothing more fits: the tmpfs is filled, or the folder made read-only.
    void seal()
    {
        if (m_how == How::ReadOnly) {
            QFile(m_path).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
            return;
        }
        QFile filler(path("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        // Whatever single bytes still fit go too.
        QFile crumbs(path("crumbs"));
        if (crumbs.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            while (crumbs.write("x", 1) == 1) {
            }
    }

private:
    enum class How { None, FullTmpfs, ReadOnly };
    QTemporaryDir m_dir;
    QString m_path;
    How m_how = How::None;
};

QStringList bigProject()
{
    QStringList lines{"{BOP", "0"};
    for (int e = 0; e < 2000; ++e)
        lines << "text" << "0" << QString::number(e) << "95" << QString("A line that takes room %1").arg(e);
    lines << "}EOP";
    return lines;
}

template <typename Save>
void expectRefused(const Save& save, const QString& message)
{
    try {
        save();
        ADD_FAILURE() << "the save reported success";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), message);
    }
}

} // namespace

// Save As writes the project through project_file::write.
TEST(SaveFaults, ProjectSaveKeepsTheOldFile)
{
    RefusingFolder box;
    if (!box.usable())
        GTEST_SKIP() << box.why();
    const QString file = box.path("Shop.MVN");
    const QByteArray old = "{BOP\r\n0\r\n}EOP\r\n";
    test::writeBytes(file, old);
    box.seal();
    expectRefused([&] { project_file::write(file, bigProject()); }, cannotCreateFile(file));
    EXPECT_EQ(test::readBytes(file), old);
    const QString fresh = box.path("New.MVN");
    expectRefused([&] { project_file::write(fresh, bigProject()); }, cannotCreateFile(fresh));
    EXPECT_FALSE(QFile::exists(fresh));
}

// Options' Ok and "Add new Color" write profile files.
TEST(SaveFaults, ProfileWritesKeepTheOldFile)
{
    RefusingFolder box;
    if (!box.usable())
        GTEST_SKIP() << box.why();
    const QByteArray old = "[NORMALS]\r\nTOTAL=1\r\n[1]\r\nNAME=Red\r\nCOLOR=clRed\r\nSPHERE=95\r\n";
    test::writeBytes(box.path("ColorLibary.INI"), old);
    box.seal();
    ColourLibrary library(box.path(""));
    expectRefused([&] { library.appendEntry(QString(3000, 'n'), 0x123456, "70"); },
                  unableToWrite(box.path("ColorLibary.INI")));
    EXPECT_EQ(test::readBytes(box.path("ColorLibary.INI")), old);
    EXPECT_EQ(library.loadHueList(), QStringList({"95"}));
}

// The import writes its project; render its picture; both through the command line.
TEST(SaveFaults, CommandLineOutputsKeepTheOldFile)
{
    RefusingFolder box;
    if (!box.usable())
        GTEST_SKIP() << box.why();
    QTemporaryDir work;
    const QString script = work.filePath("shop.scp");
    QByteArray text = "[DIALOG d_shop]\r\n100, 100\r\n";
    for (int e = 0; e < 400; ++e)
        text += "text 10 " + QByteArray::number(e) + " 95 " + QByteArray::number(e) + "\r\n";
    text += "[DIALOG d_shop TEXT]\r\n";
    for (int e = 0; e < 400; ++e)
        text += "A text line of the shop number " + QByteArray::number(e) + "\r\n";
    text += "[DIALOG d_shop BUTTON]\r\n[EOF]\r\n";
    test::writeBytes(script, text);
    const QByteArray oldProject = "{BOP\r\n0\r\n}EOP\r\n";
    const QByteArray oldPicture = "an old picture";
    test::writeBytes(box.path("Shop.MVN"), oldProject);
    test::writeBytes(box.path("Shop.png"), oldPicture);
    test::writeBytes(work.filePath("p.MVN"), project_file::serialize(bigProject()));
    box.seal();

    QByteArray err;
    EXPECT_EQ(test::runCli({"import", script, "--dialog", "d_shop", "--output", box.path("Shop.MVN"), "--base",
                            work.path()},
                           nullptr, &err),
              1);
    EXPECT_EQ(err, (cannotCreateFile(box.path("Shop.MVN")) + "\n").toUtf8());
    EXPECT_EQ(test::readBytes(box.path("Shop.MVN")), oldProject);

    EXPECT_EQ(test::runCli({"render", work.filePath("p.MVN"), "--output", box.path("Shop.png"), "--size",
                            "300x300", "--base", work.path()},
                           nullptr, &err),
              1);
    EXPECT_EQ(err, (cannotCreateFile(box.path("Shop.png")) + "\n").toUtf8());
    EXPECT_EQ(test::readBytes(box.path("Shop.png")), oldPicture);
}

// New library entries (the Add Gump and Add Button dialogs).
TEST(SaveFaults, LibraryEntriesKeepTheOldFiles)
{
    RefusingFolder box;
    if (!box.usable())
        GTEST_SKIP() << box.why();
    const QByteArray old = test::bmpBytes(test::solidImage(0xFF336699, 4, 4));
    test::writeBytes(box.path("DATA/13BE.Bmp"), old);
    box.seal();
    ImageLibrary library(box.path(""));
    const QString target = box.path("DATA/13BE.Bmp");
    expectRefused([&] { library.writeGumpEntry("13BE", test::solidImage(0xFF00FF00, 200, 200), true); },
                  cannotCreateFile(target));
    EXPECT_EQ(test::readBytes(target), old);
}
