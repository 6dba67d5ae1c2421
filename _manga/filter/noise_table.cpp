/*
 * Serves bytes from one shared random image, created by the first lookup and only read after that.
 */
#include "_manga/filter/noise_table.h"

#include "_manga/image/image.h"
#include "_manga/core/maths.h"

#include <mutex>

namespace vask {

namespace {

constexpr int32_t kNoiseSize = 512;
// Works as a modulo only while kNoiseSize is a power of two; -1 & 511 is 511, so negative
// coordinates wrap as well.
constexpr int32_t kNoiseMask = kNoiseSize - 1;

// Row by row, x fastest, the low byte of successive random values. Never freed.
const CImage8* BuildNoiseImage()
{
    CImage8* image = new CImage8(kNoiseSize, kNoiseSize);
    if (image->m_width != kNoiseSize || image->m_height != kNoiseSize) {
        delete image;
        return nullptr;
    }
    for (int32_t y = 0; y < kNoiseSize; ++y) {
        TPixel8* row = image->PixelPtr(0, y);
        for (int32_t x = 0; x < kNoiseSize; ++x)
            row[x].m_v = static_cast<uint8_t>(Rand() & 0xFF);
    }
    return image;
}

const CImage8* GetNoiseImage()
{
    static std::once_flag s_once;
    static const CImage8* s_image = nullptr;
    // Runs once even if the build gives null; GetNoise then answers 0 from there on.
    std::call_once(s_once, [] { s_image = BuildNoiseImage(); });
    return s_image;
}

} // namespace

uint8_t GetNoise(int32_t x, int32_t y)
{
    const CImage8* image = GetNoiseImage();
    if (image == nullptr)
        return 0;
    return image->PixelPtrConst(x & kNoiseMask, y & kNoiseMask)->m_v;
}

} // namespace vask
