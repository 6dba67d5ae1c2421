/*
 * Checks that undo and redo of each listed record kind put a document back exactly. A fixture
 * builds one small document with varied layers, and a table of cases pairs a push with the edit it
 * records. The main test fingerprints the document before and after the edit, then steps the
 * history back, forth and back again and compares. Further tests start from the same fixture and
 * look at single results the fingerprint alone would not explain: returned flags, redraw areas,
 * caches, selection state, lack of memory and records naming a layer that is gone. A push normally
 * comes before its edit, as it copies the old state; only the adding kinds push afterwards.
 */
#include "_manga/undo/undo_apply.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_block_pool.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/stroke_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/pen_layer.h"
#include "tests/support/scene_3d.h"
#include "tests/support/tile_count.h"
#include "tests/support/tile_pixels.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vask {
namespace {

// Not a multiple of the 128-pixel tile size in either direction: 300 = 2 * 128 + 44 and 200 = 128
// + 72. A full bitmap therefore has 3 x 2 tiles, with cut ones at the right and bottom.
const int32_t kW = 300;
const int32_t kH = 200;

// Stack indexes of the fixture's layers.
enum { L32 = 0, L8 = 1, L1 = 2, L64 = 3, LVEC = 4, LPEN = 5, LFOLDER = 6 };

// A 300 x 200 document: 32-bit (with a mask and two materials), 8-bit,
// 1-bit, 64-bit, vector (three objects), pen (two strokes) layers and a
// folder holding the pen layer; every bitmap with some content.
struct TFixture {
    TFixture() : m_doc(&m_env), m_undo(&m_doc), m_view(&m_doc)
    {
        // Each triple is the layer's id, its parent's id and its type. {6, 7, 9} is the pen layer,
        // whose parent 7 is the folder directly above it in the stack; -1 means no parent.
        BuildSizedDoc(m_doc, kW, kH,
                      {{1, -1, 4}, {2, -1, 2}, {3, -1, 1}, {4, -1, 5}, {5, -1, 7}, {6, 7, 9}, {7, -1, 6}});
        m_doc.SetDpi(300);
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            m_doc.GetLayer(i)->SetName(u"layer" + std::u16string(1, char16_t('a' + i)));
        Paint(Layer(L32).m_image32, TRect(10, 10, 50, 40), TPixel32{0xFF2040A0u});
        Paint(Layer(L8).m_image8, TRect(100, 20, 30, 150), TPixel8{200});
        Paint(Layer(L1).m_image1, TRect(0, 130, 260, 20));
        Paint(Layer(L64).m_image64, TRect(140, 60, 20, 20));
        CLayerMask* mask = Layer(L32).CreateMask(false);
        Paint(mask->m_image, TRect(0, 0, 64, 64), TPixel16{0x8000});
        // Index -1 appends, so the two rectangles become objects 0 and 1 and the polygon object 2.
        // Cases below address them by these numbers.
        AddObject(TRect(10, 10, 40, 30));
        AddObject(TRect(60, 10, 40, 30));
        CVectorObject* poly = m_doc.InsertVectorObject(&Layer(LVEC), -1);
        poly->SetPolygon({{120, 40}, {180, 50}, {150, 110}}, false, 0.0);
        AddPenStroke(Layer(LPEN).GetStrokes(), {{20, 20}, {60, 40}});
        AddPenStroke(Layer(LPEN).GetStrokes(), {{30, 90}, {90, 70}});
        Paint(Layer(LPEN).m_image32, TRect(20, 20, 40, 20));
        AddMaterials();
        // Objects are only data until the layer is drawn from them, so edits to the list are
        // followed by this call, here and in the cases.
        Layer(LVEC).UpdateAll();
        // The 8-bit layer is current at the start of a case unless its setup picks another one.
        m_doc.SetCurrentLayer(L8);
    }

    CMangaLayer& Layer(int32_t i) { return *m_doc.GetLayer(i); }
    CSelectMask& Selection() { return *m_doc.GetCurrentSelectMask(); }
    CVectorList& Objects() { return Layer(LVEC).GetVectorList(); }
    CMaterialList& Materials() { return Layer(L32).GetMaterials(); }

    void AddObject(const TRect& r)
    {
        m_doc.InsertVectorObject(&Layer(LVEC), -1)->SetRect(r.x, r.y, r.w, r.h);
    }

    // Leaves three items in a fixed order that the cases rely on: 0 is a bitmap, 1 a rectangular
    // frame and 2 a three-point polygon frame.
    void AddMaterials()
    {
        CImageTile32 picture(40, 30);
        Paint(picture, TRect(0, 0, 40, 30), TPixel32{0xFF00FF00u});
        TMaterialParam bitmap;
        bitmap.SetPlacement(50, 60, 1.5, 1.0, 0.25);
        Materials().AddTiledImage(picture, bitmap, false);
        TMaterialParam frame;
        frame.SetFrameRect(5, 5, 120, 90, 3);
        frame.m_frameColor = TPixel32{0xFF112233u};
        Materials().Add(frame, true, false);
        TMaterialParam polygon;
        polygon.SetFramePolygon({{10, 10}, {90, 12}, {40, 80}}, 2);
        Materials().Add(polygon, false, false);
    }

    // The order of these members matters: the document is built from the environment, and the
    // history and view from the document. C++ initialises in this order and destroys in reverse,
    // so the document outlives what points to it.
    TDocEnv m_env;
    CMangaDoc m_doc;
    CMangaUndo m_undo;
    CMangaView m_view;
};

// One row of the table: the kind expected back from the undo, and the code that brings it about.
// The functions take the fixture as an argument and hold no state, so the rows can be shared while
// each runs on a document of its own.
struct TRoundTrip {
    const char* name;
    int kind;
    // Pushes the record and makes the change it records.
    std::function<void(TFixture&)> change;
    // The state the command starts from (the selection it acts on), if any.
    std::function<void(TFixture&)> setup = nullptr;
};

const TRect kLiquifyRect(20, 20, 30, 30);

// A liquify edit of the 32-bit layer moving the rectangle's pixels by 3
// along x: the field set there and the layer re-sampled from its pre-stroke tiles.
void LiquifyStep(TFixture& f)
{
    Paint(f.m_doc.GetStrokeBuffer().m_liquify64, kLiquifyRect, TPixel64{0, 3, 0, 0});
    f.m_doc.ApplyLiquify(f.m_doc.GetBrushEnv(), kLiquifyRect, true, true);
}

// The 32-bit layer current and alone marked, its pre-stroke tiles taken.
void StartLiquify(TFixture& f)
{
    f.m_doc.SetCurrentLayer(L32);
    // The field is still empty here, so this call moves nothing; it is made for the tiles it
    // takes. LiquifyStep later re-samples from those.
    f.Layer(L32).UpdateBounds();
    f.m_doc.ApplyLiquify(f.m_doc.GetBrushEnv(), kLiquifyRect, true, true);
}

// The layers from index upwards shift by one. Inserting at 2 puts the folder directly above layers
// 0 and 1, and the caller still has to make them its children through SetParentId. The id must be
// unused: the fixture takes 1 to 7, so 8 is free.
void AddFolderAbove(TFixture& f, int32_t index, int32_t id)
{
    CMangaLayer* folder = f.m_doc.InsertLayer(index);
    folder->Init(6, kW, kH, &f.m_doc);
    folder->SetId(id);
    folder->SetName(u"folder");
}

const std::vector<TRoundTrip>& RoundTrips()
{
    // Built once, on the first call, and handed out by reference.
    static const std::vector<TRoundTrip> cases = {
        {"whole document", UNDO_ALL,
         [](TFixture& f) {
             // Pushed before three different edits, to pixels, to the stack and to the current
             // index, since this kind must bring back all of them in one step.
             f.m_undo.PushAll(f.m_doc, nullptr, "Canvas");
             Paint(f.Layer(L32).m_image32, TRect(0, 0, 300, 200), TPixel32{0xFFFFFFFFu});
             f.m_doc.RemoveLayer(L8);
             f.m_doc.SetCurrentLayer(0);
         }},
        {"resolution", UNDO_DPI,
         [](TFixture& f) {
             // Takes both the old and the new value, so the redo value is known at the push,
             // before the document has changed.
             f.m_undo.PushDpi(300, 600, "Resolution");
             f.m_doc.SetDpi(600);
         }},
        {"background", UNDO_BG,
         [](TFixture& f) {
             f.m_undo.PushBg(f.m_doc, "Background");
             f.m_doc.SetCheckerBG(!f.m_doc.IsCheckerBG());
             f.m_doc.SetBackgroundColor(0xFF102030u);
         }},
        {"canvas turned right", UNDO_ROT,
         [](TFixture& f) {
             // The push is passed only the number of the turn, 0 to 4 in the order of these five
             // cases. A quarter turn also swaps the sides, 300 x 200 becoming 200 x 300, so the
             // undo must restore the size along with the pixels.
             f.m_undo.PushRot(0, "Rotate (Right)");
             f.m_doc.RotateCanvasRight(nullptr);
         }},
        {"canvas turned left", UNDO_ROT,
         [](TFixture& f) {
             f.m_undo.PushRot(1, "Rotate (Left)");
             f.m_doc.RotateCanvasLeft(nullptr);
         }},
        {"canvas turned half round", UNDO_ROT,
         [](TFixture& f) {
             f.m_undo.PushRot(2, "Rotate (180deg)");
             f.m_doc.RotateCanvas180(nullptr);
         }},
        {"canvas mirrored", UNDO_ROT,
         [](TFixture& f) {
             f.m_undo.PushRot(3, "Rotate (Mirror)");
             f.m_doc.FlipCanvasHorizontal(nullptr);
         }},
        {"canvas upside down", UNDO_ROT,
         [](TFixture& f) {
             f.m_undo.PushRot(4, "Rotate (Upside Down)");
             f.m_doc.FlipCanvasVertical(nullptr);
         }},
        {"depth mode", UNDO_CANVAS_LC,
         [](TFixture& f) {
             f.m_undo.PushCanvasLC(f.m_doc, "Color Mode");
             f.m_doc.SetDepthMode(1);
         }},
        {"guides", UNDO_GUIDE,
         [](TFixture& f) {
             f.m_undo.PushGuide(f.m_doc, "Guide");
             TGuide guide;
             guide.m_direction = 1;
             guide.m_position = 42.5;
             f.m_doc.GetGuides().push_back(guide);
         }},
        {"64-bit rectangle", UNDO_RECT_64,
         [](TFixture& f) {
             // Spans x 130 to 229 and y 50 to 149, which crosses the tile border at y = 128, so
             // more than one tile has to be put back.
             const TRect r(130, 50, 100, 100);
             f.m_undo.PushRect64(f.Layer(L64).m_image64, r, L64, "Fill");
             Paint(f.Layer(L64).m_image64, r, TPixel64{1, 2, 3, 4});
         }},
        {"32-bit rectangle", UNDO_RECT_32,
         [](TFixture& f) {
             const TRect r(5, 5, 200, 150);
             f.m_undo.PushRect32(f.Layer(L32).m_image32, r, L32, "Fill");
             Paint(f.Layer(L32).m_image32, r, TPixel32{0x80FF0000u});
         }},
        {"8-bit rectangle", UNDO_RECT_8,
         [](TFixture& f) {
             // Covers only part of the painted block, which reaches from y = 20 to 169. The rest
             // of it must come through both steps unharmed.
             const TRect r(90, 0, 60, 60);
             f.m_undo.PushRect8(f.Layer(L8).m_image8, r, L8, "Fill");
             Paint(f.Layer(L8).m_image8, r, TPixel8{7});
         }},
        {"1-bit rectangle", UNDO_RECT_1,
         [](TFixture& f) {
             // Takes in all of the layer's content (y 130 to 149) and is then painted with 0, so
             // here the undo has to bring pixels back where the edit left none.
             const TRect r(0, 100, 300, 100);
             f.m_undo.PushRect1(f.Layer(L1).m_image1, r, L1, "Fill");
             Paint(f.Layer(L1).m_image1, r, TPixel1{0});
         }},
        {"selection rectangle from empty", UNDO_RECT_S,
         [](TFixture& f) {
             const TRect r(20, 30, 100, 50);
             // The selection's kind goes into the record beside the pixels. The edit sets it to 3,
             // so an undo that restored the mask alone would be caught.
             f.m_undo.PushRectS(f.Selection().GetMask(), r, 0, f.Selection().GetKind(), "Select");
             Paint(f.Selection().GetMask(), r);
             f.Selection().SetKind(3);
         }},
        {"layer-mask rectangle", UNDO_RECT_LM,
         [](TFixture& f) {
             // Lies half over the mask's painted 64 x 64 corner and, ending at 131, also crosses
             // into the next tiles.
             const TRect r(32, 32, 100, 100);
             f.m_undo.PushRectLM(f.Layer(L32).GetMask()->m_image, r, L32, "Fill Mask");
             Paint(f.Layer(L32).GetMask()->m_image, r, TPixel16{0x1234});
         }},
        {"whole layer", UNDO_LAYER,
         [](TFixture& f) {
             f.m_undo.PushLayer(f.Layer(L8), L8, "Filter");
             Paint(f.Layer(L8).m_image8, TRect(0, 0, 300, 200), TPixel8{3});
         }},
        {"two layers", UNDO_LAYER2,
         [](TFixture& f) {
             // Both layers are passed first and then their indexes, in the same order. The two are
             // of different depth, so each must go back into its own bitmap.
             f.m_undo.PushLayer2(f.Layer(L8), f.Layer(L32), L8, L32, "Two");
             Paint(f.Layer(L8).m_image8, TRect(0, 0, 10, 10), TPixel8{3});
             Paint(f.Layer(L32).m_image32, TRect(200, 150, 30, 30));
         }},
        {"layer and selection", UNDO_LAYER_SELECT,
         [](TFixture& f) {
             f.m_undo.PushLayerSelect(f.Layer(L1), L1, f.Selection(), "Cut");
             Paint(f.Layer(L1).m_image1, TRect(0, 130, 100, 20), TPixel1{0});
             Paint(f.Selection().GetMask(), TRect(0, 0, 50, 50));
         }},
        {"listed layers", UNDO_LAYER_INDEX,
         [](TFixture& f) {
             // The argument true goes with an edit that paints the selection mask too; the
             // rectangle form below is passed false and leaves the selection alone.
             f.m_undo.PushLayerIndex(f.m_doc, {L32, L64}, true, "Filters");
             Paint(f.Layer(L32).m_image32, TRect(100, 100, 20, 20));
             Paint(f.Layer(L64).m_image64, TRect(0, 0, 20, 20));
             Paint(f.Selection().GetMask(), TRect(0, 0, 128, 128));
         }},
        {"listed layers in a rectangle", UNDO_LAYER_INDEX_RECT,
         [](TFixture& f) {
             // Both edits (140 x 100) stay inside this pushed rectangle. Pixels painted beyond
             // what a record holds could not be restored.
             const TRect r(0, 0, 150, 150);
             f.m_undo.PushLayerIndexRect(f.m_doc, {L32, L8}, r, false, "Brush");
             Paint(f.Layer(L32).m_image32, TRect(0, 0, 140, 100));
             Paint(f.Layer(L8).m_image8, TRect(0, 0, 140, 100), TPixel8{9});
         }},
        {"liquify step", UNDO_LAYER_LIQUIFY,
         [](TFixture& f) {
             // The field is pushed before LiquifyStep sets it, so the undo has to return the field
             // and the layer's pixels together. The setup has already taken the pre-stroke tiles,
             // which keeps them out of the difference.
             f.m_undo.PushLayerLiquify(f.m_doc, {L32}, f.m_doc.GetStrokeBuffer().m_liquify64, kLiquifyRect,
                                       "Liquify");
             LiquifyStep(f);
         },
         StartLiquify},
        {"liquify done", UNDO_LAYER_LIQUIFY_DONE,
         [](TFixture& f) {
             f.m_undo.PushLayerLiquifyDone(f.m_doc, {L32}, f.m_doc.GetStrokeBuffer().m_liquify64, kLiquifyRect,
                                           "Liquify Done");
             f.m_doc.ResetLiquify();
         },
         [](TFixture& f) {
             // A complete step comes first, so that there is a field and a moved layer for the
             // push to record before the reset drops them.
             StartLiquify(f);
             LiquifyStep(f);
         }},
        {"layer added", UNDO_LAYER_ADD,
         [](TFixture& f) {
             // Read before the add, which changes the current index. The push follows the add
             // because the new layer's position is only known then; the undo uses the earlier
             // index to make the old layer current again.
             const int32_t previous = f.m_doc.GetCurrentIndex();
             int32_t index = -1;
             CMangaLayer* layer = f.m_doc.AddLayer32(&index, true, false);
             Paint(layer->m_image32, TRect(0, 0, 20, 20));
             f.m_undo.PushLayerAdd(f.m_doc.GetCurrentIndex(), previous, "Layer Add (32bpp)");
         }},
        {"layer deleted", UNDO_LAYER_DELETE,
         [](TFixture& f) {
             // The layer is copied into the record, so this must come before RemoveLayer.
             f.m_undo.PushLayerDelete(f.Layer(L1), L1, "Delete");
             f.m_doc.RemoveLayer(L1);
             f.m_doc.SetCurrentLayer(L1 - 1);
         },
         [](TFixture& f) { f.m_doc.SetCurrentLayer(L1); }},
        {"folder cancelled", UNDO_LAYER_CANCEL_FOLDER,
         [](TFixture& f) {
             f.m_undo.PushLayerCancelFolder(f.m_doc, f.Layer(LFOLDER), LFOLDER, "Cancel Folder");
             f.m_doc.CancelFolder(LFOLDER);
         },
         [](TFixture& f) { f.m_doc.SetCurrentLayer(LFOLDER); }},
        {"layer merged down", UNDO_LAYER_MERGE,
         [](TFixture& f) {
             // Both layers are recorded because the merge changes both: the upper one at 2
             // disappears and the lower one at 1 gets new pixels.
             f.m_undo.PushLayerMerge(f.Layer(L1), L1, f.Layer(L8), L8, false, "Merge Down");
             f.m_doc.MergeDown(L1);
         },
         [](TFixture& f) { f.m_doc.SetCurrentLayer(L1); }},
        {"layer moved in the stack", UNDO_LAYER_INSERT,
         [](TFixture& f) {
             // The first index is the destination and the second the source: layer 2 (id 3) goes
             // to 5, and the pen layer (id 6) drops from 5 to 4. The parents then follow the
             // positions, id 3 entering folder 7 and id 6 leaving it, and the undo must restore
             // those too.
             f.m_undo.PushLayerInsert(f.m_doc, 5, 2, "Layer Move");
             f.m_doc.GetLayerList().Move(5, 2);
             f.Layer(5).SetParentId(7);
             f.Layer(4).SetParentId(-1);
         },
         [](TFixture& f) { f.m_doc.SetCurrentLayer(2); }},
        {"stack reordered", UNDO_LAYER_INSERT_MANY,
         [](TFixture& f) {
             f.m_undo.PushLayerInsertMany(f.m_doc, "Sort");
             // Both pointers are fetched first. After the first SetLayerAt, slots 0 and 3 hold the
             // same layer, and the one from slot 0 could no longer be reached through the stack.
             CMangaLayer* a = &f.Layer(0);
             CMangaLayer* b = &f.Layer(3);
             f.m_doc.SetLayerAt(0, b);
             f.m_doc.SetLayerAt(3, a);
             f.Layer(1).SetParentId(7);
             f.m_doc.SetCurrentLayer(3);
         }},
        {"mask added", UNDO_LAYER_ADD_LM,
         [](TFixture& f) {
             // Only the index is pushed, as there is no old mask to keep: the undo removes what
             // CreateMask made.
             f.m_undo.PushLayerAddLM(L8, "Layer Add (Mask)");
             f.Layer(L8).CreateMask(true);
         }},
        {"mask removed", UNDO_LAYER_REMOVE_LM,
         [](TFixture& f) {
             f.m_undo.PushLayerRemoveLM(f.Layer(L32), L32, "Remove Mask");
             f.Layer(L32).DeleteMask();
         },
         [](TFixture& f) {
             // A mask offset and edit target that differ from the usual ones make sure the undo
             // restores these as well as the mask's pixels.
             f.Layer(L32).GetMask()->SetOfs(3, -4);
             f.Layer(L32).SetEditTarget(1);
         }},
        {"layer properties", UNDO_LAYER_PROP,
         [](TFixture& f) {
             CMangaLayer& layer = f.Layer(L8);
             const CLayerEffect& fx = layer.GetEffect();
             // The effect's values are passed one by one beside the layer's own properties, so
             // both groups are changed below to show that each comes back.
             f.m_undo.PushLayerProp(L8, layer.GetProp(), fx.GetEffect(), fx.GetEdgePx(), fx.GetEdgeAlpha(),
                                    fx.GetEdgeIgnore(), "Layer Property");
             layer.SetName(u"renamed");
             layer.SetAlpha(90);
             layer.SetMode(5);
             layer.GetEffect().SetEffect(1);
             layer.GetEffect().SetEdgeAlpha(77);
         }},
        {"properties of many layers", UNDO_LAYER_PROP_MANY,
         [](TFixture& f) {
             f.m_undo.PushLayerPropMany(f.m_doc, {L1, L64}, "Lock");
             f.Layer(L1).SetLocked(true);
             f.Layer(L64).SetAlpha(10);
         }},
        {"mask enabled", UNDO_LAYER_PROP_LM,
         [](TFixture& f) {
             f.m_undo.PushLayerPropLM(f.Layer(L32), L32, "Mask");
             f.Layer(L32).GetMask()->m_enabled = 0;
         }},
        {"visibility", UNDO_LAYER_VISIBLES,
         [](TFixture& f) {
             f.m_undo.PushLayerVisibles(f.m_doc, "Show");
             f.Layer(0).SetVisible(false);
             f.Layer(3).SetVisible(false);
         }},
        {"combined in a folder", UNDO_LAYER_COMBINE_IN_FOLDER,
         [](TFixture& f) {
             f.m_undo.PushLayerCombineInFolder(f.m_doc, "Folder");
             // The push comes first, while the stack is still without the folder. The undo must
             // therefore take the folder out and clear the parents of layers 0 and 1.
             AddFolderAbove(f, 2, 8);
             f.Layer(0).SetParentId(8);
             f.Layer(1).SetParentId(8);
             f.m_doc.SetCurrentLayer(2);
         }},
        {"layer moved", UNDO_LAYER_MOVE,
         [](TFixture& f) {
             f.m_undo.PushLayerMove(f.Layer(L8), L8, 7, -3, "Move");
             f.Layer(L8).Move(7, -3);
         }},
        {"layers moved", UNDO_LAYER_MOVE_MANY,
         [](TFixture& f) {
             f.m_undo.PushLayerMoveMany({L32, L1, LVEC}, -5, 9, "Move");
             f.Layer(L32).Move(-5, 9);
             f.Layer(L1).Move(-5, 9);
             // A vector layer is moved through its objects and then redrawn, whereas the bitmap
             // layers take the offset themselves. The redo has to do the same to match the
             // fingerprint.
             for (int32_t k = 0; k < f.Objects().GetCount(); ++k)
                 f.Objects().GetItem(k)->Offset(-5, 9);
             f.Layer(LVEC).UpdateAll();
         }},
        {"layers moved each", UNDO_LAYER_MOVE_EACH,
         [](TFixture& f) {
             // The push takes a flat list of index, x and y: layer 1 by (4, 6), then layer 3 by
             // (-2, 1). The same moves are given to the document as structures below, and the two
             // lists must agree.
             f.m_undo.PushLayerMoveEach({L8, 4, 6, L64, -2, 1}, "Align");
             f.m_doc.MoveLayersAndSnapshot({TLayerMove{L8, 4, 6}, TLayerMove{L64, -2, 1}}, false);
         }},
        {"vector object", UNDO_VECTOR,
         [](TFixture& f) {
             f.m_undo.PushVector(*f.Objects().GetItem(1), LVEC, 1, "Edit");
             f.Objects().GetItem(1)->SetRect(70, 20, 10, 10);
             f.Layer(LVEC).UpdateAll();
         }},
        {"vector object added", UNDO_VECTOR_ADD,
         [](TFixture& f) {
             // Inserted at 1, so the former objects 1 and 2 move up. The record needs only the
             // position for its undo, which is why it can be pushed afterwards.
             f.m_doc.InsertVectorObject(&f.Layer(LVEC), 1)->SetRect(5, 5, 5, 5);
             f.m_undo.PushVectorAdd(LVEC, 1, "Add");
             f.Layer(LVEC).UpdateAll();
         },
         [](TFixture& f) { f.Objects().Select(0); }},
        {"vector object deleted", UNDO_VECTOR_DELETE,
         [](TFixture& f) {
             f.m_undo.PushVectorDelete(*f.Objects().GetItem(0), LVEC, 0, "Delete");
             f.Objects().Remove(0);
             f.Layer(LVEC).UpdateAll();
         },
         [](TFixture& f) { f.Objects().Select(0); }},
        {"vector object properties", UNDO_VECTOR_PROP,
         [](TFixture& f) {
             f.m_undo.PushVectorProp(f.Objects().GetItem(2)->m_prop, LVEC, 2, "Property");
             f.Objects().GetItem(2)->m_prop.m_color = 0xFF00FF00u;
             f.Layer(LVEC).UpdateAll();
         }},
        {"vector object order", UNDO_VECTOR_INSERT,
         [](TFixture& f) {
             // The destination 0 comes first and the source 2 second, in the push and in Move
             // alike. The selection goes with the object from 2 to 0.
             f.m_undo.PushVectorInsert(LVEC, 0, 2, "Order");
             f.Objects().Move(0, 2);
             f.Objects().Select(0);
             f.Layer(LVEC).UpdateAll();
         },
         [](TFixture& f) { f.Objects().Select(2); }},
        {"vector objects moved", UNDO_VECTOR_MOVES,
         [](TFixture& f) {
             // The record keeps fractions but applies whole pixels cut toward zero, so the edit
             // itself must use 2 and -2 for the redo to match it. It acts on the selected objects,
             // 0 and 2, and object 1 has to stay where it is.
             f.m_undo.PushVectorMoves(f.Layer(LVEC), LVEC, 2.7, -2.7, "Move");
             f.Objects().GetItem(0)->Offset(2, -2);
             f.Objects().GetItem(2)->Offset(2, -2);
             f.Layer(LVEC).UpdateAll();
         },
         [](TFixture& f) { f.Objects().SelectList(std::vector<int>{0, 2}); }},
        {"vector objects turned", UNDO_VECTOR_ROTATES,
         [](TFixture& f) {
             // The turn is recorded as an angle and a centre. Its target is the selected object 2,
             // the polygon, and the edit turns that object's points by the same values.
             f.m_undo.PushVectorRotates(f.Layer(LVEC), LVEC, 0.5, 150, 60, "Rotate");
             f.Objects().GetItem(2)->RotatePoints(0.5, 150, 60);
             f.Layer(LVEC).UpdateAll();
         },
         [](TFixture& f) { f.Objects().SelectList(std::vector<int>{2}); }},
        {"material added", UNDO_MAT_ADD,
         [](TFixture& f) {
             CImageTile32 picture(20, 20);
             Paint(picture, TRect(0, 0, 20, 20), TPixel32{0xFF0000FFu});
             TMaterialParam param;
             param.SetPlacement(10, 20, 2.0, 2.0, 0.0);
             f.Materials().AddTiledImage(picture, param, true);
             // Pushed after the add and without an item index: the record works on the selected
             // item. The picture is handed over because the redo has to create the item anew.
             f.m_undo.PushMatAdd(f.Layer(L32), L32, picture, "Add Material");
         }},
        {"material deleted", UNDO_MAT_DELETE,
         [](TFixture& f) {
             // Names the layer but no item, so the setup selects item 1, the same one removed
             // below.
             f.m_undo.PushMatDelete(f.Layer(L32), L32, "Delete Material");
             f.Materials().Remove(1);
         },
         [](TFixture& f) { f.Materials().Select(1); }},
        {"bitmap material moved", UNDO_MAT_MOVE,
         [](TFixture& f) {
             f.m_undo.PushMatMove(f.Layer(L32), L32, "Move Material");
             f.Materials().GetItem(0)->SetPlacement(80, 90, 0.5, 0.75, 1.0);
         },
         [](TFixture& f) { f.Materials().Select(0); }},
        {"polygon material moved", UNDO_MAT_MOVE,
         [](TFixture& f) {
             f.m_undo.PushMatMove(f.Layer(L32), L32, "Move Material");
             // Goes from three points to four and from width 2 to 6, and the frame colour changes
             // too, so the undo cannot merely shift the old points. The bitmap case above covers
             // the same kind for an item that has a placement instead.
             f.Materials().GetItem(2)->SetFramePolygon({{0, 0}, {50, 0}, {50, 50}, {0, 50}}, 6);
             f.Materials().GetItem(2)->m_param.m_frameColor = TPixel32{0xFF445566u};
         },
         [](TFixture& f) { f.Materials().Select(2); }},
        {"material order", UNDO_MAT_INSERT,
         [](TFixture& f) {
             // The push is given 0, 2 but Move 2, 0, unlike the vector case, where both take the
             // same order. The selection follows from 0 to 2.
             f.m_undo.PushMatInsert(f.Layer(L32), L32, 0, 2, "Order");
             f.Materials().Move(2, 0);
             f.Materials().Select(2);
         },
         [](TFixture& f) { f.Materials().Select(0); }},
        {"pen stroke on 32 bits", UNDO_PEN_32,
         [](TFixture& f) {
             const TRect r(100, 100, 60, 60);
             // Pushed before the stroke is added. The undo has to restore the pixels and also take
             // the newest stroke off the list.
             f.m_undo.PushPenRect32(f.Layer(LPEN).m_image32, r, LPEN, "Pen");
             AddPenStroke(f.Layer(LPEN).GetStrokes(), {{110, 110}, {150, 150}});
             Paint(f.Layer(LPEN).m_image32, TRect(110, 110, 40, 40));
         }},
        {"pen stroke on 64 bits", UNDO_PEN_64,
         [](TFixture& f) {
             // This layer is not the fixture's pen layer and has had no stroke added, so the undo
             // brings its list back to none.
             const TRect r(0, 0, 40, 40);
             f.m_undo.PushPenRect64(f.Layer(L64).m_image64, r, L64, "Pen");
             AddPenStroke(f.Layer(L64).GetStrokes(), {{5, 5}, {30, 30}});
             Paint(f.Layer(L64).m_image64, TRect(5, 5, 25, 25));
         }},
        {"pen strokes moved", UNDO_PEN_MOVE,
         [](TFixture& f) {
             f.m_undo.PushPenMove(LPEN, 12.5, -4.0, {1}, "Move Strokes");
             f.Layer(LPEN).GetStrokes().MoveStrokes({1}, 12.5, -4.0);
         }},
    };
    return cases;
}

// Push and change, undo, redo, undo again: each undo gives back the state
// before the push and the redo the state after the change, byte for byte.
// The push, the undo and the redo each mark the document modified, as
// after a save in between.
TEST(UndoApplyTest, EveryRecordKindRoundTrips)
{
    for (const TRoundTrip& c : RoundTrips()) {
        SCOPED_TRACE(c.name);
        // A fresh document for each case, so that neither history nor pixels carry over from the
        // one before.
        std::unique_ptr<TFixture> f(new TFixture());
        if (c.setup)
            c.setup(*f);
        const std::string before = Fingerprint(f->m_doc);
        // Cleared before the push and before each of the first two steps, so that a mark seen
        // afterwards can only come from the action just made.
        f->m_doc.ClearModified();
        c.change(*f);
        EXPECT_TRUE(f->m_doc.IsModified()) << "push";
        const std::string after = Fingerprint(f->m_doc);
        // Without a visible change an undo that did nothing would pass. An ASSERT leaves the whole
        // test, so the cases after a failing one here are not run.
        ASSERT_NE(before, after);
        ASSERT_TRUE(f->m_undo.CanUndo());
        int kind = -1;
        f->m_doc.ClearModified();
        EXPECT_EQ(GetUndoKindFlags(c.kind), UndoStep(&f->m_doc, &f->m_view, &f->m_undo, &kind));
        EXPECT_TRUE(f->m_doc.IsModified()) << "undo";
        EXPECT_EQ(c.kind, kind);
        EXPECT_EQ(before, Fingerprint(f->m_doc));
        f->m_doc.ClearModified();
        EXPECT_EQ(GetUndoKindFlags(c.kind), RedoStep(&f->m_doc, &f->m_view, &f->m_undo, &kind));
        EXPECT_TRUE(f->m_doc.IsModified()) << "redo";
        EXPECT_EQ(after, Fingerprint(f->m_doc));
        // The second undo shows that the redo left the record usable.
        UndoStep(&f->m_doc, &f->m_view, &f->m_undo, &kind);
        EXPECT_EQ(before, Fingerprint(f->m_doc));
    }
}

// GoogleTest builds a new object for each test, so f starts as the untouched fixture with an empty
// history.
class UndoApplyValues : public ::testing::Test {
protected:
    int Undo(int* kind = nullptr) { return UndoStep(&f.m_doc, &f.m_view, &f.m_undo, kind); }
    int Redo(int* kind = nullptr) { return RedoStep(&f.m_doc, &f.m_view, &f.m_undo, kind); }

    TFixture f;
};

// Pins the flag sets callers get back from a step. A number that is no kind, below the range or
// above it, must give 0 rather than read past a table.
TEST_F(UndoApplyValues, FlagsOfTheKinds)
{
    const struct {
        int kind;
        int flags;
    } cases[] = {
        {UNDO_ALL, 0xAA0},          {UNDO_DPI, 0x200},          {UNDO_BG, 0x220},
        {UNDO_ROT, 0xA1},           {UNDO_CANVAS_LC, 0x220},    {UNDO_RECT_64, 0x11},
        {UNDO_RECT_1, 0x11},        {UNDO_RECT_S, 0x100},       {UNDO_RECT_LM, 0x11},
        {UNDO_LAYER, 0x8A0},        {UNDO_LAYER_INDEX, 0xAA0},  {UNDO_LAYER_LIQUIFY, 0xAA0},
        {UNDO_LAYER_INSERT, 0x820}, {UNDO_LAYER_MERGE, 0x820},  {UNDO_LAYER_MOVE, 0x21},
        {UNDO_LAYER_MOVE_MANY, 0xA1}, {UNDO_VECTOR_ADD, 0x81},  {UNDO_MAT_ADD, 0x21},
        {UNDO_MAT_MOVE, 0x20},      {UNDO_PEN_64, 0x11},        {UNDO_PEN_MOVE, 0x11},
        {UNDO_LAYER_FLIP, 0x8A0},   {-1, 0},                    {50, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.flags, GetUndoKindFlags(c.kind)) << c.kind;
}

TEST_F(UndoApplyValues, NothingToUndo)
{
    Paint(f.m_doc.GetStrokeBuffer().m_coverage8, TRect(0, 0, 10, 10));
    // A value other than -1, so that the check shows the call wrote it.
    int kind = 5;
    EXPECT_EQ(0, Undo(&kind));
    EXPECT_EQ(-1, kind);
    EXPECT_EQ(1, CountPresentTiles(f.m_doc.GetStrokeBuffer().m_coverage8)); // untouched

    // SetDpi is never called here, so the document is at 300 throughout the undo. The twin still
    // holds 600, which shows that the redo value comes from the push and not from the document.
    f.m_undo.PushDpi(300, 600, "Resolution");
    EXPECT_EQ(0x200, Undo(&kind));
    EXPECT_EQ(UNDO_DPI, kind);
    EXPECT_EQ(600, f.m_undo.GetTwin(0)->iparam[0]);
    EXPECT_EQ(300, f.m_doc.GetDpi());
    EXPECT_EQ(0x200, Redo());
    EXPECT_EQ(600, f.m_doc.GetDpi());
    EXPECT_EQ(0x200, Undo());

    // Every step undone but redo possible: the buffer is still cleared.
    Paint(f.m_doc.GetStrokeBuffer().m_coverage8, TRect(0, 0, 10, 10));
    EXPECT_EQ(0, Undo(&kind));
    EXPECT_EQ(-1, kind);
    EXPECT_EQ(0, CountPresentTiles(f.m_doc.GetStrokeBuffer().m_coverage8));
    // Directions are 0 for undo and 1 for redo; another number does nothing and reports no kind.
    EXPECT_EQ(0, ApplyUndoRecord(2, &f.m_doc, &f.m_view, &f.m_undo, &kind));
    EXPECT_EQ(-1, kind);
}

// A 32-bit tile takes 128 * 128 * 4 = 65536 bytes, so requests of that size or more are refused
// while smaller ones still succeed. Blocks come from malloc, since the code that releases them
// uses free.
void* RefuseTileBlocks(size_t bytes)
{
    return bytes >= 65536 ? nullptr : std::malloc(bytes);
}

// What a refused step must leave as it was, besides the pixels: the
// modified mark, the change count and the history.
struct THistoryState {
    explicit THistoryState(TFixture& f)
        : modified(f.m_doc.IsModified()), changes(f.m_doc.GetChangeCount()), count(f.m_undo.GetCount()),
          canUndo(f.m_undo.CanUndo()), canRedo(f.m_undo.CanRedo())
    {
    }
    bool operator==(const THistoryState& o) const
    {
        return modified == o.modified && changes == o.changes && count == o.count && canUndo == o.canUndo &&
               canRedo == o.canRedo;
    }

    bool modified;
    int32_t changes;
    int count;
    bool canUndo;
    bool canRedo;
};

// Runs step (undo or redo) while no tile block can be had; whether it said so.
bool StepShortOfTileBlocks(TFixture& f, int direction)
{
    // Tile blocks kept for reuse would be handed out without asking the allocator, so the pool is
    // emptied first. It returns null once it has none of this size left.
    while (void* block = TakePooledImageBlock(65536, false))
        std::free(block);
    SetImageAllocator(RefuseTileBlocks);
    bool failed = false;
    int kind = 5;
    const int flags = ApplyUndoRecord(direction, &f.m_doc, &f.m_view, &f.m_undo, &kind, &failed);
    // The allocator is shared by the whole program. It must be put back before returning, or later
    // tests would run short as well; nothing between the two calls leaves the function early.
    SetImageAllocator(nullptr);
    // All three signs are required: no flags, no kind and the failure mark. No flags and no kind
    // alone would look the same as an empty history.
    return flags == 0 && kind == -1 && failed;
}

// An undo or redo that cannot make the tiles it has to put back (no memory)
// changes nothing and says so: the layer keeps its pixels, a saved
// document stays unmarked with its change count, the step stays to be
// undone (or redone) and a refused undo leaves nothing to redo. With memory
// again the undo and the redo are exact.
TEST_F(UndoApplyValues, AStepShortOfMemoryChangesNothingAndSaysSo)
{
    CImageTile32& image = f.Layer(L32).m_image32;
    CImageTile32 painted(kW, kH);
    Paint(painted, TRect(0, 0, kW, kH), TPixel32{0xFF336699u});
    // The old state is taken from a separate, fully painted image, not from the layer. The layer
    // then holds just a small block in its first tile, so the undo needs new tiles for the rest of
    // the 300 x 200 pixels and must fail without memory.
    ASSERT_TRUE(f.m_undo.PushRect32(painted, TRect(0, 0, kW, kH), L32, "Fill"));
    image.Clear();
    Paint(image, TRect(10, 10, 50, 40), TPixel32{0xFF2040A0u});
    const CImageTile32 edited(image);
    f.m_doc.ClearModified();
    const THistoryState saved(f);
    EXPECT_TRUE(StepShortOfTileBlocks(f, 0));
    EXPECT_TRUE(SameTiles(edited, image));
    EXPECT_TRUE(saved == THistoryState(f));
    EXPECT_FALSE(f.m_undo.CanRedo());

    int kind = -1;
    // Starts as true, so the check below also shows that a successful step resets it.
    bool failed = true;
    EXPECT_EQ(0x11, UndoStep(&f.m_doc, &f.m_view, &f.m_undo, &kind, &failed));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(SameTilePixels(painted, image));
    const CImageTile32 undone(image);
    // The successful undo marked the document, so the mark is cleared again; otherwise a refused
    // redo that set it would go unnoticed.
    f.m_doc.ClearModified();
    const THistoryState savedUndone(f);
    EXPECT_TRUE(StepShortOfTileBlocks(f, 1));
    EXPECT_TRUE(SameTiles(undone, image));
    EXPECT_TRUE(savedUndone == THistoryState(f));

    EXPECT_EQ(0x11, RedoStep(&f.m_doc, &f.m_view, &f.m_undo, &kind, &failed));
    EXPECT_FALSE(failed);
    EXPECT_TRUE(SameTilePixels(edited, image));
    EXPECT_TRUE(f.m_doc.IsModified());
}

TEST_F(UndoApplyValues, PixelRectangleRedrawsItsAlignedCellOnly)
{
    // The rectangle (5, 5, 10, 10) lies in the tile cell (0, 0, 128, 128) of the layer. Shifted by
    // this offset, the cell becomes (30, 40, 128, 128) on the canvas, which is the area to redraw.
    f.Layer(L8).SetOfs(30, 40);
    f.m_doc.GetMipmap()->Resize(kW, kH);
    f.m_undo.PushRect8(f.Layer(L8).m_image8, TRect(5, 5, 10, 10), L8, "Fill");
    Paint(f.Layer(L8).m_image8, TRect(5, 5, 10, 10), TPixel8{1});
    // Emptied before each step, so that the rectangle read afterwards comes from that step alone.
    f.m_doc.GetMipmap()->GetDirtyRect() = TRect();
    EXPECT_EQ(0x11, Undo());
    EXPECT_EQ(TRect(30, 40, 128, 128), f.m_doc.GetMipmap()->GetDirtyRect());
    EXPECT_EQ(0, f.Layer(L8).m_image8.GetPixel(5, 5).m_v);
    f.m_doc.GetMipmap()->GetDirtyRect() = TRect();
    EXPECT_EQ(0x11, Redo());
    EXPECT_EQ(TRect(30, 40, 128, 128), f.m_doc.GetMipmap()->GetDirtyRect());
    EXPECT_EQ(1, f.Layer(L8).m_image8.GetPixel(5, 5).m_v);

    // Any other kind invalidates the whole document.
    f.m_undo.PushDpi(300, 72, "Resolution");
    f.m_doc.GetMipmap()->GetDirtyRect() = TRect();
    Undo();
    EXPECT_EQ(TRect(0, 0, kW, kH), f.m_doc.GetMipmap()->GetDirtyRect());
}

// Clear pixels keep their colour through the undo and redo of a pixel
// rectangle, inside the record and in the tile beside it, which the record
// does not hold.
TEST_F(UndoApplyValues, PixelRectangleUndoAndRedoKeepTheColourOfClearPixels)
{
    CImageTile32& image = f.Layer(L32).m_image32;
    // Both pixels have zero alpha but a colour. (7, 7) lies inside the record, while (130, 5) is
    // past the tile border at 128 and so outside it.
    image.SetPixel(7, 7, TPixel32{0x00ABCDEFu});
    image.SetPixel(130, 5, TPixel32{0x00123456u});
    const CImageTile32 before(image);
    ASSERT_TRUE(f.m_undo.PushRect32(image, TRect(5, 5, 10, 10), L32, "Fill"));
    Paint(image, TRect(5, 5, 10, 10), TPixel32{0x0055AA55u});
    image.SetPixel(6, 6, TPixel32{0xFF0000FFu});
    const CImageTile32 after(image);
    EXPECT_EQ(0x11, Undo());
    EXPECT_TRUE(SameTilePixels(before, image));
    EXPECT_EQ(0x00123456u, image.GetPixel(130, 5).m_v);
    EXPECT_EQ(0x11, Redo());
    EXPECT_TRUE(SameTilePixels(after, image));
}

TEST_F(UndoApplyValues, EmptySelectionStateLeavesNoTile)
{
    CImageTile8& mask = f.Selection().GetMask();
    Paint(mask, TRect(0, 0, 200, 200));
    f.Selection().SetKind(3);
    // The recorded rectangle covers just a corner of the 200 x 200 painted area, but the recorded
    // state is an empty selection. The undo must therefore clear the whole mask and drop its
    // tiles, and the selection's copy must follow.
    f.m_undo.PushRectS(mask, TRect(0, 0, 10, 10), 0, 0, "Select");
    Undo();
    EXPECT_EQ(0, CountPresentTiles(mask));
    EXPECT_EQ(0, CountNonZeroPixels(mask));
    EXPECT_EQ(0, f.Selection().GetKind());
    EXPECT_TRUE(SameTilePixels(mask, *f.m_doc.GetSelectionCopy()));
}

TEST_F(UndoApplyValues, WholeMaskRectangleRebuildsReductionsOverTheContentOnly)
{
    CSelectMask& selection = f.Selection();
    CImageTile8& mask = selection.GetMask();
    // A stale level pixel far from the content shows which levels were rebuilt.
    const auto stale = [&]() { return selection.GetLevel(1)->GetPixel(140, 90).m_v; };
    // The content is the same both times; only the recorded rectangle differs. With the whole
    // canvas the planted 99 is gone after the redo, while with 64 x 64 it stays, since that area
    // does not reach it.
    for (const bool whole : {true, false}) {
        SCOPED_TRACE(whole);
        const TRect rect = whole ? TRect(0, 0, kW, kH) : TRect(0, 0, 64, 64);
        mask.Clear();
        f.m_undo.PushRectS(mask, rect, 0, 0, "Select");
        Paint(mask, TRect(10, 10, 20, 20));
        selection.SetKind(3);
        Undo();
        // Planted between the two steps, so that only the redo can have removed it.
        selection.GetLevel(1)->SetPixel(140, 90, TPixel8{99});
        Redo(); // state 3: the content restored from the twin
        EXPECT_EQ(whole ? 0 : 99, stale());
        EXPECT_EQ(255, selection.GetLevel(1)->GetPixel(10, 10).m_v);
        EXPECT_TRUE(SameTilePixels(mask, *f.m_doc.GetSelectionCopy()));
    }
}

TEST_F(UndoApplyValues, PenStrokeUndoRemovesOneStroke)
{
    CStrokeList& strokes = f.Layer(LPEN).GetStrokes();
    f.m_undo.PushPenRect32(f.Layer(LPEN).m_image32, TRect(0, 0, 10, 10), LPEN, "Pen");
    // The fixture's two strokes become three. The undo takes off the last one, and the redo must
    // return it with its samples, the last of which has x = 5.
    AddPenStroke(strokes, {{1, 1}, {5, 5}});
    EXPECT_EQ(3, strokes.GetCount());
    Undo();
    EXPECT_EQ(2, strokes.GetCount());
    Redo();
    ASSERT_EQ(3, strokes.GetCount());
    EXPECT_EQ(5.0, strokes.m_items.back().m_samples.GetSamples().back().m_x);
}

TEST_F(UndoApplyValues, ReinsertLayerPutsTheSnapshotBackCurrentAndMarked)
{
    CMangaDoc& doc = f.m_doc;
    // Removing from the top leaves the lower indexes valid and keeps layers 0 to 2.
    while (doc.GetLayerCount() > 3)
        doc.RemoveLayer(doc.GetLayerCount() - 1);
    f.m_undo.PushLayerDelete(f.Layer(L1), L1, "Delete");
    // The layer itself was never removed, so the stack now holds it twice: the copy at 1 and the
    // original pushed up from 2 to 3. That allows comparing the two directly. m_index - 1 is the
    // record just pushed.
    ReinsertLayer(doc, *f.m_undo.GetRecord(f.m_undo.m_index - 1), 1);
    ASSERT_EQ(4, doc.GetLayerCount());
    EXPECT_EQ(3, doc.GetLayer(1)->GetId());
    EXPECT_TRUE(doc.GetLayer(1)->IsModified());
    EXPECT_TRUE(SameTilePixels(doc.GetLayer(1)->m_image1, doc.GetLayer(3)->m_image1));
    EXPECT_EQ(1, doc.GetCurrentIndex());
    EXPECT_EQ(std::vector<int32_t>{1}, doc.GetMarkedLayers());
}

TEST_F(UndoApplyValues, PreStrokeTilesSurviveOnlyLiquifySteps)
{
    CMangaLayer& layer = f.Layer(L32);
    layer.m_origDirty.AddRect(TRect(0, 0, 10, 10));
    f.m_undo.PushLayerLiquify(f.m_doc, {L32}, f.m_doc.GetStrokeBuffer().m_liquify64, TRect(0, 0, 10, 10),
                              "Liquify");
    EXPECT_EQ(0xAA0, Undo());
    EXPECT_TRUE(layer.HasBackup());
    // This record names only the 8-bit layer, yet its undo drops the backup of the 32-bit one, so
    // the drop is not limited to the layers in the record.
    f.m_undo.PushLayer(f.Layer(L8), L8, "Filter");
    EXPECT_EQ(0x8A0, Undo());
    EXPECT_FALSE(layer.HasBackup());
}

TEST_F(UndoApplyValues, LayerAddAndDeleteAtTheEdges)
{
    CMangaDoc& doc = f.m_doc;
    doc.Clear(kW, kH);
    int32_t index = -1;
    doc.AddLayer32(&index, true, false);
    // There was no layer before the add, so the previous index is -1. The undo must cope with
    // ending on an empty stack and the redo with starting from one.
    f.m_undo.PushLayerAdd(doc.GetCurrentIndex(), -1, "Layer Add (32bpp)");
    Undo();
    EXPECT_EQ(0, doc.GetLayerCount());
    Redo();
    EXPECT_EQ(1, doc.GetLayerCount());

    doc.AddLayer8(&index, true, 0);
    ASSERT_EQ(2, doc.GetLayerCount());
    // Deletes the bottom layer, which has none below it to become current. After the redo the
    // upper layer has moved down to 0 and must be the current one.
    doc.SetCurrentLayer(0);
    const int32_t topId = doc.GetLayer(1)->GetId();
    f.m_undo.PushLayerDelete(*doc.GetLayer(0), 0, "Delete");
    doc.RemoveLayer(0);
    Undo();
    ASSERT_EQ(2, doc.GetLayerCount());
    Redo();
    ASSERT_EQ(1, doc.GetLayerCount());
    EXPECT_EQ(topId, doc.GetLayer(0)->GetId());
    EXPECT_EQ(0, doc.GetCurrentIndex());
}

// A 3D object brought back by an undo (its delete) or a redo (its add)
// shows its picture, not a bare card.
TEST_F(UndoApplyValues, A3DObjectComesBackWithItsPicture)
{
    CVectorObject* card = f.m_doc.InsertVectorObject(&f.Layer(LVEC), 0);
    card->Set3D(u"3D");
    BuildDefault3DScene(*card->m_scene);
    card->m_rect.Set(10, 10, 240, 180);
    card->Render3D();
    f.Layer(LVEC).UpdateAll();
    // A copy of the pixels, as the layer's own image is redrawn by each later step.
    const CImageTile32 shown(f.Layer(LVEC).m_image32);
    const auto differing = [&shown](const CImageTile32& image) {
        int32_t count = 0;
        for (int32_t y = 0; y < kH; ++y) {
            for (int32_t x = 0; x < kW; ++x)
                count += image.GetPixel(x, y).m_v != shown.GetPixel(x, y).m_v;
        }
        return count;
    };

    f.m_undo.PushVectorDelete(*card, LVEC, 0, "Delete");
    f.Objects().Remove(0);
    f.Layer(LVEC).UpdateAll();
    // Proves that the card can be seen at all; otherwise the comparisons with 0 would say nothing.
    ASSERT_NE(0, differing(f.Layer(LVEC).m_image32));
    Undo();
    EXPECT_EQ(0, differing(f.Layer(LVEC).m_image32)) << "undo of the delete";
    Redo();
    Undo();
    EXPECT_EQ(0, differing(f.Layer(LVEC).m_image32)) << "undo after a redo";
}

TEST_F(UndoApplyValues, StackMoveBetweenFiveAndTwo)
{
    // This is the layer that moves: it starts at 2, the second index, and ends at 5, the first.
    // The current index follows it in both directions.
    const int32_t id = f.Layer(2).GetId();
    f.m_undo.PushLayerInsert(f.m_doc, 5, 2, "Layer Move");
    f.m_doc.GetLayerList().Move(5, 2);
    Undo();
    EXPECT_EQ(id, f.Layer(2).GetId());
    EXPECT_EQ(2, f.m_doc.GetCurrentIndex());
    Redo();
    EXPECT_EQ(id, f.Layer(5).GetId());
    EXPECT_EQ(5, f.m_doc.GetCurrentIndex());
}

TEST_F(UndoApplyValues, VisibilityEntryTwoHides)
{
    TUndoRecord& record = *f.m_undo.NewRecord();
    record.kind = UNDO_LAYER_VISIBLES;
    // One entry for each of the first three layers, written by hand to reach the value 2. Of the
    // values used here only 1 shows a layer; 0 and 2 both hide it.
    record.indexes = {2, 1, 0};
    f.m_undo.Commit();
    Undo();
    EXPECT_FALSE(f.Layer(0).IsVisible());
    EXPECT_TRUE(f.Layer(1).IsVisible());
    EXPECT_FALSE(f.Layer(2).IsVisible());
}

TEST_F(UndoApplyValues, VectorMovesTruncateTowardZero)
{
    f.Objects().SelectList(std::vector<int>{0});
    // The object is not moved first, so the undo shifts it from (10, 10) to (10 - 2, 10 + 2) = (8,
    // 12). Rounding down would turn -2.7 into -3 and give y = 13.
    f.m_undo.PushVectorMoves(f.Layer(LVEC), LVEC, 2.7, -2.7, "Move");
    Undo();
    EXPECT_EQ(8, f.Objects().GetItem(0)->m_rect.x);
    EXPECT_EQ(12, f.Objects().GetItem(0)->m_rect.y);
    Redo();
    EXPECT_EQ(10, f.Objects().GetItem(0)->m_rect.x);
    EXPECT_EQ(10, f.Objects().GetItem(0)->m_rect.y);
}

// Steps without a view: nothing draws the layer after them, so the tiles
// they drop stay dropped until a reader renders the list.
TEST_F(UndoApplyValues, MaterialRedoAppendsAndNoKindLeavesCacheTiles)
{
    CMaterialList& list = f.Materials();
    list.Update();
    ASSERT_GT(CountPresentTiles(list.GetCache()), 0);
    // Selecting item 0 makes the record treat the bitmap as the one added. The undo removes it
    // from the front, but the redo appends it, so it comes back as item 2.
    list.Select(0);
    f.m_undo.PushMatAdd(f.Layer(L32), L32, list.GetItem(0)->m_image, "Add Material");
    UndoStep(&f.m_doc, nullptr, &f.m_undo, nullptr); // item 0 removed
    EXPECT_EQ(2, list.GetCount());
    EXPECT_EQ(0, CountPresentTiles(list.GetCache()));
    // Fills the cache again, so that finding no tiles after the redo shows that the redo dropped
    // them.
    list.Update();
    RedoStep(&f.m_doc, nullptr, &f.m_undo, nullptr);
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(CMaterialItem::TYPE_BITMAP, list.GetItem(2)->m_type);
    EXPECT_EQ(0, CountPresentTiles(list.GetCache()));
}

// The view (on the workers) and the layer compositor, as they show the document.
struct TShown {
    CImage32 view{kW, kH};
    CImage32 layer{kW, kH};
};

// Draws afresh on each call, by two separate paths, so that dropped tiles left out by either would
// show up as differing pixels.
TShown Show(TFixture& f)
{
    TShown shown;
    RenderDocumentStrips(f.m_view, shown.view, 1.0, TRenderOptions());
    RenderLayerImage(f.m_view, shown.layer, L32, 1.0, 0xFFFFFFFFu);
    return shown;
}

// Walks the size of the first image, so the second must be at least as large.
int32_t CountDifferences(const CImage32& a, const CImage32& b)
{
    int32_t n = 0;
    for (int32_t y = 0; y < a.GetHeight(); ++y) {
        for (int32_t x = 0; x < a.GetWidth(); ++x)
            n += a.GetPixel(x, y).m_v != b.GetPixel(x, y).m_v ? 1 : 0;
    }
    return n;
}

// Undoing and redoing a panel move drops the panel tiles; whatever draws the
// layer next shows the borders where the step put them.
TEST_F(UndoApplyValues, MaterialStepsShowTheirPanelBordersAgain)
{
    CMaterialList& list = f.Materials();
    list.Update();
    const TShown before = Show(f);
    list.Select(1);
    f.m_undo.PushMatMove(f.Layer(L32), L32, "Move Material");
    list.GetItem(1)->SetFrameRect(150, 100, 280, 190, 3);
    // The edit is drawn before the picture is taken. After the steps below there is no such call,
    // as drawing itself has to renew the dropped tiles.
    list.Update();
    const TShown after = Show(f);
    // The left border at (6, 85) lies on bare canvas before the move.
    ASSERT_NE(before.view.GetPixel(6, 85).m_v, after.view.GetPixel(6, 85).m_v);
    ASSERT_NE(before.layer.GetPixel(6, 85).m_v, after.layer.GetPixel(6, 85).m_v);

    const struct {
        const char* name;
        bool redo;
        const TShown& expected;
    } steps[] = {{"undo", false, before}, {"redo", true, after}};
    // The order counts: both steps share one history, and the redo needs the undo before it.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.redo)
            Redo();
        else
            Undo();
        const TShown shown = Show(f);
        EXPECT_EQ(0, CountDifferences(step.expected.view, shown.view));
        EXPECT_EQ(0, CountDifferences(step.expected.layer, shown.layer));
    }
}

// ---- the sound forms chosen where a record names what is missing ----

TEST_F(UndoApplyValues, DepthModeRedoRestoresTheModeAfterTheStep)
{
    f.m_undo.PushCanvasLC(f.m_doc, "Color Mode");
    f.m_doc.SetDepthMode(1);
    Undo();
    EXPECT_EQ(0, f.m_doc.GetDepthMode());
    Redo();
    EXPECT_EQ(1, f.m_doc.GetDepthMode());
}

TEST_F(UndoApplyValues, MissingLayerSkipsThePayloadAndIsNeverRedone)
{
    // Index 40 is far beyond the seven layers. The undo still reports its flags and kind but
    // changes no pixel, and with no state to return to, the redo yields 0 although CanRedo says
    // yes.
    f.m_undo.PushRect32(f.Layer(L32).m_image32, TRect(0, 0, 10, 10), 40, "Fill");
    const std::string before = Fingerprint(f.m_doc);
    int kind = -1;
    EXPECT_EQ(0x11, Undo(&kind));
    EXPECT_EQ(UNDO_RECT_32, kind);
    EXPECT_EQ(before, Fingerprint(f.m_doc));
    EXPECT_TRUE(f.m_undo.CanRedo());
    EXPECT_EQ(0, Redo(&kind));
    EXPECT_EQ(-1, kind);

    // Listed layers that are gone: the others are restored.
    f.m_undo.PushLayerIndex(f.m_doc, {L8, LFOLDER}, false, "Filters");
    Paint(f.Layer(L8).m_image8, TRect(0, 0, 300, 200), TPixel8{5});
    f.m_doc.RemoveLayer(LFOLDER);
    EXPECT_EQ(0xAA0, Undo(&kind));
    // The painted block starts at (100, 20), so (0, 0) was clear before the fill of 5. Reading 0
    // shows that this layer was restored in spite of the removed folder.
    EXPECT_EQ(0, f.Layer(L8).m_image8.GetPixel(0, 0).m_v);
    EXPECT_EQ(0, Redo());
}

TEST_F(UndoApplyValues, RepeatedIdsKeepEveryLayerInOneSlot)
{
    // A restore that looked layers up by id alone would find layer 0 for both slots and lose the
    // other one.
    f.Layer(1).SetId(1); // layers 0 and 1 share id 1
    std::set<CMangaLayer*> layers;
    for (int32_t i = 0; i < f.m_doc.GetLayerCount(); ++i)
        layers.insert(&f.Layer(i));
    CMangaLayer* second = &f.Layer(1);
    f.m_undo.PushLayerInsertMany(f.m_doc, "Sort");
    f.m_doc.SetLayerAt(1, &f.Layer(4));
    f.m_doc.SetLayerAt(4, second);
    // Collects the layers as a set of pointers. One placed in two slots would make the set smaller
    // than the original, and a lost one would be absent from it.
    const auto stack = [&]() {
        std::set<CMangaLayer*> now;
        for (int32_t i = 0; i < f.m_doc.GetLayerCount(); ++i)
            now.insert(&f.Layer(i));
        return now;
    };
    Undo();
    EXPECT_EQ(layers, stack());
    EXPECT_EQ(1, f.Layer(1).GetId());
    Redo();
    EXPECT_EQ(layers, stack());
    // Id 5 belongs to the vector layer, which the edit moved from slot 4 to slot 1, so the redo
    // has made the swap again.
    EXPECT_EQ(5, f.Layer(1).GetId());
}

} // namespace
} // namespace vask
