/*
 * Checks the edit counters that each bitmap keeps per tile and the single revision a layer reports
 * from them. The layer reads and sets the counters of the bitmap belonging to its kind. Snapshots
 * of the counters are taken before and after an operation, so a change in a tile the test did not
 * paint shows up too. Resizing, suspended counting and the clearing of backups are covered as
 * well; 300 x 300 pixels make 3 x 3 tiles.
 */
#include "_manga/layer/manga_layer.h"

#include <gtest/gtest.h>

#include <vector>

namespace vask {
namespace {

// Returns a copy of the counters, absent tiles included, so the snapshot stays as it was when the
// image is edited afterwards.
template <class TTile>
std::vector<uint32_t> Revisions(const TTile& image)
{
    std::vector<uint32_t> revisions;
    for (int32_t n = 0; n < image.m_tileCount; ++n)
        revisions.push_back(image.m_revisions[n].m_edit);
    return revisions;
}

// Every revision of the five main bitmaps, in one list.
std::vector<uint32_t> AllRevisions(const CMangaLayer& layer)
{
    std::vector<uint32_t> all;
    // The temporary lists inside the braces live until the loop ends, so holding them by reference
    // is valid.
    for (const std::vector<uint32_t>& part :
         {Revisions(layer.m_image1), Revisions(layer.m_image8), Revisions(layer.m_image16),
          Revisions(layer.m_image32), Revisions(layer.m_image64)})
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Writes one pixel into the bitmap of the layer's kind.
void Paint(CMangaLayer& layer, int32_t x, int32_t y, uint32_t v)
{
    // The value is narrowed to the format: for 1 bit any nonzero value becomes 1, and for 64 bits
    // it goes into the alpha. The 32-bit case forces full alpha, so even v 0 leaves a visible
    // pixel.
    switch (layer.GetKind()) {
    case 1: layer.m_image1.SetPixel(x, y, TPixel1{static_cast<uint8_t>(v != 0 ? 1 : 0)}); break;
    case 2: layer.m_image8.SetPixel(x, y, TPixel8{static_cast<uint8_t>(v)}); break;
    case 3: layer.m_image16.SetPixel(x, y, TPixel16{static_cast<uint16_t>(v)}); break;
    case 5: layer.m_image64.SetPixel(x, y, TPixel64{1, 2, 3, static_cast<uint16_t>(v)}); break;
    default: layer.m_image32.SetPixel(x, y, TPixel32{0xFF000000u | v}); break;
    }
}

TEST(MangaLayerRevisionTest, KindsReadTheirOwnBitmap)
{
    const struct {
        int32_t kind;
        // Tells whether the kind takes its revision from m_image32. Kinds 8 and 9 do so as well as
        // kind 4.
        bool reads32;
    } cases[] = {{4, true}, {8, true}, {9, true}, {6, false}, {7, false}, {10, false}};
    for (const auto& c : cases) {
        CMangaLayer layer;
        layer.Init(c.kind, 300, 300, nullptr);
        EXPECT_EQ(0u, layer.GetTileRevision());
        layer.m_image32.SetPixel(200, 200, TPixel32{0xFF102030u});
        // Pixel (200, 200) is in tile column 1 and row 1, so its index is 1 x 3 + 1 = 4.
        const uint32_t written = layer.m_image32.m_revisions[4].m_edit;
        ASSERT_GT(written, 0u);
        // The 32-bit bitmap has been edited in each case, yet the kinds that do not read it must
        // still report 0.
        EXPECT_EQ(c.reads32 ? written : 0u, layer.GetTileRevision()) << c.kind;
        // The given value is returned even by kinds with no bitmap to store it in. The next check
        // shows that their 32-bit counters stay untouched.
        EXPECT_EQ(41u, layer.SetTileRevision(41));
        EXPECT_EQ(c.reads32 ? 41u : written, layer.m_image32.m_revisions[4].m_edit) << c.kind;
    }
}

TEST(MangaLayerRevisionTest, SettingTheNextRevisionReachesAbsentTiles)
{
    for (int32_t kind = 1; kind <= 5; ++kind) {
        CMangaLayer layer;
        layer.Init(kind, 300, 300, nullptr);
        // Touches only tile 1, so the other eight are still absent when the revision is set and
        // must take the new value all the same.
        Paint(layer, 130, 5, 255);
        const uint32_t r = layer.GetTileRevision();
        ASSERT_GT(r, 0u) << kind;
        EXPECT_EQ(r + 1, layer.SetTileRevision(r + 1));
        EXPECT_EQ(r + 1, layer.GetTileRevision());
        std::vector<uint32_t> expect(9, r + 1);
        switch (kind) {
        case 1: EXPECT_EQ(expect, Revisions(layer.m_image1)); break;
        case 2: EXPECT_EQ(expect, Revisions(layer.m_image8)); break;
        case 3: EXPECT_EQ(expect, Revisions(layer.m_image16)); break;
        case 4: EXPECT_EQ(expect, Revisions(layer.m_image32)); break;
        case 5: EXPECT_EQ(expect, Revisions(layer.m_image64)); break;
        }
        layer.AddTileRevision(3);
        // The layer stood at r + 1, and adding 3 gives r + 4.
        EXPECT_EQ(r + 4, layer.GetTileRevision()) << kind;
    }
}

// The 1 and 8-bit bitmaps too: the layer switches counting off in every format.
TEST(MangaLayerRevisionTest, SuspendedCountingLeavesEveryCounter)
{
    for (int32_t kind = 1; kind <= 5; ++kind) {
        CMangaLayer layer;
        layer.Init(kind, 300, 300, nullptr);
        Paint(layer, 10, 10, 200);
        layer.SuspendTileRevisions();
        const std::vector<uint32_t> before = AllRevisions(layer);
        // The call still returns 77 while counting is suspended, so its result does not prove that
        // any counter was set.
        EXPECT_EQ(77u, layer.SetTileRevision(77));
        layer.AddTileRevision(5);
        Paint(layer, 11, 10, 100);
        // This pixel is in tile 4, not in tile 0 like the earlier ones, so creating a new tile is
        // also covered.
        Paint(layer, 250, 250, 101);
        // These writes go to bitmaps that mostly do not belong to the layer's kind; suspension has
        // to reach them too, including the Clear below.
        layer.m_image1.SetPixel(140, 10, TPixel1{1});
        layer.m_image8.SetPixel(140, 10, TPixel8{9});
        layer.m_image8.Clear();
        EXPECT_EQ(before, AllRevisions(layer)) << kind;

        layer.ResumeTileRevisions();
        // Read only after counting resumes, so the increase that follows comes from the one new
        // pixel.
        const uint32_t r = layer.GetTileRevision();
        Paint(layer, 12, 10, 50);
        EXPECT_GT(layer.GetTileRevision(), r) << kind;
    }
}

TEST(MangaLayerRevisionTest, ResizeStartsAboveTheLastRevision)
{
    for (int32_t kind : {1, 4}) {
        CMangaLayer layer;
        layer.Init(kind, 300, 300, nullptr);
        layer.SetTileRevision(7);
        layer.SetSize(500, 300);
        // One above the old 7, so a revision noted before the resize cannot be taken for the state
        // of the new bitmap.
        EXPECT_EQ(8u, layer.GetTileRevision());
        // 500 columns need four tiles and 300 rows need three, which makes 12, and each of them
        // starts at 8.
        const std::vector<uint32_t> eights(12, 8);
        EXPECT_EQ(eights, kind == 1 ? Revisions(layer.m_image1) : Revisions(layer.m_image32));
        // The backups and their cell grid take the new size with the bitmap, whatever the kind.
        EXPECT_EQ(500, layer.m_orig32.m_width);
        EXPECT_EQ(300, layer.m_origDirty.GetHeight());
    }
}

TEST(MangaLayerRevisionTest, ClearingBackupsEmptiesThemAndTheCellGrid)
{
    CMangaLayer layer;
    layer.Init(4, 300, 300, nullptr);
    // Clearing backups that were never filled must work and must not allocate a tile.
    layer.ClearBackups();
    EXPECT_FALSE(layer.HasBackup());
    EXPECT_EQ(nullptr, layer.m_orig32.m_tiles[0]);

    layer.m_orig32.SetPixel(5, 5, TPixel32{0xFF0000FFu});
    // Backups in three formats are filled although kind 4 draws in 32 bits, so clearing has to go
    // through the other formats and not just the layer's own.
    layer.m_orig8.FillTile(1, 1, TPixel8{7});
    layer.m_orig1.SetPixel(260, 0, TPixel1{1});
    layer.m_origDirty.AddRect(TRect(0, 0, 10, 10));
    ASSERT_TRUE(layer.HasBackup());
    layer.ClearBackups();
    EXPECT_FALSE(layer.HasBackup());
    EXPECT_FALSE(layer.m_orig32.HasContent());
    EXPECT_FALSE(layer.m_orig8.HasContent());
    EXPECT_FALSE(layer.m_orig1.HasContent());
    // Clearing drops the contents but keeps the dimensions, so the backup is ready for use without
    // a new SetSize.
    EXPECT_EQ(300, layer.m_orig32.m_width);
}

} // namespace
} // namespace vask
