// The dashed outline of a selection: for each zoom level the unit edges
// between selected (non-zero) and unselected pixels of the selection mask or
// of one of its reduction levels, traced when a zoom first needs them and
// drawn into the view's 32-bit image as dashes of two colours, four pixels
// each, shifted by a growing phase. Zooms above 1/2 use the mask itself,
// zoom z in (2^-(k+1), 2^-k] reduction level k (1..9); 1/1024 and below draw
// nothing. The outline also tells whether there is a selection at all.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>
#include <vector>

namespace vask {

// One unit edge. vertical = 1: the left side of pixel (x, y); vertical = 0:
// the top side. x may equal the image width and y its height.
struct TOutlineEdge {
    int32_t x;
    int32_t y;
    uint8_t vertical;
};

struct TOutlineLevel {
    // The traced border of the source image, in its pixels; an edge may be
    // listed twice (the image border is found by two passes).
    std::vector<TOutlineEdge> m_edges;
    // Window rectangle outside which nothing is drawn.
    int32_t m_clipX = 0;
    int32_t m_clipY = 0;
    int32_t m_clipWidth = 99999;
    int32_t m_clipHeight = 99999;
    // Size of the traced image.
    int32_t m_sourceWidth = 0;
    int32_t m_sourceHeight = 0;
    // Added to every drawn position.
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    // Rotation of the edge positions in radians, window pixels per source
    // pixel, and the mirroring of the x offsets.
    double m_angle = 0;
    double m_scale = 1;
    uint8_t m_flip = 0;

    // Replaces the edges with the border of mask (pixels outside count as
    // unselected) and stores its size.
    void Build(CImageTile8& mask);
};

class CSelectOutline {
public:
    static constexpr int32_t kLevelCount = 10;

    CSelectOutline() = default;
    CSelectOutline(const CSelectOutline&) = delete;
    CSelectOutline& operator=(const CSelectOutline&) = delete;

    // The selection's image list: entry 0 the mask, entry k reduction level
    // k (1..10). Not owned.
    void SetSource(CImageTile8* const* source) { m_source = source; }
    // Whether the mask has a present tile or a tile of non-zero value.
    bool HasSelection() const;
    // Every level stale, no level chosen. The arguments are not used.
    void Invalidate(const CImageTile8* mask);
    void Invalidate(const CImageTile8* mask, int32_t x, int32_t y, int32_t w, int32_t h);
    void Invalidate(const void* any);
    // Empties every level's edges and chooses no level; the stale flags stay.
    void ClearEdges();
    // Chooses the level of the zoom: true when it is stale; false, with no
    // level chosen, when the zoom is too small.
    bool SelectLevel(double zoom);
    // Chooses the level, stores the drawing parameters in it and traces it when stale.
    void Prepare(int32_t offsetX, int32_t offsetY, double angle, double zoom, uint8_t flip);
    void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
    void SetClipSize(int32_t w, int32_t h);
    // Draws the chosen level (nothing when none or stale) with colour2 on
    // every second run of four dash positions, moved by (dx, dy).
    void Draw(CImage32& target, int32_t phase, uint32_t colour1, uint32_t colour2, int32_t dx, int32_t dy);
    TOutlineLevel& GetLevel(int32_t index) { return m_levels[index]; }
    const TOutlineLevel& GetLevel(int32_t index) const { return m_levels[index]; }
    // Every level's edges become a copy of the other's.
    void CopyEdgesFrom(const CSelectOutline& other);
    int32_t GetCurrentLevel() const { return m_current; }
    double GetZoom() const { return m_zoom; }

private:
    // The level for the zoom and its scale; -1 when too small.
    static int32_t ChooseLevel(double zoom, double& scale);

    CImageTile8* const* m_source = nullptr;
    TOutlineLevel m_levels[kLevelCount];
    uint8_t m_valid[kLevelCount] = {};
    double m_zoom = 1.0;
    int32_t m_current = -1;
};

} // namespace vask
