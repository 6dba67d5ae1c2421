/*
 * Copies the pixels of a rectangle from a source image to a destination, gated by a mask read at
 * an offset. One template walks the rectangle for both depths, and overload resolution on the
 * destination type decides whether the mask value gates a bit or acts as opacity.
 */
#include "_manga/kernel/masked_write_back.h"

#include "_manga/image/image_tile.h"

namespace vask {

namespace {

// A mask of at least 128 lets a bit through.
constexpr uint32_t kBitThreshold = 128;

void WriteBackPixel(CImageTile1& destination, int32_t x, int32_t y, TPixel1 value, uint32_t mask)
{
    if (mask >= kBitThreshold)
        destination.SetPixel(x, y, value);
}

void WriteBackPixel(CImageTile8& destination, int32_t x, int32_t y, TPixel8 value, uint32_t mask)
{
    if (mask != 0)
        destination.BlendPixelOpaque(x, y, value, mask);
}

template <class TTiled>
void MaskedWriteBack(const TRect& rect, const TTiled& source, TTiled& destination, const CImageTile8& mask,
                     int32_t dx, int32_t dy)
{
    for (int32_t y = rect.y; y < rect.y + rect.h; ++y) {
        for (int32_t x = rect.x; x < rect.x + rect.w; ++x) {
            const uint32_t allowed = mask.GetPixel(x + dx, y + dy).m_v;
            // A mask value of 0 skips even the source read. Values 1 to 127 still go on to
            // WriteBackPixel, where the 1-bit overload drops them and the 8-bit one blends.
            if (allowed != 0)
                WriteBackPixel(destination, x, y, source.GetPixel(x, y), allowed);
        }
    }
}

} // namespace

void MaskedWriteBack1(const TRect& rect, const CImageTile1& source, CImageTile1& destination,
                      const CImageTile8& mask, int32_t dx, int32_t dy)
{
    MaskedWriteBack(rect, source, destination, mask, dx, dy);
}

void MaskedWriteBack8(const TRect& rect, const CImageTile8& source, CImageTile8& destination,
                      const CImageTile8& mask, int32_t dx, int32_t dy)
{
    MaskedWriteBack(rect, source, destination, mask, dx, dy);
}

} // namespace vask
