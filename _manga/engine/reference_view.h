// The reference image viewer's engine: a private canvas engine with its own
// canvas controller, document and view, so that a reference picture is
// loaded, composited, zoomed, rotated and hit-tested by the same code as a
// canvas while nothing of it reaches the process-wide engine, its documents
// or its undo history. The hand tool is the only tool; grid, pixel grid and
// rulers are off. Ten path slots; slot 1 holds the shown picture. GUI thread.
#pragma once

#include "_manga/core/wstring.h"

#include <array>
#include <cstdint>

namespace vask {

class CMangaCanvas;
class CMangaEngine;

class CReferenceView {
public:
    static constexpr int32_t kSlotCount = 10;

    CReferenceView();
    ~CReferenceView();
    CReferenceView(const CReferenceView&) = delete;
    CReferenceView& operator=(const CReferenceView&) = delete;

    CMangaEngine* GetEngine() const { return m_engine; }
    CMangaCanvas* GetCanvas() const { return m_canvas; }

    // Slots 1..kSlotCount; other numbers give an empty path and store nothing.
    const WString& GetPath(int32_t slot) const;
    void SetPath(int32_t slot, const WString& path);
    // Slot 1 names the shown picture.
    bool HasImage() const { return !m_paths[0].empty(); }

    // Slot 1 emptied; a blank 100 x 100 document of one 32-bit layer at 600 dpi.
    void Clear();
    // One zoom step about the view centre.
    void ZoomIn();
    void ZoomOut();
    // The whole (rotated) document centred in the view; nothing while the
    // view is narrower or lower than 10 pixels.
    void Fit();
    // View angle in radians, kept within 0..2 pi.
    double GetAngle() const;
    void SetAngle(double radians);

    // A mouse press, move and release (view pixels) with the hand tool: a
    // drag pans. MouseMove tells whether the pointer was down.
    void MouseDown(int32_t x, int32_t y);
    bool MouseMove(int32_t x, int32_t y);
    void MouseUp(int32_t x, int32_t y);
    // Wheel deltas summed to steps of 120: negative zooms in, positive out.
    void Wheel(int32_t delta);
    // The composite pixel under the view point over opaque white
    // (0xAARRGGBB, alpha 0xFF); false outside the document.
    bool PickColor(int32_t x, int32_t y, uint32_t& color) const;

private:
    // The document's one layer filled with the view background colour.
    void FillBlank();

    CMangaEngine* m_engine;
    CMangaCanvas* m_canvas;
    std::array<WString, kSlotCount> m_paths;
};

} // namespace vask
