/*
 * Keeps a chain from mask image to reduction levels to thumbnail. The thumbnail is sampled from
 * one of the levels, so both update methods bring the levels up to date first and draw it last.
 * The pyramid code gets the mask image as level 0 through GetImagePyramid. SetSize, ResizeLevels
 * and Clear stop before the thumbnail, which keeps its old picture until it is updated or cleared.
 */
#include "_manga/layer/layer_mask.h"

#include "_manga/layer/layer_doc.h"
#include "_manga/layer/bitmap_fit.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/reduction_levels.h"
#include "_manga/resample/resize.h"

#include <functional>

namespace vask {

CLayerMask::CLayerMask()
    : m_doc(nullptr), m_enabled(1), m_ofsX(0), m_ofsY(0), m_image(0, 0)
{
    AllocatePyramidLevels<CImageTile16>(m_levels);
}

CLayerMask::~CLayerMask()
{
    FreePyramidLevels<CImageTile16>(m_levels);
}

bool CLayerMask::IsOfsTileAligned() const
{
    return m_ofsX % 128 == 0 && m_ofsY % 128 == 0;
}

void CLayerMask::SetSize(int32_t w, int32_t h)
{
    m_image.Resize(w, h);
    ResizeLevels();
}

namespace {

int32_t GetThumbSize(const CMangaDoc* doc)
{
    static const CMangaSettings s_defaults;
    const CMangaSettings* settings = doc != nullptr ? GetLayerDocSettings(*doc) : nullptr;
    return (settings != nullptr ? *settings : s_defaults).m_thumbSize;
}

// Present tiles or non-zero tile values.
bool HasAnyContent(const CImageTile16& image)
{
    for (int32_t n = 0; n < image.m_tileCount; ++n) {
        if (image.m_tiles[n] != nullptr || image.m_uniform[n].m_v != 0)
            return true;
    }
    return false;
}

} // namespace

TTilePyramid CLayerMask::GetImagePyramid() const
{
    // Works on a copy of the level table, so m_levels keeps its own entry 0. The copy refers to
    // the same level images, which is why resizing or rebuilding through it reaches the mask's own
    // levels.
    TTilePyramid fromImage = m_levels;
    fromImage.m_levels[0] = const_cast<CImageTile16*>(&m_image);
    return fromImage;
}

void CLayerMask::ResizeLevels()
{
    ResizeMipmapLevels<CImageTile16>(GetImagePyramid());
}

void CLayerMask::RenderThumb(CImage16* target) const
{
    if (target == nullptr)
        return;
    const int64_t size = GetThumbSize(m_doc);
    const int64_t w = m_image.m_width;
    const int64_t h = m_image.m_height;
    if (w <= 0 || h <= 0 || size <= 0) {
        target->Resize(1, 1);
        target->Fill(TPixel16{0});
        return;
    }
    // The longer side gets the full size and the other is cut down: 3000 x 2000 at size 100 gives
    // 100 x 66. A very thin mask would come out at 0, hence the lower bound of 1 below.
    const int32_t tw = w < h ? static_cast<int32_t>(size * w / h) : static_cast<int32_t>(size);
    const int32_t th = w < h ? static_cast<int32_t>(size) : static_cast<int32_t>(size * h / w);
    target->Resize(tw < 1 ? 1 : tw, th < 1 ? 1 : th);
    // Looks for the first level no larger than the target and takes the one before it, so that the
    // resize shrinks. For a 4096 x 2048 mask and a 100 x 50 target, level 6 (64 x 32) is the first
    // to fit and level 5 (128 x 64) is read. The last level stands when none fits.
    int32_t level = TTilePyramid::kLevelCount - 1;
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        const double scale = 1.0 / static_cast<double>(1 << k);
        if (target->m_width >= w * scale && target->m_height >= h * scale) {
            level = k - 1;
            break;
        }
    }
    const CImageTile16* source = GetReductionLevel<CImageTile16>(GetImagePyramid(), level);
    if (source == nullptr || !HasAnyContent(*source)) {
        target->Fill(TPixel16{0});
        return;
    }
    Resize<CImage16, CImageTile16>(*target, *source, 0, 0, target->m_width, target->m_height, 3, nullptr);
}

void CLayerMask::UpdateThumb()
{
    RenderThumb(&m_thumb);
}

void CLayerMask::UpdateReductions()
{
    const TTilePyramid pyramid = GetImagePyramid();
    if (RebuildReductionLevels<CImageTile16>(pyramid))
        OptimizeReductionLevels<CImageTile16>(pyramid, 0, 0, m_image.m_width, m_image.m_height);
    UpdateThumb();
}

void CLayerMask::UpdateReductionsRect(const TRect& rect)
{
    UpdateReductionsRect(rect.x, rect.y, rect.w, rect.h);
}

void CLayerMask::UpdateReductionsRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    TTilePyramid pyramid = GetImagePyramid();
    pyramid.UpdateRectPixelwise16(x, y, w, h);
    OptimizeReductionLevels<CImageTile16>(pyramid, x, y, w, h);
    UpdateThumb();
}

void CLayerMask::CopyFrom(const CLayerMask& other)
{
    if (&other == this)
        return;
    // The levels and the thumbnail are rebuilt from the copied image, not copied. m_doc and
    // m_stream stay this mask's own, so the thumbnail size follows this mask's document.
    m_image.Copy(other.m_image);
    ResizeLevels();
    UpdateReductions();
    m_enabled = other.m_enabled;
    m_ofsX = other.m_ofsX;
    m_ofsY = other.m_ofsY;
}

void CLayerMask::Expand(int32_t top, int32_t bottom, int32_t left, int32_t right)
{
    if (top == 0 && bottom == 0 && left == 0 && right == 0)
        return;
    const auto resize = [this](int32_t w, int32_t h) { m_image.Resize(w, h); };
    // On failure the levels are left alone, as they still match the unchanged image.
    if (!ReplaceWithCopyAt(m_image, static_cast<int64_t>(m_image.m_width) + left + right,
                           static_cast<int64_t>(m_image.m_height) + top + bottom, left, top, resize))
        return;
    ResizeLevels();
    UpdateReductions();
}

void CLayerMask::Clear()
{
    m_image.Clear();
    for (int32_t k = 1; k < TTilePyramid::kLevelCount; ++k) {
        if (CImageTile16* level = m_levels.GetLevel<CImageTile16>(k))
            level->Clear();
    }
}

void CLayerMask::ClearThumb()
{
    m_thumb.Fill(TPixel16{0});
}

} // namespace vask
