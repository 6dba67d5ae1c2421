/*
 * Writes brush lists to an XML file and reads them back, checking the exact bytes, the repair of
 * bad indices and what survives a failure. Most reading tests hand a short text to the fixture,
 * which stores it as the list file and reads it into its own members. The members start from known
 * values, so a test can tell what the reader set from what it left. The saving tests go through
 * the real writer, one of them with a hook that makes the save fail.
 */
#include "_manga/brush/brush_list.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_presets.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"

#include "tests/support/file_bytes.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vask {
namespace {

using TPresetFunc = void (*)(CBrushInfo&, const WString&);



CBrushInfo MakePreset(TPresetFunc preset, const WString& name)
{
    CBrushInfo brush;
    preset(brush, name);
    return brush;
}

// Every preset position of the default lists, both textured erasers and
// one brush of each unified preset, some of them in groups.
std::vector<CBrushInfo> MakeDefaultList()
{
    const struct {
        TPresetFunc preset;
        const char16_t* name;
    } presets[] = {
        {PresetPen, u"Pen"}, {PresetPenFade, u"Pen (Fade In/Out)"}, {PresetPencil, u"Pencil"},
        {PresetPencilCanvas, u"Pencil (Canvas)"}, {PresetPencilSketch, u"Pencil (Sketchbook)"},
        {PresetEraser, u"Eraser"}, {PresetAirBrush, u"AirBrush"}, {PresetAirBrushLarge, u"AirBrush"},
        {PresetWatercolor, u"Watercolor"}, {PresetWatercolorBleeding, u"Watercolor (Bleeding)"},
        {PresetBlur, u"Blur"}, {PresetSmudge, u"Smudge"}, {PresetMix, u"Mix"}, {PresetMix2, u"Mix2"},
        {PresetEdgePen, u"Edge Pen"}, {PresetEdgePen2, u"Edge Pen2"}, {PresetFlatBrush, u"Flat Brush"},
        {PresetLeaf, u"Leaf"}, {PresetLeaf2, u"Leaf2"}, {PresetFlower, u"Flower"}, {PresetParticle, u"Particle"},
        {PresetStar, u"Star"}, {PresetStar2, u"Star2"}, {PresetStar3, u"Star3"}, {PresetStalk, u"Stalk"},
        {PresetStalk2, u"Stalk2"}, {PresetStalk3, u"Stalk3"}, {PresetArrow, u"Arrow"}, {PresetRaimon, u"Raimon"},
        {PresetBitmap, u"Quillmoss"}, {PresetPattern, u"Quillmoss2"}, {PresetRoller, u"Quillmoss3"},
        {PresetEraserCanvas, u"Eraser (Canvas)"}, {PresetEraserSketch, u"Eraser (Sketchbook)"},
    };
    std::vector<CBrushInfo> list;
    // Brushes that use a tip image get a made-up file name so that this attribute is saved as
    // well. The list tests never load the images, so the files need not exist.
    for (const auto& p : presets) {
        list.push_back(MakePreset(p.preset, p.name));
        if (list.back().UsesTipImage())
            list.back().m_unified.m_blocks[0].m_tips[0].m_file = u"bb_" + WString(p.name) + u".png";
    }
    CBrushInfo marker;
    marker.SetTypeProgram();
    marker.m_name = u"Marker";
    marker.m_params.m_scriptFile = u"marker.bs";
    list.push_back(marker);
    // These functions set up the whole brush, including its name, and so do not go through
    // MakePreset.
    for (void (*make)(CBrushInfo&) : {MakeUnifiedColorMix, MakeUnifiedMarker, MakeUnifiedMarkerMix, MakeUnifiedSmudge,
                                      MakeUnifiedBlur, MakeUnifiedBenchmark}) {
        CBrushInfo brush;
        make(brush);
        list.push_back(brush);
    }
    // Every fifth brush joins a group, in the order 0, 1, 2, 0 and so on; the rest stay at -1. A
    // reader therefore needs three groups, or it would reset some of the indices.
    for (size_t i = 0; i < list.size(); i += 5)
        list[i].m_group = static_cast<int32_t>(i / 5 % 3);
    return list;
}

class BrushListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_path = Utf8ToWString(m_dir.path().toStdString()) + u"/BrushNew.xml";
    }
    // The hook is global, so it is removed even after a failed test; left in place it would make
    // later saves fail.
    void TearDown() override { SetSaveFaultHook(nullptr); }

    // Reads the text as a list file into lists that start with one group.
    bool ReadText(const std::string& text)
    {
        EXPECT_TRUE(PutFileBytes(m_path, text));
        // The groups and indices are set afresh for each text, but m_brushes keeps what the
        // previous read left. The value -5 marks an index that the reader did not touch.
        m_groups = {TBrushGroup{true, u"kept"}};
        m_active = -5;
        m_scroll = -5;
        return ReadBrushList(m_path, m_brushes, m_groups, m_active, m_scroll);
    }

    QTemporaryDir m_dir;
    WString m_path;
    std::vector<CBrushInfo> m_brushes;
    std::vector<TBrushGroup> m_groups;
    int m_active = 0;
    int m_scroll = 0;
};

TEST_F(BrushListTest, EmptyListWithTwoGroups)
{
    const std::vector<TBrushGroup> groups = {{true, u"Inks"}, {false, u"Tones & dots"}};
    // The active index is written as given, although the list has no brush 3; it is the reader
    // that corrects it.
    ASSERT_TRUE(WriteBrushList(m_path, {}, groups, 3, 0));
    EXPECT_EQ(GetFileBytes(m_path), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                                   "<Root>\n"
                                   "    <Brushes />\n"
                                   "    <Groups>\n"
                                   "        <Group name=\"Inks\" expand=\"true\" />\n"
                                   "        <Group name=\"Tones &amp; dots\" expand=\"false\" />\n"
                                   "    </Groups>\n"
                                   "    <Active index=\"3\" scrollPos=\"0\" />\n"
                                   "    <Version ver=\"1\" />\n"
                                   "</Root>\n");
    // Two leftover brushes make sure that reading an empty list clears the vector and does not
    // just add nothing.
    m_brushes.resize(2);
    std::vector<TBrushGroup> read;
    // False here means that no brush was read. The groups of the file are taken over all the same.
    EXPECT_FALSE(ReadBrushList(m_path, m_brushes, read, m_active, m_scroll));
    EXPECT_TRUE(m_brushes.empty());
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(read[0].m_expand);
    EXPECT_EQ(read[1].m_name, u"Tones & dots");
    EXPECT_FALSE(read[1].m_expand);
    EXPECT_EQ(m_active, 0); // no brush at index 3
}

TEST_F(BrushListTest, DefaultListRoundTripsByteForByte)
{
    const std::vector<CBrushInfo> list = MakeDefaultList();
    // Three groups match the indices 0 to 2 given out by MakeDefaultList.
    const std::vector<TBrushGroup> groups = {{true, u"A"}, {false, u"B"}, {true, u"C"}};
    ASSERT_TRUE(WriteBrushList(m_path, list, groups, 7, 0));
    // The bytes are kept in memory because the second write goes to the same path.
    const std::string first = GetFileBytes(m_path);
    for (const char* part : {"uPoints=\"0 0 0.5 0.2 1 1\"", "texFile=\"preset_noise.kzp\"", "ppFadeFunc=\"smooth\"",
                             "uStrokeMix=\"smudge\"", "type=\"program\" name=\"Marker\"", "option7=\"70\""}) {
        EXPECT_NE(first.find(part), std::string::npos) << part;
    }

    std::vector<CBrushInfo> brushes;
    std::vector<TBrushGroup> readGroups;
    ASSERT_TRUE(ReadBrushList(m_path, brushes, readGroups, m_active, m_scroll));
    ASSERT_EQ(brushes.size(), list.size());
    EXPECT_EQ(m_active, 7);
    // Writing back what was read exposes any value that is lost or formatted differently on the
    // way.
    ASSERT_TRUE(WriteBrushList(m_path, brushes, readGroups, m_active, m_scroll));
    EXPECT_EQ(GetFileBytes(m_path), first);
    // A value the writer leaves out would be missing from both files and so compare equal; type
    // and group are therefore checked against the brushes themselves.
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(brushes[i].GetType(), list[i].GetType()) << i;
        EXPECT_EQ(brushes[i].m_group, list[i].m_group) << i;
    }
}

TEST_F(BrushListTest, GroupIndicesOutsideTheGroupsBecomeNone)
{
    // With three groups the valid indices are 0 to 2, so 5 and -3 fall to -1 while 2 is kept. The
    // groups follow the brushes in the file, so the bounds depend on an element that comes later.
    const std::string text = "<Root><Brushes><Brush group=\"5\"/><Brush group=\"-1\"/><Brush group=\"-3\"/>"
                             "<Brush group=\"2\"/></Brushes><Groups><Group name=\"a\" expand=\"TRUE\"/><Group/>"
                             "<Group/></Groups><Active index=\"3\" scrollPos=\"40\"/></Root>";
    EXPECT_TRUE(ReadText(text));
    ASSERT_EQ(m_brushes.size(), 4u);
    EXPECT_EQ(m_brushes[0].m_group, -1);
    EXPECT_EQ(m_brushes[1].m_group, -1);
    EXPECT_EQ(m_brushes[2].m_group, -1);
    EXPECT_EQ(m_brushes[3].m_group, 2);
    ASSERT_EQ(m_groups.size(), 3u);
    // The comparison with "true" minds the case, so "TRUE" leaves the group closed.
    EXPECT_FALSE(m_groups[0].m_expand);
    EXPECT_EQ(m_groups[0].m_name, u"a");
    EXPECT_EQ(m_active, 3);
    EXPECT_EQ(m_scroll, 40);

    // Without "Groups" the groups in memory stay and still bound the indices.
    EXPECT_TRUE(ReadText("<Root><Brushes><Brush group=\"0\"/><Brush group=\"1\"/></Brushes></Root>"));
    ASSERT_EQ(m_groups.size(), 1u);
    EXPECT_EQ(m_groups[0].m_name, u"kept");
    EXPECT_EQ(m_brushes[0].m_group, 0);
    // The single group kept in memory allows index 0 only.
    EXPECT_EQ(m_brushes[1].m_group, -1);
}

TEST_F(BrushListTest, ActiveIndex)
{
    EXPECT_TRUE(ReadText("<Root><Brushes><Brush/></Brushes><Active index=\"x\" scrollPos=\"9\"/></Root>"));
    EXPECT_EQ(m_active, 0);
    EXPECT_EQ(m_scroll, -5); // the step ended at the malformed index
    EXPECT_TRUE(ReadText("<Root><Brushes><Brush/><Brush/></Brushes><Active index=\"1\" scrollPos=\"y\"/></Root>"));
    // The index is read before the scroll position, so a malformed scroll position does not undo
    // it.
    EXPECT_EQ(m_active, 1);
    EXPECT_TRUE(ReadText("<Root><Brushes><Brush/></Brushes><Active index=\"-2\"/></Root>"));
    // A negative index is replaced by 0. A missing scroll position counts as 0 too, unlike the
    // malformed index above, which leaves the old one.
    EXPECT_EQ(m_active, 0);
    EXPECT_EQ(m_scroll, 0);
}

TEST_F(BrushListTest, LayoutVersionOfTheList)
{
    const std::string brushes = "<Brushes><Brush type=\"scatter\" option3=\"1\"/></Brushes>";
    EXPECT_TRUE(ReadText("<Root>" + brushes + "</Root>"));
    // Without a version the options are taken as an older layout and converted: option3 of 1 shows
    // up as 100 in value 5. With version 1 it goes straight into value 3.
    EXPECT_EQ(m_brushes[0].m_params.m_value[5], 100);
    EXPECT_TRUE(ReadText("<Root>" + brushes + "<Version ver=\"1\"/></Root>"));
    EXPECT_EQ(m_brushes[0].m_params.m_value[3], 1);
    EXPECT_TRUE(ReadText("<Root>" + brushes + "<Version ver=\"one\"/></Root>"));
    // A version that is not a number is treated like a missing one. The element stands after the
    // brushes, yet decides how they are read.
    EXPECT_EQ(m_brushes[0].m_params.m_value[5], 100);
}

TEST_F(BrushListTest, FailuresLeaveTheLists)
{
    m_brushes.resize(3);
    EXPECT_FALSE(ReadText("<Other><Brushes><Brush/></Brushes></Other>"));
    EXPECT_FALSE(ReadText("<Root><Brushes>"));
    // Neither a foreign root nor broken XML touches the brushes or the groups.
    EXPECT_EQ(m_brushes.size(), 3u);
    EXPECT_EQ(m_groups.size(), 1u);
    // The active index is the exception: it becomes 0, not the -5 set before, even when the read
    // fails.
    EXPECT_EQ(m_active, 0);
    std::vector<TBrushGroup> groups;
    EXPECT_FALSE(ReadBrushList(m_path + u"x", m_brushes, groups, m_active, m_scroll));
    EXPECT_EQ(m_brushes.size(), 3u);

    // Brushes that all fail to read replace the list as far as they were read.
    EXPECT_FALSE(ReadText("<Root><Brushes><Brush name=\"a\" R=\"x\"/></Brushes></Root>"));
    // The brush with the bad radius stays in the list with the name that was read before the
    // error, although the result is false.
    ASSERT_EQ(m_brushes.size(), 1u);
    EXPECT_EQ(m_brushes[0].m_name, u"a");
}

// Serves as the save hook; returning false makes the save count as failed.
bool FailSave(const WString&)
{
    return false;
}

TEST_F(BrushListTest, InterruptedSaveKeepsThePreviousFile)
{
    ASSERT_TRUE(WriteBrushList(m_path, MakeDefaultList(), {}, 0, 0));
    const std::string before = GetFileBytes(m_path);
    SetSaveFaultHook(FailSave);
    // The empty list would give a much shorter file, so any partial replacement would show in the
    // comparison.
    EXPECT_FALSE(WriteBrushList(m_path, {}, {}, 0, 0));
    EXPECT_EQ(GetFileBytes(m_path), before);
    // The temporary file beside the target must be gone too, not left behind by the failed save.
    EXPECT_FALSE(FileExists(m_path + u".tmp"));
}

} // namespace
} // namespace vask
