#include "_manga/image/noise_table.h"

#include "_manga/image/image.h"
#include "_manga/core/maths.h"

#include <mutex>

namespace vask {

namespace {

constexpr int32_t kNoiseSize = 512;
constexpr int32_t kNoiseMask = kNoiseSize - 1;

// Row by row, x fastest, the low byte of successive random values.
void FillNoise(CImage8& image)
{
    for (int32_t y = 0; y < kNoiseSize; ++y) {
        TPixel8* row = image.PixelPtr(0, y);
        for (int32_t x = 0; x < kNoiseSize; ++x)
            row[x].m_v = static_cast<uint8_t>(Rand() & 0xFF);
    }
}

// Never freed.
CImage8* BuildNoiseImage()
{
    CImage8* image = new CImage8(kNoiseSize, kNoiseSize);
    if (image->m_width != kNoiseSize || image->m_height != kNoiseSize) {
        delete image;
        return nullptr;
    }
    FillNoise(*image);
    return image;
}

// The table, built on the first call; built says whether this call built it.
CImage8* GetNoiseImage(bool& built)
{
    static std::once_flag s_once;
    static CImage8* s_image = nullptr;
    built = false;
    std::call_once(s_once, [&built] {
        s_image = BuildNoiseImage();
        built = true;
    });
    return s_image;
}

} // namespace

uint8_t GetNoise(int32_t x, int32_t y)
{
    bool built = false;
    const CImage8* image = GetNoiseImage(built);
    if (image == nullptr)
        return 0;
    return image->PixelPtrConst(x & kNoiseMask, y & kNoiseMask)->m_v;
}

void BuildNoiseTable()
{
    bool built = false;
    CImage8* image = GetNoiseImage(built);
    if (image != nullptr && !built)
        FillNoise(*image);
}

} // namespace vask
