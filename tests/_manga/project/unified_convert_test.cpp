/*
 * Turns classic brushes into unified ones and checks where each old setting lands. A test builds a
 * brush with MakeBrush, lets ConvertToUnified change it in place, and reads the result through
 * Block, which looks at the first block of m_unified. Expansion of project tips depends on a file
 * on disk, so the last test saves a small project into a temporary folder and points the brush
 * bitmap lookup there first. That folder setting outlives a single call, so CBitmapFolder resets
 * it when the test ends.
 */
#include "_manga/project/unified_convert.h"

#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

namespace vask {
namespace {

CBrushInfo MakeBrush(int32_t type, double alpha)
{
    CBrushInfo brush;
    brush.SetType(type);
    brush.m_alpha = alpha;
    return brush;
}

// Returns a reference into the brush, so the brush has to be a named object that outlives the use,
// not a temporary.
const TUnifiedTip& Block(const CBrushInfo& brush)
{
    return brush.m_unified.m_blocks[0];
}

TEST(UnifiedConvertTest, BlurProgramAndUnifiedStayAsTheyAre)
{
    // ConvertToUnified has to be a no-op for the types CanConvertToUnified refuses. The alpha is
    // 0.6 rather than 1.0 because conversion resets alpha to 1.0 for some other types, which would
    // go unnoticed here with 1.0.
    for (const int32_t type : {kBrushBlur, kBrushProgram, kBrushUnified}) {
        CBrushInfo brush = MakeBrush(type, 0.6);
        EXPECT_FALSE(CanConvertToUnified(brush));
        ConvertToUnified(brush);
        EXPECT_EQ(brush.GetType(), type);
        EXPECT_EQ(brush.m_alpha, 0.6);
    }
    for (const int32_t type : {kBrushPen, kBrushDot, kBrushPattern, kBrushLiquify})
        EXPECT_TRUE(CanConvertToUnified(MakeBrush(type, 1.0))) << type;
}

TEST(UnifiedConvertTest, PenAndAirBrush)
{
    // A pen keeps its opacity on the brush: alpha stays 0.6 and the tip is at 100 percent.
    CBrushInfo pen = MakeBrush(kBrushPen, 0.6);
    ConvertToUnified(pen);
    EXPECT_EQ(pen.GetType(), kBrushUnified);
    EXPECT_TRUE(pen.m_unified.IsDestMono());
    EXPECT_EQ(Block(pen).m_prioritizeAA, 1);
    EXPECT_EQ(Block(pen).m_tips.at(0).m_opacityPercent, 100);
    EXPECT_EQ(pen.m_alpha, 0.6);
    EXPECT_DOUBLE_EQ(Block(pen).GetInterval(), 0.05);

    // An air brush moves its opacity into the tip instead: 0.6 becomes 60 percent and the brush
    // alpha goes back to 1.0. Leaving 0.6 in both places would count the opacity twice.
    CBrushInfo air = MakeBrush(kBrushAir, 0.6);
    ConvertToUnified(air);
    EXPECT_TRUE(air.m_unified.IsDestMono());
    EXPECT_EQ(Block(air).m_prioritizeAA, 0);
    EXPECT_EQ(Block(air).m_tips.at(0).m_opacityPercent, 60);
    EXPECT_EQ(Block(air).m_tips.at(0).m_softEdge, 1);
    EXPECT_EQ(air.m_alpha, 1.0);
    EXPECT_EQ(Block(air).m_opacity, 1.0);
}

TEST(UnifiedConvertTest, WetAndMixingTypes)
{
    CBrushInfo wc = MakeBrush(kBrushWatercolor, 0.5);
    // The two values differ so that a swap would show: slot 0 has to arrive in m_wcMix and slot 1
    // in m_wcExt.
    wc.m_params.m_value[0] = 70;
    wc.m_params.m_value[1] = 30;
    ConvertToUnified(wc);
    EXPECT_TRUE(wc.m_unified.IsDestLayer());
    EXPECT_TRUE(Block(wc).IsMixWc());
    EXPECT_EQ(Block(wc).m_wcMix, 70);
    EXPECT_EQ(Block(wc).m_wcExt, 30);
    EXPECT_EQ(Block(wc).m_wcWater, 0);
    EXPECT_EQ(Block(wc).m_tips.at(0).m_opacityPercent, 50);
    EXPECT_EQ(wc.m_alpha, 1.0);

    // No parameters are set here, so the mix and water values of 100 come from the brush type
    // itself.
    CBrushInfo mix = MakeBrush(kBrushMix, 0.5);
    ConvertToUnified(mix);
    EXPECT_TRUE(Block(mix).IsMixWc());
    EXPECT_EQ(Block(mix).m_wcMix, 100);
    EXPECT_EQ(Block(mix).m_wcWater, 100);
    EXPECT_EQ(Block(mix).m_wcExt, 0);
    EXPECT_EQ(mix.m_alpha, 1.0);

    CBrushInfo finger = MakeBrush(kBrushFinger, 1.0);
    ConvertToUnified(finger);
    EXPECT_TRUE(Block(finger).IsMixSmudge());
    EXPECT_EQ(Block(finger).m_tips.at(0).m_softEdge, 1);

    CBrushInfo erase = MakeBrush(kBrushErase, 1.0);
    ConvertToUnified(erase);
    EXPECT_TRUE(erase.m_unified.GetEraser());
    EXPECT_TRUE(erase.m_unified.IsDestMono());
}

TEST(UnifiedConvertTest, ImageTypes)
{
    CBrushInfo bitmap = MakeBrush(kBrushBitmap, 1.0);
    // The interval is stored as a percentage: 50 becomes 0.5.
    bitmap.m_params.m_value[0] = 50;
    bitmap.m_params.m_value[4] = 0;
    ConvertToUnified(bitmap);
    EXPECT_DOUBLE_EQ(Block(bitmap).GetInterval(), 0.5);
    EXPECT_TRUE(Block(bitmap).m_tips.at(0).IsKindBmp());
    EXPECT_TRUE(Block(bitmap).IsStrokeColorMat());

    CBrushInfo scatter = MakeBrush(kBrushScatterWc, 0.4);
    // Slot i holds 10 + i, so an expected number names its source slot: 12 comes from slot 2, and
    // 16 and 17 come from slots 6 and 7.
    for (int i = 0; i < 8; ++i)
        scatter.m_params.m_value[i] = 10 + i;
    ConvertToUnified(scatter);
    EXPECT_EQ(Block(scatter).m_scatterEnabled, 1);
    EXPECT_EQ(Block(scatter).m_scatterTimes, 10.0);
    EXPECT_EQ(Block(scatter).m_scatterSizePer, 11.0);
    EXPECT_EQ(Block(scatter).m_scatterRandomPer, 12.0);
    EXPECT_EQ(Block(scatter).m_wcMix, 16);
    EXPECT_EQ(Block(scatter).m_wcExt, 17);
    EXPECT_EQ(Block(scatter).m_tips.at(0).m_opacityPercent, 40);
    EXPECT_TRUE(Block(scatter).IsStrokeColorFore());

    CBrushInfo roller = MakeBrush(kBrushRoller, 1.0);
    roller.m_params.m_value[0] = 1;
    ConvertToUnified(roller);
    EXPECT_TRUE(Block(roller).IsDrawRoller());
    EXPECT_TRUE(Block(roller).IsStrokeColorFore());
}

TEST(UnifiedConvertTest, TextureStaysEnabledOnlyWithATextureName)
{
    for (const bool named : {true, false}) {
        CBrushInfo brush = MakeBrush(kBrushPen, 1.0);
        if (named)
            brush.m_unified.m_blocks[0].m_textureFile = u"paper.kzp";
        ConvertToUnified(brush);
        EXPECT_EQ(Block(brush).IsTextureEnabled(), named);
    }
}

// The brush bitmap folder for a test, emptied after it.
class CBitmapFolder {
public:
    // m_dir is constructed before this body runs, so Path can already use it. The empty name
    // yields the folder with a trailing slash.
    CBitmapFolder() { SetBrushBitmapFolder(Path(u"")); }
    // The setting is cleared before m_dir is destroyed and removes the directory, so it doesn't go
    // on naming a deleted folder.
    ~CBitmapFolder() { SetBrushBitmapFolder(u""); }
    WString Path(const WString& name) const { return Utf8ToWString(m_dir.path().toStdString()) + u"/" + name; }

private:
    QTemporaryDir m_dir;
};

TEST(UnifiedConvertTest, ProjectTipsExpandToOneTipPerLayer)
{
    CBitmapFolder folder;
    {
        // The document keeps a pointer to env, so env is declared first and destroyed last.
        TDocEnv env;
        CMangaDoc doc(&env);
        doc.Reset(32, 32, 4);
        int32_t index = 0;
        // Three layers are added but four tips are expected below, so the document already has one
        // after Reset.
        for (int i = 0; i < 3; ++i)
            ASSERT_NE(doc.AddLayer32(&index, false, false), nullptr);
        TProjectSaveInfo info;
        ASSERT_TRUE(SaveProject(doc, folder.Path(u"four.KZP"), info));
    }
    CBrushInfo brush = MakeBrush(kBrushBitmap, 1.0);
    brush.m_unified.m_blocks[0].GetTipAt(0).SetFile(u"four.KZP");
    ConvertToUnified(brush);
    ASSERT_EQ(Block(brush).GetTipCount(), 4);
    // The original tip takes layer 0 and the added ones follow in layer order, with the same file
    // name.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Block(brush).m_tips[static_cast<size_t>(i)].m_layerIndex, i);
        EXPECT_EQ(Block(brush).m_tips[static_cast<size_t>(i)].m_file, u"four.KZP");
    }

    // A block stops at its most tips.
    CBrushInfo full = MakeBrush(kBrushBitmap, 1.0);
    TUnifiedTip& block = full.m_unified.m_blocks[0];
    block.GetTipAt(0).SetFile(u"four.KZP");
    // Called for its side effect: asking for this index grows the list to kMaxBlockTips - 1 tips.
    // One place is left, so of the four layers only layer 1 gets a new tip, after layer 0 took the
    // original one.
    block.GetTipAt(kMaxBlockTips - 2);
    ExpandProjectTips(full);
    EXPECT_EQ(block.GetTipCount(), kMaxBlockTips);
    EXPECT_EQ(block.m_tips.back().m_layerIndex, 1);

    // Image tips and missing projects add nothing.
    for (const WString& file : {WString(u"tip.png"), WString(u"missing.kzp")}) {
        // Neither file yields layers: one is a plain image, the other doesn't exist. The single
        // tip has to remain.
        CBrushInfo other = MakeBrush(kBrushBitmap, 1.0);
        other.m_unified.m_blocks[0].GetTipAt(0).SetFile(file);
        ExpandProjectTips(other);
        EXPECT_EQ(Block(other).GetTipCount(), 1);
    }
}

} // namespace
} // namespace vask
