/*
 * Turns the stored mouse point into a row, a part of that row or a drop position, and turns
 * presses, moves and releases into layer changes and update flags. Row positions count from the
 * bottom while the screen counts from the top, and closed folders hide layers, so a position must
 * go through the rows vector to become a stack index. A press records what the later events need:
 * the visibility snapshot for an eye drag, or the drag source for a layer move. Moves and the
 * release act on that state, and the release resets it. Work left to the owner, such as changing
 * marks or selecting pixels, is handed back in the action.
 */
#include "panels/layer_list.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/key_state.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/pixel/global_options.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/edit/layer_edit_target.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/format/image_load.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "host/update_flags.h"
#include "controls/scroll_helpers.h"

#include <QAbstractSlider>

#include <cstdlib>

namespace vask {
namespace {

// The icon with its colours inverted and its alpha kept: dark ink becomes
// light for the dark style's rows.
void CopyInverted(const CImage32& icon, CImage32& inverted)
{
    inverted.Copy(icon);
    for (int32_t y = 0; y < inverted.m_height; ++y) {
        for (int32_t x = 0; x < inverted.m_width; ++x) {
            TPixel32* p = inverted.PixelPtr(x, y);
            // The top byte is alpha and stays as it is, while the lower three bytes flip:
            // 0xFF202020 becomes 0xFFDFDFDF.
            p->m_v = (p->m_v & 0xFF000000u) | (~p->m_v & 0x00FFFFFFu);
        }
    }
}

const int kVkShift = 16;
const int kVkControl = 17;
const int kVkAlt = 18;

// The three modifier tests are exact and exclude each other. With Control and Shift held together
// none of them is true, so RowClick then neither changes marks nor arms a drag.
bool IsShiftOnly()
{
    return IsKeyDown(kVkShift) && !IsKeyDown(kVkAlt) && !IsKeyDown(kVkControl);
}

bool IsCtrlOnly()
{
    return IsKeyDown(kVkControl) && !IsKeyDown(kVkAlt) && !IsKeyDown(kVkShift);
}

bool IsNoModifier()
{
    return !IsKeyDown(kVkControl) && !IsKeyDown(kVkShift) && !IsKeyDown(kVkAlt);
}

CMangaDoc* DocOf(const CMangaView* view)
{
    return view != nullptr ? view->GetDoc() : nullptr;
}

// Animation on with its onion skin: the play window follows visibility.
bool IsOnionShown(const CMangaDoc* doc)
{
    const CMangaAnime* anime = doc->GetAnime();
    return anime != nullptr && anime->IsEnabled() && anime->IsShowNextPrev();
}

bool IsAnimation(const CMangaDoc* doc)
{
    return doc->GetAnime() != nullptr && doc->GetAnime()->IsEnabled();
}

// The canvas area to repaint when the layer is shown or hidden. A layer with materials counts as
// covering the whole canvas, whatever its own bounds are.
TRect ContentRect(CMangaDoc* doc, CMangaLayer* layer)
{
    if (layer->GetMaterials().GetCount() > 0)
        return TRect(doc->GetWidth(), doc->GetHeight());
    return layer->GetBounds();
}

int32_t MarkedCount(const CMangaDoc* doc)
{
    return static_cast<int32_t>(doc->GetMarkedLayers().size());
}

} // namespace

int32_t CLayerList::RowHeight()
{
    return ScaleUI(40);
}

void GetLayerListRows(const CMangaView* view, std::vector<CMangaLayer*>& layers, std::vector<int32_t>& indices)
{
    layers.clear();
    indices.clear();
    if (const CMangaDoc* doc = DocOf(view))
        doc->GetTreeRows(layers, indices);
}

int32_t GetLayerIndexAtRow(const CMangaView* view, const std::vector<int32_t>& rows, int32_t p)
{
    const CMangaDoc* doc = DocOf(view);
    if (doc == nullptr)
        return p < 0 ? 0 : static_cast<int32_t>(rows.size());
    return doc->GetRowLayerIndex(rows, p);
}

// Rebuilds the rows on each call, so p must belong to the tree as it stands now. A position taken
// before a folder was opened or closed can name another layer afterwards.
int32_t RowToLayerIndex(const CMangaView* view, int32_t p)
{
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    return GetLayerIndexAtRow(view, rows, p);
}

int32_t GetRowIndent(const CMangaDoc* doc, int32_t index)
{
    bool clipped = false;
    const int32_t depth = doc->GetRowIndent(index, clipped);
    // The sum is scaled once: a clipped layer at depth 2 gives 2 * 20 + 10 = 50 units before
    // scaling.
    return ScaleUI(depth * 20 + (clipped ? 10 : 0));
}

CLayerList::CLayerList() : m_listImage(new CImageView)
{
    m_font.SetAntiAlias(true);
}

// Defined here because the header only forward-declares CImageView, and unique_ptr needs the
// complete type to delete it.
CLayerList::~CLayerList() = default;

void CLayerList::SetScrollBar(QAbstractSlider* bar, int32_t y)
{
    m_scrollBar = bar;
    m_drawY = y;
}

void CLayerList::SetDraftIcon(const CImage32& image)
{
    m_draftIcon.Copy(image);
    ScaleIconToUI(m_draftIcon);
}

void CLayerList::SetLockIcon(const CImage32& image)
{
    m_lockIcon.Copy(image);
    ScaleIconToUI(m_lockIcon);
    // Inverting comes after scaling, so both forms have the same size and can replace each other
    // in a row.
    CopyInverted(m_lockIcon, m_lockIconInverted);
}

void CLayerList::SetClipIcon(const CImage32& image)
{
    m_clipIcon.Copy(image);
    ScaleIconToUI(m_clipIcon);
    CopyInverted(m_clipIcon, m_clipIconInverted);
}

void CLayerList::SetFolderIcon(const CImage32& image, int32_t which)
{
    // Keeps the index inside the two-element arrays; other values are ignored and leave the icons
    // unchanged.
    if (which != 0 && which != 1)
        return;
    m_folderIcons[which].Copy(image);
    ScaleIconToUI(m_folderIcons[which]);
    CopyInverted(m_folderIcons[which], m_folderIconsInverted[which]);
}

const CImage32& CLayerList::RowIcon(const CImage32& plain, const CImage32& inverted, bool onSelection)
{
    return IsDarkTheme() && !onSelection ? inverted : plain;
}

void CLayerList::SetGearIcon(const CImage32& image)
{
    m_gearIcon.Copy(image);
    CopyInverted(m_gearIcon, m_gearIconInverted);
}

// Without a scroll bar the list counts as unscrolled, so hit-testing still works.
int32_t CLayerList::ScrollValue() const
{
    return m_scrollBar != nullptr ? GetSliderValue(m_scrollBar) : 0;
}

int32_t CLayerList::ListHeight() const
{
    return m_listImage->m_height;
}

void CLayerList::Layout(CMangaView* view, int32_t width, int32_t height)
{
    // The image height set here is also what hit-testing takes as the list's height, so Layout has
    // to run before mouse positions can match rows.
    m_listImage->Resize(width, height);
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    if (m_scrollBar != nullptr)
        SetScrollRange(m_scrollBar, static_cast<int>(rows.size()), RowHeight(), height);
}

int32_t CLayerList::RowAtMouse(const CMangaView* view, int32_t& yInRow) const
{
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    return RowAt(static_cast<int32_t>(rows.size()), yInRow);
}

// Only the vertical position is tested. In the blank space under the last row the result is -1,
// but yInRow still holds the remainder; it is 0 when the mouse is above or below the image.
int32_t CLayerList::RowAt(int32_t n, int32_t& yInRow) const
{
    yInRow = 0;
    if (m_mouseY < 0 || m_mouseY >= ListHeight())
        return -1;
    const int32_t r = (m_mouseY + ScrollValue()) / RowHeight();
    yInRow = (m_mouseY + ScrollValue()) % RowHeight();
    // Flips the top-down screen row into a bottom-up position. With 5 rows of height 40, scroll 20
    // and mouse y 70, the sum 90 gives r = 2 and yInRow = 10, so the position is 5 - 2 - 1 = 2.
    return r >= n ? -1 : n - r - 1;
}

int32_t CLayerList::HoveredRow(const CMangaView* view) const
{
    int32_t yInRow = 0;
    return RowAtMouse(view, yInRow);
}

int32_t CLayerList::HitPart(const CMangaView* view) const
{
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    return PartAt(DocOf(view), rows);
}

// doc may be null only together with empty rows: RowAt then gives -1 and the function returns
// before doc is used. The columns start at the row's indent. At scale 1 with indent 20, x below 20
// is the indent, 20 to 39 the eye, and 40 to 85 the icon if the layer is a folder; the rest is the
// body.
int32_t CLayerList::PartAt(const CMangaDoc* doc, const std::vector<int32_t>& rows) const
{
    int32_t yInRow = 0;
    const int32_t row = RowAt(static_cast<int32_t>(rows.size()), yInRow);
    if (row < 0)
        return kPartNone;
    const int32_t index = rows[row];
    const int32_t c = GetRowIndent(doc, index);
    const int32_t x = m_mouseX;
    if (x < c)
        return kPartIndent;
    if (x < c + ScaleUI(20))
        return kPartEye;
    const CMangaLayer* layer = doc->GetLayer(index);
    if (layer != nullptr && layer->IsFolder() && x < c + ScaleUI(20 + 5 + 41))
        return kPartFolderIcon;
    return kPartBody;
}

void CLayerList::UpdateThumbHover(const CMangaView* view, int32_t row, int32_t x)
{
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    ThumbHoverAt(DocOf(view), rows, row, x);
}

void CLayerList::ThumbHoverAt(const CMangaDoc* doc, const std::vector<int32_t>& rows, int32_t row, int32_t x)
{
    // Cleared first, so that each early return means no thumbnail is hovered. The hover exists
    // only while Control is held.
    m_thumbHoverRow = -1;
    if (row < 0 || row >= static_cast<int32_t>(rows.size()) || !IsKeyDown(kVkControl))
        return;
    const int32_t index = rows[row];
    if (doc->GetLayer(index) == nullptr)
        return;
    // The thumbnail column follows the eye column: with indent 20 at scale 1 it covers x from 40
    // to 79.
    const int32_t c = GetRowIndent(doc, index) + ScaleUI(20);
    if (x >= c && x < c + ScaleUI(40))
        m_thumbHoverRow = row;
}

// Works from the stored mouse point, so a change of the Control key or of the rows can be picked
// up without a mouse move.
void CLayerList::RefreshThumbHover(const CMangaView* view)
{
    UpdateThumbHover(view, HoveredRow(view), m_mouseX);
}

uint32_t CLayerList::MouseMove(CMangaView* view, int32_t x, int32_t y)
{
    m_mouseX = x;
    m_mouseY = y;
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    int32_t yInRow = 0;
    m_hoveredRow = RowAt(static_cast<int32_t>(rows.size()), yInRow);
    uint32_t flags = 0;
    CMangaDoc* doc = DocOf(view);
    if (m_eyeDrag && m_hoveredRow >= 0 && doc != nullptr) {
        const int32_t index = rows[m_hoveredRow];
        CMangaLayer* layer = doc->GetLayer(index);
        // A layer flips at most once per eye drag, however often the mouse crosses its row. The
        // size test covers an index beyond the layers that existed at the press.
        if (layer != nullptr && index < static_cast<int32_t>(m_eyeToggled.size()) && !m_eyeToggled[index]) {
            // Inverts the state the layer had at the press, not the state given to the clicked
            // layer. If the snapshot is shown, hidden, shown and the press hides the first,
            // dragging on shows the second and hides the third.
            layer->SetVisible(!m_eyeSnapshot[index]);
            m_eyeToggled[index] = true;
            flags = UpdateFlags::NAVI_R | UpdateFlags::CHILD_R;
            if (IsOnionShown(doc))
                flags |= UpdateFlags::ONIONPLAY;
        }
    }
    // Indexing rows is in range here: PartAt reports the folder icon only for a row it found, from
    // the same mouse point and rows that gave m_hoveredRow.
    m_folderHoverLayer = PartAt(doc, rows) == kPartFolderIcon ? rows[m_hoveredRow] : -1;
    ThumbHoverAt(doc, rows, m_hoveredRow, x);
    return flags;
}

uint32_t CLayerList::MouseDown(QPainter*, CMangaEvent* edit, int32_t x, int32_t y, TButtonType button,
                               TLayerListAction& action)
{
    m_pressed = true;
    m_pressX = x;
    m_pressY = y;
    m_mouseX = x;
    m_mouseY = y;
    action.Clear();
    CMangaView* view = edit != nullptr ? edit->GetView() : nullptr;
    CMangaDoc* doc = DocOf(view);
    const int32_t row = HoveredRow(view);
    uint32_t flags = UpdateFlags::CHILD | UpdateFlags::OBJECT_R | UpdateFlags::LAYER;
    if (row >= 0 && doc != nullptr) {
        const int32_t index = RowToLayerIndex(view, row);
        CMangaLayer* layer = doc->GetLayer(index);
        if (button == kButtonRight) {
            // A right press selects the row only while exactly one layer is marked, so a larger
            // set of marks survives it.
            if (MarkedCount(doc) == 1) {
                CWaitCursorScope wait;
                doc->SetCurrentLayer(index);
            }
        } else if (layer != nullptr) {
            const int32_t local = x - GetRowIndent(doc, index);
            // Column 0 to 19 at scale 1 is the eye. With Alt held the press goes to RowClick
            // instead, as does a press in the indent, where local is negative.
            if (local >= 0 && local < ScaleUI(20) && !IsKeyDown(kVkAlt))
                flags = EyeClick(edit, layer, index);
            else
                flags = RowClick(edit, row, index, local, action);
        }
    }
    if (doc != nullptr && IsAnimation(doc))
        flags |= UpdateFlags::NAVI_R;
    // The press only re-renders; the widget repaints afterwards.
    Paint(nullptr, edit, view);
    return flags;
}

// Shift flips the layers other than the clicked one and starts no drag. Otherwise the clicked
// layer flips, together with the marked ones if it is among several, and an eye drag begins that
// MouseMove continues.
uint32_t CLayerList::EyeClick(CMangaEvent* edit, CMangaLayer* layer, int32_t index)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaSettings* settings = edit->GetSettings();
    // Has to come before the first SetVisible below, so that the undo step is taken from the old
    // visibility.
    if (settings != nullptr && settings->m_undoLayerVisible != 0)
        PushLayerVisibleUndo(*doc, edit->GetUndo());
    const int32_t count = doc->GetLayerCount();
    TRect dirty;
    // This inverts rather than hides: with layers shown, shown, hidden and a click on the first,
    // the result is shown, hidden, shown. A second Shift click brings back the earlier state.
    if (IsKeyDown(kVkShift)) {
        for (int32_t i = 0; i < count; ++i) {
            if (i != index)
                doc->GetLayer(i)->SetVisible(!doc->GetLayer(i)->IsVisible());
        }
        dirty = TRect(doc->GetWidth(), doc->GetHeight());
    } else {
        // Taken before any layer changes, because MouseMove derives the new state of the rows it
        // crosses from these values.
        m_eyeSnapshot.assign(count, false);
        for (int32_t i = 0; i < count; ++i)
            m_eyeSnapshot[i] = doc->GetLayer(i)->IsVisible();
        m_eyeToggled.assign(count, false);
        // The clicked layer counts as done, otherwise the first move inside its own row would set
        // it again.
        m_eyeToggled[index] = true;
        m_eyeDrag = true;
        const bool visible = !layer->IsVisible();
        // Marked layers all take the clicked layer's new state instead of each flipping its own,
        // so a mixed set ends up uniform. The repaint area is the union of their areas.
        if (doc->IsLayerMarked(index) && MarkedCount(doc) > 1) {
            for (const int32_t marked : doc->GetMarkedLayers()) {
                doc->GetLayer(marked)->SetVisible(visible);
                dirty.Include(ContentRect(doc, doc->GetLayer(marked)));
            }
        } else {
            layer->SetVisible(visible);
            dirty = ContentRect(doc, layer);
        }
    }
    doc->SetModified();
    uint32_t flags = UpdateFlags::LAYER | UpdateFlags::NAVI_R | UpdateFlags::OBJECT_R | UpdateFlags::CHILD;
    if (IsOnionShown(doc)) {
        doc->SetCurrentLayer(doc->GetCurrentIndex());
        flags |= UpdateFlags::ONIONPLAY;
    }
    edit->GetView()->InvalidateRect(dirty);
    return flags;
}

// Handles a press outside the eye column. Folder opening, the current layer and the edit target
// change here, while marking and pixel selection are only requested through action.
uint32_t CLayerList::RowClick(CMangaEvent* edit, int32_t row, int32_t index, int32_t local, TLayerListAction& action)
{
    CMangaDoc* doc = edit->GetDoc();
    CMangaView* view = edit->GetView();
    CMangaLayer* layer = doc->GetLayer(index);
    uint32_t m = 0;
    bool plain = true;
    if (IsNoModifier() && layer->IsFolder() && local - ScaleUI(20) < ScaleUI(41)) {
        layer->SetFolderOpen(!layer->IsFolderOpen());
        // Opening or closing the folder changes the number of rows and so the bottom-up position
        // under an unmoved mouse; the position is therefore looked up again.
        m_hoveredRow = HoveredRow(view);
        m = UpdateFlags::LAYER_R;
        // The press has been used up by the folder, so it must not also select the layer or arm a
        // drag.
        plain = false;
    }
    const uint32_t marks = UpdateFlags::LAYER | UpdateFlags::NAVI_R | UpdateFlags::OBJECT_R;
    if (plain && IsShiftOnly()) {
        action.m_action = TLayerListAction::kMarkRange;
        action.m_layer = index;
        m |= marks;
    } else if (plain && IsCtrlOnly()) {
        action.m_action = TLayerListAction::kToggleMark;
        action.m_layer = index;
        m |= marks;
    } else if (plain && IsNoModifier()) {
        // Pressing the sole marked layer that is already current skips the switch, but still
        // reaches the thumbnail test and arms the drag.
        if (index != doc->GetCurrentIndex() || MarkedCount(doc) > 1) {
            CWaitCursorScope wait;
            m_deferredCurrent = -1;
            // A press on one of several marked layers leaves the current layer alone, because it
            // may be the start of a drag. The index waits in m_deferredCurrent, and MouseUp
            // applies it when the release is over a row but no move is allowed there.
            if (MarkedCount(doc) == 1)
                doc->SetCurrentLayer(index);
            else if (doc->IsLayerMarked(index))
                m_deferredCurrent = index;
            else
                doc->SetCurrentLayer(index);
            if (doc->IsShowActiveLayerOnly() || IsAnimation(doc))
                m |= UpdateFlags::CHILD_R;
        }
        PressThumbnails(edit, layer, index);
        // A valid m_dragSource is what lets GetDropSlot report a slot, so only an unmodified press
        // that did not toggle a folder can lead to a move. It is a stack index, while
        // m_dragSourceRow is a row position.
        m_dragSource = index;
        m_dragSourceRow = row;
        m_dragArmed = true;
    }
    // Runs last so that it overrides the mark request: Control on a thumbnail replaces kToggleMark
    // with kSelectPixels, and Shift held as well makes it kAddPixels. m_target carries the
    // thumbnail's layer.
    if (m_thumbHoverRow >= 0) {
        action.m_action = IsKeyDown(kVkShift) ? TLayerListAction::kAddPixels : TLayerListAction::kSelectPixels;
        action.m_target = RowToLayerIndex(view, m_thumbHoverRow);
        m |= marks;
    }
    if (plain)
        return m | UpdateFlags::CHILD | UpdateFlags::OBJECT_R | UpdateFlags::LAYER;
    return m | UpdateFlags::OBJECT_R | UpdateFlags::LAYER;
}

// Uses the press point against the stored hit rectangles. On an ordinary layer the thumbnail
// chooses edit target 0 and the mask target 1; on a folder the mask area alone switches between
// the two. The link is tested for both kinds.
void CLayerList::PressThumbnails(CMangaEvent* edit, CMangaLayer* layer, int32_t index)
{
    if (!layer->IsFolder()) {
        if (m_thumbRect.Contains(m_pressX, m_pressY))
            SetLayerEditTarget(edit, index, 0, "Layer Activated");
        if (m_maskRect.Contains(m_pressX, m_pressY))
            SetLayerEditTarget(edit, index, 1, "Mask Activated");
    } else if (m_maskRect.Contains(m_pressX, m_pressY)) {
        if (layer->GetEditTarget() == 0)
            SetLayerEditTarget(edit, index, 1, "Mask Activated");
        else
            SetLayerEditTarget(edit, index, 0, "Layer Activated");
    }
    if (m_linkRect.Contains(m_pressX, m_pressY))
        ToggleLayerMaskLink(edit, index, "LayerMask Link Changed");
}

// Splits the hovered row into zones from top to bottom. With h = 40, t is 13: d from 0 to 12 is
// the top, 13 to 26 the centre, 27 to 32 the upper part of the bottom and 33 to 39 the lower part.
// Blank space under the last row gives no slot.
int32_t CLayerList::GetDropSlot(const CMangaView* view, const std::vector<int32_t>& rows, int32_t& dstRow,
                                int32_t& zone) const
{
    dstRow = -1;
    zone = -1;
    const int32_t n = static_cast<int32_t>(rows.size());
    if (m_dragSource < 0 || view == nullptr || m_mouseY < 0 || m_mouseY >= ListHeight())
        return -1;
    const int32_t h = RowHeight();
    const int32_t r = (m_mouseY + ScrollValue()) / h;
    if (r >= n)
        return -1;
    const int32_t d = (m_mouseY + ScrollValue()) % h;
    const int32_t t = h / 3;
    dstRow = n - r - 1;
    if (d < t) {
        zone = DEST_TOP;
        // The top zone means the slot above this row, the others the row's own slot. With 5 rows
        // and r = 1, dstRow is 3, so the top gives slot 4 and the rest slot 3.
        return n - r;
    }
    if (d <= 2 * t)
        zone = DEST_CENTER;
    else if (d <= 2 * t + t / 2)
        zone = DEST_BOTTOM_ABOVE;
    else
        zone = DEST_BOTTOM_BELOW;
    return n - r - 1;
}

bool CLayerList::GetDropTarget(CMangaEvent* edit, int32_t& slot, int32_t& dst, int32_t& zone, int32_t& parent) const
{
    CMangaView* view = edit != nullptr ? edit->GetView() : nullptr;
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    return DropTargetIn(view, rows, slot, dst, zone, parent);
}

// Converts the slot into a stack index dst and picks the folder that would receive the layer. On
// false, slot and parent are -1 or unusable, so callers must test the result first.
bool CLayerList::DropTargetIn(const CMangaView* view, const std::vector<int32_t>& rows, int32_t& slot, int32_t& dst,
                              int32_t& zone, int32_t& parent) const
{
    slot = -1;
    dst = -1;
    parent = -1;
    const CMangaDoc* doc = DocOf(view);
    int32_t dstRow = -1;
    slot = GetDropSlot(view, rows, dstRow, zone);
    if (slot < 0 || doc == nullptr)
        return false;
    dst = GetLayerIndexAtRow(view, rows, slot);
    const CMangaLayer* atDst = doc->GetLayer(dst);
    // A closed folder's hidden layers lie between its own index and that of the next row down. If
    // the rows hold indices 0 and 4, where 4 is a closed folder, slot 1 gives 0 + 1 = 1, so the
    // layer lands beneath the hidden contents instead of among them.
    if (zone != DEST_CENTER && atDst != nullptr && atDst->IsFolder() && !atDst->IsFolderOpen())
        dst = slot == 0 ? 0 : GetLayerIndexAtRow(view, rows, slot - 1) + 1;
    const int32_t underIndex = rows[dstRow];
    const CMangaLayer* under = doc->GetLayer(underIndex);
    const CMangaLayer* below = doc->GetLayer(underIndex - 1);
    // The centre of a folder means into that folder. On another layer the centre keeps its parent
    // only if the layer directly beneath has a different one; otherwise parent stays -1, as it
    // does for the top zone.
    if (zone == DEST_CENTER) {
        if (under->IsFolder())
            parent = under->GetId();
        else if (below != nullptr && below->GetParentId() != under->GetParentId())
            parent = under->GetParentId();
    } else if (zone == DEST_BOTTOM_ABOVE) {
        // The two bottom zones settle the ambiguity at a folder's lower edge. If the hovered layer
        // is in folder 7 and the one beneath has parent -1, the upper part keeps the drop in
        // folder 7 and the lower part takes it out.
        parent = under->GetParentId();
    } else if (zone == DEST_BOTTOM_BELOW) {
        parent = below != nullptr ? below->GetParentId() : -1;
    }
    return true;
}

bool CLayerList::CanDrop(const CMangaView* view, int32_t dst, int32_t src, int32_t parent) const
{
    const CMangaDoc* doc = DocOf(view);
    // The mouse must end at least half a row from the press vertically, 20 pixels for a row of 40,
    // so a click with a small slip does not move the layer.
    if (doc == nullptr || std::abs(m_mouseY - m_pressY) < RowHeight() / 2)
        return false;
    return doc->CanMoveLayer(dst, src, parent);
}

uint32_t CLayerList::MouseUp(CMangaEvent* edit, int32_t x, int32_t y, TLayerListAction& action)
{
    m_mouseX = x;
    m_mouseY = y;
    CMangaView* view = edit != nullptr ? edit->GetView() : nullptr;
    CMangaDoc* doc = DocOf(view);
    uint32_t flags = 0;
    int32_t slot = -1;
    int32_t dst = -1;
    int32_t zone = -1;
    int32_t parent = -1;
    // Without a drag source this is false, so a release after an eye press or a modified click
    // skips the whole move branch.
    if (GetDropTarget(edit, slot, dst, zone, parent)) {
        if (CanDrop(view, dst, m_dragSource, parent)) {
            flags = DropLayers(edit, dst, m_dragSource, parent)
                        ? UpdateFlags::NAVI_R | UpdateFlags::CHILD | UpdateFlags::LAYER_R
                        : 0;
            action.m_action = TLayerListAction::kMoved;
            m_debugInsertSrc = m_dragSource;
            m_debugInsertDest = dst;
            m_debugInsertDestType = zone;
            m_debugInsertParent = parent;
        } else {
            // The document may hold fewer layers than at the press, hence the upper bound.
            if (m_deferredCurrent >= 0 && m_deferredCurrent < doc->GetLayerCount())
                doc->SetCurrentLayer(m_deferredCurrent);
            flags = UpdateFlags::CHILD;
        }
    }
    // The gear column is the icon's width plus a margin at the right edge: for a list 300 wide and
    // an icon 16 wide at scale 1, x from 280 on. Without an icon the column does not exist. The
    // layer reported is the current one, not the one under the mouse.
    if (m_gearIcon.m_width > 0 && x >= m_listImage->m_width - m_gearIcon.m_width - ScaleUI(4)) {
        action.m_layer = -1;
        if (HoveredRow(view) >= 0) {
            action.m_action = TLayerListAction::kOpenEditor;
            action.m_layer = doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1;
        }
    }
    // The reset comes last because the drop target, the move and the deferred selection above
    // still read these fields.
    m_deferredCurrent = -1;
    m_dragSource = -1;
    m_dragSourceRow = -1;
    m_dragArmed = false;
    m_pressed = false;
    m_eyeDrag = false;
    return flags;
}

} // namespace vask
