/*
 * Draws effect lines of three record types, either as a preview on the canvas or for good into the
 * current layer. In both cases the caller's fill function sets up a record and returns the centre,
 * and TLineDraw evens out the different draw calls. The preview draws in a pixel format suited to
 * the layer and, under a selection, mixes the result with the picture beneath. The apply draws
 * once into an 8-bit coverage image and then fills the layer through it with the brush colour,
 * passing the undo object along.
 */
#include "canvas_dialogs/filter/effect_line_render.h"

#include "_manga/brush/brush_env.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/edit/coverage_fill.h"
#include "_manga/kernel/effect_lines.h"
#include "_manga/kernel/filter_context.h"
#include "_manga/kernel/selection_mix.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "host/debug_log.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <cstring>
#include <memory>
#include <type_traits>

namespace {

using vask::TPointD;
using vask::TRect;

// One draw call of the record's kind into a target of one depth.
template <class TRecord>
class TLineDraw
{
public:
    // Keeps a reference to the record, so the record must outlive this object, and changes made to
    // it before a draw call still count.
    TLineDraw(TRecord& record, const TRect& area, double scale, const TPointD& centre)
        : m_record(record), m_area(area), m_scale(scale), m_centre(centre)
    {
    }

    void into64(vask::CImageTile64* image, vask::TPixel64 c)
    {
        // Packs the four channels into two words, blue below green and red below alpha: blue
        // 0x1111 and green 0x2222 give 0x22221111. The cast comes before the shift because a
        // 16-bit value would be promoted to a signed int, too small for 0x8000 or more shifted by
        // 16.
        const uint32_t low = c.m_b | static_cast<uint32_t>(c.m_g) << 16;
        const uint32_t high = c.m_r | static_cast<uint32_t>(c.m_a) << 16;
        // The record types take different argument lists, so the branch that does not apply must
        // be discarded at compile time; with a plain if, neither kind of record would compile.
        if constexpr (kCentred)
            m_record.Draw64(image, m_area, m_scale, m_centre.x, m_centre.y, low, high);
        else
            m_record.Draw64(image, m_area, m_scale, low, high);
    }
    void into32(vask::CImageTile32* image, vask::TPixel32 c)
    {
        if constexpr (kCentred)
            m_record.Draw32(image, m_area, m_scale, m_centre.x, m_centre.y, c);
        else
            m_record.Draw32(image, m_area, m_scale, c);
    }
    void into8(vask::CImageTile8* image, uint8_t value)
    {
        if constexpr (kCentred)
            m_record.Draw8(image, m_area, m_scale, m_centre.x, m_centre.y, value);
        else
            m_record.Draw8(image, m_area, m_scale, value);
    }
    void into1(vask::CImageTile1* image, uint8_t value)
    {
        if constexpr (kCentred)
            m_record.Draw1(image, m_area, m_scale, m_centre.x, m_centre.y, value);
        else
            m_record.Draw1(image, m_area, m_scale, value);
    }

private:
    // CLineRyusen alone is drawn without a centre, and m_centre goes unused for it. Another record
    // type counts as centred unless it is excluded here.
    static constexpr bool kCentred = !std::is_same<TRecord, vask::CLineRyusen>::value;
    TRecord& m_record;
    TRect m_area;
    double m_scale;
    TPointD m_centre;
};

// Gives null both when there is no select mask and when the mask has no tiles, so applyEffectLines
// needs only one test before asking for its bounds.
vask::CImageTile8* selectionTiles(vask::CMangaDoc* doc)
{
    vask::CSelectMask* mask = doc->GetCurrentSelectMask();
    return mask != nullptr ? mask->GetTilesIfAny() : nullptr;
}

vask::CMangaLayer* currentLayer(vask::CMangaDoc* doc)
{
    return doc->GetLayer(doc->GetCurrentIndex());
}

// Draws into at most one image of the entry, chosen by the layer's kind, and into none when that
// image is missing. A 1-bit layer uses the 8-bit image up to and including a zoom of 0.5 and the
// 1-bit image above it.
template <class TRecord>
void drawPreview(TLineDraw<TRecord>& draw, const vask::TFilterPreviewEntry& entry, const vask::CMangaLayer& layer,
                 const vask::CBrushEnv& env, double zoom)
{
    const uint8_t ink8 = static_cast<uint8_t>(env.GetForeInverseGrey());
    const uint8_t ink1 = env.IsForeDark() ? 1 : 0;
    if (layer.IsKind64() && entry.m_image64 != nullptr)
        draw.into64(entry.m_image64, env.GetForeColor64());
    else if (layer.IsKind32() && entry.m_image32 != nullptr)
        draw.into32(entry.m_image32, vask::TPixel32{env.GetForeColor()});
    else if ((layer.IsKind8() || (layer.IsKind1() && zoom <= 0.5)) && entry.m_image8 != nullptr)
        draw.into8(entry.m_image8, ink8);
    else if (layer.IsKind1() && zoom > 0.5 && entry.m_image1 != nullptr)
        draw.into1(entry.m_image1, ink1);
}

// Every pixel of the shown image becomes the drawn one where the selection
// (pixel (x + dx, y + dy)) takes it, mixed by a partial value, as the apply's
// fill restricts its coverage; 1-bit pixels follow a value of 128 and more.
template <class TTiled>
void keepSelected(TTiled& shown, const TTiled& drawn, const vask::CImageTile8& selection, int32_t dx, int32_t dy)
{
    // The shown image supplies the old pixels and receives the result in place, so each pixel is
    // read before it is written. The drawn image must cover the same area.
    for (int32_t y = 0; y < shown.m_height; ++y) {
        for (int32_t x = 0; x < shown.m_width; ++x) {
            const auto before = shown.GetPixel(x, y);
            const auto after = drawn.GetPixel(x, y);
            // Pixels the lines did not touch need no selection lookup. Comparing the bytes works
            // for every pixel type without an equality operator.
            if (std::memcmp(&after, &before, sizeof after) == 0)
                continue;
            // The offsets lead from image to selection coordinates: with dx 100 and dy 50, pixel
            // (3, 4) is tested at (103, 54).
            const uint32_t m = selection.GetPixel(x + dx, y + dy).m_v;
            // A 1-bit pixel has no in-between value to mix, so 127 keeps the old pixel and 128
            // takes the new one.
            if constexpr (std::is_same<TTiled, vask::CImageTile1>::value)
                shown.SetPixel(x, y, m >= 128 ? after : before);
            else
                shown.SetPixel(x, y, vask::MixSelection(after, before, m));
        }
    }
}

// Takes pointers so that the caller can pass all four depths without first finding out which
// images the entry has.
template <class TTiled>
void keepSelectedIfAny(TTiled* shown, const TTiled* drawn, const vask::CImageTile8& selection, int32_t dx, int32_t dy)
{
    if (shown != nullptr && drawn != nullptr)
        keepSelected(*shown, *drawn, selection, dx, dy);
}

// The lines drawn into copies of the entry's images, then kept where the
// selection takes them.
template <class TRecord>
void drawSelectedPreview(TLineDraw<TRecord>& draw, const vask::TFilterPreviewEntry& entry,
                         const vask::CMangaLayer& layer, const vask::CBrushEnv& env, double zoom,
                         const vask::TFilterContext& target)
{
    // A null image gives an empty pointer, so the copied entry is null in the same places as the
    // original and drawPreview takes the same branch for it.
    const auto copyOf = [](const auto* image) {
        using TTiled = std::remove_const_t<std::remove_pointer_t<decltype(image)>>;
        return image != nullptr ? std::make_unique<TTiled>(*image) : std::unique_ptr<TTiled>();
    };
    const std::unique_ptr<vask::CImageTile64> drawn64 = copyOf(entry.m_image64);
    const std::unique_ptr<vask::CImageTile32> drawn32 = copyOf(entry.m_image32);
    const std::unique_ptr<vask::CImageTile8> drawn8 = copyOf(entry.m_image8);
    const std::unique_ptr<vask::CImageTile1> drawn1 = copyOf(entry.m_image1);
    // This entry only borrows the images; the unique pointers above own them and free them on
    // return.
    vask::TFilterPreviewEntry drawn;
    drawn.m_image64 = drawn64.get();
    drawn.m_image32 = drawn32.get();
    drawn.m_image8 = drawn8.get();
    drawn.m_image1 = drawn1.get();
    // Only the copies are drawn on, so the entry's own images still hold the picture without these
    // lines when the two are compared.
    drawPreview(draw, drawn, layer, env, zoom);
    // At most one copy has been drawn on. The others equal their originals, and keepSelected
    // passes over all their pixels.
    keepSelectedIfAny(entry.m_image64, drawn.m_image64, *target.m_mask, target.m_ofsX, target.m_ofsY);
    keepSelectedIfAny(entry.m_image32, drawn.m_image32, *target.m_mask, target.m_ofsX, target.m_ofsY);
    keepSelectedIfAny(entry.m_image8, drawn.m_image8, *target.m_mask, target.m_ofsX, target.m_ofsY);
    keepSelectedIfAny(entry.m_image1, drawn.m_image1, *target.m_mask, target.m_ofsX, target.m_ofsY);
}

// The colour goes in as a 32-bit pixel for every depth, unlike in drawPreview, which picks a value
// for each format. A layer of none of the four kinds is left alone, and the rectangle comes back
// as constructed.
TRect fillCoverage(vask::CMangaLayer& layer, vask::TPixel32 colour, vask::CImageTile8& coverage,
                   vask::CMangaDoc* doc, vask::CMangaUndo* undo)
{
    TRect changed;
    if (layer.IsKind64())
        vask::FillCoverage64(changed, colour, coverage, doc, undo, "");
    else if (layer.IsKind32())
        vask::FillCoverage32(changed, colour, coverage, doc, undo, "");
    else if (layer.IsKind8())
        vask::FillCoverage8(changed, colour, coverage, doc, undo, "");
    else if (layer.IsKind1())
        vask::FillCoverage1(changed, colour, coverage, doc, undo, "");
    return changed;
}

} // namespace

// Rounds the zoom up to the next power of one half, with 1.0 as the top. A zoom of 0.3 passes the
// test at 0.25 and gives 0.5, while exactly 0.25 fails there, passes at 0.125 and gives 0.25. The
// nine tests end at 1/1024, and a zoom no larger than that gives 1.0.
double effectLinePreviewScale(double zoom)
{
    if (zoom > 0.5)
        return 1.0;
    double h = 0.25;
    for (int i = 0; i < 9; ++i, h /= 2)
        if (zoom > h)
            return 2 * h;
    return 1.0;
}

template <class TRecord>
void previewEffectLines(WidgetCanvas* canvas, const TLineFill<TRecord>& fill)
{
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaView* view = manga->GetView();
    vask::CFilterPreview* preview = view->GetFilterPreview();
    // Has to come before FindLayer, which looks for the current layer's entry in this preview.
    preview->StartCurrentLayer(vask::kFilterPreviewMargin);
    vask::CMangaDoc* doc = manga->GetDoc();
    vask::CMangaLayer* layer = currentLayer(doc);
    TRecord record;
    // The caller's function runs first, so the offsets, mask, clip and line mode set below
    // override whatever it put in those fields.
    const TPointD centre = fill(record);
    const int32_t entry = preview->FindLayer(doc->GetCurrentIndex());
    if (layer != nullptr && entry >= 0 && doc->GetBrushEnv() != nullptr) {
        record.m_ofsX = layer->GetOfsX();
        record.m_ofsY = layer->GetOfsY();
        record.m_mask = selectionTiles(doc);
        // Only the part in view can be seen, so the lines are clipped to it; the area given to the
        // draw calls is still the whole document.
        record.m_clip = view->GetVisibleDocRect();
        record.m_lineMode = false;
        const double zoom = view->GetViewTransform()->GetZoom();
        TLineDraw<TRecord> draw(record, TRect(0, 0, doc->GetWidth(), doc->GetHeight()),
                                effectLinePreviewScale(zoom), centre);
        // The apply fills only what the selection takes; so does the preview.
        vask::TFilterContext target;
        view->GetFilterTarget(layer, target);
        // Without a selection the lines go straight into the preview's images, which saves copying
        // and comparing them.
        if (target.m_mask != nullptr)
            drawSelectedPreview(draw, preview->GetEntry(entry), *layer, *doc->GetBrushEnv(), zoom, target);
        else
            drawPreview(draw, preview->GetEntry(entry), *layer, *doc->GetBrushEnv(), zoom);
    }
    // Also runs when nothing was drawn, so the canvas still takes up what StartCurrentLayer may
    // have changed.
    canvas->onUpdateDirty();
}

template <class TRecord>
void applyEffectLines(WidgetCanvas* canvas, const TLineFill<TRecord>& fill, const QString& benchLabel)
{
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaDoc* doc = manga->GetDoc();
    beginProcessing();
    // An empty label turns the timing off. The same test guards benchEnd, which keeps the two
    // calls paired.
    if (!benchLabel.isEmpty())
        benchBegin();
    TRecord record;
    const TPointD centre = fill(record);
    record.m_progress = reportProgress;
    record.m_fineAA = true;
    record.m_mask = selectionTiles(doc);
    // Lines outside the selection's bounds would be lost anyway. With no selection, the clip stays
    // as the record or the caller's function set it.
    if (record.m_mask != nullptr)
        record.m_clip = record.m_mask->GetContentBounds();
    // The coverage image has the document's size and is drawn at scale 1.0 whatever the zoom. It
    // lies in document coordinates, so the layer offsets are not put into the record as they are
    // for the preview. The 255 stands for full coverage, and the colour comes in only with the
    // fill.
    vask::CImageTile8 coverage(doc->GetWidth(), doc->GetHeight());
    TLineDraw<TRecord>(record, TRect(0, 0, doc->GetWidth(), doc->GetHeight()), 1.0, centre).into8(&coverage, 255);
    vask::CMangaLayer* layer = currentLayer(doc);
    // With no current layer or brush environment the finished coverage is dropped, but the closing
    // calls below still run.
    if (layer != nullptr && doc->GetBrushEnv() != nullptr) {
        const vask::TPixel32 colour{doc->GetBrushEnv()->GetForeColor()};
        const TRect changed = fillCoverage(*layer, colour, coverage, doc, manga->GetHolder()->GetUndo());
        vask::UpdateLayerRect(manga->GetView(), layer, changed);
    }
    if (!benchLabel.isEmpty())
        benchEnd(benchLabel);
    endProcessing();
}

// The template bodies are in this source file, so other source files can link only to the
// instances named here. A further record type needs one line for the preview and one for the
// apply.
template void previewEffectLines<vask::CLineConcent>(WidgetCanvas*, const TLineFill<vask::CLineConcent>&);
template void previewEffectLines<vask::CLineRyusen>(WidgetCanvas*, const TLineFill<vask::CLineRyusen>&);
template void previewEffectLines<vask::CLineUrchin>(WidgetCanvas*, const TLineFill<vask::CLineUrchin>&);
template void applyEffectLines<vask::CLineConcent>(WidgetCanvas*, const TLineFill<vask::CLineConcent>&,
                                                   const QString&);
template void applyEffectLines<vask::CLineRyusen>(WidgetCanvas*, const TLineFill<vask::CLineRyusen>&,
                                                  const QString&);
template void applyEffectLines<vask::CLineUrchin>(WidgetCanvas*, const TLineFill<vask::CLineUrchin>&,
                                                  const QString&);
