// Layer copy: duplicating a layer, copying one between documents, the
// document's own copy and the undo records make a layer equal to another.
#include "_manga/layer/manga_layer.h"

#include "_manga/layer/layer_mask.h"
#include "_manga/layer/reduction_levels.h"

namespace vask {

namespace {

// The bitmap and its levels 1..10 made copies of the source's.
template <class TLevel, class TBase>
void CopyBitmapAndLevels(TBase& bitmap, const TTilePyramid& levels, const TBase& source,
                         const TTilePyramid& sourceLevels)
{
    bitmap.Copy(source);
    // The levels are copied instead of reduced again. TLevel differs from TBase for a 1-bit
    // bitmap, whose levels are 8-bit.
    CopyReductionLevels<TLevel>(levels, sourceLevels);
}

} // namespace

void CMangaLayer::CopyProps(const CMangaLayer& source, CMangaDoc* doc, bool withState)
{
    m_doc = doc;
    // The properties go first; the kind tests further down decide from them which content is taken
    // over.
    m_prop = source.m_prop;
    // Without withState the target keeps its own modified flag, edit count and time, while m_isNew
    // is copied in both cases.
    if (withState) {
        m_modified = source.m_modified;
        m_editCount = source.m_editCount;
        m_modifiedTime = source.m_modifiedTime;
    }
    m_isNew = source.m_isNew;
    m_effect.CopyParams(source.m_effect);
    if (IsKind8())
        SetHalftone(source.GetHalftoneType(), source.GetHalftoneLine(), true);
    if (IsVector())
        CopyVectorObjects(source.m_vectors, doc);
    if (IsText())
        m_text = source.m_text;
    if (IsPen())
        m_strokes.CopyStrokes(source.m_strokes);
    m_thumb64.Copy(source.m_thumb64);
    m_thumb32.Copy(source.m_thumb32);
    m_thumb16.Copy(source.m_thumb16);
    m_thumb8.Copy(source.m_thumb8);
}

void CMangaLayer::CopyVectorObjects(const CVectorList& source, CMangaDoc* doc)
{
    // The old marks and items go first, and both current indexes return to 0 because they pointed
    // into the old list.
    m_vectors.DeleteMarks();
    m_vectors.DeleteItems();
    m_vectors.m_current = 0;
    m_vectors.m_currentMark = 0;
    for (int32_t i = 0; i < source.GetCount(); ++i) {
        // Inserting at the end keeps the source's order, so index i means the same object in both
        // lists.
        CVectorObject* object = m_vectors.InsertNew(m_vectors.GetCount());
        // A failed insert ends the copy with the objects made so far.
        if (object == nullptr)
            break;
        object->CopyFrom(*source.GetItem(i), doc);
    }
    // Marks are set once all objects exist. The loop runs over the new list, which may be the
    // shorter one after a failed insert.
    for (int32_t i = 0; i < m_vectors.GetCount(); ++i)
        m_vectors.SetMarked(i, source.IsMarked(i));
    m_vectors.Normalize();
}

// Copies the properties, then the size, then the pixels, as the switch and the size test depend on
// the kind taken over in CopyProps.
void CMangaLayer::CopyFrom(const CMangaLayer& source, CMangaDoc* doc)
{
    CopyProps(source, doc, true);
    if (IsRaster() || IsVector() || IsPen())
        SetSize(source.GetWidth(), source.GetHeight());
    switch (GetKind()) {
    case 5:
        CopyBitmapAndLevels<CImageTile64>(m_image64, GetLevels64(), source.m_image64, source.GetLevels64());
        // CopyProps took the effect's parameters but not its rendered image, so that is drawn
        // again from the copied pixels.
        if (HasEffect())
            RenderEffect(nullptr);
        break;
    case 4:
    case 9:
        CopyBitmapAndLevels<CImageTile32>(m_image32, GetLevels32(), source.m_image32, source.GetLevels32());
        if (HasEffect())
            RenderEffect(nullptr);
        break;
    case 7:
        CopyBitmapAndLevels<CImageTile32>(m_image32, GetLevels32(), source.m_image32, source.GetLevels32());
        break;
    case 8:
        CopyBitmapAndLevels<CImageTile32>(m_image32, GetLevels32(), source.m_image32, source.GetLevels32());
        // Another document's page may show another part of a large text.
        if (doc != nullptr && doc != source.m_doc)
            RefreshTextPart();
        break;
    case 3:
        CopyBitmapAndLevels<CImageTile16>(m_image16, GetLevels16(), source.m_image16, source.GetLevels16());
        break;
    case 2:
        CopyBitmapAndLevels<CImageTile8>(m_image8, GetLevels8(), source.m_image8, source.GetLevels8());
        // The halftone image is not copied; it is made again once the grey pixels are in place.
        RefreshHalftone();
        UpdateHalftone();
        break;
    case 1:
        CopyBitmapAndLevels<CImageTile8>(m_image1, GetLevels1(), source.m_image1, source.GetLevels1());
        break;
    default:
        break;
    }
    if (source.m_materials.HasItems())
        m_materials.CopyFrom(source.m_materials);
    // The mask follows the source both ways: one is created for the copy if needed, and an
    // existing one is removed when the source has none.
    if (source.m_mask != nullptr)
        CreateMask(true)->CopyFrom(*source.m_mask);
    else
        DeleteMask();
    // The histogram and draft rect are read from the pixels, so they come after every bitmap copy.
    UpdateHistogram();
    UpdateDraftRect();
}

} // namespace vask
