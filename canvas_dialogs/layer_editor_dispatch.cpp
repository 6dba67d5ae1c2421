// The editor of a layer, opened from the layer list, the main window's
// layer-property command and the canvas: the 3D editor for a vector layer's
// 3D object, the text dialog for text, the property dialog for every other
// layer. The dialogs preview on the live layer; each editor records one undo
// step when it is accepted and puts the layer back when it is cancelled.
#include "panels/widget_layer.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/edit_frame.h"
#include "_manga/document/doc_refresh.h"
#include "_manga/image/blt.h"
#include "_manga/layer/layer_effect.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/pixel/paint_context.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "host/update_flags.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/dialog_layer_prop.h"
#include "canvas_window/dialog_text.h"
#include "panels/layer_panel_context.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <memory>

namespace {

const int32_t kObject3D = 12;
const int32_t kTextObject = 8;
const int32_t kThumbBox = 200;

// The property record and the four effect values a cancel puts back.
struct TLayerPropSnapshot {
    vask::TLayerProp m_prop;
    int32_t m_effect;
    int32_t m_edgeWidth;
    int32_t m_edgeAlpha;
    bool m_edgeIgnore;

    explicit TLayerPropSnapshot(vask::CMangaLayer& layer)
        : m_prop(layer.GetProp()), m_effect(layer.GetEffect().GetEffect()),
          m_edgeWidth(layer.GetEffect().GetEdgePx()), m_edgeAlpha(layer.GetEffect().GetEdgeAlpha()),
          m_edgeIgnore(layer.GetEffect().GetEdgeIgnore())
    {
    }
    void restore(vask::CMangaLayer& layer) const
    {
        layer.GetProp() = m_prop;
        vask::CLayerEffect& effect = layer.GetEffect();
        effect.SetEffect(m_effect);
        effect.SetEdgePx(m_edgeWidth);
        effect.SetEdgeAlpha(m_edgeAlpha);
        effect.SetEdgeIgnore(m_edgeIgnore);
    }
};

// The font face set again with its installed character set: the project
// file does not keep character sets.
void refreshCharSet(vask::CTextInfo& text)
{
    text.SetFont(text.m_fontName, DialogText::charSetOfFace(text.m_fontName));
}

// A layer of its own kind rendered into the thumbnail's images, then shown
// over the transparency checkerboard.
void renderOwnThumbnail(const vask::CMangaDoc& doc, vask::CMangaLayer& layer, vask::CImage32& thumb)
{
    const int32_t w = thumb.GetWidth();
    const int32_t h = thumb.GetHeight();
    vask::CImage64 image64(w, h);
    vask::CImage16 image16(w, h);
    vask::CImage8 image8(w, h);
    layer.RenderThumb(&image64, &thumb, &image16, &image8, true);
    const vask::CMangaSettings& settings = *doc.GetSettings();
    const vask::TPixel32 c1{settings.m_checkerLight1};
    const vask::TPixel32 c2{settings.m_checkerLight2};
    const int32_t cell = vask::ScaleUIStep(settings.m_checkerLightSize) / 2;
    if (layer.IsKind32() || layer.IsVector()) {
        thumb.FlattenOnChecker(c1, c2, cell);
    } else if (layer.IsKind64()) {
        thumb.Resize(image64.GetWidth(), image64.GetHeight());
        thumb.FillChecker(c1, c2, cell);
        vask::TBltContext<vask::CImage32> ctx(vask::PAINT_NORMAL);
        vask::BltWhole(ctx, thumb, 0, 0, image64);
    } else if (layer.IsMono()) {
        thumb.Resize(image8.GetWidth(), image8.GetHeight());
        thumb.FillChecker(c1, c2, cell);
        vask::TBltContext<vask::CImage32> ctx(vask::PAINT_PROTECT_NORMAL);
        ctx.m_color = vask::TPixel32{0xFF000000u};
        vask::BltWhole(ctx, thumb, 0, 0, image8);
    }
}

// The layer fitted into 200 x 200 at the UI scale; a folder with its contents.
void renderPropertyThumbnail(vask::CMangaView& view, int index, vask::CImage32& thumb)
{
    vask::CMangaDoc& doc = *view.GetDoc();
    vask::CMangaLayer& layer = *doc.GetLayer(index);
    const vask::TRect fit = vask::GetFitAspectRect(kThumbBox, kThumbBox, layer.GetWidth(), layer.GetHeight());
    const double scale = vask::GetUIScale();
    thumb.Resize(std::max(1, static_cast<int32_t>(fit.w * scale)), std::max(1, static_cast<int32_t>(fit.h * scale)));
    if (layer.IsFolder())
        vask::RenderLayerThumbnail(view, thumb, index);
    else
        renderOwnThumbnail(doc, layer, thumb);
}

// The dialog's values into the layer, after the undo record took the old ones.
void applyPropertyDialog(const DialogLayerProp& dialog, vask::CMangaDoc& doc, vask::CMangaLayer& layer)
{
    const QString name = dialog.nameEdit->text();
    if (!name.isEmpty())
        layer.SetName(name.toStdU16String());
    layer.SetDraft(dialog.draftCheck->isChecked());
    layer.GetProp().m_lumi = dialog.lumiCheck->isChecked() ? 1 : 0;
    layer.SetColor(dialog.getColor());
    if (layer.IsKind8()) {
        layer.SetHalftone(dialog.getHalftoneType(), dialog.getHalftoneLine(), true);
        layer.UpdateHalftone();
    }
    if (layer.IsColor()) {
        layer.GetEffect().SetEffect(dialog.getEffect());
        layer.GetEffect().SetEdgePx(dialog.getEdgeWidth());
    }
    if (dialog.frameSpin != nullptr && doc.GetAnime()->IsEnabled() && layer.IsTopLevel())
        layer.SetFrameNum(dialog.frameSpin->value());
    doc.SetModified();
}

void runPropertyDialog(vask::CMangaEdit& edit, int index)
{
    vask::CMangaDoc& doc = *edit.GetDoc();
    vask::CMangaLayer& layer = *doc.GetLayer(index);
    vask::CImage32 thumb;
    renderPropertyThumbnail(*edit.GetView(), index, thumb);
    const TLayerPropSnapshot saved(layer);
    auto dialog = std::make_unique<DialogLayerProp>(thumb, &layer);
    dialog->nameEdit->setText(QString::fromStdU16String(layer.GetName()));
    dialog->draftCheck->setChecked(layer.IsDraft());
    dialog->lumiCheck->setChecked(layer.GetProp().m_lumi != 0);
    dialog->lumiCheck->setEnabled(layer.GetMode() == 3);
    if (layer.IsKind8())
        dialog->setHalftone(layer.GetProp());
    if (layer.IsColor())
        dialog->setEffect(&layer);
    dialog->resetColorFromLayer();
    const bool accepted = dialog->exec() == QDialog::Accepted;
    vask::CWaitCursorScope wait;
    saved.restore(layer);
    if (accepted) {
        edit.GetUndo()->PushLayerProp(doc.GetCurrentIndex(), saved.m_prop, saved.m_effect, saved.m_edgeWidth,
                                      saved.m_edgeAlpha, saved.m_edgeIgnore, "");
        applyPropertyDialog(*dialog, doc, layer);
    } else {
        layer.UpdateAll();
    }
}

// The dialog's text drawn into the layer as one "Text" step holding the
// layer before the edit (saved). A text the layer cannot draw (its edges
// need more work than RenderText allows) leaves it as it was, nothing
// recorded: false.
bool applyEditedText(vask::CMangaEdit& edit, DialogText& dialog, vask::CMangaLayer& saved, vask::CMangaLayer& layer,
                     int index)
{
    dialog.getTextInfo(layer.GetText());
    if (!layer.RenderText()) {
        layer.GetText() = saved.GetText();
        return false;
    }
    edit.GetUndo()->PushLayer(saved, index, "Text");
    layer.SetName(layer.GetText().GetFirstLine());
    edit.GetDoc()->MarkLayerChanged(&layer);
    return true;
}

void runTextLayerDialog(QWidget* parent, vask::CMangaEdit& edit, int index)
{
    vask::CMangaDoc& doc = *edit.GetDoc();
    vask::CMangaLayer& layer = *doc.GetLayer(index);
    refreshCharSet(layer.GetText());
    vask::CMangaLayer saved;
    saved.CopyFrom(layer, &doc);
    auto dialog = std::make_unique<DialogText>();
    dialog->setTextInfo(layer.GetText());
    dialog->setResolution(doc.GetDpi());
    // The edited layer need not be current (a double click on the canvas).
    dialog->setPreviewLayer(index);
    // A text with nothing to show keeps the old one.
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog->hasText();
    // The preview changed the live layer: the record must hold the old state.
    layer.CopyFrom(saved, &doc);
    vask::CTextInfo tried = layer.GetText().GetTextObject();
    if (accepted)
        dialog->getTextInfo(tried);
    const bool refused = accepted && !applyEditedText(edit, *dialog, saved, layer, index);
    // Its preview must not run on while the warning waits.
    dialog.reset();
    doc.RefreshCurrentLayer();
    if (refused)
        WidgetCanvas::warnRefusedText(parent, tried, layer.GetName(), doc.GetDpi());
}

void run3DDialog(vask::CMangaEdit& edit, vask::CMangaLayer& layer)
{
    vask::CVectorList& objects = layer.GetVectorList();
    vask::CVectorObject* object = objects.GetItem(objects.m_current);
    if (object == nullptr || object->GetKind() != kObject3D)
        return;
    Dialog3D* dialog = Dialog3D::instance();
    dialog->setObject(*object);
    if (dialog->exec() != QDialog::Accepted)
        return;
    vask::CMangaDoc& doc = *edit.GetDoc();
    edit.GetUndo()->PushVector(*object, doc.GetCurrentIndex(), objects.m_current, "Vector(3D)");
    dialog->getObject(*object);
    vask::Refresh3DObject(&doc);
}

// The text object's record and the colour its rendering writes into it.
struct TTextObjectSnapshot {
    vask::CTextInfo m_text;
    uint32_t m_color;

    explicit TTextObjectSnapshot(vask::CVectorObject& object)
        : m_text(object.GetTextInfo()), m_color(object.m_prop.m_color)
    {
    }
    void restore(vask::CVectorObject& object) const
    {
        object.GetTextInfo() = m_text;
        object.m_prop.m_color = m_color;
    }
};

// The object set to the edited text, drawing in the text's colour as the
// preview does; the snapshot of that state.
TTextObjectSnapshot editedTextObject(vask::CVectorObject& object, const vask::CTextInfo& text)
{
    object.GetTextInfo() = text;
    object.m_prop.m_color = text.m_color;
    return TTextObjectSnapshot(object);
}

} // namespace

void WidgetLayerList::openLayerDialog(int index)
{
    WidgetCanvas* canvas = layerPanelCanvas();
    vask::CMangaEdit* edit = layerPanelEdit();
    // The editors write the layer: not while a view of the document draws.
    if (canvas == nullptr || edit == nullptr || isLayerPanelBlocked())
        return;
    vask::CMangaLayer* layer = edit->GetDoc()->GetLayer(index);
    if (layer == nullptr)
        return;
    uint32_t flags = UpdateFlags::NAVI_R;
    if (layer->IsVector()) {
        run3DDialog(*edit, *layer);
    } else if (layer->IsText()) {
        runTextLayerDialog(this, *edit, index);
        // As after a new text.
        flags |= UpdateFlags::CHILD_R | UpdateFlags::LAYER_R;
    } else {
        runPropertyDialog(*edit, index);
    }
    canvas->onUpdateDirty();
    update();
    layerPanelUpdate(flags);
}

void WidgetLayerList::editVectorText(int index, int objectIndex)
{
    WidgetCanvas* canvas = layerPanelCanvas();
    vask::CMangaEdit* edit = layerPanelEdit();
    if (canvas == nullptr || edit == nullptr || isLayerPanelBlocked())
        return;
    vask::CMangaLayer* layer = edit->GetDoc()->GetLayer(index);
    vask::CVectorObject* object = layer != nullptr ? layer->GetVectorList().GetItem(objectIndex) : nullptr;
    if (object == nullptr || object->GetKind() != kTextObject)
        return;
    refreshCharSet(object->GetTextInfo());
    const TTextObjectSnapshot saved(*object);
    const int dpi = edit->GetDoc()->GetDpi();
    auto dialog = std::make_unique<DialogText>();
    dialog->setTextInfo(object->GetTextInfo());
    dialog->setResolution(dpi);
    const bool accepted = dialog->exec() == QDialog::Accepted && dialog->hasText();
    saved.restore(*object);
    // A text the object cannot draw (a size the document's resolution
    // cannot draw, edges beyond the work limit) keeps the old text, nothing
    // recorded.
    vask::CTextInfo tried = object->GetTextInfo();
    if (accepted)
        dialog->getTextInfo(tried);
    bool refused = accepted && !tried.IsSizeDrawable(dpi);
    if (accepted && !refused) {
        const TTextObjectSnapshot edited = editedTextObject(*object, tried);
        refused = !object->RenderText();
        saved.restore(*object);
        object->RenderText();
        if (!refused) {
            edit->GetUndo()->PushVector(*object, index, objectIndex, "Text");
            edited.restore(*object);
        }
    }
    // Its preview must not run on while the warning waits.
    dialog.reset();
    object->RenderText();
    layer->UpdateAll();
    layerPanelUpdate(0);
    canvas->onUpdateDirty();
    if (refused)
        WidgetCanvas::warnRefusedText(this, tried, layer->GetName(), dpi);
}
