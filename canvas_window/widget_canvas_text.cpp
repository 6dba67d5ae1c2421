// The text tool's release: a new text layer at the released point, written
// in the text dialog; Cancel, a text with nothing to show or one that cannot
// be drawn takes the layer away again. A full stack refuses before the dialog opens.
#include "canvas_window/widget_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "host/update_flags.h"
#include "canvas_window/dialog_text.h"
#include "host/window_host.h"

#include <QCheckBox>
#include <QPlainTextEdit>

#include <cmath>
#include <memory>

void WidgetCanvas::placeTextAtRelease(double x, double y)
{
    vask::CMangaEdit* edit = canvas->GetEdit();
    if (!edit->GetToolState()->IsTextTool() || edit->IsFreeTransformActive())
        return;
    const vask::TPointD& press = edit->GetToolInput()->GetPressDocPoint();
    double docX = 0.0;
    double docY = 0.0;
    canvas->GetView()->ViewToCanvas(std::round(x), std::round(y), docX, docY);
    const int32_t releaseX = static_cast<int32_t>(docX);
    const int32_t releaseY = static_cast<int32_t>(docY);
    if (!edit->CanPlaceText(static_cast<int32_t>(press.x), static_cast<int32_t>(press.y)) ||
        !edit->CanPlaceText(releaseX, releaseY))
        return;
    vask::CMangaDoc* doc = canvas->GetDoc();
    // A text written for a layer the full stack cannot take would be lost.
    if (!doc->CanAddLayer()) {
        warnNoLayerRoom(this, 1, vask::CMangaDoc::kMaxLayers - doc->GetLayerCount());
        return;
    }
    auto dialog = std::make_unique<DialogText>();
    dialog->initNewText(windowHost() == nullptr || windowHost()->isTextAntialiased(),
                        windowHost() != nullptr && windowHost()->isTextVertical());
    dialog->setResolution(doc->GetDpi());
    dialog->textEdit->setFocus(Qt::OtherFocusReason);
    const int previous = doc->GetLayerCount() > 0 ? doc->GetCurrentIndex() : -1;
    int32_t added = -1;
    vask::CMangaLayer* layer = doc->AddTextLayer(&added, true);
    if (layer != nullptr) {
        // The dialog previews into the current layer.
        doc->SetCurrentLayer(added);
        layer->GetText().SetOfs(releaseX, releaseY);
        layer->GetText().m_color = vask::GetMangaEngine()->GetBrushEnv()->GetForeColor();
    }
    // A text with nothing to show counts as cancelled, and so does one that
    // cannot be drawn (the user is told): the layer must not stay without
    // its undo record or its pixels.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog->hasText();
    bool drawn = false;
    if (layer != nullptr && accepted) {
        dialog->getTextInfo(layer->GetText());
        drawn = layer->RenderText();
    }
    const bool refused = layer != nullptr && accepted && !drawn;
    const vask::WString name = refused ? layer->GetText().GetFirstLine() : vask::WString();
    const vask::CTextInfo tried = refused ? layer->GetText().GetTextObject() : vask::CTextInfo();
    // Its preview must not run on while the warning waits.
    dialog.reset();
    if (layer != nullptr && !drawn) {
        doc->RemoveLayer(added);
        doc->SetCurrentLayer(previous);
    } else if (layer != nullptr) {
        canvas->GetHolder()->GetUndo()->PushLayerAdd(added, previous, "Layer (Add Text)");
        doc->RefreshCurrentLayer();
        layer->SetName(layer->GetText().GetFirstLine());
        doc->MarkLayerChanged(layer);
        if (windowHost() != nullptr)
            windowHost()->setTextVertical(layer->GetText().m_column);
    }
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::CHILD_R | UpdateFlags::LAYER_R);
    if (refused)
        warnRefusedText(this, tried, name, doc->GetDpi());
}
