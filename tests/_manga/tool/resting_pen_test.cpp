// The stroke while the pen rests between its samples: whatever the drawing
// thread does while it waits (nothing, drawing up to the pen, the rest fill
// after a longer rest), the finished stroke keeps the same pixels, and the
// ink reaches the resting pen before the rest fill.
#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_tools.h"
#include "_manga/image/image.h"
#include "_manga/undo/undo_record.h"
#include "_manga/pixel/global_options.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/brush/pen_stroke.h"
#include "tests/support/byte_hash.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/stroke_canvas.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace vask {
namespace {

// The strokes here take the canvas thread's smoothing through the setting
// that asks for it without the thread: threaded draws are throttled once one
// is slow, which would split a stroke at random on a busy machine.

// DrawToRestingPen clock readings: before any rest, and long after the last sample.
const int64_t kNoRest = 0;
const int64_t kLongRest = int64_t(1) << 40;

template <class TTile>
uint64_t HashTile(const TTile& image)
{
    uint64_t hash = kByteHashStart;
    for (int32_t y = 0; y < image.m_height; ++y)
        for (int32_t x = 0; x < image.m_width; ++x)
            hash = AddToHash(hash, image.GetPixel(x, y));
    return hash;
}

// What a dab list records of each dab's placement and sampling.
uint64_t HashDabs(const std::vector<TDab>& dabs)
{
    uint64_t hash = kByteHashStart;
    for (const TDab& dab : dabs) {
        for (double v : {dab.m_x, dab.m_y, dab.m_radius, dab.m_opacity, dab.m_distance, dab.m_t})
            hash = AddToHash(hash, v);
        for (int32_t v : {dab.m_index, dab.m_sampleIndex, dab.m_samples, dab.m_stepsX, dab.m_stepsY})
            hash = AddToHash(hash, v);
    }
    return hash;
}

uint64_t HashLayer(const CMangaLayer& layer)
{
    switch (layer.GetKind()) {
    case 1:
        return HashTile(layer.m_image1);
    case 2:
        return HashTile(layer.m_image8);
    case 5:
        return HashTile(layer.m_image64);
    default:
        return HashTile(layer.m_image32);
    }
}

// A pen move as the canvas hands it over: the pointer first, then the move.
void PenMove(TStrokeCanvas& c, double x, double y, double pressure)
{
    c.Edit()->UpdatePointer(x, y, true);
    c.Edit()->MouseMove(1, x, y, pressure);
}

enum TBrushCase { PEN, AIR, WATERCOLOUR, UNIFIED, ERASER };

// What the drawing thread does while the pen rests after a move.
enum TRests {
    // Nothing: every move follows the last at once.
    NO_RESTS,
    // Draws up to the pen after every move, never resting long enough for the rest fill.
    CAUGHT_UP,
    // As CAUGHT_UP, with the rest fill after two of the moves.
    CAUGHT_UP_AND_FILLED,
    // Only the rest fill after the same two moves.
    FILLED
};

struct TRestCase {
    const char* m_name;
    int32_t m_kind;
    TBrushCase m_brush;
    // The canvas thread's smoothing (the mean of the new point and the last).
    bool m_threaded;
    // The last move goes back to the press point, where the release drains nothing.
    bool m_closed;
    // Recorded from the drawing before the pen could be drawn up to while resting.
    uint64_t m_plain;
    uint64_t m_filled;
};

struct TStrokeHashes {
    uint64_t m_pixels;
    // The first tip block's dab list.
    uint64_t m_dabs;
};

// A wavy stroke of about two pixels a move with a few longer jumps and a
// changing pressure, drawn with the rests of the mode; closed, it ends with
// a move back to its press point.
TStrokeHashes DrawWavyStroke(const TRestCase& k, TRests rests)
{
    TStrokeCanvas c(k.m_kind);
    c.Settings()->m_docCoordStroke = k.m_threaded ? 1 : 0;
    if (k.m_brush == AIR)
        c.m_brush.SetTypeAir();
    else if (k.m_brush == WATERCOLOUR)
        c.m_brush.SetTypeWatercolor();
    else if (k.m_brush == UNIFIED)
        MakeUnifiedBase(c.m_brush);
    CMangaEdit* edit = c.Edit();
    CMangaTools* tools = c.Tools();
    edit->MouseDown(1, 40.0, 120.0, 0.5);
    double x = 40.0;
    double y = 120.0;
    for (int move = 1; move <= 60; ++move) {
        x += move % 17 == 0 ? 11.0 : 2.1;
        y = 120.0 + 25.0 * std::sin(move * 0.15);
        const double pressure = 0.45 + 0.5 * std::fabs(std::sin(move * 0.1));
        PenMove(c, x, y, pressure);
        if (rests == CAUGHT_UP || rests == CAUGHT_UP_AND_FILLED)
            tools->DrawToRestingPen(kNoRest);
        if ((rests == FILLED || rests == CAUGHT_UP_AND_FILLED) && (move == 20 || move == 41))
            tools->DrawToRestingPen(kLongRest);
    }
    if (k.m_closed) {
        x = 40.0;
        y = 120.0;
        PenMove(c, x, y, 0.5);
        if (rests == CAUGHT_UP || rests == CAUGHT_UP_AND_FILLED)
            tools->DrawToRestingPen(kNoRest);
    }
    edit->MouseUp(1, x, y, 0.5);
    return {HashLayer(*c.Layer()), HashDabs(c.Edit()->GetBrushEngine().GetDabList(0))};
}

TEST(RestingPenTest, StrokesKeepTheirPixelsWhateverIsDrawnWhileThePenRests)
{
    const TRestCase cases[] = {
        {"pen 32 threaded", 4, PEN, true, false, 0x9b1669a7dca60196ull, 0x4e5a019a1e5e0d86ull},
        {"pen 32 direct", 4, PEN, false, false, 0x9bd20f2937607a81ull, 0x47615f75639533adull},
        {"pen 32 threaded closed", 4, PEN, true, true, 0xc198f1b13ca340e5ull, 0x337753e3559e4f55ull},
        {"pen 64 threaded", 5, PEN, true, false, 0x28f13fec710b5057ull, 0xf493178513a919f1ull},
        {"air 8 threaded", 2, AIR, true, false, 0x383e0be8ed31552bull, 0x5e9018bcb29319f5ull},
        {"watercolour 32 threaded", 4, WATERCOLOUR, true, false, 0xdc63ec7cb8210296ull, 0x20ea859d10ec7e32ull},
        {"unified 32 threaded", 4, UNIFIED, true, false, 0x78e1c453029129f8ull, 0x79eb032a1a432c81ull},
    };
    for (const TRestCase& k : cases) {
        SCOPED_TRACE(k.m_name);
        const TStrokeHashes plain = DrawWavyStroke(k, NO_RESTS);
        const TStrokeHashes filled = DrawWavyStroke(k, FILLED);
        EXPECT_EQ(plain.m_pixels, k.m_plain);
        EXPECT_EQ(filled.m_pixels, k.m_filled);
        const TStrokeHashes caughtUp = DrawWavyStroke(k, CAUGHT_UP);
        const TStrokeHashes caughtUpFilled = DrawWavyStroke(k, CAUGHT_UP_AND_FILLED);
        EXPECT_EQ(caughtUp.m_pixels, plain.m_pixels);
        EXPECT_EQ(caughtUp.m_dabs, plain.m_dabs);
        EXPECT_EQ(caughtUpFilled.m_pixels, filled.m_pixels);
        EXPECT_EQ(caughtUpFilled.m_dabs, filled.m_dabs);
    }
}

// A stroke turning a right angle, filled at a rest three moves past the
// corner, drawn up to the pen after every move or not: the segment drawn
// ahead of the rest fill holds the corner, and the fill's dab walk goes on
// from where that segment's walk stopped, as one walk over both would.
TStrokeHashes DrawCorner(bool ahead)
{
    TStrokeCanvas c(4);
    c.Settings()->m_docCoordStroke = 1;
    c.Edit()->MouseDown(1, 40.0, 40.0, 1.0);
    double x = 40.0;
    double y = 40.0;
    for (int move = 1; move <= 40; ++move) {
        if (move <= 20)
            x += 2.0;
        else
            y += 2.0;
        PenMove(c, x, y, 1.0);
        if (ahead)
            c.Tools()->DrawToRestingPen(kNoRest);
        if (move == 23)
            c.Tools()->DrawToRestingPen(kLongRest);
    }
    c.Edit()->MouseUp(1, x, y, 1.0);
    return {HashLayer(*c.Layer()), HashDabs(c.Edit()->GetBrushEngine().GetDabList(0))};
}

TEST(RestingPenTest, ARestFillAfterASegmentDrawnAheadPlacesTheDabsOfOneWalk)
{
    const TStrokeHashes ahead = DrawCorner(true);
    const TStrokeHashes plain = DrawCorner(false);
    EXPECT_EQ(ahead.m_pixels, plain.m_pixels);
    EXPECT_EQ(ahead.m_dabs, plain.m_dabs);
}

// Moves of one and two pixels in turn (a brisk stroke at a thousand samples
// a second): once the drawing thread has caught up with a move, long before
// the rest fill, the pixel under the pen is inked.
TEST(RestingPenTest, TheInkReachesTheRestingPenBeforeTheRestFill)
{
    TStrokeCanvas c(4);
    c.Settings()->m_docCoordStroke = 1;
    c.Edit()->MouseDown(1, 40.0, 100.0, 1.0);
    int32_t x = 40;
    for (int move = 1; move <= 60; ++move) {
        x += 1 + move % 2;
        PenMove(c, x, 100.0, 1.0);
        c.Tools()->DrawToRestingPen(kNoRest);
        EXPECT_GE(c.Layer()->m_image32.GetPixel(x, 100).m_v >> 24, 128u) << x;
    }
    c.Edit()->MouseUp(1, x, 100.0, 1.0);
}

// Every dab of the first tip block, the undo record's kind and rectangle,
// and the samples the finished stroke keeps.
uint64_t HashStrokeRecord(TStrokeCanvas& c)
{
    uint64_t hash = kByteHashStart;
    for (const TDab& dab : c.Edit()->GetBrushEngine().GetDabList(0)) {
        for (double v : {dab.m_x, dab.m_y, dab.m_radius, dab.m_opacity, dab.m_distance})
            hash = AddToHash(hash, v);
        hash = AddToHash(hash, dab.m_index);
    }
    const TUndoRecord* record = c.LastRecord();
    if (record != nullptr) {
        hash = AddToHash(hash, record->kind);
        for (int32_t v : {record->rect.x, record->rect.y, record->rect.w, record->rect.h})
            hash = AddToHash(hash, v);
    }
    for (const TPenSample& s : c.View()->GetLastStroke().GetSamples())
        for (double v : {s.m_x, s.m_y, s.m_state.m_pressure})
            hash = AddToHash(hash, v);
    return hash;
}

enum TMotion { FAST, SLOW, PRESSURE, JERKY };

struct TTailCase {
    const char* m_name;
    int32_t m_kind;
    TBrushCase m_brush;
    TMotion m_motion;
    // The canvas thread's smoothing.
    bool m_threaded;
    // The release a few pixels past the last move, straight after it.
    bool m_releaseAhead;
    // Recorded before the newest stretch was drawn ahead of its samples.
    uint64_t m_pixels;
    uint64_t m_record;
    // The same with a rest fill after move 25.
    uint64_t m_restedPixels;
};

struct TFinished {
    uint64_t m_pixels;
    uint64_t m_record;
    // Undone, and redone.
    uint64_t m_undone;
    uint64_t m_redone;
};

// The pen's point and pressure at a move of the motion.
void MotionAt(TMotion motion, int move, double& x, double& y, double& pressure)
{
    const double step = motion == FAST ? 9.0 : motion == SLOW ? 0.4 : 2.2;
    x = 30.0 + step * move;
    y = 120.0 + (motion == SLOW ? 3.0 : 40.0) * std::sin(move * (motion == SLOW ? 0.05 : 0.11));
    if (motion == JERKY && move % 7 == 3)
        y += 6.0;
    pressure = 1.0;
    if (motion == PRESSURE)
        pressure = move % 9 < 4 ? 0.15 + 0.2 * (move % 9) : 1.0 - 0.1 * (move % 9);
    else if (motion == JERKY)
        pressure = 0.5 + 0.4 * std::sin(move * 0.7);
}

int MoveCount(TMotion motion)
{
    return motion == FAST ? 36 : motion == SLOW ? 90 : 70;
}

// The stroke of the case, with the drawing thread catching up with the pen
// after every move (as it does between samples) or not, and a rest fill
// after move 25 when asked.
TFinished DrawCase(const TTailCase& k, bool caughtUp, bool rest)
{
    TStrokeCanvas c(k.m_kind);
    c.Settings()->m_docCoordStroke = k.m_threaded ? 1 : 0;
    c.m_brush.SetSize(k.m_brush == PEN ? 5.0 : 9.0, true);
    if (k.m_brush == AIR)
        c.m_brush.SetTypeAir();
    if (k.m_brush == ERASER)
        c.m_brush.SetTypeErase();
    if (k.m_brush == ERASER) {
        c.Layer()->m_image32.Fill(TPixel32{0xFF3060A0u});
        c.Doc()->SnapshotCurrentLayer();
    }
    const uint64_t before = HashLayer(*c.Layer());
    double x = 0.0;
    double y = 0.0;
    double pressure = 1.0;
    MotionAt(k.m_motion, 0, x, y, pressure);
    c.Edit()->MouseDown(1, x, y, pressure);
    for (int move = 1; move <= MoveCount(k.m_motion); ++move) {
        MotionAt(k.m_motion, move, x, y, pressure);
        PenMove(c, x, y, pressure);
        if (caughtUp)
            c.Tools()->DrawToRestingPen(0);
        if (rest && move == 25)
            c.Tools()->DrawToRestingPen(int64_t(1) << 40);
    }
    if (k.m_releaseAhead)
        x += 6.0;
    c.Edit()->MouseUp(1, x, y, pressure);
    TFinished finished;
    finished.m_pixels = HashLayer(*c.Layer());
    finished.m_record = HashStrokeRecord(c);
    c.m_canvas->Undo();
    finished.m_undone = HashLayer(*c.Layer());
    c.m_canvas->Redo();
    finished.m_redone = HashLayer(*c.Layer());
    EXPECT_EQ(finished.m_undone, before);
    EXPECT_NE(finished.m_pixels, before);
    return finished;
}

// A 3-px pen on a curve at 4 pixels a move, where only a move's own stretch
// can reach its point: once the move is taken, before any later sample or
// rest, the pixel under the pen is inked.
TEST(RestingPenTest, TheInkReachesThePenPointBeforeTheNextSample)
{
    TStrokeCanvas c(4);
    c.m_brush.SetSize(3.0, true);
    c.Edit()->MouseDown(1, 200.0, 100.0, 1.0);
    double x = 200.0;
    double y = 100.0;
    for (int move = 1; move <= 50; ++move) {
        x += 4.0 * std::cos(move * 0.08);
        y += 4.0 * std::sin(move * 0.08);
        PenMove(c, x, y, 1.0);
        const int32_t px = static_cast<int32_t>(std::lround(x));
        const int32_t py = static_cast<int32_t>(std::lround(y));
        EXPECT_GE(c.Layer()->m_image32.GetPixel(px, py).m_v >> 24, 128u) << move;
    }
    c.Edit()->MouseUp(1, x, y, 1.0);
}

TEST(RestingPenTest, FinishedStrokesKeepTheirPixelsRecordsAndSamples)
{
    const TTailCase cases[] = {
        {"pen 32 fast", 4, PEN, FAST, false, false, 0xd19b64fc2675edb7ull, 0x578e2b880a9e85f2ull, 0x0de650375b28b32full},
        {"pen 32 slow", 4, PEN, SLOW, false, false, 0x75c0b2da0c8b138full, 0x3f14ff48257cb413ull, 0xc2cf607c118c3ceeull},
        {"pen 32 pressure", 4, PEN, PRESSURE, false, false, 0x032ba7024a9f5e20ull, 0xac6081ad732e8b80ull, 0x310f62cf0c34c222ull},
        {"pen 32 jerky threaded", 4, PEN, JERKY, true, false, 0xf6228a830e801467ull, 0xb9d53c842aec85feull, 0x9e0125a5e48d7566ull},
        {"pen 32 ends mid-tail", 4, PEN, PRESSURE, false, true, 0xa355a5988fdc5732ull, 0x0b1182e65e3c4699ull, 0x959fd3d304ae24b0ull},
        {"pen 32 threaded ends mid-tail", 4, PEN, FAST, true, true, 0x5b631a33416e6f83ull, 0xba060622e78f3527ull, 0xa1936897826211cbull},
        {"pen 64 pressure threaded", 5, PEN, PRESSURE, true, false, 0x0926d68cbeaf6ea2ull, 0x1ea5591999496cf1ull, 0x20e68ff135ce2d5cull},
        {"pen 8 slow", 2, PEN, SLOW, false, true, 0x7d0fc1beb97b1f3dull, 0xad5eecbf88d1ecc2ull, 0xb4061e5420b415b4ull},
        {"air 8 pressure", 2, AIR, PRESSURE, false, false, 0xb316212445a53ca7ull, 0xa7bc0c0e6b283e11ull, 0x91b6d6a97e7c6c3eull},
        {"pen 1 jerky", 1, PEN, JERKY, false, true, 0xb23bce7ba3ff2b78ull, 0xabc712043db482a7ull, 0xb23bce7ba3ff2b78ull},
        {"eraser 32 fast", 4, ERASER, FAST, false, true, 0x52b73c1539a0a178ull, 0xfee6fb3eebe63803ull, 0xe5951eb94546ce6eull},
    };
    for (const TTailCase& k : cases) {
        SCOPED_TRACE(k.m_name);
        const TFinished plain = DrawCase(k, false, false);
        EXPECT_EQ(plain.m_pixels, k.m_pixels);
        EXPECT_EQ(plain.m_record, k.m_record);
        EXPECT_EQ(plain.m_redone, plain.m_pixels);
        const TFinished caughtUp = DrawCase(k, true, false);
        EXPECT_EQ(caughtUp.m_pixels, plain.m_pixels);
        EXPECT_EQ(caughtUp.m_record, plain.m_record);
        EXPECT_EQ(caughtUp.m_redone, plain.m_pixels);
        const TFinished rested = DrawCase(k, false, true);
        const TFinished caughtUpRested = DrawCase(k, true, true);
        EXPECT_EQ(rested.m_pixels, k.m_restedPixels);
        EXPECT_EQ(caughtUpRested.m_pixels, rested.m_pixels);
        EXPECT_EQ(caughtUpRested.m_record, rested.m_record);
    }
}


// The view's picture of the stroke as it goes: what a new sample takes back
// of the last stretch leaves the view too, as a picture drawn afresh from
// the layer shows.
TEST(RestingPenTest, TheViewLosesWhatANewSampleTakesBack)
{
    TStrokeCanvas c(4);
    c.m_brush.SetSize(5.0, true);
    CImage32* view = c.View()->GetViewImage();
    c.Edit()->MouseDown(1, 30.0, 120.0, 1.0);
    for (int move = 1; move <= 30; ++move) {
        double x = 0.0;
        double y = 0.0;
        double pressure = 1.0;
        MotionAt(JERKY, move, x, y, pressure);
        PenMove(c, x, y, pressure);
        if (move % 10 != 0)
            continue;
        const uint64_t shown = HashTile(*view);
        c.Layer()->UpdateAll();
        c.View()->InvalidateAll();
        c.View()->UpdateAll();
        EXPECT_EQ(HashTile(*view), shown) << move;
    }
    c.Edit()->MouseUp(1, 100.0, 120.0, 1.0);
}

// A stroke cancelled straight after a move, its newest stretch drawn ahead:
// the layer is as it was before the press and no record is written.
TEST(RestingPenTest, ACancelledStrokeLeavesNothing)
{
    TStrokeCanvas c(4);
    c.m_brush.SetSize(5.0, true);
    const uint64_t before = HashLayer(*c.Layer());
    const int32_t records = c.Undo()->m_index;
    c.Edit()->MouseDown(1, 30.0, 120.0, 1.0);
    for (int move = 1; move <= 20; ++move) {
        double x = 0.0;
        double y = 0.0;
        double pressure = 1.0;
        MotionAt(FAST, move, x, y, pressure);
        PenMove(c, x, y, pressure);
    }
    ASSERT_TRUE(c.Edit()->GetBrushEngine().HasTail());
    bool committed = true;
    c.Tools()->CancelStroke(committed);
    EXPECT_FALSE(committed);
    EXPECT_EQ(HashLayer(*c.Layer()), before);
    EXPECT_EQ(c.Undo()->m_index, records);
}

// Image memory that cannot be had for a stretch of moves (tiles the stroke
// reaches already there): the newest stretch, whose tiles cannot be saved,
// is not drawn ahead, and the finished stroke is the one drawn with memory.
bool g_refuseImageMemory = false;

void* RefusingImageAllocator(size_t size)
{
    return g_refuseImageMemory ? nullptr : std::malloc(size);
}

// tailSeen: whether the newest stretch was drawn ahead after a move of the stretch.
uint64_t DrawWithMemoryRefused(bool refuse, bool& tailSeen)
{
    TStrokeCanvas c(4);
    c.m_brush.SetSize(5.0, true);
    SetImageAllocator(RefusingImageAllocator);
    c.Edit()->MouseDown(1, 20.0, 40.0, 1.0);
    double x = 20.0;
    double y = 40.0;
    tailSeen = false;
    for (int move = 1; move <= 40; ++move) {
        x = 20.0 + 2.2 * move;
        y = 40.0 + 20.0 * std::sin(move * 0.2);
        const bool stretch = move >= 10 && move < 30;
        g_refuseImageMemory = refuse && stretch;
        PenMove(c, x, y, 1.0);
        if (stretch && c.Edit()->GetBrushEngine().HasTail())
            tailSeen = true;
    }
    g_refuseImageMemory = false;
    c.Edit()->MouseUp(1, x, y, 1.0);
    SetImageAllocator(nullptr);
    return HashLayer(*c.Layer());
}

TEST(RestingPenTest, WithoutMemoryToSaveItsTilesTheNewestStretchIsNotDrawn)
{
    bool tail = false;
    const uint64_t withMemory = DrawWithMemoryRefused(false, tail);
    EXPECT_TRUE(tail);
    EXPECT_EQ(DrawWithMemoryRefused(true, tail), withMemory);
    EXPECT_FALSE(tail);
}

// The window deactivated in the middle of a stroke, the release then coming
// to a canvas that no longer holds the press: the stroke is dropped with the
// pixels it drew, but not with the newest stretch drawn ahead to the pen,
// on the layer as in the view.
TEST(RestingPenTest, AStrokeDroppedAfterTheWindowLostThePressTakesBackItsNewestStretch)
{
    TStrokeCanvas c(4);
    c.m_brush.SetSize(5.0, true);
    CImage32* view = c.View()->GetViewImage();
    c.Edit()->MouseDown(1, 30.0, 60.0, 1.0);
    int32_t x = 30;
    for (int move = 1; move <= 20; ++move) {
        x += 9;
        PenMove(c, x, 60.0, 1.0);
    }
    ASSERT_GE(c.Layer()->m_image32.GetPixel(x, 60).m_v >> 24, 128u);
    c.m_canvas->ResetContacts();
    c.Edit()->MouseUp(1, x, 60.0, 1.0);
    EXPECT_FALSE(c.Tools()->IsStroking());
    EXPECT_FALSE(c.Edit()->GetBrushEngine().HasTail());
    EXPECT_EQ(c.Layer()->m_image32.GetPixel(x, 60).m_v, 0u);
    EXPECT_GE(c.Layer()->m_image32.GetPixel(60, 60).m_v >> 24, 128u);
    const uint64_t shown = HashTile(*view);
    c.Layer()->UpdateAll();
    c.View()->InvalidateAll();
    c.View()->UpdateAll();
    EXPECT_EQ(HashTile(*view), shown);
}

// Whether the document's working copy of the layer's depth holds the layer's pixels.
bool CopyMatchesLayer(TStrokeCanvas& c)
{
    const CMangaLayer& layer = *c.Layer();
    switch (layer.GetKind()) {
    case 1:
        return SameTilePixels(layer.m_image1, *c.Doc()->GetWorkingCopy1());
    case 2:
        return SameTilePixels(layer.m_image8, *c.Doc()->GetWorkingCopy8());
    default:
        return SameTilePixels(layer.m_image32, *c.Doc()->GetWorkingCopy32());
    }
}

// A dropped stroke keeps the ink it showed as a step of its own: recorded,
// taken into the working copy and gone from the engine's drawn area, so the
// next stroke's record holds that stroke alone. Undoing the next stroke
// leaves the dropped one whole, undoing again takes it away, and redo gives
// both back exactly; on every depth a pen draws.
TEST(RestingPenTest, ADroppedStrokeIsAStepOfItsOwn)
{
    struct {
        const char* m_name;
        int32_t m_kind;
    } cases[] = {{"32-bit", 4}, {"8-bit", 2}, {"1-bit", 1}};
    for (const auto& k : cases) {
        TStrokeCanvas c(k.m_kind);
        c.m_brush.SetSize(5.0, true);
        const uint64_t empty = HashLayer(*c.Layer());
        c.Edit()->MouseDown(1, 30.0, 60.0, 1.0);
        for (int move = 1; move <= 20; ++move)
            PenMove(c, 30.0 + 9.0 * move, 60.0, 1.0);
        c.m_canvas->ResetContacts();
        c.Edit()->MouseUp(1, 210.0, 60.0, 1.0);
        const uint64_t dropped = HashLayer(*c.Layer());
        ASSERT_NE(dropped, empty) << k.m_name;
        EXPECT_TRUE(c.Undo()->CanUndo()) << k.m_name;
        EXPECT_TRUE(c.Edit()->GetBrushEngine().GetDirtyBounds().IsEmpty()) << k.m_name;
        EXPECT_TRUE(CopyMatchesLayer(c)) << k.m_name;
        c.Stroke({{60.0, 200.0}, {140.0, 220.0}, {220.0, 240.0}});
        const uint64_t both = HashLayer(*c.Layer());
        c.m_canvas->Undo();
        EXPECT_EQ(HashLayer(*c.Layer()), dropped) << k.m_name;
        c.m_canvas->Undo();
        EXPECT_EQ(HashLayer(*c.Layer()), empty) << k.m_name;
        EXPECT_FALSE(c.Undo()->CanUndo()) << k.m_name;
        c.m_canvas->Redo();
        EXPECT_EQ(HashLayer(*c.Layer()), dropped) << k.m_name;
        c.m_canvas->Redo();
        EXPECT_EQ(HashLayer(*c.Layer()), both) << k.m_name;
        EXPECT_TRUE(CopyMatchesLayer(c)) << k.m_name;
    }
}

// A threaded stroke slowed down by a huge air brush: its draws are throttled,
// so the release finds samples still to draw and draws them with the stroke
// finished. Nothing is drawn ahead then: the record holds the stroke alone
// and the next stroke starts afresh. (A machine drawing the press in under
// the throttle's 50 ms draws every move and shows nothing here.)
TEST(RestingPenTest, AThrottledStrokeEndsWithNothingDrawnAhead)
{
    TStrokeCanvas c(4, 3600, 3600);
    c.Settings()->m_eventThread = 1;
    c.m_brush.SetTypeAir();
    c.m_brush.SetSize(2800.0, true);
    c.Edit()->MouseDown(1, 1800.0, 1800.0, 1.0);
    for (int move = 1; move <= 8; ++move)
        PenMove(c, 1800.0 + 40.0 * move, 1800.0, 1.0);
    c.Edit()->MouseUp(1, 1800.0, 1800.0, 1.0);
    EXPECT_FALSE(c.Edit()->GetBrushEngine().HasTail());
    c.Settings()->m_eventThread = 0;
    c.m_brush.SetTypePen();
    c.m_brush.SetSize(5.0, true);
    c.Stroke({{100.0, 100.0}, {120.0, 110.0}, {140.0, 120.0}, {160.0, 120.0}});
    const TUndoRecord* record = c.LastRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_LT(record->rect.w, 200);
    EXPECT_LT(record->rect.h, 200);
}

// The edit targets besides a layer at the document's origin: a layer the
// Move tool has moved (its pixels and the stroke's work images then lie
// apart), a layer mask and the selection.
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
        return HashTile(c.Doc()->GetCurrentSelectMask()->GetMask());
    if (target == LAYER_MASK)
        return HashTile(c.Layer()->GetMask()->m_image);
    if (target == MOVED_LAYER_8)
        return HashTile(c.Layer()->m_image8);
    return HashTile(c.Layer()->m_image32);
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
        PenMove(c, x, y, 0.5 + 0.4 * std::sin(move * 0.7));
        if (caughtUp)
            c.Tools()->DrawToRestingPen(0);
        if (rest && move == 25)
            c.Tools()->DrawToRestingPen(int64_t(1) << 40);
    }
    EXPECT_TRUE(c.Edit()->GetBrushEngine().HasTail());
    c.Edit()->MouseUp(1, x, y, 0.5);
    return HashEditTarget(c, target);
}

TEST(RestingPenTest, FinishedStrokesKeepTheirPixelsOnEveryEditTarget)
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

// ---- draws held while the canvas thread's moves queue up ----

struct THeldCase {
    const char* m_name;
    int32_t m_kind;
    std::function<void(TStrokeCanvas&)> m_setup;
    // The view carries a ruler's guides, which a partial update draws
    // otherwise than the whole view: the view as it stands is left out.
    bool m_guides = false;
};

// What is shown: the current layer, the view as it stands, and the view
// drawn anew from the layers' caches at half size (the zoom and the view
// put back after).
void AddShown(const THeldCase& k, TStrokeCanvas& c, std::vector<std::string>& shown)
{
    shown.push_back(PixelPrint(c.Layer()->m_image32) + PixelPrint(c.Layer()->m_image8));
    shown.push_back(k.m_guides ? std::string() : PixelPrint(*c.View()->GetViewImage()));
    c.SetZoom(0.5);
    c.View()->UpdateAll();
    shown.push_back(PixelPrint(*c.View()->GetViewImage()));
    c.SetZoom(1.0);
    c.View()->UpdateAll();
}

// How the stroke ends: released, cancelled (as a touch does), or dropped (as
// when the window loses the press).
enum THeldEnd { HELD_RELEASE, HELD_CANCEL, HELD_DROP };

// Moves of 16 pixels, eight across and eight down in turn, in batches of 16
// whose moves but the last are held or not (a batch covers an L well over a
// cell across and little of its bounds); the stroke ends straight after the
// third batch's last move, held too. What is shown after the first two
// batches and after the end, then the document.
std::vector<std::string> DrawInBatches(const THeldCase& k, bool held, THeldEnd end)
{
    const int32_t moves = 48;
    const int32_t batch = 16;
    TStrokeCanvas c(k.m_kind);
    c.Settings()->m_docCoordStroke = 1;
    k.m_setup(c);
    c.View()->UpdateAll();
    std::vector<std::string> shown;
    double x = 20.0;
    double y = 20.0;
    c.Edit()->MouseDown(1, x, y, 1.0);
    for (int32_t move = 1; move <= moves; ++move) {
        if ((move - 1) / 8 % 2 == 0)
            x += 16.0;
        else
            y += 16.0;
        const bool last = move % batch == 0 && move != moves;
        c.Tools()->SetDrawHeld(held && !last);
        PenMove(c, x, y, 0.6 + 0.4 * std::sin(move * 0.3));
        c.Tools()->SetDrawHeld(false);
        if (last)
            AddShown(k, c, shown);
    }
    bool committed = false;
    if (end == HELD_RELEASE)
        c.Edit()->MouseUp(1, x, y, 1.0);
    else if (end == HELD_CANCEL)
        c.Edit()->CancelPress(committed);
    else
        c.Edit()->ResetInput(false);
    AddShown(k, c, shown);
    shown.push_back(Fingerprint(*c.Doc()));
    return shown;
}

// With the brush's dirty cells refreshed cell by cell or as one rectangle;
// the process's symmetry rulers put back after.
class HeldDrawTest : public ::testing::TestWithParam<bool> {
protected:
    HeldDrawTest() { SetBrushDirty(GetParam()); }
    ~HeldDrawTest() override
    {
        SetBrushDirty(false);
        GetSymmetryRulers() = m_rulers;
    }
    const TSymmetryRulers m_rulers = GetSymmetryRulers();
};

TEST_P(HeldDrawTest, ABatchOfHeldDrawsShowsWhatItsMovesShowOneByOne)
{
    const THeldCase cases[] = {
        {"pen", 4, [](TStrokeCanvas&) {}},
        {"erase through", 4,
         [](TStrokeCanvas& c) {
             c.FillThreeLayers();
             c.m_brush.SetTypeErase();
             c.m_brush.m_params.m_value[0] = 1;
             c.m_engine->SelectBrush(&c.m_brush);
         }},
        {"edge effect", 4,
         [](TStrokeCanvas& c) {
             c.Layer()->GetEffect().SetEffect(1);
             c.Layer()->GetEffect().SetEdgePx(6);
             c.Layer()->UpdateAll();
         }},
        {"moved 8-bit layer", 2, [](TStrokeCanvas& c) { PrepareTarget(c, MOVED_LAYER_8); }},
        {"layer mask", 4, [](TStrokeCanvas& c) { PrepareTarget(c, LAYER_MASK); }},
        {"selection", 4, [](TStrokeCanvas& c) { PrepareTarget(c, SELECTION); }},
        {"unified", 4, [](TStrokeCanvas& c) {
             MakeUnifiedBase(c.m_brush);
             c.m_engine->SelectBrush(&c.m_brush);
         }},
        {"smudge", 4, [](TStrokeCanvas& c) {
             c.FillThreeLayers();
             c.Stroke({{30, 60}, {200, 60}, {200, 200}});
             c.m_brush.SetTypeFinger();
             c.m_engine->SelectBrush(&c.m_brush);
         }},
        {"mirror", 4, [](TStrokeCanvas&) {
             GetBrushSymmetry().SetMode(kSymmetryMirror);
             GetBrushSymmetry().m_axis = 0;
         }},
        {"parallel ruler", 4, [](TStrokeCanvas& c) { c.Doc()->GetSnapRuler()->SetKind(kSnapParallel); }, true},
        {"liquify", 4, [](TStrokeCanvas& c) {
             c.FillThreeLayers();
             c.Stroke({{30, 60}, {200, 60}, {200, 200}});
             c.ToolState()->SetLiquifyTool();
             c.m_engine->SelectBrush(&c.m_brush);
         }},
    };
    // The cases take the three ends in turn.
    int32_t turn = 0;
    for (const THeldCase& k : cases) {
        const THeldEnd end = static_cast<THeldEnd>(turn++ % 3);
        SCOPED_TRACE(std::string(k.m_name) + ", end " + std::to_string(end));
        const std::vector<std::string> oneByOne = DrawInBatches(k, false, end);
        const std::vector<std::string> batched = DrawInBatches(k, true, end);
        ASSERT_EQ(batched.size(), oneByOne.size());
        for (size_t i = 0; i < batched.size(); ++i)
            EXPECT_TRUE(batched[i] == oneByOne[i])
                << "entry " << i << " (layer, view, half size per batch; the document last)";
    }
}

INSTANTIATE_TEST_SUITE_P(BrushDirty, HeldDrawTest, ::testing::Bool());

} // namespace
} // namespace vask
