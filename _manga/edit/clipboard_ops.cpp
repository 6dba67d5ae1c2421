#include "_manga/edit/clipboard_ops.h"

#include "_manga/document/layer_compositor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/image/blt.h"
#include "_manga/image/clipboard.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/pixel/selected_ops.h"
#include "_manga/text_render/text_info.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <vector>

namespace vask {

namespace {

const uint32_t kCutFlags = 0x121;   // LAYER | NAVI_R | CHILD
const uint32_t kPasteFlags = 0x9A0; // NAVI_R | OBJECT_R | CHILD | LAYER_R
const char* const kCutCaption = "Cut";

CMangaLayer* CurrentLayer(CMangaDoc* doc)
{
    return doc->GetLayer(doc->GetCurrentIndex());
}

// The current selection mask when it has content; box its non-zero pixels.
const CImageTile8* SelectionWithBox(CMangaDoc* doc, TRect& box)
{
    CSelectMask* selection = doc->GetCurrentSelectMask();
    if (selection == nullptr || !selection->GetMask().HasContent())
        return nullptr;
    box = selection->GetMask().GetContentBounds();
    if (box.w <= 0 || box.h <= 0)
        return nullptr;
    return &selection->GetMask();
}

void RecordOrigin(CMangaDoc* doc, int32_t x, int32_t y)
{
    CMangaSettings* settings = doc->GetSettings();
    if (settings == nullptr)
        return;
    settings->m_clipX = x;
    settings->m_clipY = y;
    settings->m_clipDoc = doc;
}

void RecordSource(CMangaDoc* doc)
{
    CMangaSettings* settings = doc->GetSettings();
    if (settings == nullptr)
        return;
    settings->m_clipDoc = doc;
    settings->SetClipDpi(doc->GetDpi());
}

bool PutOnClipboard(const CImageTile64& image)
{
    return CopyTileImage64ToClipboard(image);
}
bool PutOnClipboard(const CImageTile32& image)
{
    return CopyTileImage32ToClipboard(image);
}
bool PutOnClipboard(const CImageTile16& image)
{
    return CopyTileImage16ToClipboard(image);
}
bool PutOnClipboard(const CImageTile8& image)
{
    return CopyTileImage8ToClipboard(image);
}
bool PutOnClipboard(const CImageTile1& image)
{
    return CopyTileImage1ToClipboard(image);
}

// Puts the image on the clipboard and, when the clipboard took it, records
// its document position (x, y); false, nothing recorded, when it refused.
template <class TTile>
bool PutWithOrigin(CMangaDoc* doc, const TTile& image, int32_t x, int32_t y)
{
    if (!PutOnClipboard(image))
        return false;
    RecordOrigin(doc, x, y);
    return true;
}

// out := the box of the document of the image whose top-left lies at
// document (ofsX, ofsY), reduced to what the selection keeps.
template <class TTile>
void CopyInsideSelection(TTile& out, const TTile& image, int32_t ofsX, int32_t ofsY, const CImageTile8& selection,
                         const TRect& box)
{
    out.Resize(box.w, box.h);
    out.CopyAt(ofsX - box.x, ofsY - box.y, image);
    TBltContext<TTile> ctx(KeepSelectedOp<TTile>());
    BltWhole(ctx, out, -box.x, -box.y, selection);
}

// A bitmap at document (ofsX, ofsY): inside the selection when it has
// content, else from the top-left of its content on. False when the
// clipboard refused it.
template <class TTile>
bool CopyBitmap(CMangaDoc* doc, const TTile& image, int32_t ofsX, int32_t ofsY)
{
    TRect box;
    const CImageTile8* selection = SelectionWithBox(doc, box);
    TTile out(1, 1);
    if (selection != nullptr) {
        CopyInsideSelection(out, image, ofsX, ofsY, *selection, box);
        return PutWithOrigin(doc, out, box.x, box.y);
    }
    if (ofsX >= 0 && ofsY >= 0)
        return PutWithOrigin(doc, image, ofsX, ofsY);
    TRect content = image.GetContentBounds();
    if (content.w <= 0 || content.h <= 0)
        content.Clear();
    out.Resize(image.m_width - content.x, image.m_height - content.y);
    TBltContext<TTile> ctx(PAINT_OR);
    BltWhole(ctx, out, -content.x, -content.y, image);
    return PutWithOrigin(doc, out, ofsX + content.x, ofsY + content.y);
}

// A document-sized composite: cropped to the selection and kept inside it
// when the selection has content, else whole.
bool CopyComposite(CMangaDoc* doc, const CImageTile32& composite)
{
    return CopyBitmap(doc, composite, 0, 0);
}

void RenderDocSized(CMangaDoc* doc, CMangaLayer* layer, CImageTile32& target)
{
    target.Resize(doc->GetWidth(), doc->GetHeight());
    doc->GetCompositor()->RenderLayer32(target, layer);
}

// Draws one marked layer of a merged copy into the document-sized image,
// with its blend mode and opacity: its bitmap of whatever depth (a pen
// layer's strokes as drawn), a text at its text offset, a vector layer's
// objects and a folder's composite rendered at the document's size.
void DrawMarkedLayer(CMangaDoc* doc, CMangaLayer* layer, CImageTile32& merged)
{
    TPaintContext32 ctx(layer->GetBlendOp());
    ctx.m_opacity = layer->GetAlpha();
    ctx.m_color = TPixel32{layer->GetColor()};
    const int32_t x = layer->GetOfsX();
    const int32_t y = layer->GetOfsY();
    CImageTile32 rendered(1, 1);
    switch (layer->GetKind()) {
    case 1: BltWhole(ctx, merged, x, y, layer->m_image1); break;
    case 2: BltWhole(ctx, merged, x, y, layer->m_image8); break;
    case 3: BltWhole(ctx, merged, x, y, layer->m_image16); break;
    case 4:
    case 9: BltWhole(ctx, merged, x, y, layer->m_image32); break;
    case 5: BltWhole(ctx, merged, x, y, layer->m_image64); break;
    case 6:
        RenderDocSized(doc, layer, rendered);
        BltWhole(ctx, merged, 0, 0, rendered);
        break;
    case 7:
        rendered.Resize(doc->GetWidth(), doc->GetHeight());
        layer->GetVectorList().RenderParallel(doc->GetWidth(), doc->GetHeight(), rendered, layer->GetAa());
        BltWhole(ctx, merged, 0, 0, rendered);
        break;
    case 8:
        BltWhole(ctx, merged, x + layer->GetText().GetOfsX(), y + layer->GetText().GetOfsY(), layer->m_image32);
        break;
    default: break;
    }
}

bool CopyMarkedLayers(CMangaDoc* doc)
{
    CImageTile32 merged(doc->GetWidth(), doc->GetHeight());
    for (int32_t index : doc->GetSelectedRootLayers())
        DrawMarkedLayer(doc, doc->GetLayer(index), merged);
    return CopyComposite(doc, merged);
}

// A text layer's whole image, origin (0, 0). A text drawn only in its part
// on the page is drawn whole for the copy, within the memory the flat
// clipboard image leaves; false, nothing copied, when it does not fit or
// the clipboard refuses it.
bool CopyTextImage(CMangaDoc* doc, CMangaLayer& layer)
{
    const CImageTile32* image = &layer.m_image32;
    CImageTile32 whole(0, 0);
    if (layer.GetText().m_partial) {
        const uint64_t flat = uint64_t(image->m_width) * uint64_t(image->m_height) * sizeof(TPixel32);
        const uint64_t budget = GetWholeTextBudget();
        if (flat >= budget || !layer.RenderWholeText(whole, budget - flat))
            return false;
        image = &whole;
    }
    return PutWithOrigin(doc, *image, 0, 0);
}

// False when the layer's pixels could not be copied; true also for a layer
// without pixels to copy.
bool CopyLayerPixels(CMangaDoc* doc, CMangaLayer* layer)
{
    const int32_t x = layer->GetOfsX();
    const int32_t y = layer->GetOfsY();
    switch (layer->GetKind()) {
    case 1: return CopyBitmap(doc, layer->m_image1, x, y);
    case 2: return CopyBitmap(doc, layer->m_image8, x, y);
    case 3: return CopyBitmap(doc, layer->m_image16, x, y);
    case 4: return CopyBitmap(doc, layer->m_image32, x, y);
    case 5: return CopyBitmap(doc, layer->m_image64, x, y);
    case 6: {
        CImageTile32 composite(1, 1);
        RenderDocSized(doc, layer, composite);
        return CopyComposite(doc, composite);
    }
    case 8: return CopyTextImage(doc, *layer);
    default: return true;
    }
}

// ---- cut ----

// Puts the selected part of the bitmap at document (ofsX, ofsY) on the
// clipboard; once the clipboard took it, runs record (the undo step) and
// erases that part from the bitmap. False, the bitmap untouched and nothing
// recorded, when the clipboard refused it.
template <class TTile, class TRecord>
bool CutBitmap(TTile& image, int32_t ofsX, int32_t ofsY, const CImageTile8& selection, const TRect& box,
               const TRecord& record)
{
    TTile out(1, 1);
    CopyInsideSelection(out, image, ofsX, ofsY, selection, box);
    if (!PutOnClipboard(out))
        return false;
    record();
    TBltContext<TTile> ctx(EraseSelectedOp<TTile>());
    BltWhole(ctx, image, -ofsX, -ofsY, selection);
    return true;
}

void PushCutRecord(CMangaEdit* edit, CMangaLayer* layer, const TRect& rect, bool mask)
{
    CMangaUndo* undo = edit->GetUndo();
    const int32_t index = edit->GetDoc()->GetCurrentIndex();
    if (mask) {
        undo->PushRectLM(layer->GetMask()->m_image, rect, index, kCutCaption);
        return;
    }
    switch (layer->GetKind()) {
    case 1: undo->PushRect1(layer->m_image1, rect, index, kCutCaption); break;
    case 2: undo->PushRect8(layer->m_image8, rect, index, kCutCaption); break;
    case 3: undo->PushLayer(*layer, index, kCutCaption); break;
    case 4: undo->PushRect32(layer->m_image32, rect, index, kCutCaption); break;
    case 5: undo->PushRect64(layer->m_image64, rect, index, kCutCaption); break;
    default: break;
    }
}

template <class TRecord>
bool CutLayerPixels(CMangaLayer* layer, const CImageTile8& selection, const TRect& box, const TRecord& record)
{
    const int32_t x = layer->GetOfsX();
    const int32_t y = layer->GetOfsY();
    switch (layer->GetKind()) {
    case 1: return CutBitmap(layer->m_image1, x, y, selection, box, record);
    case 2: return CutBitmap(layer->m_image8, x, y, selection, box, record);
    case 3: return CutBitmap(layer->m_image16, x, y, selection, box, record);
    case 4: return CutBitmap(layer->m_image32, x, y, selection, box, record);
    case 5: return CutBitmap(layer->m_image64, x, y, selection, box, record);
    default: return false;
    }
}

} // namespace

bool CopySelection(CMangaEdit* edit)
{
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    CMangaLayer* layer = CurrentLayer(doc);
    bool copied = true;
    if (doc->GetMarkedLayers().size() > 1) {
        copied = CopyMarkedLayers(doc);
    } else if (layer != nullptr && layer->IsEditingMask()) {
        const CLayerMask* mask = layer->GetMask();
        copied = CopyBitmap(doc, mask->m_image, mask->GetOfsX(), mask->GetOfsY());
    } else if (layer != nullptr) {
        copied = CopyLayerPixels(doc, layer);
    }
    if (!copied)
        return false;
    RecordSource(doc);
    return true;
}

bool CopyMerged(CMangaEdit* edit)
{
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    TRenderParam param;
    param.SetBackground(*doc);
    param.m_activeLayerOnly = doc->IsShowActiveLayerOnly() ? 1 : 0;
    CImageTile32 composite(doc->GetWidth(), doc->GetHeight());
    TRect box;
    if (SelectionWithBox(doc, box) != nullptr)
        doc->GetCompositor()->RenderTile32Range(composite, &param, box.y, box.h, nullptr);
    else
        doc->GetCompositor()->RenderTile32(composite, &param);
    if (!CopyComposite(doc, composite))
        return false;
    RecordSource(doc);
    return true;
}

uint32_t CutSelection(CMangaEdit* edit, bool wholeLayer, bool& refused)
{
    refused = false;
    CommitLiquify(edit);
    CWaitCursorScope wait;
    CMangaDoc* doc = edit->GetDoc();
    TRect box;
    const CImageTile8* selection = SelectionWithBox(doc, box);
    CImageTile8 everything(1, 1);
    if (selection == nullptr && wholeLayer) {
        everything.Resize(doc->GetWidth(), doc->GetHeight());
        everything.Fill(TPixel8{255});
        box = TRect(doc->GetWidth(), doc->GetHeight());
        selection = &everything;
    }
    CMangaLayer* layer = CurrentLayer(doc);
    if (selection == nullptr || layer == nullptr)
        return 0;
    if (layer->IsEditingMask()) {
        CLayerMask* mask = layer->GetMask();
        const TRect rect(box, -mask->GetOfsX(), -mask->GetOfsY());
        const auto record = [&] { PushCutRecord(edit, layer, rect, true); };
        refused = !CutBitmap(mask->m_image, mask->GetOfsX(), mask->GetOfsY(), *selection, box, record);
        if (refused)
            return 0;
        UpdateMaskRect(edit->GetView(), layer, rect);
    } else if (layer->IsRaster()) {
        const TRect rect(box, -layer->GetOfsX(), -layer->GetOfsY());
        const auto record = [&] { PushCutRecord(edit, layer, rect, false); };
        refused = !CutLayerPixels(layer, *selection, box, record);
        if (refused)
            return 0;
        doc->MarkLayerChanged(layer);
        UpdateLayerRect(edit->GetView(), layer, rect);
    } else {
        return 0;
    }
    RecordOrigin(doc, box.x, box.y);
    RecordSource(doc);
    return kCutFlags;
}

uint32_t Cut(CMangaEdit* edit)
{
    bool refused = false;
    return CutSelection(edit, false, refused);
}

uint32_t Paste(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
    int32_t depth = 0;
    if (!PasteFromClipboard(image32, image8, image1, depth))
        return 0;
    if (depth == 32)
        PasteImageAsLayer32(edit, &image32, "Paste (32bpp)");
    else if (depth == 1)
        PasteImageAsLayer1(edit, &image1, "Paste (1bpp)");
    else
        PasteImageAsLayer8(edit, &image8, "Paste (8bpp)");
    return kPasteFlags;
}

} // namespace vask
