/*
 * Checks the functions that split paths into name, extension and folder, and the one that finds an
 * unused file name. The splitting tests compare strings, though folders of relative paths depend
 * on the current directory. The unique-name tests work on real files in a temporary folder,
 * because the search also creates the file it settles on. The last test reads the report of
 * TestPathFunctions by position and compares it with the same splitting functions.
 */
#include "_manga/core/file_path.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"

namespace vask {
namespace {

struct TPathCase {
    const char16_t* path;
    const char16_t* expected;
};

TEST(PathPartsTest, FileName)
{
    const TPathCase cases[] = {
        {u"/a/b/c.png", u"c.png"},
        {u"/a/b/", u""},
        {u"c.png", u"c.png"},
        {u"/a.b/c", u"c"},
        {u"/a/\u7D75.PnG", u"\u7D75.PnG"},
    };
    for (const TPathCase& c : cases) {
        EXPECT_EQ(WString(c.expected), GetFileName(c.path)) << WStringToUtf8(c.path);
    }
}

TEST(PathPartsTest, ExtensionIsFromTheFileNamesLastDot)
{
    // A dot in a folder name does not count, a leading dot makes the whole name the extension, and
    // a trailing dot is an extension of its own.
    const TPathCase cases[] = {
        {u"/a/b/c.png", u".png"},
        {u"/a.b/c", u""},
        {u"/d/x.tar.gz", u".gz"},
        {u"/d/.hidden", u".hidden"},
        {u"/d/name.", u"."},
        {u"/d/", u""},
        {u"pic.PnG", u".PnG"},
    };
    for (const TPathCase& c : cases) {
        EXPECT_EQ(WString(c.expected), GetFileExt(c.path)) << WStringToUtf8(c.path);
    }
    EXPECT_EQ(WString(u".png"), GetFileExtLower(u"/d/pic.PnG"));
    EXPECT_EQ(WString(u"/"), GetPathSeparator());
}

TEST(PathPartsTest, ReplaceFileExtOnlyReplacesAnExistingExtension)
{
    struct TCase {
        const char16_t* path;
        const char16_t* extension;
        const char16_t* expected;
    };
    // The new extension brings its own dot, and an empty one removes the old. "name." counts as
    // having an extension and gets a new one, while a name without a dot comes back unchanged.
    const TCase cases[] = {
        {u"/d/x.tar.gz", u".zip", u"/d/x.tar.zip"},
        {u"/a.b/c", u".png", u"/a.b/c"},
        {u"/d/", u".png", u"/d/"},
        {u"/d/x.png", u"", u"/d/x"},
        {u"x.png", u".kzp", u"x.kzp"},
        {u"/d/name.", u".txt", u"/d/name.txt"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(WString(c.expected), ReplaceFileExt(c.path, c.extension)) << WStringToUtf8(c.path);
    }
}

TEST(PathPartsTest, FolderIsAbsoluteWithOneTrailingSlash)
{
    EXPECT_EQ(WString(u"/a/b/"), GetFileFolder(u"/a/b/c.png"));
    EXPECT_EQ(WString(u"/"), GetFileFolder(u"/c.png"));
    // A relative path is resolved against the current directory, so the expected value is built at
    // run time.
    EXPECT_EQ(FromQString(QDir::currentPath() + "/"), GetFileFolder(u"c.png"));
    EXPECT_EQ(FromQString(QDir::currentPath() + "/sub/"), GetFileFolder(u"sub/c.png"));
}

// GoogleTest builds a new fixture for each test, so each one starts with an empty folder, and
// QTemporaryDir deletes it at the end.
class UniqueNameTest : public ::testing::Test {
protected:
    WString Path(const char* name) const { return FromQString(m_dir.filePath(name)); }

    void Touch(const char* name) const
    {
        QFile file(m_dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    QTemporaryDir m_dir;
};

TEST_F(UniqueNameTest, AFreePathIsItselfAndIsClaimed)
{
    const WString path = Path("pic.png");
    EXPECT_EQ(path, MakeUniqueFileName(path));
    EXPECT_TRUE(FileExists(path));
    // The returned name is claimed by creating an empty file, so a later call cannot be given the
    // same one.
    EXPECT_EQ(0, GetFileLength(path));
}

TEST_F(UniqueNameTest, NumbersFromTwoUntilFree)
{
    Touch("pic.png");
    Touch("pic_2.png");
    EXPECT_EQ(Path("pic_3.png"), MakeUniqueFileName(Path("pic.png")));
    // The same request now gives _4, because the call before it created pic_3.png. The number goes
    // before the last extension only, as x.tar_2.gz shows.
    EXPECT_EQ(Path("pic_4.png"), MakeUniqueFileName(Path("pic.png")));
    Touch("notes");
    EXPECT_EQ(Path("notes_2"), MakeUniqueFileName(Path("notes")));
    Touch("x.tar.gz");
    EXPECT_EQ(Path("x.tar_2.gz"), MakeUniqueFileName(Path("x.tar.gz")));
}

TEST_F(UniqueNameTest, AFolderOrADanglingLinkIsNotFree)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("taken"));
    EXPECT_EQ(Path("taken_2"), MakeUniqueFileName(Path("taken")));
    // Creating through the link would make a file wherever it points.
    ASSERT_TRUE(QFile::link(m_dir.filePath("target.png"), m_dir.filePath("link.png")));
    EXPECT_EQ(Path("link_2.png"), MakeUniqueFileName(Path("link.png")));
    // QFile::exists follows links, so this looks at the target itself and shows that nothing was
    // created through the link.
    EXPECT_FALSE(QFile::exists(m_dir.filePath("target.png")));
}

TEST_F(UniqueNameTest, NoNameInAMissingFolder)
{
    // An empty string reports failure: no file can be created in a folder that does not exist.
    EXPECT_EQ(WString(), MakeUniqueFileName(Path("missing/pic.png")));
}

TEST(TestPathFunctionsTest, ListsEverySampleAndTheLowerCaseSample)
{
    const std::vector<WString> lines = TestPathFunctions();
    ASSERT_EQ(4u * 13u + 5u, lines.size());
    const WString rule(37, u'=');
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = i * 13;
        EXPECT_EQ(rule, lines[at]);
        EXPECT_EQ(WString(u"Path ->"), lines[at + 1]);
        EXPECT_EQ(GetFileName(lines[at + 2]), lines[at + 5]);
        EXPECT_EQ(GetFileFolder(lines[at + 2]), lines[at + 8]);
        EXPECT_EQ(WString(u"GetFileExt ->"), lines[at + 10]);
        EXPECT_EQ(GetFileExt(lines[at + 2]), lines[at + 11]);
    }
    EXPECT_EQ(rule, lines[52]);
    EXPECT_EQ(WString(u"Source String ->"), lines[53]);
    EXPECT_EQ(WString(u"GetLower ->"), lines[55]);
    EXPECT_EQ(GetLower(lines[54]), lines[56]);
    // The sample has to contain upper-case letters, otherwise the comparison with GetLower above
    // would prove nothing.
    EXPECT_NE(lines[54], lines[56]);
}

} // namespace
} // namespace vask
