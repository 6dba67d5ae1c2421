/*
 * Centres the marked, visible objects of the current vector layer on the document, and adds image,
 * text and template objects to that layer. The three add functions take the same path:
 * InsertObject creates the object, the caller fills it, and FinishAdd pushes the undo step and
 * updates the layer. Centring runs the other way round, pushing its undo step before it shifts
 * anything. If the current layer is missing or is not a vector layer, nothing is added or moved.
 */
#include "_manga/edit/vector_object_ops.h"

#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/edit/layer_refresh.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/text_render/text_info.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"

#include <cmath>

namespace vask {

namespace {

const int32_t kImageObject = 7;

// Both passes of CenterVectorObjects use this test, so the objects that are averaged are the ones
// that get moved.
bool IsMovedObject(const CVectorList& list, int32_t k)
{
    return list.IsMarked(k) && list.GetItem(k)->IsVisible();
}

// A new object at the list's insert place of the current vector layer, or null.
CVectorObject* InsertObject(CMangaEdit* edit, CMangaLayer*& layer)
{
    CMangaDoc* doc = edit->GetDoc();
    // The out parameter is written before the checks and may be null or a non-vector layer;
    // callers use it only once a non-null object has come back.
    layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr || !layer->IsVector())
        return nullptr;
    return doc->InsertVectorObject(layer, layer->GetVectorList().GetInsertIndex());
}

// Comes last in each add, when the object is already filled. The step finds the object by the
// layer's document index and the list's m_current, so neither may change between insertion and
// this call.
void FinishAdd(CMangaEdit* edit, CMangaLayer& layer, const char* caption)
{
    CMangaDoc* doc = edit->GetDoc();
    edit->GetUndo()->PushVectorAdd(doc->GetCurrentIndex(), layer.GetVectorList().m_current, caption);
    layer.UpdateAll();
}

} // namespace

uint32_t CenterVectorObjects(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CMangaDoc* doc = edit->GetDoc();
    const int32_t index = doc->GetCurrentIndex();
    CMangaLayer* layer = doc->GetLayer(index);
    if (layer == nullptr || layer->IsLockedOrHidden())
        return 0;
    if (!layer->IsVector())
        return kLayerMoveFlags;
    CVectorList& list = layer->GetVectorList();
    // Without a current object nothing moves, even if others are marked.
    if (list.GetItem(list.m_current) == nullptr)
        return kLayerMoveFlags;
    double sumX = 0.0;
    double sumY = 0.0;
    int32_t count = 0;
    for (int32_t k = 0; k < list.GetCount(); ++k) {
        if (!IsMovedObject(list, k))
            continue;
        double cx = 0.0;
        double cy = 0.0;
        list.GetItem(k)->GetCenter(cx, cy);
        sumX += cx;
        sumY += cy;
        ++count;
    }
    // With nothing marked and visible there is no mean to divide out and no undo step to push.
    if (count > 0) {
        // Adding 0.5 before floor rounds to the nearest pixel, halves upwards. Centres at 100 and
        // 301 average 200.5; in a document 1000 wide that gives floor(299.5 + 0.5) = 300. One
        // shared shift keeps the objects' positions relative to each other.
        const int32_t dx = static_cast<int32_t>(std::floor(doc->GetWidth() / 2 - sumX / count + 0.5));
        const int32_t dy = static_cast<int32_t>(std::floor(doc->GetHeight() / 2 - sumY / count + 0.5));
        edit->GetUndo()->PushVectorMoves(*layer, index, dx, dy, "Vector Centering");
        for (int32_t k = 0; k < list.GetCount(); ++k) {
            if (!IsMovedObject(list, k))
                continue;
            list.GetItem(k)->Offset(dx, dy);
            list.GetItem(k)->RenderThumb();
        }
    }
    UpdateVectorLayer(edit, layer, nullptr);
    return kLayerMoveFlags;
}

void AddVectorImageObject(CMangaEdit* edit, const CImage32& image, const WString& name)
{
    CMangaLayer* layer = nullptr;
    CVectorObject* object = InsertObject(edit, layer);
    if (object == nullptr)
        return;
    object->SetImage32(image, kImageObject);
    object->m_prop.m_name = name;
    object->m_prop.m_dpi = edit->GetDoc()->GetDpi();
    FinishAdd(edit, *layer, "Vector (Add)");
}

void AddVectorTextObject(CMangaEdit* edit, const CTextInfo& text, int32_t x, int32_t y, const WString& name)
{
    CMangaLayer* layer = nullptr;
    CVectorObject* object = InsertObject(edit, layer);
    if (object == nullptr)
        return;
    object->SetText(name);
    // Assigned after SetText, so the caller's record is what stands when the text is rendered.
    object->GetTextInfo() = text;
    // The rendering writes the object's colour and anti-aliasing into the
    // record, so they come from the record first.
    object->m_prop.m_color = text.m_color;
    object->m_prop.m_aa = text.m_antiAlias;
    object->SetPosition(x, y);
    object->RenderText();
    FinishAdd(edit, *layer, "Vector (Add Text)");
}

void AddVectorTemplateObject(CMangaEdit* edit, const TComicPaper& paper, const WString& name)
{
    CMangaLayer* layer = nullptr;
    CVectorObject* object = InsertObject(edit, layer);
    if (object == nullptr)
        return;
    // The paper first: the guide's thumbnail shows a page or a spread.
    object->m_prop.m_paper = paper;
    object->SetComic(name);
    FinishAdd(edit, *layer, "Vector (Add Template)");
}

} // namespace vask
