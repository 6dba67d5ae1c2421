// The gradation operations on small layers: refusals, the position laws
// seen through the written alpha, the selection's weight and the undo
// rectangle; the custom gradient on every depth and the mask.
#include "_manga/edit/gradation.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/parallel.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/kernel/mono_dither.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

namespace vask {
namespace {

// Holds a 300 x 200 document with one layer and the editing objects around it. The layer kind
// picks the image that is painted: 1 uses m_image1, 2 uses m_image8 and 4 uses m_image32. The
// default mode 2 fades the foreground colour in, so on the empty layer the written alpha rises
// with the position and Alpha can be used to read the position law.
struct TGradationFixture {
    explicit TGradationFixture(int32_t mode = 2, int32_t shape = 0, int32_t spread = 0, int32_t kind = 4)
    {
        BuildSizedDoc(m_doc, 300, 200, {{1, -1, kind}});
        m_doc.SnapshotCurrentLayer();
        Env().SetForeColor(0xFF102030u);
        Env().m_gradOption1 = mode;
        Env().m_gradOption2 = shape;
        Env().m_gradOption3 = spread;
    }
    CBrushEnv& Env() { return m_env.m_brushEnv; }
    uint32_t Alpha(int32_t x, int32_t y) { return Layer().m_image32.GetPixel(x, y).m_v >> 24; }
    CMangaLayer& Layer() { return *m_doc.GetLayer(0); }
    // The custom tables: entry i opaque with blue i / 256 (32 bits) and
    // opaque black (64 bits); the shape and spread of the 32-bit record.
    void SetRampTables(int shape, int spread, bool antiAlias)
    {
        TGradientTable32& table32 = Env().m_gradTable32;
        table32.entries.resize(65536);
        for (uint32_t i = 0; i < 65536; ++i)
            table32.entries[i] = 0xFF000000u | (i >> 8);
        table32.type = shape;
        table32.spread = spread;
        table32.antiAlias = antiAlias;
        // The top 16 bits of a 64-bit entry hold its alpha, here full, and the colour channels are
        // 0.
        Env().m_gradTable64.entries.assign(65536, 0xFFFF000000000000ull);
    }
    int32_t Records() const { return m_undo.m_index; }

    // The order of these members matters: they are initialised from top to bottom, and the later
    // ones take pointers to the earlier ones. Destruction runs the other way, so the edit object
    // goes before the document and the environment.
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

TEST(Gradation, RefusalsRecordNothing)
{
    // Start and end are the same point here, as after a click without a drag.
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
        // The pixel is halfway along the line that the busy and locked fixtures ask for, where a
        // fade-in would have left a visible alpha.
        EXPECT_EQ(0u, f->Alpha(100, 50));
    }
    // A refused call must leave the busy flag as it found it, since the flag belongs to whoever
    // set it.
    EXPECT_TRUE(busy.m_edit.IsBusy());
}

TEST(Gradation, PositionLawsAndSpreads)
{
    TGradationFixture circular(2, 1, 0);
    Gradation(&circular.m_edit, 100.5, 100.5, 180.5, 100.5, nullptr);
    EXPECT_EQ(1, circular.Records());
    // Pixel (140, 100) is 40 from the centre pixel with a radius of 80, so the alpha is 255 x 0.25
    // = 63.75, truncated to 63.
    EXPECT_EQ(63u, circular.Alpha(140, 100));
    EXPECT_FALSE(circular.m_edit.IsBusy());

    TGradationFixture repeat(2, 0, 1);
    Gradation(&repeat.m_edit, 0, 10, 100, 10, nullptr);
    TGradationFixture reflect(2, 0, 2);
    Gradation(&reflect.m_edit, 0, 10, 100, 10, nullptr);
    for (int32_t x : {10, 37, 80}) {
        // Repeating has a period of 100 pixels, so 10 matches 110; reflecting mirrors about x =
        // 100, so 10 matches 190.
        EXPECT_EQ(repeat.Alpha(x, 10), repeat.Alpha(x + 100, 10)) << x;
        EXPECT_EQ(reflect.Alpha(x, 10), reflect.Alpha(200 - x, 10)) << x;
    }
    // Without a real rise in alpha the equalities above would also hold for a flat fill.
    EXPECT_LT(repeat.Alpha(10, 10), repeat.Alpha(80, 10));
}

TEST(Gradation, SelectionWeightsAndBoundsTheRecord)
{
    for (bool threads : {false, true}) {
        // The setting is global, so it outlives the fixture and is put back to true after the
        // loop.
        SetMultiThread(threads);
        TGradationFixture f(1);
        CImageTile8& selection = f.m_doc.GetCurrentSelectMask()->GetMask();
        selection.FillRect(150, 20, 10, 10, TPixel8{128});
        Gradation(&f.m_edit, 150, 25, 250, 25, nullptr);
        ASSERT_EQ(1, f.Records());
        // The selection covers x 150 to 159 and y 20 to 29. The undo rectangle is the whole
        // 128-pixel tile around it, not the selection's own bounds.
        EXPECT_EQ(TRect(128, 0, 128, 128), f.m_undo.GetRecord(0)->rect);
        EXPECT_EQ("Gradation", f.m_undo.GetRecord(0)->caption);
        // Mode 1 has full opacity at the start point x = 150, so what remains is the selection's
        // weight of 128. One pixel to the left is unselected and stays empty.
        EXPECT_EQ(128u, f.Alpha(150, 25)) << threads;
        EXPECT_EQ(0u, f.Alpha(149, 25));
    }
    SetMultiThread(true);
}

TEST(Gradation2, DrawsTheCustomTableIntoA32BitLayer)
{
    TGradationFixture f;
    f.SetRampTables(0, 0, false);
    Gradation2(&f.m_edit, 0, 10, 100, 10, nullptr);
    ASSERT_EQ(1, f.Records());
    EXPECT_EQ("Gradation2", f.m_undo.GetRecord(0)->caption);
    // With no selection the record covers the whole layer, cut at the canvas edge and not rounded
    // up to tiles.
    EXPECT_EQ(TRect(0, 0, 300, 200), f.m_undo.GetRecord(0)->rect);
    CImageTile32& image = f.Layer().m_image32;
    EXPECT_EQ(0xFF000000u, image.GetPixel(0, 50).m_v);
    // (x - x0) / length x 65535, truncated, clamped beyond the end.
    EXPECT_EQ(0xFF00007Fu, image.GetPixel(50, 50).m_v);
    EXPECT_EQ(0xFF0000FFu, image.GetPixel(250, 50).m_v);
    // The working copy must hold the new pixels as well, or it would no longer agree with the
    // layer.
    EXPECT_EQ(image.GetPixel(50, 50).m_v, f.m_doc.GetWorkingCopy32()->GetPixel(50, 50).m_v);

    // The repeat spread of the record, not the tool bar's.
    TGradationFixture repeat;
    repeat.SetRampTables(0, 1, false);
    Gradation2(&repeat.m_edit, 0, 10, 100, 10, nullptr);
    // Indices 19660 and 85195 & 65535 = 19659 differ by one but share the high byte 76, so the
    // colours are equal.
    EXPECT_EQ(repeat.Layer().m_image32.GetPixel(30, 5).m_v, repeat.Layer().m_image32.GetPixel(130, 5).m_v);
}

TEST(Gradation2, GreyMonoAndMaskTargets)
{
    TGradationFixture grey(1, 0, 0, 2);
    grey.SetRampTables(0, 0, true);
    grey.Env().m_gradTable32.entries.assign(65536, 0xFF000000u);
    Gradation2(&grey.m_edit, 0, 10, 100, 10, nullptr);
    ASSERT_EQ(1, grey.Records());
    // Black ink is stored as 255 in a grey layer. The pixel lies past the end point, where the
    // tool bar's fade mode 1 would leave nothing, so that mode plays no part in the table form.
    EXPECT_EQ(255, grey.Layer().m_image8.GetPixel(150, 150).m_v);
    EXPECT_EQ(255, grey.m_doc.GetWorkingCopy8()->GetPixel(150, 150).m_v);

    // Transparent entries keep the bits, black ones set them all.
    for (uint32_t entry : {0u, 0xFF000000u}) {
        TGradationFixture mono(1, 0, 0, 1);
        mono.m_doc.GetSettings()->m_monoDither.SetMode(1);
        // This block has to survive both runs, while (200, 150) starts clear and shows whether the
        // table added ink.
        mono.Layer().m_image1.FillRect(10, 10, 5, 5, TPixel1{1});
        mono.SetRampTables(0, 0, false);
        mono.Env().m_gradTable32.entries.assign(65536, entry);
        Gradation2(&mono.m_edit, 0, 10, 100, 10, nullptr);
        ASSERT_EQ(1, mono.Records());
        EXPECT_EQ(1, mono.Layer().m_image1.GetPixel(12, 12).m_v);
        EXPECT_EQ(entry != 0 ? 1 : 0, mono.Layer().m_image1.GetPixel(200, 150).m_v) << entry;
    }

    TGradationFixture mask;
    mask.Layer().CreateMask(true);
    mask.SetRampTables(1, 0, false);
    Gradation2(&mask.m_edit, 150, 100, 250, 100, nullptr);
    ASSERT_EQ(1, mask.Records());
    EXPECT_EQ(65535, mask.Layer().GetMask()->m_image.GetPixel(10, 10).m_v);
    // With the mask present the gradient goes into the mask, and the layer's own pixels stay
    // transparent.
    EXPECT_EQ(0u, mask.Alpha(10, 10));
}

TEST(Gradation2, RefusalsAndTheEnvironmentTablesStayAsTheyAre)
{
    for (int32_t kind : {3, 6}) {
        TGradationFixture f(1, 0, 0, kind);
        f.SetRampTables(0, 0, false);
        Gradation2(&f.m_edit, 0, 10, 100, 10, nullptr);
        EXPECT_EQ(0, f.Records()) << kind;
        EXPECT_FALSE(f.m_edit.IsBusy());
    }
    TGradationFixture empty;
    Gradation2(&empty.m_edit, 0, 10, 100, 10, nullptr);
    // FillGradientTable enlarges an empty table that it is given, so this checks that the
    // environment's own table does not grow through a call to Gradation2.
    EXPECT_TRUE(empty.Env().m_gradTable32.entries.empty());
    EXPECT_EQ(0u, empty.Alpha(50, 50));
}

} // namespace
} // namespace vask
