// Undo round trips of the edit operations: each row runs one operation on a
// fixture document; undoing it gives back the document as it was, byte for
// byte, and redoing it the document as the operation left it.
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/edit/add_shape.h"
#include "_manga/edit/brush_along_shape.h"
#include "_manga/edit/bucket_fill.h"
#include "_manga/edit/canvas_ops.h"
#include "_manga/edit/clipboard_ops.h"
#include "_manga/edit/fill_clear_ops.h"
#include "_manga/edit/fill_texture.h"
#include "_manga/edit/gradation.h"
#include "_manga/edit/layer_convert_ops.h"
#include "_manga/edit/layer_flip_ops.h"
#include "_manga/edit/layer_edit_target.h"
#include "_manga/edit/layer_mask_ops.h"
#include "_manga/edit/layer_merge_ops.h"
#include "_manga/edit/material_ops.h"
#include "_manga/edit/vector_object_ops.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/layer_morph_ops.h"
#include "_manga/edit/lasso_fill.h"
#include "_manga/edit/layer_prop_ops.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/edit/select_ops.h"
#include "_manga/edit/select_pixels.h"
#include "_manga/edit/select_shapes.h"
#include "_manga/edit/shape_fill.h"
#include "_manga/kernel/texture_fill.h"
#include "_manga/image/image.h"
#include "_manga/document/comic_guide.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_item.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/text_render/text_info.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/gui_application.h"
#include "tests/support/layer_stack.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vask {
namespace {

const int32_t kDocW = 300;
const int32_t kDocH = 200;

// Stack indices of the fixture: a 32-bit layer, a folder holding an 8-bit
// and a one-bit layer, a 64-bit layer with a mask, and a vector layer.
enum { R32 = 0, R8 = 1, R1 = 2, RFOLDER = 3, R64 = 4, RVEC = 5 };

struct TEditFixture {
    TEditFixture()
    {
        BuildSizedDoc(m_doc, kDocW, kDocH, {{1, -1, 4}, {2, 4, 2}, {3, 4, 1}, {4, -1, 6}, {5, -1, 5}, {6, -1, 7}});
        m_doc.SetDpi(300);
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            m_doc.GetLayer(i)->SetName(u"layer" + std::u16string(1, char16_t('a' + i)));
        Paint(Layer(R32).m_image32, TRect(10, 10, 50, 40), TPixel32{0xFF2040A0u});
        Paint(Layer(R8).m_image8, TRect(100, 20, 30, 150), TPixel8{200});
        Paint(Layer(R1).m_image1, TRect(0, 130, 260, 20));
        Paint(Layer(R64).m_image64, TRect(140, 60, 20, 20));
        Paint(Layer(R64).CreateMask(false)->m_image, TRect(0, 0, 64, 64), TPixel16{0x8000});
        m_doc.InsertVectorObject(&Layer(RVEC), -1)->SetRect(10, 10, 40, 30);
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            Layer(i).UpdateAll();
        m_doc.SetCurrentLayer(R32);
    }

    CMangaLayer& Layer(int32_t i) { return *m_doc.GetLayer(i); }
    std::string LastCaption() { return m_undo.GetRecord(m_undo.m_index - 1)->caption; }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

// What a row's undo record does not keep, so that the comparison leaves it
// out: the layer marks and the current index (the stack-order records keep
// only the order), and the sizes of the empty bitmaps of depths a layer does
// not use (a layer snapshot gives every bitmap the size of the used one).
// The selection kind is left out for the rows whose redo gives it back as
// 3 (the redo capture knows only empty and any shape).
enum TRelax { EXACT = 0, NO_MARKS = 1, NO_UNUSED_BITMAPS = 2, NO_SELECTION_KIND = 4 };

struct TEditRow {
    const char* caption;
    // Puts the fixture in the state the operation starts from.
    std::function<void(TEditFixture&)> setup;
    std::function<bool(TEditFixture&)> operation;
    int32_t relax = EXACT;
    // The operation runs on a busy edit context as well.
    bool ignoresBusy = false;
};

void MarkLayers(TEditFixture& f, int32_t current, const std::vector<int32_t>& others)
{
    f.m_doc.SetCurrentLayer(current);
    f.m_doc.SelectLayers(others);
}

// A flat image of the size filled with v.
template <class TImage>
void MakeImage(TImage& image, int32_t w, int32_t h, typename TImage::TPixel v)
{
    image.Resize(w, h);
    image.Fill(v);
}

const TRect kLiquifyRect(20, 20, 30, 30);

// The 32-bit layer current and alone marked, its pixels in the rectangle
// pushed 3 pixels along x by a pending liquify.
void PendLiquify(TEditFixture& f)
{
    f.m_doc.SetCurrentLayer(R32);
    f.Layer(R32).UpdateBounds();
    f.m_doc.ApplyLiquify(f.m_doc.GetBrushEnv(), kLiquifyRect, true, true);
    Paint(f.m_doc.GetStrokeBuffer().m_liquify64, kLiquifyRect, TPixel64{0, 3, 0, 0});
    f.m_doc.ApplyLiquify(f.m_doc.GetBrushEnv(), kLiquifyRect, true, true);
}

std::vector<TEditRow> LiquifyRows()
{
    return {{"Liquify Done", PendLiquify, [](TEditFixture& f) {
                 CommitLiquify(&f.m_edit);
                 return true;
             }}};
}

TEditRow AddKindRow(const char* caption, int32_t kind)
{
    return {caption, nullptr, [kind](TEditFixture& f) { return AddLayerOfKind(&f.m_edit, kind); }};
}

std::vector<TEditRow> LayerStackRows()
{
    std::vector<TEditRow> rows;
    rows.push_back(AddKindRow("Layer Add (Folder)", 0));
    rows.push_back(AddKindRow("", 1));
    rows.push_back(AddKindRow("Layer Add (1bpp)", 2));
    rows.push_back(AddKindRow("Layer Add (8bpp)", 3));
    rows.push_back(AddKindRow("Layer Add (16bpp)", 4));
    rows.push_back(AddKindRow("Layer Add (32bpp)", 5));
    rows.push_back(AddKindRow("Layer Add (64bpp)", 6));
    rows.push_back(AddKindRow("", 7));
    rows.push_back(AddKindRow("", 8));
    rows.push_back(AddKindRow("Layer Add (Vector)", 9));
    rows.push_back(AddKindRow("Layer Add (3D)", 10));
    rows.push_back(AddKindRow("Layer Add (Text)", 11));
    rows.push_back(AddKindRow("Layer Add (Pen)", 12));
    rows.push_back(AddKindRow("Layer Add (Adjust)", 13));
    rows.back().relax = NO_UNUSED_BITMAPS;
    rows.push_back(AddKindRow("Layer Add (Mask)", 14));
    rows.push_back(AddKindRow("Layer Add (Stencil)", 15));
    rows.push_back({"Layer Add Above (Folder)", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(R8); },
                    [](TEditFixture& f) { return AddFolderAbove(&f.m_edit, false); }});
    rows.push_back({"Paste 32", nullptr, [](TEditFixture& f) {
                        CImage32 image;
                        MakeImage(image, 70, 50, TPixel32{0xFF00A0FFu});
                        return AddLayerFromImage32(&f.m_edit, &image, -20, 150, "Paste 32");
                    },
                    NO_UNUSED_BITMAPS});
    rows.push_back({"Paste 8", nullptr, [](TEditFixture& f) {
                        CImage8 image;
                        MakeImage(image, 40, 30, TPixel8{90});
                        return AddLayerFromImage8(&f.m_edit, &image, 280, 190, "Paste 8");
                    },
                    NO_UNUSED_BITMAPS});
    rows.push_back({"Paste 1", nullptr, [](TEditFixture& f) {
                        CImage1 image;
                        MakeImage(image, 33, 17, TPixel1{1});
                        return AddLayerFromImage1(&f.m_edit, &image, 5, 6, "Paste 1");
                    }});
    rows.push_back({"Paste Object", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(RVEC); },
                    [](TEditFixture& f) {
                        CImage32 image;
                        MakeImage(image, 70, 50, TPixel32{0xFF00A0FFu});
                        return AddLayerFromImage32(&f.m_edit, &image, 30, 40, "Paste Object");
                    }});
    rows.push_back({"Layer (Duplicate)", nullptr, [](TEditFixture& f) { return DuplicateLayers(&f.m_edit); }});
    rows.push_back({"Folder (Duplicate)", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(RFOLDER); },
                    [](TEditFixture& f) { return DuplicateLayers(&f.m_edit); }, NO_UNUSED_BITMAPS});
    rows.push_back({"Layers (Duplicate)", [](TEditFixture& f) { MarkLayers(f, R32, {R64}); },
                    [](TEditFixture& f) { return DuplicateLayers(&f.m_edit); }});
    rows.push_back({"Layer (Delete)", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(R64); },
                    [](TEditFixture& f) { return RemoveLayers(&f.m_edit); }, NO_MARKS});
    rows.push_back({"Layer (Deletes)", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(RFOLDER); },
                    [](TEditFixture& f) { return RemoveLayers(&f.m_edit); }});
    rows.push_back({"Layer (Deletes)", [](TEditFixture& f) { MarkLayers(f, R32, {RVEC}); },
                    [](TEditFixture& f) { return RemoveLayers(&f.m_edit); }});
    rows.push_back({"Remove Mask",
                    [](TEditFixture& f) {
                        f.m_doc.SetCurrentLayer(R64);
                        f.Layer(R64).SetEditTarget(1);
                    },
                    [](TEditFixture& f) { return RemoveLayers(&f.m_edit); }});
    rows.push_back({"Layer (Insert)", nullptr, [](TEditFixture& f) { return DropLayers(&f.m_edit, 5, R32, -1); }});
    rows.push_back({"Layer (Insert)", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(RVEC); },
                    [](TEditFixture& f) { return DropLayers(&f.m_edit, 0, RVEC, -1); }});
    rows.push_back({"Layer (Inserts)", [](TEditFixture& f) { f.m_doc.SetCurrentLayer(RFOLDER); },
                    [](TEditFixture& f) { return DropLayers(&f.m_edit, 6, RFOLDER, -1); }});
    rows.push_back({"Layer (Inserts)", [](TEditFixture& f) { MarkLayers(f, R64, {R32}); },
                    [](TEditFixture& f) { return DropLayers(&f.m_edit, 6, R64, -1); }, NO_MARKS});
    return rows;
}

// The layer current and a rectangle selected over painted pixels of every
// fixture bitmap; with mask the layer's mask is edited.
void SelectForCut(TEditFixture& f, int32_t layer, bool mask)
{
    f.m_doc.SetCurrentLayer(layer);
    f.Layer(layer).SetEditTarget(mask ? 1 : 0);
    CImageTile8& selection = f.m_doc.GetCurrentSelectMask()->GetMask();
    selection.Resize(kDocW, kDocH);
    selection.FillRect(20, 20, 150, 120, TPixel8{255});
}

// A cut puts its pixels on the system clipboard first, which a GUI
// application holds.
TEditRow CutRow(int32_t layer, bool mask)
{
    return {"Cut",
            [layer, mask](TEditFixture& f) {
                EnsureGuiApplication();
                SelectForCut(f, layer, mask);
            },
            [](TEditFixture& f) { return Cut(&f.m_edit) != 0; }};
}

std::vector<TEditRow> ClipboardRows()
{
    return {CutRow(R32, false), CutRow(R8, false), CutRow(R1, false), CutRow(R64, false), CutRow(R64, true)};
}

// A rectangle selected fully, with a soft band below it.
void SelectSome(TEditFixture& f)
{
    CSelectMask* selection = f.m_doc.GetCurrentSelectMask();
    Paint(selection->GetMask(), TRect(40, 30, 100, 80), TPixel8{255});
    Paint(selection->GetMask(), TRect(40, 110, 100, 6), TPixel8{90});
    selection->SetKind(3);
}

TEditRow SelectRow(const char* caption, std::function<void(TEditFixture&)> op, bool ignoresBusy = false,
                   int32_t relax = EXACT)
{
    return {caption, SelectSome,
            [op](TEditFixture& f) {
                op(f);
                return true;
            },
            relax, ignoresBusy};
}

std::vector<TEditRow> SelectionRows()
{
    std::vector<TEditRow> rows;
    rows.push_back(SelectRow("Select (All)", [](TEditFixture& f) { SelectAll(&f.m_edit); }, false, NO_SELECTION_KIND));
    rows.push_back(SelectRow("Select (Clear)", [](TEditFixture& f) { SelectClear(&f.m_edit); }));
    rows.push_back(SelectRow("Select (Inverse)", [](TEditFixture& f) { SelectInverse(&f.m_edit); }));
    rows.push_back(SelectRow("Select (Gauss)", [](TEditFixture& f) { SelectGauss(&f.m_edit, 3, nullptr); }));
    rows.push_back(SelectRow("Select (ForeColor)", [](TEditFixture& f) {
        f.m_env.m_brushEnv.SetForeColor(0xFF2040A0u);
        SelectForeColor(&f.m_edit);
    }));
    rows.push_back(SelectRow("Select (Move)", [](TEditFixture& f) { SelectMove(&f.m_edit, 37, -12); }));
    rows.push_back(SelectRow("Select (to Rect)", [](TEditFixture& f) { SelectToRect(&f.m_edit); }, true, NO_SELECTION_KIND));
    for (const bool disk : {false, true}) {
        rows.push_back(SelectRow("Select (Extend)", [disk](TEditFixture& f) { SelectExtend(&f.m_edit, 5, disk, nullptr); }));
        rows.push_back(SelectRow("Select (Shrink)", [disk](TEditFixture& f) { SelectShrink(&f.m_edit, 5, disk, nullptr); }));
    }
    const char* const rects[] = {"Select (Rect)", "Select (+Rect)", "Select (-Rect)", "Select (&Rect)"};
    const char* const ellipses[] = {"Select (Ellipse)", "Select (+Ellipse)", "Select (-Ellipse)", "Select (&Ellipse)"};
    const char* const supers[] = {"Select (Ellipse)", "Select (+SuperEllipse)", "Select (-SuperEllipse)",
                                  "Select (&SuperEllipse)"};
    const char* const polygons[] = {"Select (Polygon)", "Select (+Polygon)", "Select (-Polygon)", "Select (&Polygon)"};
    for (int32_t mode = 0; mode < 4; ++mode) {
        rows.push_back(SelectRow(rects[mode], [mode](TEditFixture& f) {
            SelectRect(&f.m_edit, 90.5, 60.2, 80.3, 70.9, 80.3, 70.9, mode);
        }, false, mode == 0 ? NO_SELECTION_KIND : EXACT));
        rows.push_back(SelectRow(ellipses[mode], [mode](TEditFixture& f) {
            SelectEllipse(&f.m_edit, 90.5, 60.2, 80.3, 70.9, 80.3, 70.9, mode);
        }));
        rows.push_back(SelectRow(supers[mode], [mode](TEditFixture& f) {
            SelectSuperEllipse(&f.m_edit, 90.5, 60.2, 80.3, 70.9, 80.3, 70.9, 5.0, mode);
        }));
        rows.push_back(SelectRow(polygons[mode], [mode](TEditFixture& f) {
            SelectPolygon(&f.m_edit, {{100.0, 20.0}, {250.0, 90.0}, {60.0, 170.0}}, mode, true);
        }));
        rows.push_back(SelectRow(polygons[mode], [mode](TEditFixture& f) {
            SelectCurve(&f.m_edit, {{100.0, 20.0}, {250.0, 90.0}, {60.0, 170.0}, {30.0, 60.0}}, mode);
        }));
    }
    rows.push_back(SelectRow("Select (Clear)", [](TEditFixture& f) {
        SelectRect(&f.m_edit, 50, 50, 0, 0, 0, 0, 1);
    }));
    for (const int32_t layer : {R32, R8, R1, RFOLDER, R64, RVEC}) {
        for (const bool add : {false, true}) {
            rows.push_back(SelectRow("Select Pixels", [layer, add](TEditFixture& f) {
                SelectPixels(&f.m_edit, layer, 1, add);
            }, true));
        }
    }
    TEditRow layerMask = SelectRow("Select Pixels", [](TEditFixture& f) { SelectPixels(&f.m_edit, R64, 0, false); }, true);
    layerMask.setup = [](TEditFixture& f) {
        SelectSome(f);
        f.Layer(R64).SetEditTarget(1);
    };
    rows.push_back(layerMask);
    return rows;
}

// The current layer, its mask the edit target when mask is set.
void TargetLayer(TEditFixture& f, int32_t index, bool mask)
{
    f.m_doc.SetCurrentLayer(index);
    f.Layer(index).SetEditTarget(mask ? 1 : 0);
}

TEditRow BucketRow(const char* caption, int32_t layer, bool mask, int32_t reference, int32_t gap)
{
    return {caption,
            [=](TEditFixture& f) {
                TargetLayer(f, layer, mask);
                CBrushEnv& env = f.m_env.m_brushEnv;
                env.m_bucketBlackGuard = false;
                env.m_bucketReference = reference;
                env.m_bucketGap = gap;
            },
            [](TEditFixture& f) {
                CImageTile8 drag(kDocW, kDocH);
                BucketFill(&f.m_edit, 20, 20, 0xFF00C000u, drag);
                return true;
            }};
}

TEditRow ShapeRow(const char* caption, int32_t layer, bool mask)
{
    return {caption, [=](TEditFixture& f) { TargetLayer(f, layer, mask); },
            [=](TEditFixture& f) {
                CImageTile8 coverage(kDocW, kDocH);
                coverage.FillRect(5, 5, 120, 80, TPixel8{200});
                FillShape(&f.m_edit, &f.Layer(layer), coverage, static_cast<int32_t>(0xFF804020u));
                return true;
            }};
}

TEditRow GradationRow(const char* caption, int32_t layer, bool mask, bool custom)
{
    return {caption,
            [=](TEditFixture& f) {
                TargetLayer(f, layer, mask);
                CBrushEnv& env = f.m_env.m_brushEnv;
                env.m_gradOption1 = 0;
                env.m_gradTable32.entries.assign(65536, 0xC0306090u);
                env.m_gradTable64.entries.assign(65536, 0xC000900060003000ull);
                f.m_doc.SnapshotCurrentLayer();
            },
            [=](TEditFixture& f) {
                (custom ? Gradation2 : Gradation)(&f.m_edit, 10, 20, 250, 150, nullptr);
                return true;
            }};
}

std::vector<TEditRow> FillRows()
{
    std::vector<TEditRow> rows;
    rows.push_back(BucketRow("Fill (Bucket)", R32, false, 0, 0));
    rows.push_back(BucketRow("Fill (Bucket)", R8, false, 1, 4));
    rows.push_back(BucketRow("Fill Mask (Bucket)", R64, true, 1, 0));
    rows.push_back(ShapeRow("Fill Shape (Layer)", R1, false));
    rows.push_back(ShapeRow("Fill Shape (Mask)", R64, true));
    rows.push_back({"Fill (Texture)", nullptr, [](TEditFixture& f) {
                        CImageTile32 texture(8, 8);
                        texture.FillRect(0, 0, 4, 8, TPixel32{0xFF20C040u});
                        TTextureParam param;
                        FillTexture(&f.m_edit, &texture, nullptr, nullptr, &param);
                        return true;
                    }});
    for (const int32_t layer : {R32, R8, R1, R64})
        rows.push_back(GradationRow("Gradation", layer, false, false));
    rows.push_back(GradationRow("Gradation", R64, true, false));
    for (const int32_t layer : {R32, R8, R1, R64})
        rows.push_back(GradationRow("Gradation2", layer, false, true));
    rows.push_back(GradationRow("Gradation2", R64, true, true));
    return rows;
}

// A layer line of a fingerprint with only the bitmap of the layer's kind.
std::string KeepUsedBitmap(const std::string& line)
{
    static const char* const kUsed[] = {"", "1", "8", "16", "32", "64"};
    std::smatch kind;
    if (!std::regex_search(line, kind, std::regex(" kind([0-9]+) ")))
        return line;
    const int32_t k = std::stoi(kind[1]);
    const std::string used = k >= 1 && k <= 5 ? kUsed[k] : "-";
    std::string out;
    const std::regex bitmap(" (1|8|16|32|64):[0-9]+x[0-9]+:[0-9a-f]+");
    std::string rest = line;
    std::smatch m;
    while (std::regex_search(rest, m, bitmap)) {
        out += m.prefix().str();
        if (m[1] == used)
            out += m.str();
        rest = m.suffix().str();
    }
    return out + rest;
}

// The fingerprint without what the row's records do not keep.
std::string Relaxed(const std::string& print, int32_t relax)
{
    std::string out = print;
    if ((relax & NO_MARKS) != 0) {
        out = std::regex_replace(out, std::regex(" current-?[0-9]+"), "");
        out = std::regex_replace(out, std::regex("\\n(L[0-9]+) m[01] "), "\n$1 ");
    }
    if ((relax & NO_SELECTION_KIND) != 0)
        out = std::regex_replace(out, std::regex(" \\[[0-9] "), " [");
    if ((relax & NO_UNUSED_BITMAPS) != 0) {
        std::istringstream lines(out);
        std::string line;
        out.clear();
        while (std::getline(lines, line))
            out += KeepUsedBitmap(line) + "\n";
    }
    return out;
}

class EditRoundTrip : public ::testing::TestWithParam<TEditRow> {};

TEST_P(EditRoundTrip, UndoGivesBackTheDocumentAndRedoTheEdit)
{
    const TEditRow& row = GetParam();
    TEditFixture f;
    if (row.setup)
        row.setup(f);
    const std::string before = Fingerprint(f.m_doc);
    ASSERT_TRUE(row.operation(f));
    EXPECT_EQ(row.caption, f.LastCaption());
    const std::string after = Fingerprint(f.m_doc);
    ASSERT_NE(before, after);
    UndoStep(&f.m_doc, &f.m_view, &f.m_undo, nullptr);
    EXPECT_EQ("", LineDiff(Relaxed(before, row.relax), Relaxed(Fingerprint(f.m_doc), row.relax))) << "undo";
    RedoStep(&f.m_doc, &f.m_view, &f.m_undo, nullptr);
    EXPECT_EQ("", LineDiff(Relaxed(after, row.relax), Relaxed(Fingerprint(f.m_doc), row.relax))) << "redo";
}

std::string RowName(const ::testing::TestParamInfo<TEditRow>& info)
{
    std::string name = std::to_string(info.index) + "_";
    for (const char c : std::string(info.param.caption))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(LayerStack, EditRoundTrip, ::testing::ValuesIn(LayerStackRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Clipboard, EditRoundTrip, ::testing::ValuesIn(ClipboardRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Liquify, EditRoundTrip, ::testing::ValuesIn(LiquifyRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Selection, EditRoundTrip, ::testing::ValuesIn(SelectionRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Fill, EditRoundTrip, ::testing::ValuesIn(FillRows()), RowName);

// Whether the copy equals the bitmap tile for tile, and the bitmap's present tiles.
template <class TTile>
std::pair<bool, int32_t> CompareCopy(const TTile& bitmap, const TTile& copy)
{
    return {SameTiles(bitmap, copy), CountPresentTiles(bitmap)};
}

// The working copy of the current layer's depth equals its bitmap tile for
// tile, and no other copy holds a tile.
testing::AssertionResult WorkingCopyMatches(CMangaDoc& doc)
{
    const CMangaLayer& layer = *doc.GetLayer(doc.GetCurrentIndex());
    std::pair<bool, int32_t> result;
    switch (layer.GetKind()) {
    case 5:
        result = CompareCopy(layer.m_image64, *doc.GetWorkingCopy64());
        break;
    case 4:
        result = CompareCopy(layer.m_image32, *doc.GetWorkingCopy32());
        break;
    case 2:
        result = CompareCopy(layer.m_image8, *doc.GetWorkingCopy8());
        break;
    case 1:
        result = CompareCopy(layer.m_image1, *doc.GetWorkingCopy1());
        break;
    default:
        return testing::AssertionFailure() << "kind " << layer.GetKind();
    }
    const int32_t copied = CountPresentTiles(*doc.GetWorkingCopy64()) + CountPresentTiles(*doc.GetWorkingCopy32()) +
                           CountPresentTiles(*doc.GetWorkingCopy16()) + CountPresentTiles(*doc.GetWorkingCopy8()) +
                           CountPresentTiles(*doc.GetWorkingCopy1());
    if (!result.first)
        return testing::AssertionFailure() << "the copy differs from the bitmap";
    if (copied != result.second)
        return testing::AssertionFailure() << copied << " tiles in the copies, " << result.second << " in the bitmap";
    return testing::AssertionSuccess();
}

// Whole-layer edits of each depth, their undo and their redo: after each
// step the working copy is the layer's bitmap, as the next stroke and the
// next undo record take it.
TEST(EditRoundTripWorkingCopy, FollowsTheLayerThroughWholeLayerEditsUndoAndRedo)
{
    const std::pair<const char*, std::function<int32_t(CMangaEdit*)>> edits[] = {
        {"fill", [](CMangaEdit* edit) { return FillSelected(edit, 0xFF3060A0u); }},
        {"mirror", [](CMangaEdit* edit) { return Mirror(edit); }},
        {"clear", [](CMangaEdit* edit) { return ClearSelected(edit); }},
    };
    TEditFixture f;
    for (const int32_t index : {R32, R8, R1, R64}) {
        f.m_doc.SetCurrentLayer(index);
        ASSERT_TRUE(WorkingCopyMatches(f.m_doc)) << index;
        for (const auto& edit : edits) {
            ASSERT_NE(0, edit.second(&f.m_edit)) << edit.first << " of " << index;
            EXPECT_TRUE(WorkingCopyMatches(f.m_doc)) << edit.first << " of " << index;
            UndoStep(&f.m_doc, &f.m_view, &f.m_undo, nullptr);
            EXPECT_TRUE(WorkingCopyMatches(f.m_doc)) << edit.first << " of " << index << ", undone";
            RedoStep(&f.m_doc, &f.m_view, &f.m_undo, nullptr);
            EXPECT_TRUE(WorkingCopyMatches(f.m_doc)) << edit.first << " of " << index << ", redone";
        }
    }
}

// A busy edit context: the selection commands that test the flag record
// nothing and change nothing.
TEST(EditRoundTripBusy, SelectionCommandsWaitForABusyContext)
{
    for (const TEditRow& row : SelectionRows()) {
        if (row.ignoresBusy)
            continue;
        TEditFixture f;
        row.setup(f);
        const std::string before = Fingerprint(f.m_doc);
        const int index = f.m_undo.m_index;
        f.m_edit.SetBusy(true);
        row.operation(f);
        EXPECT_EQ(index, f.m_undo.m_index) << row.caption;
        EXPECT_EQ("", LineDiff(before, Fingerprint(f.m_doc))) << row.caption;
    }
}

TEST(EditRoundTripBusy, SelectPixelsOfNoLayerRecordsNothing)
{
    for (const int32_t index : {-1, 6, 1000}) {
        TEditFixture f;
        SelectSome(f);
        const std::string before = Fingerprint(f.m_doc);
        SelectPixels(&f.m_edit, index, 0, false);
        EXPECT_EQ(0, f.m_undo.m_index);
        EXPECT_EQ(before, Fingerprint(f.m_doc));
    }
}


// ---- layer merges, properties, conversions, pixel operations, flips and
// whole-canvas operations ----

TEditRow OpRow(const char* caption, std::function<void(TEditFixture&)> setup, std::function<void(TEditFixture&)> op,
               int32_t relax = EXACT)
{
    return {caption, setup,
            [op](TEditFixture& f) {
                op(f);
                return true;
            },
            relax};
}

std::function<void(TEditFixture&)> Current(int32_t index)
{
    return [index](TEditFixture& f) { f.m_doc.SetCurrentLayer(index); };
}

std::vector<TEditRow> LayerMergeRows()
{
    std::vector<TEditRow> rows;
    // The folder's upper member onto the lower one: the menu refuses a merge out of a folder.
    rows.push_back(OpRow("Merge Down", Current(R1), [](TEditFixture& f) { MergeDown(&f.m_edit); }));
    rows.push_back(OpRow("Merge Folder", Current(RFOLDER), [](TEditFixture& f) { MergeFolder(&f.m_edit); }));
    rows.push_back(OpRow("Merge Selected", [](TEditFixture& f) { MarkLayers(f, R32, {R64}); },
                         [](TEditFixture& f) { MergeMarked(&f.m_edit); }));
    rows.push_back(OpRow("Cancel Folder", Current(RFOLDER), [](TEditFixture& f) { CancelFolder(&f.m_edit); }));
    for (const TMergeAllOptions options : {TMergeAllOptions{false, false, true}, TMergeAllOptions{true, true, false}})
        rows.push_back(OpRow("Merge All", nullptr, [options](TEditFixture& f) { MergeAll(&f.m_edit, options); }));
    rows.push_back(OpRow("Merge All", nullptr, [](TEditFixture& f) { MergeAllFlat(&f.m_edit); }));
    return rows;
}

std::vector<TEditRow> LayerPropRows()
{
    const auto several = [](TEditFixture& f) { MarkLayers(f, R32, {R64, RVEC}); };
    std::vector<TEditRow> rows;
    rows.push_back(OpRow("Layer Property (Blend)", nullptr, [](TEditFixture& f) { SetLayerBlendMode(&f.m_edit, 5); }));
    rows.push_back(OpRow("Opacity", nullptr, [](TEditFixture& f) { SetLayersOpacity(&f.m_edit, 90); }));
    rows.push_back(OpRow("Opacity2", several, [](TEditFixture& f) { SetLayersOpacity(&f.m_edit, 90); }));
    const struct {
        const char* single;
        const char* many;
        void (*toggle)(CMangaEdit*);
    } toggles[] = {{"Clipping", "Clipping2", ToggleLayersClipping},
                   {"Draft", "Draft2", ToggleLayersDraft},
                   {"Locked", "Locked2", ToggleLayersLocked},
                   {"ProtectAlpha", "ProtectAlpha2", ToggleLayersProtectAlpha}};
    for (const auto& t : toggles) {
        const auto toggle = t.toggle;
        rows.push_back(OpRow(t.single, nullptr, [toggle](TEditFixture& f) { toggle(&f.m_edit); }));
        rows.push_back(OpRow(t.many, several, [toggle](TEditFixture& f) { toggle(&f.m_edit); }));
    }
    rows.push_back(OpRow("Reference", nullptr, [](TEditFixture& f) { ToggleReferenceLayer(&f.m_edit, R8); }));
    rows.push_back(OpRow("LayerColor", [](TEditFixture& f) { MarkLayers(f, R8, {R1}); },
                         [](TEditFixture& f) {
                             f.m_env.m_brushEnv.SetForeColor(0xFF2040A0u);
                             SetLayerColorFromForeground(&f.m_edit);
                         }));
    rows.push_back(OpRow("UI Color", Current(RFOLDER),
                         [](TEditFixture& f) { SetLayersUIColor(&f.m_edit, GetLayerUIColorOfEntry(3)); }));
    rows.push_back(OpRow("Layer Visible", nullptr, [](TEditFixture& f) {
        RecordLayerVisibility(f.m_doc, f.m_undo);
        f.Layer(R32).SetVisible(false);
        f.Layer(RVEC).SetVisible(false);
    }));
    return rows;
}

std::vector<TEditRow> LayerConvertRows()
{
    const auto all = [](TEditFixture& f) { MarkLayers(f, R32, {R8, R1, R64}); };
    return {OpRow("Layer (to 1bpp)", all, [](TEditFixture& f) { ConvertLayersTo1(&f.m_edit); }),
            OpRow("Layer (to 8bpp)", all, [](TEditFixture& f) { ConvertLayersTo8(&f.m_edit, false); }),
            OpRow("Layer (to 32bpp)", all, [](TEditFixture& f) { ConvertLayersTo32(&f.m_edit); }),
            OpRow("Layer (to 8bit/ch)", all, [](TEditFixture& f) { ConvertLayersTo8PerChannel(&f.m_edit); }),
            OpRow("Layer (to 16bit/ch)", all, [](TEditFixture& f) { ConvertLayersTo16PerChannel(&f.m_edit); })};
}

// The layer current with its pixels or its mask edited, a free-shape selection set.
std::function<void(TEditFixture&)> SelectOn(int32_t layer, bool mask)
{
    return [layer, mask](TEditFixture& f) {
        SelectSome(f);
        // Over parts of the one-bit and the 64-bit layer's ink as well.
        Paint(f.m_doc.GetCurrentSelectMask()->GetMask(), TRect(120, 125, 60, 10), TPixel8{255});
        Paint(f.m_doc.GetCurrentSelectMask()->GetMask(), TRect(145, 50, 10, 40), TPixel8{160});
        f.m_doc.SetCurrentLayer(layer);
        f.Layer(layer).SetEditTarget(mask ? 1 : 0);
    };
}

std::vector<TEditRow> FillClearRows()
{
    std::vector<TEditRow> rows;
    for (const int32_t layer : {R32, R8, R1, R64}) {
        rows.push_back(OpRow("Fill (Selected)", SelectOn(layer, false),
                             [](TEditFixture& f) { FillSelected(&f.m_edit, 0xFF30C050u); }));
        rows.push_back(OpRow("Clear (Selected)", SelectOn(layer, false), [](TEditFixture& f) { ClearSelected(&f.m_edit); }));
    }
    rows.push_back(OpRow("Fill (Selected)", SelectOn(R64, true), [](TEditFixture& f) { FillSelected(&f.m_edit, 0xFF808080u); }));
    rows.push_back(OpRow("Clear (Selected)", SelectOn(R64, true), [](TEditFixture& f) { ClearSelected(&f.m_edit); }));
    rows.push_back(OpRow("Fill (Selected)", nullptr, [](TEditFixture& f) { FillSelected(&f.m_edit, 0xFF30C050u); }));
    rows.push_back(OpRow("Clear (Selected)", Current(R8), [](TEditFixture& f) { ClearSelected(&f.m_edit); }));
    rows.push_back(OpRow("ClearMany (Selected)", SelectOn(R32, false),
                         [](TEditFixture& f) { ClearMany(&f.m_edit, {R32, R8, R1, R64}); }));
    rows.push_back(OpRow("ClearMany (Whole)", nullptr, [](TEditFixture& f) { ClearMany(&f.m_edit, {R32, R8, R64}); }));
    rows.push_back(OpRow("ClearMany (Selected)", SelectOn(R32, false), [](TEditFixture& f) { ClearThrough(&f.m_edit); }));
    rows.push_back(OpRow("Merge Material",
                         [](TEditFixture& f) {
                             CImageTile32 material(8, 8);
                             material.Fill(TPixel32{0xFFFF0000u});
                             TMaterialParam param;
                             param.m_x = 50;
                             param.m_y = 40;
                             f.Layer(R32).GetMaterials().AddTiledImage(material, param, true);
                         },
                         [](TEditFixture& f) { RasterizeMaterials(&f.m_edit, "Merge Material"); }));
    return rows;
}

std::vector<TEditRow> FlipRows()
{
    const auto rectangle = [](int32_t layer) {
        return [layer](TEditFixture& f) {
            Paint(f.m_doc.GetCurrentSelectMask()->GetMask(), TRect(20, 10, 150, 125), TPixel8{255});
            f.m_doc.GetCurrentSelectMask()->SetKind(1);
            f.m_doc.SetCurrentLayer(layer);
        };
    };
    std::vector<TEditRow> rows;
    for (const int32_t layer : {R32, R8, R1, R64}) {
        rows.push_back(OpRow("Layer Upside Down", rectangle(layer), [](TEditFixture& f) { UpsideDown(&f.m_edit); }));
        rows.push_back(OpRow("Layer Mirror", SelectOn(layer, false), [](TEditFixture& f) { Mirror(&f.m_edit); }));
        rows.push_back(OpRow("Layer Upside Down", Current(layer), [](TEditFixture& f) { UpsideDown(&f.m_edit); }));
    }
    rows.push_back(OpRow("Layer Upside Down", Current(RVEC), [](TEditFixture& f) { UpsideDown(&f.m_edit); }));
    rows.push_back(OpRow("Folder Upside Down", Current(RFOLDER), [](TEditFixture& f) { UpsideDown(&f.m_edit); }));
    rows.push_back(OpRow("Folder Mirror", Current(RFOLDER), [](TEditFixture& f) { Mirror(&f.m_edit); }));
    rows.push_back(OpRow("Combine In Folder", [](TEditFixture& f) { MarkLayers(f, R64, {R32}); },
                         [](TEditFixture& f) { CombineInFolder(&f.m_edit); }, NO_MARKS));
    return rows;
}

std::vector<TEditRow> MorphRows()
{
    std::vector<TEditRow> rows;
    for (const int32_t layer : {R8, R1}) {
        for (const bool disc : {false, true}) {
            rows.push_back(OpRow("Layer (Extend)", SelectOn(layer, false),
                                 [disc](TEditFixture& f) { ExtendLayer(&f.m_edit, 4, disc, nullptr); }));
            rows.push_back(OpRow("Layer (Shrink)", Current(layer),
                                 [disc](TEditFixture& f) { ShrinkLayer(&f.m_edit, 3, disc, nullptr); }));
        }
    }
    for (const int32_t layer : {R32, R8, R1, R64}) {
        rows.push_back(OpRow("Fill (Border)", SelectOn(layer, false), [](TEditFixture& f) {
            FillBorder(&f.m_edit, 0xFF102030u, BORDER_ON_BOUNDARY, 5, true, nullptr);
        }));
    }
    rows.push_back(OpRow("Fill (Border)", SelectOn(R64, true), [](TEditFixture& f) {
        FillBorder(&f.m_edit, 0xFF102030u, BORDER_OUTSIDE, 3, false, nullptr);
    }));
    rows.push_back(OpRow("Paste Fit", nullptr,
                         [](TEditFixture& f) {
                             CImage32 image;
                             MakeImage(image, 600, 100, TPixel32{0xFF00A0FFu});
                             AddLayerFromImageFitted(&f.m_edit, image, true, "Paste Fit", nullptr);
                         },
                         NO_UNUSED_BITMAPS));
    return rows;
}

std::vector<TEditRow> CanvasRows()
{
    const char* const turns[] = {"Rotate (Right)", "Rotate (Left)", "Rotate (180deg)", "Rotate (Mirror)",
                                 "Rotate (Upside Down)"};
    std::vector<TEditRow> rows;
    for (int32_t kind = 0; kind < 5; ++kind)
        rows.push_back(OpRow(turns[kind], nullptr, [kind](TEditFixture& f) { RotateCanvas(&f.m_edit, kind, nullptr); }));
    rows.push_back(OpRow("Resolution", nullptr, [](TEditFixture& f) {
        int64_t undoMs = 0;
        int64_t executeMs = 0;
        ChangeResolution(&f.m_edit, 150, 100, 150, undoMs, executeMs, nullptr);
    }, NO_UNUSED_BITMAPS));
    for (const bool crop : {true, false}) {
        rows.push_back(OpRow("Resize", nullptr, [crop](TEditFixture& f) {
            ResizeCanvasRect(&f.m_edit, TRect(-20, 30, 250, 100), crop, nullptr);
        }, NO_UNUSED_BITMAPS));
        rows.push_back(OpRow("Resize", nullptr, [crop](TEditFixture& f) {
            ResizeCanvasAnchored(&f.m_edit, 4, 101, 51, crop, nullptr);
        }, NO_UNUSED_BITMAPS));
        rows.push_back(OpRow("Trimming", SelectSome, [crop](TEditFixture& f) { TrimToSelection(&f.m_edit, crop, nullptr); },
                             NO_UNUSED_BITMAPS));
    }
    rows.push_back(OpRow("Canvas LC", nullptr, [](TEditFixture& f) { SetCanvasColorMode(&f.m_edit, 1, false); }));
    rows.push_back(OpRow("Canvas LC (convert)", nullptr, [](TEditFixture& f) { SetCanvasColorMode(&f.m_edit, 1, true); }));
    rows.push_back(OpRow("Guide Add", nullptr, [](TEditFixture& f) { AddGuide(&f.m_edit, TGuide()); }));
    rows.push_back(OpRow("Guide Clear", [](TEditFixture& f) { f.m_doc.GetGuides().resize(2); },
                         [](TEditFixture& f) { ClearGuides(&f.m_edit); }));
    rows.push_back(OpRow("Delete Draft", [](TEditFixture& f) { f.Layer(R64).SetDraft(true); },
                         [](TEditFixture& f) { DeleteDraftLayers(&f.m_edit); }));
    rows.push_back(OpRow("Remove Layer Relation", nullptr, [](TEditFixture& f) { RemoveLayerRelations(&f.m_edit); }));
    return rows;
}

// ---- layer moves, alignment and rotation ----

TEditRow PendingMoveRow(const char* caption, std::function<void(TEditFixture&)> setup, double dx, double dy)
{
    return OpRow(caption, setup, [dx, dy](TEditFixture& f) {
        SetPendingMove(&f.m_edit, dx, dy, false);
        FinishMove(&f.m_edit, false);
    });
}

std::vector<TEditRow> LayerMoveRows()
{
    std::vector<TEditRow> rows;
    rows.push_back(PendingMoveRow("Move Layer", Current(R32), 37.4, -12.6));
    rows.push_back(PendingMoveRow("Move Layer", Current(R8), 130, 0));
    rows.push_back(PendingMoveRow("Move Vector", Current(RVEC), -5, 9));
    rows.push_back(PendingMoveRow("Move Layers", [](TEditFixture& f) { MarkLayers(f, R32, {R64}); }, 21, 14));
    rows.push_back(PendingMoveRow("Move Layers", Current(RFOLDER), 3, 150));
    rows.push_back(OpRow("Move Layers", [](TEditFixture& f) { MarkLayers(f, R32, {R8}); },
                         [](TEditFixture& f) {
                             f.Layer(R32).SetMoveOffset(40, 0);
                             f.Layer(R8).SetMoveOffset(-9, 33);
                             CommitPendingMove(&f.m_edit, false);
                         }));
    rows.push_back(OpRow("Align Layer", Current(R8), [](TEditFixture& f) { AlignLayer(&f.m_edit, 8); }));
    rows.push_back(OpRow("Rotate Layer", Current(R32), [](TEditFixture& f) { RotateLayer(&f.m_edit, 30.0, 1, nullptr); }));
    rows.push_back(OpRow("Layer (Homogenize)", Current(R8), [](TEditFixture& f) { HomogenizeLayer(&f.m_edit, 77, nullptr); }));
    rows.push_back(OpRow("Vector Centering", Current(RVEC), [](TEditFixture& f) { CenterVectorObjects(&f.m_edit); }));
    rows.push_back(OpRow("Vector (Add)", Current(RVEC), [](TEditFixture& f) {
        CImage32 image;
        MakeImage(image, 30, 20, TPixel32{0xFF4080C0u});
        AddVectorImageObject(&f.m_edit, image, u"added");
    }));
    rows.push_back(OpRow("Vector (Add Template)", Current(RVEC), [](TEditFixture& f) {
        TComicPaper paper;
        paper.SetB5();
        AddVectorTemplateObject(&f.m_edit, paper, u"guide");
    }));
    rows.push_back(OpRow("Vector (Add Text)", Current(RVEC), [](TEditFixture& f) {
        CTextInfo text;
        text.AddLine(u"Ab");
        AddVectorTextObject(&f.m_edit, text, 60, 70, u"words");
    }));
    rows.push_back(OpRow("Layer Move Each", [](TEditFixture& f) { MarkLayers(f, R32, {R8}); },
                         [](TEditFixture& f) { MoveEachLayer(&f.m_edit, 2, 0, 0); }));
    return rows;
}

// ---- layer masks and materials ----

// Two frames and a picture on the 32-bit layer, the frame at index 1 current.
void AddMaterials(TEditFixture& f)
{
    CMaterialList& list = f.Layer(R32).GetMaterials();
    TMaterialParam rect;
    rect.SetFrameRect(20, 30, 120, 90, 3);
    list.Add(rect, true, true);
    TMaterialParam polygon;
    polygon.SetFramePolygon({{10, 10}, {90, 20}, {40, 80}}, 2);
    list.Add(polygon, false, true);
    CImageTile32 picture(16, 8);
    picture.Fill(TPixel32{0xFF80C040u});
    TMaterialParam placed;
    placed.SetPlacement(150, 100, 1.5, 0.5, 0.3);
    list.AddTiledImage(picture, placed, true);
    list.Select(1);
}

std::vector<TEditRow> MaskMaterialRows()
{
    const auto mask = Current(R64);
    std::vector<TEditRow> rows;
    rows.push_back(OpRow("Layer Mask", Current(R32), [](TEditFixture& f) { AddLayerMask(&f.m_edit); }));
    rows.push_back(OpRow("Apply Mask", mask, [](TEditFixture& f) { ApplyLayerMask(&f.m_edit); }));
    rows.push_back(OpRow("Enable LM", mask, [](TEditFixture& f) { ToggleLayerMaskEnabled(&f.m_edit); }));
    rows.push_back(OpRow("Mask Activated", mask,
                         [](TEditFixture& f) { SetLayerEditTarget(&f.m_edit, R64, 1, "Mask Activated"); }));
    // The mask edited, as after adding it: undo gives the mask back as the target.
    const auto maskEdited = [](TEditFixture& f) {
        f.m_doc.SetCurrentLayer(R64);
        f.Layer(R64).SetEditTarget(1);
    };
    rows.push_back(OpRow("Remove Mask", maskEdited, [](TEditFixture& f) { RemoveLayerMask(&f.m_edit); }));
    rows.push_back(OpRow("Layer Activated", maskEdited,
                         [](TEditFixture& f) { SetLayerEditTarget(&f.m_edit, R64, 0, "Layer Activated"); }));
    rows.push_back(OpRow("Delete Material", AddMaterials, [](TEditFixture& f) { DeleteCurrentMaterial(&f.m_edit); }));
    rows.push_back(OpRow("Upper", AddMaterials, [](TEditFixture& f) { MoveCurrentMaterialUp(&f.m_edit, "Upper"); }));
    rows.push_back(OpRow("Lower", AddMaterials, [](TEditFixture& f) { MoveCurrentMaterialDown(&f.m_edit, "Lower"); }));
    rows.push_back(OpRow("Reset", [](TEditFixture& f) {
        AddMaterials(f);
        f.Layer(R32).GetMaterials().Select(2);
    }, [](TEditFixture& f) { ResetCurrentMaterialPlacement(&f.m_edit, true, true, "Reset"); }));
    rows.push_back(OpRow("Add Material (Koma)", Current(R1), [](TEditFixture& f) {
        AddFrameMaterial(&f.m_edit, 5, 6, 70, 40, {}, false);
    }));
    rows.push_back(OpRow("Add Material", Current(R8), [](TEditFixture& f) {
        CImage32 image;
        MakeImage(image, 12, 9, TPixel32{0xFF2060E0u});
        AddImageMaterial(&f.m_edit, image, 40, 50);
    }));
    return rows;
}

INSTANTIATE_TEST_SUITE_P(LayerMerge, EditRoundTrip, ::testing::ValuesIn(LayerMergeRows()), RowName);
INSTANTIATE_TEST_SUITE_P(LayerProp, EditRoundTrip, ::testing::ValuesIn(LayerPropRows()), RowName);
INSTANTIATE_TEST_SUITE_P(LayerConvert, EditRoundTrip, ::testing::ValuesIn(LayerConvertRows()), RowName);
INSTANTIATE_TEST_SUITE_P(FillClear, EditRoundTrip, ::testing::ValuesIn(FillClearRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Flip, EditRoundTrip, ::testing::ValuesIn(FlipRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Morph, EditRoundTrip, ::testing::ValuesIn(MorphRows()), RowName);
INSTANTIATE_TEST_SUITE_P(Canvas, EditRoundTrip, ::testing::ValuesIn(CanvasRows()), RowName);
INSTANTIATE_TEST_SUITE_P(LayerMove, EditRoundTrip, ::testing::ValuesIn(LayerMoveRows()), RowName);
INSTANTIATE_TEST_SUITE_P(MaskMaterial, EditRoundTrip, ::testing::ValuesIn(MaskMaterialRows()), RowName);

// The shape tools' operations on a raster layer, a mask and the vector
// layer, the brush along a shape and the closed-area lasso fill.
std::vector<TEditRow> ShapeToolRows()
{
    const int32_t black = static_cast<int32_t>(0xFF000000u);
    const auto onLayer = [](int32_t layer, bool mask) {
        return [layer, mask](TEditFixture& f) { TargetLayer(f, layer, mask); };
    };
    const auto points = [] { return std::vector<TPointD>{{20, 30}, {200, 40}, {120, 150}}; };
    std::vector<TEditRow> rows;
    rows.push_back({"Fill Shape (Layer)", onLayer(R32, false), [=](TEditFixture& f) {
                        AddRect(&f.m_edit, 30, 20, 100, 60, 100, 60, black, 200);
                        return true;
                    }});
    rows.push_back({"Fill Shape (Layer)", onLayer(R8, false), [=](TEditFixture& f) {
                        AddEllipse(&f.m_edit, 30, 20, 100, 60, 100, 60, black, 255);
                        return true;
                    }});
    rows.push_back({"Fill Shape (Mask)", onLayer(R64, true), [=](TEditFixture& f) {
                        AddRectFrame(&f.m_edit, 10, 10, 120, 90, 120, 90, black, 255);
                        return true;
                    }});
    rows.push_back({"Add (Rect)", onLayer(RVEC, false), [=](TEditFixture& f) {
                        AddRect(&f.m_edit, 30, 20, 100, 60, 100, 60, black, 255);
                        return true;
                    }});
    rows.push_back({"Add (Ellipse)", onLayer(RVEC, false), [=](TEditFixture& f) {
                        AddEllipse(&f.m_edit, 30, 20, 100, 60, 100, 60, black, 255);
                        return true;
                    }});
    rows.push_back({"Add (RectFrame)", onLayer(RVEC, false), [=](TEditFixture& f) {
                        AddRectFrame(&f.m_edit, 30, 20, 100, 60, 100, 60, black, 255);
                        return true;
                    }});
    rows.push_back({"Add (Polygon)", onLayer(RVEC, false), [=](TEditFixture& f) {
                        std::vector<TPointD> p = points();
                        AddPolygonTool(&f.m_edit, p, black, 255);
                        return true;
                    }});
    rows.push_back({"Add (Line)", onLayer(RVEC, false), [=](TEditFixture& f) {
                        std::vector<TPointD> p = points();
                        AddLine(&f.m_edit, p, black, 255);
                        return true;
                    }});
    rows.push_back({"Add (Frame)", onLayer(RVEC, false), [=](TEditFixture& f) {
                        std::vector<TPointD> p = points();
                        AddFrame(&f.m_edit, p, black, 255);
                        return true;
                    }});
    rows.push_back({"Brush (Shape)", onLayer(R32, false), [=](TEditFixture& f) {
                        BrushAlongShape(&f.m_edit, points(), false, false);
                        return true;
                    }});
    rows.push_back({"FillLasso (Closed)",
                    [](TEditFixture& f) {
                        TargetLayer(f, R32, false);
                        f.m_env.m_brushEnv.m_fillLassoClosed = true;
                        f.m_env.m_brushEnv.m_fillLassoRef = 1;
                        f.m_env.m_brushEnv.m_fillLassoTarget = 3;
                    },
                    [=](TEditFixture& f) {
                        std::vector<TPointD> p = {{0, 0}, {150, 0}, {150, 120}, {0, 120}};
                        LassoFill(&f.m_edit, p, static_cast<int32_t>(0xFF00C000u), 255);
                        return true;
                    }});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(ShapeTools, EditRoundTrip, ::testing::ValuesIn(ShapeToolRows()), RowName);

} // namespace
} // namespace vask
