/*
 * Turns tip and texture files into the images a brush draws with, and attaches them to its tip
 * blocks. A load goes from the brush's type to its blocks and on to the file's extension, which
 * picks project rendering or plain decoding. A tip ends in TTipImageCache::SetSlot, which builds
 * the colour and ink pyramids before the entry becomes visible; a texture ends in a source and
 * working image pair. Blocks hold raw pointers into the set, so the set must outlive their use or
 * be exchanged through RepointBrushImages. While drawing, ChooseTipLevel gives the pyramid level
 * for a scale.
 */
#include "_manga/brush/brush_images.h"

#include "_manga/brush/brush_info.h"
#include "_manga/core/file_path.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/profiling.h"
#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/format/psd_layout.h"
#include "_manga/image/blt.h"
#include "_manga/format/image_load.h"
#include "_manga/pixel/blend.h"
#include "_manga/project/project_brush_images.h"
#include "_manga/resample/resize.h"
#include "_manga/brush/brush_script_host.h"

#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace vask {

namespace {

// Profiling slots of the loads.
constexpr int kProbeFileRead = 87;
constexpr int kProbeFileEntry = 88;
constexpr int kProbeProjectRender = 89;
constexpr int kProbeProjectEntry = 90;

constexpr int32_t kTextureResetSide = 32;
constexpr uint8_t kTextureResetValue = 128;

const char16_t kProjectExt[] = u".kzp";
const char16_t kPngExt[] = u".png";
const char16_t kPsdExt[] = u".psd";

// The size an image file's header declares, when it tells: the PSD header
// for ".psd" files (read by the PSD reader, which Qt cannot size; the reader
// sizes its image from the header whatever the signature), else what Qt's
// image reader finds.
QSize ProbeImageFileSize(const WString& path)
{
    // Whatever fails here, the result is an invalid QSize of -1 x -1, which passes an upper size
    // check; the caller must check the decoded image as well.
    if (GetFileExtLower(path) != kPsdExt)
        return QImageReader(ToQString(path)).size();
    CFile file;
    TPsdHeader header;
    if (!file.OpenRead(path) || !ReadPsdHeader(file, header))
        return QSize();
    return QSize(header.m_width, header.m_height);
}

// A 1 x 1 level keeps a quarter of its alpha (or value) at the next level.
uint32_t QuarterOf(uint32_t value)
{
    // Integer arithmetic rounds down, so repeated quartering reaches zero: 255 gives 63, then 15,
    // 3 and 0.
    return value * 25 / 100;
}

// ceil(side / 2), at least 1.
int32_t HalfSide(int32_t side)
{
    // Rounding up keeps an odd last row or column: a side of 5 goes to 3, 2, 1 and then stays at
    // 1.
    return std::max(1, (side + 1) / 2);
}

// The next smaller level of an image: a 1 x 1 level keeps a quarter of its
// alpha (colour) or value (ink); any other is area-averaged.
void ReduceLevel(CImage32& dst, const CImage32& src)
{
    dst.Resize(HalfSide(src.m_width), HalfSide(src.m_height));
    dst.Fill(TPixel32{0});
    // Averaging one pixel into one pixel would change nothing, so the tip would stop fading as it
    // shrinks. Cutting the alpha to a quarter stands for halving both sides; the colour bits stay
    // as they are.
    if (src.m_width == 1 && src.m_height == 1) {
        const uint32_t v = src.GetPixel(0, 0).m_v;
        dst.SetPixel(0, 0, TPixel32{(v & 0x00FFFFFFu) | QuarterOf(v >> 24) << 24});
        return;
    }
    Resize(dst, src, RESIZE_AREA, nullptr);
}

void ReduceLevel(CImage8& dst, const CImage8& src)
{
    dst.Resize(HalfSide(src.m_width), HalfSide(src.m_height));
    dst.Fill(TPixel8{0});
    // Ink has no alpha, so the value itself takes the fade that the colour version puts into its
    // alpha.
    if (src.m_width == 1 && src.m_height == 1) {
        dst.SetPixel(0, 0, TPixel8{static_cast<uint8_t>(QuarterOf(src.GetPixel(0, 0).m_v))});
        return;
    }
    Resize(dst, src, RESIZE_AREA, nullptr);
}

// Each level is reduced from the one before it, not from the base, so a step reads only about four
// times the pixels it writes. A 100 x 40 base gives 50 x 20, 25 x 10, 13 x 5 and so on, and all
// ten levels are made even after 1 x 1 is reached.
template <class TImage>
void BuildLevels(const TImage& base, std::unique_ptr<TImage> (&levels)[TTipImage::kLevelCount])
{
    const TImage* previous = &base;
    for (std::unique_ptr<TImage>& level : levels) {
        level.reset(new TImage());
        ReduceLevel(*level, *previous);
        previous = level.get();
    }
}

// The ink of a colour image; tells whether any pixel is not opaque.
bool BuildInk(CImage8& ink, const CImage32& color)
{
    bool transparent = false;
    ink.Resize(color.m_width, color.m_height);
    for (int32_t y = 0; y < color.m_height; ++y) {
        for (int32_t x = 0; x < color.m_width; ++x) {
            const uint32_t v = color.GetPixel(x, y).m_v;
            if ((v >> 24) != 0xFF)
                transparent = true;
            // Starting each pixel from opaque white lets coverage count as ink: a fully
            // transparent pixel leaves the white and gives 0, whatever colour is stored under its
            // alpha.
            uint32_t over = 0xFFFFFFFFu;
            BlendNormal32(over, v, 255);
            ink.SetPixel(x, y, TPixel8{static_cast<uint8_t>(255 - GetLuminance(TPixel32{over}))});
        }
    }
    return transparent;
}

// The tag is 0 because an image file has no layers to tell apart. The timer covers building the
// pyramids, which is measured apart from reading the file.
void SetFileSlot(TTipImageCache& cache, const CImage32& image, const WString& path, int32_t slot)
{
    GetProfileTimer().Start(kProbeFileEntry);
    cache.SetSlot(image, path, slot, 0);
    GetProfileTimer().Stop(kProbeFileEntry);
}

// A classic brush's tip file into the cache: an image file into slot 0, or
// every painted layer of a project file from slot 0 on.
bool LoadTipFile(TTipImageCache& cache, const WString& path, int32_t brushType)
{
    // Tips of the previous brush in slots 1 to 63 must go first, or they would still count in the
    // cycle and in the relative sizes. Slot 0 survives, so after a failed read it still shows its
    // earlier image.
    cache.ClearSlots();
    if (GetFileExtLower(path) == kProjectExt)
        return LoadProjectTipImages(cache, path, brushType);
    CImage32 image;
    if (!ReadImageFile(image, path, true))
        return false;
    SetFileSlot(cache, image, path, 0);
    return true;
}

// A unified tip named by a project file: its layer rendered at the canvas size.
bool LoadProjectTip(TTipImageCache& cache, TBrushTip& tip, const WString& path, int32_t slot)
{
    CImage32 image;
    uint32_t layerCount = 0;
    GetProfileTimer().Start(kProbeProjectRender);
    // A negative layer index skips the render, and the image and layer count stay empty.
    const bool rendered = tip.m_layerIndex >= 0 && LoadProjectLayerImage(image, path, tip.m_layerIndex, layerCount);
    GetProfileTimer().Stop(kProbeProjectRender);
    // The count is widened to 64 bits so that the comparison with a signed index is a signed one.
    // The index must lie in 0..layerCount - 1; with 3 layers, index 3 fails.
    if (!rendered || tip.m_layerIndex >= static_cast<int64_t>(layerCount))
        return false;
    // The count is capped before the cast, as a larger unsigned value would not fit the signed
    // field.
    tip.m_layerCount = static_cast<int32_t>(std::min<uint32_t>(layerCount, INT32_MAX));
    GetProfileTimer().Start(kProbeProjectEntry);
    cache.SetSlot(image, path, slot, tip.m_layerIndex);
    GetProfileTimer().Stop(kProbeProjectEntry);
    return true;
}

// One bmp tip of a unified block into its slot; an empty name gives a
// transparent placeholder.
bool LoadBlockTip(TTipImageCache& cache, TBrushTip& tip, int32_t slot)
{
    // The placeholder keeps the slot occupied. With an empty slot, GetImage would fall back to
    // slot 0 and draw another tip's image in its place.
    if (tip.m_file.empty()) {
        CImage32 empty(1, 1);
        empty.Fill(TPixel32{0});
        cache.SetSlot(empty, WString(), slot, 0);
        return true;
    }
    // The bitmap path is resolved before the extension is looked at, so a project tip and an image
    // tip go through the same lookup.
    const WString path = GetBrushBitmapPath(tip.m_file, false);
    if (GetFileExtLower(path) == kProjectExt)
        return LoadProjectTip(cache, tip, path, slot);
    CImage32 image;
    if (!ReadImageFile(image, path, true))
        return false;
    SetFileSlot(cache, image, path, slot);
    return true;
}

// The tip images of block i into cache i, attached to the block.
bool LoadBlockTips(TBrushImages& images, CBrushInfo& brush, int32_t i)
{
    TTipImageCache& cache = images.m_tips[i];
    TUnifiedTip& block = brush.m_unified.m_blocks[i];
    cache.ClearSlots();
    block.SetImageCache(&cache);
    bool loaded = true;
    for (int32_t j = 0; j < block.GetTipCount(); ++j) {
        TBrushTip& tip = block.m_tips[static_cast<size_t>(j)];
        if (tip.IsKindBmp() && !LoadBlockTip(cache, tip, j))
            loaded = false;
    }
    return loaded;
}

// Block i's texture images back to 32 x 32 mid-grey, the block without texture.
void ResetTexture(TBrushImages& images, CBrushInfo& brush, int32_t i)
{
    // The images change in place and keep their addresses. The block is detached at the end, so a
    // load that gives up afterwards leaves it without a texture, not with a stale one.
    CImage8& source = images.m_textureSources[i];
    source.Resize(kTextureResetSide, kTextureResetSide);
    source.Fill(TPixel8{kTextureResetValue});
    images.m_textureWorks[i].Copy(source);
    brush.m_unified.m_blocks[i].SetTextureImages(nullptr, nullptr);
}

// Block i's texture from a project file in the texture folder.
bool ResetAndLoadBrushTexture(TBrushImages& images, CBrushInfo& brush, int32_t i)
{
    ResetTexture(images, brush, i);
    return LoadBrushTexture(brush, i, images.m_textureSources[i], images.m_textureWorks[i], GetBrushTextureFolder());
}

// Block i's texture from a PNG file in the texture folder.
bool LoadPngTexture(TBrushImages& images, CBrushInfo& brush, int32_t i)
{
    ResetTexture(images, brush, i);
    // Textures pass false and so have no side limit, which is why the resize and the copy below
    // are both checked.
    CImage32 image;
    if (!ReadImageFile(image, GetBrushTexturePath(brush.m_unified.m_blocks[i].m_textureFile, false), false))
        return false;
    CImage8& source = images.m_textureSources[i];
    if (!source.Resize(image.m_width, image.m_height))
        return false;
    // The blit at full opacity converts the 32-bit pixels into the 8-bit source.
    TPaintContext8 copy;
    copy.m_op = PAINT_COPY;
    copy.m_opacity = 255;
    BltWhole(copy, source, 0, 0, image);
    if (!images.m_textureWorks[i].Copy(source))
        return false;
    // Attached only once both images are complete; each earlier return leaves the block detached
    // by ResetTexture.
    brush.m_unified.m_blocks[i].SetTextureImages(&source, &images.m_textureWorks[i]);
    return true;
}

// A unified block's texture, chosen by the file's extension.
bool LoadBlockTexture(TBrushImages& images, CBrushInfo& brush, int32_t i)
{
    const WString ext = GetFileExtLower(brush.m_unified.m_blocks[i].m_textureFile);
    if (ext == kProjectExt)
        return ResetAndLoadBrushTexture(images, brush, i);
    if (ext == kPngExt)
        return LoadPngTexture(images, brush, i);
    // Any other extension, an empty name included, means no texture and counts as success.
    ResetTexture(images, brush, i);
    return true;
}

bool LoadClassicImages(TBrushImages& images, CBrushInfo& brush)
{
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    // Detached first, so a brush type without a tip image does not keep the cache of an earlier
    // load.
    block.SetImageCache(nullptr);
    bool tipLoaded = true;
    if (brush.UsesTipImage()) {
        const WString path = GetBrushBitmapPath(brush.GetFirstTip(0).m_file, false);
        tipLoaded = LoadTipFile(images.m_tips[0], path, brush.GetType());
        // Attached even when the file failed, since slot 0 still holds an entry that can be drawn.
        block.SetImageCache(&images.m_tips[0]);
    }
    // Both results are kept in variables and joined at the end, so a failed tip does not skip the
    // texture or the script parameters.
    const bool textureLoaded = ResetAndLoadBrushTexture(images, brush, 0);
    ReadBrushScriptParams(brush, false, false);
    return tipLoaded && textureLoaded;
}

bool LoadUnifiedImages(TBrushImages& images, CBrushInfo& brush, bool textures)
{
    bool loaded = true;
    for (int32_t i = 0; i < TBrushImages::kBlockCount; ++i) {
        // A disabled block is passed over entirely: its cache, texture images and pointers stay as
        // they were.
        if (!brush.m_unified.m_blocks[i].IsEnabled())
            continue;
        if (!LoadBlockTips(images, brush, i))
            loaded = false;
        if (textures && !LoadBlockTexture(images, brush, i))
            loaded = false;
    }
    return loaded;
}

} // namespace

bool ReadImageFile(CImage32& image, const WString& path, bool tip)
{
    if (tip) {
        const QSize size = ProbeImageFileSize(path);
        // An unknown size of -1 x -1 passes, so a file whose header tells nothing is still tried.
        // A 9000 x 100 tip stops here without being decoded.
        if (size.width() > kMaxTipSide || size.height() > kMaxTipSide)
            return false;
    }
    int32_t dpi = 0;
    int32_t depth = 0;
    GetProfileTimer().Start(kProbeFileRead);
    const bool read = LoadImageFile(image, path, dpi, depth);
    GetProfileTimer().Stop(kProbeFileRead);
    // The limit is tested again on the decoded image, which catches files whose size could not be
    // probed.
    return read && (!tip || (image.m_width <= kMaxTipSide && image.m_height <= kMaxTipSide));
}

const CImage32& TTipImage::GetColorLevel(int32_t level) const
{
    // A level outside 1..10 gives the full image. Inside the range the reduction must exist, as
    // the pointer is followed unchecked; HasLevel tells, and entries made by SetSlot have them
    // all.
    return level >= 1 && level <= kLevelCount ? *m_colorLevels[level - 1] : m_color;
}

const CImage8& TTipImage::GetInkLevel(int32_t level) const
{
    return level >= 1 && level <= kLevelCount ? *m_inkLevels[level - 1] : m_ink;
}

bool TTipImage::HasLevel(int32_t level) const
{
    if (level == 0)
        return true;
    return level >= 1 && level <= kLevelCount && m_colorLevels[level - 1] && m_inkLevels[level - 1];
}

TTipImageCache::TTipImageCache()
{
    CImage32 empty(1, 1);
    empty.Fill(TPixel32{0});
    SetSlot(empty, WString(), 0, 0);
}

// The entry is built apart and then swapped in whole, so caches that share the old one keep it
// unchanged. The ink pyramid is reduced from the full-size ink, not from the colour levels.
void TTipImageCache::SetSlot(const CImage32& image, const WString& name, int32_t index, int32_t tag)
{
    if (index < 0 || index >= kSlotCount)
        return;
    std::unique_ptr<TTipImage> entry(new TTipImage());
    entry->m_name = name;
    entry->m_tag = tag;
    entry->m_color.Copy(image);
    BuildLevels(entry->m_color, entry->m_colorLevels);
    entry->m_hasTransparency = BuildInk(entry->m_ink, entry->m_color);
    BuildLevels(entry->m_ink, entry->m_inkLevels);
    m_slots[index] = std::move(entry);
    Summarize();
}

void TTipImageCache::ClearSlots()
{
    // Starts at 1 because GetImage falls back on slot 0 and needs it filled.
    for (int32_t i = 1; i < kSlotCount; ++i)
        m_slots[i].reset();
    Summarize();
}

void TTipImageCache::Summarize()
{
    m_count = 0;
    // Starting at 1 keeps the divisor in GetRelativeSize from being zero.
    m_largest = 1;
    for (const std::shared_ptr<const TTipImage>& slot : m_slots) {
        if (!slot)
            continue;
        ++m_count;
        m_largest = std::max({m_largest, slot->m_color.m_width, slot->m_color.m_height});
    }
}

const TTipImage* TTipImageCache::GetImage(int32_t index, double& relativeSize) const
{
    // The index is replaced before the size is taken, so the size belongs to the image returned.
    // The pointer is borrowed from the slot and may end when the slot is replaced.
    if (index < 0 || index >= kSlotCount || !m_slots[index])
        index = 0;
    relativeSize = GetRelativeSize(index);
    return m_slots[index].get();
}

const TTipImage* TTipImageCache::GetImageCyclic(int32_t index, double& relativeSize) const
{
    const int32_t count = CountImages();
    // With 3 images, index 7 gives slot 1. A negative index leaves a remainder of zero or below,
    // which ends at slot 0.
    const int32_t wrapped = count > 0 ? index % count : 0;
    return GetImage(wrapped, relativeSize);
}

double TTipImageCache::GetRelativeSize(int32_t index) const
{
    if (index < 0 || index >= kSlotCount || !m_slots[index])
        return 1.0;
    const CImage32& color = m_slots[index]->m_color;
    // With tips of 100 x 50 and 400 x 200 in the cache, the first gives 0.25 and the second 1.0.
    return static_cast<double>(std::max(color.m_width, color.m_height)) / m_largest;
}

int32_t TTipImageCache::CountImages() const
{
    return m_count;
}

TBrushImages::TBrushImages()
{
    for (int32_t i = 0; i < kBlockCount; ++i) {
        m_textureSources[i].Resize(1, 1);
        m_textureWorks[i].Resize(1, 1);
    }
}

bool TakeBrushImages(TBrushImages& to, const TBrushImages& from, CBrushInfo& brush)
{
    // Pointers move first, so that a failed copy below can find the affected blocks by their new
    // addresses in `to`.
    RepointBrushImages(brush, from, to);
    bool copied = true;
    for (int32_t i = 0; i < TBrushImages::kBlockCount; ++i) {
        to.m_tips[i] = from.m_tips[i];
        if (to.m_textureSources[i].Copy(from.m_textureSources[i]) && to.m_textureWorks[i].Copy(from.m_textureWorks[i]))
            continue;
        copied = false;
        for (TUnifiedTip& block : brush.m_unified.m_blocks) {
            // Source and working image are dropped together even if only one copy failed, so no
            // block is left with half a pair. All blocks are searched, since a block may point at
            // any index.
            if (block.m_textureSource == &to.m_textureSources[i] || block.m_textureWork == &to.m_textureWorks[i]) {
                block.m_textureSource = nullptr;
                block.m_textureWork = nullptr;
            }
        }
    }
    return copied;
}

void RepointBrushImages(CBrushInfo& brush, const TBrushImages& from, TBrushImages& to)
{
    // Only addresses are compared, so blocks that point elsewhere or nowhere are untouched. Each
    // index is tried against each block because nothing here ties block i to image i.
    for (int32_t i = 0; i < TBrushImages::kBlockCount; ++i) {
        for (TUnifiedTip& block : brush.m_unified.m_blocks) {
            if (block.GetImageCache() == &from.m_tips[i])
                block.SetImageCache(&to.m_tips[i]);
            if (block.m_textureSource == &from.m_textureSources[i])
                block.m_textureSource = &to.m_textureSources[i];
            if (block.m_textureWork == &from.m_textureWorks[i])
                block.m_textureWork = &to.m_textureWorks[i];
        }
    }
}

bool LoadBrushImages(TBrushImages& images, CBrushInfo& brush)
{
    // Textures of a unified brush are left alone here, both the images and the blocks' pointers to
    // them.
    if (brush.IsUnified())
        return LoadUnifiedImages(images, brush, false);
    return LoadClassicImages(images, brush);
}

bool LoadBrushImagesFull(TBrushImages& images, CBrushInfo& brush)
{
    if (brush.IsUnified())
        return LoadUnifiedImages(images, brush, true);
    return LoadClassicImages(images, brush);
}

bool LoadUnifiedTipImages(TBrushImages& images, CBrushInfo& brush)
{
    // Unlike LoadUnifiedImages this also loads disabled blocks, and attaches a cache to each of
    // the three.
    for (int32_t i = 0; i < TBrushImages::kBlockCount; ++i)
        LoadBlockTips(images, brush, i);
    return true;
}

int32_t ChooseTipLevel(double scale)
{
    // The bounds are exclusive: 0.3 gives level 1, while exactly 0.25 falls through to level 2.
    // Zero and negative scales end at level 10.
    if (scale > 0.5)
        return 0;
    // Level n holds scales above 0.5^(n + 1); halving keeps each bound exact.
    double bound = 0.25;
    for (int32_t level = 1; level < TTipImage::kLevelCount; ++level, bound *= 0.5) {
        if (scale > bound)
            return level;
    }
    return TTipImage::kLevelCount;
}

} // namespace vask
