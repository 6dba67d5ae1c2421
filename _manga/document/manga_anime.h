// The animation settings of a document: animation mode, frame rate, the
// onion-skin options, the frame list and the onion-skin images of the frames
// before and after the current one.
//
// An animation is the ordinary layer stack read frame by frame: every
// top-level layer or folder is one frame, counted from the bottom. The frame
// number of a layer is the number of top-level layers below it, so a layer
// inside a folder has the frame number of its top-level folder.
//
// The frame list, the current frame and the onion images are derived state,
// rebuilt by the document's current-layer refresh while animation mode is on.
#pragma once

#include "_manga/image/image_tile.h"
#include "_manga/image/tile_pyramid.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaDoc;

class CMangaAnime {
public:
    static constexpr int32_t kOnionImages = 3;
    static constexpr int32_t kMinFps = 1;
    static constexpr int32_t kMaxFps = 120;

    // The defaults; every onion pyramid gets ten empty 1 x 1 levels and its
    // level 0 points at its onion image.
    explicit CMangaAnime(CMangaDoc* doc);
    ~CMangaAnime();
    CMangaAnime(const CMangaAnime&) = delete;
    CMangaAnime& operator=(const CMangaAnime&) = delete;

    CMangaDoc* GetDoc() const { return m_doc; }

    // ---- settings ----
    bool IsEnabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }
    bool IsShowNextPrev() const { return m_showNextPrev; }
    void SetShowNextPrev(bool on) { m_showNextPrev = on; }
    bool IsShowNextPrevLoop() const { return m_showNextPrevLoop; }
    void SetShowNextPrevLoop(bool on) { m_showNextPrevLoop = on; }
    bool IsBaseLayer() const { return m_baseLayer; }
    void SetBaseLayer(bool on) { m_baseLayer = on; }
    bool IsOnionByOpacity() const { return m_onionByOpacity; }
    void SetOnionByOpacity(bool on) { m_onionByOpacity = on; }
    int32_t GetFps() const { return m_fps; }
    // Stores fps clamped to 1..120 and returns what it stored.
    int32_t SetFps(int32_t fps);
    int32_t GetOnionCount() const { return m_onionCount; }
    // Stores count clamped to 1..3.
    void SetOnionCount(int32_t count);

    // ---- frames ----
    int32_t GetCurrentFrame() const { return m_currentFrame; }
    const std::vector<int32_t>& GetFrameList() const { return m_frameList; }
    void SetFrameList(const std::vector<int32_t>& list) { m_frameList = list; }
    // The number of top-level layers below the layer; -1 for an index outside the stack.
    int32_t GetFrameOfLayer(int32_t layerIndex) const;
    // The index of the top-level layer of that frame number; -1 when none.
    int32_t GetFrameLayer(int32_t frame) const;
    // The current frame becomes the layer's frame number; returns it.
    int32_t SetCurrentFrameFromLayer(int32_t layerIndex);
    // The layer's frame is the current one, or the base frame 0 while the
    // base layer option is on.
    bool IsInCurrentFrame(int32_t layerIndex) const;
    // The top-level index of every stack index from the bottom, each
    // appended unless equal to the value examined just before (the first is
    // compared with -1).
    std::vector<int32_t> BuildFrameList() const;
    // BuildFrameList; base is 0, or, while the base layer option is on and
    // there are two frames or more, the first entry, taken out of the list.
    std::vector<int32_t> GetFrameLayers(int32_t& base) const;
    // The frame after / before the current layer's in BuildFrameList; -1 at
    // the end of the list, with fewer than two frames or when the current
    // layer's frame is not listed.
    int32_t GetNextFrameLayer() const;
    int32_t GetPrevFrameLayer() const;

    // ---- onion skins ----
    // Rebuilds the onion images for the frame of the layer: image i - 1 of
    // each side shows the i-th frame before / after it (looping and stepping
    // over the base frame as the settings say).
    void UpdateOnionSkins(int32_t layerIndex);
    // Frame number frame into image and its levels; no such frame empties them.
    void UpdateOnionImage(int32_t frame, CImageTile8& image, TTilePyramid& pyramid);
    // Every tile dropped (the size kept), the levels refilled.
    void ClearOnionImage(CImageTile8& image, TTilePyramid& pyramid);
    // The top-level layer or folder rendered alone as grey ink (255 minus
    // luminance by alpha) or as its alpha; an invisible one gives 0 x 0.
    void RenderOnionImage(int32_t layerIndex, CImageTile8& image, TTilePyramid& pyramid);
    // The pyramid / image of the (i + 1)-th frame before / after the current
    // one; null for i outside 0..2.
    TTilePyramid* GetPrevPyramid(int32_t i);
    TTilePyramid* GetNextPyramid(int32_t i);
    CImageTile8* GetPrevImage(int32_t i);
    CImageTile8* GetNextImage(int32_t i);

private:
    // The entry after (step 1) or before (step -1) the current layer's frame.
    int32_t GetNeighbourFrameLayer(int32_t step) const;

    CMangaDoc* m_doc; // not owned
    bool m_enabled;
    bool m_showNextPrev;
    bool m_showNextPrevLoop;
    int32_t m_fps;
    int32_t m_onionCount;
    int32_t m_currentFrame;
    bool m_baseLayer;
    bool m_onionByOpacity;
    CImageTile8 m_prevImages[kOnionImages];
    CImageTile8 m_nextImages[kOnionImages];
    TTilePyramid m_prevPyramids[kOnionImages];
    TTilePyramid m_nextPyramids[kOnionImages];
    std::vector<int32_t> m_frameList;
};

} // namespace vask
