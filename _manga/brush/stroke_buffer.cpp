#include "_manga/brush/stroke_buffer.h"

namespace vask {

namespace {

// Bytes of one present tile.
template <class TTiled>
uint64_t GetTileBytes();

template <>
uint64_t GetTileBytes<CImageTile1>()
{
    return 2048;
}

template <>
uint64_t GetTileBytes<CImageTile8>()
{
    return 16384;
}

template <>
uint64_t GetTileBytes<CImageTile16>()
{
    return 32768;
}

template <>
uint64_t GetTileBytes<CImageTile32>()
{
    return 65536;
}

template <>
uint64_t GetTileBytes<CImageTile64>()
{
    return 131072;
}

template <class TTiled>
uint64_t GetImageBytes(const TTiled& image)
{
    uint64_t present = 0;
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        if (image.m_tiles[n] != nullptr)
            ++present;
    }
    return present * GetTileBytes<TTiled>();
}

} // namespace

CStrokeBuffer::CStrokeBuffer()
    : m_coverage8(0, 0), m_color32(0, 0), m_edgeOuter8(0, 0), m_edgeInner8(0, 0), m_liquify64(0, 0),
      m_liquifyBase64(0, 0), m_coverage16{{0, 0}, {0, 0}, {0, 0}}, m_color64{{0, 0}, {0, 0}, {0, 0}, {0, 0}},
      m_unified1(0, 0), m_unified8(0, 0), m_unified16(0, 0), m_unified32(0, 0), m_unified64(0, 0), m_blur64(0, 0),
      m_blur32(0, 0), m_blur8(0, 0)
{
}

template <class TSelf, class TOp>
void CStrokeBuffer::ForEachWorkImage(TSelf& self, bool withEdges, TOp op)
{
    op(self.m_coverage8);
    op(self.m_color32);
    if (withEdges) {
        op(self.m_edgeOuter8);
        op(self.m_edgeInner8);
    }
    for (int i = 0; i < kBlockCount; ++i) {
        op(self.m_coverage16[i]);
        op(self.m_color64[i]);
    }
    op(self.m_color64[kBlockCount]);
    op(self.m_unified1);
    op(self.m_unified8);
    op(self.m_unified16);
    op(self.m_unified32);
    op(self.m_unified64);
}

void CStrokeBuffer::Resize(int32_t width, int32_t height)
{
    ForEachWorkImage(*this, true, [width, height](auto& image) { image.Resize(width, height); });
    if (m_liquify64.m_width != width || m_liquify64.m_height != height) {
        m_liquify64.Resize(width, height);
        m_liquifyBase64.Resize(width, height);
    }
}

void CStrokeBuffer::ResizeLayerImages(int32_t width, int32_t height)
{
    m_blur64.Resize(width, height);
    m_blur32.Resize(width, height);
    m_blur8.Resize(width, height);
}

void CStrokeBuffer::Clear(bool clearEdgePair, bool clearLiquify)
{
    ForEachWorkImage(*this, false, [](auto& image) { image.Clear(); });
    if (clearLiquify) {
        m_liquify64.Clear();
        m_liquifyBase64.Clear();
    }
    if (clearEdgePair)
        ClearEdgePair();
}

void CStrokeBuffer::ClearLayerImages()
{
    m_blur64.Clear();
    m_blur32.Clear();
    m_blur8.Clear();
}

void CStrokeBuffer::ClearEdgePair()
{
    m_edgeOuter8.Clear();
    m_edgeInner8.Clear();
}

uint64_t CStrokeBuffer::GetMemoryUsage() const
{
    uint64_t bytes = 0;
    ForEachWorkImage(*this, true, [&bytes](const auto& image) { bytes += GetImageBytes(image); });
    bytes += GetImageBytes(m_liquify64) + GetImageBytes(m_liquifyBase64);
    bytes += GetImageBytes(m_blur64) + GetImageBytes(m_blur32) + GetImageBytes(m_blur8);
    return bytes;
}

} // namespace vask
