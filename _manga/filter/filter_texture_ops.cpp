/*
 * Fills the current layer with a turned texture, either for good through FillTexture or on the
 * preview copy through FillTexture32. Since the preview copy is reduced, its texture is taken from
 * a pyramid of half-size copies at the level the view's transform selects. The pyramid is built,
 * used and freed within one preview call, and its entry 0 stays the caller's texture throughout.
 */
#include "_manga/filter/filter_texture_ops.h"

#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/fill_texture.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/kernel/texture_fill.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace vask {

namespace {

// The fill parameters of the pattern fill: the angle, bilinear sampling
// while it turns, and the current layer's protect-alpha flag.
TTextureParam MakeTextureParam(const CMangaCanvas* canvas, double angle)
{
    const CMangaDoc* doc = canvas->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    TTextureParam param;
    param.m_angle = angle;
    // Exact comparison: any angle other than 0.0, however small, counts as turned.
    param.m_rotated = angle != 0.0;
    param.m_protectAlpha = layer != nullptr && layer->IsProtectAlpha();
    return param;
}

// The source tile's 2 x 2 averages of its even pixels into dst.
void HalveTile(CImageTile32& dst, const CImage32& tile, int32_t x0, int32_t y0)
{
    constexpr int32_t kSide = CImageTile32::kTileSize;
    for (int32_t y = 0; y < kSide; y += 2)
        for (int32_t x = 0; x < kSide; x += 2) {
            const TPixel32 average = tile.GetAverage2x2(x, y);
            // A zero average needs no write, because MakeHalfImage32 has cleared dst. Otherwise
            // the pair at x = 6 of a tile starting at x0 = 128 lands in column (128 + 6) / 2 = 67.
            if (average.m_v != 0)
                dst.SetPixel((x0 + x) / 2, (y0 + y) / 2, average);
        }
}

} // namespace

void DoFilterTexture(CMangaCanvas* canvas, const CImageTile32& texture, double angle)
{
    TTextureParam param = MakeTextureParam(canvas, angle);
    FillTexture(canvas->GetEdit(), &texture, nullptr, nullptr, &param);
}

void PreviewFilterTexture(CMangaCanvas* canvas, const CImageTile32& texture, double angle)
{
    // Comes first, because the layer index and the entry read below belong to the preview started
    // here.
    StartCurrentLayerPreview(canvas);
    CMangaView* view = canvas->GetView();
    const TViewMipChoice choice(*view->GetViewTransform());
    CFilterPreview* preview = view->GetFilterPreview();
    const CMangaLayer* layer = canvas->GetDoc()->GetLayer(preview->GetLayerIndex(0));
    TTexturePyramid pyramid{};
    // The pyramid is built last, after the cheap tests. If any test fails nothing is painted, but
    // the redraw below still runs and shows the plain copy.
    if (choice.m_level >= 0 && layer != nullptr && BuildTexturePyramid(pyramid, texture)) {
        TTextureParam param = MakeTextureParam(canvas, angle);
        TFilterContext context;
        view->GetFilterTarget(layer, context);
        // Offsets of the reduced copy, so that the pattern is placed in the same coordinates as
        // the work rectangle.
        param.m_ofsX = context.m_ofsX;
        param.m_ofsY = context.m_ofsY;
        const TFilterPreviewEntry& entry = preview->GetEntry(0);
        FillTexture32(entry.m_image32, entry.m_image8, entry.m_image1, context.m_rect, context.m_mask,
                      *pyramid[static_cast<size_t>(choice.m_level)], param,
                      canvas->GetDoc()->GetSettings()->m_monoDither);
    }
    canvas->UpdateViewAll();
    // Runs on every path: the pyramid starts out all null, and deleting null does nothing.
    FreeTexturePyramid(pyramid);
}

int32_t GetTexturePyramidSide(int32_t side, int32_t k)
{
    // Side 300 at k = 2 gives 75, made even as 74. At k = 9 it gives 0.58, cut to 0 and raised to
    // 1, so no level has an empty side.
    const int32_t half = static_cast<int32_t>(side * std::ldexp(1.0, -k));
    return std::max(1, half - (half & 1));
}

bool BuildTexturePyramid(TTexturePyramid& pyramid, const CImageTile32& texture)
{
    // Old entries are overwritten without being deleted, so the pyramid must own nothing on entry.
    // The nulls let a failure midway free just the levels made so far.
    pyramid.fill(nullptr);
    pyramid[0] = &texture;
    for (int32_t k = 1; k < kTexturePyramidSize; ++k) {
        auto level = std::make_unique<CImageTile32>(GetTexturePyramidSide(texture.m_width, k),
                                                    GetTexturePyramidSide(texture.m_height, k));
        // The requested sides are at least 1, so a width of 0 means the image could not be made.
        // That level is still held by the unique_ptr, which deletes it on return.
        if (level->m_width == 0) {
            FreeTexturePyramid(pyramid);
            return false;
        }
        MakeHalfImage32(*level, *pyramid[static_cast<size_t>(k - 1)]);
        // Ownership passes to the pyramid once the level is filled; the next round reads it as its
        // source.
        pyramid[static_cast<size_t>(k)] = level.release();
    }
    return true;
}

void FreeTexturePyramid(TTexturePyramid& pyramid)
{
    // Starts at 1 because entry 0 is borrowed. With the entries nulled afterwards, a second call
    // deletes nothing.
    for (int32_t k = 1; k < kTexturePyramidSize; ++k)
        delete pyramid[static_cast<size_t>(k)];
    pyramid.fill(nullptr);
}

void MakeHalfImage32(CImageTile32& dst, const CImageTile32& src)
{
    constexpr int32_t kSide = CImageTile32::kTileSize;
    // Needed because zero values are skipped below and would otherwise leave old pixels of dst
    // standing.
    dst.Clear();
    for (int32_t ty = 0; ty < src.m_tilesY; ++ty)
        for (int32_t tx = 0; tx < src.m_tilesX; ++tx) {
            const int32_t n = ty * src.m_tilesX + tx;
            const CImage32* tile = src.m_tiles[n];
            TPixel32 value = src.m_uniform[n];
            if (tile != nullptr && !tile->IsUniform(value)) {
                HalveTile(dst, *tile, tx * kSide, ty * kSide);
                continue;
            }
            // The tile at tx = 3 covers source columns 384 to 511 and fills columns 192 to 255 of
            // dst.
            if (value.m_v != 0)
                dst.FillRect(tx * kSide / 2, ty * kSide / 2, kSide / 2, kSide / 2, value);
        }
}

} // namespace vask
