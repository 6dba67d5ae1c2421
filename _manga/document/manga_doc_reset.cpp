// Rebuilding a document around ready pixels: one image as the only layer,
// several images as a layer (or a folder) each, or the marked layers of
// another document cut to its selection.
#include "_manga/document/manga_doc.h"

#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

namespace vask {

namespace {

// Kinds of the layers the resets make.
const int32_t kKind1 = 1;
// These are layer kinds, not bit depths: 2 goes with m_image8, 4 with m_image32 and 5 with
// m_image64, the pairing the kind switches elsewhere in the class also use.
const int32_t kKind8 = 2;
const int32_t kKind32 = 4;
const int32_t kKind64 = 5;
// The size of a document made from no image.
const int32_t kEmptyWidth = 320;
const int32_t kEmptyHeight = 240;

// A tiled copy of a flat image, its rows ORed onto the empty tiled rows.
template <class TTile, class TFlat>
void FlatToTiled(const TFlat& flat, TTile& tiled)
{
    // The callers hand in a 1 x 1 tile, so the target must take the flat image's size before the
    // blit.
    tiled.Resize(flat.m_width, flat.m_height);
    TBltContext<TTile> ctx(PAINT_OR);
    BltWhole(ctx, tiled, 0, 0, flat);
}

} // namespace

// ---- one image ----

CMangaLayer* CMangaDoc::ResetForImage(int32_t width, int32_t height, int32_t kind)
{
    // Reset leaves a current layer for the pixels to go into. The lookup can still give null,
    // which both callers test before they write.
    Reset(width, height, kind);
    return GetLayer(GetCurrentIndex());
}

// Last step of each single-image reset: the pixels were written straight into the bitmap, so what
// the layer derives from them is refreshed here. The layer must not be null.
void CMangaDoc::FinishReset(CMangaLayer* layer)
{
    layer->UpdateAll();
    layer->UpdateHistogram();
    SetCurrentLayer(GetLayerCount() > 0 ? GetCurrentIndex() : -1);
}

// The member pointer picks the bitmap that receives the pixels. It has to match kind, as kKind8
// does with m_image8, or the pixels land in a bitmap that the kind switches never read.
template <class TTile>
void CMangaDoc::ResetFromTiled(const TTile& image, int32_t kind, TTile CMangaLayer::*bitmap)
{
    CMangaLayer* layer = ResetForImage(image.m_width, image.m_height, kind);
    if (layer == nullptr)
        return;
    (layer->*bitmap).Copy(image);
    FinishReset(layer);
}

template <class TTile, class TFlat>
void CMangaDoc::ResetFromFlat(const TFlat& image, int32_t kind, TTile CMangaLayer::*bitmap)
{
    CMangaLayer* layer = ResetForImage(image.m_width, image.m_height, kind);
    if (layer == nullptr)
        return;
    // Unlike the tiled variant this blits into the bitmap that Reset made, which is why Reset gets
    // the image's own width and height first.
    TBltContext<TTile> copy(PAINT_COPY);
    BltWhole(copy, layer->*bitmap, 0, 0, image);
    FinishReset(layer);
}

void CMangaDoc::ResetFromTile64(const CImageTile64& image)
{
    ResetFromTiled(image, kKind64, &CMangaLayer::m_image64);
}

void CMangaDoc::ResetFromTile32(const CImageTile32& image)
{
    ResetFromTiled(image, kKind32, &CMangaLayer::m_image32);
}

void CMangaDoc::ResetFromTile8(const CImageTile8& image)
{
    ResetFromTiled(image, kKind8, &CMangaLayer::m_image8);
}

void CMangaDoc::ResetFromTile1(const CImageTile1& image)
{
    ResetFromTiled(image, kKind1, &CMangaLayer::m_image1);
}

void CMangaDoc::ResetFromImage(const CImage32& image)
{
    ResetFromFlat(image, kKind32, &CMangaLayer::m_image32);
}

void CMangaDoc::ResetFromImage8(const CImage8& image)
{
    ResetFromFlat(image, kKind8, &CMangaLayer::m_image8);
}

void CMangaDoc::ResetFromImage1(const CImage1& image)
{
    ResetFromFlat(image, kKind1, &CMangaLayer::m_image1);
}

void CMangaDoc::ResetDefault(int32_t width, int32_t height)
{
    // Without settings the layer is a 32-bit one.
    Reset(width, height, m_settings != nullptr ? m_settings->GetColorLayerKind() : kKind32);
}

// ---- several images ----

void CMangaDoc::InsertLayerFromImages(int32_t index, const CImage32* image32, const CImage8* image8,
                                      const CImage1* image1)
{
    CImageTile32 tiled32(1, 1);
    CImageTile8 tiled8(1, 1);
    CImageTile1 tiled1(1, 1);
    if (image32 != nullptr)
        FlatToTiled(*image32, tiled32);
    if (image8 != nullptr)
        FlatToTiled(*image8, tiled8);
    if (image1 != nullptr)
        FlatToTiled(*image1, tiled1);
    // The null pointers are passed on, so an image that was not given arrives as null and not as
    // its 1 x 1 placeholder.
    AddLayerFromImages(index, image32 != nullptr ? &tiled32 : nullptr, image8 != nullptr ? &tiled8 : nullptr,
                       image1 != nullptr ? &tiled1 : nullptr);
}

void CMangaDoc::ResetFromImages(const std::vector<const CImage32*>& images, bool eachInFolder)
{
    if (images.empty()) {
        Reset(kEmptyWidth, kEmptyHeight, kKind32);
        return;
    }
    // The first image rebuilds the document and so sets the canvas size; the later ones are
    // inserted at the layer count, above those already there. Three images thus give one reset and
    // two inserts.
    for (size_t i = 0; i < images.size(); ++i) {
        if (i == 0)
            ResetFromImage(*images[i]);
        else
            InsertLayerFromImages(GetLayerCount(), images[i], nullptr, nullptr);
        if (!eachInFolder)
            continue;
        // Taken before AddFolder, so the pointer does not depend on which layer is current once
        // the folder exists.
        CMangaLayer* layer = GetLayer(GetCurrentIndex());
        int32_t index = 0;
        const CMangaLayer* folder = AddFolder(&index, false);
        if (layer != nullptr && folder != nullptr)
            layer->SetParentId(folder->GetId());
    }
    // One call after the loop serves all the parent ids set in it.
    UpdateParentIndices();
}

// ---- the marked layers of another document ----

void CMangaDoc::CopySelectedLayersFrom(const CMangaDoc& source)
{
    TDocValues values = source.GetValues();
    // Everything but the depth mode comes from the source; this document keeps its own.
    values.depthMode = m_depthMode;
    SetValues(values);
    Clear(source.GetWidth(), source.GetHeight());
    CSelectMask* mask = source.GetSelectMask(0);
    // Null when the source has no mask, and then nothing is erased and the canvas is not cropped.
    const CImageTile8* selection = mask != nullptr ? &mask->GetMask() : nullptr;
    const std::vector<int32_t> layers = source.GetExpandedSelection();
    for (int32_t index : layers) {
        CMangaLayer* layer = InsertLayer(-1);
        // A refused insert ends the copying, and the layers already copied stay.
        if (layer == nullptr)
            break;
        layer->CopyFrom(*source.GetLayer(index), this);
        if (selection != nullptr)
            layer->EraseOutside(*selection);
    }
    // With nothing marked the loop inserts no layer, so a 32-bit document of the source's size
    // takes its place.
    if (layers.empty())
        Reset(source.GetWidth(), source.GetHeight(), kKind32);
    // The selection pointer belongs to the source's mask, so it is still good for the bounds below
    // after this document's own masks go. The new mask is made at the uncropped size, before
    // CropCanvas runs.
    DeleteSelectMasks();
    AddSelectMask(source.GetWidth(), source.GetHeight());
    // A present tile of zeros holds no selection to crop to.
    const TRect bounds = selection != nullptr ? selection->GetContentBounds() : TRect();
    if (!bounds.IsEmpty())
        CropCanvas(bounds, true, nullptr);
    SetCurrentLayer(GetLayerCount() - 1);
}

} // namespace vask
