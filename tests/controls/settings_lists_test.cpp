// The list-like INI files of the settings folder, read from hand-written files.
#include "controls/settings_lists.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every test gets a fresh fixture and with it an empty temporary folder, removed afterwards.
class SettingsListsTest : public ::testing::Test
{
protected:
    // Each call overwrites the same list.ini, so a path returned earlier leads to the newest text.
    // The file object closes on return, which puts the bytes on disk before a reader opens the
    // path.
    QString Write(const std::string& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("list.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(SettingsListsTest, BrushSizesStopAtTheFirstGapAndSkipUnusableValues)
{
    // Groups are read from 0 upwards. With no [5] the size in [6] is lost, and with no [0] nothing
    // is read. A group that exists but holds nan, inf, text, zero or a negative number is skipped
    // without ending the list, and 5000 is cut to 2000.
    const struct {
        const char* text;
        std::vector<double> sizes;
    } cases[] = {
        {"[0]\nsize=1\n[1]\nsize=2.5\n[2]\nsize=3\n[3]\nsize=4\n[4]\nsize=5\n[6]\nsize=7\n", {1, 2.5, 3, 4, 5}},
        {"[1]\nsize=2\n", {}},
        {"", {}},
        {"[0]\nsize=nan\n[1]\nsize=-3\n[2]\nsize=0\n[3]\nsize=abc\n[4]\nsize=inf\n[5]\nsize=9\n", {9}},
        {"[0]\nsize=5000\n[1]\nsize=0.1\n", {2000, 0.1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readBrushSizeIni(Write(c.text)), c.sizes) << c.text;
}

TEST(SettingsListsDefaults, TwentyEightBrushSizesFromHalfToTwoThousand)
{
    const std::vector<double> sizes = defaultBrushSizes();
    // Stops the test on a wrong count, before index 11 is read.
    ASSERT_EQ(sizes.size(), 28u);
    EXPECT_EQ(sizes.front(), 0.5);
    EXPECT_EQ(sizes[11], 15.0);
    EXPECT_EQ(sizes.back(), 2000.0);
}

TEST_F(SettingsListsTest, PaletteEntriesStopAtTheFirstEntryWithoutAName)
{
    const std::vector<PaletteEntry> entries =
        readPaletteIni(Write("[0]\nname=Red\nr=255\ng=0\nb=0\n"
                             "[1]\nname=\"\"\nr=300\ng=128\nb=-1\n"
                             "[2]\nname=NONAME\nr=16\n"
                             "[3]\nr=1\ng=2\nb=3\n"
                             "[4]\nname=Late\nr=1\ng=2\nb=3\n"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_name, u"Red");
    EXPECT_EQ(entries[0].m_color, 0xFFFF0000u);
    EXPECT_EQ(entries[1].m_name, u"");
    // 300 - 256 is 44, or 0x2C, and -1 becomes 0xFF in the same way.
    EXPECT_EQ(entries[1].m_color, 0xFF2C80FFu) << "300 keeps its low 8 bits";
    EXPECT_EQ(entries[2].m_color, 0xFF100000u) << "missing components are 0";
}

TEST_F(SettingsListsTest, ColourHistoryReadsAtMostTheGivenCountNamedNoname)
{
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "[" + std::to_string(i) + "]\nr=" + std::to_string(i) + "\ng=1\nb=2\n";
    const std::vector<PaletteEntry> entries = readColorHistoryIni(Write(text), 256);
    ASSERT_EQ(entries.size(), 256u);
    EXPECT_EQ(entries[255].m_color, 0xFFFF0102u);
    EXPECT_EQ(entries[0].m_name, u"NONAME");
    // The red component decides whether an entry exists: [0] has none, so the list ends before
    // [1].
    EXPECT_TRUE(readColorHistoryIni(Write("[0]\ng=1\n[1]\nr=3\n"), 256).empty());
}

TEST_F(SettingsListsTest, BrushGroupsWithoutExpandAreExpandedAndStopAtAMissingName)
{
    // Starts with five groups to show that loading replaces the contents; a missing file below
    // likewise leaves the list empty.
    std::vector<vask::TBrushGroup> groups(5);
    loadBrushGroupIni(Write("[0]\nname=Ink\nexpand=false\n[1]\nname=Paint\n[2]\nexpand=true\n[3]\nname=Late\n"),
                      groups);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].m_name, u"Ink");
    EXPECT_FALSE(groups[0].m_expand);
    EXPECT_EQ(groups[1].m_name, u"Paint");
    EXPECT_TRUE(groups[1].m_expand);
    loadBrushGroupIni(m_dir.filePath(QStringLiteral("missing.ini")), groups);
    EXPECT_TRUE(groups.empty());
}

} // namespace
