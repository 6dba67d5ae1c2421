// The tiled work images in which a stroke is drawn before it reaches the
// layer; the document holds one by value. Every image's default value is 0.
// The blur images have the size of the current layer, all others the size of
// the document. For now the buffer is sized, emptied and measured; the brush
// engine draws into it.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CStrokeBuffer {
public:
    // Every image 0 x 0.
    CStrokeBuffer();
    CStrokeBuffer(const CStrokeBuffer&) = delete;
    CStrokeBuffer& operator=(const CStrokeBuffer&) = delete;

    // Sizes (and so empties) every document-sized image; the liquify pair
    // only when the size differs from its own, else it keeps its content.
    void Resize(int32_t width, int32_t height);
    // Sizes (and so empties) the three blur images.
    void ResizeLayerImages(int32_t width, int32_t height);
    // Empties every document-sized image but the edge and liquify pairs;
    // each flag adds its pair.
    void Clear(bool clearEdgePair, bool clearLiquify);
    // Empties the three blur images.
    void ClearLayerImages();
    // Bytes of the present tiles of every image.
    uint64_t GetMemoryUsage() const;

    CImageTile8 m_coverage8;
    CImageTile32 m_color32;
    CImageTile8 m_edgeOuter8;
    CImageTile8 m_edgeInner8;
    CImageTile64 m_liquify64;
    CImageTile64 m_liquifyBase64;
    CImageTile16 m_coverage16[3];
    CImageTile64 m_color64[4];
    CImageTile1 m_unified1;
    CImageTile8 m_unified8;
    CImageTile16 m_unified16;
    CImageTile32 m_unified32;
    CImageTile64 m_unified64;
    CImageTile64 m_blur64;
    CImageTile32 m_blur32;
    CImageTile8 m_blur8;

private:
    // Calls f on every document-sized image but the edge and liquify pairs.
    template <class TFunc>
    void ForEachStrokeImage(TFunc f);
};

} // namespace vask
