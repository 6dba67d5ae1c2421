#include "_manga/brush/dab_image.h"

#include "_manga/brush/brush_dab.h"
#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_images.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/dab_helpers.h"
#include "_manga/brush/dab_image_blit.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/brush/work_list.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/profiling.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace vask {

namespace {

constexpr int kProbePosition = 24;
constexpr int kProbeAllocation = 25;
constexpr int kProbeResampling = 26;
constexpr int32_t kBandRows = 128;

// The mip level whose image is never smaller than the dab and at most twice
// its size, with the scale for that level.
int32_t ChooseLevel(double& scale)
{
    const int32_t level = ChooseTipLevel(scale);
    // Times 2^level (a product by a power of two, exact): exactly the
    // division by 0.5^level.
    scale *= static_cast<double>(int64_t(1) << level);
    return level;
}

// The source turned the way the dab's mirror kind says, in copy (made only
// for a mirrored dab).
template <class TImage>
const TImage& MirroredSource(const TImage& source, int32_t mirror, std::optional<TImage>& copy)
{
    if (mirror != 1 && mirror != 2)
        return source;
    if (!copy.emplace().Copy(source))
        return source;
    if (mirror == 1)
        copy->FlipHorizontal();
    else
        copy->FlipVertical();
    return *copy;
}

// Dab images of up to this many pixel bytes are kept for the next dab.
constexpr uint64_t kMostSpareBytes = 64 * 1024;

// The image this thread's last dab gave back, or null.
template <class TImage>
std::unique_ptr<TImage>& SpareDabImage()
{
    static thread_local std::unique_ptr<TImage> spare;
    return spare;
}

template <class TImage>
void KeepSpareDabImage(std::unique_ptr<TImage>& image)
{
    if (image != nullptr && image->GetPixelBytes() <= kMostSpareBytes)
        SpareDabImage<TImage>() = std::move(image);
}

// A w x h image (this thread's spare when there is one: a spare of that size
// is taken without allocating), cleared to 0 when clear is set; null when it
// cannot be had.
template <class TImage>
std::unique_ptr<TImage> NewDabImage(int32_t w, int32_t h, bool clear)
{
    std::unique_ptr<TImage> image = std::move(SpareDabImage<TImage>());
    if (image == nullptr)
        image = std::make_unique<TImage>(w, h);
    else
        image->Resize(w, h);
    if (image->m_width != w || image->m_height != h)
        return nullptr;
    if (clear)
        image->Fill(typename TImage::TPixel{0});
    return image;
}

// Whether the transform of the item writes every pixel of its image: the
// bilinear and bicubic kinds write each pixel of every row they run, and
// they run unless the scale is 0; the nearest kind leaves the pixels that
// map outside the source.
bool WritesEveryPixel(const TTipBandItem& item)
{
    return item.m_kind != 0 && item.m_scale != 0.0;
}

// The rows of the image split into bands: H / 128 of them (at least 1, at
// most the worker count), each ceil(H / bands) rows, the last the rest.
void ResampleInBands(const TTipBandItem& whole, int32_t height)
{
    // The worker count is only asked for when there is more than one band to share.
    const int32_t wanted = height / kBandRows;
    const int32_t bands = wanted <= 1 ? 1 : std::min(wanted, GetThreadCount());
    if (bands == 1) {
        TTipBandItem item = whole;
        RunTipBand(item);
        return;
    }
    const int32_t rows = (height + bands - 1) / bands;
    std::vector<TTipBandItem> items;
    for (int32_t top = 0; top < height; top += rows) {
        TTipBandItem item = whole;
        item.m_band.y = top;
        item.m_band.h = std::min(rows, height - top);
        items.push_back(item);
    }
    ParallelForEachItem<TTipBandItem, RunTipBand>(items, nullptr);
}

void SetBandImages(TTipBandItem& item, CImage8& dst, const CImage8& src)
{
    item.m_dst8 = &dst;
    item.m_src8 = &src;
}

void SetBandImages(TTipBandItem& item, CImage32& dst, const CImage32& src)
{
    item.m_dst32 = &dst;
    item.m_src32 = &src;
}

template <class TImage>
bool Resample(const TImage& level, int32_t mirror, TTipBandItem& item, std::unique_ptr<TImage>& out, int32_t w,
              int32_t h)
{
    GetProfileTimer().Start(kProbeAllocation);
    out = NewDabImage<TImage>(w, h, !WritesEveryPixel(item));
    GetProfileTimer().Stop(kProbeAllocation);
    if (!out)
        return false;
    std::optional<TImage> mirrored;
    const TImage& source = MirroredSource(level, mirror, mirrored);
    item.m_srcCenterX = source.m_width / 2;
    item.m_srcCenterY = source.m_height / 2;
    GetProfileTimer().Start(kProbeResampling);
    SetBandImages(item, *out, source);
    ResampleInBands(item, h);
    GetProfileTimer().Stop(kProbeResampling);
    return true;
}

} // namespace

TDabImage::~TDabImage()
{
    KeepSpareDabImage(m_mask);
    KeepSpareDabImage(m_color);
}

bool BuildDabImage(const CBrushInfo& brush, const TDab& dab, const CBrushEngine& engine, bool maskMode,
                   TDabImage& out, bool measureOnly, bool smooth)
{
    double size = 0.0;
    double angle = 0.0;
    double scale = 0.0;
    const TTipImage* entry = GetDabTipEntry(size, angle, scale, brush, dab);
    if (entry == nullptr)
        return false;
    const int32_t level = smooth ? ChooseLevel(scale) : 0;
    if (!entry->HasLevel(level))
        return false;
    const CImage8& ink = entry->GetInkLevel(level);
    const CImage32& colour = entry->GetColorLevel(level);
    const int32_t srcW = maskMode ? ink.m_width : colour.m_width;
    const int32_t srcH = maskMode ? ink.m_height : colour.m_height;
    // Worked out once for the image's size and for its transform.
    const TTurn turn = GetTurn(angle);
    int32_t w = 0;
    int32_t h = 0;
    GetRotatedDabSize(srcW, srcH, scale, turn, w, h);
    if (!(w > 0 && h > 0 && w <= kMaxDabImageSide && h <= kMaxDabImageSide))
        return false;
    out.m_isMask = maskMode;
    out.m_width = w;
    out.m_height = h;
    GetProfileTimer().Start(kProbePosition);
    out.m_left = dab.m_x - w / 2.0;
    out.m_top = dab.m_y - h / 2.0;
    out.m_leftInt = TruncToInt32(out.m_left);
    out.m_topInt = TruncToInt32(out.m_top);
    out.m_offsetX = -(out.m_leftInt + engine.GetAreaOriginX());
    out.m_offsetY = -(out.m_topInt + engine.GetAreaOriginY());
    GetProfileTimer().Stop(kProbePosition);
    if (measureOnly || UseTriLinear(brush, dab.m_size))
        return true;
    TTipBandItem item;
    item.m_turn = turn;
    item.m_scale = scale;
    item.m_kind = dab.m_color != nullptr && dab.m_color->m_antiAlias != 0 ? 1 : 0;
    item.m_band = TRect(0, 0, w, h);
    item.m_offsetX = -(out.m_left - out.m_leftInt);
    item.m_offsetY = -(out.m_top - out.m_topInt);
    out.m_mask.reset();
    out.m_color.reset();
    if (maskMode)
        return Resample(ink, dab.m_mirror, item, out.m_mask, w, h);
    return Resample(colour, dab.m_mirror, item, out.m_color, w, h);
}

} // namespace vask
