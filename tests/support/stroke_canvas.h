#pragma once
// A canvas on a private engine for the stroke tests: one layer of a kind,
// the view mapping document pixels 1:1, a pen brush of size 12 attached,
// and pointer strokes handed to the edit context.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"

#include <memory>
#include <vector>

namespace vask {

struct TStrokeCanvas {
    explicit TStrokeCanvas(int32_t kind, int32_t width = 400, int32_t height = 300)
    {
        m_canvas->ResetDocument(width, height, kind, 350);
        m_canvas->ResizeView(width, height);
        SetZoom(1.0);
        m_brush.SetTypePen();
        m_brush.SetSize(12.0, true);
        m_engine->SelectBrush(&m_brush);
    }
    TStrokeCanvas(const TStrokeCanvas&) = delete;
    TStrokeCanvas& operator=(const TStrokeCanvas&) = delete;

    CMangaEdit* Edit() const { return m_canvas->GetEdit(); }
    CMangaTools* Tools() const { return Edit()->GetTools(); }
    CMangaDoc* Doc() const { return m_canvas->GetDoc(); }
    CMangaLayer* Layer() const { return Doc()->GetLayer(Doc()->GetCurrentIndex()); }
    CMangaUndo* Undo() const { return m_canvas->GetHolder()->GetUndo(); }
    CMangaView* View() const { return m_canvas->GetView(); }
    CBrushEnv* Env() const { return m_engine->GetBrushEnv(); }
    CToolState* ToolState() const { return m_engine->GetToolState(); }
    CMangaSettings* Settings() const { return Doc()->GetSettings(); }
    // The newest undo record.
    TUndoRecord* LastRecord() const { return Undo()->GetRecord(Undo()->m_index - 1); }

    // Document point (0, 0) at view pixel (0, 0) at the zoom.
    void SetZoom(double zoom)
    {
        View()->GetViewTransform()->SetZoom(zoom);
        View()->PlacePointAt(0.0, 0.0, 0, 0);
    }

    // Two more 32-bit layers, the three filled with colour and their caches
    // made; the lowest current.
    void FillThreeLayers()
    {
        CMangaDoc* doc = Doc();
        int32_t index = 0;
        doc->AddLayer32(&index, false, false);
        doc->AddLayer32(&index, false, false);
        const uint32_t colours[] = {0xFF204080u, 0xFF8040C0u, 0xFF10A010u};
        for (int32_t i = 0; i < 3; ++i) {
            doc->GetLayer(i)->m_image32.Fill(TPixel32{colours[i]});
            doc->GetLayer(i)->UpdateAll();
            doc->GetLayer(i)->UpdateBounds();
        }
        doc->SetCurrentLayer(0);
    }

    // Press, moves and release with the button at the pressures given (the
    // release at the last point with the last pressure).
    void Stroke(const std::vector<TPointD>& points, double pressure = 1.0, int32_t button = 1)
    {
        CMangaEdit* edit = Edit();
        edit->MouseDown(button, points.front().x, points.front().y, pressure);
        for (size_t i = 1; i < points.size(); ++i)
            edit->MouseMove(button, points[i].x, points[i].y, pressure);
        edit->MouseUp(button, points.back().x, points.back().y, pressure);
    }

    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    std::unique_ptr<CMangaCanvas> m_canvas = std::make_unique<CMangaCanvas>(m_engine.get());
    CBrushInfo m_brush;
};

} // namespace vask
