/*
 * Sets up the record that tells a filter kernel where to work and how strongly each pixel is
 * selected, and answers questions about it. Init or InitWhole comes first, ClipRect may then
 * narrow the rectangle, and kernels call GetSelection per pixel. Init moves the mask's bounds by
 * the same offsets that GetSelection adds back, so the two must stay in step.
 */
#include "_manga/kernel/filter_context.h"

namespace vask {

TFilterContext::TFilterContext() : m_progress(nullptr), m_mask(nullptr), m_ofsX(0), m_ofsY(0), m_rect() {}

template <class TTiled>
void TFilterContext::Init(const TTiled& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
                          TProgressFunc progress)
{
    m_progress = progress;
    m_ofsX = ofsX;
    m_ofsY = ofsY;
    m_rect = TRect(image.m_width, image.m_height);
    if (mask == nullptr || !HasAllocatedTile(*mask))
        return;
    m_mask = mask;
    // Absent tiles of non-zero value widen the bounds without making the mask count.
    m_rect = mask->GetTileBounds();
    // Mask to image coordinates, the reverse of GetSelection: bounds starting at 300 with an
    // offset of 100 start at image x 200.
    m_rect.Offset(-m_ofsX, -m_ofsY);
}

void TFilterContext::Init64(const CImageTile64& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
                            TProgressFunc progress)
{
    Init(image, ofsX, ofsY, mask, progress);
}

void TFilterContext::Init32(const CImageTile32& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
                            TProgressFunc progress)
{
    Init(image, ofsX, ofsY, mask, progress);
}

void TFilterContext::Init8(const CImageTile8& image, int32_t ofsX, int32_t ofsY, const CImageTile8* mask,
                           TProgressFunc progress)
{
    Init(image, ofsX, ofsY, mask, progress);
}

template <class TImage>
void TFilterContext::InitWhole(const TImage& image, TProgressFunc progress)
{
    m_progress = progress;
    m_rect = TRect(image.m_width, image.m_height);
}

void TFilterContext::ClipRect(const TRect& rect)
{
    // Narrows what is already there, so on a new record, whose rectangle is all zero, an Init call
    // must come first.
    m_rect = GetIntersectRect(m_rect, rect);
}

uint8_t TFilterContext::GetSelection(int32_t x, int32_t y) const
{
    if (m_mask == nullptr)
        return 255;
    // Reads outside the mask give 0.
    return m_mask->GetPixel(x + m_ofsX, y + m_ofsY).m_v;
}

bool HasAllocatedTile(const CImageTile8& mask)
{
    // Stops at the first tile found; a mask with no tiles at all gives false.
    for (int32_t n = 0; n < mask.m_tileCount; ++n) {
        if (mask.m_tiles[n] != nullptr)
            return true;
    }
    return false;
}

TRect ClipWorkRect(const TRect& rect, int32_t w, int32_t h)
{
    return GetIntersectRect(rect, TRect(w, h));
}

void GetTileSpan(const TRect& rect, int32_t& col, int32_t& row, int32_t& cols, int32_t& rows)
{
    col = rect.x / CImageTile8::kTileSize;
    row = rect.y / CImageTile8::kTileSize;
    // The size is rounded up, and a start inside a tile can touch one more: x 127 with w 130
    // reaches 256 and touches three tiles, while the size alone needs two. Here cols is 4.
    cols = (rect.w + CImageTile8::kTileSize - 1) / CImageTile8::kTileSize + 2;
    rows = (rect.h + CImageTile8::kTileSize - 1) / CImageTile8::kTileSize + 2;
}

// The template bodies live in this file, so every image type that a kernel passes needs an
// instantiation here. Flat images get InitWhole only.
#define VASK_FILTER_INIT(T)                                                                                     \
    template void TFilterContext::Init<T>(const T&, int32_t, int32_t, const CImageTile8*, TProgressFunc);      \
    template void TFilterContext::InitWhole<T>(const T&, TProgressFunc);
VASK_FILTER_INIT(CImageTile1)
VASK_FILTER_INIT(CImageTile8)
VASK_FILTER_INIT(CImageTile16)
VASK_FILTER_INIT(CImageTile32)
VASK_FILTER_INIT(CImageTile64)
#undef VASK_FILTER_INIT
template void TFilterContext::InitWhole<CImage1>(const CImage1&, TProgressFunc);
template void TFilterContext::InitWhole<CImage8>(const CImage8&, TProgressFunc);
template void TFilterContext::InitWhole<CImage16>(const CImage16&, TProgressFunc);
template void TFilterContext::InitWhole<CImage32>(const CImage32&, TProgressFunc);
template void TFilterContext::InitWhole<CImage64>(const CImage64&, TProgressFunc);

} // namespace vask
