// Adding layers through the edit context: a layer of a kind, a folder above
// the current layer, and a layer or image object from a ready image.
#include "_manga/edit/layer_stack_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/image/blt.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/perspective/object_3d.h"
#include "_manga/perspective/scene_3d.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>

namespace vask {

namespace {

// The two modes a folder gets here: kind 0 takes the first, while kind 1 and AddFolderAbove
// without keepMode take the second.
const int32_t kFolderThrough = 0;
const int32_t kFolderNormal = 1;
// Valid kinds run from 0 to 15. Kind 15 has no case of its own in CreateLayerOfKind but lands in
// the default branch, so a raised count without a new case would give stencil layers for the added
// kinds.
const int32_t kKindCount = 16;
const int32_t kKind3DLayer = 10;
// Passed to the image setters of a vector object; it has nothing to do with layer kind 7 in
// CreateLayerOfKind.
const int32_t kImageObjectKind = 7;
const int32_t kTile = 128;
const int32_t k3DWidth = 640;
const int32_t k3DHeight = 480;

// The layer of a kind code with its undo caption; null when the stack is full.
CMangaLayer* CreateLayerOfKind(CMangaDoc& doc, int32_t kind, const char*& caption)
{
    // The index written by the Add calls is dropped: RecordAdded reads the document's current
    // index instead, which relies on the new layer having become the current one.
    int32_t index = 0;
    switch (kind) {
    case 0:
    case 1: {
        // The normal-blend folder of the folder-type setting is recorded without a caption.
        caption = kind == 0 ? "Layer Add (Folder)" : "";
        CMangaLayer* folder = doc.AddFolder(&index, true);
        if (folder != nullptr)
            folder->SetMode(kind == 0 ? kFolderThrough : kFolderNormal);
        return folder;
    }
    case 2:
        caption = "Layer Add (1bpp)";
        return doc.AddLayer1(&index, true);
    case 3:
    // Kinds 3 and 8 make the same 8-bit layer and differ in the caption alone.
    case 8:
        caption = kind == 3 ? "Layer Add (8bpp)" : "";
        return doc.AddLayer8(&index, true, 0);
    case 4:
        caption = "Layer Add (16bpp)";
        return doc.AddLayer16(&index, true, 0);
    case 5:
        caption = "Layer Add (32bpp)";
        return doc.AddLayer32(&index, true, false);
    case 6:
        caption = "Layer Add (64bpp)";
        return doc.AddLayer64(&index, true, false);
    case 7:
        caption = "";
        // This kind follows the document's depth: a 64-bit layer at 16 bits per channel, otherwise
        // a 32-bit one. Kinds 5 and 6 fix the depth whatever the document uses.
        return doc.Is16BitsPerChannel() ? doc.AddLayer64(&index, true, false) : doc.AddLayer32(&index, true, false);
    case 9:
        caption = "Layer Add (Vector)";
        return doc.AddVectorLayer(&index, true);
    case 10:
        caption = "Layer Add (3D)";
        // Made as a vector layer just like kind 9; what sets it apart is the 3D object that
        // AddLayerOfKind puts in afterwards.
        return doc.AddVectorLayer(&index, true);
    case 11:
        caption = "Layer Add (Text)";
        return doc.AddTextLayer(&index, true);
    case 12:
        caption = "Layer Add (Pen)";
        return doc.AddPenLayer(&index, true);
    case 13:
        caption = "Layer Add (Adjust)";
        return doc.AddLayerKind10(&index, true);
    case 14:
        caption = "Layer Add (Mask)";
        // The last argument tells the 8-bit layers apart: 0 for the plain ones above, 1 for a
        // mask, 2 for a stencil.
        return doc.AddLayer8(&index, true, 1);
    default:
        caption = "Layer Add (Stencil)";
        return doc.AddLayer8(&index, true, 2);
    }
}

// The stage and the box a new 3D scene starts with, both on the ground.
void BuildStartScene(C3DScene& scene)
{
    if (C3DObject* stage = scene.AddObject()) {
        stage->SetPlane(364, 273, 1, 1);
        stage->m_color = Default3DStageColor();
        stage->m_name = u"Stage";
        stage->m_divLong = 4;
        stage->m_divShort = 3;
        stage->m_stage = true;
        stage->Ground(0);
    }
    if (C3DObject* box = scene.AddObject()) {
        box->SetBox(100, 100, 100);
        box->m_color = Default3DObjectColor();
        box->m_name = u"Box1";
        box->Ground(0);
        // Counted, so that the editor's next box is Box2.
        scene.m_boxCount = 1;
    }
}

// The document point under the view's centre, clamped to the canvas.
void GetViewCentre(const CMangaView* view, const CMangaDoc& doc, int32_t& cx, int32_t& cy)
{
    // Without a view the point stays (0, 0), so a new 3D object is centred on the canvas corner,
    // its rectangle starting at (-320, -240).
    double x = 0.0;
    double y = 0.0;
    if (view != nullptr)
        view->ViewToCanvas(view->GetWidth() / 2, view->GetHeight() / 2, x, y);
    // The fraction is cut off before the clamp. The upper limit is the width itself, so a view
    // scrolled far to the right gives the canvas edge and not the last pixel column.
    cx = std::min(std::max(static_cast<int32_t>(x), 0), doc.GetWidth());
    cy = std::min(std::max(static_cast<int32_t>(y), 0), doc.GetHeight());
}

// The 3D object of a new 3D layer, centred on the view, and the layer rebuilt.
void Add3DObject(CMangaEdit* edit, CMangaDoc& doc, CMangaLayer* layer)
{
    CVectorList& list = layer->GetVectorList();
    // This capacity test stands in for a null check on the inserted object. When it fails, the
    // layer stays without an object but is still updated, and the caller goes on to record it as
    // added.
    if (list.GetCount() < CVectorList::kCapacity) {
        CVectorObject* object = doc.InsertVectorObject(layer, list.GetCount());
        object->Set3D(u"3D");
        BuildStartScene(*object->m_scene);
        int32_t cx = 0;
        int32_t cy = 0;
        GetViewCentre(edit->GetView(), doc, cx, cy);
        // A centre of (1000, 800) gives a rectangle from (680, 560) to (1320, 1040). Just the
        // centre was clamped, so near an edge the rectangle reaches outside the canvas.
        object->m_rect = TRect(cx - k3DWidth / 2, cy - k3DHeight / 2, k3DWidth, k3DHeight);
        object->Render3D();
    }
    layer->UpdateAll();
}

// The layer at the new current index recorded as added, then made current.
void RecordAdded(CMangaEdit* edit, int32_t previous, const std::string& caption)
{
    // Runs after the layer was created, when the document's current index already points at it.
    // That is why the caller has to read the previous index before creating the layer and hand it
    // in.
    CMangaDoc* doc = edit->GetDoc();
    const int32_t added = doc->GetCurrentIndex();
    CWaitCursorScope wait;
    edit->GetUndo()->PushLayerAdd(added, previous, caption);
    doc->SetCurrentLayer(added);
}

// The current index, or -1 in a document without layers, so that the undo record of a first layer
// does not name a previous layer that never existed.
int32_t CurrentOrNone(const CMangaDoc& doc)
{
    return doc.GetLayerCount() > 0 ? doc.GetCurrentIndex() : -1;
}

// The largest multiple of 128 at or below v, never above 0.
int32_t TileOriginAtOrBelow(int32_t v)
{
    // Rounds away from zero: -1 and -128 give -128, -129 gives -256, and 0 or more gives 0. The
    // 64-bit step keeps the negation from overflowing for the smallest int32_t.
    return v >= 0 ? 0 : -((-static_cast<int64_t>(v) + kTile - 1) / kTile) * kTile;
}

// The image into the new layer's bitmap at document (x, y): the bitmap
// grows to hold it, at the left and top by whole tiles with the offset
// moved back by as much.
template <class TTile, class TImage>
void PlaceImage(CMangaDoc& doc, CMangaLayer& layer, TTile& bitmap, const TImage& image, int32_t x, int32_t y)
{
    // The sums compare document coordinates with bitmap columns directly, so the layer must come
    // in with offset 0. For a bitmap 1000 wide and an image 300 wide at x = -50, left is 128 and
    // right is max(0, -50 + 128 + 300 - 1128) = 0. At x = 900, left is 0 and right is 200.
    const int32_t left = -TileOriginAtOrBelow(x);
    const int32_t top = -TileOriginAtOrBelow(y);
    const int32_t right = std::max(0, x + left + image.GetWidth() - (bitmap.m_width + left));
    const int32_t bottom = std::max(0, y + top + image.GetHeight() - (bitmap.m_height + top));
    if (layer.ExpandCanvas(top, bottom, left, right)) {
        // Columns added at the left push the old pixels right by the same amount, so the offset
        // has to go back by it to keep them in place in the document. Both changes belong
        // together, hence neither happens without the expansion.
        layer.SetOfs(layer.GetOfsX() - left, layer.GetOfsY() - top);
        doc.ResizeLayerReductions(&layer);
    }
    // The offset is read again here, after it may have moved: with x = -50 and an offset of -128
    // the image starts at bitmap column 78.
    CopyAt(bitmap, x - layer.GetOfsX(), y - layer.GetOfsY(), image);
}

// The image as a new image object of the current vector layer; false when the list is full.
bool AddImageObject(CMangaEdit* edit, CMangaLayer* layer, const CImage32* image32, const CImage8* image8,
                    const CImage1* image1, int32_t x, int32_t y, const std::string& caption)
{
    CMangaDoc* doc = edit->GetDoc();
    const int32_t at = layer->GetVectorList().GetInsertIndex();
    CVectorObject* object = doc->InsertVectorObject(layer, at);
    // Inserting comes before the undo record, so a full list leaves no step behind.
    if (object == nullptr)
        return false;
    edit->GetUndo()->PushVectorAdd(doc->GetCurrentIndex(), at, caption);
    // The first image that is not null wins, in the order 32, 8, 1 bit. The last branch
    // dereferences image1 untested, which holds because AddLayerFromImage turns away a call with
    // three nulls.
    if (image32 != nullptr)
        object->SetImage32(*image32, kImageObjectKind);
    else if (image8 != nullptr)
        object->SetImage8(*image8, kImageObjectKind);
    else
        object->SetImage1(*image1, kImageObjectKind);
    object->SetPosition(x, y);
    object->m_prop.m_dpi = doc->GetDpi();
    return true;
}

// The image in a new raster layer of its depth; false when the stack is full.
bool AddImageLayer(CMangaEdit* edit, const CImage32* image32, const CImage8* image8, const CImage1* image1, int32_t x,
                   int32_t y, const std::string& caption)
{
    CMangaDoc* doc = edit->GetDoc();
    // Needs no -1 case as in CurrentOrNone, since AddLayerFromImage has already found a current
    // layer.
    const int32_t previous = doc->GetCurrentIndex();
    int32_t clipping = 0;
    // Asked before the layer is added, because the answer concerns the position of the layer that
    // is current now. SetClippingIf applies it to the new layer further down.
    doc->IsLayerAboveClipping(clipping);
    int32_t index = 0;
    // The depth must match the image, as PlaceImage below copies into the bitmap member of that
    // same depth.
    CMangaLayer* layer = image32 != nullptr  ? doc->AddLayer32(&index, true, false)
                         : image8 != nullptr ? doc->AddLayer8(&index, true, 0)
                                             : doc->AddLayer1(&index, true);
    if (layer == nullptr)
        return false;
    SetClippingIf(layer, clipping != 0);
    edit->GetUndo()->PushLayerAdd(doc->GetCurrentIndex(), previous, caption);
    if (image32 != nullptr)
        PlaceImage(*doc, *layer, layer->m_image32, *image32, x, y);
    else if (image8 != nullptr)
        PlaceImage(*doc, *layer, layer->m_image8, *image8, x, y);
    else
        PlaceImage(*doc, *layer, layer->m_image1, *image1, x, y);
    UpdateLayerAll(edit->GetView(), layer);
    return true;
}

// The paste position from the document's settings, or the canvas origin (0, 0) when the document
// has none.
void GetPasteOrigin(CMangaEdit* edit, int32_t& x, int32_t& y)
{
    x = 0;
    y = 0;
    CMangaDoc* doc = edit->GetDoc();
    if (doc->GetSettings() != nullptr)
        doc->GetSettings()->GetClipOrigin(x, y, doc);
}

} // namespace

bool AddLayerOfKind(CMangaEdit* edit, int32_t kind)
{
    CommitLiquify(edit);
    // A liquify in progress is committed even when the kind is then refused. The range test is
    // needed because CreateLayerOfKind would turn an unknown kind into a stencil layer.
    if (kind < 0 || kind >= kKindCount)
        return false;
    CMangaDoc* doc = edit->GetDoc();
    // The previous index and the clipping state must both be taken before the layer is created,
    // since creating it changes the current layer.
    const int32_t previous = CurrentOrNone(*doc);
    int32_t clipping = 0;
    doc->IsLayerAboveClipping(clipping);
    const char* caption = "";
    CMangaLayer* layer = CreateLayerOfKind(*doc, kind, caption);
    if (layer == nullptr)
        return false;
    // Add3DObject pushes no undo record of its own, so the layer and its start scene share the one
    // step pushed by RecordAdded.
    if (kind == kKind3DLayer)
        Add3DObject(edit, *doc, layer);
    SetClippingIf(layer, clipping != 0);
    RecordAdded(edit, previous, caption);
    return true;
}

bool AddFolderAbove(CMangaEdit* edit, bool keepMode)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    if (current == nullptr)
        return false;
    // The index and the parent id are taken while the old layer is still current. Giving the
    // folder the same parent makes it a sibling of that layer, even inside another folder.
    const int32_t previous = doc->GetCurrentIndex();
    const int32_t parentId = current->GetParentId();
    int32_t index = 0;
    CMangaLayer* folder = doc->AddFolder(&index, false);
    if (folder == nullptr)
        return false;
    folder->SetParentId(parentId);
    // With keepMode the folder stays in the mode AddFolder gave it.
    if (!keepMode)
        folder->SetMode(kFolderNormal);
    RecordAdded(edit, previous, "Layer Add Above (Folder)");
    return true;
}

bool AddLayerFromImage(CMangaEdit* edit, const CImage32* image32, const CImage8* image8, const CImage1* image1,
                       int32_t x, int32_t y, const std::string& caption)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* current = doc->GetLayer(doc->GetCurrentIndex());
    // A document without a current layer takes no image, unlike AddLayerOfKind, which can add the
    // first layer.
    if (current == nullptr || (image32 == nullptr && image8 == nullptr && image1 == nullptr))
        return false;
    // On a vector layer the image becomes an object inside it and the undo step covers that
    // object; on other layers it becomes a new raster layer. A full object list is not answered
    // with a new layer, it returns false.
    const bool added = current->IsVector() ? AddImageObject(edit, current, image32, image8, image1, x, y, caption)
                                           : AddImageLayer(edit, image32, image8, image1, x, y, caption);
    doc->RefreshCurrentLayer();
    return added;
}

bool AddLayerFromImage32(CMangaEdit* edit, const CImage32* image, int32_t x, int32_t y, const std::string& caption)
{
    return AddLayerFromImage(edit, image, nullptr, nullptr, x, y, caption);
}

bool AddLayerFromImage8(CMangaEdit* edit, const CImage8* image, int32_t x, int32_t y, const std::string& caption)
{
    return AddLayerFromImage(edit, nullptr, image, nullptr, x, y, caption);
}

bool AddLayerFromImage1(CMangaEdit* edit, const CImage1* image, int32_t x, int32_t y, const std::string& caption)
{
    return AddLayerFromImage(edit, nullptr, nullptr, image, x, y, caption);
}

bool PasteImageAsLayer32(CMangaEdit* edit, const CImage32* image, const std::string& caption)
{
    int32_t x = 0;
    int32_t y = 0;
    GetPasteOrigin(edit, x, y);
    return AddLayerFromImage32(edit, image, x, y, caption);
}

bool PasteImageAsLayer8(CMangaEdit* edit, const CImage8* image, const std::string& caption)
{
    int32_t x = 0;
    int32_t y = 0;
    GetPasteOrigin(edit, x, y);
    return AddLayerFromImage8(edit, image, x, y, caption);
}

bool PasteImageAsLayer1(CMangaEdit* edit, const CImage1* image, const std::string& caption)
{
    int32_t x = 0;
    int32_t y = 0;
    GetPasteOrigin(edit, x, y);
    return AddLayerFromImage1(edit, image, x, y, caption);
}

// The view and its document must exist; neither is tested.
bool CanAddLayerInView(const CMangaView* view)
{
    return view->GetDoc()->CanAddLayer();
}

} // namespace vask
