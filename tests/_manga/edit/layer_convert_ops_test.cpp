/*
 * Runs the layer conversions on small documents and checks which layers change kind, what the undo
 * step records and how pixel values carry over. Each test builds its layers, sets flags or pixels,
 * calls one conversion or more and reads the result back from the layers and the last undo record.
 * Kind 1 keeps its pixels in m_image1, kind 2 in m_image8 and kind 4 in m_image32; kind 5 is the
 * deeper colour kind and 6 a folder.
 */
#include "_manga/edit/layer_convert_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/edit_ops_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

class LayerConvertOpsTest : public EditOpsFixture {
protected:
    // A spec gives id, parent id (-1 for none) and kind, while current and marked are indexes from
    // 0, so id 3 sits at index 2.
    void Build(const std::vector<TLayerSpec>& specs, int32_t current, const std::vector<int32_t>& marked)
    {
        // The qualifier is needed: this overload hides the base one.
        EditOpsFixture::Build(64, 64, specs, current, marked);
    }
};

TEST_F(LayerConvertOpsTest, HiddenLockedAndMaskingLayersAreSkipped)
{
    // The current layer, index 3, is a target beside the marked ones, so its masking flag alone
    // must keep it at kind 2.
    Build({{1, -1, 4}, {2, -1, 4}, {3, -1, 4}, {4, -1, 2}}, 3, {0, 1, 2});
    Layer(0).SetVisible(false);
    Layer(1).SetLocked(true);
    Layer(3).SetMasking(true);
    ConvertLayersTo1(&m_edit);
    EXPECT_EQ("Layer (to 1bpp)", Last().caption);
    EXPECT_EQ((std::vector<int>{2}), Last().indexes);
    EXPECT_EQ(4, Layer(0).GetKind());
    EXPECT_EQ(4, Layer(1).GetKind());
    EXPECT_EQ(1, Layer(2).GetKind());
    EXPECT_EQ(2, Layer(3).GetKind());
}

TEST_F(LayerConvertOpsTest, AMarkedFolderConvertsItsContents)
{
    // Nothing is marked, so the current folder (id 3) is the target; index 3 lies outside it and
    // stays 4.
    Build({{1, 3, 4}, {2, 3, 1}, {3, -1, 6}, {4, -1, 4}}, 2, {});
    ConvertLayersTo8(&m_edit, false);
    EXPECT_EQ("Layer (to 8bpp)", Last().caption);
    EXPECT_EQ(2, Layer(0).GetKind());
    EXPECT_EQ(2, Layer(1).GetKind());
    EXPECT_EQ(6, Layer(2).GetKind());
    EXPECT_EQ(4, Layer(3).GetKind());
}

TEST_F(LayerConvertOpsTest, ToColourFollowsTheDocumentDepth)
{
    for (const int32_t mode : {0, 1}) {
        Build({{1, -1, 2}}, 0, {});
        m_doc.SetDepthMode(mode);
        ConvertLayersTo32(&m_edit);
        EXPECT_EQ("Layer (to 32bpp)", Last().caption);
        EXPECT_EQ(mode == 1 ? 5 : 4, Layer(0).GetKind());
    }
}

TEST_F(LayerConvertOpsTest, PerChannelConversionsTakeOnlyTheOtherColourKind)
{
    Build({{1, -1, 4}, {2, -1, 5}, {3, -1, 2}}, 2, {0, 1});
    ConvertLayersTo16PerChannel(&m_edit);
    EXPECT_EQ("Layer (to 16bit/ch)", Last().caption);
    // Index 1 is already kind 5 and index 2 is not colour, so neither is recorded.
    EXPECT_EQ((std::vector<int>{0}), Last().indexes);
    EXPECT_EQ(5, Layer(0).GetKind());
    EXPECT_EQ(2, Layer(2).GetKind());
    // Both colour layers are kind 5 by now, so both go back to 4.
    ConvertLayersTo8PerChannel(&m_edit);
    EXPECT_EQ("Layer (to 8bit/ch)", Last().caption);
    EXPECT_EQ(4, Layer(0).GetKind());
    EXPECT_EQ(4, Layer(1).GetKind());
}

TEST_F(LayerConvertOpsTest, ARedOneBitLayerBecomesFullDensity)
{
    Build({{1, -1, 1}}, 0, {});
    Layer(0).SetColor(0xFFFF0000u);
    Layer(0).m_image1.SetPixel(3, 4, TPixel1{1});
    ConvertLayersTo8(&m_edit, false);
    // The set pixel gives 255 whatever the layer's colour; red's own brightness does not thin it.
    EXPECT_EQ(255, Layer(0).m_image8.GetPixel(3, 4).m_v);
    EXPECT_EQ(0, Layer(0).m_image8.GetPixel(4, 4).m_v);
}

TEST_F(LayerConvertOpsTest, PureWhiteGivesNoInk)
{
    for (const bool toOneBit : {false, true}) {
        Build({{1, -1, 4}}, 0, {});
        // Opaque white, so the 0 expected below comes from the colour, not from the alpha.
        Layer(0).m_image32.SetPixel(5, 5, TPixel32{0xFFFFFFFFu});
        Layer(0).m_image32.SetPixel(6, 5, TPixel32{0xFF000000u});
        if (toOneBit) {
            ConvertLayersTo1(&m_edit);
            EXPECT_EQ(0, Layer(0).m_image1.GetPixel(5, 5).m_v);
            EXPECT_NE(0, Layer(0).m_image1.GetPixel(6, 5).m_v);
        } else {
            ConvertLayersTo8(&m_edit, false);
            EXPECT_EQ(0, Layer(0).m_image8.GetPixel(5, 5).m_v);
            EXPECT_EQ(255, Layer(0).m_image8.GetPixel(6, 5).m_v);
        }
    }
}

TEST_F(LayerConvertOpsTest, NothingToConvertRecordsNothingAndTheChecksFollow)
{
    Build({{1, -1, 1}, {2, -1, 7}}, 0, {1});
    EXPECT_FALSE(CanConvertLayersTo1(&m_view));
    // The kind 1 layer can still go to 8 bits, which makes the active session the reason for the
    // refusal below.
    EXPECT_TRUE(CanConvertLayersTo8(&m_view));
    EXPECT_FALSE(CanConvertLayersTo8PerChannel(&m_view));
    ConvertLayersTo1(&m_edit);
    ConvertLayersTo16PerChannel(&m_edit);
    EXPECT_EQ(0, m_undo.m_index);
    m_view.GetTransformSession()->SetActive(true);
    EXPECT_FALSE(CanConvertLayersTo8(&m_view));
    m_view.GetTransformSession()->SetActive(false);
}

} // namespace
} // namespace vask
