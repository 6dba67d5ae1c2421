#pragma once
// A canvas controller over a document built from layer specs, for the tests
// of operations that take the canvas: the undo stack, the current selection
// and a few pixel helpers.
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/select_mask.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"

#include <memory>
#include <string>
#include <vector>

namespace vask {

class CFilterCanvas {
public:
    CFilterCanvas(int32_t width, int32_t height, const std::vector<TLayerSpec>& specs)
        : m_engine(std::make_unique<CMangaEngine>()), m_canvas(std::make_unique<CMangaCanvas>(m_engine.get()))
    {
        BuildSizedDoc(*Doc(), width, height, specs);
        for (int32_t i = 0; i < Doc()->GetLayerCount(); ++i)
            Layer(i).UpdateAll();
        Doc()->SetCurrentLayer(0);
    }

    CMangaCanvas* Canvas() { return m_canvas.get(); }
    CMangaDoc* Doc() { return m_canvas->GetDoc(); }
    CMangaLayer& Layer(int32_t i) { return *Doc()->GetLayer(i); }
    CMangaUndo* Undo() { return m_canvas->GetHolder()->GetUndo(); }
    int UndoIndex() { return Undo()->m_index; }
    std::string LastCaption() { return Undo()->GetRecord(Undo()->m_index - 1)->caption; }

    // The current layer and the others marked.
    void Mark(int32_t current, const std::vector<int32_t>& others)
    {
        Doc()->SetCurrentLayer(current);
        Doc()->SelectLayers(others);
    }
    // The current selection mask, created when the document has none.
    CImageTile8& Selection()
    {
        if (Doc()->GetCurrentSelectMask() == nullptr)
            Doc()->AddSelectMask(Doc()->GetWidth(), Doc()->GetHeight());
        return Doc()->GetCurrentSelectMask()->GetMask();
    }

private:
    std::unique_ptr<CMangaEngine> m_engine;
    std::unique_ptr<CMangaCanvas> m_canvas;
};

} // namespace vask
