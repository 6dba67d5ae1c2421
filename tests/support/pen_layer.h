#pragma once
// A pen layer in a document of its own, and strokes recorded on it, for the
// tests of recorded strokes and their rendering.
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/stroke_list.h"

#include <vector>

namespace vask {

struct TPenCanvas {
    explicit TPenCanvas(int32_t w = 1024, int32_t h = 768, bool byArea = true) : m_doc(&m_env)
    {
        m_env.m_settings.m_penRenderByArea = byArea ? 1 : 0;
        m_doc.SetSize(w, h);
        m_layer.Init(9, w, h, &m_doc);
    }
    TPenCanvas(const TPenCanvas&) = delete;
    TPenCanvas& operator=(const TPenCanvas&) = delete;

    CStrokeList& Strokes() { return m_layer.GetStrokes(); }
    // The document's 32-bit working copy, the render's second target.
    CImageTile32& B() { return *m_doc.GetWorkingCopy32(); }
    // Steps of budget ms until the render finishes; the number of steps.
    int32_t RenderAll(int32_t budget = 1000)
    {
        bool finished = false;
        int32_t steps = 0;
        while (!finished && steps < 1000) {
            Strokes().RenderStep(m_layer.m_image32, B(), finished, budget);
            ++steps;
        }
        return steps;
    }

    TDocEnv m_env;
    CMangaDoc m_doc;
    CMangaLayer m_layer;
};

// Records a stroke through the points, painted with a pen of the given size
// and, when tip is not empty, a tip file of that name.
inline void AddPenStroke(CStrokeList& list, const std::vector<TPointD>& points, double size = 4.0,
                         const WString& tip = WString())
{
    CBrushInfo brush;
    brush.SetSize(size, true);
    TUnifiedTip& block = brush.m_unified.m_blocks[0];
    if (!tip.empty())
        (block.GetTipCount() > 0 ? block.GetTipAt(0) : block.AppendTip()).SetFile(tip);
    CPenStroke stroke;
    stroke.SetBrush(&brush);
    for (const TPointD& p : points)
        stroke.GetSamples().push_back(TPenSample(p.x, p.y, 1.0));
    CBrushEngine engine;
    engine.SetDrawType(kBrushPen);
    list.AddStroke(stroke, engine, TStrokeColor(brush));
}

} // namespace vask
