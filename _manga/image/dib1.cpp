/*
 * Keeps a one-bit bitmap together with the surface that draws into it, and converts the drawn
 * pixels to the engine's layout. Create1 allocates both and selects the bitmap, the caller draws
 * through GetDC, and ToImage1 copies the result out with the row order and the bit order reversed.
 * A non-null m_bits marks the section as holding something, so the handles are stored only after
 * both allocations have succeeded.
 */
#include "_manga/image/dib1.h"

#include "_manga/core/bitmask.h"
#include "_manga/core/maths.h"

#include <cstring>

namespace vask {

namespace {

// The positive height declares bottom-up rows, the order ToImage1 relies on when it flips them.
TDibInfo1 MakeInfo1(int32_t width, int32_t height, int32_t stride)
{
    TDibInfo1 info;
    std::memset(&info, 0, sizeof(info));
    TDibHeader& header = info.m_header;
    header.m_size = sizeof(TDibHeader);
    header.m_width = width;
    header.m_height = height;
    header.m_planes = 1;
    header.m_bitCount = 1;
    header.m_compression = DIB_UNCOMPRESSED;
    header.m_imageSize = static_cast<uint32_t>(static_cast<int64_t>(height) * stride);
    header.m_coloursUsed = 2;
    header.m_coloursImportant = 2;
    info.m_palette[0] = TDibPaletteEntry{0, 0, 0, 0};
    info.m_palette[1] = TDibPaletteEntry{255, 255, 255, 0};
    return info;
}

} // namespace

CDibSection::CDibSection()
    : m_width(0), m_height(0), m_bitCount(0), m_dc(nullptr), m_bitmap(nullptr), m_oldObject(nullptr),
      m_bits(nullptr)
{
}

CDibSection::~CDibSection()
{
    Release();
}

void CDibSection::Release()
{
    if (m_bits == nullptr)
        return;
    // The surface gets its earlier bitmap back first, so that m_bitmap is no longer selected when
    // it is deleted.
    SelectDibBitmap(m_dc, m_oldObject);
    DeleteMemoryDc(m_dc);
    DeleteDibBitmap(m_bitmap);
    m_dc = nullptr;
    m_bitmap = nullptr;
    m_oldObject = nullptr;
    m_bits = nullptr;
}

bool CDibSection::Create1(int32_t width, int32_t height)
{
    m_width = width;
    m_height = height;
    m_bitCount = 1;
    // This must come before new handles are stored, or the old ones would leak; it does not read
    // the sizes overwritten above.
    Release();
    int stride = 0;
    int padding = 0;
    GetStride32(width, stride, padding);
    uint8_t* bits = nullptr;
    CDibBitmap* bitmap = height > 0 ? CreateDibSection1(MakeInfo1(width, height, stride), bits) : nullptr;
    if (bitmap == nullptr)
        return false;
    CDibDc* dc = CreateMemoryDc();
    // The bitmap is still only a local here and m_bits is null, so Release would not free it.
    if (dc == nullptr) {
        DeleteDibBitmap(bitmap);
        return false;
    }
    std::memset(bits, 0, static_cast<size_t>(height) * static_cast<size_t>(stride));
    m_bitmap = bitmap;
    m_bits = bits;
    m_dc = dc;
    m_oldObject = SelectDibBitmap(dc, bitmap);
    return true;
}

CDibDc* CDibSection::GetDC() const
{
    return m_dc;
}

void CDibSection::ToImage1(CImage1& image) const
{
    if (m_bitCount != 1)
        return;
    image.Resize(m_width, m_height);
    if (m_bits == nullptr) {
        image.Fill(false);
        return;
    }
    // A failed allocation leaves the image smaller than the bitmap.
    if (image.GetWidth() != m_width || image.GetHeight() != m_height)
        return;
    int stride = 0;
    int padding = 0;
    GetStride32(m_width, stride, padding);
    const int32_t bytesPerRow = (m_width + 7) / 8;
    for (int32_t y = 0; y < m_height; ++y) {
        // Bitmap rows run from the bottom: with a height of 3, image row 0 reads bitmap row 2.
        const uint8_t* dibRow = m_bits + static_cast<size_t>(m_height - 1 - y) * static_cast<size_t>(stride);
        uint8_t* row = image.GetRow(y);
        for (int32_t j = 0; j < bytesPerRow; ++j) {
            uint8_t byte = dibRow[j];
            // The bitmap has its leftmost pixel in the highest bit and the image in the lowest, so
            // 0x80 becomes 0x01.
            ReverseBits(byte);
            row[j] = byte;
        }
        // The image's rows may be longer than the bitmap's bytes: no stale
        // bytes after them.
        std::memset(row + bytesPerRow, 0, static_cast<size_t>(image.m_stride - bytesPerRow));
    }
}

} // namespace vask
