// The stroke while the pen rests between its samples: whatever the drawing
// thread does while it waits (nothing, drawing up to the pen, the rest fill
// after a longer rest), the finished stroke keeps the same pixels, and the
// ink reaches the resting pen before the rest fill.
#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/unified_presets.h"
#include "_manga/tool/manga_tools.h"
#include "tests/support/byte_hash.h"
#include "tests/support/stroke_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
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

enum TBrushCase { PEN, AIR, WATERCOLOUR, UNIFIED };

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
    return {HashLayer(*c.Layer()), HashDabs(c.Env()->GetEngine().GetDabList(0))};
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
    return {HashLayer(*c.Layer()), HashDabs(c.Env()->GetEngine().GetDabList(0))};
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

} // namespace
} // namespace vask
