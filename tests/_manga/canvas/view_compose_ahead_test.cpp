// The view's tiles composed ahead on idle time: the page around the view
// fills the tile cache within the free slots, a pan over it then renders
// nothing, and every change the document goes through reaches the tiles
// composed ahead, so that a frame shown after it equals a frame composed
// from nothing.
#include "_manga/canvas/manga_view.h"

#include "_manga/canvas/view_tile_cache.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/edit/fill_clear_ops.h"
#include "_manga/edit/layer_prop_ops.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/edit_ops_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace vask {
namespace {

const int32_t kDocW = 1200;
const int32_t kDocH = 900;
const int32_t kViewW = 300;
const int32_t kViewH = 200;
const int32_t kAheadCount = 8;

class ViewComposeAhead : public EditOpsFixture {
protected:
    // Three 32-bit layers, each painted in half-transparent bands of its own
    // colours, so that every part of the page composes differently; the
    // view shows the page's centre at the zoom.
    void BuildPage(double zoom, int32_t docW = kDocW, int32_t docH = kDocH)
    {
        Build(docW, docH, {{1, -1, 4}, {2, -1, 4}, {3, -1, 4}}, 2);
        m_doc.SetCheckerBG(false);
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i) {
            CMangaLayer& layer = Layer(i);
            for (int32_t band = 0; band * 70 < docH; ++band) {
                const uint32_t colour = 0x80000000u | (static_cast<uint32_t>(band * 37 + i * 90) & 0xFFu) << (8 * i);
                layer.m_image32.FillRect(i * 40, band * 70, docW - i * 80, 50, TPixel32{colour});
            }
            layer.UpdateAll();
        }
        m_view.Resize(kViewW, kViewH);
        m_view.GetViewTransform()->SetZoom(zoom);
        m_view.GetViewTransform()->SetPan(0, 0);
        m_view.UpdateAll();
    }

    void ComposeAll()
    {
        while (m_view.ComposeAhead(kAheadCount)) {
        }
    }

    // The view's display equals a frame composed from nothing by a new view
    // at the same place.
    bool MatchesColdFrame()
    {
        const CViewTransform& placed = *m_view.GetViewTransform();
        CMangaView cold(&m_doc);
        cold.Resize(kViewW, kViewH);
        cold.GetViewTransform()->SetZoom(placed.GetZoom());
        cold.GetViewTransform()->SetPan(placed.GetPanX(), placed.GetPanY());
        cold.UpdateAll();
        return m_view.GetDisplayImage()->Equals(*cold.GetDisplayImage());
    }

    // The view panned to the four corners of the page and back to the
    // centre, each frame checked against a cold one.
    void ExpectPansMatchColdFrames(const std::string& label)
    {
        const double zoom = m_view.GetViewTransform()->GetZoom();
        const double px = zoom * (m_doc.GetWidth() - kViewW / zoom) / 2.0;
        const double py = zoom * (m_doc.GetHeight() - kViewH / zoom) / 2.0;
        const double places[][2] = {{px, py}, {-px, py}, {-px, -py}, {px, -py}, {0, 0}};
        for (const auto& place : places) {
            m_view.GetViewTransform()->SetPan(place[0], place[1]);
            m_view.Update();
            EXPECT_TRUE(MatchesColdFrame()) << label << " at pan " << place[0] << ", " << place[1];
        }
    }

    int32_t PageTiles(double levelScale) const
    {
        const int32_t cell = static_cast<int32_t>(CViewTileCache::kTileSize / levelScale);
        return ((m_doc.GetWidth() + cell - 1) / cell) * ((m_doc.GetHeight() + cell - 1) / cell);
    }
};

TEST_F(ViewComposeAhead, PageFillsTheCacheAndAPanOverItRendersNothing)
{
    for (const double zoom : {1.0, 0.5}) {
        BuildPage(zoom);
        ComposeAll();
        CViewTileCache& cache = *m_view.GetTileCache();
        EXPECT_EQ(PageTiles(zoom), cache.CountHeldTiles()) << zoom;
        EXPECT_EQ(0, cache.CountDirtyTiles()) << zoom;
        EXPECT_FALSE(m_view.ComposeAhead(kAheadCount)) << zoom;
        const double places[][2] = {{200, 150}, {-200, 150}, {-200, -150}, {0, 0}};
        for (const auto& place : places) {
            m_view.GetViewTransform()->SetPan(place[0] * zoom, place[1] * zoom);
            m_view.Update();
            EXPECT_EQ(100, cache.GetHitPercent()) << zoom << " at " << place[0] << ", " << place[1];
            EXPECT_TRUE(MatchesColdFrame()) << zoom << " at " << place[0] << ", " << place[1];
        }
    }
}

TEST_F(ViewComposeAhead, TakesOnlyFreeSlotsBeyondAWholeFrameNearestFirst)
{
    // 24 x 24 tiles, far more than the view's 96 slots.
    BuildPage(1.0, 3072, 3072);
    CViewTileCache& cache = *m_view.GetTileCache();
    const std::vector<TRect> shown = cache.GetTileRects();
    ComposeAll();
    EXPECT_EQ(static_cast<int32_t>(shown.size()), cache.CountFreeSlots());
    EXPECT_EQ(cache.GetSlotCount() - static_cast<int32_t>(shown.size()), cache.CountHeldTiles());
    for (const TRect& r : shown)
        EXPECT_EQ(CViewTileCache::TILE_CURRENT, cache.GetTileState(r.x, r.y, 1.0)) << r.x << ", " << r.y;
    // The ring of tiles around the shown ones is composed.
    TRect ring;
    for (const TRect& r : shown)
        ring.Include(r);
    ring = TRect(ring.x - 128, ring.y - 128, ring.w + 256, ring.h + 256);
    for (int32_t y = ring.y; y < ring.GetBottom(); y += 128)
        for (int32_t x = ring.x; x < ring.GetRight(); x += 128)
            EXPECT_EQ(CViewTileCache::TILE_CURRENT, cache.GetTileState(x, y, 1.0)) << x << ", " << y;
}

TEST_F(ViewComposeAhead, WaitsForAnUpdateAfterAnInvalidation)
{
    BuildPage(1.0);
    CViewTileCache& cache = *m_view.GetTileCache();
    const int32_t held = cache.CountHeldTiles();
    m_view.InvalidateRect(0, 0, 10, 10);
    EXPECT_FALSE(m_view.ComposeAhead(kAheadCount));
    EXPECT_EQ(held, cache.CountHeldTiles());
    m_view.Update();
    EXPECT_TRUE(m_view.ComposeAhead(kAheadCount));
    EXPECT_EQ(held + kAheadCount, cache.CountHeldTiles());
}

// Each change, made while the page's tiles are composed ahead, reaches
// them: panned over straight away, and again after composing ahead anew.
TEST_F(ViewComposeAhead, ChangesReachTheTilesComposedAhead)
{
    struct TCase {
        const char* name;
        double zoom;
        std::function<void()> change;
    };
    const std::vector<TCase> cases = {
        {"edit off the view", 1.0,
         [this] {
             CMangaLayer& layer = Layer(2);
             layer.m_image32.FillRect(20, 30, 150, 120, TPixel32{0xFF20C040u});
             UpdateLayerRect(&m_view, &layer, 20, 30, 150, 120);
         }},
        {"edit off the zoomed-out view", 0.5,
         [this] {
             CMangaLayer& layer = Layer(1);
             layer.m_image32.FillRect(1000, 700, 190, 190, TPixel32{0xFFC02040u});
             UpdateLayerRect(&m_view, &layer, 1000, 700, 190, 190);
         }},
        {"layer hidden", 1.0,
         [this] {
             Layer(1).SetVisible(false);
             m_view.InvalidateAll();
         }},
        {"opacity", 1.0,
         [this] {
             SetLayersOpacity(&m_edit, 60);
             m_view.InvalidateAll();
         }},
        {"blend mode", 1.0, [this] { SetLayerBlendMode(&m_edit, 2); }},
        {"clear undone", 1.0,
         [this] {
             ClearLayer(&m_edit);
             m_view.Update();
             ComposeAll();
             int kind = 0;
             UndoStep(&m_doc, &m_view, &m_undo, &kind);
         }},
    };
    for (const TCase& c : cases) {
        for (const bool ahead : {false, true}) {
            BuildPage(c.zoom);
            ComposeAll();
            c.change();
            m_view.Update();
            if (ahead)
                ComposeAll();
            ExpectPansMatchColdFrames(std::string(c.name) + (ahead ? ", composed ahead again" : ""));
        }
    }
}

} // namespace
} // namespace vask
