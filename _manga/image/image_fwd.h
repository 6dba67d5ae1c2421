// Names of the image classes for headers that only pass images around: the
// flat formats, the tiled formats and the display images.
#pragma once

namespace vask {

class CImage1;
class CImage8;
class CImage16;
class CImage32;
class CImage64;

template <class TImage, int TSize>
class CImageTile;
typedef CImageTile<CImage1, 128> CImageTile1;
typedef CImageTile<CImage8, 128> CImageTile8;
typedef CImageTile<CImage16, 128> CImageTile16;
typedef CImageTile<CImage32, 128> CImageTile32;
typedef CImageTile<CImage64, 128> CImageTile64;

class CImageView;
class CImageViewWin32;

} // namespace vask
