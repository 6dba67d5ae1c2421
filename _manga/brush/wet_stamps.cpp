// The wet stamps of the tip-image brush types: a dab image's mask painted in
// a copy's carried colour (watercolour) or in the average colour under it
// (mixing), through the per-format dab image blits.
#include "_manga/brush/wet_renderers.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/dab_image_blit.h"
#include "_manga/brush/dab_mask_texture.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/pickup_color.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/core/profiling.h"
#include "_manga/raster/disc.h"

#include <algorithm>

namespace vask {

namespace {

// The stamp probe times a watercolour stamp from Start to Stop, and the blit probe counts only the
// blits that were really made.
constexpr int kProbeWetStamp = 27;
constexpr int kProbeWetBlit = 33;

// Both colour depths are painted through the 64-bit work image, so callers test them together and
// ask for the exact kind only where the colour or the backup differs.
bool PaintsColour(int32_t kind)
{
    return kind == kTarget32 || kind == kTarget64;
}

} // namespace

// The early return comes before the profile timer starts, so each Start below is met by the Stop
// at the end, even when neither branch paints.
void StampDabImageWatercolor(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target,
                             const TDabImage& image, const TPickupColor& record)
{
    if (!image.m_mask || dab.m_stroke == nullptr || dab.m_stroke->GetBrush() == nullptr)
        return;
    const CBrushInfo& brush = BrushOf(dab);
    const CImage8& mask = *image.m_mask;
    const int32_t kind = engine.GetTargetKind();
    GetProfileTimer().Start(kProbeWetStamp);
    if (PaintsColour(kind) && target.m_buffer != nullptr) {
        TPaintContext64 ctx;
        ctx.m_op = PAINT_NORMAL;
        ctx.m_opacity = Opacity16(dab.m_opacity);
        // The blit needs a 64-bit colour whatever the layer's depth. For a 32-bit target the
        // carried colour is taken in its 32-bit form and widened.
        ctx.m_color = kind == kTarget32 ? ToPixel64(TPixel32{record.Get32()}) : record.Get64();
        SetContextTexture(ctx, brush, dab.m_tip, engine);
        // The image position is in layer coordinates while the work image is shifted by the area
        // origin: with a left edge of 40 and an origin of 64 the blit starts at x = 104.
        BltImageToTilesParallel(ctx, target.m_buffer->m_color64[0], image.m_leftInt + engine.GetAreaOriginX(),
                                image.m_topInt + engine.GetAreaOriginY(), mask, 0, 0, mask.m_width, mask.m_height);
        GetProfileTimer().Count(kProbeWetBlit);
    } else if (kind == kTarget8 && target.m_layer8 != nullptr) {
        TPaintContext8 ctx;
        ctx.m_op = engine.IsEraseMode() ? PAINT_PROTECT_SUB : PAINT_PROTECT_NORMAL;
        ctx.m_opacity = Opacity8(dab.m_opacity);
        ctx.m_color = TPixel8{record.Get8()};
        SetContextTexture(ctx, brush, dab.m_tip, engine);
        // The grey stamp goes straight into the layer, so here the position is used without the
        // area origin.
        BltImageToTilesParallel(ctx, *target.m_layer8, image.m_leftInt, image.m_topInt, mask, 0, 0, mask.m_width,
                                mask.m_height);
        GetProfileTimer().Count(kProbeWetBlit);
    }
    GetProfileTimer().Stop(kProbeWetStamp);
}

// The colour spread by the mask is read from the same work image that is then painted, so the
// steps must stay in order: back up the box, average, blit.
void StampDabImageMix(CBrushEngine& engine, const TDab& dab, const TBrushTarget& target, const TDabImage& image)
{
    if (!image.m_mask || target.m_buffer == nullptr || dab.m_stroke == nullptr ||
        dab.m_stroke->GetBrush() == nullptr)
        return;
    const CBrushInfo& brush = BrushOf(dab);
    const CImage8& mask = *image.m_mask;
    // The box is in work image coordinates, with the area origin already added, and serves the
    // backup, the sample centre and the blit alike.
    const TRect box(image.m_leftInt + engine.GetAreaOriginX(), image.m_topInt + engine.GetAreaOriginY(),
                    image.m_width, image.m_height);
    // A quarter of the summed sides is half the mean side: a 60 x 40 image gives 25. The lower
    // bound keeps a 1 x 1 image, which would give 0, at a reach of 1.
    const int32_t reach = std::max(1, (image.m_width + image.m_height) / 4);
    const int32_t sampleX = box.x + image.m_width / 2;
    const int32_t sampleY = box.y + image.m_height / 2;
    const int32_t kind = engine.GetTargetKind();
    if (PaintsColour(kind)) {
        // Without this backup the average would be taken from cells that may not hold the layer's
        // pixels yet.
        if (kind == kTarget64)
            engine.BackupLayer64(box);
        else
            engine.BackupLayer32(box);
        CImageTile64& work = target.m_buffer->m_color64[0];
        const TPixel64 colour = GetDiscAverage(work, sampleX, sampleY, reach);
        // A fully transparent average has no colour to spread. The box stays backed up although
        // nothing is painted.
        if (colour.m_a == 0)
            return;
        TPaintContext64 ctx;
        ctx.m_op = engine.IsProtectAlpha() ? PAINT_PROTECT_SKIP_EQUAL : PAINT_NORMAL_SKIP_EQUAL;
        ctx.m_color = colour;
        ctx.m_opacity = Opacity16(dab.m_opacity);
        SetContextTexture(ctx, brush, dab.m_tip, engine);
        BltImageToTilesParallel(ctx, work, box.x, box.y, mask, 0, 0, mask.m_width, mask.m_height);
    } else if (kind == kTarget8) {
        engine.BackupLayer8(box);
        CImageTile16& work = target.m_buffer->m_coverage16[0];
        const uint32_t value = GetDiscAverage(work, sampleX, sampleY, reach);
        TPaintContext16 ctx;
        ctx.m_op = PAINT_NORMAL_SKIP_EQUAL;
        // The average arrives as 32 bits and is capped before the cast, since 65536 would
        // otherwise wrap to 0.
        ctx.m_color = TPixel16{static_cast<uint16_t>(std::min<uint32_t>(value, 65535))};
        ctx.m_opacity = Opacity16(dab.m_opacity);
        SetContextTexture(ctx, brush, dab.m_tip, engine);
        BltImageToTilesParallel(ctx, work, box.x, box.y, mask, 0, 0, mask.m_width, mask.m_height);
    }
}

} // namespace vask
