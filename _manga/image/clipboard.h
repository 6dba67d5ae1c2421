// Images to and from the system clipboard as plain QImage pixels, with the
// pixel mapping of the Qt bridge (qt_bridge.h): 8-bit ink density and 1-bit
// ink are inverted towards Qt, so ink shows black on the clipboard.
//
// Clipboard formats: 32 and 64-bit tiled images go as ARGB32, 8 and 16-bit
// ones as Indexed8 with a grey table (entry i = opaque grey i), 1-bit ones as
// Mono with Qt's default table (0 black, 1 white); always the tiled image's
// size, without resolution. GUI thread only: elsewhere every call finds no
// clipboard.
#pragma once

#include "_manga/image/image_fwd.h"

#include <cstdint>

namespace vask {

// Each puts one image on the clipboard; false when the application has no
// clipboard or the clipboard image cannot be allocated. The 64 and 16-bit
// images go through the copy painter to 32 and 8 bits first.
bool CopyTileImage32ToClipboard(const CImageTile32& tiled);
bool CopyTileImage64ToClipboard(const CImageTile64& tiled);
bool CopyTileImage8ToClipboard(const CImageTile8& tiled);
bool CopyTileImage16ToClipboard(const CImageTile16& tiled);
bool CopyTileImage1ToClipboard(const CImageTile1& tiled);

bool ClipboardHasImage();
bool ClipboardHasText();

// False when the clipboard holds no image. Otherwise by the image's depth:
// 32 and 24 (colour) fill image32 with straight-alpha pixels and set depth
// 32; 1 fills image1 with black as ink and sets depth 1; every other depth
// goes through Qt's conversion to an indexed image, fills image8 with
// 255 - luminance and sets depth 8. True then, whatever the fills gave.
bool PasteFromClipboard(CImage32& image32, CImage8& image8, CImage1& image1, int32_t& depth);
// Pastes any clipboard image into a 32-bit image: 8 and 1-bit images become
// black ink with their value as alpha. True when image32 was filled.
bool PasteImage32FromClipboard(CImage32& image32, int32_t& depth);

} // namespace vask
