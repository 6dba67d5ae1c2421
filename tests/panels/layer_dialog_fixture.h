// A canvas window over a fresh document in the main window, with the layer
// panel's list that opens the layer editors, for the tests of those editors.
#pragma once

#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/document/manga_doc.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

class LayerDialogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        closeMainCanvases();
        m_canvas = openMainCanvas();
        m_list = UIHub::instance()->m_widgetLayer->list;
    }
    void TearDown() override { closeMainCanvases(); }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetEdit()->GetUndo(); }
    void undoOnce() { vask::UndoStep(doc(), m_canvas->mangaCanvas()->GetView(), undo(), nullptr); }
    // A new current layer of the kind on top of the stack; its index.
    int addLayer(int kind) { return vask::AddCurrentLayer(*doc(), kind); }
    vask::CMangaLayer& layer(int index) { return *doc()->GetLayer(index); }

    WidgetCanvas* m_canvas = nullptr;
    WidgetLayerList* m_list = nullptr;
};
