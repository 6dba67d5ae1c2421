/*
 * Drives the layer compositor over whole images, single tiles and single layers. The band renders
 * have RenderBand composite 128 rows at a time into a flat scratch image and then blit that into
 * the target, either in a serial loop or as parallel jobs that write separate parts of the target.
 * Match maps and walls take the same route but compare the composite with a reference colour.
 * Several renders change layer flags, visibility or opacity in the shared document while they run,
 * so their save, render and restore steps must stay in that order.
 */
#include "_manga/document/compositor_drivers.h"

#include "_manga/core/parallel.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/seed_fill.h"
#include "_manga/image/blt.h"
#include "_manga/layer/manga_layer.h"

#include <algorithm>

namespace vask {

namespace {

const int32_t kBandRows = 128;

// The two overloads let the band templates choose RenderBand's 32-bit or 64-bit output by the type
// of the band; the output not wanted is passed as null.
void RenderOneBand(CLayerCompositor& compositor, CImage32& band, const TRenderParam* param, int32_t i)
{
    compositor.RenderBand(&band, nullptr, param, i, 0);
}

void RenderOneBand(CLayerCompositor& compositor, CImage64& band, const TRenderParam* param, int32_t i)
{
    compositor.RenderBand(nullptr, &band, param, i, 0);
}

// thread is the worker's index inside a parallel job and -1 in the serial paths.
template <class TTiled>
TBltContext<TTiled> BandContext(int32_t op, int32_t thread)
{
    TBltContext<TTiled> ctx;
    ctx.m_op = op;
    ctx.m_thread = thread;
    return ctx;
}

// The band loop of the tiled targets: bands 0 .. height / 128, those meeting
// rows y0 .. y0 + n - 1 rendered into a band of TFlat and painted with op.
template <class TFlat, class TTiled>
void RenderTiledBands(CLayerCompositor& compositor, TTiled& target, const TRenderParam* param, int32_t y0, int32_t n,
                      int32_t op, TProgressFunc progress)
{
    // The loop includes count itself so that a partial last band is rendered: a height of 300
    // gives count 2 and bands starting at rows 0, 128 and 256.
    const int32_t count = target.m_height / kBandRows;
    TFlat band(target.m_width, kBandRows);
    for (int32_t i = 0; i <= count; ++i) {
        // The upper test is inclusive, so a band that ends exactly at y0 is rendered too: y0 = 128
        // with n = 128 selects bands 0 and 1. Bands outside the range are skipped but still
        // reported to progress.
        if (kBandRows * i + kBandRows >= y0 && kBandRows * i < y0 + n) {
            band.Fill(typename TFlat::TPixel{0});
            RenderOneBand(compositor, band, param, i);
            TBltContext<TTiled> ctx = BandContext<TTiled>(op, -1);
            BltWhole<TTiled, TFlat>(ctx, target, 0, kBandRows * i, band);
            target.OptimizeRect(TRect(0, kBandRows * i, target.m_width, kBandRows));
        }
        SetProgressRows(progress, i, count);
    }
}

// The whole flat target, band by band.
template <class TFlat>
void RenderFlatBands(CLayerCompositor& compositor, TFlat& target, const TRenderParam* param, TProgressFunc progress)
{
    // As in the tiled loop, count is included for the sake of a partial last band. At height 300
    // band 2 starts at row 256 and only 44 of its rows lie inside the target.
    const int32_t count = target.GetHeight() / kBandRows;
    TFlat band(target.GetWidth(), kBandRows);
    for (int32_t i = 0; i <= count; ++i) {
        RenderOneBand(compositor, band, param, i);
        target.CopyAt(0, kBandRows * i, band);
        SetProgressRows(progress, i, count);
    }
}

// Stands for "no lower limit" and is passed together with y0 = 0; with a larger y0 the sum y0 + n
// would overflow.
const int32_t kAllRows = 0x7FFFFFFF;

// The width of the pieces a document band is rendered in: a piece stays in
// the processor's cache through every layer, and its layers' tile rows are
// read as a few runs of memory rather than one per tile column. Every piece
// of a document has one width, so that the compositor's scratch images keep
// their size: the last piece ends at the document's edge and overlaps the
// one before it.
const int32_t kPieceColumns = 4 * kBandRows;

// Every pixel of the piece image is written by RenderBand (it starts with
// the background), so a job rendering several bands reuses one.
void RenderDocumentBand(const TRenderBandJob& job, CImage32& piece, int32_t worker)
{
    const int32_t width = job.m_doc->GetWidth();
    // A document narrower than 512 columns is rendered as one piece of its own width.
    const int32_t pieceWidth = std::min(kPieceColumns, width);
    piece.Resize(pieceWidth, kBandRows);
    for (int32_t x = 0; x < width; x += pieceWidth) {
        // For a width of 1000 the pieces start at 0 and 488, so columns 488 to 511 are rendered
        // twice. PAINT_COPY makes the second write replace the first instead of blending with it.
        const int32_t left = std::min(x, width - pieceWidth);
        // The horizontal offset is negative because it moves the document left until column left
        // falls on column 0 of the piece.
        job.m_doc->GetCompositor()->RenderBand(&piece, nullptr, job.m_param, job.m_band, -left, worker);
        TBltContext<CImageTile32> ctx = BandContext<CImageTile32>(PAINT_COPY, worker);
        BltWhole<CImageTile32, CImage32>(ctx, *job.m_target, left, kBandRows * job.m_band, piece);
    }
}

// The bands one work item renders in turn, sharing a single piece image.
struct TRenderBandGroup {
    std::vector<TRenderBandJob> m_jobs;
};

TRenderParam FolderParam(int32_t folderId)
{
    TRenderParam param;
    param.m_background = 0;
    param.m_folderId = folderId;
    return param;
}

// True when the tile or one of its up to eight neighbours holds something: either allocated pixels
// or a uniform value other than the region's default. Content in tile (3, 2) alone thus selects
// columns 2 to 4 of rows 1 to 3. Neighbours beyond the grid are skipped.
bool RegionNear(const CImageTile8& region, int32_t column, int32_t row)
{
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            if (c < 0 || r < 0 || c >= region.m_tilesX || r >= region.m_tilesY)
                continue;
            const int32_t n = r * region.m_tilesX + c;
            if (region.m_tiles[n] != nullptr || region.m_uniform[n].m_v != region.m_default.m_v)
                return true;
        }
    }
    return false;
}

// Set up so that blitting a composite into an 8-bit target compares it with the reference colour
// within the tolerance of param.
TBltContext<CImageTile8> MatchContext(const TRenderParam& param, uint32_t reference, int32_t thread)
{
    TBltContext<CImageTile8> ctx = BandContext<CImageTile8>(PAINT_COLOR_MATCH_MASK, thread);
    ctx.m_refColor = TPixel32{reference};
    ctx.m_tolerance = param.m_tolerance;
    return ctx;
}

// ---- composite walls ----

// One piece of a wall build: document tile row m_row, columns m_column ..
// m_column + m_count - 1, rendered into the worker's scratch image; the
// wall tiles were fetched for writing on the calling thread.
struct TWallJob {
    CMangaDoc* m_doc;
    const TRenderParam* m_param;
    uint32_t m_seed;
    int32_t m_row;
    int32_t m_column;
    int32_t m_count;
    // Points at m_count consecutive entries of an array owned by the function that built the job,
    // so that array must neither move nor die before the jobs finish.
    CImage8** m_tiles;
    std::vector<CImage32>* m_scratch; // one image per worker slot
};

// 255 in the tile wherever the composite pixel of the same place is not
// similar to the seed (w x h pixels from column x0 of the composite).
void MarkWallTile(const CImage32& composite, int32_t x0, int32_t w, int32_t h, CImage8& tile, uint32_t seed,
                  int32_t tolerance)
{
    for (int32_t y = 0; y < h; ++y) {
        const TPixel32* src = composite.PixelPtrConst(x0, y);
        TPixel8* dst = tile.PixelPtr(0, y);
        for (int32_t x = 0; x < w; ++x) {
            // Only differing pixels are written. Similar ones keep their value, so walls already
            // in the tile survive.
            if (IsBeyondTolerance32(src[x].m_v, seed, tolerance) != 0)
                dst[x].m_v = 255;
        }
    }
}

void BuildWallJob(void* param)
{
    const TParallelFuncParam* item = static_cast<const TParallelFuncParam*>(param);
    const TWallJob& job = *static_cast<TWallJob*>(item->GetData());
    const int32_t worker = item->GetWorkerIndex();
    // Each worker has its own scratch image, which lets jobs run side by side without a lock and
    // lets later jobs of the same worker reuse it.
    CImage32& composite = (*job.m_scratch)[static_cast<size_t>(worker)];
    // If the scratch image cannot be sized, the job ends here and its wall tiles stay unmarked.
    if (!composite.Resize(kBandRows * job.m_count, kBandRows))
        return;
    job.m_doc->GetCompositor()->RenderBand(&composite, nullptr, job.m_param, job.m_row, -kBandRows * job.m_column,
                                           worker);
    // Tiles at the bottom and right edges reach past the document, and only the part inside it is
    // compared. With a height of 300, row 2 has h = 300 - 256 = 44.
    const int32_t h = std::min(kBandRows, job.m_doc->GetHeight() - kBandRows * job.m_row);
    for (int32_t i = 0; i < job.m_count; ++i) {
        const int32_t w = std::min(kBandRows, job.m_doc->GetWidth() - kBandRows * (job.m_column + i));
        if (job.m_tiles[i] != nullptr)
            MarkWallTile(composite, kBandRows * i, w, h, *job.m_tiles[i], job.m_seed, job.m_param->m_tolerance);
    }
}

// Runs the jobs (tiles fetched, scratch images per worker slot), folds the
// wall's uniform tiles; false when the progress callback stopped the run.
bool RunWallJobs(std::vector<TWallJob>& jobs, std::vector<CImage32>& scratch, CImageTile8& wall,
                 TProgressFunc progress)
{
    // The jobs are built with a null scratch pointer, so it has to be filled in before the run
    // starts.
    for (TWallJob& job : jobs)
        job.m_scratch = &scratch;
    TParallelFunc run(BuildWallJob, progress);
    ParallelForEach(run, jobs);
    // Folding waits until the workers are done with the tile pointers. It also happens after a
    // cancelled run, when the wall may be only partly marked.
    wall.Optimize();
    return run.m_state != PARALLEL_CANCELLED;
}

} // namespace

// ---- band loops ----

int32_t CLayerCompositor::RenderImage32(CImage32& target, const TRenderParam* param, TProgressFunc progress)
{
    // The band loop has no early exit, so the result is 1 in every case; the other renders here
    // that return 1 behave alike.
    RenderFlatBands(*this, target, param, progress);
    return 1;
}

int32_t CLayerCompositor::RenderImage64(CImage64& target, const TRenderParam* param, TProgressFunc progress)
{
    RenderFlatBands(*this, target, param, progress);
    return 1;
}

void CLayerCompositor::RenderTile32(CImageTile32& target, const TRenderParam* param)
{
    // The target is neither resized nor cleared here; the bands are painted with PAINT_OR over
    // what it holds.
    RenderTiledBands<CImage32>(*this, target, param, 0, kAllRows, PAINT_OR, nullptr);
}

int32_t CLayerCompositor::RenderTile32Range(CImageTile32& target, const TRenderParam* param, int32_t y0, int32_t n,
                                            TProgressFunc progress)
{
    RenderTiledBands<CImage32>(*this, target, param, y0, n, PAINT_OR, progress);
    return 1;
}

void CLayerCompositor::RenderTile64(CImageTile64& target, const TRenderParam* param)
{
    RenderTiledBands<CImage64>(*this, target, param, 0, kAllRows, PAINT_OR, nullptr);
}

int32_t CLayerCompositor::RenderTile64Range(CImageTile64& target, const TRenderParam* param, int32_t y0, int32_t n,
                                            TProgressFunc progress)
{
    RenderTiledBands<CImage64>(*this, target, param, y0, n, PAINT_OR, progress);
    return 1;
}

int32_t CLayerCompositor::RenderTile8Range(CImageTile8& target, const TRenderParam* param, int32_t y0, int32_t n,
                                           TProgressFunc progress)
{
    // The bands are composited in 32 bits even though the target has 8; the blit does the
    // conversion. It uses PAINT_COPY where the 32-bit and 64-bit targets use PAINT_OR.
    RenderTiledBands<CImage32>(*this, target, param, y0, n, PAINT_COPY, progress);
    return 1;
}

// ---- single bands and tiles ----

void CLayerCompositor::RenderTile128(CImage32& image, const TRenderParam* param, int32_t column, int32_t row)
{
    // An image of another size is left untouched. The row serves directly as the band number, and
    // the column becomes an offset: column 3 shifts the document by -384.
    if (image.GetWidth() == kBandRows && image.GetHeight() == kBandRows)
        RenderBand(&image, nullptr, param, row, -kBandRows * column, -1);
}

bool CLayerCompositor::RenderBandTile(CImageTile32& target, int32_t band, const TRenderParam* param)
{
    target.Resize(m_doc->GetWidth(), kBandRows);
    CImage32 image(m_doc->GetWidth(), kBandRows);
    image.Fill(TPixel32{0});
    RenderBand(&image, nullptr, param, band, 0);
    CopyAt<CImageTile32, CImage32>(target, 0, 0, image);
    target.Optimize();
    // The result tells whether the band starts no lower than the document's height, and is worked
    // out after rendering. For a height of 300, bands 0 to 2 give true and band 3, starting at
    // 384, gives false.
    return kBandRows * band <= m_doc->GetHeight();
}

// ---- single layers ----

void CLayerCompositor::RenderLayer32(CImageTile32& target, CMangaLayer* layer)
{
    // Resizing comes first, so even a null layer leaves a target of the document's size.
    target.Resize(m_doc->GetWidth(), m_doc->GetHeight());
    if (layer == nullptr)
        return;
    if (layer->IsFolder()) {
        const TRenderParam param = FolderParam(layer->GetId());
        // Layers outside the folder lose their clipping and masking flags while it is rendered.
        // The saved copy covers the whole document and is written back straight afterwards.
        const std::vector<TLayerProp> saved = IsolateFolderProps(*m_doc, m_doc->FindLayerIndex(layer->GetId()));
        RenderTile32(target, &param);
        RestoreLayerProps(saved, *m_doc);
        return;
    }
    const int32_t x = layer->GetOfsX();
    const int32_t y = layer->GetOfsY();
    // For a plain layer only the operation is chosen here: the layer's own opacity and blend mode
    // are not passed on, so its stored pixels arrive as they are, shifted by its offset.
    TBltContext<CImageTile32> orCtx = BandContext<CImageTile32>(PAINT_OR, -1);
    TBltContext<CImageTile32> normalCtx = BandContext<CImageTile32>(PAINT_NORMAL, -1);
    switch (layer->GetKind()) {
    case 1:
        if (layer->m_image1.HasContent())
            BltWhole<CImageTile32, CImageTile1>(orCtx, target, x, y, layer->m_image1);
        break;
    case 2:
        if (layer->m_image8.HasContent())
            BltWhole<CImageTile32, CImageTile8>(normalCtx, target, x, y, layer->m_image8);
        break;
    case 4:
        if (layer->m_image32.HasContent())
            BltWhole<CImageTile32, CImageTile32>(orCtx, target, x, y, layer->m_image32);
        break;
    case 5:
        if (layer->m_image64.HasContent())
            BltWhole<CImageTile32, CImageTile64>(normalCtx, target, x, y, layer->m_image64);
        break;
    default:
        break;
    }
}

void CLayerCompositor::RenderLayerSubset(CImageTile32& target, const std::vector<int32_t>& indices,
                                         const TRenderParam* param)
{
    // Remembers every layer's visibility by index, because the loop overwrites it for the whole
    // document: listed layers are shown even if they were hidden, all others are hidden. The layer
    // list must not change before the flags are put back.
    std::vector<uint8_t> visible;
    for (int32_t i = 0; i < m_doc->GetLayerCount(); ++i) {
        CMangaLayer* layer = m_doc->GetLayer(i);
        visible.push_back(layer->IsVisible() ? 1 : 0);
        layer->SetVisible(std::find(indices.begin(), indices.end(), i) != indices.end());
    }
    RenderTile32(target, param);
    for (int32_t i = 0; i < m_doc->GetLayerCount(); ++i)
        m_doc->GetLayer(i)->SetVisible(visible[static_cast<size_t>(i)] != 0);
}

// ---- match maps ----

void CLayerCompositor::RenderMatchMap(CImageTile8& target, const CImageTile8* region, const TRenderParam* param,
                                      uint32_t reference)
{
    CImage32 tile(kBandRows, kBandRows);
    TBltContext<CImageTile8> ctx = MatchContext(*param, reference, -1);
    for (int32_t row = 0; row < target.m_tilesY; ++row) {
        for (int32_t column = 0; column < target.m_tilesX; ++column) {
            // A null region means every tile is matched. Tiles away from the region are skipped
            // and keep what target already holds.
            if (region != nullptr && !RegionNear(*region, column, row))
                continue;
            RenderTile128(tile, param, column, row);
            BltWhole<CImageTile8, CImage32>(ctx, target, kBandRows * column, kBandRows * row, tile);
        }
    }
}

// ---- folder flags ----

void CLayerCompositor::SuspendFolderFlags(const TRenderParam* param, bool& clipping, bool& masking, bool& draft)
{
    // The outputs are cleared first, so they are valid even when no folder is found; a folder id
    // of -1 means none was asked for. The caller has to hand the three values back to
    // RestoreFolderFlags after rendering.
    clipping = masking = draft = false;
    CMangaLayer* folder = param->m_folderId != -1 ? m_doc->FindLayerById(param->m_folderId) : nullptr;
    if (folder == nullptr)
        return;
    clipping = folder->IsClipping();
    masking = folder->IsMasking();
    draft = folder->IsDraft();
    folder->SetClipping(false);
    folder->SetMasking(false);
    folder->SetDraft(false);
}

void CLayerCompositor::RestoreFolderFlags(const TRenderParam* param, bool clipping, bool masking, bool draft)
{
    CMangaLayer* folder = param->m_folderId != -1 ? m_doc->FindLayerById(param->m_folderId) : nullptr;
    if (folder == nullptr)
        return;
    // Suspending cleared all three flags, so only those that were set need to be written again.
    if (clipping)
        folder->SetClipping(true);
    if (masking)
        folder->SetMasking(true);
    if (draft)
        folder->SetDraft(true);
}

// ---- the simple tile compositor ----

void CLayerCompositor::RenderTilesSimple(CImageTile32& target, const TRenderParam* param)
{
    for (int32_t row = 0; row < target.m_tilesY; ++row) {
        for (int32_t column = 0; column < target.m_tilesX; ++column) {
            CImage32* tile = target.GetTileForWrite(column, row);
            if (tile == nullptr)
                continue;
            RenderTileSimple(*tile, param, column, row);
            // Fetching a tile for writing may have allocated it, so a tile that stayed entirely
            // zero is cleared again rather than kept as pixels.
            if (tile->IsFilledWith(TPixel32{0}))
                target.ClearTile(column, row);
        }
    }
}

namespace {

template <class TTiled>
void DrawSimpleTile(CImage32& tile, TBltContext<CImage32>& ctx, TTiled& source, int32_t column, int32_t row)
{
    typename TTiled::TPixel value;
    const typename TTiled::TImageType* present = source.GetTileOrValue(column, row, value);
    // A tile without pixels of its own is described by one value. Zero draws nothing and is
    // skipped; another value is spread over a temporary tile so that the same blit can handle it.
    if (present != nullptr) {
        BltWhole<CImage32, typename TTiled::TImageType>(ctx, tile, 0, 0, *present);
    } else if (value.m_v != 0) {
        typename TTiled::TImageType uniform(kBandRows, kBandRows);
        uniform.Fill(value);
        BltWhole<CImage32, typename TTiled::TImageType>(ctx, tile, 0, 0, uniform);
    }
}

} // namespace

void CLayerCompositor::RenderTileSimple(CImage32& tile, const TRenderParam* param, int32_t column, int32_t row)
{
    // With a checkerboard background the tile starts at zero instead of the background colour.
    // Layers are then painted in index order, so a higher index lands on top.
    tile.Fill(TPixel32{m_doc->IsCheckerBG() ? 0u : param->m_background});
    for (int32_t i = 0; i < m_doc->GetLayerCount(); ++i) {
        CMangaLayer& layer = *m_doc->GetLayer(i);
        TBltContext<CImage32> ctx = BandContext<CImage32>(layer.GetBlendOp(), -1);
        ctx.m_opacity = layer.GetAlpha();
        ctx.m_color = AdjustDrawingColour32(layer.GetColor(), *param);
        // Layer offsets are applied in whole tiles: with an offset of 256, document column 5 reads
        // the layer's column 3.
        const int32_t c = column - layer.GetOfsX() / kBandRows;
        const int32_t r = row - layer.GetOfsY() / kBandRows;
        if (layer.IsKind32())
            DrawSimpleTile(tile, ctx, layer.m_image32, c, r);
        else if (layer.IsKind8())
            DrawSimpleTile(tile, ctx, layer.m_image8, c, r);
        else if (layer.IsKind1())
            DrawSimpleTile(tile, ctx, layer.m_image1, c, r);
    }
}

// ---- parallel renders ----

void RenderBandJob(void* param)
{
    // The parallel runner hands over a wrapper that carries the job and the worker's index.
    const TParallelFuncParam* item = static_cast<const TParallelFuncParam*>(param);
    const TRenderBandJob& job = *static_cast<TRenderBandJob*>(item->GetData());
    CImage32 piece(kPieceColumns, kBandRows);
    RenderDocumentBand(job, piece, item->GetWorkerIndex());
}

void RenderBandGroupJob(void* param)
{
    const TParallelFuncParam* item = static_cast<const TParallelFuncParam*>(param);
    const std::vector<TRenderBandJob>& jobs = static_cast<TRenderBandGroup*>(item->GetData())->m_jobs;
    // A group without bands leaves before the piece image is allocated.
    if (jobs.empty())
        return;
    CImage32 piece(kPieceColumns, kBandRows);
    for (const TRenderBandJob& job : jobs)
        RenderDocumentBand(job, piece, item->GetWorkerIndex());
}

void RenderMatchBandJob(void* param)
{
    const TParallelFuncParam* item = static_cast<const TParallelFuncParam*>(param);
    const TMatchBandJob& job = *static_cast<TMatchBandJob*>(item->GetData());
    const int32_t worker = item->GetWorkerIndex();
    CImage32 band(job.m_doc->GetWidth(), kBandRows);
    job.m_doc->GetCompositor()->RenderBand(&band, nullptr, job.m_param, job.m_band, 0, worker);
    // With a null target the band is still composited, and only the matching step is left out.
    if (job.m_target == nullptr)
        return;
    TBltContext<CImageTile8> ctx = MatchContext(*job.m_param, job.m_reference, worker);
    BltWhole<CImageTile8, CImage32>(ctx, *job.m_target, 0, kBandRows * job.m_band, band);
}

void RenderDocumentParallel(CImageTile32& target, CMangaDoc& doc, const TRenderParam& param, TProgressFunc progress)
{
    CLayerCompositor& compositor = *doc.GetCompositor();
    bool clipping = false;
    bool masking = false;
    bool draft = false;
    // The flags are changed on the calling thread before the jobs start and restored after they
    // end, because all workers read the same document. The target is not resized here; the folder
    // renders below do that before they call.
    compositor.SuspendFolderFlags(&param, clipping, masking, draft);
    // Rounds up, so 256 rows give 2 bands and 300 rows give 3. Each band is one row of tiles in
    // the target, which keeps two workers from writing the same tile.
    const int32_t bands = (doc.GetHeight() + kBandRows - 1) / kBandRows;
    std::vector<TRenderBandJob> jobs;
    for (int32_t b = 0; b < bands; ++b)
        jobs.push_back(TRenderBandJob{&target, &doc, &param, b});
    const int32_t workers = GetThreadCount();
    // Without a progress callback, bands are dealt out in turn to one group per worker, and each
    // group reuses its piece image. Ten bands on four workers become 0 4 8, 1 5 9, 2 6 and 3 7.
    // With a callback, or with few bands, each band stays an item of its own.
    if (progress == nullptr && bands > workers) {
        std::vector<TRenderBandGroup> groups(static_cast<size_t>(workers));
        for (int32_t b = 0; b < bands; ++b)
            groups[static_cast<size_t>(b % workers)].m_jobs.push_back(jobs[static_cast<size_t>(b)]);
        TParallelFunc run(RenderBandGroupJob);
        ParallelForEach(run, groups);
    } else {
        TParallelFunc run(RenderBandJob, progress);
        ParallelForEach(run, jobs);
    }
    compositor.RestoreFolderFlags(&param, clipping, masking, draft);
}

void RenderLayerParallel(CMangaLayer* layer, CImageTile32& target, CMangaDoc& doc, TProgressFunc progress)
{
    // A null layer leaves the target untouched, unlike RenderLayer32, which resizes it first.
    if (layer == nullptr)
        return;
    if (!layer->IsFolder()) {
        doc.GetCompositor()->RenderLayer32(target, layer);
        return;
    }
    // The folder is rendered at full opacity, so its own fading is not baked into the pixels, and
    // the old value is put back afterwards.
    const uint8_t opacity = layer->GetAlpha();
    layer->SetAlpha(255);
    const TRenderParam param = FolderParam(layer->GetId());
    target.Resize(doc.GetWidth(), doc.GetHeight());
    RenderDocumentParallel(target, doc, param, progress);
    layer->SetAlpha(opacity);
}

void RenderFolderForTransform(int32_t index, CImageTile32& target, CMangaDoc& doc, TProgressFunc progress)
{
    CMangaLayer* folder = doc.GetLayer(index);
    if (folder == nullptr || !folder->IsFolder())
        return;
    const uint8_t opacity = folder->GetAlpha();
    folder->SetAlpha(255);
    // The properties are saved after the opacity has been raised to 255, so the folder's real
    // opacity has to be set last, once RestoreLayerProps has run.
    const std::vector<TLayerProp> saved = IsolateFolderProps(doc, index);
    TRenderParam param = FolderParam(folder->GetId());
    param.m_folderPixelsOnly = 1;
    target.Resize(doc.GetWidth(), doc.GetHeight());
    RenderDocumentParallel(target, doc, param, progress);
    RestoreLayerProps(saved, doc);
    folder->SetAlpha(opacity);
}

void RenderAnimationFrame(CImageTile32& target, CMangaDoc& doc, const std::vector<int32_t>& frames, int32_t n,
                          int32_t base)
{
    // n is a position in frames, and the entry found there is a layer index. A position out of
    // range leaves the target as it was.
    if (n < 0 || n >= static_cast<int32_t>(frames.size()))
        return;
    const int32_t index = frames[static_cast<size_t>(n)];
    CMangaLayer* frame = doc.GetLayer(index);
    if (frame == nullptr)
        return;
    // For a hidden frame the target is only given the document's size; the base layer is not drawn
    // either.
    if (!frame->IsVisible()) {
        target.Resize(doc.GetWidth(), doc.GetHeight());
        return;
    }
    RenderLayerParallel(frame, target, doc, nullptr);
    CMangaLayer* baseLayer = doc.GetLayer(base);
    // The base goes underneath only if the animation uses one and it is visible. When the frame is
    // itself the base, it is not laid over itself.
    if (base == index || !doc.GetAnime()->IsBaseLayer() || baseLayer == nullptr || !baseLayer->IsVisible())
        return;
    // The base is rendered into the same target, so the frame has to be copied out first; it is
    // then painted back on top.
    const CImageTile32 frameImage(target);
    RenderLayerParallel(baseLayer, target, doc, nullptr);
    TBltContext<CImageTile32> ctx = BandContext<CImageTile32>(PAINT_NORMAL, -1);
    BltWhole<CImageTile32, CImageTile32>(ctx, target, 0, 0, frameImage);
}

void RenderMatchMapParallel(CImageTile8* target, CMangaDoc& doc, const TRenderParam& param, uint32_t reference,
                            const TRect* rows, TProgressFunc progress)
{
    std::vector<TMatchBandJob> jobs;
    const int32_t bands = (doc.GetHeight() + kBandRows - 1) / kBandRows;
    for (int32_t i = 0; i < bands; ++i) {
        // Bands that merely touch the range are kept: with y = 128 and h = 128, bands 0, 1 and 2
        // all run.
        if (rows != nullptr && (kBandRows * i + kBandRows < rows->y || kBandRows * i > rows->y + rows->h))
            continue;
        jobs.push_back(TMatchBandJob{target, &doc, &param, reference, i});
    }
    TParallelFunc run(RenderMatchBandJob, progress);
    ParallelForEach(run, jobs);
}

// ---- composite walls ----

bool CMangaDoc::BuildCompositeWallBands(CImageTile8& wall, const TRenderParam& param, uint32_t seed,
                                        const TRect* rows, TProgressFunc progress)
{
    // Wall and document must have the same size, since tile positions are used for both. False
    // therefore means either a size mismatch or a run stopped by the progress callback.
    if (wall.m_width != m_width || wall.m_height != m_height)
        return false;
    std::vector<TWallJob> jobs;
    // Sized once and never grown, because the jobs keep pointers into it.
    std::vector<CImage8*> tiles(static_cast<size_t>(wall.m_tileCount), nullptr);
    for (int32_t row = 0; row < wall.m_tilesY; ++row) {
        // Here a tile row must really overlap the range: y = 128 with h = 128 selects row 1 alone.
        if (rows != nullptr && (kBandRows * row + kBandRows <= rows->y || kBandRows * row >= rows->y + rows->h))
            continue;
        for (int32_t column = 0; column < wall.m_tilesX; ++column)
            tiles[static_cast<size_t>(row * wall.m_tilesX + column)] = wall.GetTileForWrite(column, row);
        jobs.push_back(TWallJob{this, &param, seed, row, 0, wall.m_tilesX, &tiles[static_cast<size_t>(row * wall.m_tilesX)],
                                nullptr});
    }
    // One scratch image for every possible worker index. They start empty and get their size in
    // the job.
    std::vector<CImage32> scratch(MAX_PARALLEL_TASKS);
    return RunWallJobs(jobs, scratch, wall, progress);
}

void CLayerCompositor::BuildCompositeWallTiles(CImageTile8& wall, const CImageTile8& probe, const TRenderParam* param,
                                               uint32_t seed)
{
    // On a size mismatch the wall is left unchanged, and the caller gets no signal.
    if (wall.m_width != m_doc->GetWidth() || wall.m_height != m_doc->GetHeight())
        return;
    std::vector<TWallJob> jobs;
    std::vector<CImage8*> tiles(static_cast<size_t>(wall.m_tileCount), nullptr);
    for (int32_t row = 0; row < wall.m_tilesY; ++row) {
        for (int32_t column = 0; column < wall.m_tilesX; ++column) {
            // Only tiles in or next to the probe's content are composited, one job for each, so a
            // small probe costs little on a large document.
            if (!RegionNear(probe, column, row))
                continue;
            CImage8*& tile = tiles[static_cast<size_t>(row * wall.m_tilesX + column)];
            tile = wall.GetTileForWrite(column, row);
            jobs.push_back(TWallJob{m_doc, param, seed, row, column, 1, &tile, nullptr});
        }
    }
    std::vector<CImage32> scratch(MAX_PARALLEL_TASKS);
    RunWallJobs(jobs, scratch, wall, nullptr);
}

std::vector<TLayerProp> IsolateFolderProps(CMangaDoc& doc, int32_t folderIndex)
{
    std::vector<TLayerProp> saved;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i)
        saved.push_back(doc.GetLayer(i)->GetProp());
    int32_t first = folderIndex;
    int32_t last = folderIndex;
    // The range is half open: first 2 and last 5 spare layers 2, 3 and 4. If no range is found it
    // becomes empty, and every layer loses its clipping and masking flags.
    if (!doc.GetFolderRange(folderIndex, first, last))
        first = last = folderIndex;
    for (int32_t i = 0; i < doc.GetLayerCount(); ++i) {
        if (i >= first && i < last)
            continue;
        doc.GetLayer(i)->SetClipping(false);
        doc.GetLayer(i)->SetMasking(false);
    }
    return saved;
}

void RestoreLayerProps(const std::vector<TLayerProp>& props, CMangaDoc& doc)
{
    // Properties are matched by index and replaced whole, so the layer order must be the same as
    // when they were saved, and property changes made in between are lost. Indices that yield no
    // layer are skipped.
    for (size_t i = 0; i < props.size(); ++i) {
        if (CMangaLayer* layer = doc.GetLayer(static_cast<int32_t>(i)))
            layer->GetProp() = props[i];
    }
}

} // namespace vask
