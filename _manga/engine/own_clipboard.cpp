/*
 * Keeps copied layers in a privately owned document holder plus the rectangle they came from.
 * Store drops the previous contents before building the new ones, while Swap trades the holder
 * pointers and rectangles of two clipboards without copying a document.
 */
#include "_manga/engine/own_clipboard.h"

#include "_manga/engine/manga_doc_holder.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"

#include <utility>

namespace vask {

COwnClipboard::~COwnClipboard()
{
    Clear();
}

bool COwnClipboard::IsPlainImage() const
{
    if (m_holder == nullptr)
        return true;
    const CMangaDoc* doc = m_holder->GetDoc();
    if (doc->GetLayerCount() > 1)
        return false;
    const CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    if (layer == nullptr)
        return true;
    return !layer->HasMask() && !layer->GetMaterials().HasItems() && !layer->IsKind16() && !layer->IsKind64() &&
           !layer->IsFolder() && !layer->IsVector();
}

// Only the holder goes. The source rectangle keeps its last value until the next Store, so it has
// meaning only while GetHolder is not null.
void COwnClipboard::Clear()
{
    delete m_holder;
    m_holder = nullptr;
}

void COwnClipboard::Store(CMangaEngine* engine, const CMangaDoc* source)
{
    Clear();
    m_holder = new CMangaDocHolder(engine);
    m_holder->GetDoc()->CopySelectedLayersFrom(*source);
    m_sourceRect = TRect(0, 0, source->GetWidth(), source->GetHeight());
    CSelectMask* selection = source->GetCurrentSelectMask();
    if (selection == nullptr)
        return;
    // A mask without content gives an empty box, and the whole-document rectangle set above then
    // stays.
    const TRect bounds = selection->GetMask().GetContentBounds();
    if (!bounds.IsEmpty())
        m_sourceRect = bounds;
}

void COwnClipboard::Swap(COwnClipboard& other)
{
    std::swap(m_holder, other.m_holder);
    std::swap(m_sourceRect, other.m_sourceRect);
}

} // namespace vask
