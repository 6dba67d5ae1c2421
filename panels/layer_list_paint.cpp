// Drawing of the layer list: every row into one reused display image, copied
// into the list image, then the drop feedback of a drag.
#include "panels/layer_list.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/key_state.h"
#include "_manga/core/maths.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wstring.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/raster/line_draw.h"
#include "_manga/raster/list_draw.h"
#include "_manga/tool/manga_edit.h"
#include "text/core_text.h"

#include <QPainter>

#include <algorithm>

namespace vask {
namespace {

const uint32_t kAccent = 0xFF3399FFu;
const uint32_t kAccentLight = 0xFF80C4F7u;
const int kVkShift = 16;

uint32_t LineColour()
{
    return IsDarkTheme() ? 0xFF4A4747u : 0xFF808080u;
}

uint32_t BackgroundColour()
{
    return IsDarkTheme() ? 0xFF5C5C5Cu : 0xFFFFFFFFu;
}

// The ring of a shown layer's eye, 3:1 at least against its cell.
uint32_t EyeRingColour()
{
    return IsDarkTheme() ? 0xFFBFBFBFu : 0xFF808080u;
}

// Frames are one pixel thick per whole UI scale step.
void DrawFrame(CImage32& image, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t colour, uint8_t opacity)
{
    const int32_t thickness = GetUIScaleInt();
    // Pass i is inset by i on all four sides, so the frame thickens inwards and its outer edge
    // stays at the given rectangle. That is why width and height lose 2 * i.
    for (int32_t i = 0; i < thickness; ++i)
        DrawRectOutline(image, x + i, y + i, w - 2 * i, h - 2 * i, TPixel32{colour}, opacity);
}

void DrawHLine(CImage32& image, int32_t x0, int32_t x1, int32_t y, uint32_t colour, uint8_t opacity)
{
    // x1 is exclusive, and an empty or reversed span draws nothing.
    if (x1 > x0)
        image.BlendRect(x0, y, x1 - x0, 1, TPixel32{colour}, opacity);
}

void FillDisc(CImageViewWin32& image, double x, double y, double radius, uint32_t colour)
{
    const int32_t x0 = static_cast<int32_t>(x - radius);
    const int32_t y0 = static_cast<int32_t>(y - radius);
    const int32_t x1 = static_cast<int32_t>(x + radius) + 1;
    const int32_t y1 = static_cast<int32_t>(y + radius) + 1;
    for (int32_t j = y0; j <= y1; ++j) {
        for (int32_t i = x0; i <= x1; ++i) {
            // A pixel belongs to the disc when its centre does, hence the 0.5. With x = 10 and
            // radius 5 the scan runs from 5 to 16; pixel 5 has dx = -4.5 and can be inside, while
            // 15 and 16 fail the test.
            const double dx = i + 0.5 - x;
            const double dy = j + 0.5 - y;
            if (dx * dx + dy * dy <= radius * radius)
                image.SetPixel(i, j, TPixel32{colour});
        }
    }
}

void FillChecker(CImage32& image, const TRect& rect)
{
    const int32_t cell = ScaleUIStep(8);
    for (int32_t j = 0; j < rect.h; ++j) {
        for (int32_t i = 0; i < rect.w; ++i) {
            // Parity is counted from the rectangle's own corner, so the pattern starts with a
            // white cell wherever the thumbnail lies. With a cell of 8, offset (8, 0) gives 1 + 0
            // and is grey, and (8, 8) gives 1 + 1 and is white again.
            const bool light = ((i / cell) + (j / cell)) % 2 == 0;
            image.SetPixel(rect.x + i, rect.y + j, TPixel32{light ? 0xFFFFFFFFu : 0xFFE0E0E0u});
        }
    }
}

// A thumbnail whose pixels are coverage (or, for 32 and 64 bits, colour),
// drawn at (x, y) with the paint operation in the given ink colour.
TPaintContext32 InkContext(int32_t op, uint32_t colour)
{
    TPaintContext32 ctx(op);
    // The alpha byte is forced to full, so a layer colour stored without one still draws as opaque
    // ink.
    ctx.m_color = TPixel32{colour | 0xFF000000u};
    return ctx;
}

template <class TThumb>
void DrawInk(CImageViewWin32& image, int32_t x, int32_t y, const TThumb& thumb, int32_t op, uint32_t colour)
{
    TPaintContext32 ctx = InkContext(op, colour);
    BltWhole(ctx, image, x, y, thumb);
}

// The thumbnail of the layer's depth over its checkerboard.
void DrawThumb(CImageViewWin32& image, CMangaLayer* layer, const TRect& rect)
{
    // Only mono layers use their own colour as ink; the 16 and 64 kinds pass black. An adjustment
    // layer that matches none of the earlier kinds draws nothing and leaves the bare checkerboard.
    if (layer->IsMono())
        DrawInk(image, rect.x, rect.y, layer->m_thumb8, PAINT_PROTECT_NORMAL, layer->GetColor());
    else if (layer->IsKind16())
        DrawInk(image, rect.x, rect.y, layer->m_thumb16, PAINT_PROTECT_NORMAL, 0xFF000000u);
    else if (layer->IsKind64())
        DrawInk(image, rect.x, rect.y, layer->m_thumb64, PAINT_PROTECT_NORMAL, 0xFF000000u);
    else if (!layer->IsAdjust())
        image.BltAll(TPaintContext32(PAINT_PROTECT_NORMAL), rect.x, rect.y, layer->m_thumb32);
}

TRect ThumbRect(const CMangaLayer* layer, int32_t cx, int32_t cy)
{
    // The size comes from the 32-bit thumbnail whatever the layer's depth, so the checkerboard,
    // the outline and the hover rectangle agree with each other. A 36 by 24 thumbnail centred on
    // (47, 20) starts at (29, 8).
    const int32_t w = layer->m_thumb32.m_width;
    const int32_t h = layer->m_thumb32.m_height;
    return TRect(cx - w / 2, cy - h / 2, w, h);
}

WString Number(int64_t n)
{
    return QString::number(static_cast<qlonglong>(n)).toStdU16String();
}

// The name's debug form: indices, ids, offsets, bounds and cache flags.
WString DebugLayerName(const CMangaDoc* doc, CMangaLayer* layer, int32_t index)
{
    WString name = u" [" + Number(index) + u"] id:" + Number(layer->GetId()) + u" pid:" +
                   Number(layer->GetParentId()) + u" pidx:" + Number(layer->GetParentIndex()) + u" eid:" +
                   Number(layer->GetEditTarget());
    const int32_t clipBase = doc->GetClippingBase(index);
    if (clipBase != -1)
        name += u" cbi:" + Number(clipBase);
    if (!layer->IsOfsZero())
        name += u" L(" + Number(layer->GetOfsX()) + u"," + Number(layer->GetOfsY()) + u")";
    if (layer->HasMask() && !layer->GetMask()->IsOfsZero())
        name += u" M(" + Number(layer->GetMask()->GetOfsX()) + u"," + Number(layer->GetMask()->GetOfsY()) + u")";
    if (layer->HasPendingMove())
        name += u" <" + Number(layer->GetMoveX()) + u"," + Number(layer->GetMoveY()) + u">";
    const TRect& bounds = layer->GetCachedBounds();
    if (!bounds.IsEmpty())
        name += u" xywh [" + Number(bounds.x) + u"," + Number(bounds.y) + u", " + Number(bounds.w) + u"," +
                Number(bounds.h) + u"]";
    int32_t first = 0;
    int32_t last = 0;
    if (doc->GetFolderRange(index, first, last))
        name += u" range2 [" + Number(index) + u"..." + Number(first) + u"]";
    // From here on each flag is put in front of what is already there, so the last test that holds
    // ends up leftmost: a new and modified layer reads "* N [..." and a broken parent block puts
    // "XXX " before both.
    if (layer->IsNew())
        name = u"N" + name;
    if (doc->IsLayerMarked(index))
        name = u"C" + name;
    if (layer->IsHistogramStale())
        name = u"H" + name;
    if (layer->IsModified())
        name = u"* " + name;
    if (!doc->IsInParentBlock(index))
        name = u"XXX " + name;
    return name;
}

} // namespace

WString LayerListLabel(const CMangaDoc* doc, CMangaLayer* layer, int32_t index)
{
    WString label = IsDebugLayer() ? DebugLayerName(doc, layer, index) : layer->GetName();
    if (layer->IsMasking())
        label += u" [" + GetMessageText(layer->GetMaskingType() == 1 ? 5 : 4) + u"]";
    if (layer->GetMaterials().GetCount() > 0)
        label += u" @" + Number(layer->GetMaterials().GetCount());
    // Frame counts are shown just for top-level layers (parent id -1) of an enabled animation, and
    // a count of 1 is left out.
    if (doc->GetAnime() != nullptr && doc->GetAnime()->IsEnabled() && layer->GetParentId() == -1 &&
        layer->GetFrameNum() != 1)
        label += u" (" + Number(layer->GetFrameNum()) + u"f)";
    const int32_t percent = Value255ToPercent(layer->GetAlpha());
    const WString p = percent != 100 ? Number(percent) + u"%" : WString();
    WString t;
    // The separating space belongs to the halftone part and depends on the opacity part. At 50
    // percent with 60 lines the result is " [50% 60L]"; at 100 percent p is empty and it is "
    // [60L]"; with neither part no brackets are added.
    if (layer->IsKind8() && layer->GetHalftoneType() != 0)
        t = (p.empty() ? WString() : WString(u" ")) + Number(layer->GetHalftoneLine()) + u"L";
    if (!p.empty() || !t.empty())
        label += u" [" + p + t + u"]";
    if (layer->IsPen() && !layer->GetStrokes().IsRendering())
        label += u" [" + Number(layer->GetStrokes().GetRenderTime()) + u" ms]";
    if (layer->IsMasking() && !layer->IsKind8())
        label = u"!!! " + label;
    if (layer->IsKind16())
        label += u" (16)";
    if (layer->IsKind64())
        label += u" (64)";
    // This runs last, so the reference mark stands before everything else in the label, including
    // "!!! ".
    if (layer->IsReference())
        label = u">> " + label;
    return label;
}

void CLayerList::Paint(QPainter* painter, CMangaEvent* edit, CMangaView* view)
{
    // The three hit rectangles are filled again only while the hovered row is painted. Clearing
    // them first keeps an old position from surviving when that row has scrolled out or lacks the
    // part.
    m_thumbRect.Clear();
    m_maskRect.Clear();
    m_linkRect.Clear();
    // Rows are copied in from their indent rightwards, so this colour stays visible in the strip
    // left of an indented row and below the last row.
    m_listImage->Fill(TPixel32{LineColour()});
    CMangaDoc* doc = view != nullptr ? view->GetDoc() : nullptr;
    std::vector<CMangaLayer*> layers;
    std::vector<int32_t> rows;
    GetLayerListRows(view, layers, rows);
    int32_t slot = -1;
    int32_t zone = -1;
    const int32_t state = edit != nullptr ? DropState(edit, rows, slot, zone) : 0;
    m_dropValid = state != 0;
    const int32_t hoverKind = HoverKind(doc, rows);
    const int32_t n = static_cast<int32_t>(rows.size());
    const int32_t h = ScaleUI(40);
    const int32_t width = m_listImage->m_width;
    CImageViewWin32 rowImage(std::max(width, 1), h);
    for (int32_t i = 0; i < n && doc != nullptr; ++i) {
        // Rows are stored bottom first and drawn top first. With three rows, i = 0 paints position
        // 2 at the top and i = 2 paints position 0 at the bottom.
        const int32_t position = n - 1 - i;
        const int32_t y = i * h - ScrollValue();
        // Rows wholly above or below the visible list are skipped; one cut by an edge is still
        // painted in full.
        if (y + h <= 0 || y >= ListHeight())
            continue;
        TLayerListRow row;
        row.m_position = position;
        row.m_index = rows[position];
        row.m_currentIndex = doc->GetCurrentIndex();
        row.m_highlighted = row.m_index == row.m_currentIndex || doc->IsLayerMarked(row.m_index);
        bool clipped = false;
        row.m_depth = doc->GetRowIndent(row.m_index, clipped);
        row.m_clip = clipped;
        row.m_indent = GetRowIndent(doc, row.m_index);
        row.m_y = y;
        // A row with another below it gets a frame one pixel taller than its image, which pushes
        // the outermost bottom edge out. The line drawn at the top of the next row takes its
        // place, so the border is not doubled.
        row.m_continuesBelow = position > 0 ? 1 : 0;
        // The row image still holds the previous row, so it must be filled before anything is
        // drawn on it.
        rowImage.Fill(TPixel32{BackgroundColour()});
        PaintRow(rowImage, layers[position], view, row, hoverKind);
        // While a drop is possible, the highlighted rows are faded half to white. This has to
        // follow PaintRow in order to cover the finished row.
        if (m_dragArmed && row.m_highlighted && state != 0)
            rowImage.BlendRect(0, 0, rowImage.m_width, h, TPixel32{0xFFFFFFFFu}, 128);
        // The row is painted from x = 0 and shifted right by its indent here, which cuts the last
        // m_indent columns off. Code that aligns to the right edge of the list must therefore
        // subtract the indent.
        m_listImage->CopyRectTo(row.m_indent, y, rowImage, 0, 0, width - row.m_indent, h);
        // The line stands in for the bottom edge of the row above, so it starts at that row's
        // indent and not at this one's. The top row has none above it and gets a full-width line.
        const int32_t lineX = i == 0 ? 0 : GetRowIndent(doc, rows[position + 1]);
        DrawHLine(*m_listImage, lineX, width, y, 0xFF202020u, 255);
        if (row.m_clip) {
            // The icon goes on the list image after the row copy, at a position taken from the
            // depth. Multiplying leaves what is under white pixels unchanged and adding does the
            // same for black ones, so the dark theme pairs adding with the inverted icon.
            const TPaintContext32 ctx(IsDarkTheme() ? PAINT_PROTECT_ADD : PAINT_PROTECT_MUL);
            m_listImage->BltAll(ctx, ScaleUI(row.m_depth * 20), y + ScaleUI(18),
                                IsDarkTheme() ? m_clipIconInverted : m_clipIcon);
        }
    }
    if (state != 0)
        PaintDropFeedback(doc, rows, slot, zone, state);
    // Without a painter only the list image is brought up to date; Present can show it later.
    if (painter != nullptr)
        Present(painter);
}

void CLayerList::Present(QPainter* painter) const
{
    m_listImage->DrawAt(painter, 0, m_drawY);
}

int32_t CLayerList::DropState(CMangaEvent* edit, const std::vector<int32_t>& rows, int32_t& slot, int32_t& zone) const
{
    // Returns 0 for no permitted drop, 1 for a drop into the folder at the slot and 2 for one
    // between rows. The slot and zone go back to Paint, which hands them to PaintDropFeedback when
    // the state is not 0.
    int32_t dst = -1;
    int32_t parent = -1;
    if (!DropTargetIn(edit->GetView(), rows, slot, dst, zone, parent) ||
        !CanDrop(edit->GetView(), dst, m_dragSource, parent))
        return 0;
    const CMangaLayer* atSlot = edit->GetDoc()->GetLayer(GetLayerIndexAtRow(edit->GetView(), rows, slot));
    return atSlot != nullptr && atSlot->IsFolder() && zone == DEST_CENTER ? 1 : 2;
}

int32_t CLayerList::HoverKind(const CMangaDoc* doc, const std::vector<int32_t>& rows) const
{
    const int32_t part = PartAt(doc, rows);
    // Shift is read at paint time, so pressing or releasing it over an eye changes the picture
    // only with the next paint.
    if (part == kPartEye)
        return IsKeyDown(kVkShift) ? kHoverEyeShift : kHoverEye;
    return part == kPartFolderIcon ? kHoverFolderIcon : kHoverNone;
}

void CLayerList::PaintDropFeedback(const CMangaDoc* doc, const std::vector<int32_t>& rows, int32_t slot, int32_t zone,
                                   int32_t state)
{
    const int32_t n = static_cast<int32_t>(rows.size());
    const int32_t h = ScaleUI(40);
    // This is the lower edge of the row at the slot. With three rows of height 40 and no
    // scrolling, slot 0 gives 120, the bottom of the list, and slot 3 gives 0, its top.
    const int32_t y = (n - slot) * h - ScrollValue();
    const int32_t underRow = zone == DEST_TOP ? slot - 1 : slot;
    // The clamp covers the slots past both ends, where no row exists. At least one row is
    // required, since with n = 0 the index would be -1.
    int32_t layerIndex = rows[std::min(std::max(underRow, 0), n - 1)];
    if (zone == DEST_BOTTOM_BELOW)
        layerIndex = std::max(layerIndex - 1, 0);
    // The marker is indented by the depth of the layer chosen above, so it shows the nesting level
    // next to the drop and not just the height.
    const int32_t x0 = ScaleUI(20 * doc->GetLayerDepth(layerIndex));
    const int32_t width = m_listImage->m_width;
    if (state == 1) {
        const uint8_t opacities[5] = {162, 162, 128, 64, 48};
        // Five nested outlines around the folder's row, from y - h to y, fade towards the inside.
        for (int32_t i = 0; i < 5; ++i)
            DrawRectOutline(*m_listImage, x0 + i, y - h + i, width - x0 - 2 * i, h - 2 * i, TPixel32{kAccent},
                            opacities[i]);
        return;
    }
    m_listImage->BlendRect(x0, y - 2, width - x0, 4, TPixel32{kAccent}, 192);
    // The band above covers y - 2 to y + 1. These pairs continue it by one line on each side at a
    // time, -3 with 2, then -4 with 3, then -5 with 4, each pair fainter.
    const int32_t offsets[6] = {-3, 2, -4, 3, -5, 4};
    const uint8_t opacities[6] = {128, 128, 64, 64, 48, 48};
    for (int32_t i = 0; i < 6; ++i)
        DrawHLine(*m_listImage, x0, width, y + offsets[i], kAccent, opacities[i]);
}

void CLayerList::PaintRow(CImageViewWin32& rowImage, CMangaLayer* layer, CMangaView* view, const TLayerListRow& row,
                          int32_t hoverKind)
{
    const int32_t h = ScaleUI(40);
    // The visible part of the row: the image is as wide as the list, but its last m_indent columns
    // are lost in the copy.
    const int32_t width = rowImage.m_width - row.m_indent;
    const int32_t eye = ScaleUI(20);
    const bool hovered = row.m_position == m_hoveredRow;
    // Selection takes precedence over the hover tint, and the tint is left out over the eye or
    // folder icon and during a drag.
    if (row.m_highlighted) {
        FillListSelection(rowImage, eye, 0, width - eye, h, row.m_index == row.m_currentIndex);
    } else if (hovered && hoverKind == kHoverNone && m_dragSource < 0) {
        rowImage.BlendRect(eye, 0, width - eye, h, TPixel32{IsDarkTheme() ? 0xFFFFFFFFu : kAccentLight},
                           IsDarkTheme() ? 12 : 24);
    }
    // A colour of 0 means that none is set. The fill must come before the eye, which would
    // otherwise be covered.
    if (layer->GetUiColor() != 0)
        rowImage.FillRect(0, 0, eye, h, TPixel32{layer->GetUiColor()});
    if (layer->IsVisible()) {
        FillDisc(rowImage, eye / 2.0, h / 2.0, ScaleUIF(5.0), EyeRingColour());
        FillDisc(rowImage, eye / 2.0, h / 2.0, ScaleUIF(2.5), 0xFFD7D7D7u);
    }
    DrawFrame(rowImage, 0, 0, eye, h + row.m_continuesBelow, row.m_frameColour, 255);
    // A plain hover tints the eye cell under the pointer; with Shift held the tint goes to the
    // cells of the other rows instead.
    if ((hoverKind == kHoverEye && hovered) || (hoverKind == kHoverEyeShift && !hovered))
        rowImage.BlendRect(0, 0, eye, h, TPixel32{kAccentLight}, 24);
    PaintThumbnail(rowImage, layer, row, hoverKind, hovered);
    int32_t maskOffset = 0;
    if (layer->HasMask()) {
        PaintMask(rowImage, layer, row, hovered);
        // This is the same distance PaintMask puts between the two thumbnails, and the two must
        // change together or the name runs into the mask. At scale 1 it is 12 + 40 = 52, as 27 *
        // 1.5 is cut to 40.
        maskOffset = ScaleUI(12) + static_cast<int32_t>(ScaleUI(27) * 1.5);
    }
    CMangaDoc* doc = view->GetDoc();
    // The font object is shared by all rows, and PaintRightMarks changes its height and weight, so
    // all three properties are set anew for each row. The colour set here also serves the small
    // marks on the right.
    m_font.SetColor((row.m_highlighted ? GetListSelectionTextColor() : GetListTextColor()).m_v);
    m_font.SetHeight(ScaleUI(40) / 3);
    m_font.SetBold(row.m_highlighted);
    const int32_t thumbSize = doc->GetSettings() != nullptr ? doc->GetSettings()->m_thumbSize : 36;
    TRect out;
    m_font.DrawTextToView(rowImage, LayerListLabel(doc, layer, row.m_index), eye + ScaleUI(10) + thumbSize + maskOffset + ScaleUI(8),
                          ScaleUI(13), out, true);
    // The frame and the right-hand marks follow the name, so a long name runs beneath them.
    DrawFrame(rowImage, 0, 0, width, h + row.m_continuesBelow, row.m_frameColour, 255);
    PaintRightMarks(rowImage, layer, row, hovered);
    if (row.m_index == m_folderHoverLayer)
        PaintFolderPreview(rowImage, row.m_index, view);
}

void CLayerList::PaintThumbnail(CImageViewWin32& rowImage, CMangaLayer* layer, const TLayerListRow& row,
                                int32_t hoverKind, bool hovered)
{
    const int32_t h = ScaleUI(40);
    const int32_t cx = h / 2 + ScaleUI(27);
    const int32_t cy = h / 2;
    if (layer->IsFolder()) {
        const int32_t which = layer->IsFolderOpen() ? 0 : 1;
        const CImage32& icon = RowIcon(m_folderIcons[which], m_folderIconsInverted[which], row.m_highlighted);
        TPaintContext32 ctx(PAINT_KEYED);
        ctx.m_opacity = hoverKind == kHoverFolderIcon && hovered ? 196 : 255;
        rowImage.BltAll(ctx, cx - icon.m_width / 2, cy - icon.m_height / 2, icon);
    } else {
        const TRect rect = ThumbRect(layer, cx, cy);
        if (layer->IsMasking()) {
            // Masking type 1 shows white ink on black, other types black on white. Mono layers
            // supply the ink's coverage from the 8-bit thumbnail, the rest from the alpha of the
            // 32-bit one.
            const bool stencil = layer->GetMaskingType() == 1;
            const uint32_t ink = stencil ? 0xFFFFFFFFu : 0xFF000000u;
            rowImage.FillTRect(rect, TPixel32{stencil ? 0xFF000000u : 0xFFFFFFFFu});
            if (layer->IsMono())
                DrawInk(rowImage, rect.x, rect.y, layer->m_thumb8, PAINT_PROTECT_NORMAL, ink);
            else
                rowImage.BltAll(InkContext(PAINT_COLOR_BY_ALPHA, ink), rect.x, rect.y, layer->m_thumb32);
        } else {
            FillChecker(rowImage, rect);
            DrawThumb(rowImage, layer, rect);
        }
        DrawRectOutline(rowImage, rect.x, rect.y, rect.w, rect.h, TPixel32{0xFF000000u}, 128);
        // The double ring marks which of the two thumbnails is being edited, 0 for the layer and 1
        // for the mask. Without a mask there is no choice to show.
        if (layer->HasMask() && layer->GetEditTarget() == 0) {
            DrawRectOutline(rowImage, rect.x - 1, rect.y - 1, rect.w + 2, rect.h + 2, TPixel32{0xFFFFFFFFu}, 255);
            DrawRectOutline(rowImage, rect.x - 2, rect.y - 2, rect.w + 4, rect.h + 4, TPixel32{0xFF808080u}, 255);
        }
        if (hovered)
            m_thumbRect = TRect(rect, row.m_indent, row.m_y);
    }
    if (m_thumbHoverRow >= 0 && hovered) {
        // The marker takes its size from the open folder icon for layers and folders alike. Shift
        // turns its frame from the accent colour to red.
        const CImage32& icon = m_folderIcons[0];
        const TRect box(cx - icon.m_width / 2, cy - icon.m_height / 2, icon.m_width, icon.m_height);
        rowImage.BlendTRect(box, TPixel32{0xFFFFFFFFu}, 128);
        const uint32_t colour = IsKeyDown(kVkShift) ? 0xFFF05050u : kAccent;
        DrawRectOutline(rowImage, box.x, box.y, box.w, box.h, TPixel32{colour}, 255);
        DrawRectOutline(rowImage, box.x + 1, box.y + 1, box.w - 2, box.h - 2, TPixel32{colour}, 255);
    }
}

void CLayerList::PaintMask(CImageViewWin32& rowImage, CMangaLayer* layer, const TLayerListRow& row, bool hovered)
{
    const int32_t h = ScaleUI(40);
    const int32_t p = ScaleUI(27);
    const int32_t u = ScaleUI(12) + static_cast<int32_t>(p * 1.5);
    // The mask is used without a check, so the caller must have tested HasMask, as PaintRow does.
    const CLayerMask* mask = layer->GetMask();
    const CImage16& t = mask->m_thumb;
    const TRect rect(h / 2 + p + u - t.m_width / 2, h / 2 - t.m_height / 2, t.m_width, t.m_height);
    rowImage.FillTRect(rect, TPixel32{0xFFFFFFFFu});
    DrawInk(rowImage, rect.x, rect.y, t, PAINT_NORMAL, 0xFF000000u);
    // A disabled mask is crossed out in red above its picture.
    if (!mask->IsEnabled()) {
        const int32_t r = rect.x + rect.w - 1;
        const int32_t b = rect.y + rect.h - 1;
        DrawThickLine(rowImage, rect.x, rect.y, r - 2, b - 2, TPixel32{0xFFFF0000u}, 255);
        DrawThickLine(rowImage, rect.x, b - 2, r - 2, rect.y, TPixel32{0xFFFF0000u}, 255);
    }
    DrawRectOutline(rowImage, rect.x, rect.y, rect.w, rect.h, TPixel32{0xFF000000u}, 128);
    if (layer->GetEditTarget() == 1) {
        DrawRectOutline(rowImage, rect.x - 2, rect.y - 2, rect.w + 4, rect.h + 4, TPixel32{0xFF808080u}, 255);
        DrawRectOutline(rowImage, rect.x - 1, rect.y - 1, rect.w + 2, rect.h + 2, TPixel32{0xFFFFFFFFu}, 255);
    }
    const TRect thumb = ThumbRect(layer, h / 2 + p, h / 2);
    const int32_t side = ScaleUI(10);
    // The link box is centred in the gap between the thumbnails. At scale 1 with both 36 wide, the
    // layer's ends at 65 and the mask's starts at 81, so the middle is 73 and the box starts at
    // 68. It stays an empty white square while the mask is unlinked.
    const TRect link((thumb.x + thumb.w + rect.x) / 2 - side / 2, h / 2 - side / 2, side, side);
    rowImage.FillTRect(link, TPixel32{0xFFFFFFFFu});
    if (layer->GetProp().m_maskLinked != 0)
        rowImage.FillRect(link.x + 1, link.y + 1, side - 2, side - 2, TPixel32{0xFF404040u});
    if (hovered) {
        m_maskRect = TRect(rect, row.m_indent, row.m_y);
        m_linkRect = TRect(link, row.m_indent, row.m_y);
    }
}

void CLayerList::PaintRightMarks(CImageViewWin32& rowImage, CMangaLayer* layer, const TLayerListRow& row,
                                 bool hovered)
{
    const int32_t listWidth = rowImage.m_width;
    const int32_t gearWidth = m_gearIcon.m_width;
    // A highlighted row shows the gear permanently, so its other right-hand marks move left to
    // make room.
    const int32_t g = gearWidth > 0 && row.m_highlighted ? gearWidth + ScaleUI(4) : 0;
    TRect out;
    if ((layer->IsKind1() || layer->IsKind8()) && !layer->IsMasking()) {
        // With a list 300 wide, a 16-pixel gear, an indent of 20 and scale 1, a highlighted row
        // gives 300 - 14 - 20 - 20 = 246, which the row copy moves to 266 in the list.
        const int32_t x = listWidth - ScaleUI(14) - g - row.m_indent;
        const int32_t y = ScaleUI(25);
        rowImage.FillRect(x - 1, y - 1, ScaleUI(12), ScaleUI(12), TPixel32{0xFF808080u});
        rowImage.FillRect(x, y, ScaleUI(10), ScaleUI(10), TPixel32{layer->GetColor() | 0xFF000000u});
        m_font.SetHeight(ScaleUI(10));
        m_font.SetBold(false);
        m_font.DrawTextToView(rowImage, layer->IsKind1() ? u"1" : u"8", x - ScaleUI(8), y, out, true);
    } else if (layer->IsPen()) {
        m_font.SetHeight(ScaleUI(10));
        m_font.SetBold(false);
        m_font.DrawTextToView(rowImage, u"V", listWidth - ScaleUI(12) - g - row.m_indent, ScaleUI(25), out, true);
    }
    if (layer->IsLocked())
        rowImage.BltAll(TPaintContext32(PAINT_KEYED), ScaleUI(17), ScaleUI(14),
                        RowIcon(m_lockIcon, m_lockIconInverted, row.m_highlighted));
    if (layer->IsDraft())
        rowImage.CopyAt(listWidth - ScaleUI(15) - g - row.m_indent, ScaleUI(6), m_draftIcon);
    if (gearWidth == 0 || !(hovered || row.m_highlighted))
        return;
    // gx is in list coordinates so that it can be compared with the mouse; the indent comes off
    // only for drawing.
    const int32_t gx = listWidth - gearWidth - ScaleUI(4);
    const int32_t gy = ScaleUI(40) / 2 - m_gearIcon.m_height / 2 + 1;
    const CImage32& gear = RowIcon(m_gearIcon, m_gearIconInverted, row.m_highlighted);
    TPaintContext32 ctx(PAINT_PROTECT_NORMAL);
    // A row that is not highlighted shows a faint gear while the pointer is at or right of it. A
    // highlighted row adds a second pass, at full opacity in that case and at 210 otherwise.
    if (hovered && m_mouseX >= gx) {
        ctx.m_opacity = 96;
        rowImage.BltAll(ctx, gx - row.m_indent, gy, gear);
    }
    if (row.m_highlighted) {
        ctx.m_opacity = hovered && m_mouseX >= gx ? 255 : 210;
        rowImage.BltAll(ctx, gx - row.m_indent, gy, gear);
    }
}

void CLayerList::PaintFolderPreview(CImageViewWin32& rowImage, int32_t index, CMangaView* view)
{
    const CMangaDoc* doc = view->GetDoc();
    const int32_t box = m_folderIcons[0].m_width - 4;
    // An icon of four pixels or less leaves no room, and an empty document would cause a division
    // by zero in the zoom.
    if (box <= 0 || doc->GetWidth() <= 0 || doc->GetHeight() <= 0)
        return;
    const TRect fit = GetFitAspectRect(box, box, doc->GetWidth(), doc->GetHeight());
    // A very long or very flat canvas can shrink to zero on one side, so each side is kept at one
    // pixel at least. The zoom then uses the real preview width.
    CImage32 preview(std::max(fit.w, 1), std::max(fit.h, 1));
    const double zoom = static_cast<double>(preview.m_width) / doc->GetWidth();
    RenderLayerImage(*view, preview, index, zoom, 0xFFFFFFFFu);
    DrawRectOutline(preview, 0, 0, preview.m_width, preview.m_height, TPixel32{0xFF000000u}, 192);
    rowImage.CopyAt(ScaleUI(41) + ScaleUI(27), ScaleUI(40) / 2 - preview.m_height / 2, preview);
}

} // namespace vask
