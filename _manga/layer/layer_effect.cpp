/*
 * Keeps the rendered copy of a layer that has an effect, along with its reduction levels. For
 * 32-bit and 64-bit layers RenderEdges finds the alpha edges, widens them, copies the source and
 * tints the copy; 8-bit and 1-bit layers are painted in a colour into the 32-bit render by
 * RenderColour. Without a rectangle everything is rebuilt; with one, just that part is renewed,
 * which relies on images already at the source's size. Levels are updated last, since they are
 * reduced from the finished render.
 */
#include "_manga/layer/layer_effect.h"

#include "_manga/core/profiling.h"
#include "_manga/kernel/watercolor_edge.h"
#include "_manga/image/blt.h"
#include "_manga/layer/effect_image_convert.h"
#include "_manga/layer/reduction_levels.h"

#include <algorithm>

namespace vask {

namespace {

// Edge values up to this are dropped. Between visible neighbours an alpha slope sum of 86 maps to
// 16 on the edge curve and is ignored, while 87 maps to 17 and is kept.
constexpr int32_t kEdgeThreshold = 16;

// Profiling slots of the partial render's phases.
enum TEffectSlot {
    SLOT_DETECT = 34,
    SLOT_WIDEN = 35,
    SLOT_COPY = 36,
    SLOT_COLOUR = 37,
    SLOT_LEVELS = 38,
};

// The overload pairs from here on select the function for the pixel depth, so that RenderEdges can
// be written once.
void FindEdges(CImageTile32& source, CImageTile8& map, const TRect* rect, const TWatercolorEdgeParam& param)
{
    FindAlphaEdges32(source, map, rect, kEdgeThreshold, param);
}

void FindEdges(CImageTile64& source, CImageTile8& map, const TRect* rect, const TWatercolorEdgeParam& param)
{
    FindAlphaEdges64(source, map, rect, kEdgeThreshold, param);
}

void ApplyEdges(CImageTile8& map, CImageTile32& render, const TRect* rect, const TWatercolorEdgeParam& param)
{
    ApplyWatercolorEdge32(map, render, param, rect);
}

void ApplyEdges(CImageTile8& map, CImageTile64& render, const TRect* rect, const TWatercolorEdgeParam& param)
{
    ApplyWatercolorEdge64(map, render, param, rect);
}

// The image argument is there for overload choice alone.
void UpdateLevelsRect(TTilePyramid& levels, const CImageTile32&, const TRect& r)
{
    UpdatePyramidRect32(levels, r.x, r.y, r.w, r.h);
}

void UpdateLevelsRect(TTilePyramid& levels, const CImageTile64&, const TRect& r)
{
    UpdatePyramidRect64(levels, r.x, r.y, r.w, r.h);
}

// Makes render a copy of source, resizing its levels when its size changes.
template <class TTiled>
void CopyWhole(TTiled& render, const TTiled& source, TTilePyramid& levels)
{
    // Must be worked out before the copy, which gives render the source's size.
    const bool resized = render.m_width != source.m_width || render.m_height != source.m_height;
    render.Copy(source);
    if (resized)
        ResizeMipmapLevels<TTiled>(levels);
}

// Empties map, at the source's size.
void ResetMap(CImageTile8& map, int32_t width, int32_t height)
{
    // The edge search writes only pixels above the threshold, so edges left from an earlier render
    // would survive without this.
    if (map.m_width != width || map.m_height != height)
        map.Resize(width, height);
    else
        map.Clear();
}

template <class TTiled>
TTilePyramid& LevelsOf(CLayerEffect& effect);

template <>
TTilePyramid& LevelsOf<CImageTile32>(CLayerEffect& effect)
{
    return effect.m_renderLevels32;
}

template <>
TTilePyramid& LevelsOf<CImageTile64>(CLayerEffect& effect)
{
    return effect.m_renderLevels64;
}

CImageTile32& RenderOf(CLayerEffect& effect, const CImageTile32&)
{
    return effect.m_render32;
}

CImageTile64& RenderOf(CLayerEffect& effect, const CImageTile64&)
{
    return effect.m_render64;
}

} // namespace

// Level 0 of each pyramid points at a render image inside this object, so the pyramids are tied to
// its address.
CLayerEffect::CLayerEffect() : m_edgeMap(0, 0), m_edgeScratch(0, 0), m_render32(0, 0), m_render64(0, 0)
{
    m_renderLevels32.m_levels[0] = &m_render32;
    m_renderLevels64.m_levels[0] = &m_render64;
    AllocatePyramidLevels<CImageTile32>(m_renderLevels32);
    AllocatePyramidLevels<CImageTile64>(m_renderLevels64);
}

// Frees the allocated levels; the level 0 images are members and go with the object.
CLayerEffect::~CLayerEffect()
{
    FreePyramidLevels<CImageTile64>(m_renderLevels64);
    FreePyramidLevels<CImageTile32>(m_renderLevels32);
}

void CLayerEffect::SetEdgePx(int32_t width)
{
    // 0 becomes 1 and 25 becomes 10. A width of 1 means the edge is not widened at all.
    m_edgePx = std::clamp(width, 1, 10);
}

// Takes over the settings but no images, so the render stays as it was until the next render call.
void CLayerEffect::CopyParams(const CLayerEffect& other)
{
    m_effectKind = other.m_effectKind;
    m_edgePx = other.m_edgePx;
    m_edgeAlpha = other.m_edgeAlpha;
    m_edgeIgnore = other.m_edgeIgnore;
}

// Each render is resized before its levels, which take their sizes from it.
void CLayerEffect::SetSize(int32_t width, int32_t height)
{
    m_edgeMap.Resize(width, height);
    m_edgeScratch.Resize(width, height);
    m_render32.Resize(width, height);
    ResizeMipmapLevels<CImageTile32>(m_renderLevels32);
    m_render64.Resize(width, height);
    ResizeMipmapLevels<CImageTile64>(m_renderLevels64);
}

void CLayerEffect::Clear()
{
    m_edgeMap.Clear();
    m_edgeScratch.Clear();
    m_render32.Clear();
    ClearReductionLevels<CImageTile32>(m_renderLevels32);
    m_render64.Clear();
    ClearReductionLevels<CImageTile64>(m_renderLevels64);
}

TWatercolorEdgeParam CLayerEffect::GetParam() const
{
    TWatercolorEdgeParam param;
    // Any other effect kind leaves the parameter at -1, and RenderEdges then makes a plain copy
    // without edges.
    if (m_effectKind == 1)
        param.m_kind = 0;
    else if (m_effectKind == 2)
        param.m_kind = 1;
    param.m_strength = m_edgeAlpha;
    param.m_width = m_edgePx;
    param.m_ignoreBorder = m_edgeIgnore;
    return param;
}

template <class TTiled>
void CLayerEffect::RenderEdges(TTiled& source, const TRect* rect)
{
    if (m_effectKind == 0) {
        Clear();
        return;
    }
    const TWatercolorEdgeParam param = GetParam();
    TTiled& render = RenderOf(*this, source);
    TTilePyramid& levels = LevelsOf<TTiled>(*this);
    if (rect == nullptr) {
        if (param.m_kind >= 0) {
            ResetMap(m_edgeMap, source.m_width, source.m_height);
            FindEdges(source, m_edgeMap, nullptr, param);
            if (param.m_width > 1)
                WidenEdges(m_edgeMap, param, nullptr);
        }
        // Starting again from the source keeps the tint from being applied twice on repeated
        // renders.
        CopyWhole(render, source, levels);
        if (param.m_kind >= 0)
            ApplyEdges(m_edgeMap, render, nullptr, param);
        RebuildReductionLevels<TTiled>(levels);
        return;
    }
    CProfileTimer& timer = GetProfileTimer();
    if (param.m_kind >= 0) {
        TRect grown = *rect;
        // Edges outside the rectangle can spread into it. A width of 5 reaches 4 pixels and the
        // search area grows by 7, so every edge that matters is found.
        grown.Inflate(param.m_width + 2, param.m_width + 2);
        timer.Start(SLOT_DETECT);
        // The work is done in a scratch map because values near the rim of the grown area lack
        // edges from beyond it. Only the inner rectangle is copied to m_edgeMap, whose other
        // pixels stay valid.
        m_edgeScratch.Clear();
        FindEdges(source, m_edgeScratch, &grown, param);
        timer.Stop(SLOT_DETECT);
        timer.Start(SLOT_WIDEN);
        if (param.m_width > 1)
            WidenEdges(m_edgeScratch, param, &grown);
        timer.Stop(SLOT_WIDEN);
        timer.Start(SLOT_COPY);
        m_edgeMap.CopyRect(m_edgeScratch, *rect);
    } else {
        // Starts the slot here as well, so that the shared Stop below has its match.
        timer.Start(SLOT_COPY);
    }
    render.CopyRect(source, *rect);
    timer.Stop(SLOT_COPY);
    timer.Start(SLOT_COLOUR);
    if (param.m_kind >= 0)
        ApplyEdges(m_edgeMap, render, rect, param);
    timer.Stop(SLOT_COLOUR);
    timer.Start(SLOT_LEVELS);
    UpdateLevelsRect(levels, render, *rect);
    timer.Stop(SLOT_LEVELS);
}

void CLayerEffect::Render32(CImageTile32& source, const TRect* rect)
{
    RenderEdges(source, rect);
}

void CLayerEffect::Render64(CImageTile64& source, const TRect* rect)
{
    RenderEdges(source, rect);
}

namespace {

// Any non-zero effect kind gives the same colour painting here; no edges are sought and the 64-bit
// render is left alone.
template <class TSrc>
void RenderColour(CLayerEffect& effect, TSrc& source, const TRect* rect, TPixel32 colour)
{
    if (effect.GetEffect() == 0) {
        effect.Clear();
        return;
    }
    if (rect == nullptr) {
        // Does nothing when the sizes differ, and this path resizes nothing, so SetSize must have
        // run for the source's size.
        ConvertToImage32(effect.m_render32, source, colour);
        RebuildReductionLevels<CImageTile32>(effect.m_renderLevels32);
        return;
    }
    TPaintContext32 ctx;
    ctx.m_color = colour;
    // Source and render share coordinates, so the rectangle is painted back at its own position.
    Blt(ctx, effect.m_render32, rect->x, rect->y, source, *rect);
    GetProfileTimer().Start(SLOT_LEVELS);
    UpdatePyramidRect32(effect.m_renderLevels32, rect->x, rect->y, rect->w, rect->h);
    GetProfileTimer().Stop(SLOT_LEVELS);
}

} // namespace

void CLayerEffect::Render8(CImageTile8& source, const TRect* rect, TPixel32 colour)
{
    RenderColour(*this, source, rect, colour);
}

void CLayerEffect::Render1(CImageTile1& source, const TRect* rect, TPixel32 colour)
{
    RenderColour(*this, source, rect, colour);
}

} // namespace vask
