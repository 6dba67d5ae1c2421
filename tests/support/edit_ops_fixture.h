#pragma once
// A document with its view, undo stack and edit context, for the tests of
// the edit operations that run on the current canvas.
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace vask {

class EditOpsFixture : public ::testing::Test {
protected:
    // A width x height document of the layers, the undo stack emptied, the
    // layer at current current and the listed layers marked beside it.
    void Build(int32_t width, int32_t height, const std::vector<TLayerSpec>& specs, int32_t current,
               const std::vector<int32_t>& marked = {})
    {
        m_undo.Clear();
        BuildSizedDoc(m_doc, width, height, specs);
        m_doc.SetCurrentLayer(current);
        m_doc.SelectLayers(marked);
    }
    CMangaLayer& Layer(int32_t i) { return *m_doc.GetLayer(i); }
    const TUndoRecord& Last() { return *m_undo.GetRecord(m_undo.m_index - 1); }
    std::vector<int32_t> Ids()
    {
        std::vector<int32_t> ids;
        for (int32_t i = 0; i < m_doc.GetLayerCount(); ++i)
            ids.push_back(Layer(i).GetId());
        return ids;
    }

    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};
    CMangaView m_view{&m_doc};
    CMangaUndo m_undo{&m_doc};
    CMangaEdit m_edit{&m_view, &m_undo, &m_env.m_brushEnv, nullptr};
};

} // namespace vask
