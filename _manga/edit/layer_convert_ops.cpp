// Layer depth conversions through the edit context.
#include "_manga/edit/layer_convert_ops.h"

#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"

#include <string>
#include <vector>

namespace vask {

namespace {

// The candidates converted one by one in ascending order under one record.
template <class TConvert>
void ConvertListed(CMangaEdit* edit, const std::vector<int32_t>& candidates, const std::string& caption,
                   TConvert convert)
{
    CMangaDoc* doc = edit->GetDoc();
    if (candidates.empty())
        return;
    // Pushed before the first conversion, while the layers still have their old depth. The indices
    // are used again in the loop, so convert must not add, remove or reorder layers.
    edit->GetUndo()->PushLayerIndex(*doc, candidates, false, caption);
    for (const int32_t i : candidates)
        convert(*doc, doc->GetLayer(i));
}

// byChannel chooses what target means: bits per colour channel (8 or 16) when true, the depth of
// the layer (1, 8 or 32) when false.
bool CanConvert(const CMangaView* view, bool byChannel, int32_t target)
{
    if (view == nullptr || view->GetDoc() == nullptr)
        return false;
    // A session that exists but is not active does not stand in the way.
    const CTransformSession* session = view->GetTransformSession();
    if (session != nullptr && session->IsActive())
        return false;
    const CMangaDoc* doc = view->GetDoc();
    // Asks the same queries the conversions use, so a true answer means ConvertListed would get a
    // list that is not empty.
    return !(byChannel ? doc->GetLayersToConvertDepth(target) : doc->GetLayersToConvert(target)).empty();
}

} // namespace

void ConvertLayersTo1(CMangaEdit* edit)
{
    // The liquify is committed before the candidates are gathered, so they are chosen from the
    // finished state of the layers.
    CommitLiquify(edit);
    CWaitCursorScope wait;
    ConvertListed(edit, edit->GetDoc()->GetLayersToConvert(1), "Layer (to 1bpp)",
                  [](CMangaDoc& doc, CMangaLayer* layer) { doc.ConvertLayerTo1Bit(layer, nullptr); });
}

void ConvertLayersTo8(CMangaEdit* edit, bool colour)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    ConvertListed(edit, edit->GetDoc()->GetLayersToConvert(8), "Layer (to 8bpp)",
                  [colour](CMangaDoc& doc, CMangaLayer* layer) { doc.ConvertLayerTo8Bit(layer, colour, nullptr); });
}

void ConvertLayersTo32(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    ConvertListed(edit, edit->GetDoc()->GetLayersToConvert(32), "Layer (to 32bpp)",
                  [](CMangaDoc& doc, CMangaLayer* layer) {
                      // Four channels of 16 bits make 64 bits per pixel, so the document's mode
                      // picks the real depth while the caption stays the same.
                      if (doc.IsDepthMode16())
                          doc.ConvertLayerTo64Bit(layer, nullptr);
                      else
                          doc.ConvertLayerTo32Bit(layer, nullptr);
                  });
}

void ConvertLayersTo8PerChannel(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    ConvertListed(edit, edit->GetDoc()->GetLayersToConvertDepth(8), "Layer (to 8bit/ch)",
                  [](CMangaDoc& doc, CMangaLayer* layer) {
                      // Candidates of another kind are left as they are, though they are part of
                      // the undo record, which is made from the whole list.
                      if (layer->IsKind64())
                          doc.ConvertLayerTo32Bit(layer, nullptr);
                  });
}

void ConvertLayersTo16PerChannel(CMangaEdit* edit)
{
    CommitLiquify(edit);
    CWaitCursorScope wait;
    ConvertListed(edit, edit->GetDoc()->GetLayersToConvertDepth(16), "Layer (to 16bit/ch)",
                  [](CMangaDoc& doc, CMangaLayer* layer) {
                      // The reverse of ConvertLayersTo8PerChannel, with the same test: a candidate
                      // that is not 32-bit stays unchanged.
                      if (layer->IsKind32())
                          doc.ConvertLayerTo64Bit(layer, nullptr);
                  });
}

bool CanConvertLayersTo1(const CMangaView* view)
{
    return CanConvert(view, false, 1);
}

bool CanConvertLayersTo8(const CMangaView* view)
{
    return CanConvert(view, false, 8);
}

bool CanConvertLayersTo32(const CMangaView* view)
{
    return CanConvert(view, false, 32);
}

bool CanConvertLayersTo8PerChannel(const CMangaView* view)
{
    // The 8 here means bits per channel, whereas CanConvertLayersTo8 passes it as the depth of a
    // grey layer.
    return CanConvert(view, true, 8);
}

bool CanConvertLayersTo16PerChannel(const CMangaView* view)
{
    return CanConvert(view, true, 16);
}

} // namespace vask
