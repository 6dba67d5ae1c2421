// How the current document is shown and what it carries besides its
// layers: colour management and its settings, guide lines, the transparent
// background, the background colour and the dark checkerboard; and the
// Help menu's debug displays and its repair of layer relations.
#include "app/main_window.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/canvas_ops.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/update_flags.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "canvas_dialogs/dialog_cms.h"
#include "canvas_dialogs/dialog_guide.h"
#include "canvas_window/widget_canvas.h"
#include "panels/widget_color_bg.h"
#include "panels/widget_palette.h"
#include "panels/widget_rgb_code.h"

#include <QCheckBox>

#include <memory>

namespace {

// Undo caption shared by onViewTrans and onViewBG.
const char kBackgroundCaption[] = "Change Background Color";

// The dialog of a running background-colour choice.
DialogBgColor* g_bgDialog = nullptr;

// A colour typed into the dialog's code field: the picker redraws and the
// canvas shows the colour.
void bgColorPreviewCallback()
{
    // The callback takes no arguments, so it finds the dialog through the global, which is null
    // outside onViewBG.
    if (g_bgDialog == nullptr)
        return;
    g_bgDialog->colorBG()->repaint();
    g_bgDialog->colorBG()->applyColor();
}

vask::CMangaSettings* engineSettings()
{
    return vask::GetMangaEngine()->GetSettings();
}

vask::CColorManager* colorManagerOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetDoc()->GetColorManager();
}

// Any value other than 0 counts as on: 0 becomes 1, while 1 or 2 becomes 0.
void flipDebugByte(uint8_t& flag)
{
    flag = flag != 0 ? 0 : 1;
}

} // namespace

// Common ending of the three colour-management commands: redraws the colours, the navigator and
// the palette, and renews the canvas title.
void MainWindow::afterCmsToggle()
{
    mangaUpdate(UpdateFlags::COLOR | UpdateFlags::NAVI_R | UpdateFlags::CHILD_R);
    if (widgetPalette != nullptr)
        widgetPalette->update();
    if (WidgetCanvas* canvas = currentCanvas())
        canvas->updateTitle();
}

// Heavier refresh than afterCmsToggle, as it also lays out the given canvas again, under a wait
// cursor. The canvas may be null; the other displays are still updated.
void MainWindow::afterCmsChange(WidgetCanvas* canvas)
{
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    if (canvas != nullptr)
        canvas->updateLayout();
    mangaUpdate(UpdateFlags::COLOR | UpdateFlags::NAVI);
    if (widgetPalette != nullptr)
        widgetPalette->update();
    vask::EndWaitCursor(cursor);
}

// The switch belongs to the document's own colour manager, so other open documents keep their
// setting.
void MainWindow::onViewCMS()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::CColorManager* cms = colorManagerOf(canvas);
    cms->SetEnabled(!cms->IsEnabled());
    afterCmsToggle();
}

void MainWindow::onViewCMSProof()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::CColorManager* cms = colorManagerOf(canvas);
    cms->SetCmykView(!cms->IsCmykView());
    afterCmsToggle();
}

// The dialog works directly on the document's colour manager. A full copy is therefore taken
// beforehand and copied back if the user cancels.
void MainWindow::onViewCMSSettings()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::CColorManager* cms = colorManagerOf(canvas);
    auto backup = std::make_unique<vask::CColorManager>();
    backup->CopyFrom(*cms);
    auto* dialog = new DialogCMS();
    dialog->setColorManager(cms);
    if (dialog->exec() != 0) {
        // Only accepted settings mark the document as modified. The monitor choice goes to the
        // application, not to the document, and is read before the dialog is deleted.
        canvas->mangaCanvas()->GetDoc()->SetModified();
        AppContext::instance()->m_useMonitorProfile = dialog->m_monitor->isChecked();
    } else {
        cms->CopyFrom(*backup);
    }
    delete dialog;
    // Needed after a cancel too, because the manager may have been changed and put back while the
    // dialog was open.
    afterCmsToggle();
}

void MainWindow::onViewGuidesAdd()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    auto* dialog = new DialogGuide(this);
    if (dialog->exec() == QDialog::Accepted) {
        vask::TGuide guide;
        // Direction 1 is a horizontal guide, 0 a vertical one.
        guide.m_direction = dialog->isHorizontal() ? 1 : 0;
        guide.m_position = dialog->getPosition();
        vask::AddGuide(canvas->mangaCanvas()->GetEdit(), guide);
        // Guides are switched on, so that the new one can be seen even if they were hidden.
        engineSettings()->m_showGuides = 1;
        mangaUpdate(UpdateFlags::CHILD);
    }
    delete dialog;
}

void MainWindow::onViewGuidesClear()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || isMenuForbidden())
        return;
    vask::ClearGuides(canvas->mangaCanvas()->GetEdit());
    mangaUpdate(UpdateFlags::CHILD);
}

void MainWindow::onViewTrans()
{
    if (isMenuForbidden())
        return;
    if (WidgetCanvas* canvas = currentCanvas()) {
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        // The undo step is pushed before the switch, while the document still has the old
        // background.
        canvas->mangaCanvas()->GetHolder()->GetUndo()->PushBg(*doc, kBackgroundCaption);
        doc->SetCheckerBG(!doc->IsCheckerBG());
        canvas->onUpdateDirty();
    }
    mangaUpdate(UpdateFlags::NAVI_R);
}

// Lets the user try a background colour on the live document. The old state is saved, the
// checkerboard is turned off so the colour shows, and after the dialog the old state is put back
// before a real change is recorded.
void MainWindow::onViewBG()
{
    if (isMenuForbidden())
        return;
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const uint32_t savedColor = doc->GetBackgroundColor();
    const bool savedTransparent = doc->IsCheckerBG();
    doc->SetCheckerBG(false);
    canvas->onUpdateDirty();
    g_bgDialog = new DialogBgColor(canvas);
    g_bgDialog->setColor(savedColor);
    WidgetRGBCode* code = g_bgDialog->rgbCode();
    // The code field writes to the same picker as the colour panel, so both inputs end in the one
    // colour read after exec.
    code->m_mode = 1;
    code->m_picker = &g_bgDialog->colorBG()->m_picker;
    code->m_callback = &bgColorPreviewCallback;
    const int result = g_bgDialog->exec();
    // Read now, as the picker goes away with the dialog.
    const uint32_t chosen = g_bgDialog->colorBG()->m_picker.GetColor();
    // The preview may have altered the document. Restoring it first makes the undo step hold the
    // state from before the dialog, and it is also all a cancel needs.
    doc->SetBackgroundColor(savedColor);
    doc->SetCheckerBG(savedTransparent);
    // Accepting the same colour still counts as a change if the background was transparent: white
    // kept over a checkerboard gives solid white and an undo step. White kept on a solid white
    // background gives neither.
    if (result == QDialog::Accepted && (chosen != savedColor || savedTransparent)) {
        canvas->mangaCanvas()->GetHolder()->GetUndo()->PushBg(*doc, kBackgroundCaption);
        doc->SetCheckerBG(false);
        doc->SetBackgroundColor(chosen);
    }
    delete g_bgDialog;
    // Cleared so that bgColorPreviewCallback does not reach the deleted dialog.
    g_bgDialog = nullptr;
    canvas->updateLayout();
    mangaUpdate(UpdateFlags::NAVI_R);
}

// Changes only the look of the checkerboard; unlike onViewTrans it pushes no undo step.
void MainWindow::onViewCheckerDark()
{
    if (isMenuForbidden())
        return;
    if (WidgetCanvas* canvas = currentCanvas()) {
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        doc->SetCheckerDark(!doc->IsCheckerDark());
        canvas->onUpdateDirty();
    }
    mangaUpdate(UpdateFlags::NAVI_R);
}

void MainWindow::onHelpParentLayer()
{
    if (isMenuForbidden())
        return;
    // RemoveLayerRelations returns the update flags, which decide what gets refreshed.
    if (WidgetCanvas* canvas = currentCanvas())
        mangaUpdate(static_cast<uint32_t>(vask::RemoveLayerRelations(canvas->mangaCanvas()->GetEdit())));
}

// This flag is held by the engine's global functions, not in the settings as with the debug
// switches below, and it needs no open canvas.
void MainWindow::onHelpDebugLayer()
{
    vask::SetDebugLayer(!vask::IsDebugLayer());
    mangaUpdate(UpdateFlags::LAYER | UpdateFlags::BRUSHLIST);
}

void MainWindow::onHelpDebugLayerBound()
{
    // The flag sits in the engine's settings and so applies to all canvases; the update makes the
    // change visible at once. The three commands below work the same way.
    flipDebugByte(engineSettings()->m_debugLayerBound);
    mangaUpdate(UpdateFlags::CHILD);
}

void MainWindow::onHelpDebugLayerTile()
{
    flipDebugByte(engineSettings()->m_debugLayerTile);
    mangaUpdate(UpdateFlags::CHILD);
}

void MainWindow::onHelpDebugLayerTileEditCount()
{
    flipDebugByte(engineSettings()->m_debugLayerTileEditCount);
    mangaUpdate(UpdateFlags::CHILD);
}

void MainWindow::onHelpDebugCopyTile()
{
    flipDebugByte(engineSettings()->m_debugCopyTile);
    mangaUpdate(UpdateFlags::CHILD);
}
