// The stroke's newest stretch, drawn up to the pen after every sample and
// taken back before the next draw, on the edit targets besides a layer at
// the document's origin: a layer the Move tool has moved (its pixels and
// the stroke's work images then lie apart), a layer mask and the selection.
// The finished stroke keeps the pixels it had before that stretch was drawn.
#include "_manga/brush/brush_engine.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_tools.h"
#include "tests/support/byte_hash.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace vask {
namespace {

template <class TTile>
uint64_t HashTargetPixels(const TTile& image)
{
    uint64_t hash = kByteHashStart;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            hash = AddToHash(hash, image.GetPixel(x, y));
    return hash;
}

enum TEditTarget { MOVED_LAYER_32, MOVED_LAYER_8, LAYER_MASK, SELECTION };

struct TTargetCase {
    const char* m_name;
    TEditTarget m_target;
    // Recorded before the newest stretch was drawn ahead of its samples.
    uint64_t m_plain;
    // The same with a rest fill after move 25.
    uint64_t m_rested;
};

// Makes the case's edit target current on a fresh canvas.
void PrepareTarget(TStrokeCanvas& c, TEditTarget target)
{
    if (target == MOVED_LAYER_32 || target == MOVED_LAYER_8) {
        c.Stroke({{20, 20}, {60, 20}, {100, 30}});
        MoveLayersBy(c.Edit(), -60, -25);
        ASSERT_NE(c.Layer()->GetOfsX(), 0);
    } else if (target == LAYER_MASK) {
        ASSERT_NE(c.Layer()->CreateMask(true), nullptr);
        c.Doc()->SyncMaskCopy(0, 0, c.Doc()->GetWidth(), c.Doc()->GetHeight());
    } else {
        CMangaDoc* doc = c.Doc();
        if (doc->GetCurrentSelectMask() == nullptr)
            doc->AddSelectMask(doc->GetWidth(), doc->GetHeight());
        doc->GetCurrentSelectMask()->SetKind(2);
        doc->SyncSelectionCopy(0, 0, doc->GetWidth(), doc->GetHeight());
        c.ToolState()->SetSelectPenTool();
        c.Settings()->m_selectionPenMode = 1;
    }
}

uint64_t HashEditTarget(TStrokeCanvas& c, TEditTarget target)
{
    if (target == SELECTION)
        return HashTargetPixels(c.Doc()->GetCurrentSelectMask()->GetMask());
    if (target == LAYER_MASK)
        return HashTargetPixels(c.Layer()->GetMask()->m_image);
    if (target == MOVED_LAYER_8)
        return HashTargetPixels(c.Layer()->m_image8);
    return HashTargetPixels(c.Layer()->m_image32);
}

// A wavy stroke with a changing pressure, the drawing thread catching up
// with the pen after every move or not, and a rest fill after move 25 when asked.
uint64_t DrawOnTarget(TEditTarget target, bool caughtUp, bool rest)
{
    TStrokeCanvas c(target == MOVED_LAYER_8 ? 2 : 4);
    c.m_brush.SetSize(9.0, true);
    PrepareTarget(c, target);
    c.Edit()->MouseDown(1, 30.0, 120.0, 0.5);
    double x = 30.0;
    double y = 120.0;
    for (int move = 1; move <= 60; ++move) {
        x = 30.0 + 3.1 * move;
        y = 120.0 + 40.0 * std::sin(move * 0.11);
        c.Edit()->UpdatePointer(x, y, true);
        c.Edit()->MouseMove(1, x, y, 0.5 + 0.4 * std::sin(move * 0.7));
        if (caughtUp)
            c.Tools()->DrawToRestingPen(0);
        if (rest && move == 25)
            c.Tools()->DrawToRestingPen(int64_t(1) << 40);
    }
    EXPECT_TRUE(c.Env()->GetEngine().HasTail());
    c.Edit()->MouseUp(1, x, y, 0.5);
    return HashEditTarget(c, target);
}

TEST(StrokeTailTargetsTest, FinishedStrokesKeepTheirPixelsOnEveryEditTarget)
{
    const TTargetCase cases[] = {
        {"moved 32-bit layer", MOVED_LAYER_32, 0x4fb8f1b38442ba6cull, 0x1b868f8c2ab56867ull},
        {"moved 8-bit layer", MOVED_LAYER_8, 0x68fb5b9bcd5ee9d8ull, 0x6dad112193141d59ull},
        {"layer mask", LAYER_MASK, 0x2165232e54968d40ull, 0x5152c11f7c78bd2aull},
        {"selection", SELECTION, 0xe47e0bcc623aee39ull, 0x576968bcd075b269ull},
    };
    for (const TTargetCase& k : cases) {
        SCOPED_TRACE(k.m_name);
        EXPECT_EQ(DrawOnTarget(k.m_target, false, false), k.m_plain);
        EXPECT_EQ(DrawOnTarget(k.m_target, true, false), k.m_plain);
        EXPECT_EQ(DrawOnTarget(k.m_target, false, true), k.m_rested);
        EXPECT_EQ(DrawOnTarget(k.m_target, true, true), k.m_rested);
    }
}

} // namespace
} // namespace vask
