// Brush previews and thumbnails: one S-shaped sample stroke whose pressure
// swells from nothing to full and back, drawn with the real brush engine into
// a private document, environment and engine, so that it shows exactly what a
// stroke on the canvas would look like.
//
// Every render is self-contained and may run on any thread: the random
// generator, the brush scripts' current engine and the preview flag belong to
// the rendering thread. The renders that take a brush draw with a copy of it
// (its tables and images shared), never writing the brush itself, so that a
// canvas thread may take the current brush for a stroke meanwhile; a
// thumbnail also loads images of its own. Each returns the brush script's error text (UTF-8) for
// program brushes, empty otherwise; a null brush or an image without pixels
// draws no stroke.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

class CBrushInfo;
class CPenStroke;

// The sample stroke over the preview checkerboard, with the colour mark of
// brushes painting in the transparent or a fixed colour. seed seeds the
// random generator of this thread.
std::string DrawBrushPreview(CBrushInfo* brush, CImage32& image, int32_t seed);
// The same, handing back the debug-log lines of the brush script.
std::string DrawBrushPreviewLog(CBrushInfo* brush, CImage32& image, int32_t seed, std::vector<std::string>& lines);
// The sample stroke on a transparent image, drawn with a copy of the brush
// and its images loaded afresh; a failure mark in the top-left corner when
// an image did not load.
std::string DrawBrushThumbnail(const CBrushInfo* brush, CImage32& image, int32_t seed);
// The sample stroke on a transparent image with the brush as it is (its
// images already attached).
std::string DrawBrushThumbnailLoaded(CBrushInfo* brush, CImage32& image, int32_t seed);
// Draws the stroke over the background into a private document of the
// output's size and copies the layer's tiles into the output; lines gets
// the debug-log lines of the first script slot.
std::string RenderBrushPreview(CBrushInfo& brush, CPenStroke& stroke, CImageTile32& out, const CImage32& background,
                               std::vector<std::string>& lines);
// Fills the stroke with the sample stroke of a width x height canvas and
// limits the brush's current size to half the height (the base size stays;
// callers restore the current size).
void MakeSampleStroke(int32_t width, int32_t height, CBrushInfo& brush, CPenStroke& stroke);
// The pen azimuth of the sample stroke: 0.25 right-handed (the start), 0.75 not.
void SetPreviewRightHanded(bool on);

} // namespace vask
