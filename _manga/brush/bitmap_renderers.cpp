// The tip-image brush types: bitmap and scatter stamp the dab image of their
// tip in the stroke colour or the tip's own colours; their watercolour forms
// stamp its mask in the colour picked up from the canvas, and the scatter
// mixing type in the average colour under it.
#include "_manga/brush/dab_renderer.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_colour_stamp.h"
#include "_manga/brush/dab_image.h"
#include "_manga/brush/dab_render_params.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/wet_renderers.h"

namespace vask {

namespace {

// The parameter numbers of the colour and watercolour variants.
struct TTipImageParams {
    // Index of the first of three neighbouring brush values: with 4, entry 4 above zero selects
    // mask mode, and entries 5 and 6 go to the colour stamp.
    int32_t m_applyColor;
    // Index of two neighbouring percentages, mixing and then refill. It equals m_applyColor in
    // both tables, so the colour and watercolour renderers read the same slots differently.
    int32_t m_mixing;
};

const TTipImageParams kBitmapParams = {4, 4};
const TTipImageParams kScatterParams = {6, 6};

bool BuildMaskedDabImage(CBrushEngine& engine, TDab& dab, bool maskMode, TDabImage& image)
{
    if (!BuildDabImage(BrushOf(dab), dab, engine, maskMode, image, false, dab.m_color->m_antiAlias != 0))
        return false;
    // The rectangle grows by the whole image before the mask clips it, so it can be larger than
    // what is finally painted.
    dab.IncludeRect(image.m_leftInt, image.m_topInt, image.m_width, image.m_height);
    ClipDabImageByMask(engine.GetTarget(), image);
    return true;
}

void RenderColorStamp(CBrushEngine& engine, TDab& dab, const TTipImageParams& params, uint8_t& drawn)
{
    const CBrushInfo& brush = BrushOf(dab);
    const int32_t* values = brush.m_params.m_value;
    TDabImage image;
    if (!BuildMaskedDabImage(engine, dab, values[params.m_applyColor] > 0, image))
        return;
    StampDabImageColor(engine, dab, engine.GetTarget(), image, values[params.m_applyColor + 1],
                       values[params.m_applyColor + 2]);
    // Set after a stamp but never cleared here, so a dab without an image leaves the caller's
    // earlier value standing.
    drawn = 1;
}

void PickUpForKind(CBrushEngine& engine, const TDab& dab, TPickupColor& record, double mix, double refill)
{
    // Takes the size boost back out of the radius: a radius of 30 with a boost of 1.5 gives a
    // reach of 20.
    const double reach = dab.m_radius / engine.GetSizeBoost();
    switch (engine.GetTargetKind()) {
    case kTarget64:
        PickupCanvas64(engine, dab, record, reach, mix, refill, 0.0);
        break;
    case kTarget32:
        PickupCanvas32(engine, dab, record, reach, mix, refill, 0.0);
        break;
    case kTarget8:
        PickupCanvas8(engine, dab, record, reach, mix, refill, 0.0);
        break;
    default:
        break;
    }
}

void RenderWatercolorStamp(CBrushEngine& engine, TDab& dab, const TTipImageParams& params, uint8_t& drawn)
{
    // Pickup records are indexed by symmetry copy; a copy without a record paints nothing.
    if (dab.m_copyIndex < 0 || dab.m_copyIndex >= engine.GetPickupCount())
        return;
    const int32_t* values = BrushOf(dab).m_params.m_value;
    TDabImage image;
    if (!BuildMaskedDabImage(engine, dab, true, image))
        return;
    TPickupColor& record = engine.GetPickupColor(dab.m_copyIndex);
    // Settings of 50 give a mix of 0.1 and a refill of 0.075. Picking up after the image is built
    // but before the stamp means that a dab without an image leaves the record alone, and that a
    // dab does not sample its own paint.
    PickUpForKind(engine, dab, record, values[params.m_mixing] / 100.0 * 0.2,
                  values[params.m_mixing + 1] / 100.0 * 0.15);
    StampDabImageWatercolor(engine, dab, engine.GetTarget(), image, record);
    drawn = 1;
}

} // namespace

void RenderDabBitmap(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    RenderColorStamp(*engine, *dab, kBitmapParams, *drawn);
}

void RenderDabScatter(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    RenderColorStamp(*engine, *dab, kScatterParams, *drawn);
}

void RenderDabBitmapWc(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    RenderWatercolorStamp(*engine, *dab, kBitmapParams, *drawn);
}

void RenderDabScatterWc(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    RenderWatercolorStamp(*engine, *dab, kScatterParams, *drawn);
}

void RenderDabScatterMix(CBrushEngine* engine, TDab* dab, uint8_t* drawn)
{
    CStrokeBuffer* buffer = engine->GetTarget().m_buffer;
    const int32_t kind = engine->GetTargetKind();
    // Done before the image is built, so the backup region is set up even when the stroke's first
    // dab turns out to have no image. Its size comes from the first plane of the buffer that the
    // target kind uses.
    if (dab->m_first != 0 && buffer != nullptr) {
        if (kind == kTarget32 || kind == kTarget64)
            engine->InitBackupRegion(buffer->m_color64[0].m_width, buffer->m_color64[0].m_height);
        else if (kind == kTarget8)
            engine->InitBackupRegion(buffer->m_coverage16[0].m_width, buffer->m_coverage16[0].m_height);
    }
    TDabImage image;
    if (!BuildMaskedDabImage(*engine, *dab, true, image))
        return;
    StampDabImageMix(*engine, *dab, engine->GetTarget(), image);
    *drawn = 1;
}

} // namespace vask
