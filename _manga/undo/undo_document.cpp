/*
 * Captures a document, or some of its layers, into a snapshot and writes it back. Every capture
 * but CaptureSelection starts with CaptureValues, which empties the snapshot and stores the
 * document-wide values; m_values then marks the snapshot as filled. Restore rebuilds the structure
 * of the whole document, while RestoreLayers and RestoreLayersRect write into layers of the
 * existing stack and need the indexes given at capture, in the same order.
 */
#include "_manga/undo/undo_document.h"

#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/layer/select_outline.h"
#include "_manga/undo/undo_layer.h"
#include "_manga/undo/undo_tiles.h"

namespace vask {

namespace {

// trunc(side x 0.5^k), raised by one when odd, 1 when not positive.
int32_t ReducedSide(int32_t side, int k)
{
    // A side of 150 at k = 2 gives 37 and is raised to 38; a side of 1 at k = 1 gives 0 and
    // becomes 1.
    int32_t reduced = side >> k;
    if (reduced & 1)
        ++reduced;
    return reduced > 0 ? reduced : 1;
}

} // namespace

TUndoDocument::TUndoDocument() = default;
TUndoDocument::~TUndoDocument() = default;

// Without values and selection tiles the restore methods do nothing, so a cleared snapshot cannot
// overwrite a document.
void TUndoDocument::Clear()
{
    m_layers.clear();
    m_layerCount = 0;
    m_selTiles.reset();
    m_values.reset();
}

int64_t TUndoDocument::GetMemoryUsage() const
{
    if (!m_values)
        return 0;
    // Capacities are counted rather than sizes, since reserved space takes memory too.
    int64_t bytes = static_cast<int64_t>(m_values->GetMemoryUsage() + m_layerSel.capacity() * sizeof(int32_t) +
                                         m_layers.capacity() * sizeof(m_layers[0]));
    if (m_selTiles)
        bytes += m_selTiles->GetMemoryUsage();
    for (const std::unique_ptr<TUndoLayer>& layer : m_layers)
        if (layer)
            bytes += layer->GetMemoryUsage();
    return bytes;
}

void TUndoDocument::CaptureValues(const CMangaDoc& doc)
{
    // Captures append to m_layers, so a reused snapshot must be emptied first.
    Clear();
    m_values.reset(new TDocValues(doc.GetValues()));
    m_selectMaskCount = doc.GetSelectMaskCount();
}

bool TUndoDocument::Capture(CMangaDoc& doc, TProgressFunc progress)
{
    CaptureValues(doc);
    m_layerCount = doc.GetLayerCount();
    m_layerSel = doc.GetLayerSelection();
    bool kept = true;
    for (int i = 0; i < m_layerCount; ++i) {
        m_layers.emplace_back(new TUndoLayer());
        // The call stands left of && so that it runs even after an earlier failure: every layer is
        // captured and the result still reports false.
        kept = m_layers.back()->Capture(*doc.GetLayer(i), &doc) && kept;
        SetProgressRows(progress, i, m_layerCount);
    }
    kept = CaptureSelection(doc) && kept;
    if (doc.GetSnapRuler() != nullptr)
        m_ruler = *doc.GetSnapRuler();
    return kept;
}

bool TUndoDocument::CaptureLayers(CMangaDoc& doc, const std::vector<int>& indexes, bool selection)
{
    CaptureValues(doc);
    // The count is that of the listed layers. Restore would pass it to CopyStructure as the
    // document's layer count, so such a snapshot goes with RestoreLayers.
    m_layerCount = static_cast<int>(indexes.size());
    bool kept = true;
    for (const int index : indexes) {
        m_layers.emplace_back(new TUndoLayer());
        kept = m_layers.back()->Capture(*doc.GetLayer(index), &doc) && kept;
    }
    if (selection)
        kept = CaptureSelection(doc) && kept;
    return kept;
}

bool TUndoDocument::CaptureLayersRect(CMangaDoc& doc, const std::vector<int>& indexes, const TRect& rect,
                                      bool preStroke)
{
    CaptureValues(doc);
    m_layerCount = static_cast<int>(indexes.size());
    bool kept = true;
    for (const int index : indexes) {
        m_layers.emplace_back(new TUndoLayer());
        // Each layer is captured even when an earlier one failed, which keeps m_layers in step
        // with indexes.
        kept = m_layers.back()->CaptureRect(*doc.GetLayer(index), &doc, rect, preStroke) && kept;
    }
    return kept;
}

bool TUndoDocument::CaptureSelection(CMangaDoc& doc)
{
    CSelectMask* mask = doc.GetCurrentSelectMask();
    const CImageTile8& image = mask->GetMask();
    const TRect bounds = image.GetTileBounds();
    m_selTiles.reset(new TUndoTiles(m_mode));
    // The full size is kept next to the tiles because the store covers only the bounds, and
    // RestoreSelection has to resize the mask.
    m_selWidth = image.m_width;
    m_selHeight = image.m_height;
    m_selState = mask->GetKind();
    return m_selTiles->Capture(image, &bounds, true);
}

void TUndoDocument::Restore(CMangaDoc& doc, TProgressFunc progress) const
{
    // Selection tiles are required as well, so a snapshot taken without the selection is not
    // restored by this method.
    if (!m_values || !m_selTiles)
        return;
    // The structure comes first, so that the layers and selection slots exist before anything is
    // written into them.
    doc.CopyStructure(*m_values, m_layerCount, m_selectMaskCount);
    for (int i = 0; i < m_layerCount && i < doc.GetLayerCount(); ++i) {
        m_layers[static_cast<size_t>(i)]->Restore(*doc.GetLayer(i), &doc);
        SetProgressRows(progress, i, m_layerCount);
    }
    RestoreSelection(doc);
    if (doc.GetSnapRuler() != nullptr)
        *doc.GetSnapRuler() = m_ruler;
    doc.RestoreLayerSelection(m_layerSel);
}

void TUndoDocument::RestoreLayers(CMangaDoc& doc, const std::vector<int>& indexes) const
{
    if (!m_values)
        return;
    // The shorter of the two lists ends the loop, so extra indexes have no snapshot to read and
    // are ignored.
    for (size_t i = 0; i < indexes.size() && i < m_layers.size(); ++i)
        if (CMangaLayer* layer = doc.GetLayer(indexes[i]))
            m_layers[i]->Restore(*layer, &doc);
    RestoreSelection(doc);
}

void TUndoDocument::RestoreLayersRect(CMangaDoc& doc, const std::vector<int>& indexes, bool preStroke) const
{
    if (!m_values || indexes.empty())
        return;
    for (size_t i = 0; i < indexes.size() && i < m_layers.size(); ++i) {
        CMangaLayer* layer = doc.GetLayer(indexes[i]);
        if (layer == nullptr)
            continue;
        m_layers[i]->RestoreRect(*layer, &doc);
        // The caller asks for this when the layer's backup no longer matches the restored pixels.
        if (preStroke)
            layer->MarkBackupDirty();
    }
}

void TUndoDocument::RestoreSelection(CMangaDoc& doc) const
{
    if (!m_selTiles)
        return;
    CSelectMask* mask = doc.GetCurrentSelectMask();
    CImageTile8& image = mask->GetMask();
    image.Resize(m_selWidth, m_selHeight);
    // The store holds only the bounds of the non-empty tiles; without clearing, pixels outside
    // them would survive from the present selection.
    image.Clear();
    m_selTiles->Restore(image);
    // The levels take their new sizes before UpdateReductions fills them from the restored mask.
    // For a width of 150, level 1 is 76 wide.
    for (int k = 1; k <= CSelectMask::kLevelCount; ++k)
        if (CImageTile8* level = mask->GetLevel(k))
            level->Resize(ReducedSide(m_selWidth, k), ReducedSide(m_selHeight, k));
    mask->ResizePreview();
    mask->UpdateReductions();
    // The old edges belong to the previous mask, so they are dropped before the outline is
    // invalidated for the restored image.
    mask->GetOutline().ClearEdges();
    mask->GetOutline().Invalidate(&image);
    mask->SetKind(m_selState);
}

} // namespace vask
