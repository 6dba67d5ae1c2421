// Whole-canvas changes: scaling, cropping or resizing the canvas, and the
// quarter turns and mirrors. Every layer, layer mask and selection mask
// follows, and so do the guides and the snap rulers where they can.
#include "_manga/document/manga_doc.h"

#include "_manga/image/tiled_turn.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"

#include <utility>

namespace vask {

namespace {

// The turns and mirrors of the whole canvas.
enum TCanvasTurn : int32_t {
    TURN_RIGHT = 0,
    TURN_LEFT = 1,
    TURN_MIRROR = 2,
    TURN_UPSIDE_DOWN = 3,
    TURN_HALF = 4,
};

bool IsQuarterTurn(int32_t kind)
{
    return kind == TURN_RIGHT || kind == TURN_LEFT;
}

// The image turned or mirrored in place by the kernel family of the kind.
template <class TTile>
void TurnTiled(TTile& image, int32_t kind)
{
    TTile scratch(1, 1);
    switch (kind) {
    case TURN_RIGHT: RotateTiledRight(image, scratch, nullptr); break;
    case TURN_LEFT: RotateTiledLeft(image, scratch, nullptr); break;
    case TURN_MIRROR: FlipTiledHorizontal(image, nullptr); break;
    case TURN_UPSIDE_DOWN: FlipTiledVertical(image, nullptr); break;
    case TURN_HALF: RotateTiled180(image, scratch, nullptr); break;
    default: break;
    }
}

// Where a w x h bitmap at (x, y) of a W x H canvas lies after the turn.
void TurnOffset(int32_t kind, int32_t canvasW, int32_t canvasH, int32_t w, int32_t h, int32_t& x, int32_t& y)
{
    const int32_t ox = x;
    const int32_t oy = y;
    switch (kind) {
    case TURN_RIGHT: x = canvasH - h - oy; y = ox; break;
    case TURN_LEFT: x = oy; y = canvasW - w - ox; break;
    case TURN_MIRROR: x = canvasW - w - ox; break;
    case TURN_UPSIDE_DOWN: y = canvasH - h - oy; break;
    case TURN_HALF: x = canvasW - w - ox; y = canvasH - h - oy; break;
    default: break;
    }
}

void TurnVectorObject(CVectorObject& object, int32_t kind)
{
    switch (kind) {
    case TURN_RIGHT: object.RotateRight(); break;
    case TURN_LEFT: object.RotateLeft(); break;
    case TURN_MIRROR: object.FlipHorizontal(); break;
    case TURN_UPSIDE_DOWN: object.FlipVertical(); break;
    case TURN_HALF: object.Rotate180(); break;
    default: break;
    }
}

// The bitmap the turn transforms: the kind's own, the 32-bit one of a pen layer.
void TurnLayerBitmap(CMangaLayer& layer, int32_t kind)
{
    switch (layer.GetKind()) {
    case 1: TurnTiled(layer.m_image1, kind); break;
    case 2: TurnTiled(layer.m_image8, kind); break;
    case 3: TurnTiled(layer.m_image16, kind); break;
    case 4:
    case 9: TurnTiled(layer.m_image32, kind); break;
    case 5: TurnTiled(layer.m_image64, kind); break;
    default: break;
    }
}

void TurnLayerMask(CLayerMask& mask, int32_t kind, int32_t canvasW, int32_t canvasH)
{
    int32_t x = mask.GetOfsX();
    int32_t y = mask.GetOfsY();
    TurnOffset(kind, canvasW, canvasH, mask.GetWidth(), mask.GetHeight(), x, y);
    mask.SetOfs(x, y);
    TurnTiled(mask.m_image, kind);
}

// The growth at the left (top) that brings a turned offset to 0 or the
// next multiple of 128 below it: 0 for an offset already there.
int32_t GetAlignGrowth(int32_t ofs)
{
    if (ofs >= 0)
        return ofs;
    const int32_t tile = 128;
    const int32_t depth = (-ofs + tile - 1) / tile * tile;
    return depth + ofs;
}

// A turned bitmap keeps its extent and grows at the left and top to a valid
// offset, so that the inverse turn finds the offset it started from.
void AlignTurnedLayer(CMangaLayer& layer)
{
    const int32_t gx = GetAlignGrowth(layer.GetOfsX());
    const int32_t gy = GetAlignGrowth(layer.GetOfsY());
    if ((gx != 0 || gy != 0) && layer.ExpandCanvas(gy, 0, gx, 0))
        layer.SetOfs(layer.GetOfsX() - gx, layer.GetOfsY() - gy);
}

void AlignTurnedMask(CLayerMask& mask)
{
    const int32_t gx = GetAlignGrowth(mask.GetOfsX());
    const int32_t gy = GetAlignGrowth(mask.GetOfsY());
    if (gx == 0 && gy == 0)
        return;
    const int32_t width = mask.GetWidth();
    const int32_t height = mask.GetHeight();
    mask.Expand(gy, 0, gx, 0);
    if (mask.GetWidth() == width + gx && mask.GetHeight() == height + gy)
        mask.SetOfs(mask.GetOfsX() - gx, mask.GetOfsY() - gy);
}

void TurnSelectMask(CSelectMask& selection, int32_t kind)
{
    CImageTile8& image = selection.GetMask();
    TurnTiled(image, kind);
    image.Optimize();
    selection.GetOutline().Invalidate(&image);
    selection.SizeLevels();
    selection.UpdateReductions();
}

} // namespace

// ---- the frame every canvas operation shares ----

template <class TWork>
int32_t CMangaDoc::RunCanvasOperation(TWork work)
{
    SetBusy(true);
    const std::vector<int32_t> selection = GetLayerSelection();
    work();
    // The 3D cards and the texts drawn in part show their part of the new page.
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        GetLayer(i)->RefreshTextPart();
        CVectorList& objects = GetLayer(i)->GetVectorList();
        for (int32_t k = 0; k < objects.GetCount(); ++k)
            objects.GetItem(k)->RefreshPagePart();
    }
    RestoreLayerSelection(selection);
    SetBusy(false);
    return 1;
}

int32_t CMangaDoc::CountCanvasItems() const
{
    return GetLayerCount() + GetSelectMaskCount();
}

// ---- scaling ----

int32_t CMangaDoc::ScaleCanvas(int32_t width, int32_t height, int32_t, TProgressFunc progress)
{
    return RunCanvasOperation([&] {
        const double oldW = m_width;
        const double oldH = m_height;
        // The factors of the size the canvas really takes (SetSize clamps).
        SetSize(width, height);
        const double sx = m_width / oldW;
        const double sy = m_height / oldH;
        const int32_t total = CountCanvasItems();
        for (int32_t i = 0; i < GetLayerCount(); ++i) {
            SetProgressStage(i, total);
            GetLayer(i)->Scale(sx, sy, true, progress);
        }
        for (int32_t j = 0; j < GetSelectMaskCount(); ++j) {
            SetProgressStage(GetLayerCount() + j, total);
            GetSelectMask(j)->Scale(m_width, m_height, progress);
        }
        ResetProgressStage();
        for (TGuide& guide : m_guides)
            guide.m_position *= guide.m_direction == 0 ? sx : sy;
        for (TSavedSnap& snap : m_savedSnaps)
            snap.Scale(sx, sy);
        if (m_snapRuler != nullptr)
            m_snapRuler->Scale(sx, sy);
    });
}

// ---- cropping and resizing ----

int32_t CMangaDoc::CropCanvas(const TRect& rect, bool cropBitmaps, TProgressFunc progress)
{
    return RunCanvasOperation([&] {
        SetSize(rect.w, rect.h);
        // The rectangle of the size the canvas really takes (SetSize clamps).
        const TRect crop(rect.x, rect.y, m_width, m_height);
        const int32_t total = CountCanvasItems();
        for (int32_t i = 0; i < GetLayerCount(); ++i) {
            SetProgressRows(progress, i, total);
            GetLayer(i)->Crop(crop, cropBitmaps);
        }
        for (int32_t j = 0; j < GetSelectMaskCount(); ++j) {
            SetProgressRows(progress, GetLayerCount() + j, total);
            GetSelectMask(j)->ResizeCanvas(crop.x, crop.y, crop.w, crop.h);
        }
        for (TGuide& guide : m_guides)
            guide.m_position -= guide.m_direction == 0 ? crop.x : crop.y;
        for (TSavedSnap& snap : m_savedSnaps)
            snap.Translate(-crop.x, -crop.y);
        if (m_snapRuler != nullptr)
            m_snapRuler->Translate(-crop.x, -crop.y);
    });
}

int32_t CMangaDoc::ResizeCanvas(int32_t width, int32_t height, int32_t anchor, bool cropBitmaps,
                                TProgressFunc progress)
{
    int32_t x = 0;
    int32_t y = 0;
    GetAnchorOffset(width, height, anchor, x, y);
    return CropCanvas(TRect(x, y, width, height), cropBitmaps, progress);
}

bool CMangaDoc::IsLayerOutsideCanvas() const
{
    for (int32_t i = 0; i < GetLayerCount(); ++i) {
        const CMangaLayer* layer = GetLayer(i);
        if (layer->IsRaster() &&
            (!layer->IsOfsZero() || layer->GetWidth() != m_width || layer->GetHeight() != m_height))
            return true;
    }
    return false;
}

// ---- turns and mirrors ----

void CMangaDoc::TurnCanvasLayer(CMangaLayer& layer, int32_t kind)
{
    const int32_t w = layer.GetWidth();
    const int32_t h = layer.GetHeight();
    const uint32_t revision = layer.GetTileRevision();
    if (layer.IsRaster()) {
        int32_t x = layer.GetOfsX();
        int32_t y = layer.GetOfsY();
        TurnOffset(kind, m_width, m_height, w, h, x, y);
        layer.SetOfs(x, y);
    }
    if (layer.IsRaster() || layer.IsPen() || (layer.IsVector() && IsQuarterTurn(kind)))
        TurnLayerBitmap(layer, kind);
    if (layer.IsVector()) {
        TMarkedList<CVectorObject>& objects = layer.GetVectorList().GetObjects();
        for (int32_t k = 0; k < objects.GetCount(); ++k)
            TurnVectorObject(*objects.GetItem(k), kind);
    }
    if (layer.GetMask() != nullptr) {
        TurnLayerMask(*layer.GetMask(), kind, m_width, m_height);
        AlignTurnedMask(*layer.GetMask());
    }
    if (layer.IsRaster())
        AlignTurnedLayer(layer);
    if (layer.IsPen())
        layer.GetStrokes().RotateFlip(kind, m_width, m_height);
    if (IsQuarterTurn(kind))
        layer.SetCanvasSize(h, w);
    else
        layer.SetCanvasSize(w, h);
    MarkLayerChanged(&layer);
    layer.SetTileRevision(revision + 1);
}

int32_t CMangaDoc::TransformCanvas(int32_t kind, TProgressFunc progress)
{
    return RunCanvasOperation([&] {
        const int32_t total = CountCanvasItems();
        for (int32_t i = 0; i < GetLayerCount(); ++i) {
            SetProgressRows(progress, i, total);
            TurnCanvasLayer(*GetLayer(i), kind);
        }
        for (int32_t j = 0; j < GetSelectMaskCount(); ++j) {
            SetProgressRows(progress, GetLayerCount() + j, total);
            TurnSelectMask(*GetSelectMask(j), kind);
        }
        int32_t width = m_width;
        int32_t height = m_height;
        if (IsQuarterTurn(kind)) {
            std::swap(width, height);
            if (m_comicGuide.m_configured != 0 && m_comicGuide.m_spread == 0) {
                std::swap(m_comicGuide.m_innerWidth, m_comicGuide.m_innerHeight);
                std::swap(m_comicGuide.m_outerWidth, m_comicGuide.m_outerHeight);
            }
        }
        SetSize(width, height);
    });
}

int32_t CMangaDoc::RotateCanvasRight(TProgressFunc progress)
{
    return TransformCanvas(TURN_RIGHT, progress);
}

int32_t CMangaDoc::RotateCanvasLeft(TProgressFunc progress)
{
    return TransformCanvas(TURN_LEFT, progress);
}

int32_t CMangaDoc::FlipCanvasHorizontal(TProgressFunc progress)
{
    return TransformCanvas(TURN_MIRROR, progress);
}

int32_t CMangaDoc::FlipCanvasVertical(TProgressFunc progress)
{
    return TransformCanvas(TURN_UPSIDE_DOWN, progress);
}

int32_t CMangaDoc::RotateCanvas180(TProgressFunc progress)
{
    return TransformCanvas(TURN_HALF, progress);
}

} // namespace vask
