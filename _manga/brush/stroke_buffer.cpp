/*
 * Sizes, clears and measures the images a stroke works in. One visitor reaches the images that are
 * treated alike, while the edge pair, the liquify pair and the blur images are handled by name
 * because they are resized or cleared under conditions of their own.
 */
#include "_manga/brush/stroke_buffer.h"

#include "_manga/image/tile_memory.h"

namespace vask {

CStrokeBuffer::CStrokeBuffer()
    : m_coverage8(0, 0), m_color32(0, 0), m_edgeOuter8(0, 0), m_edgeInner8(0, 0), m_liquify64(0, 0),
      m_liquifyBase64(0, 0), m_coverage16{{0, 0}, {0, 0}, {0, 0}}, m_color64{{0, 0}, {0, 0}, {0, 0}, {0, 0}},
      m_unified1(0, 0), m_unified8(0, 0), m_unified16(0, 0), m_unified32(0, 0), m_unified64(0, 0), m_blur64(0, 0),
      m_blur32(0, 0), m_blur8(0, 0)
{
}

// Resize, Clear and GetMemoryUsage all go through this list, so an image added here is covered by
// all three.
template <class TFunc>
void CStrokeBuffer::ForEachStrokeImage(TFunc f)
{
    f(m_coverage8);
    f(m_color32);
    for (int32_t i = 0; i < 3; ++i) {
        f(m_coverage16[i]);
        f(m_color64[i]);
    }
    // There are four colour images but three 16-bit coverage images, so the last one falls outside
    // the loop.
    f(m_color64[3]);
    f(m_unified1);
    f(m_unified8);
    f(m_unified16);
    f(m_unified32);
    f(m_unified64);
}

void CStrokeBuffer::Resize(int32_t width, int32_t height)
{
    ForEachStrokeImage([width, height](auto& image) { image.Resize(width, height); });
    m_edgeOuter8.Resize(width, height);
    m_edgeInner8.Resize(width, height);
    // At an unchanged size the pair is left untouched. The first image's size stands for both, as
    // they are resized together here.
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
    ForEachStrokeImage([](auto& image) { image.Clear(); });
    // The caller decides whether the liquify and edge pairs outlive the clearing; the blur images
    // are left to ClearLayerImages.
    if (clearLiquify) {
        m_liquify64.Clear();
        m_liquifyBase64.Clear();
    }
    if (clearEdgePair) {
        m_edgeOuter8.Clear();
        m_edgeInner8.Clear();
    }
}

void CStrokeBuffer::ClearLayerImages()
{
    m_blur64.Clear();
    m_blur32.Clear();
    m_blur8.Clear();
}

uint64_t CStrokeBuffer::GetMemoryUsage() const
{
    // The visitor is not const, but the function passed to it takes const references and only
    // reads.
    CStrokeBuffer& self = const_cast<CStrokeBuffer&>(*this);
    uint64_t bytes = 0;
    self.ForEachStrokeImage([&bytes](const auto& image) { bytes += GetTileMemory(image); });
    // Images outside the visitor must be added by hand here, or their memory goes uncounted.
    return bytes + GetTileMemory(m_edgeOuter8) + GetTileMemory(m_edgeInner8) + GetTileMemory(m_liquify64) +
           GetTileMemory(m_liquifyBase64) + GetTileMemory(m_blur64) + GetTileMemory(m_blur32) +
           GetTileMemory(m_blur8);
}

} // namespace vask
