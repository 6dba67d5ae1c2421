// The flat render behind the Rasterize command: the visible canvas in one
// output depth, limited to the selection when there is one, otherwise with
// an optional crop-mark margin or fitted to the comic guide's frame. Nothing
// in the source document changes and nothing is recorded.
#pragma once

#include "_manga/image/image_tile.h"

#include <cstdint>

namespace vask {

class CMangaDoc;
class CMangaEdit;

struct TRasterizeRequest {
    // Output modes and margin modes.
    enum : int32_t { kOutput64 = 5, kOutputGrey = 2, kOutputMono = 1 };
    enum : int32_t { kMarginNone = 0, kMarginCropMarks = 1, kMarginOuterFrame = 2, kMarginInnerFrame = 3 };

    // The request's own images; out64 may point elsewhere.
    TRasterizeRequest() : m_out64(&m_own64) {}
    TRasterizeRequest(const TRasterizeRequest&) = delete;
    TRasterizeRequest& operator=(const TRasterizeRequest&) = delete;

    // Passed to the compositor as its first three option bytes (forced
    // mono, no halftone, text left out).
    uint8_t m_option1 = 0;
    uint8_t m_option2 = 0;
    uint8_t m_option3 = 0;
    // 5 64-bit colour, 2 8-bit grey, 1 one bit, any other 32-bit colour.
    int32_t m_outputMode = 0;
    // 0 none, 1 crop marks with a 2 cm margin, 2 / 3 fitted to the comic
    // guide's outer / inner frame (not for a spread).
    int32_t m_marginMode = 0;
    // Receives the render in mode 5; not owned.
    CImageTile64* m_out64;
    // The render in every other mode; emptied after the conversion of modes 2 and 1.
    CImageTile32 m_out32{0, 0};
    CImageTile8 m_out8{0, 0};
    CImageTile1 m_out1{0, 0};

private:
    CImageTile64 m_own64{0, 0};
};

void RenderRasterized(CMangaEdit* edit, TRasterizeRequest& request);
// The destination takes the source's dpi and a hidden copy of its comic guide.
void CopyDocumentPrintSettings(CMangaEdit* edit, CMangaDoc* destination);

} // namespace vask
