// The gradation operation on a small 32-bit layer: refusals, the position
// laws seen through the written alpha, the selection's weight and the undo
// rectangle.
#include "_manga/edit/gradation.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

struct TGradationFixture {
    explicit TGradationFixture(int32_t mode = 2, int32_t shape = 0, int32_t spread = 0)
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, 4}});
        m_doc.SnapshotCurrentLayer();
        Env().SetForeColor(0xFF102030u);
        Env().m_gradOption1 = mode;
        Env().m_gradOption2 = shape;
        Env().m_gradOption3 = spread;
    }
    CBrushEnv& Env() { return m_env.m_brushEnv; }
    uint32_t Alpha(int32_t x, int32_t y) { return m_doc.GetLayer(0)->m_image32.GetPixel(x, y).m_v >> 24; }
    int32_t Records() const { return m_undo.m_index; }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST(Gradation, RefusalsRecordNothing)
{
    TGradationFixture click;
    Gradation(&click.m_edit, 50, 50, 50, 50, nullptr);
    TGradationFixture busy;
    busy.m_edit.SetBusy(true);
    Gradation(&busy.m_edit, 50, 50, 150, 50, nullptr);
    TGradationFixture locked;
    locked.m_doc.GetLayer(0)->SetLocked(true);
    Gradation(&locked.m_edit, 50, 50, 150, 50, nullptr);
    for (TGradationFixture* f : {&click, &busy, &locked}) {
        EXPECT_EQ(0, f->Records());
        EXPECT_EQ(0u, f->Alpha(100, 50));
    }
    EXPECT_TRUE(busy.m_edit.IsBusy());
}

TEST(Gradation, PositionLawsAndSpreads)
{
    TGradationFixture circular(2, 1, 0);
    Gradation(&circular.m_edit, 100.5, 100.5, 180.5, 100.5, nullptr);
    EXPECT_EQ(1, circular.Records());
    EXPECT_EQ(63u, circular.Alpha(140, 100));
    EXPECT_FALSE(circular.m_edit.IsBusy());

    TGradationFixture repeat(2, 0, 1);
    Gradation(&repeat.m_edit, 0, 10, 100, 10, nullptr);
    TGradationFixture reflect(2, 0, 2);
    Gradation(&reflect.m_edit, 0, 10, 100, 10, nullptr);
    for (int32_t x : {10, 37, 80}) {
        EXPECT_EQ(repeat.Alpha(x, 10), repeat.Alpha(x + 100, 10)) << x;
        EXPECT_EQ(reflect.Alpha(x, 10), reflect.Alpha(200 - x, 10)) << x;
    }
    EXPECT_LT(repeat.Alpha(10, 10), repeat.Alpha(80, 10));
}

TEST(Gradation, SelectionWeightsAndBoundsTheRecord)
{
    for (bool threads : {false, true}) {
        SetMultiThread(threads);
        TGradationFixture f(1);
        CImageTile8& selection = f.m_doc.GetCurrentSelectMask()->GetMask();
        selection.FillRect(150, 20, 10, 10, TPixel8{128});
        Gradation(&f.m_edit, 150, 25, 250, 25, nullptr);
        ASSERT_EQ(1, f.Records());
        EXPECT_EQ(TRect(128, 0, 128, 128), f.m_undo.GetRecord(0)->rect);
        EXPECT_EQ("Gradation", f.m_undo.GetRecord(0)->caption);
        EXPECT_EQ(128u, f.Alpha(150, 25)) << threads;
        EXPECT_EQ(0u, f.Alpha(149, 25));
    }
    SetMultiThread(true);
}

} // namespace
} // namespace vask
