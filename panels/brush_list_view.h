// The engine behind the brush list panel: it owns no brushes and works on
// the brush vector, group states, current index and saved scroll position
// that the panel attaches. It lays out the rows (each group's header, the
// brushes of expanded groups, then the brushes without a group), paints them
// in simple or thumbnail mode into its own image, hit-tests the pointer,
// toggles groups, selects on a click and moves brushes by drag and drop.
// Thumbnail rows show stroke samples from a cache of 256 slots keyed by the
// brush id; the samples are rendered by a worker thread from copies of the
// brushes once their rows have stayed on screen for 300 ms.
// Every length is written at UI scale 1 and scaled at the point of use.
#pragma once

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_list.h"
#include "_manga/image/image.h"
#include "_manga/image/image_view.h"
#include "_manga/text_render/font_win32.h"
#include "panels/brush_thumb_worker.h"

#include <cstdint>
#include <set>
#include <vector>

class QAbstractSlider;
class QPainter;

namespace vask {

// Colour of the type square of a brush type; white for types without one.
uint32_t GetBrushTypeColor(int32_t type);
// A filled anti-aliased triangle inscribed in the circle (cx, cy, r), its
// first vertex at angle theta (0 up, clockwise).
void DrawTriangleMark(CImage32& image, double cx, double cy, double r, double theta, uint32_t color,
                      uint32_t opacity);
// A brush size as the lists show it: one decimal (none below 0.01), the
// whole part alone from 100 on.
WString BrushSizeText(double size);

// One cached thumbnail.
struct BrushThumbSlot {
    CImage32 m_image{1, 1};
    uint32_t m_lastUse = 0;
    int32_t m_id = -1;
    // The render the slot waits for; only its result is taken.
    uint32_t m_serial = 0;
    // The image holds a finished render.
    bool m_ready = false;
};

// A row that wanted its thumbnail, and when it was painted.
struct BrushThumbRequest {
    const CBrushInfo* m_brush = nullptr;
    uint32_t m_time = 0;
};

struct TBrushThumbLookup {
    const CImage32* m_image = nullptr;
    int32_t m_slot = -1;
    // A render was started for the brush.
    bool m_rendered = false;
};

// What a press or release asks of the panel. Release codes: 0 nothing, 1 the
// pressed brush was moved to index (now current), 2 the release hit the edit
// icon column of a brush row.
struct TBrushListResult {
    int32_t m_code = 0;
    int32_t m_index = 0;
};

class CBrushListView {
public:
    typedef uint32_t (*TClock)();
    static constexpr int kThumbSlots = 256;

    CBrushListView();
    ~CBrushListView();
    CBrushListView(const CBrushListView&) = delete;
    CBrushListView& operator=(const CBrushListView&) = delete;

    void SetList(QAbstractSlider* scrollBar, int32_t top, std::vector<CBrushInfo>* brushes,
                 std::vector<TBrushGroup>* groups, int* current, int* scroll);
    void Resize(int32_t width, int32_t height);
    void UpdateScroll();
    int32_t GetRowCount() const;
    int32_t GetContentHeight() const { return GetRowCount() * GetRowHeight(); }
    int32_t GetRowHeight() const;
    std::vector<int> GetGroupBrushes(int32_t group) const;
    void SetEditIcon(const CImage32* icon) { m_editIcon = icon; }
    // Renders the list and draws it at (0, top); a null painter only renders.
    void Paint(QPainter* painter);
    void MouseMove(int32_t x, int32_t y);
    // m_code 1 when the current brush changed (m_index is it).
    TBrushListResult MousePress(int32_t x, int32_t y, int32_t button);
    TBrushListResult MouseRelease(int32_t x, int32_t y);
    void Select(int32_t index);
    void ClampCurrent();
    std::vector<CBrushInfo>* GetBrushes() const { return m_brushes; }
    void SaveScroll();
    void ScrollToEnd();
    // The row of a group header (while the pointer is over one) or of a brush.
    int32_t GetRowOf(int32_t index) const;
    // (index, isGroup) under the position; index -1 for none.
    int32_t HitTest(int32_t x, int32_t y, bool& isGroup) const;
    const CImageView& GetView() const { return m_view; }

    // ---- thumbnail cache ----
    TBrushThumbLookup FindThumb(const CBrushInfo& brush, bool create);
    // One step of the panel's timer: starts the renders of rows that have
    // waited for more than 299 ms and takes the finished ones; true when a
    // thumbnail arrived.
    bool UpdateThumbs();
    // Renders the brush's thumbnail again when it is cached.
    void RefreshThumb(const CBrushInfo& brush);
    void ClearThumb(const CBrushInfo& brush);
    void ClearAllThumbs();
    const BrushThumbSlot& GetThumbSlot(int32_t slot) const { return m_slots[slot]; }
    const std::vector<BrushThumbRequest>& GetThumbRequests() const { return m_requests; }
    // The thumbnail renderer; the cache is its only user.
    BrushThumbWorker& GetThumbWorker() { return m_worker; }
    // The millisecond clock of the cache (GetTimeMs by default).
    void SetClock(TClock clock) { m_clock = clock; }

    QAbstractSlider* m_scrollBar = nullptr;
    CFontWin32 m_font;
    int32_t m_top = 0;
    int32_t m_displayMode = 0;
    std::vector<CBrushInfo>* m_brushes = nullptr;
    std::vector<TBrushGroup>* m_groups = nullptr;
    int* m_current = nullptr;
    int* m_scroll = nullptr;
    CImageView m_view;
    int32_t m_lastX = 0;
    int32_t m_lastY = 0;
    bool m_pressed = false;
    int32_t m_pressedIndex = -1;
    int32_t m_dragDistance = 0;
    int32_t m_hoverBrush = -1;
    int32_t m_hoverIndex = -1;
    bool m_hoverOnGroup = false;
    const CImage32* m_editIcon = nullptr;

private:
    int32_t ScrollValue() const;
    int32_t DragThreshold() const;
    int32_t IconColumn() const;
    int32_t CurrentIndex() const { return m_current ? *m_current : -1; }
    bool IsDrop() const { return m_pressed && m_dragDistance > DragThreshold(); }
    void MoveBrush(int32_t from, int32_t to);

    void PaintGroupHeader(int32_t group, int32_t y);
    void PaintGroupBrushes(int32_t group, int32_t indent, int32_t& y);
    void PaintRow(int32_t index, int32_t indent, int32_t y, bool selected, bool hovered);
    void PaintSimpleRow(CImage32& row, const CBrushInfo& brush, bool selected);
    void PaintThumbRow(CImage32& row, const CBrushInfo& brush, int32_t indent, bool selected);
    void DrawTypeSquare(CImage32& row, int32_t x, int32_t y, int32_t side, int32_t type);
    void DrawEditIcon(CImage32& row, int32_t indent, bool selected, bool hovered);
    void PaintDragFeedback();
    WString RowLabel(const CBrushInfo& brush) const;

    void RenderThumb(BrushThumbSlot& slot, const CBrushInfo& brush);
    void FreeSlot(BrushThumbSlot& slot);
    bool TakeThumbResults();

    std::vector<BrushThumbSlot> m_slots;
    std::vector<BrushThumbRequest> m_requests;
    std::set<int32_t> m_failedThumbs;
    uint32_t m_nextSerial = 0;
    TClock m_clock;
    BrushThumbWorker m_worker;
};

} // namespace vask
