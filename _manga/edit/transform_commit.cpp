#include "_manga/edit/transform_commit.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/core/profiling.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/image/blt.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/pixel/selected_ops.h"
#include "_manga/canvas/free_transform.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/transform_layer.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

namespace vask {

namespace {

// Layer, object, navigator and child-window refresh.
const uint32_t kTransformUpdateFlags = 291;
const int32_t kMeshSubdivision = 40;

// Profiler slots of the commit's phases.
enum {
    PROFILE_RESTORE = 60,
    PROFILE_UNDO = 61,
    PROFILE_CUT = 62,
    PROFILE_TRANSFORM = 63,
    PROFILE_REFIT = 64,
    PROFILE_VIEW = 65,
};

// What every bitmap of one commit shares.
struct TCommit {
    CTransformSession& m_session;
    CMangaDoc& m_doc;
    TTransformParam m_params;
    TProgressFunc m_progress;
    const CImageTile8* m_selection;
    double m_rectX;
    double m_rectY;
    double m_rectW;
    double m_rectH;
    // The moving pixels leave the layers.
    bool m_cut;
    bool m_includeHidden;
    // The path tool is current: a pen layer with selected strokes moves only those.
    bool m_pathTool;

    // The transform centre in document coordinates.
    double GetCentreX() const { return m_session.GetSnappedOffsetX() + m_rectX + m_rectW * 0.5; }
    double GetCentreY() const { return m_session.GetSnappedOffsetY() + m_rectY + m_rectH * 0.5; }
    // Hidden layers (without include-hidden) and locked ones keep their pixels.
    bool Takes(int32_t index) const
    {
        return (m_includeHidden || m_doc.IsLayerVisibleInTree(index)) && !m_doc.IsLayerLockedInTree(index);
    }
};

// The reduction level of the session's scale and its factor; level 0 and
// factor 1 when the working copy is to be read.
int32_t GetReductionLevel(const CTransformSession& session, double& factor)
{
    double scale = session.GetMeshScale();
    if (session.IsFreeMode())
        scale = (std::fabs(session.GetScaleX()) + std::fabs(session.GetScaleY())) / 2;
    else if (session.IsCornerMode())
        scale = session.GetCornerScale();
    double remainder = 0.0;
    factor = 1.0;
    const int32_t level = SplitScaleToPowerOfTwo(scale, factor, remainder);
    if (level > 0)
        return level;
    factor = 1.0;
    return 0;
}

// The reduced level when asked for and present, else the working copy.
template <class TTile, class TLevels>
const TTile* ChooseSource(const std::unique_ptr<TTile>& work, const std::unique_ptr<TLevels>& levels, int32_t level,
                          bool reduce, double& factor, double levelFactor)
{
    factor = 1.0;
    if (reduce && level > 0 && levels != nullptr) {
        if (const TTile* reduced = levels->template Level<TTile>(level)) {
            factor = levelFactor;
            return reduced;
        }
    }
    return work.get();
}

// The moving pixels taken out of a bitmap: the selection erased from it, or
// the session rectangle cleared.
template <class TTile>
void CutBitmap(const TCommit& commit, TTile& bitmap, int32_t ofsX, int32_t ofsY)
{
    TimeStep(PROFILE_CUT, [&] {
        if (commit.m_selection != nullptr) {
            TBltContext<TTile> ctx(EraseSelectedOp<TTile>());
            BltWhole(ctx, bitmap, -ofsX, -ofsY, *commit.m_selection);
            return;
        }
        TRect area;
        area.SetClippedToSize(TRect(static_cast<int32_t>(commit.m_rectX) - ofsX,
                                    static_cast<int32_t>(commit.m_rectY) - ofsY, static_cast<int32_t>(commit.m_rectW),
                                    static_cast<int32_t>(commit.m_rectH)),
                              bitmap.m_width, bitmap.m_height);
        if (area.w > 0 && area.h > 0)
            bitmap.ClearRect(area);
    });
}

// Resamples source into bitmap through the session's geometry (already in
// the bitmap's coordinates), growing the layer or mask first.
template <class TTile>
void TransformBitmap(TCommit& commit, const TTransformParam& params, TTile& bitmap, const TTile& source, double factor,
                     double cx, double cy, CMangaLayer* layer, CLayerMask* mask)
{
    GetProfileTimer().Start(PROFILE_TRANSFORM);
    CTransformSession& session = commit.m_session;
    int32_t gx = 0;
    int32_t gy = 0;
    if (session.IsFreeMode()) {
        const double scaleX = session.GetScaleX() / factor;
        const double scaleY = session.GetScaleY() / factor;
        GrowLayerForRotatedRect(cx, cy, source.m_width * scaleX, source.m_height * scaleY, session.GetAngle(), layer,
                                mask);
        ApplyFreeTransform(params, bitmap, source, cx, cy, session.GetAngle(), scaleX, scaleY, session.IsFlipH(),
                           session.IsFlipV(), commit.m_progress);
    } else if (session.IsCornerMode()) {
        GrowLayerForCorners(session, layer, mask, gx, gy);
        ApplyCornerTransform(params, bitmap, source, session, commit.m_progress);
        OffsetTransformCorners(session, gx, gy);
    } else {
        GrowLayerForMesh(session, layer, mask, gx, gy);
        ApplyMeshTransform(params, bitmap, source, session, kMeshSubdivision, commit.m_progress);
        OffsetTransformMesh(session, gx, gy);
    }
    GetProfileTimer().Stop(PROFILE_TRANSFORM);
}

// Cut (when asked) and transform of one depth of a layer bitmap.
template <class TTile, class TLevels>
void TransformDepth(TCommit& commit, const TTransformParam& params, TTile& bitmap, const std::unique_ptr<TTile>& work,
                    const std::unique_ptr<TLevels>& levels, CMangaLayer& layer, bool cut, double cx, double cy)
{
    if (cut)
        CutBitmap(commit, bitmap, layer.GetOfsX(), layer.GetOfsY());
    double levelFactor = 1.0;
    const int32_t level = GetReductionLevel(commit.m_session, levelFactor);
    double factor = 1.0;
    const TTile* source =
        ChooseSource(work, levels, level, params.m_interpolation != INTERPOLATION_NEAREST, factor, levelFactor);
    if (source != nullptr)
        TransformBitmap(commit, params, bitmap, *source, factor, cx, cy, &layer, nullptr);
}

// The layer bitmap of a raster record; false when the kind has none here.
bool TransformLayerBitmap(TCommit& commit, const TTransformLayer& record, CMangaLayer& layer, bool cut, double cx,
                          double cy)
{
    TTransformParam params = commit.m_params;
    switch (layer.GetKind()) {
    case 1:
        params.m_interpolation = INTERPOLATION_NEAREST;
        if (cut)
            CutBitmap(commit, layer.m_image1, layer.GetOfsX(), layer.GetOfsY());
        if (record.m_work1 != nullptr)
            TransformBitmap(commit, params, layer.m_image1, *record.m_work1, 1.0, cx, cy, &layer, nullptr);
        return true;
    case 2:
        TransformDepth(commit, params, layer.m_image8, record.m_work8, record.m_levels8, layer, cut, cx, cy);
        return true;
    case 3:
        TransformDepth(commit, params, layer.m_image16, record.m_work16, record.m_levels16, layer, cut, cx, cy);
        return true;
    case 4:
        TransformDepth(commit, params, layer.m_image32, record.m_work32, record.m_levels32, layer, cut, cx, cy);
        return true;
    case 5:
        TransformDepth(commit, params, layer.m_image64, record.m_work64, record.m_levels64, layer, cut, cx, cy);
        return true;
    default: return false;
    }
}

// The edited mask: always cut, then transformed with the 16-bit kernels.
void TransformLayerMask(TCommit& commit, const TTransformLayer& record, CLayerMask& mask, double cx, double cy)
{
    const int32_t ofsX = mask.GetOfsX();
    const int32_t ofsY = mask.GetOfsY();
    TimeStep(PROFILE_CUT, [&] {
        if (commit.m_selection == nullptr) {
            mask.m_image.Clear();
            return;
        }
        TBltContext<CImageTile16> ctx(PAINT_PROTECT_SUB);
        BltWhole(ctx, mask.m_image, -ofsX, -ofsY, *commit.m_selection);
    });
    if (record.m_workMask == nullptr)
        return;
    double levelFactor = 1.0;
    const int32_t level = GetReductionLevel(commit.m_session, levelFactor);
    double factor = 1.0;
    const CImageTile16* source = ChooseSource(record.m_workMask, record.m_levelsMask, level, true, factor, levelFactor);
    commit.m_session.TranslateCornersAndMesh(-ofsX, -ofsY);
    TransformBitmap(commit, commit.m_params, mask.m_image, *source, factor, cx, cy, nullptr, &mask);
    commit.m_session.TranslateCornersAndMesh(ofsX, ofsY);
}

// The strokes of a pen layer follow the free or the corner geometry (the
// corners already in layer coordinates; a mesh leaves strokes as they are),
// then the layer is rendered afresh from them. An empty rectangle maps
// nothing onto the corners.
void TransformStrokes(TCommit& commit, CMangaLayer& layer, bool all)
{
    CTransformSession& session = commit.m_session;
    CStrokeList& strokes = layer.GetStrokes();
    if (session.IsFreeMode()) {
        TStrokeTransform tf;
        tf.m_centerX = commit.m_rectX + commit.m_rectW * 0.5 - layer.GetOfsX();
        tf.m_centerY = commit.m_rectY + commit.m_rectH * 0.5 - layer.GetOfsY();
        tf.m_scaleX = session.IsFlipH() ? -session.GetScaleX() : session.GetScaleX();
        tf.m_scaleY = session.IsFlipV() ? -session.GetScaleY() : session.GetScaleY();
        tf.m_angle = session.GetAngle();
        tf.m_moveX = session.GetSnappedOffsetX();
        tf.m_moveY = session.GetSnappedOffsetY();
        strokes.Transform(tf, all);
    } else if (session.IsCornerMode() && commit.m_rectW > 0 && commit.m_rectH > 0) {
        TRectD rect;
        rect.Set(commit.m_rectX - layer.GetOfsX(), commit.m_rectY - layer.GetOfsY(), commit.m_rectW, commit.m_rectH);
        const TPolylineD corners{*session.GetCorner(0), *session.GetCorner(1), *session.GetCorner(2),
                                 *session.GetCorner(3)};
        strokes.MapToQuad(rect, corners, all);
    }
    layer.RerenderPen();
}

// ---- folder members ----

// The copy of a member taken when the session began; none for a layer
// that joined the folder since.
const CMangaLayer* FindMemberCopy(const TTransformLayer& record, const CMangaLayer& member)
{
    for (const std::unique_ptr<CMangaLayer>& copy : record.m_folderLayers)
        if (copy->GetId() == member.GetId() && copy->GetKind() == member.GetKind())
            return copy.get();
    return nullptr;
}

// The member's moving pixels over the session rectangle (in rectangle
// coordinates) from its copy at (ofsX, ofsY); with cut, the selected part
// is kept there and erased from the member, or without a selection the
// whole member is cleared.
template <class TTile>
std::unique_ptr<TTile> TakeMemberWork(const TCommit& commit, TTile& image, const TTile& copy, int32_t ofsX,
                                      int32_t ofsY, bool cut)
{
    const int32_t rectX = static_cast<int32_t>(commit.m_rectX);
    const int32_t rectY = static_cast<int32_t>(commit.m_rectY);
    std::unique_ptr<TTile> work(
        new TTile(static_cast<int32_t>(commit.m_rectW), static_cast<int32_t>(commit.m_rectH)));
    work->CopyAt(ofsX - rectX, ofsY - rectY, copy);
    if (!cut)
        return work;
    TimeStep(PROFILE_CUT, [&] {
        if (commit.m_selection == nullptr) {
            image.Clear();
            return;
        }
        TBltContext<TTile> erase(EraseSelectedOp<TTile>());
        BltWhole(erase, image, -ofsX, -ofsY, *commit.m_selection);
        TBltContext<TTile> keep(KeepSelectedOp<TTile>());
        BltWhole(keep, *work, -rectX, -rectY, *commit.m_selection);
    });
    return work;
}

// One image of a member (its bitmap, or its mask when mask is given)
// transformed from its copy, reading a reduced level of the moving pixels
// whatever the filter.
template <class TTile>
void TransformMemberImage(TCommit& commit, TTile& image, const TTile& copy, int32_t ofsX, int32_t ofsY, bool cut,
                          CMangaLayer* layer, CLayerMask* mask)
{
    std::unique_ptr<TTile> work = TakeMemberWork(commit, image, copy, ofsX, ofsY, cut);
    std::unique_ptr<TOwnedPyramid<TTile>> levels;
    BuildTransformLevels(work.get(), levels);
    double levelFactor = 1.0;
    const int32_t level = GetReductionLevel(commit.m_session, levelFactor);
    double factor = 1.0;
    const TTile* source = ChooseSource(work, levels, level, true, factor, levelFactor);
    TransformBitmap(commit, commit.m_params, image, *source, factor, commit.GetCentreX() - ofsX,
                    commit.GetCentreY() - ofsY, layer, mask);
}

// 1-bit members read their full-size moving pixels, with the caller's filter.
void TransformMemberImage(TCommit& commit, CImageTile1& image, const CImageTile1& copy, int32_t ofsX, int32_t ofsY,
                          bool cut, CMangaLayer* layer, CLayerMask* mask)
{
    std::unique_ptr<CImageTile1> work = TakeMemberWork(commit, image, copy, ofsX, ofsY, cut);
    TransformBitmap(commit, commit.m_params, image, *work, 1.0, commit.GetCentreX() - ofsX, commit.GetCentreY() - ofsY,
                    layer, mask);
}

// The bitmap of a raster member; false for other kinds.
bool TransformMemberBitmap(TCommit& commit, CMangaLayer& member, const CMangaLayer& copy)
{
    const int32_t x = member.GetOfsX();
    const int32_t y = member.GetOfsY();
    const bool cut = commit.m_cut;
    switch (member.GetKind()) {
    case 1: TransformMemberImage(commit, member.m_image1, copy.m_image1, x, y, cut, &member, nullptr); return true;
    case 2: TransformMemberImage(commit, member.m_image8, copy.m_image8, x, y, cut, &member, nullptr); return true;
    case 3: TransformMemberImage(commit, member.m_image16, copy.m_image16, x, y, cut, &member, nullptr); return true;
    case 4: TransformMemberImage(commit, member.m_image32, copy.m_image32, x, y, cut, &member, nullptr); return true;
    case 5: TransformMemberImage(commit, member.m_image64, copy.m_image64, x, y, cut, &member, nullptr); return true;
    default: return false;
    }
}

// One member of a transformed folder: its bitmap (or a pen layer's
// strokes) and its edited mask, each finished before the next member.
void CommitFolderMember(TCommit& commit, CMangaLayer& member, const CMangaLayer* copy)
{
    CTransformSession& session = commit.m_session;
    bool pixels = false;
    bool editMask = false;
    member.GetEditTargets(pixels, editMask);
    if (pixels) {
        const int32_t ofsX = member.GetOfsX();
        const int32_t ofsY = member.GetOfsY();
        session.TranslateCornersAndMesh(-ofsX, -ofsY);
        if (member.IsPen()) {
            TransformStrokes(commit, member, true);
        } else if (copy != nullptr && TransformMemberBitmap(commit, member, *copy)) {
            TimeStep(PROFILE_REFIT, [&] { member.MovePixels(0, 0); });
            member.UpdateAll();
            member.SetModified();
        }
        session.TranslateCornersAndMesh(ofsX, ofsY);
    }
    if (!editMask || !member.HasMask() || copy == nullptr || !copy->HasMask())
        return;
    CLayerMask& mask = *member.GetMask();
    const int32_t ofsX = mask.GetOfsX();
    const int32_t ofsY = mask.GetOfsY();
    session.TranslateCornersAndMesh(-ofsX, -ofsY);
    TransformMemberImage(commit, mask.m_image, copy->GetMask()->m_image, ofsX, ofsY, true, nullptr, &mask);
    TimeStep(PROFILE_REFIT, [&] { member.MoveMask(0, 0); });
    mask.UpdateReductions();
    session.TranslateCornersAndMesh(ofsX, ofsY);
}

// Every member inside the folder, one by one. The folder itself closes its
// range; its own mask is left to the folder's record, so that it moves once.
void CommitFolderMembers(TCommit& commit, int32_t folderIndex, const TTransformLayer& record)
{
    int32_t first = 0;
    int32_t last = 0;
    if (!commit.m_doc.GetFolderRange(folderIndex, first, last))
        return;
    for (int32_t i = first; i < last; ++i) {
        CMangaLayer* member = commit.m_doc.GetLayer(i);
        if (member == nullptr || !commit.Takes(i))
            continue;
        SetProgressStage(i - first, last - first);
        CommitFolderMember(commit, *member, FindMemberCopy(record, *member));
    }
    ResetProgressStage();
}

// ---- the session's layers ----

void CommitRecord(TCommit& commit, CMangaView* view, const TTransformLayer& record, int32_t index)
{
    CMangaLayer& layer = *commit.m_doc.GetLayer(index);
    bool pixels = false;
    bool editMask = false;
    layer.GetEditTargets(pixels, editMask);
    const double centreX = commit.GetCentreX();
    const double centreY = commit.GetCentreY();
    bool transformed = false;
    if (pixels && record.m_pixels && layer.IsFolder()) {
        CommitFolderMembers(commit, index, record);
    } else if (pixels && record.m_pixels) {
        const int32_t ofsX = layer.GetOfsX();
        const int32_t ofsY = layer.GetOfsY();
        commit.m_session.TranslateCornersAndMesh(-ofsX, -ofsY);
        if (layer.IsPen())
            TransformStrokes(commit, layer, !commit.m_pathTool || layer.GetStrokes().CountSelected() == 0);
        else
            transformed = TransformLayerBitmap(commit, record, layer, commit.m_cut, centreX - ofsX, centreY - ofsY);
        commit.m_session.TranslateCornersAndMesh(ofsX, ofsY);
    }
    if (editMask && layer.HasMask() && record.m_mask) {
        CLayerMask& mask = *layer.GetMask();
        TransformLayerMask(commit, record, mask, centreX - mask.GetOfsX(), centreY - mask.GetOfsY());
        transformed = true;
    }
    if (transformed)
        TimeStep(PROFILE_REFIT, [&] { layer.Move(0, 0); });
    TimeStep(PROFILE_VIEW, [&] {
        if (pixels)
            UpdateLayerAll(view, &layer, true);
        if (editMask)
            UpdateMaskAll(view, &layer);
    });
}

// Every layer the commit may change, ascending, once: each record's layer
// and every member of a transformed folder.
std::vector<int> GetChangedLayers(const CMangaDoc& doc, const CTransformSession& session)
{
    std::set<int> indexes;
    for (int32_t i = 0; i < session.GetLayerCount(); ++i) {
        const TTransformLayer& record = session.GetLayer(i);
        const int32_t index = doc.FindLayerIndex(record.m_layerId);
        if (index < 0)
            continue;
        indexes.insert(index);
        int32_t first = 0;
        int32_t last = 0;
        if (record.m_pixels && doc.GetLayer(index)->IsFolder() && doc.GetFolderRange(index, first, last))
            for (int32_t k = first; k <= last; ++k)
                indexes.insert(k);
    }
    return std::vector<int>(indexes.begin(), indexes.end());
}

// The selection moved by the whole-pixel offset, added onto a cleared mask.
void MoveSelection(CMangaView* view, CSelectMask& selection, int32_t dx, int32_t dy)
{
    CImageTile8& mask = selection.GetMask();
    const CImageTile8 copy(mask);
    mask.Clear();
    TBltContext<CImageTile8> ctx(PAINT_PROTECT_ADD);
    BltWhole(ctx, mask, dx, dy, copy);
    mask.Optimize();
    selection.GetOutline().Invalidate(&mask);
    UpdateSelectionAll(view, &selection);
}

} // namespace

void GrowLayerForRotatedRect(double& cx, double& cy, double width, double height, double angle, CMangaLayer* layer,
                             CLayerMask* mask)
{
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double offsets[4][2] = {{-width / 2, -height / 2}, {width / 2, -height / 2}, {width / 2, height / 2},
                                  {-width / 2, height / 2}};
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
    for (int32_t i = 0; i < 4; ++i) {
        const double x = cx + c * offsets[i][0] - s * offsets[i][1];
        const double y = cy + s * offsets[i][0] + c * offsets[i][1];
        minX = i == 0 ? x : std::min(minX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxX = i == 0 ? x : std::max(maxX, x);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    int32_t gx = 0;
    int32_t gy = 0;
    GrowLayerForBox(minX, minY, maxX, maxY, layer, mask, gx, gy);
    cx += gx;
    cy += gy;
}

uint32_t CommitTransform(CMangaEdit* edit, int32_t filter, bool includeHidden, TProgressFunc progress)
{
    CMangaView* view = edit != nullptr ? edit->GetView() : nullptr;
    CTransformSession* session = view != nullptr ? view->GetTransformSession() : nullptr;
    if (session == nullptr || !session->IsActive())
        return 0;
    CommitLiquify(edit);
    TimeStep(PROFILE_RESTORE, [session] { session->Restore(); });
    CMangaDoc* doc = view->GetDoc();
    if (!session->IsTransformed() || doc == nullptr) {
        session->End();
        return 0;
    }
    const bool toolStarted = session->IsToolStarted();
    const bool moveSelection = toolStarted && session->IsCut();
    CSelectMask* selection = doc->GetCurrentSelectMask();
    const CToolState* tools = edit->GetToolState();
    TCommit commit{*session,
                   *doc,
                   TTransformParam(),
                   progress,
                   selection != nullptr && selection->GetMask().HasContent() ? &selection->GetMask() : nullptr,
                   session->m_rectX,
                   session->m_rectY,
                   session->m_rectW,
                   session->m_rectH,
                   !toolStarted || session->IsCut(),
                   includeHidden,
                   tools != nullptr && tools->IsPathTool()};
    commit.m_params.m_color = TPixel32{0xFF000000u};
    commit.m_params.m_interpolation = filter;
    commit.m_params.m_opacity = 255;
    if (edit->GetUndo() != nullptr)
        TimeStep(PROFILE_UNDO, [&] {
            edit->GetUndo()->PushLayerIndex(*doc, GetChangedLayers(*doc, *session), moveSelection, "Transform");
        });
    for (int32_t i = 0; i < session->GetLayerCount(); ++i) {
        const TTransformLayer& record = session->GetLayer(i);
        const int32_t index = doc->FindLayerIndex(record.m_layerId);
        if (index >= 0 && commit.Takes(index))
            CommitRecord(commit, view, record, index);
    }
    if (moveSelection && selection != nullptr)
        MoveSelection(view, *selection, static_cast<int32_t>(session->GetSnappedOffsetX()),
                      static_cast<int32_t>(session->GetSnappedOffsetY()));
    session->End();
    return kTransformUpdateFlags;
}

} // namespace vask
