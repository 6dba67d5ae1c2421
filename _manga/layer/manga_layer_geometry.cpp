// Layer size, move, canvas expansion and crop: how the bitmaps are sized and
// re-fitted to their content and to the document (bitmap_fit.h).
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/layer/bitmap_fit.h"
#include "_manga/layer/layer_bitmaps.h"
#include "_manga/layer/layer_mask.h"

#include <functional>

namespace vask {

void CMangaLayer::SetDocAndSize(int32_t width, int32_t height, CMangaDoc* doc)
{
    m_doc = doc;
    SetSize(width, height);
}

void CMangaLayer::ResizeLevels()
{
    switch (GetKind()) {
    case 1:
        ResizeMipmapLevels<CImageTile8, CImageTile1>(GetLevels1());
        break;
    case 2:
        ResizeMipmapLevels<CImageTile8>(GetLevels8());
        // The halftone is set again with its present type and line, so that it follows the new
        // size.
        SetHalftone(GetHalftoneType(), GetHalftoneLine(), true);
        break;
    case 3:
        ResizeMipmapLevels<CImageTile16>(GetLevels16());
        break;
    case 4:
    case 7:
    case 8:
    case 9:
        ResizeMipmapLevels<CImageTile32>(GetLevels32());
        break;
    case 5:
        ResizeMipmapLevels<CImageTile64>(GetLevels64());
        break;
    default:
        break;
    }
}

void CMangaLayer::SetCanvasSize(int32_t width, int32_t height)
{
    m_materials.SetSize(width, height);
    m_materials.Update();
    m_effect.SetSize(width, height);
    // The levels must have their new size before UpdateCache fills them. The mask is not covered
    // by UpdateCache and gets the same two steps of its own below.
    ResizeLevels();
    ResizeBackups();
    UpdateCache(true);
    if (m_mask != nullptr) {
        m_mask->ResizeLevels();
        m_mask->UpdateReductions();
    }
}

void CMangaLayer::MovePixels(int32_t dx, int32_t dy)
{
    const bool raster = WithRasterBitmap(*this, [&](auto& bitmap, auto&) {
        // A layer without a document is fitted to its own size.
        const int32_t docWidth = m_doc != nullptr ? GetLayerDocWidth(*m_doc) : GetWidth();
        const int32_t docHeight = m_doc != nullptr ? GetLayerDocHeight(*m_doc) : GetHeight();
        TBitmapFit fit;
        const auto resize = [this](int32_t w, int32_t h) { SetSize(w, h); };
        // RefitContent changes the layer's size through the resize callback and reports the new
        // place in fit, which is read in the moved case alone.
        switch (RefitContent(bitmap, GetOfsX(), GetOfsY(), dx, dy, docWidth, docHeight, resize, fit)) {
        case REFIT_EMPTY:
            // With no content left there is nothing to place, so the layer goes back to the
            // document's size at offset 0.
            SetSize(docWidth, docHeight);
            SetOfs(0, 0);
            break;
        case REFIT_MOVED:
            SetOfs(static_cast<int32_t>(fit.m_ofsX), static_cast<int32_t>(fit.m_ofsY));
            UpdateCache(true);
            break;
        case REFIT_REFUSED:
            break;
        }
    });
    // Raster layers are finished here, even if the refit was refused. The other kinds move their
    // objects, text or strokes and are drawn again.
    if (raster)
        return;
    switch (GetKind()) {
    case 7:
        m_vectors.MoveAll(dx, dy);
        UpdateVector();
        UpdateCache(true);
        break;
    case 8:
        m_text.MoveOfs(dx, dy);
        RefreshTextPart();
        break;
    case 9:
        m_strokes.MoveAll(dx, dy);
        RenderPen();
        break;
    default:
        break;
    }
}

void CMangaLayer::Move(int32_t dx, int32_t dy)
{
    bool layer = false;
    bool mask = false;
    // GetEditTargets decides whether the pixels, the mask or both take part in the move.
    GetEditTargets(layer, mask);
    if (layer)
        MovePixels(dx, dy);
    if (mask)
        MoveMask(dx, dy);
}

bool CMangaLayer::MoveDrawable(int32_t dx, int32_t dy)
{
    bool layer = false;
    bool mask = false;
    GetEditTargets(layer, mask);
    if (layer && IsText()) {
        // The part the new place shows is drawn first; the move then finds it.
        m_text.MoveOfs(dx, dy);
        const bool drawn = RefreshTextPart();
        m_text.MoveOfs(-dx, -dy);
        if (!drawn)
            return false;
    }
    Move(dx, dy);
    return true;
}

bool CMangaLayer::ExpandCanvas(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    if (top == 0 && bottom == 0 && left == 0 && right == 0)
        return false;
    // Stays true for layers that are not raster, whose bitmap is not enlarged here.
    bool grown = true;
    WithRasterBitmap(*this, [&](auto& bitmap, auto& backup) {
        const auto resizeBitmap = [&bitmap](int32_t w, int32_t h) { bitmap.Resize(w, h); };
        const auto resizeBackup = [&backup](int32_t w, int32_t h) { backup.Resize(w, h); };
        // The sums are made in 64 bits so that large margins cannot overflow before the size is
        // judged. A width of 100 with left 10 and right 20 becomes 130, and old column 0 lands at
        // 10.
        grown = ReplaceWithCopyAt(bitmap, static_cast<int64_t>(bitmap.m_width) + left + right,
                                  static_cast<int64_t>(bitmap.m_height) + top + bottom, left, top, resizeBitmap);
        // The backup is enlarged after the bitmap has succeeded, so a refusal leaves both at their
        // old size.
        if (!grown)
            return;
        ReplaceWithCopyAt(backup, static_cast<int64_t>(backup.m_width) + left + right,
                          static_cast<int64_t>(backup.m_height) + top + bottom, left, top, resizeBackup);
        ResizeLevels();
        UpdateCache(true);
    });
    return grown;
}

void CMangaLayer::FitToCanvas(int32_t width, int32_t height)
{
    if (width == GetWidth() && height == GetHeight() && IsOfsZero())
        return;
    // A move by nothing still runs the refit in MovePixels, which takes the size from the
    // document. The width and height given here just decide whether there is anything to do.
    Move(0, 0);
    UpdateCache(true);
}

void CMangaLayer::Crop(const TRect& rect, bool resize)
{
    if (resize && (rect.w < 1 || rect.h < 1 || rect.w > kMaxBitmapSide || rect.h > kMaxBitmapSide))
        return;
    // The revision is read before any step and set to one more at the end, so the whole crop
    // counts as a single change however many steps touch it in between.
    const uint32_t revision = GetTileRevision();
    if (resize) {
        const bool raster = WithRasterBitmap(*this, [&](auto& bitmap, auto&) {
            const auto resizeBitmap = [&bitmap](int32_t w, int32_t h) { bitmap.Resize(w, h); };
            // The old bitmap goes to its document position relative to the crop. An offset of 30
            // and a crop from x 50 give -20, which cuts off the first 20 columns.
            ReplaceWithCopyAt(bitmap, rect.w, rect.h, static_cast<int64_t>(GetOfsX()) - rect.x,
                              static_cast<int64_t>(GetOfsY()) - rect.y, resizeBitmap);
        });
        // The offset is now part of the pixel positions, so keeping it would shift the layer
        // twice.
        if (raster)
            SetOfs(0, 0);
        // The mask has an offset of its own and is cropped by the same rule, separately from the
        // layer.
        if (m_mask != nullptr) {
            CImageTile16& image = m_mask->m_image;
            const auto resizeMask = [&image](int32_t w, int32_t h) { image.Resize(w, h); };
            ReplaceWithCopyAt(image, rect.w, rect.h, static_cast<int64_t>(m_mask->GetOfsX()) - rect.x,
                              static_cast<int64_t>(m_mask->GetOfsY()) - rect.y, resizeMask);
            m_mask->SetOfs(0, 0);
        }
    } else {
        if (IsRaster())
            MovePixels(-rect.x, -rect.y);
        // Without a resize the mask is shifted along with the layer, so the two stay aligned.
        if (m_mask != nullptr)
            MoveMask(-rect.x, -rect.y);
    }
    switch (GetKind()) {
    case 7:
        // Objects, text and strokes are shifted whether or not resize is set, since the raster
        // branches above do not reach them.
        m_vectors.OffsetAll(-rect.x, -rect.y);
        m_image32.Resize(rect.w, rect.h);
        UpdateCache(true);
        break;
    case 8:
        m_text.MoveOfs(-rect.x, -rect.y);
        break;
    case 9:
        m_strokes.MoveAll(-rect.x, -rect.y);
        m_image32.Resize(rect.w, rect.h);
        RenderPen();
        break;
    default:
        break;
    }
    m_materials.Offset(-rect.x, -rect.y, rect.w, rect.h);
    // A vector layer takes the crop size in either case, matching the resize of its image above;
    // other layers keep the size they have now unless resize is set.
    if (resize || IsVector())
        SetCanvasSize(rect.w, rect.h);
    else
        SetCanvasSize(GetWidth(), GetHeight());
    SetTileRevision(revision + 1);
    SetModified();
}

} // namespace vask
