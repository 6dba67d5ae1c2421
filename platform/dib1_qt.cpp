/*
 * Keeps a Qt image and painter open over a bitmap's own pixel memory for as long as the bitmap is
 * selected into a surface. Bitmap and surface point at each other: Select sets both links,
 * Unselect clears both, and deletion of a bitmap looks at its link first. The usual order is to
 * create both, select, draw through the surface's painter, select something else or delete the
 * surface, and then delete the bitmap.
 */
#include "platform/dib1_qt.h"

#include "_manga/core/maths.h"

#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QVector>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>

namespace vask {

class CDibBitmap {
public:
    uint8_t* m_bits = nullptr;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_stride = 0;
    bool m_bottomUp = true;
    QVector<QRgb> m_palette;
    // The surface the bitmap is selected into, if any.
    CDibDc* m_selectedIn = nullptr;

    ~CDibBitmap() { std::free(m_bits); }
};

class CDibDc {
public:
    CDibBitmap* m_bitmap = nullptr;
    // Views the selected bitmap's memory; the painter draws into it.
    std::unique_ptr<QImage> m_image;
    std::unique_ptr<QPainter> m_painter;

    ~CDibDc() { Unselect(); }

    void Unselect()
    {
        // The painter has to end before its image goes, since a Qt paint device must outlive the
        // painting on it. The image only views the bitmap's memory, so the pixels stay.
        if (m_painter)
            m_painter->end();
        m_painter.reset();
        m_image.reset();
        if (m_bitmap)
            m_bitmap->m_selectedIn = nullptr;
        m_bitmap = nullptr;
    }

    void Select(CDibBitmap* bitmap)
    {
        m_bitmap = bitmap;
        bitmap->m_selectedIn = this;
        // Qt's mono format has the same bit order; the painter's transform
        // turns image rows into bottom-up memory rows where needed.
        m_image.reset(new QImage(bitmap->m_bits, bitmap->m_width, bitmap->m_height, bitmap->m_stride,
                                 QImage::Format_Mono));
        m_image->setColorTable(bitmap->m_palette);
        m_painter.reset(new QPainter);
        // When painting cannot start, the bitmap still counts as selected, but GetDcPainter gives
        // null.
        if (!m_painter->begin(m_image.get())) {
            m_painter.reset();
            return;
        }
        // Maps y to height - y: with 10 rows, image row 0 (y from 0 to 1) covers 10 down to 9,
        // which is memory row 9, the last one.
        if (bitmap->m_bottomUp)
            m_painter->setTransform(QTransform(1, 0, 0, -1, 0, bitmap->m_height));
    }
};

namespace {

bool IsSupportedHeader(const TDibHeader& header)
{
    // The smallest int32_t is refused as a height because negating it for the row count would
    // overflow.
    return header.m_size == sizeof(TDibHeader) && header.m_planes == 1 && header.m_bitCount == 1 &&
           header.m_compression == DIB_UNCOMPRESSED && header.m_width > 0 && header.m_height != 0 &&
           header.m_height != std::numeric_limits<int32_t>::min();
}

QRgb ToQRgb(const TDibPaletteEntry& entry)
{
    return qRgb(entry.m_red, entry.m_green, entry.m_blue);
}

} // namespace

CDibBitmap* CreateDibSection1(const TDibInfo1& info, uint8_t*& bits)
{
    bits = nullptr;
    const TDibHeader& header = info.m_header;
    if (!IsSupportedHeader(header))
        return nullptr;
    int stride = 0;
    int padding = 0;
    GetStride32(header.m_width, stride, padding);
    const int32_t rows = header.m_height > 0 ? header.m_height : -header.m_height;
    // Multiplied in 64 bits so that an oversized product is seen instead of wrapping: a stride of
    // 65536 with 32768 rows gives 2^31, one above the limit.
    const int64_t bytes = static_cast<int64_t>(stride) * rows;
    if (bytes > std::numeric_limits<int32_t>::max())
        return nullptr;
    std::unique_ptr<CDibBitmap> bitmap(new CDibBitmap);
    bitmap->m_bits = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1));
    if (bitmap->m_bits == nullptr)
        return nullptr;
    bitmap->m_width = header.m_width;
    bitmap->m_height = rows;
    bitmap->m_stride = stride;
    bitmap->m_bottomUp = header.m_height > 0;
    bitmap->m_palette = {ToQRgb(info.m_palette[0]), ToQRgb(info.m_palette[1])};
    bits = bitmap->m_bits;
    return bitmap.release();
}

bool DeleteDibBitmap(CDibBitmap* bitmap)
{
    if (bitmap == nullptr)
        return true;
    // The surface's image and painter still point into this memory, so it cannot be freed yet.
    if (bitmap->m_selectedIn != nullptr)
        return false;
    delete bitmap;
    return true;
}

CDibDc* CreateMemoryDc()
{
    return new CDibDc;
}

CDibBitmap* SelectDibBitmap(CDibDc* dc, CDibBitmap* bitmap)
{
    if (dc == nullptr)
        return nullptr;
    if (bitmap != nullptr && bitmap->m_selectedIn != nullptr && bitmap->m_selectedIn != dc)
        return nullptr;
    // Read before Unselect, which clears it. Selecting the same bitmap again returns early and so
    // keeps the open painter with its current state.
    CDibBitmap* previous = dc->m_bitmap;
    if (bitmap == previous)
        return previous;
    dc->Unselect();
    if (bitmap != nullptr)
        dc->Select(bitmap);
    return previous;
}

void DeleteMemoryDc(CDibDc* dc)
{
    // The destructor unselects, after which the bitmap can be deleted or selected elsewhere.
    delete dc;
}

QPainter* GetDcPainter(CDibDc* dc)
{
    return dc != nullptr ? dc->m_painter.get() : nullptr;
}

} // namespace vask
