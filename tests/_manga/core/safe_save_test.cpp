#include "_manga/core/safe_save.h"

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/text_encoding.h"

#include "tests/support/file_bytes.h"
#include "tests/support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vask {
namespace {

int CountSaved(const QTemporaryDir& dir)
{
    return static_cast<int>(QDir(dir.path()).entryList(QDir::Files).size());
}

bool RefuseRename(const WString&)
{
    return false;
}

TEST(SafeSaveTest, ReplacesOnlyWithAVerifiedCopy)
{
    QTemporaryDir dir;
    const WString path = Utf8ToWString(dir.path().toStdString()) + u"/list.xml";
    ASSERT_TRUE(SaveFileSafely(path, "first", 5));
    EXPECT_EQ(GetFileBytes(path), "first");
    ASSERT_TRUE(SaveFileSafely(path, "second!", 7));
    EXPECT_EQ(GetFileBytes(path), "second!");
    ASSERT_TRUE(SaveFileSafely(path, "", 0));
    EXPECT_EQ(GetFileLength(path), 0);
    EXPECT_TRUE(FileExists(path));
    EXPECT_EQ(CountSaved(dir), 1);

    ASSERT_TRUE(SaveFileSafely(path, "kept", 4));
    SetSaveFaultHook(RefuseRename);
    EXPECT_FALSE(SaveFileSafely(path, "lost", 4));
    SetSaveFaultHook(nullptr);
    EXPECT_EQ(GetFileBytes(path), "kept");
    EXPECT_EQ(CountSaved(dir), 1);

    const WString temp = WriteVerifiedTemp(path, "t", 1);
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(GetFileBytes(temp), "t");
    EXPECT_TRUE(ReplaceWithTemp(temp, path));
    EXPECT_EQ(GetFileBytes(path), "t");
    EXPECT_FALSE(FileExists(temp));

    // A folder that does not exist: nothing is written anywhere.
    EXPECT_TRUE(WriteVerifiedTemp(path + u"/no/such", "x", 1).empty());
    EXPECT_FALSE(SaveFileSafely(u"", "x", 1));
    EXPECT_EQ(CountSaved(dir), 1);

    // A writer that gives up leaves the file as it was and nothing beside.
    EXPECT_FALSE(SaveFileThrough(path, [](QFileDevice& file) { return file.write("partial", 7) == 7 && false; }));
    EXPECT_EQ(GetFileBytes(path), "t");
    EXPECT_EQ(CountSaved(dir), 1);
}

// The ways a file is replaced: the bytes saved whole, and a file written
// beside its destination and committed.
bool SaveWhole(const WString& path, const std::string& bytes)
{
    return SaveFileSafely(path, bytes.data(), bytes.size());
}

bool SaveThroughReplacingFile(const WString& path, const std::string& bytes)
{
    CReplacingFile file(path);
    return file.GetFile().Write(bytes.data(), static_cast<int>(bytes.size())) && file.Commit(true);
}

bool SaveThroughDevice(const WString& path, const std::string& bytes)
{
    return SaveFileThrough(path, [&bytes](QFileDevice& file) {
        return file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    });
}

bool CopyOver(const WString& path, const std::string& bytes)
{
    const WString source = GetFileFolder(ResolveLinks(path)) + u"../copy-source";
    return PutFileBytes(source, bytes) && CopyFileOverwrite(source, path) && RemoveFile(source);
}

const struct {
    const char* name;
    bool (*save)(const WString& path, const std::string& bytes);
} kReplacers[] = {{"whole", SaveWhole},
                  {"replacing file", SaveThroughReplacingFile},
                  {"device", SaveThroughDevice},
                  {"copy", CopyOver}};

WString InFolder(const QTemporaryDir& dir, const std::string& name)
{
    return Utf8ToWString(dir.path().toStdString() + "/" + name);
}

mode_t ModeOf(const WString& path)
{
    struct stat status;
    return ::stat(WStringToUtf8(path).c_str(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// A link keeps leading to the file, which takes the new bytes and keeps its
// permission bits; nothing is left beside either.
TEST(SafeSaveTest, ReplacingFollowsTheLinkAndKeepsTheMode)
{
    for (const auto& replacer : kReplacers) {
        for (const mode_t mode : {mode_t(0444), mode_t(0600), mode_t(0640)}) {
            QTemporaryDir dir;
            ASSERT_TRUE(QDir(dir.path()).mkdir("real"));
            const WString target = InFolder(dir, "real/Config.ini");
            const WString link = InFolder(dir, "Config.ini");
            ASSERT_TRUE(PutFileBytes(target, "old"));
            ASSERT_EQ(0, ::chmod(WStringToUtf8(target).c_str(), mode));
            ASSERT_EQ(0, ::symlink("real/Config.ini", WStringToUtf8(link).c_str()));

            EXPECT_TRUE(replacer.save(link, "new bytes")) << replacer.name << " " << mode;
            EXPECT_TRUE(QFileInfo(QString::fromStdString(WStringToUtf8(link))).isSymLink()) << replacer.name;
            EXPECT_EQ(GetFileBytes(target), "new bytes") << replacer.name << " " << mode;
            EXPECT_EQ(ModeOf(target), mode) << replacer.name;
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
                      QStringList({"Config.ini"}))
                << replacer.name;
            EXPECT_EQ(QDir(dir.filePath("real")).entryList(QDir::Files | QDir::Hidden), QStringList({"Config.ini"}))
                << replacer.name;
        }
    }
}

// A name of up to 255 bytes, whatever its characters, is saved and replaced;
// the temporary name is cut short, never the target's.
TEST(SafeSaveTest, NamesOfTheLongestLengthAreSavedAndReplaced)
{
    const std::string cjk = "\xE7\xB5\xB5";
    const std::string wide = "\xF0\x9F\x8E\xA8";
    std::string names[] = {std::string(251, 'a') + ".pdf", std::string(), std::string()};
    for (int i = 0; i < 83; ++i)
        names[1] += cjk;
    names[1] += ".pdf"; // 253 bytes
    for (int i = 0; i < 63; ++i)
        names[2] += wide;
    names[2] += ".ab"; // 255 bytes
    for (const auto& replacer : kReplacers) {
        for (const std::string& name : names) {
            ASSERT_LE(name.size(), 255u);
            QTemporaryDir dir;
            const WString path = InFolder(dir, name);
            EXPECT_TRUE(replacer.save(path, "first")) << replacer.name << " " << name.size();
            EXPECT_TRUE(replacer.save(path, "second")) << replacer.name << " " << name.size();
            EXPECT_EQ(GetFileBytes(path), "second") << replacer.name;
            EXPECT_EQ(CountSaved(dir), 1) << replacer.name;
        }
    }
    // A character of two units is cut whole.
    EXPECT_EQ(NameCutToFit(Utf8ToWString("ab" + wide + "c"), 5), u"ab");
    EXPECT_EQ(NameCutToFit(Utf8ToWString("ab" + wide + "c"), 6), Utf8ToWString("ab" + wide));
    EXPECT_EQ(NameCutToFit(Utf8ToWString(cjk + cjk), 5), Utf8ToWString(cjk));
}

// The descriptors the process holds open on files in the folder, the
// removed ones included.
int OpenFilesIn(const QTemporaryDir& dir)
{
    int count = 0;
    for (QDirIterator entries("/proc/self/fd", QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
         entries.hasNext();) {
        const QString target = QFileInfo(entries.next()).symLinkTarget();
        if (target.startsWith(dir.path() + "/"))
            ++count;
    }
    return count;
}

// A pipe at the destination is replaced without waiting for a writer to open
// it, and no replaced file stays open once the program has let it go: saving
// all day long runs out of no descriptors.
TEST(SafeSaveTest, ReplacingWaitsOnNoPipeAndKeepsNoReplacedFileOpen)
{
    for (const auto& replacer : kReplacers) {
        QTemporaryDir dir;
        const WString path = InFolder(dir, "pipe");
        ASSERT_EQ(0, ::mkfifo(WStringToUtf8(path).c_str(), 0600));
        EXPECT_TRUE(replacer.save(path, "bytes")) << replacer.name;
        EXPECT_EQ(GetFileBytes(path), "bytes") << replacer.name;
    }
    QTemporaryDir dir;
    const WString path = InFolder(dir, "saved.kzp");
    for (int n = 0; n < 64; ++n) {
        for (const auto& replacer : kReplacers)
            ASSERT_TRUE(replacer.save(path, std::string(4096, char('a' + n % 26)))) << replacer.name;
    }
    EXPECT_TRUE(WaitUntil([&dir] { return OpenFilesIn(dir) == 0; })) << OpenFilesIn(dir) << " still open";
}

} // namespace
} // namespace vask
