/*
 * Builds the short texts about the pointer: its position, the size of a dragged shape, a move
 * offset, the sampled pixel values and the hint for the current tool. The text functions read the
 * edit context and return a string, empty when there is nothing to say; UpdateModifierHint()
 * instead passes its text to the context itself. Where several sources apply, later checks
 * overwrite earlier ones, so the order of the statements sets the priority. Values are read at the
 * pointer's pixel or averaged over the eyedropper square.
 */
#include "_manga/tool/info_text.h"

#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/key_state.h"
#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/liquify_tiles.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/list_draw.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_session.h"
#include "text/core_text.h"

#include <cmath>
#include <cstdint>

namespace vask {

namespace {

// Message ids of the hints.
enum : int {
    // Base of a range: the block reason is added to it, so reason 2 shows message 15. Ids 14 to 17
    // are reached only through this sum, and a reason above 4 would run into the edge brush
    // messages.
    kMsgBrushFirst = 13,
    kMsgEdgeNoOverlap = 18,
    kMsgEdgeOpaque = 19,
    kMsgSelectAddDelete = 20,
    kMsgLayerLocked = 21,
    kMsgRotate15 = 22,
    kMsgMoveStraight = 23,
    kMsgZoomInClick = 24,
    kMsgZoomOutClick = 25,
    kMsgZoomDragVertical = 26,
    kMsgZoomDragHorizontal = 27,
    kMsgVanishClicks = 28,
    kMsgMoveSnapVertex = 29,
    kMsgEllipseSnap = 30,
    kMsgDivide = 31,
    kMsgBasePoint = 32,
    kMsgSpoitCanvas = 34,
    kMsgSpoitLayer = 35,
    kMsgPickLayers = 36,
};

// After the curve ruler was finished, its modifier hint waits this long.
const uint32_t kCurveHintDelayMs = 300;
// One pixel in the fixed-point displacements of the liquify, which keep 16 fraction bits.
const double kFixedOne = 65536.0;

WString Num(int32_t v)
{
    return IntToWStr(v);
}

// The pair "( x, y )".
WString Pair(int32_t x, int32_t y)
{
    return u"( " + Num(x) + u", " + Num(y) + u" )";
}

int32_t Truncated(double v)
{
    // Cuts towards zero, so -1.5 becomes -1; used for sizes and offsets, where both signs should
    // behave alike.
    return static_cast<int32_t>(v);
}

int32_t Floored(double v)
{
    // Rounds down, so -0.5 falls in pixel -1. Truncating would put it in pixel 0 together with
    // 0.5.
    return static_cast<int32_t>(std::floor(v));
}

// ---- means over the eyedropper square ----

// The pixels of the (2r + 1) x (2r + 1) square around (x, y); outside pixels read 0.
template <class TTile, class TVisit>
void VisitSquare(const TTile& image, int32_t x, int32_t y, int32_t r, TVisit visit)
{
    // Both ends are included, so radius 1 visits 9 pixels, the number SquareCount() divides by.
    for (int32_t j = y - r; j <= y + r; ++j)
        for (int32_t i = x - r; i <= x + r; ++i)
            visit(image.GetPixel(i, j));
}

int64_t SquareCount(int32_t r)
{
    return static_cast<int64_t>(2 * r + 1) * (2 * r + 1);
}

// Channels b, g, r, a of a colour pixel.
void Channels(const TPixel32& p, uint32_t c[4])
{
    // Both overloads fill the slots in the same order, which lets MeanColour() treat slot 3 as
    // alpha for either depth.
    c[0] = p.m_v & 0xFF;
    c[1] = (p.m_v >> 8) & 0xFF;
    c[2] = (p.m_v >> 16) & 0xFF;
    c[3] = p.m_v >> 24;
}

void Channels(const TPixel64& p, uint32_t c[4])
{
    c[0] = p.m_b;
    c[1] = p.m_g;
    c[2] = p.m_r;
    c[3] = p.m_a;
}

// The colour channels alpha-weighted over the square, alpha the plain mean.
template <class TTile>
void MeanColour(const TTile& image, int32_t x, int32_t y, int32_t r, uint32_t out[4])
{
    // A single pixel is returned unweighted, so a fully transparent one still shows its stored
    // colour, while the mean below would give 0.
    if (r <= 0) {
        Channels(image.GetPixel(x, y), out);
        return;
    }
    // 64 bits are needed: one 16-bit channel times its alpha can reach 4294836225, and a second
    // such product would overflow 32 bits.
    uint64_t sums[3] = {0, 0, 0};
    uint64_t alphaSum = 0;
    VisitSquare(image, x, y, r, [&](const typename TTile::TPixel& p) {
        uint32_t c[4];
        Channels(p, c);
        // Weighting keeps transparent pixels from darkening the colour. With radius 1, one pixel
        // of value 200 and alpha 255 among eight transparent ones gives colour 200 * 255 / 255 =
        // 200 and alpha 255 / 9 = 28.
        for (int k = 0; k < 3; ++k)
            sums[k] += static_cast<uint64_t>(c[k]) * c[3];
        alphaSum += c[3];
    });
    // A fully transparent square has no weight to divide by, so its colour is reported as 0.
    for (int k = 0; k < 3; ++k)
        out[k] = alphaSum == 0 ? 0 : static_cast<uint32_t>(sums[k] / alphaSum);
    out[3] = static_cast<uint32_t>(alphaSum / static_cast<uint64_t>(SquareCount(r)));
}

template <class TTile>
uint32_t MeanValue(const TTile& image, int32_t x, int32_t y, int32_t r)
{
    uint64_t sum = 0;
    VisitSquare(image, x, y, r, [&sum](const typename TTile::TPixel& p) { sum += p.m_v; });
    // Pixels outside the image add 0 but still count, so the mean drops near a border: at a corner
    // with radius 1, four pixels of 90 give 360 / 9 = 40.
    return static_cast<uint32_t>(sum / static_cast<uint64_t>(SquareCount(r)));
}

bool AnyBitSet(const CImageTile1& image, int32_t x, int32_t y, int32_t r)
{
    bool set = false;
    // Bits are not averaged: a single set pixel anywhere in the square is enough for [1].
    VisitSquare(image, x, y, r, [&set](const TPixel1& p) { set = set || p.m_v != 0; });
    return set;
}

// The current layer's own values at layer pixel (x, y), by kind.
WString LayerValueText(const CMangaLayer& layer, int32_t x, int32_t y, int32_t r)
{
    uint32_t c[4];
    // The kind decides which image member holds the pixels, so it must be tested before any of
    // them is read.
    switch (layer.GetKind()) {
    case 5: {
        MeanColour(layer.m_image64, x, y, r, c);
        // The 16-bit channels appear twice, first cut to 8 bits and then in full: 32768 reads as
        // 128 and then as 32768. Slots are printed 2, 1, 0 to give red, green, blue.
        return u" RGB/A [ " + Num(c[2] >> 8) + u", " + Num(c[1] >> 8) + u", " + Num(c[0] >> 8) + u" / " +
            Num(c[3] >> 8) + u" ]" + u" = [ " + Num(c[2]) + u", " + Num(c[1]) + u", " + Num(c[0]) + u" / " +
            Num(c[3]) + u" ]";
    }
    case 4:
        MeanColour(layer.m_image32, x, y, r, c);
        return u"   " + (u" RGB/A [ " + Num(c[2]) + u", " + Num(c[1]) + u", " + Num(c[0]) + u" / " + Num(c[3]) +
                         u" ]");
    case 2: {
        const uint32_t v = MeanValue(layer.m_image8, x, y, r);
        // Integer percentage, rounded down: 128 gives 12800 / 255 = 50.
        return u"   " + (u" [ " + Num(v) + u" , " + Num(v * 100 / 255) + u"% ]");
    }
    case 1: return AnyBitSet(layer.m_image1, x, y, r) ? u"    [1]" : u"    [0]";
    default: return WString();
    }
}

WString MaskValueText(const CLayerMask& mask, int32_t x, int32_t y, int32_t r)
{
    const uint32_t v = MeanValue(mask.m_image, x, y, r);
    // Masks hold 16-bit values: the first number is cut to 8 bits, the percentage uses the full
    // range. 32768 shows as 128 and 50%.
    return u"    Mask: [ " + Num(v >> 8) + u" , " + Num(v * 100 / 65535) + u"% ]";
}

// " Liq( dx, dy )" when the pending liquify moves layer pixel (x, y); else empty.
WString LiquifyText(CMangaDoc* doc, int32_t x, int32_t y)
{
    int32_t dx = 0;
    int32_t dy = 0;
    SplitDisplacement(doc->GetStrokeBuffer().m_liquify64.GetPixel(x, y), dx, dy);
    if (dx == 0 && dy == 0)
        return WString();
    // A stored displacement of 98304 is shown as 1.5 pixels.
    return u" Liq( " + DoubleToWStr(dx / kFixedOne, 4) + u", " + DoubleToWStr(dy / kFixedOne, 4) + u" )";
}

// ---- hints ----

WString BrushHint(CMangaEdit* edit)
{
    WString text = GetMessageText(kMsgBrushFirst + edit->GetTools()->GetBlockReason());
    const CBrushInfo* brush = edit->GetEnv()->GetCurrentBrush();
    // An edge brush replaces the block reason's message, even when drawing is refused.
    if (brush != nullptr && brush->IsEdge())
        text = GetMessageText(brush->IsEdgeNoOverlap() ? kMsgEdgeNoOverlap : kMsgEdgeOpaque);
    return text;
}

void ApplyZoomKeyHint(CMangaEdit* edit, WString& text)
{
    const CKeyQuery* keys = edit->GetKeyQuery();
    const bool in = keys->IsSpaceCtrl();
    // Without either key combination the text passed in stays as it was.
    if (!in && !keys->IsSpaceCtrlAlt())
        return;
    const CMangaSettings* settings = edit->GetSettings();
    // Missing settings fall back to the vertical drag message.
    const bool horizontal = settings != nullptr && settings->m_zoomDir == 1;
    text = GetMessageText(in ? kMsgZoomInClick : kMsgZoomOutClick) +
        GetMessageText(horizontal ? kMsgZoomDragHorizontal : kMsgZoomDragVertical);
}

void ApplyRulerHint(const CSnapRuler* ruler, WString& text)
{
    if (ruler == nullptr)
        return;
    // While the ruler is being edited, a kind without a branch here keeps the earlier hint. A
    // curve shows its message only until it has a first point; from then on the hint is emptied.
    if (ruler->m_editing != 0) {
        if (ruler->IsVanishingPoint())
            text = GetMessageText(kMsgVanishClicks);
        else if (ruler->IsCurve())
            text = ruler->m_curvePoints.empty() ? GetMessageText(kMsgEllipseSnap) : WString();
        else if (ruler->IsParallel())
            text = GetMessageText(kMsgRotate15);
    } else if (ruler->m_handlesOff == 0 && ruler->IsCurve()) {
        text = GetMessageText(kMsgMoveSnapVertex);
    }
}

bool UsesBasePoint(CMangaEdit* edit)
{
    const CBrushInfo* brush = edit->GetEnv()->GetCurrentBrush();
    // The base point setting is looked up by brush type and is considered only for program
    // brushes.
    return brush != nullptr && brush->IsProgram() && brush->m_params.GetUseBase(brush->GetType());
}

bool IsLockableToolKind(int32_t kind)
{
    return kind == CToolState::kBrushGroup || kind == CToolState::kFillGroup || kind == CToolState::kPath ||
        kind == CToolState::kMoveGroup || kind == CToolState::kText || kind == CToolState::kGrad;
}

} // namespace

WString PointerPositionText(CMangaEdit* edit)
{
    const CToolState* tool = edit->GetToolState();
    const CMangaToolInput* input = edit->GetToolInput();
    const TPointD& snap = input->GetSnapDocPoint();
    // Selections and fills work between pixel borders, so the nearest one is shown: 2.6 gives 3.
    // The other tools name the pixel under the pointer, which gives 2.
    if (tool->IsSelectGroup() || tool->IsFillGroup())
        return Pair(static_cast<int32_t>(std::lround(snap.x)), static_cast<int32_t>(std::lround(snap.y)));
    // Brushes show the raw pointer position, not the snapped one.
    if (tool->IsBrushGroup())
        return Pair(Floored(input->GetDocPoint().x), Floored(input->GetDocPoint().y));
    return Pair(Floored(snap.x), Floored(snap.y));
}

WString ShapeSizeText(CMangaEdit* edit)
{
    const CToolState* tool = edit->GetToolState();
    const CBrushEnv* env = edit->GetEnv();
    const CMangaToolInput* input = edit->GetToolInput();
    const TPointD& p = input->GetSnapPressDocPoint();
    const TPointD& q = input->GetSnapDocPoint();
    double w = q.x - p.x;
    double h = q.y - p.y;
    const bool fill = tool->IsFillGroup();
    const bool select = tool->IsSelectGroup();
    const bool square = (fill && env->m_fillSquare) || (select && env->m_selectSquare);
    const bool fromCenter = (fill && env->m_fillFromCenter) || (select && env->m_selectFromCenter);
    if (!square && !fromCenter) {
        // The difference is truncated, not the two ends, so the size can differ from what the
        // printed ends suggest: from 0.6 to 3.4 the ends read 0 and 3, but the size is 2.
        const int32_t wide = std::abs(Truncated(w));
        const int32_t high = std::abs(Truncated(h));
        const int32_t dpi = edit->GetDoc()->GetDpi();
        return u" " + Pair(Truncated(p.x), Truncated(p.y)) + u" - " + Pair(Truncated(q.x), Truncated(q.y)) + u" = " +
            Pair(wide, high) + u" px = " + u"( " + DoubleToWStr(PixelToCm(wide, dpi), 2) + u", " +
            DoubleToWStr(PixelToCm(high, dpi), 2) + u" ) cm ";
    }
    if (square)
        EqualizeMagnitude(w, h);
    // The press point is the centre here, so the drag spans only half the shape: 30 pixels of drag
    // make a width of 60.
    if (fromCenter) {
        w *= 2.0;
        h *= 2.0;
    }
    // Only the size is shown, because the pressed and current points are no longer the shape's
    // opposite corners.
    return u" " + Pair(std::abs(Truncated(w)), std::abs(Truncated(h)));
}

WString MoveOffsetText(CMangaEdit* edit)
{
    CMangaToolInput* input = edit->GetToolInput();
    const CTransformSession* session = edit->GetView()->GetTransformSession();
    const CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    bool shown = false;
    int32_t dx = 0;
    int32_t dy = 0;
    // Three sources follow in rising priority, each overwriting the last: the plain pointer drag,
    // an active transform, a layer being moved.
    if (input->IsMouseDown()) {
        const TPointD& raw = input->GetDocPoint();
        const TPointD& press = input->GetPressDocPoint();
        // Adding 0.5 before the floor rounds to the nearest pixel: a drag of 2.6 gives 3, one of
        // -2.6 gives -3.
        dx = Floored(raw.x + 0.5 - press.x);
        dy = Floored(0.5 + raw.y - press.y);
        shown = true;
    }
    if (session != nullptr && session->IsActive()) {
        dx = Truncated(session->GetSnappedOffsetX());
        dy = Truncated(session->GetSnappedOffsetY());
        shown = true;
    }
    if (input->HasLayerMoveDrag() && layer != nullptr) {
        dx = layer->GetMoveX();
        dy = layer->GetMoveY();
        shown = true;
    }
    // The separate flag distinguishes a zero offset, shown as ( 0, 0 ), from having no move at
    // all, which gives an empty text.
    return shown ? u"-> " + Pair(dx, dy) : WString();
}

WString PixelInfoText(CMangaEdit* edit)
{
    CMangaDoc* doc = edit->GetDoc();
    const TPointD& raw = edit->GetToolInput()->GetDocPoint();
    const int32_t x = Floored(raw.x);
    const int32_t y = Floored(raw.y);
    const int32_t r = edit->GetEnv()->m_spoitRadius;
    const uint32_t colour = edit->SampleCanvasColor(x, y);
    // The star marks that the layer and mask values below are taken over a square instead of one
    // pixel.
    WString text = r > 0 ? u"* " : u"";
    text += u"RGB [ " + Num((colour >> 16) & 0xFF) + u", " + Num((colour >> 8) & 0xFF) + u", " + Num(colour & 0xFF) +
        u" ]";
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer != nullptr) {
        // Layer pixels count from the layer's own origin: document x = 100 with offset 30 reads
        // column 70.
        const int32_t lx = x - layer->GetOfsX();
        const int32_t ly = y - layer->GetOfsY();
        text += LayerValueText(*layer, lx, ly, r);
        const CLayerMask* mask = layer->GetMask();
        // The mask has its own offset, so the document position is used again and not the layer
        // position.
        if (mask != nullptr)
            text += MaskValueText(*mask, x - mask->GetOfsX(), y - mask->GetOfsY(), r);
        const WString liquify = LiquifyText(doc, lx, ly);
        // A displacement replaces everything gathered so far, including the colour values and the
        // eyedropper message.
        if (!liquify.empty())
            return liquify;
    }
    text += u"  " + GetMessageText(edit->GetEnv()->m_spoitSource == 0 ? kMsgSpoitLayer : kMsgSpoitCanvas);
    return text;
}

WString ToolHintText(CMangaEdit* edit)
{
    const CMangaDoc* doc = edit->GetDoc();
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return WString();
    const CToolState* tool = edit->GetToolState();
    WString text;
    // From here each matching test replaces the text, so moving a block changes which hint wins. A
    // brush with a base point on a locked layer ends with the lock message, even while the zoom
    // keys are held.
    if (tool->IsBrush())
        text = BrushHint(edit);
    if (tool->IsSelectGroup() && !tool->IsSelectPen())
        text = GetMessageText(kMsgSelectAddDelete);
    if (tool->IsPathLayerMode())
        text = GetMessageText(kMsgPickLayers);
    ApplyZoomKeyHint(edit, text);
    if (tool->IsDivTool())
        text = GetMessageText(kMsgDivide);
    // Placed after the zoom hint, so a ruler in use overrides it and may even empty the text.
    ApplyRulerHint(doc->GetSnapRuler(), text);
    if (tool->IsGradTool() || tool->IsMoveLayer())
        text = GetMessageText(kMsgMoveStraight);
    if (tool->IsBrush() && UsesBasePoint(edit))
        text = GetMessageText(kMsgBasePoint);
    if (layer->IsLocked() && IsLockableToolKind(tool->GetKind()))
        text = GetMessageText(kMsgLayerLocked);
    // Comes last, so that no hint, not even the lock message, shows during a free transform.
    if (edit->IsFreeTransformActive())
        text.clear();
    return text;
}

WString BrushRefusalText(CMangaEdit* edit)
{
    if (!edit->GetToolState()->IsBrushGroup())
        return WString();
    const int32_t reason = edit->GetTools()->GetBlockReason();
    // Silent when drawing is allowed, whereas BrushHint() looks up a message for that reason too.
    return reason == CMangaTools::kDrawable ? WString() : GetMessageText(kMsgBrushFirst + reason);
}

WString EmptyText()
{
    return WString();
}

// Returns true only when no listed key is held and the curve ruler does not hold the hint back.
// False therefore means either that a new text was set or that nothing was touched.
bool CMangaTools::UpdateModifierHint()
{
    const CKeyQuery* keys = m_owner->GetKeyQuery();
    const CSnapRuler* ruler = GetDoc()->GetSnapRuler();
    if (ruler != nullptr && ruler->IsCurve()) {
        // With the delay of 300, a curve finished at 1000 holds the hint back up to and including
        // 1299.
        const bool recentlyFinished = m_owner->Now() - ruler->m_editTime < kCurveHintDelayMs;
        if (keys->IsKeyHeld(kKeyCtrl) || ruler->m_curveFlag0 == 0 || recentlyFinished)
            return false;
    }
    WString hint;
    // The names are joined in this fixed order, whatever order the keys were pressed in.
    for (const int key : {static_cast<int>(kKeySpace), static_cast<int>(kKeyAlt), static_cast<int>(kKeyNonConvert)}) {
        if (keys->IsKeyHeld(key))
            hint += u"[" + GetKeyName(key) + u"]";
    }
    if (keys->IsKeyHeld(kKeyA))
        hint += u"[A]";
    // Shift is listed only in brush mode 0; in other modes holding it alone counts as no key.
    if (m_owner->GetEnv()->m_brushMode == 0 && keys->IsKeyHeld(kKeyShift))
        hint += u"[" + GetKeyName(kKeyShift) + u"]";
    if (hint.empty())
        return true;
    m_owner->SetInfoText2(hint);
    return false;
}

} // namespace vask
