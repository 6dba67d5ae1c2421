// The engine behind the gradient editor's list: one row per gradient of the
// application's list, each a thumbnail drawn with the current colours and
// kept in a small least-recently-used cache; presses select, vertical drags
// move a gradient, and the whole visible list is painted into its own image.
#pragma once

#include "_manga/gradient/gradient.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <cstdint>
#include <vector>

class QPainter;
class QScrollBar;

namespace vask {

class CBrushEnv;

class CGradientList {
public:
    CGradientList();

    // ScaleUI(30).
    static int32_t RowHeight();

    void SetSource(std::vector<CGradient>* gradients, QScrollBar* scrollBar);
    // Taken only for an existing row.
    void SetCurrent(int row);
    int GetCurrent() const { return m_selected; }
    // The row under the pointer, or -1.
    int RowAtPointer() const;
    void MousePress(int32_t x, int32_t y);
    void MouseMove(int32_t x, int32_t y);
    // Ends a press; a drag drops the pressed gradient just above the row
    // under the pointer.
    void MouseRelease(int32_t x, int32_t y);
    void Paint(const CBrushEnv& env);
    // The view size; sets the scroll range and the cache size (two slots per
    // visible row) and empties the cache.
    void Resize(int32_t width, int32_t height);
    void ClearCache();
    void Draw(QPainter* painter, int32_t x, int32_t y) const;

    int32_t GetSlotCount() const { return m_slotCount; }
    bool IsDragging() const { return m_dragging; }
    const CImageView& GetView() const { return m_view; }

private:
    int Count() const;
    int32_t ScrollOffset() const;
    // The thumbnail of gradient n into the row image, from the cache or drawn.
    void FetchRow(int n, CImage32& row, uint32_t fore, uint32_t back);
    void DrawThumbnail(const CGradient& gradient, CImage32& row, uint32_t fore, uint32_t back) const;
    void StoreRow(int n, const CImage32& row);
    void PaintSelection(int32_t width, int32_t rowHeight);
    void PaintDrag(int32_t width, int32_t rowHeight);

    QScrollBar* m_scrollBar = nullptr;
    std::vector<CGradient>* m_gradients = nullptr;
    CImageView m_view;
    int m_selected = 0;
    bool m_dragging = false;
    int m_pressed = -1;
    int32_t m_pointerX = 0;
    int32_t m_pointerY = 0;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    int32_t m_slotCount = 1;
    uint32_t m_useCounter = 0;
    std::vector<uint8_t> m_slotValid;
    std::vector<uint32_t> m_slotRows;
    std::vector<CImage32> m_slotImages;
    std::vector<uint32_t> m_slotAges;
    // The pressed row's thumbnail, drawn at the pointer while dragging.
    CImage32 m_dragImage;
};

} // namespace vask
