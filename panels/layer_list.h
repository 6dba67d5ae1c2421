// The engine behind the layer panel's list: it owns no layers and reads the
// document of the given view on every call, lays out the visible rows (the
// highest stack index at the top), hit-tests the mouse, turns presses, moves
// and releases into document changes and update flags, computes where a
// dragged layer would land and paints the whole list into its own image.
// Every length is written at UI scale 1 and scaled at the point of use.
#pragma once

#include "_manga/core/rect.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image.h"
#include "_manga/text_render/font_win32.h"

#include <cstdint>
#include <memory>
#include <vector>

class QAbstractSlider;
class QPainter;

namespace vask {

class CImageView;
class CImageViewWin32;
class CMangaDoc;
class CMangaEdit;
class CMangaLayer;
class CMangaView;

// The canvas's edit context as the list engine receives it.
typedef CMangaEdit CMangaEvent;
// The mouse button of a list press.
enum TButtonType { kButtonLeft = 1, kButtonRight = 2 };

// Drop zones inside the row under the mouse.
enum TLayerDropZone { DEST_TOP = 0, DEST_CENTER = 1, DEST_BOTTOM_ABOVE = 2, DEST_BOTTOM_BELOW = 3 };

// What the list's owner is to do after a press or release.
struct TLayerListAction {
    enum : int32_t {
        kOpenEditor = 3,
        kMarkRange = 4,
        kToggleMark = 5,
        kSelectPixels = 6,
        kAddPixels = 7,
        kMoved = 8,
    };
    int32_t m_action = -1;
    int32_t m_layer = -1;
    int32_t m_target = -1;

    void Clear() { *this = TLayerListAction(); }
};

// One row as the painter sees it.
struct TLayerListRow {
    int32_t m_position = 0;      // bottom-up
    int32_t m_index = 0;         // stack index of the layer
    int32_t m_currentIndex = 0;  // stack index of the current layer
    bool m_highlighted = false;  // current or marked
    int32_t m_indent = 0;
    int32_t m_y = 0;
    bool m_clip = false;
    int32_t m_depth = 0;
    int32_t m_continuesBelow = 0;  // 1 for every row but the bottom one
    uint32_t m_frameColour = 0xFF202020;
};

// The layers whose enclosing folders are all open and their stack indices,
// bottom first; empty without a view.
void GetLayerListRows(const CMangaView* view, std::vector<CMangaLayer*>& layers, std::vector<int32_t>& indices);
// The stack index of row position p: 0 below the rows, the layer count above them.
int32_t GetLayerIndexAtRow(const CMangaView* view, const std::vector<int32_t>& rows, int32_t p);
int32_t RowToLayerIndex(const CMangaView* view, int32_t p);
// depth * 20, plus 10 for a clipping or masking layer (scaled).
int32_t GetRowIndent(const CMangaDoc* doc, int32_t index);
// The row's text: the name (its debug form while debug layers are shown)
// with the masking, materials, opacity, halftone and depth decorations.
WString LayerListLabel(const CMangaDoc* doc, CMangaLayer* layer, int32_t index);

class CLayerList {
public:
    // Hover kinds handed to PaintRow.
    enum : int32_t { kHoverNone = 0, kHoverEye = 1, kHoverEyeShift = 2, kHoverFolderIcon = 3 };
    // Parts of a row (HitPart).
    enum : int32_t { kPartNone = -1, kPartEye = 0, kPartFolderIcon = 2, kPartBody = 3, kPartIndent = 4 };

    CLayerList();
    ~CLayerList();
    CLayerList(const CLayerList&) = delete;
    CLayerList& operator=(const CLayerList&) = delete;

    // Not owned; its value is the first visible pixel row.
    void SetScrollBar(QAbstractSlider* bar, int32_t y);
    void SetDraftIcon(const CImage32& image);
    void SetLockIcon(const CImage32& image);
    // Also keeps a colour-inverted copy for the dark style.
    void SetClipIcon(const CImage32& image);
    // which: 0 open, 1 closed; also keeps a colour-inverted copy for the
    // dark style.
    void SetFolderIcon(const CImage32& image, int32_t which);
    // Dark ink, drawn on the selection; also keeps a colour-inverted copy
    // for the dark style's plain rows.
    void SetGearIcon(const CImage32& image);

    // Sizes the list image and sets the scroll range from the visible rows.
    void Layout(CMangaView* view, int32_t width, int32_t height);

    // Row position under the stored mouse point, -1 for none.
    int32_t RowAtMouse(const CMangaView* view, int32_t& yInRow) const;
    int32_t HoveredRow(const CMangaView* view) const;
    int32_t HitPart(const CMangaView* view) const;

    uint32_t MouseMove(CMangaView* view, int32_t x, int32_t y);
    uint32_t MouseDown(QPainter* painter, CMangaEvent* edit, int32_t x, int32_t y, TButtonType button,
                       TLayerListAction& action);
    uint32_t MouseUp(CMangaEvent* edit, int32_t x, int32_t y, TLayerListAction& action);

    void UpdateThumbHover(const CMangaView* view, int32_t row, int32_t x);
    void RefreshThumbHover(const CMangaView* view);
    void ClearThumbHover() { m_thumbHoverRow = -1; }

    // The slot (row position a dropped layer would take), -1 for none.
    int32_t GetDropSlot(const CMangaView* view, const std::vector<int32_t>& rows, int32_t& dstRow,
                        int32_t& zone) const;
    // False without a slot; parent is a folder id or -1.
    bool GetDropTarget(CMangaEvent* edit, int32_t& slot, int32_t& dst, int32_t& zone, int32_t& parent) const;
    bool CanDrop(const CMangaView* view, int32_t dst, int32_t src, int32_t parent) const;

    // Renders the list image and draws it when a painter is given.
    void Paint(QPainter* painter, CMangaEvent* edit, CMangaView* view);
    // Draws the list image as last rendered.
    void Present(QPainter* painter) const;
    void PaintRow(CImageViewWin32& rowImage, CMangaLayer* layer, CMangaView* view, const TLayerListRow& row,
                  int32_t hoverKind);

    const CImageView& GetListImage() const { return *m_listImage; }
    bool IsDropValid() const { return m_dropValid; }
    int32_t GetDragSource() const { return m_dragSource; }
    int32_t GetThumbHoverRow() const { return m_thumbHoverRow; }
    int32_t GetHoveredRow() const { return m_hoveredRow; }
    bool IsEyeDrag() const { return m_eyeDrag; }
    const TRect& GetThumbHitRect() const { return m_thumbRect; }
    const TRect& GetMaskHitRect() const { return m_maskRect; }
    const TRect& GetLinkHitRect() const { return m_linkRect; }

    // The last layer move, -1 until the first one.
    int32_t m_debugInsertSrc = -1;
    int32_t m_debugInsertDest = -1;
    int32_t m_debugInsertDestType = -1;
    int32_t m_debugInsertParent = -1;

    // The height of one layer's row.
    static int32_t RowHeight();

private:
    // The form of an icon for a row: the icon as drawn (dark ink) on the
    // light style's rows and on the selection, which is light in either
    // style; its inverted copy (light ink) on the dark style's plain rows.
    static const CImage32& RowIcon(const CImage32& plain, const CImage32& inverted, bool onSelection);
    int32_t ScrollValue() const;
    int32_t ListHeight() const;
    // The forms over rows built once per event.
    int32_t RowAt(int32_t n, int32_t& yInRow) const;
    int32_t PartAt(const CMangaDoc* doc, const std::vector<int32_t>& rows) const;
    void ThumbHoverAt(const CMangaDoc* doc, const std::vector<int32_t>& rows, int32_t row, int32_t x);
    bool DropTargetIn(const CMangaView* view, const std::vector<int32_t>& rows, int32_t& slot, int32_t& dst,
                      int32_t& zone, int32_t& parent) const;
    uint32_t EyeClick(CMangaEvent* edit, CMangaLayer* layer, int32_t index);
    uint32_t RowClick(CMangaEvent* edit, int32_t row, int32_t index, int32_t local, TLayerListAction& action);
    void PressThumbnails(CMangaEvent* edit, CMangaLayer* layer, int32_t index);
    int32_t DropState(CMangaEvent* edit, const std::vector<int32_t>& rows, int32_t& slot, int32_t& zone) const;
    int32_t HoverKind(const CMangaDoc* doc, const std::vector<int32_t>& rows) const;
    void PaintDropFeedback(const CMangaDoc* doc, const std::vector<int32_t>& rows, int32_t slot, int32_t zone,
                           int32_t state);
    void PaintThumbnail(CImageViewWin32& rowImage, CMangaLayer* layer, const TLayerListRow& row, int32_t hoverKind,
                        bool hovered);
    void PaintMask(CImageViewWin32& rowImage, CMangaLayer* layer, const TLayerListRow& row, bool hovered);
    void PaintRightMarks(CImageViewWin32& rowImage, CMangaLayer* layer, const TLayerListRow& row, bool hovered);
    // The hovered folder's contents, fitted into its icon's size.
    void PaintFolderPreview(CImageViewWin32& rowImage, int32_t index, CMangaView* view);

    QAbstractSlider* m_scrollBar = nullptr;
    int32_t m_drawY = 0;
    CFontWin32 m_font;
    std::unique_ptr<CImageView> m_listImage;
    bool m_pressed = false;
    int32_t m_mouseX = -1;
    int32_t m_mouseY = -1;
    int32_t m_pressX = 0;
    int32_t m_pressY = 0;
    bool m_dragArmed = false;
    int32_t m_dragSource = -1;
    int32_t m_dragSourceRow = -1;
    int32_t m_deferredCurrent = -1;
    int32_t m_folderHoverLayer = -1;
    int32_t m_hoveredRow = -1;
    bool m_dropValid = false;
    int32_t m_thumbHoverRow = -1;
    bool m_eyeDrag = false;
    std::vector<bool> m_eyeSnapshot;
    std::vector<bool> m_eyeToggled;
    CImage32 m_draftIcon;
    CImage32 m_lockIcon;
    CImage32 m_lockIconInverted;
    CImage32 m_clipIcon;
    CImage32 m_clipIconInverted;
    CImage32 m_folderIcons[2];
    CImage32 m_folderIconsInverted[2];
    CImage32 m_gearIcon;
    CImage32 m_gearIconInverted;
    TRect m_thumbRect;
    TRect m_maskRect;
    TRect m_linkRect;
};

} // namespace vask
