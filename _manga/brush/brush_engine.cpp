/*
 * Carries a stroke from a span of samples to composited pixels on the bound target, and answers
 * queries about the dabs it left behind. The draw entry points choose a span and hand it to
 * DrawRange, which places and draws the dabs of one tip block after another and then applies the
 * changed area once for all of them. m_lastEnd ties successive calls together: a span starting
 * before it resets the per-stroke state, one starting at or after it carries that state on. The
 * target, draw type and symmetry are expected to be set before the first draw, and EndStroke comes
 * after the last one.
 */
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/stroke_color.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/maths.h"
#include "_manga/core/profiling.h"
#include "_manga/core/timing.h"
#include "_manga/image/image_tile_format.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace vask {

namespace {

// Timing probes of the statistics window.
const int kProbeDrawDabs = 17;
const int kProbeArea = 18;
const int kProbeRenderer = 23;
// The dabs a stroke's dab list takes before it has to move (tens of seconds
// of a thin pen at a thousand samples a second): moving a long list writes it
// into fresh pages, which stalls the drawing for tens of milliseconds in the
// middle of a stroke. Pages not written cost nothing.
const size_t kDabListReserve = 262144;

// A dab list made ready for a long stroke. Where the address space cannot
// be had (a lowered limit, strict accounting), the list grows as the stroke
// needs instead: a short stroke does not need the room.
void ReserveDabList(std::vector<TDab>& list)
{
    try {
        list.reserve(kDabListReserve);
    } catch (const std::bad_alloc&) {
    }
}

bool IsTipIndex(int32_t tip)
{
    return tip >= 0 && tip < CBrushEngine::kTipCount;
}

// A brush that is not unified has only block 0, so the loops over the tip blocks do one round of
// work for it.
bool IsBlockEnabled(const CBrushInfo& brush, int tip)
{
    if (!brush.IsUnified())
        return tip == 0;
    return brush.m_unified.m_blocks[tip].IsEnabled();
}

// The stroke colour of a block: its colour source, then its offset and jitter.
TPixel64 GetBlockColor(const TUnifiedTip& block, const TStrokeColor& color)
{
    // The fore colour is the default; a block with both source flags set takes the back colour,
    // since that is tested first.
    uint32_t source = color.m_fore;
    if (block.IsStrokeColorBg())
        source = color.m_back;
    else if (block.IsStrokeColorSpec())
        source = block.m_strokeColorSpec;
    uint64_t bits = PixelBits64(ToPixel64(TPixel32{source}));
    block.m_colorOffset.Apply(bits);
    // The three numbers are drawn into locals because C++ leaves the evaluation order of function
    // arguments open; written inside the call, the same random sequence could give different
    // jitter.
    const double r1 = RandUnit();
    const double r2 = RandUnit();
    const double r3 = RandUnit();
    block.m_colorJitter.Apply(bits, r1, r2, r3);
    return Pixel64FromBits(bits);
}

// How far behind the stroke's sample count an incremental draw's span ends.
int32_t GetIncrementalLag(const CPenStroke& stroke)
{
    // The newest segments are held back because samples still to come can change their shape. A
    // curved stroke waits one sample longer than a straight one.
    return stroke.m_curve ? 3 : 2;
}

// The image's size; 1 x 1 without an image.
template <class TTiled>
void GetImageSize(const TTiled* image, int32_t& width, int32_t& height)
{
    width = image != nullptr ? image->m_width : 1;
    height = image != nullptr ? image->m_height : 1;
}

} // namespace

// One script slot exists from the start, so slot 0 can be indexed before any stroke has sized the
// slots to the symmetry copies.
CBrushEngine::CBrushEngine() : m_scripts(1)
{
}

CBrushEngine::~CBrushEngine()
{
    DestroyScriptSlots();
}

// ---- set-up ----

void CBrushEngine::SetCanvasInfo(int32_t width, int32_t height, int32_t dpi, double viewAngle, double viewZoom)
{
    m_canvasWidth = width;
    m_canvasHeight = height;
    m_canvasDpi = dpi;
    m_viewAngle = viewAngle;
    m_viewZoom = viewZoom;
}

void CBrushEngine::SetBrushFactors(double factor1, double factor2)
{
    m_brushFactor1 = factor1;
    m_brushFactor2 = factor2;
}

bool CBrushEngine::IsBlendingType() const
{
    return m_drawType == kBrushBlur || m_drawType == kBrushFinger || m_drawType == kBrushMix ||
           m_drawType == kBrushCopyStamp || m_drawType == kBrushPattern;
}

// Only the pointers are kept, so the images must outlive their use by the engine or be replaced by
// another call.
void CBrushEngine::SetPatternImages(CImage32* image32, CImage8* image8, CImage1* image1)
{
    m_pattern32 = image32;
    m_pattern8 = image8;
    m_pattern1 = image1;
}

uint32_t CBrushEngine::StartStrokeClock()
{
    // The time is cut to 32 bits and wraps about every 49.7 days; an elapsed time has to be taken
    // by unsigned subtraction to stay right across the wrap.
    m_strokeTime = static_cast<uint32_t>(GetTimeMs());
    return m_strokeTime;
}

// MapToCopy adds this origin before it asks the symmetry ruler and subtracts it afterwards. With
// an origin of 100, a point at x = 20 is mapped as 120 and comes back relative to the work area.
void CBrushEngine::SetAreaOrigin(int32_t x, int32_t y)
{
    m_originX = x;
    m_originY = y;
}

void ClearTargetRecord(TBrushTarget& target)
{
    target = TBrushTarget();
}

void CBrushEngine::BindTarget(int32_t kind, CMangaDoc* doc, CImageTile8* mask, CStrokeBuffer* buffer)
{
    m_targetKind = kind;
    // The whole record is emptied first, so the layer and copy of a previously bound kind do not
    // linger beside the new ones; the SetTarget methods fill in their own pair after this.
    ClearTargetRecord(m_target);
    m_target.m_buffer = buffer;
    m_target.m_doc = doc;
    m_target.m_mask = mask;
}

void CBrushEngine::SetTarget64(CMangaDoc* doc, CImageTile64* layer, CImageTile64* copy, CImageTile8* mask,
                               CStrokeBuffer* buffer, CBrushInfo*)
{
    BindTarget(kTarget64, doc, mask, buffer);
    m_target.m_layer64 = layer;
    m_target.m_copy64 = copy;
}

void CBrushEngine::SetTarget32(CMangaDoc* doc, CImageTile32* layer, CImageTile32* copy, CImageTile8* mask,
                               CStrokeBuffer* buffer, CBrushInfo*)
{
    BindTarget(kTarget32, doc, mask, buffer);
    m_target.m_layer32 = layer;
    m_target.m_copy32 = copy;
}

void CBrushEngine::SetTarget16(CMangaDoc* doc, CImageTile16* layer, CImageTile16* copy, CImageTile8* mask,
                               CStrokeBuffer* buffer, CBrushInfo*)
{
    BindTarget(kTarget16, doc, mask, buffer);
    m_target.m_layer16 = layer;
    m_target.m_copy16 = copy;
}

void CBrushEngine::SetTarget8(CMangaDoc* doc, CImageTile8* layer, CImageTile8* copy, CImageTile8* mask,
                              CStrokeBuffer* buffer, CBrushInfo*)
{
    BindTarget(kTarget8, doc, mask, buffer);
    m_target.m_layer8 = layer;
    m_target.m_copy8 = copy;
}

void CBrushEngine::SetTarget1(CMangaDoc* doc, CImageTile1* layer, CImageTile1* copy, CImageTile8* mask,
                              CStrokeBuffer* buffer, CBrushInfo*)
{
    BindTarget(kTarget1, doc, mask, buffer);
    m_target.m_layer1 = layer;
    m_target.m_copy1 = copy;
}

void CBrushEngine::SetFirstDabFlags(uint8_t on)
{
    for (uint8_t& flag : m_firstDab)
        flag = on;
}

// ---- drawing ----

bool CBrushEngine::DrawStroke(CPenStroke& stroke, TStrokeColor& color, TRect& rect, CDirtyRegion& region)
{
    // With m_lastEnd at kNoSample, a span from 0 lies before the last end, which makes
    // BeginIfNeeded start the stroke afresh.
    m_lastEnd = kNoSample;
    m_cachedSegment = kNoSample;
    return DrawRange(stroke, color, 0, stroke.GetCount(), rect, region);
}

void CBrushEngine::GetIncrementalSpan(const CPenStroke& stroke, int32_t start, int32_t& first, int32_t& end)
{
    const int32_t count = stroke.GetCount();
    // Without a sample beyond start there is nothing new to finish, and the span falls back to the
    // first segment, 0..1.
    if (count <= start) {
        first = 0;
        end = 1;
        return;
    }
    const int32_t lag = GetIncrementalLag(stroke);
    // Successive spans join without gap or overlap, because this call's count is the next call's
    // start. On a straight stroke (lag 2) going from 9 to 10 samples the span is 7..8, and from 10
    // to 12 it is 8..10. The first spans are negative, such as -2..-1 for the first sample, and
    // they still join up in the same way.
    first = start - lag;
    end = count - lag;
}

bool CBrushEngine::DrawStrokeIncremental(CPenStroke& stroke, TStrokeColor& color, int32_t start, TRect& rect,
                                         CDirtyRegion& region)
{
    int32_t first = 0;
    int32_t end = 0;
    GetIncrementalSpan(stroke, start, first, end);
    // The sample count is checked too, because the fallback span 0..1 could otherwise match a
    // segment drawn ahead from 0.
    const bool drawnAhead = first == m_aheadFirst && stroke.GetCount() > start;
    const int32_t aheadEnd = m_aheadEnd;
    // The note of the segment drawn ahead serves one incremental draw only, whether it matched or
    // not.
    m_aheadFirst = kNoSample;
    if (!drawnAhead)
        return DrawRange(stroke, color, first, end, rect, region);
    // The segment drawn ahead already covers the span. For example, a straight stroke of 10
    // samples had 8..9 drawn ahead; one more sample asks for 8..9 again, and nothing is left to
    // do. With three more samples the end is 11, and only 9..11 is drawn below.
    if (end <= aheadEnd)
        return false;
    // Makes StartWalk take up the saved positions and templates. Starting each walk at the whole
    // sample instead would break the dab spacing at the seam.
    m_resumeWalk = 1;
    const bool drew = DrawRange(stroke, color, aheadEnd, end, rect, region);
    m_resumeWalk = 0;
    return drew;
}

bool CBrushEngine::DrawSegmentAhead(CPenStroke& stroke, TStrokeColor& color, int32_t start, TRect& rect,
                                    CDirtyRegion& region)
{
    const CBrushInfo* brush = stroke.GetBrush();
    // Only one segment may be ahead at a time, and start has to be the current sample count, so
    // that the span worked out below is the one the next incremental draw will ask for.
    if (brush == nullptr || stroke.GetCount() != start || m_aheadFirst != kNoSample || !DrawsAlikeInPieces(*brush))
        return false;
    // The span the draw after one more sample covers; a span before the
    // stroke's first sample would read samples not there yet.
    const int32_t first = start - GetIncrementalLag(stroke);
    // The segment must follow directly on the last draw. An earlier first would make BeginIfNeeded
    // restart the stroke, and a later one would leave a gap.
    if (first < 0 || first != m_lastEnd)
        return false;
    m_aheadFirst = first;
    m_aheadEnd = first + 1;
    // Every tip block gets a record before the draw, so a block for which EndWalk is not called
    // still resumes at the end of this segment with a newly initialised template.
    for (int tip = 0; tip < kTipCount; ++tip) {
        m_walkEnd[tip] = m_aheadEnd;
        m_walkDab[tip].Init(&stroke, &color);
    }
    return DrawRange(stroke, color, first, m_aheadEnd, rect, region);
}

bool CBrushEngine::DrawsAlikeInPieces(const CBrushInfo& brush) const
{
    if (brush.IsUnified() || brush.IsEraseThrough() || !IsSingleCopy())
        return false;
    return m_drawType == kBrushPen || m_drawType == kBrushAir || m_drawType == kBrushErase;
}

double CBrushEngine::StartWalk(TDab& dab, int32_t tip, int32_t first) const
{
    if (m_resumeWalk == 0)
        return first;
    // The saved template holds the stroke and colour pointers of the call that stored it. The
    // caller's own are kept across the copy, as the older objects may be gone by now.
    CPenStroke* stroke = dab.m_stroke;
    TStrokeColor* color = dab.m_color;
    dab = m_walkDab[tip];
    dab.m_stroke = stroke;
    dab.m_color = color;
    return m_walkEnd[tip];
}

void CBrushEngine::EndWalk(const TDab& dab, int32_t tip, double position)
{
    m_walkDab[tip] = dab;
    m_walkEnd[tip] = position;
}

bool CBrushEngine::DrawSpan(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end, TRect& rect,
                            CDirtyRegion& region)
{
    m_replay = 1;
    const bool drew = DrawRange(stroke, color, first, end, rect, region);
    m_replay = 0;
    return drew;
}

bool CBrushEngine::DrawRange(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end, TRect& rect,
                             CDirtyRegion& region)
{
    // This has to precede placement, since a fresh start clears the dab lists, counters and
    // last-dab positions the placement builds on.
    if (!BeginIfNeeded(stroke, color, first, end, region))
        return false;
    CBrushInfo* brush = stroke.GetBrush();
    bool drew = false;
    for (int tip = 0; tip < kTipCount; ++tip) {
        if (!IsBlockEnabled(*brush, tip))
            continue;
        // Emptied, the list lends its storage to the placement again.
        std::vector<TDab>& list = m_rangeDabs;
        list.clear();
        const bool placed = PlaceDabs(stroke, color, first, end, list, tip);
        // While a tail is being saved, the tiles must be copied before any dab touches them. If
        // that fails, the block is left undrawn and m_failed tells the tail code that the draw was
        // incomplete.
        if (placed && m_tail.m_saving && !SaveTailTiles(list)) {
            m_tail.m_failed = true;
            continue;
        }
        if (placed && DrawDabs(list, region))
            drew = true;
    }
    // When no block painted, the area step is skipped and rect keeps the caller's value.
    if (!drew)
        return false;
    return UpdateArea(brush, &color, rect, region);
}

bool CBrushEngine::ComputeDabs(std::vector<TDab>& list, CPenStroke& stroke, TStrokeColor& color,
                               CDirtyRegion& region, int32_t tip)
{
    const int32_t end = stroke.GetCount();
    if (!IsTipIndex(tip) || !BeginIfNeeded(stroke, color, 0, end, region))
        return false;
    list.clear();
    // The placement runs before the lock is taken: AppendDabs locks the same mutex, and a
    // std::mutex must not be locked twice by one thread.
    PlaceDabs(stroke, color, 0, end, list, tip);
    // From a fresh start the block's list holds just the dabs placed.
    std::lock_guard<std::mutex> lock(m_dabMutex);
    // Equal sizes mean both lists hold the same dabs, which saves a copy. A differing size means
    // the block's list also holds dabs from before this call, and the caller gets that whole list.
    if (m_dabs[tip].size() != list.size())
        list = m_dabs[tip];
    return true;
}

bool CBrushEngine::BeginIfNeeded(CPenStroke& stroke, TStrokeColor& color, int32_t first, int32_t end,
                                 CDirtyRegion& region)
{
    // A stroke without a brush has nothing to draw with.
    if (stroke.GetCount() == 0 || stroke.GetBrush() == nullptr)
        return false;
    // A span going on from the last end keeps all stroke state. After a draw ending at 8, a first
    // of 8 continues and a first of 7 restarts; kNoSample lies above any usual sample index and so
    // forces a restart.
    if (first >= m_lastEnd) {
        m_lastEnd = end;
        return true;
    }
    const TPenSample& firstSample = stroke.GetSample(0);
    // The tip blocks come before ResetStroke because the pick-up there maps points with MapToCopy,
    // which reads m_tipStart[0].
    BeginTipBlocks(stroke, color, firstSample);
    m_lastEnd = end;
    // The cached length is found by segment index alone, so one left from another stroke would be
    // taken for this stroke's segment of the same index.
    m_cachedSegment = kNoSample;
    ResetStroke(stroke, color, region, firstSample);
    return true;
}

// Flags, start, counters, colour, random value and texture offset of every tip block.
void CBrushEngine::BeginTipBlocks(CPenStroke& stroke, TStrokeColor& color, const TPenSample& firstSample)
{
    const int32_t copies = m_symmetry.GetCopyCount();
    const CBrushInfo* brush = stroke.GetBrush();
    for (int tip = 0; tip < kTipCount; ++tip) {
        m_firstDab[tip] = 1;
        m_gateOpen[tip] = 0;
        m_tipStart[tip] = TPointD(firstSample.m_x, firstSample.m_y);
        // There is one counter per symmetry copy, and at least one even if the ruler reports no
        // copies.
        m_dabCounters[tip].assign(static_cast<size_t>(std::max(copies, 1)), 0);
    }
    // Colours and random values are drawn for all blocks, enabled or not, so switching a block off
    // does not shift the random numbers the later blocks receive. Texture offsets follow in a loop
    // of their own, after all of these.
    for (int tip = 0; tip < kTipCount; ++tip) {
        const TUnifiedTip& block = brush->m_unified.m_blocks[tip];
        m_tipColor[tip] = GetBlockColor(block, color);
        m_tipRandom[tip] = RandUnit();
    }
    for (int tip = 0; tip < kTipCount; ++tip) {
        const TUnifiedTip& block = brush->m_unified.m_blocks[tip];
        m_texOffset[tip][0] = 0;
        m_texOffset[tip][1] = 0;
        const CImage8* texture = block.m_textureWork;
        // The size tests also guard the remainders below, which would divide by zero on an empty
        // texture.
        if (block.GetTextureRandomOfs() && texture != nullptr && texture->m_width > 0 && texture->m_height > 0) {
            m_texOffset[tip][0] = Rand() % texture->m_width;
            m_texOffset[tip][1] = Rand() % texture->m_height;
        }
    }
}

void CBrushEngine::ResetStroke(CPenStroke& stroke, TStrokeColor& color, CDirtyRegion& region,
                               const TPenSample& firstSample)
{
    CBrushInfo* brush = stroke.GetBrush();
    {
        // The lists are emptied and given their room under the lock, because reserving moves the
        // storage a reading thread might be copying from.
        std::lock_guard<std::mutex> lock(m_dabMutex);
        for (int tip = 0; tip < kTipCount; ++tip) {
            m_dabs[tip].clear();
            // Disabled blocks receive no dabs from DrawRange, so the large reservation is spent on
            // enabled ones only.
            if (IsBlockEnabled(*brush, tip))
                ReserveDabList(m_dabs[tip]);
        }
    }
    // A segment drawn ahead in the previous stroke must not make this stroke's incremental draw
    // skip its own.
    m_aheadFirst = kNoSample;
    for (int tip = 0; tip < kTipCount; ++tip) {
        m_lastDabPos[tip] = TPointD(firstSample.m_x, firstSample.m_y);
        m_lastDabRadius[tip] = 0.0;
        // The scatter fraction lives in the brush, not the engine, so it would otherwise carry
        // over from the last stroke drawn with the same brush.
        brush->m_unified.m_blocks[tip].m_scatterRemainder = 0.0;
        brush->m_unified.m_blocks[tip].m_scatterTotal = 0.0;
    }
    // The stroke's region takes its size and cell size from the caller's region, which UpdateArea
    // later merges into it.
    m_dirtyRegion.Init(region.GetWidth(), region.GetHeight(), region.GetCellSize(), false);
    m_strokeRandom = RandUnit();
    ResetPerCopy(stroke, color, firstSample);
    if (m_drawType == kBrushProgram)
        CountProgramStroke();
    if (m_drawType == kBrushUnified) {
        for (TUnifiedTip& block : brush->m_unified.m_blocks)
            ParsePendingPaths(block);
    }
}

void CBrushEngine::ResetPerCopy(CPenStroke& stroke, TStrokeColor& color, const TPenSample& firstSample)
{
    const size_t copies = static_cast<size_t>(std::max(m_symmetry.GetCopyCount(), 1));
    m_scripts.resize(copies);
    if (m_drawType == kBrushWatercolor || m_drawType == kBrushBitmapWc || m_drawType == kBrushScatterWc) {
        m_pickup.resize(copies);
        for (size_t copy = 0; copy < copies; ++copy) {
            // Every copy starts again from the unmapped sample, as MapToCopy changes its arguments
            // in place and mapping would otherwise pile up from copy to copy.
            double x = firstSample.m_x;
            double y = firstSample.m_y;
            MapToCopy(static_cast<int32_t>(copy), x, y);
            PickupColor(static_cast<int32_t>(copy), stroke, color, x, y);
        }
    }
    if (m_drawType == kBrushRoller || m_drawType == kBrushUnified) {
        for (std::vector<TDabTrail>& trails : m_trails) {
            trails.resize(copies);
            // Resizing leaves existing trails untouched, so each is reset to keep the last
            // stroke's centres out of the new band.
            for (TDabTrail& trail : trails)
                trail.Reset();
        }
    }
}

bool CBrushEngine::DrawDabs(std::vector<TDab>& list, CDirtyRegion& region)
{
    GetProfileTimer().Start(kProbeDrawDabs);
    const DabRenderer renderer = GetDabRenderer(m_drawType);
    bool drew = false;
    for (TDab& dab : list) {
        if (dab.m_enabled != 0 && DrawDab(renderer, dab, region))
            drew = true;
    }
    GetProfileTimer().Stop(kProbeDrawDabs);
    return drew;
}

bool CBrushEngine::DrawDab(DabRenderer renderer, TDab& dab, CDirtyRegion& region)
{
    // Set before the renderer runs, since AddScriptRect uses it to pick the slot that records what
    // a script paints.
    m_currentCopy = dab.m_copyIndex;
    uint8_t drawn = 0;
    GetProfileTimer().Start(kProbeRenderer);
    renderer(this, &dab, &drawn);
    GetProfileTimer().Stop(kProbeRenderer);
    // A program brush is left out because its painted rectangles are collected in the script
    // slots, and UpdateArea merges them from there.
    if (drawn != 0 && m_drawType != kBrushProgram)
        region.AddRect(dab.m_rect);
    return drawn != 0;
}

void CBrushEngine::GetAreaRects(const CDirtyRegion& region, const TRect& rect, std::vector<TRect>& list) const
{
    // Script brushes are always applied piece by piece. Other brushes are, too, when
    // IsBrushDirtyFor says so, and otherwise get the one bounding rectangle.
    const bool byRects = m_drawType == kBrushProgram || IsBrushDirtyFor(region, IsSingleCopy());
    if (!byRects)
        list.assign(1, rect);
    else if (IsSingleCopy())
        region.GetRowRects(list);
    else
        region.GetDirtyRects(list);
}

bool CBrushEngine::UpdateArea(CBrushInfo* brush, TStrokeColor* color, TRect& rect, CDirtyRegion& region)
{
    // The slots' regions are merged before the bounds are taken; without this a script stroke
    // would look empty and nothing would be applied.
    if (m_drawType == kBrushProgram) {
        for (const TBrushScriptSlot& slot : m_scripts)
            region.AddRegion(slot.m_region);
    }
    rect = region.GetBounds();
    if (rect.IsEmpty())
        return false;
    GetProfileTimer().Start(kProbeArea);
    // The margin goes into the returned rectangle and m_dirtyBounds. The pieces applied for a
    // script brush come from the region itself and are not grown.
    if (m_drawType == kBrushProgram)
        rect.Inflate(2, 2);
    GetAreaRects(region, rect, m_areaRects);
    for (const TRect& part : m_areaRects)
        ApplyAreaForKind(brush, color, part);
    GetProfileTimer().Stop(kProbeArea);
    m_dirtyBounds.Include(rect);
    m_dirtyRegion.AddRegion(region);
    // These rectangles are now applied. Left in the slots, they would be merged into the next
    // update again and applied once more in EndStroke.
    for (TBrushScriptSlot& slot : m_scripts)
        slot.m_region.Clear();
    return true;
}

void CBrushEngine::ApplyAreaForKind(CBrushInfo* brush, TStrokeColor* color, const TRect& rect)
{
    switch (m_targetKind) {
    case kTarget64:
        ApplyArea64(brush, color, rect);
        break;
    case kTarget32:
        ApplyArea32(brush, color, rect);
        break;
    case kTarget16:
        ApplyArea16(brush, color, rect);
        break;
    case kTarget8:
        ApplyArea8(brush, color, rect);
        break;
    case kTarget1:
        ApplyArea1(brush, color, rect);
        break;
    default:
        break;
    }
}

// ---- end of stroke ----

void CBrushEngine::SetScriptHostValues(const CBrushInfo& brush, const TStrokeColor& color)
{
    m_scriptState.m_foreColor = TPixel32{color.m_fore};
    m_scriptState.m_backColor = TPixel32{color.m_back};
    m_scriptState.m_antiAlias = color.m_antiAlias;
    m_scriptState.m_opacity = brush.m_alpha;
    const double size = brush.GetSize();
    // The script's full and smallest widths are the brush size evaluated at 1.0 and at 0.0.
    m_scriptState.m_width = brush.GetSizeAt(size, 1.0);
    m_scriptState.m_widthMax = m_scriptState.m_width;
    m_scriptState.m_widthMin = brush.GetSizeAt(size, 0.0);
}

bool CBrushEngine::EndStroke(CPenStroke& stroke, TStrokeColor& color, double x, double y, double pressure)
{
    const CBrushInfo* brush = stroke.GetBrush();
    if (brush == nullptr)
        return false;
    // BeginTipBlocks raises this flag at stroke start. If it is still up, the first dab has not
    // been handled, and the script is prepared here so that "last" can be called.
    if (m_firstDab[0] != 0)
        PrepareScript(stroke);
    SetScriptHostValues(*brush, color);
    pressure = std::min(std::max(pressure, 0.0), 1.0);
    bool ran = false;
    for (size_t k = 0; k < m_scripts.size(); ++k) {
        // Paint reported while "last" runs goes to the slot of the current copy, so it has to
        // follow the loop.
        m_currentCopy = static_cast<int32_t>(k);
        TBrushScriptSlot& slot = m_scripts[k];
        if (slot.m_loaded == 0)
            continue;
        // A failing "last" is not recorded.
        std::string ignored;
        const int32_t called = CallBrushScriptLast(slot.m_lua, x, y, pressure, ignored);
        if (called == kScriptMissing)
            return false;
        // Only a script halted by its limits is unloaded; after an ordinary error the slot stays
        // usable.
        if (called == kScriptFailed && m_scriptLimits.WasStopped())
            slot.m_loaded = 0;
        // Whatever "last" painted is applied even when it failed partway, and a failed call still
        // counts as having run.
        for (const TRect& rect : slot.m_region.GetRowRectList())
            ApplyAreaForKind(stroke.GetBrush(), &color, rect);
        ran = true;
    }
    return ran;
}

// ---- dab lists ----

void CBrushEngine::AppendDabs(int32_t tip, const std::vector<TDab>& list)
{
    if (!IsTipIndex(tip))
        return;
    std::lock_guard<std::mutex> lock(m_dabMutex);
    m_dabs[tip].insert(m_dabs[tip].end(), list.begin(), list.end());
}

std::vector<TDab> CBrushEngine::GetDabList(int32_t tip) const
{
    if (!IsTipIndex(tip))
        return std::vector<TDab>();
    std::lock_guard<std::mutex> lock(m_dabMutex);
    // The returned copy is built before the lock is released, so the caller's list is unaffected
    // by later appends.
    return m_dabs[tip];
}

void CBrushEngine::ClearDabList(int32_t tip)
{
    if (!IsTipIndex(tip))
        return;
    std::lock_guard<std::mutex> lock(m_dabMutex);
    m_dabs[tip].clear();
}

double CBrushEngine::GetStrokeLength(int32_t tip) const
{
    if (!IsTipIndex(tip))
        return 0.0;
    std::lock_guard<std::mutex> lock(m_dabMutex);
    const std::vector<TDab>& list = m_dabs[tip];
    double length = 0.0;
    // For centres (0, 0), (3, 4) and (3, 10) the sum is 5 + 6 = 11. Neighbours are taken in list
    // order, whichever symmetry copy they belong to.
    for (size_t i = 1; i < list.size(); ++i)
        length += std::hypot(list[i].m_x - list[i - 1].m_x, list[i].m_y - list[i - 1].m_y);
    return length;
}

double CBrushEngine::GetDabDistanceSum(int32_t tip) const
{
    if (!IsTipIndex(tip))
        return 0.0;
    std::lock_guard<std::mutex> lock(m_dabMutex);
    const std::vector<TDab>& list = m_dabs[tip];
    if (list.size() < 2)
        return 0.0;
    double sum = 0.0;
    // Uses the distances stored at placement, the first dab's included, so the result can differ
    // from GetStrokeLength.
    for (const TDab& dab : list)
        sum += dab.m_distance;
    return sum;
}

int32_t CBrushEngine::FindNearestDab(int32_t tip, double x, double y) const
{
    if (!IsTipIndex(tip))
        return -1;
    std::lock_guard<std::mutex> lock(m_dabMutex);
    const std::vector<TDab>& list = m_dabs[tip];
    int32_t nearest = -1;
    double best = 0.0;
    for (size_t i = 0; i < list.size(); ++i) {
        const double dx = list[i].m_x - x;
        const double dy = list[i].m_y - y;
        const double d = dx * dx + dy * dy;
        // Squared distances suffice for comparing and need no root. The strict test keeps the
        // earlier dab on a tie: from (2, 0), dabs at (0, 0) and (4, 0) both give 4, and index 0 is
        // returned.
        if (nearest < 0 || d < best) {
            nearest = static_cast<int32_t>(i);
            best = d;
        }
    }
    return nearest;
}

std::vector<int32_t> CBrushEngine::GetDabCounters(int32_t tip) const
{
    // The counters are not covered by m_dabMutex, so unlike the dab lists they may be read only
    // from the drawing thread.
    return IsTipIndex(tip) ? m_dabCounters[tip] : std::vector<int32_t>();
}

// ---- queries ----

void CBrushEngine::ClearDirty()
{
    m_dirtyBounds = TRect();
    m_dirtyRegion.Clear();
}

void CBrushEngine::GetTargetSize(int32_t& width, int32_t& height) const
{
    switch (m_targetKind) {
    case kTarget64:
        GetImageSize(m_target.m_layer64, width, height);
        break;
    case kTarget32:
        GetImageSize(m_target.m_layer32, width, height);
        break;
    case kTarget16:
        GetImageSize(m_target.m_layer16, width, height);
        break;
    case kTarget8:
        GetImageSize(m_target.m_layer8, width, height);
        break;
    case kTarget1:
        GetImageSize(m_target.m_layer1, width, height);
        break;
    default:
        width = 1;
        height = 1;
        break;
    }
}

int32_t CBrushEngine::GetTargetWidth() const
{
    int32_t width = 1;
    int32_t height = 1;
    GetTargetSize(width, height);
    return width;
}

int32_t CBrushEngine::GetTargetHeight() const
{
    int32_t width = 1;
    int32_t height = 1;
    GetTargetSize(width, height);
    return height;
}

TDabTrail& CBrushEngine::GetTrail(int32_t tip, int32_t copy)
{
    // Neither index is checked. ResetPerCopy sizes the trails for roller and unified strokes, one
    // per symmetry copy, so such a stroke must have begun.
    return m_trails[tip][static_cast<size_t>(copy)];
}

bool CBrushEngine::CanDrawOnDepth(int32_t brushType, int32_t depth)
{
    // Depth 1 lists the types it refuses, while depth 16 lists those it accepts. A newly added
    // brush type is therefore allowed on 1 and refused on 16 until it is entered here; other depth
    // codes accept every type.
    if (depth == 1) {
        switch (brushType) {
        case kBrushWatercolor:
        case kBrushBlur:
        case kBrushFinger:
        case kBrushMix:
        case kBrushBitmapWc:
        case kBrushScatterWc:
        case kBrushScatterMix:
            return false;
        default:
            return true;
        }
    }
    if (depth == 16) {
        switch (brushType) {
        case kBrushPen:
        case kBrushAir:
        case kBrushErase:
        case kBrushEdge:
        case kBrushEdge2:
        case kBrushUnified:
            return true;
        default:
            return false;
        }
    }
    return true;
}

// ---- script support ----

void CBrushEngine::AddScriptRect(const TRect& rect)
{
    TBrushScriptSlot& slot = m_scripts[static_cast<size_t>(m_currentCopy)];
    // The bounds keep growing across updates, whereas the region is emptied by each UpdateArea and
    // holds only what is still to be applied.
    slot.m_bounds.Include(rect);
    slot.m_region.AddRect(rect);
}

void CBrushEngine::AddScriptPixel(int32_t x, int32_t y)
{
    AddScriptRect(TRect(x, y, 1, 1));
}

void CBrushEngine::ClearBackupRegions()
{
    // A cell counts as backed up once it is in these regions, so emptying them makes the next
    // backup copy the layer's pixels again.
    m_backupRegion.Clear();
    for (CDirtyRegion& region : m_tipBackupRegions)
        region.Clear();
}

} // namespace vask
