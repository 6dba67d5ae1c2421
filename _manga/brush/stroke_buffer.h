// The tiled work images a stroke is drawn into before it reaches the layer.
// Dab renderers paint coverage or colour into them, area application combines
// them with the layer, and the pre-stroke backup copies layer cells into some
// of them, so that any rectangle of the layer can be rebuilt from the
// document's working copy and these images at any moment of a stroke.
//
// Every image reads 0 where nothing was painted. The blur images have the
// size of the current layer (layer coordinates); all others have the size of
// the document (document coordinates). The content is transient: it is never
// saved, copied with the document or put into undo records.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CStrokeBuffer {
public:
    static constexpr int kBlockCount = 3;
    static constexpr int kColorImageCount = 4;

    // Every image 0 x 0, without tiles.
    CStrokeBuffer();
    CStrokeBuffer(const CStrokeBuffer&) = delete;
    CStrokeBuffer& operator=(const CStrokeBuffer&) = delete;

    // Sizes (and so empties) every document-sized image; the liquify pair only
    // when the size differs from the liquify image's, else it keeps its content.
    void Resize(int32_t width, int32_t height);
    // Sizes (and so empties) the three blur images.
    void ResizeLayerImages(int32_t width, int32_t height);
    // Empties every document-sized image except the edge and liquify pairs,
    // and those too when asked.
    void Clear(bool clearEdgePair, bool clearLiquify);
    void ClearLayerImages();
    void ClearEdgePair();
    // Bytes held by the present tiles of all images.
    uint64_t GetMemoryUsage() const;

    // Pen coverage (1-, 8- and 32-bit targets), dot pen, copy stamp, script mode 1.
    CImageTile8 m_coverage8;
    // Script colour mode and roller on 32-bit targets; edge scratch on 32-bit targets.
    CImageTile32 m_color32;
    // Edge brushes: outer disc (fore colour) and inner disc (back colour).
    CImageTile8 m_edgeOuter8;
    CImageTile8 m_edgeInner8;
    // Liquify displacements, and their state when the current liquify edit began.
    CImageTile64 m_liquify64;
    CImageTile64 m_liquifyBase64;
    // 16-bit coverage of unified block 0..2; index 0 also the 16-bit pen, air
    // and erase coverage and the 16-bit backup of 8- and 16-bit layers.
    CImageTile16 m_coverage16[kBlockCount];
    // 64-bit colour of unified block 0..2; index 0 also the wet, bitmap,
    // scatter and 64-bit backup image; index 3 the blurred backup image.
    CImageTile64 m_color64[kColorImageCount];
    // Composition images of a multi-block unified brush, per target depth.
    CImageTile1 m_unified1;
    CImageTile8 m_unified8;
    CImageTile16 m_unified16;
    CImageTile32 m_unified32;
    CImageTile64 m_unified64;
    // Blurred copies of the working copy for the blur brush (layer-sized).
    CImageTile64 m_blur64;
    CImageTile32 m_blur32;
    CImageTile8 m_blur8;

private:
    // Applies op to every document-sized image but the liquify pair (and but
    // the edge pair unless withEdges), in the order resizing and clearing walk them.
    // TSelf is this class, const or not.
    template <class TSelf, class TOp>
    static void ForEachWorkImage(TSelf& self, bool withEdges, TOp op);
};

} // namespace vask
