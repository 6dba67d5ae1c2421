/*
 * Builds report text from numbered slots of the profile timers and from the live state of a
 * canvas. Small helpers read one slot as milliseconds or as a tick count and join the pieces; the
 * public functions choose the slots and return finished lines. A label is tied to its slot by
 * position alone, so label order and slot order must change together. The reset functions clear
 * groups of slots: a caller resets, runs the work to be measured, then asks for the lines.
 */
#include "_manga/engine/canvas_report.h"

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_tile_cache.h"
#include "_manga/core/lexical.h"
#include "_manga/core/profiling.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <cmath>
#include <cstdio>

namespace vask {

namespace {

// Comma, space, ideographic space.
const char16_t kBrushSeparator[] = u", \u3000";

WString Num(int64_t value)
{
    return Utf8ToWString(Int64ToStr(value));
}

// Always the given number of decimals, whole values included ("1.0").
WString FixedNum(double value, int decimals)
{
    char text[64];
    // At most 63 characters and the terminator are written, so the text of a very large value is
    // cut short.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return Utf8ToWString(text);
}

int32_t Ms(int slot)
{
    return GetProfileTimer().GetTime(slot);
}

int64_t Count(int slot)
{
    return static_cast<int64_t>(GetProfileTimer().GetTicks(slot));
}

// Each label followed by the milliseconds of its slot, first..first + n - 1.
WString SlotLine(const char16_t* const* labels, int first, int n)
{
    // The labels bring their own separators, and the array must hold at least n of them. Slots 75
    // and 76 at 12 and 3 ms with the labels "draw " and ",  undo " read "draw 12,  undo 3".
    WString line;
    for (int k = 0; k < n; ++k)
        line += labels[k] + Num(Ms(first + k));
    return line;
}

// The parts joined by the brush separator.
WString JoinBrushParts(const TReportLines& parts)
{
    WString line;
    // The separator goes before each part except the first, so a single part stays bare and an
    // empty list gives an empty line.
    for (size_t k = 0; k < parts.size(); ++k)
        line += (k == 0 ? WString() : WString(kBrushSeparator)) + parts[k];
    return line;
}

WString BrushTimingLine(bool effect)
{
    const char16_t* const labels[] = {u"draw ", effect ? u"mm+wc " : u"mm ", u"view ", u"ht ", u"close "};
    int64_t sum = 0;
    for (int slot = 11; slot <= 15; ++slot)
        sum += Ms(slot);
    TReportLines parts;
    for (int k = 0; k < 5; ++k) {
        // Each share is taken of the sum of the five slots and rounds down: 10, 10 and 10 ms
        // beside two zero slots give 33 % three times, 99 in total. The 64-bit factor keeps the
        // product from overflowing, and a zero sum gives 0 instead of a division by zero.
        const int64_t percent = sum != 0 ? Ms(11 + k) * int64_t{100} / sum : 0;
        parts.push_back(labels[k] + Num(Ms(11 + k)) + u" [" + Num(percent) + u" %]");
    }
    return JoinBrushParts(parts);
}

WString BrushStepLine()
{
    const char16_t* const labels[] = {u"mb_list ", u"mb_draw ", u"mb_blt ", u"mb_ave ",
                                      u"mb_undo ", u"mb_last ", u"mb_blt_blur "};
    WString line;
    for (int k = 0; k < 7; ++k) {
        // Slots at zero are left out, and each part that is kept brings a separator after it, so a
        // non-empty line ends in one. With all seven at zero the line is empty, and
        // GetBrushBenchLines still adds it.
        if (Ms(16 + k) != 0)
            line += labels[k] + Num(Ms(16 + k)) + kBrushSeparator;
    }
    return line;
}

// Entry k belongs to slot 24 + k. The tenth is printed among the counts but has no percentage, as
// that loop stops after nine.
const char16_t* const kDabLabels[] = {u"mbd_float ", u"mbd_resize ", u"mbd_rot ", u"mbd_blt ", u"mbd_ave ",
                                      u"mbd_tex ",   u"mbd_poly ",   u"mbd_circle ", u"mbd_stretch ",
                                      u"mbd_draw_times "};

// Adds nothing when slot 23 is zero, which also keeps the division below from failing. Otherwise
// it adds two lines: the counts, without those at zero, and the percentages, where zeros stay.
void AddDabCountLines(TReportLines& lines)
{
    const int64_t all = Count(23);
    if (all == 0)
        return;
    TReportLines parts{u"mbd_all " + Num(all)};
    for (int k = 0; k < 10; ++k) {
        if (Count(24 + k) != 0)
            parts.push_back(kDabLabels[k] + Num(Count(24 + k)));
    }
    lines.push_back(JoinBrushParts(parts));
    WString percents;
    // Multiplying before dividing keeps the whole percent: 50 of 200 gives 25, and 1 of 3 gives
    // 33.
    for (int k = 0; k < 9; ++k)
        percents += kDabLabels[k] + Num(Count(24 + k) * 100 / all) + u"%,  ";
    lines.push_back(percents);
}

WString WorkingCopyLine()
{
    const char16_t* const labels[] = {u"wc_get ", u"wc_ext ", u"wc_cpy ", u"wc_apl ", u"wc_upd "};
    TReportLines parts;
    for (int k = 0; k < 5; ++k)
        parts.push_back(labels[k] + Num(Ms(34 + k)));
    return JoinBrushParts(parts);
}

// The brush engine of the canvas's strokes; null without an edit context.
CBrushEngine* FindStrokeEngine(CMangaCanvas& canvas)
{
    CMangaEdit* edit = canvas.GetEdit();
    return edit != nullptr ? &edit->GetBrushEngine() : nullptr;
}

// The scatter totals of the tip blocks of the brush the canvas's last stroke drew with.
double GetScatterSum(CMangaCanvas& canvas)
{
    CMangaEdit* edit = canvas.GetEdit();
    const CBrushInfo* brush = edit != nullptr ? edit->GetStroke().GetBrush() : nullptr;
    if (brush == nullptr)
        return 0.0;
    double sum = 0.0;
    for (const TUnifiedTip& block : brush->m_unified.m_blocks)
        sum += block.m_scatterTotal;
    return sum;
}

// The display tile cache's used and capacity figures in whole megabytes;
// 0 without a cache.
void GetTileCacheFigures(const CMangaView& view, int64_t& used, int64_t& capacity)
{
    const CViewTileCache* cache = view.GetTileCache();
    used = cache != nullptr ? static_cast<int64_t>(cache->GetUsedMemoryMB()) : 0;
    capacity = cache != nullptr ? static_cast<int64_t>(cache->GetCapacityMB()) : 0;
}

// Reads script slot 0 and empties its log once the text is copied, so a second report shows just
// what was logged since. The early returns come before BeginWaitCursor, so a cursor that was begun
// is also ended here.
void AddScriptLog(CBrushEngine* engine, TReportLines& lines)
{
    if (engine == nullptr || engine->GetScriptSlotCount() == 0)
        return;
    TBrushScriptSlot& slot = engine->GetScriptSlot(0);
    if (slot.m_log.empty())
        return;
    const TCursorHandle cursor = BeginWaitCursor();
    lines.push_back(u"Brush Script Log:");
    for (const std::string& text : slot.m_log)
        lines.push_back(Utf8ToWString(text));
    slot.ClearLog();
    EndWaitCursor(cursor);
}

bool CurrentLayerHasEffect(const CMangaDoc* doc)
{
    // A missing document and a missing current layer both count as having no effect.
    const CMangaLayer* layer = doc != nullptr ? doc->GetLayer(doc->GetCurrentIndex()) : nullptr;
    return layer != nullptr && layer->HasEffect();
}

// The index is the position in the caller's list, not the record's own, so the undo and the redo
// entries both start at 0.
WString UndoLine(int64_t index, const char16_t* kind, const TUndoRecord& record)
{
    return u" [" + Num(index) + u"] " + kind + u" - " + DumpUndoRecord(record) + u", " +
           FormatByteSize(record.GetMemoryUsage());
}

} // namespace

void ResetProfileTimers()
{
    GetProfileTimer().ResetGroup0();
    GetThreadProfileTimer().ResetAll();
}

// The four groups together span slots 11 to 38, which are the timer slots GetBrushBenchLines
// reads.
void ResetBrushProfileTimers()
{
    CProfileTimer& timer = GetProfileTimer();
    timer.ResetGroup1();
    timer.ResetGroup2();
    timer.ResetGroup4();
    timer.ResetGroup3();
}

void ResetFillProfileTimers()
{
    GetProfileTimer().ResetGroup7();
}

void ResetPolygonProfileTimers()
{
    GetProfileTimer().ResetGroup10();
    GetProfileTimer().ResetGroup11();
}

void ResetEditDrawProfileTimers()
{
    GetProfileTimer().ResetGroup12();
}

void ResetLayerProfileTimers()
{
    GetProfileTimer().ResetGroup13();
}

TReportLines GetViewBenchLines()
{
    const char16_t* const view[] = {u"UV: rsz tmp ", u",  ruler ",     u",  raster mip ", u",  rm1 ",
                                    u",  rm2 ",      u",  rm count ",  u",  draw mip ",   u",  draw line ",
                                    u",  blt rot ",  u",  post "};
    int64_t total = 0;
    for (int slot : {1, 2, 3, 7, 8, 9, 10})
        total += Ms(slot);
    const char16_t* const threads[] = {u"DL: onion ",    u",  clip buffer ", u",  folder init ",
                                       u",  create clip ", u",  blt rect ",  u",  trans ",
                                       u",  blt over ",  u",  blt folder ",  u",  blt clip "};
    WString perThread;
    // These nine slots come from the thread timer, while SlotLine reads the other one, hence the
    // separate loop.
    for (int k = 0; k < 9; ++k)
        perThread += threads[k] + Num(GetThreadProfileTimer().GetTime(k));
    return {SlotLine(view, 1, 10) + u",  [Total] " + Num(total) + u" ms", perThread};
}

TReportLines GetFillBenchLines()
{
    const char16_t* const first[] = {u"pre ", u",  rast ", u",  ext ", u",  shr "};
    const char16_t* const second[] = {u",  fld ", u",  shr ", u",  fld ", u",  bank ", u",  fill "};
    int64_t total = 0;
    // The sum spans the same slots that the two label arrays split into 44..47 and 48..52, so a
    // moved slot has to be changed in all three places.
    for (int slot = 44; slot <= 52; ++slot)
        total += Ms(slot);
    return {u"Total: " + Num(total), SlotLine(first, 44, 4), SlotLine(second, 48, 5)};
}

TReportLines GetTransformBenchLines()
{
    const char16_t* const labels[] = {u"restore ", u",  undo ", u",  cut ", u",  trans ", u",  move ", u",  edit "};
    return {SlotLine(labels, 60, 6)};
}

TReportLines GetPolygonBenchLines()
{
    const char16_t* const first[] = {u"poly ", u",  cut ", u",  closed "};
    const char16_t* const second[] = {u"mono ",           u",  pre ",     u",  bucket ",
                                      u",  bucket times ", u",  bucket2 ", u",  bucket2 times "};
    return {SlotLine(first, 66, 3), SlotLine(second, 69, 6)};
}

TReportLines GetEditDrawBenchLines()
{
    const char16_t* const labels[] = {u"draw ", u",  undo ", u",  cut ", u",  blt ", u",  opt ", u",  edit "};
    return {SlotLine(labels, 75, 6)};
}

TReportLines GetLayerBenchLines()
{
    const char16_t* const labels[] = {u"LA: copy ", u",  work ", u",  parent ", u",  through ", u",  bound ", u",  onion "};
    return {SlotLine(labels, 81, 6)};
}

// The number of lines varies. The timing line needs a non-zero slot 11, the dab lines a non-zero
// slot 23, the working copy line an effect on the current layer, and the script log some text. A
// missing edit context or view turns into zeros and does not end the report early.
TReportLines GetBrushBenchLines(CMangaCanvas& canvas)
{
    const bool effect = CurrentLayerHasEffect(canvas.GetDoc());
    CBrushEngine* engine = FindStrokeEngine(canvas);
    TReportLines lines;
    if (Ms(11) != 0)
        lines.push_back(BrushTimingLine(effect));
    lines.push_back(BrushStepLine());
    AddDabCountLines(lines);
    const int64_t samples = canvas.GetView() != nullptr ? canvas.GetView()->GetLastStroke().GetCount() : 0;
    const int64_t dabs = engine != nullptr ? static_cast<int64_t>(engine->GetDabList(0).size()) : 0;
    lines.push_back(u"input vertex " + Num(samples) + u" -> " + u"fragment " + Num(dabs));
    if (effect)
        lines.push_back(WorkingCopyLine());
    const double length = engine != nullptr ? engine->GetStrokeLength(0) : 0.0;
    const double distances = engine != nullptr ? engine->GetDabDistanceSum(0) : 0.0;
    // The scatter sum loses its fraction before it is printed with five decimals, so 12.7 reads
    // 12.00000.
    lines.push_back(u"frag len: " + FixedNum(length, 2) + u" frag len 2: " + FixedNum(distances, 2) +
                    u" scat sum: " + FixedNum(std::trunc(GetScatterSum(canvas)), 5));
    AddScriptLog(engine, lines);
    return lines;
}

// Gives an empty text without a document or a view. The [L], [V] and [U] figures go through
// FormatByteSize and so choose their own unit, while [VC] is a pair of whole numbers under one
// fixed MB.
WString GetCanvasMemoryText(CMangaCanvas& canvas)
{
    const CMangaDoc* doc = canvas.GetDoc();
    const CMangaView* view = canvas.GetView();
    if (doc == nullptr || view == nullptr)
        return WString();
    int64_t used = 0;
    int64_t capacity = 0;
    GetTileCacheFigures(*view, used, capacity);
    return u"[L] " + FormatByteSize(static_cast<int64_t>(doc->GetMemoryUsage())) + u"  [V] " +
           FormatByteSize(view->GetBufferMemory()) + u"  [VC] " + Num(used) + u"/" + Num(capacity) + u" MB" +
           u"  [U] " + FormatByteSize(canvas.GetHolder()->GetUndo()->GetMemoryUsage());
}

// Needs a document but, unlike GetCanvasMemoryText, no view; without a document there are no lines
// at all, not even the headings.
TReportLines GetCanvasMemoryLines(CMangaCanvas& canvas)
{
    const CMangaDoc* doc = canvas.GetDoc();
    if (doc == nullptr)
        return TReportLines();
    TReportLines lines{u"* Layer *", WString()};
    uint64_t total = 0;
    for (int32_t i = 0; i < doc->GetLayerCount(); ++i) {
        const CMangaLayer* layer = doc->GetLayer(i);
        const uint64_t bytes = layer->GetMemoryUsage();
        total += bytes;
        lines.push_back(u" [" + Num(i) + u"] " + layer->GetName() + u" - " + FormatByteSize(static_cast<int64_t>(bytes)));
    }
    lines.push_back(u" [Total] " + FormatByteSize(static_cast<int64_t>(total)));
    lines.push_back(WString());
    lines.push_back(u"* Undo/Redo *");
    lines.push_back(WString());
    CMangaUndo& undo = *canvas.GetHolder()->GetUndo();
    // Undo records oldest first, ending before the undone ones; then the
    // twins of the undone ones, next to redo first.
    const int undoable = undo.m_count + undo.m_undone;
    // m_undone counts the undone steps as a negative number. With m_index 7, m_count 5 and
    // m_undone -2, undoable is 3 and the records read are 2, 3 and 4; the redo loop below then
    // reads the twins 5 and 6.
    for (int c = 0; c < undoable; ++c)
        lines.push_back(UndoLine(c, u"Undo", *undo.GetRecord(undo.m_index + undo.m_undone - undoable + c)));
    for (int c = 0; c < -undo.m_undone; ++c)
        lines.push_back(UndoLine(c, u"Redo", *undo.GetTwin(undo.m_index + undo.m_undone + c)));
    return lines;
}

// Units are powers of 1000. KB rounds down and MB rounds to one decimal: 1999 gives "1 KB", 999999
// gives "999 KB" and 1960000 gives "2.0 MB". A negative size takes the first branch and is printed
// in bytes.
WString FormatByteSize(int64_t size)
{
    if (size < 1000)
        return Num(size) + u" B";
    if (size <= 999999)
        return Num(size / 1000) + u" KB";
    return FixedNum(static_cast<double>(size) / 1000000.0, 1) + u" MB";
}

} // namespace vask
