#include "_manga/text_render/text_info.h"

namespace vask {

void CTextInfo::Render32(CImage32& dst, int32_t) const
{
    dst.Resize(1, 1);
    dst.Fill(TPixel32{0});
}

void CTextInfo::RenderMask(CImage1& dst, int32_t) const
{
    dst.Resize(1, 1);
    dst.Fill(false);
}

} // namespace vask
