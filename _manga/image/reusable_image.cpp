/*
 * Changes an image's size inside the pixel block it already holds by rewriting the geometry alone,
 * and puts the allocated geometry back before the base class frees or replaces that block.
 */
#include "_manga/image/reusable_image.h"

namespace vask {

CReusableImage32::CReusableImage32(int32_t w, int32_t h) : CImage32(w, h)
{
    // An image on its inline pixel holds no block, so its next Resize goes to the base class.
    m_block = m_pixels != m_inlinePixel ? m_pixels : nullptr;
    m_blockW = m_width;
    m_blockH = m_height;
}

CReusableImage32::~CReusableImage32()
{
    RestoreBlockGeometry();
}

void CReusableImage32::RestoreBlockGeometry()
{
    if (m_block != nullptr && m_pixels == m_block)
        SetGeometry(m_blockW, m_blockH, kBits);
}

uint64_t CReusableImage32::GetBlockBytes() const
{
    if (m_block == nullptr || m_pixels != m_block)
        return GetPixelBytes();
    return static_cast<uint64_t>(m_blockW) * static_cast<uint64_t>(m_blockH) * sizeof(TPixel32);
}

void CReusableImage32::Free()
{
    RestoreBlockGeometry();
    CImage32::Free();
    m_block = nullptr;
    // Without pixels the image is 0 x 0, so that any next size allocates.
    SetGeometry(0, 0, kBits);
}

bool CReusableImage32::Resize(int32_t w, int32_t h)
{
    ClampToPositiveSize(w, h);
    const uint64_t bytes = static_cast<uint64_t>(w) * static_cast<uint64_t>(h) * sizeof(TPixel32);
    // A 100 x 100 block has 40000 bytes, so 200 x 50 fits in place and 200 x 51 does not.
    if (m_block != nullptr && m_pixels == m_block && bytes <= GetBlockBytes()) {
        SetGeometry(w, h, kBits);
        return true;
    }
    RestoreBlockGeometry();
    const bool allocated = CImage32::Resize(w, h);
    m_block = allocated ? m_pixels : nullptr;
    m_blockW = m_width;
    m_blockH = m_height;
    return allocated;
}

} // namespace vask
