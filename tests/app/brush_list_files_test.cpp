// The brush-list files of the settings folder: the XML lists and the legacy
// INI lists, read from hand-written files.
#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/core/text_encoding.h"
#include "controls/settings_lists.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests write small brush lists into a temporary folder, read them back, and check the
// brushes, the groups and the active index. Write turns a text into a fresh file. ReadOne builds
// on it for cases that need a single brush, putting the given keys behind a name in section 0. The
// XML test makes its list with the program's own writer and reads it through two readers, while
// the INI tests go through readBrushListIni. Googletest builds a new fixture per test, so each
// test has its own folder and its file numbers start again at 0.
class BrushListFilesTest : public ::testing::Test
{
protected:
    // Every file gets a name of its own: the settings reader caches a file by
    // path, size and modification second, so rewriting one name within a
    // second with text of the same length would read the old keys.
    QString Write(const std::string& text)
    {
        const QString path = m_dir.filePath(QStringLiteral("Brush%1.ini").arg(m_written++));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The file object closes and flushes when it goes out of scope at the return, so the
        // caller can read the path at once.
        file.write(text.data(), static_cast<qint64>(text.size()));
        return path;
    }

    // The one brush of a legacy file holding brush 0 with the given keys.
    vask::CBrushInfo ReadOne(const std::string& keys)
    {
        std::vector<vask::CBrushInfo> brushes;
        int active = -1;
        // The name is needed because a brush without one ends the list and the count would be 0.
        // The keys follow it and so land in section 0 too.
        EXPECT_EQ(readBrushListIni(Write("[0]\nname=B\n" + keys), brushes, active), 1) << keys;
        // The count check above does not stop the test, so an empty result must not reach front(),
        // which is undefined on an empty vector.
        return brushes.empty() ? vask::CBrushInfo() : brushes.front();
    }

    // Removes the folder and the files in it when the fixture is destroyed.
    QTemporaryDir m_dir;
    int m_written = 0;
};

TEST_F(BrushListFilesTest, WrittenListsReadBackWithGroupsActiveEntryAndScrollZero)
{
    std::vector<vask::CBrushInfo> brushes(3);
    brushes[0].m_name = u"Pen";
    brushes[1].SetType(vask::kBrushAir);
    brushes[1].m_name = u"Air";
    brushes[1].m_group = 1;
    brushes[2].m_name = u"Ink";
    brushes[2].m_group = 0;
    std::vector<vask::TBrushGroup> groups(2);
    groups[0].m_name = u"Inks";
    groups[0].m_expand = true;
    groups[1].m_name = u"Soft";
    const QString path = m_dir.filePath(QStringLiteral("BrushNew.xml"));
    ASSERT_TRUE(writeBrushListFile(path, brushes, groups, 2));

    std::vector<vask::CBrushInfo> read;
    std::vector<vask::TBrushGroup> readGroups;
    // Starts at 0 so that the 2 expected below can only come from the file.
    int active = 0;
    ASSERT_TRUE(readBrushListFile(path, read, readGroups, active));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(active, 2);
    EXPECT_TRUE(read[1].m_name == u"Air");
    EXPECT_EQ(read[1].GetType(), vask::kBrushAir);
    EXPECT_EQ(read[1].m_group, 1);
    EXPECT_EQ(read[2].m_group, 0);
    ASSERT_EQ(readGroups.size(), 2u);
    EXPECT_TRUE(readGroups[0].m_name == u"Inks");
    EXPECT_TRUE(readGroups[0].m_expand);
    EXPECT_FALSE(readGroups[1].m_expand);
    // The writer was given no scroll position. Starting from -1 shows that the reader itself sets
    // the 0.
    int scroll = -1;
    ASSERT_TRUE(vask::ReadBrushList(vask::FromQString(path), read, readGroups, active, scroll));
    EXPECT_EQ(scroll, 0);

    EXPECT_FALSE(readBrushListFile(m_dir.filePath(QStringLiteral("missing.xml")), read, readGroups, active));
}

TEST_F(BrushListFilesTest, LegacyListsEndAtTheFirstBrushWithoutAName)
{
    std::vector<vask::CBrushInfo> brushes;
    int active = -1;
    // Section 2 is absent, so reading stops there with two brushes, and D in section 3 is not
    // reached.
    EXPECT_EQ(readBrushListIni(Write("activeIndex=1\n[0]\nname=A\n[1]\nname=B\n[3]\nname=D\n"), brushes, active), 2);
    ASSERT_EQ(brushes.size(), 2u);
    EXPECT_TRUE(brushes[0].m_name == u"A");
    EXPECT_EQ(active, 1);
    // An index outside the brushes read (the file may be anyone's) selects the first.
    for (const char* index : {"2", "-1", "99999999999"}) {
        brushes.clear();
        // With two brushes the valid indexes are 0 and 1, so 2 is just past the end, and
        // 99999999999 does not fit a 32-bit int. The variable still holds 1 when the loop begins,
        // so the first 0 has to be set by this read.
        EXPECT_EQ(readBrushListIni(Write(std::string("activeIndex=") + index + "\n[0]\nname=A\n[1]\nname=B\n"),
                                   brushes, active), 2);
        EXPECT_EQ(active, 0) << index;
    }
    brushes.clear();
    EXPECT_EQ(readBrushListIni(Write("[0]\nname=A\n[2]\nname=C\n"), brushes, active), 1);

    brushes.clear();
    // A section with keys but no name does not count as a brush.
    EXPECT_EQ(readBrushListIni(Write("[0]\ntype=air\n"), brushes, active), 0);
    EXPECT_EQ(active, 0);
    // A missing file reads as an empty list, with the same result as a file without brushes.
    EXPECT_EQ(readBrushListIni(m_dir.filePath(QStringLiteral("none.ini")), brushes, active), 0);
    EXPECT_TRUE(brushes.empty());
}

TEST_F(BrushListFilesTest, LegacyTypesAreCaseSensitiveAndGammaIsClamped)
{
    // Gamma is held between 0.2 and 4: 9 becomes 4, 0.05 becomes 0.2 and 2.5 stays. NaN compares
    // false with both limits, so it needs its own handling and gives the default 1. "Water" with a
    // capital is an unknown type and falls back to the pen.
    const struct {
        const char* keys;
        int type;
        double control;
    } cases[] = {
        {"type=pen\n", vask::kBrushPen, 1.0},
        {"type=Water\n", vask::kBrushPen, 1.0},
        {"type=water\n", vask::kBrushWatercolor, 1.0},
        {"type=bitmapWc\n", vask::kBrushBitmapWc, 1.0},
        {"type=scattermix\npGamma=9\n", vask::kBrushScatterMix, 4.0},
        {"pGamma=0.05\n", vask::kBrushPen, 0.2},
        {"pGamma=2.5\n", vask::kBrushPen, 2.5},
        {"pGamma=nan\n", vask::kBrushPen, 1.0},
    };
    for (const auto& c : cases) {
        const vask::CBrushInfo brush = ReadOne(c.keys);
        EXPECT_EQ(brush.GetType(), c.type) << c.keys;
        EXPECT_DOUBLE_EQ(brush.m_control, c.control) << c.keys;
    }
}

TEST_F(BrushListFilesTest, LegacyKeysFillTheBrushAndAbsentOnesKeepTheDefaults)
{
    const vask::CBrushInfo defaults;
    const vask::CBrushInfo plain = ReadOne("min=0.25\nopacity=0.5\npSize=true\nblend=nonsense\n");
    EXPECT_EQ(plain.m_R, defaults.m_R);
    // Without a width key the current size still follows the default maximum size.
    EXPECT_EQ(plain.m_curR, defaults.m_R);
    EXPECT_DOUBLE_EQ(plain.m_minR, 0.25);
    EXPECT_DOUBLE_EQ(plain.m_alpha, 0.5);
    // An unknown blend name gives mode 1.
    EXPECT_EQ(plain.m_blend, 1);
    EXPECT_TRUE(plain.m_unified.m_blocks[0].m_sizeControl.m_enabled[vask::kInputPressure]);

    // Values outside the brush record's ranges are brought inside them.
    const vask::CBrushInfo huge = ReadOne("width=1e300\nmin=-2\nopacity=7\n");
    // 1e300 is finite and is cut to the largest size, whereas the infinite width further down is
    // ignored and leaves the default.
    EXPECT_EQ(huge.m_R, vask::kMaxBrushSize);
    EXPECT_EQ(huge.m_curR, vask::kMaxBrushSize);
    EXPECT_EQ(huge.m_minR, 0.0);
    EXPECT_EQ(huge.m_alpha, 1.0);
    EXPECT_EQ(ReadOne("width=inf\n").m_R, defaults.m_R);

    const vask::CBrushInfo sized = ReadOne("width=42\ngroup=2\nstabilizer=7\n");
    EXPECT_EQ(sized.m_R, 42.0);
    EXPECT_EQ(sized.m_curR, 42.0);
    EXPECT_EQ(sized.m_group, 2);
    EXPECT_EQ(sized.m_correction, 7);

    // A fade set switched on by the old key, without "pp".
    const vask::TPressureShaping faded = ReadOne("iriNuki=true\n").m_shaping;
    // The old key alone turns post-processing on and sets both fade lengths to 0.5.
    EXPECT_TRUE(faded.m_pp);
    EXPECT_EQ(faded.m_fadeInLen, 0.5);
    EXPECT_EQ(faded.m_fadeOutLen, 0.5);
    EXPECT_EQ(faded.m_fadeFunc, vask::kFadeSmooth);
    EXPECT_EQ(faded.m_inkPoolInLen, 0.0);
    // Post-processing values are read only while it is on.
    const vask::TPressureShaping off = ReadOne("iriNuki=true\npp=false\nppStylus=0.3\n").m_shaping;
    // An explicit pp=false wins over the old key, and the 0.3 is then skipped, leaving the
    // multiplier at 1.
    EXPECT_FALSE(off.m_pp);
    EXPECT_EQ(off.m_stylusMul, 1.0);
    const vask::TPressureShaping on = ReadOne("pp=true\nppStylus=0.3\nppPoolCurve=linear\n").m_shaping;
    EXPECT_EQ(on.m_stylusMul, 0.3);
    EXPECT_EQ(on.m_inkFunc, vask::kInkLinear);

    // File names only for the types that use them.
    const vask::CBrushInfo stamp = ReadOne("type=bitmap\nbitmapFile=tip.png\ntextureFile=t.png\ntextureEffect=0.2\n");
    EXPECT_TRUE(stamp.m_unified.m_blocks[0].m_tips[0].m_file == u"tip.png");
    EXPECT_TRUE(stamp.m_unified.m_blocks[0].m_textureFile == u"t.png");
    EXPECT_DOUBLE_EQ(stamp.m_unified.m_blocks[0].m_textureEffect, 0.2);
    const vask::CBrushInfo pen = ReadOne("bitmapFile=tip.png\ntextureEffect=0.2\n");
    // A pen may have no tip at all, so the count is tested before tip 0 is touched.
    EXPECT_TRUE(pen.m_unified.m_blocks[0].GetTipCount() == 0 || pen.m_unified.m_blocks[0].m_tips[0].m_file.empty());
    EXPECT_EQ(pen.m_unified.m_blocks[0].m_textureEffect, defaults.m_unified.m_blocks[0].m_textureEffect);

    // A script brush has as many options as keys; other types clamp theirs.
    const vask::CBrushInfo script = ReadOne("type=program\nscript=a.bs\noption=5\noption2=6\noption3=7\n");
    EXPECT_TRUE(script.m_params.m_scriptFile == u"a.bs");
    // The keys option, option2 and option3 fill values 0, 1 and 2, so the last one, 7, sits at
    // index 2.
    EXPECT_EQ(script.m_params.m_count, 3);
    EXPECT_EQ(script.m_params.m_value[2], 7);
    const vask::CBrushInfo blur = ReadOne("type=blur\noption=100000\n");
    EXPECT_EQ(blur.m_params.m_value[0], blur.m_params.m_max[0]);
}

} // namespace
