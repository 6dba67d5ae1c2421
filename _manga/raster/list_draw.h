// Small shared helpers: a few numeric and geometric value helpers of the
// canvas tools, the compositor and the colour widgets, the mapping between
// combo-box positions and values of the size-like lists, and the drawing
// helpers with which the custom-drawn lists paint selection, hover,
// insertion marks and frames into 32-bit images.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_fwd.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>

namespace vask {

// ---- value helpers ----

// Largest width and height of a document or layer.
const int32_t kMaxImageSize = 32760;

// Each clamped to 1 .. kMaxImageSize.
void ClampImageSize(int32_t& width, int32_t& height);
// A negative w moves x by w and becomes positive; the same for h and y.
void NormalizeRectD(double& x, double& y, double& w, double& h);
// Both get the larger of the two magnitudes, each keeping its sign; 0 counts
// as negative (the square and circle constraint of the shape tools).
void EqualizeMagnitude(double& a, double& b);
// The compositor's per-layer mode: 3 with the third flag, else 2 when
// masking, else 1 when clipping, else 0.
int GetLayerClipMode(bool clipping, bool masking, bool third);
// Hue 0..360 (0 for greys), saturation and value 0..1 of a colour's red,
// green and blue; alpha is ignored.
void ColorToHsvF(TPixel32 colour, float& hue, float& saturation, float& value);

// Combo positions of the size-like lists: 0 .. 40, then 50, 60 and so on.
int ComboIndexToValue(int index);
int ValueToComboIndex(int value);
// The same lists with a leading "none" entry (value -1) at position 0.
int ComboIndexToValueOrNone(int index);
int ValueOrNoneToComboIndex(int value);

// ---- list drawing helpers ----

// Selected items of the brush and layer lists; strong marks the current one.
void FillListSelection(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, bool strong);
// Text over the selection, which is light in either style: black.
TPixel32 GetListSelectionTextColor();
// The item under the pointer, in the theme's hover colour.
void FillListHover(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h);
// A soft horizontal bar w pixels wide centred between rows y - 1 and y where
// a dragged item will be dropped: rows y - 2 .. y + 1 strongest, fading over
// the three rows on either side.
void DrawInsertMark(CImage32& image, int32_t x, int32_t y, int32_t w, TPixel32 colour);
// n nested outlines, outline i at (x + i, y + i) sized (w - 2i) x (h - 2i).
void DrawRectOutlines(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour,
                      uint8_t opacity, int32_t n);
void DrawRectOutlines(CImageView& image, int32_t x, int32_t y, int32_t w, int32_t h, TPixel32 colour,
                      uint8_t opacity, int32_t n);
// A frame as thick as the UI scale truncated (at least 1) around the
// rectangle grown by the margin, which is multiplied by that thickness when
// the UI scale is at least 1.
void DrawScaledRectOutline(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, int32_t margin,
                           TPixel32 colour, uint8_t opacity);

} // namespace vask
