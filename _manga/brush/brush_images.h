// The images the brush environment keeps for the brush being drawn: one tip
// image cache per unified tip block and a texture source and working image
// per block, and their loading from the brush bitmap and brush texture
// folders. Tip files are image files or project files (".kzp"); textures are
// project files or, for unified brushes, PNG files. Every cached tip keeps
// ten halving reductions in colour and in grey (ink) for small dabs.
//
// Tip blocks point into a set without owning it; a new load replaces the
// entries and texture images in place, so every brush sharing the set sees
// the last load. Loads run on the caller's thread. A stroke takes a set of
// its own at its press (TakeBrushImages), so a load meanwhile leaves it be.
#pragma once

#include "_manga/core/wstring.h"
#include "_manga/image/image.h"

#include <cstdint>
#include <memory>

namespace vask {

class CBrushInfo;

// The largest side of a tip image: larger tip files fail to load and larger
// circle and path tips are not drawn.
constexpr int32_t kMaxTipSide = 8192;

// One cached tip image with its reductions.
struct TTipImage {
    static constexpr int kLevelCount = 10;

    // The file it came from; empty for placeholders.
    WString m_name;
    // The project layer it was rendered from; 0 for image files.
    int32_t m_tag = 0;
    // Some pixel has an alpha other than 0xFF.
    bool m_hasTransparency = false;
    CImage32 m_color;
    // Level k + 1 is m_color reduced to ceil(w / 2^(k+1)) x ceil(h / 2^(k+1)), at least 1 x 1.
    std::unique_ptr<CImage32> m_colorLevels[kLevelCount];
    // 255 minus the luminance of each colour pixel over opaque white.
    CImage8 m_ink;
    std::unique_ptr<CImage8> m_inkLevels[kLevelCount];

    // The colour or ink image of a level: 0 the image itself, 1..10 a reduction.
    const CImage32& GetColorLevel(int32_t level) const;
    const CImage8& GetInkLevel(int32_t level) const;
    // Level 0, or a level 1..10 whose colour and ink reductions exist.
    bool HasLevel(int32_t level) const;
};

// The level of a tip's pyramid to draw at scale (of level 0): 0 above 0.5,
// else the first level i of 1..9 with scale > 0.5^(i + 1), 10 when none; a
// level between one and two times the drawn size.
int32_t ChooseTipLevel(double scale);

// The tip images of one tip block: 64 slots, slot 0 always holding an entry
// (at first a 1 x 1 transparent placeholder). Nothing is evicted. A copy
// shares the entries: a load replaces an entry and never changes one, so
// the copy keeps the images it was taken with.
class TTipImageCache {
public:
    static constexpr int kSlotCount = 64;

    TTipImageCache();

    // Builds the entry of slot index from the image (replacing the old one);
    // an index outside 0..63 does nothing.
    void SetSlot(const CImage32& image, const WString& name, int32_t index, int32_t tag);
    // Empties slots 1 to 63.
    void ClearSlots();
    // The entry of the slot and its relative size; an index outside 0..63
    // or an empty slot gives slot 0 (with slot 0's relative size).
    const TTipImage* GetImage(int32_t index, double& relativeSize) const;
    // GetImage at index modulo the number of occupied slots.
    const TTipImage* GetImageCyclic(int32_t index, double& relativeSize) const;
    // The larger side of the slot's colour image over the largest side of
    // all occupied slots (at least 1); 1.0 for an empty slot or a bad index.
    double GetRelativeSize(int32_t index) const;
    int32_t CountImages() const;

private:
    // Counts the occupied slots and finds their largest side, after every change of a slot.
    void Summarize();

    std::shared_ptr<const TTipImage> m_slots[kSlotCount];
    int32_t m_count = 0;
    // The largest side of the occupied slots' colour images, at least 1.
    int32_t m_largest = 1;
};

struct TBrushImages {
    static constexpr int kBlockCount = 3;

    TBrushImages();
    TBrushImages(const TBrushImages&) = delete;
    TBrushImages& operator=(const TBrushImages&) = delete;

    TTipImageCache m_tips[kBlockCount];
    CImage8 m_textureSources[kBlockCount];
    CImage8 m_textureWorks[kBlockCount];
};

// A stroke's own set at its press: the tip caches copied (their entries
// shared), the textures copied, and the brush's blocks that pointed into
// `from` pointed into `to`; false when a texture copy failed for memory
// (the brush's blocks then keep no texture of `from`).
bool TakeBrushImages(TBrushImages& to, const TBrushImages& from, CBrushInfo& brush);
// Points the brush's blocks that use `from`'s tip caches and textures at `to`'s.
void RepointBrushImages(CBrushInfo& brush, const TBrushImages& from, TBrushImages& to);

// Reads a tip (tip true) or texture image file as 32 bits by its extension.
// A tip larger than kMaxTipSide on a side fails, before decoding when its
// header tells the size (PSD files included).
bool ReadImageFile(CImage32& image, const WString& path, bool tip);

// Loads the brush's tip images (and, for classic brushes, block 0's texture
// and the script's parameters) into the set and attaches them to the brush;
// false when a named file failed. Unified brushes load the tips of their
// enabled blocks.
bool LoadBrushImages(TBrushImages& images, CBrushInfo& brush);
// As LoadBrushImages; a unified brush also loads its enabled blocks' textures.
bool LoadBrushImagesFull(TBrushImages& images, CBrushInfo& brush);
// The tip images of all three blocks of a unified brush, failures ignored.
bool LoadUnifiedTipImages(TBrushImages& images, CBrushInfo& brush);

} // namespace vask
