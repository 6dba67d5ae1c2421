#include "platform/color_directory.h"

#include "_manga/core/text_encoding.h"
#include "tests/support/scoped_env.h"

#include <gtest/gtest.h>

#include <set>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vask {
namespace {

namespace fs = std::filesystem;

// A scratch tree that is the only data folder, with no home.
class ColorDirectoryTest : public ::testing::Test
{
protected:
    ColorDirectoryTest()
    {
        char name[] = "/tmp/color_directory_XXXXXX";
        m_root = fs::canonical(mkdtemp(name)).string();
    }
    ~ColorDirectoryTest() override
    {
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    void touch(const std::string& relative)
    {
        const fs::path path = m_root + "/" + relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path.string()) << "x";
    }

    std::vector<std::string> found() const
    {
        std::vector<std::string> names;
        for (const WString& path : FindSystemColorProfiles())
            names.push_back(WStringToUtf8(path).substr(m_root.size() + 1));
        return names;
    }

    std::string m_root;
    CScopedEnv m_home{"HOME", ""};
    CScopedEnv m_dataHome{"XDG_DATA_HOME", "relative/is/ignored"};
};

TEST_F(ColorDirectoryTest, SearchStopsBelowTheDepthLimitAndTakesOnlyProfileFiles)
{
    const CScopedEnv dataDirs("XDG_DATA_DIRS", "relative:" + m_root + "/a:" + m_root + "/b");
    std::string folder = "a/icc";
    for (int depth = 0; depth <= kColorFolderDepth + 1; ++depth) {
        touch(folder + "/p" + std::to_string(depth) + ".icc");
        folder += "/d";
    }
    touch("b/color/icc/x.icc.txt");
    touch("b/color/icc/y.Icm");
    touch("b/color/icc/z.icc/inner.icm");
    // Names in order: a folder's "d" comes before its "p" file.
    std::vector<std::string> expected;
    folder = "a/icc";
    for (int depth = 0; depth <= kColorFolderDepth; ++depth) {
        expected.insert(expected.begin(), folder + "/p" + std::to_string(depth) + ".icc");
        folder += "/d";
    }
    expected.push_back("b/color/icc/y.Icm");
    expected.push_back("b/color/icc/z.icc/inner.icm");
    EXPECT_EQ(found(), expected);
}

// A colour folder that links to a huge tree (the file system's root, the
// home folder) must not make the start walk all of it: the search stops
// after kColorFolderLimit folders, the top folders counted.
TEST_F(ColorDirectoryTest, SearchOfAHugeTreeStopsAtTheFolderLimit)
{
    const CScopedEnv dataDirs("XDG_DATA_DIRS", m_root + "/a:" + m_root + "/b");
    for (int i = 0; i < kColorFolderLimit + 50; ++i)
        touch("a/icc/f" + std::to_string(10000 + i) + "/p.icc");
    touch("b/icc/late.icc");
    EXPECT_EQ(found().size(), static_cast<size_t>(kColorFolderLimit - 1));

    fs::create_directories(m_root + "/c/icc");
    fs::create_directory_symlink("/", m_root + "/c/icc/everything");
    const CScopedEnv rootLinked("XDG_DATA_DIRS", m_root + "/c");
    // A link to the root is searched no further than the limit's folders,
    // whatever lies below it.
    std::set<WString> folders;
    for (const WString& profile : FindSystemColorProfiles())
        folders.insert(profile.substr(0, profile.find_last_of(u'/')));
    EXPECT_LE(folders.size(), static_cast<size_t>(kColorFolderLimit));
}

TEST_F(ColorDirectoryTest, NoFolderGivesNoProfiles)
{
    const CScopedEnv dataDirs("XDG_DATA_DIRS", m_root + "/missing");
    EXPECT_TRUE(FindSystemColorProfiles().empty());
    WString folder = u"unchanged";
    EXPECT_FALSE(GetSystemColorDirectory(folder));
    EXPECT_EQ(folder, u"unchanged");
}

} // namespace
} // namespace vask
