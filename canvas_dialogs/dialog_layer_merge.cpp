/*
 * Collects three choices for merging all layers and hands them out as one record. The constructor
 * fills the boxes from the last merge's options, showEvent() then adapts the background box to the
 * current canvas, and options() reads the boxes as they stand when it is called. The merge itself
 * is left to the caller.
 */
#include "canvas_dialogs/dialog_layer_merge.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "canvas_window/current_canvas.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

constexpr int kMergeTitle = 200;
constexpr int kMergeBackground = 203;
constexpr int kMergeKeepHidden = 204;
constexpr int kMergeKeepText = 205;

} // namespace

DialogLayerMerge::DialogLayerMerge(QWidget* parent)
    : OptionDialog(parent),
      m_keepHidden(new QCheckBox(textLayer(kMergeKeepHidden))),
      m_keepText(new QCheckBox(textLayer(kMergeKeepText))),
      m_background(new QCheckBox(textLayer(kMergeBackground)))
{
    m_top->addWidget(m_keepHidden);
    m_top->addWidget(m_keepText);
    m_top->addWidget(m_background);
    addOkCancelRow();
    installLayout(textLayer(kMergeTitle), QSize(vask::ScaleUI(250), 1));
    const vask::TMergeAllOptions& last = vask::LastMergeAllOptions();
    m_keepHidden->setChecked(last.keepHidden);
    m_keepText->setChecked(last.keepText);
    m_background->setChecked(last.includeBackground);
}

vask::TMergeAllOptions DialogLayerMerge::options() const
{
    vask::TMergeAllOptions options;
    options.keepHidden = m_keepHidden->isChecked();
    options.keepText = m_keepText->isChecked();
    options.includeBackground = m_background->isChecked();
    return options;
}

void DialogLayerMerge::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    WidgetCanvas* canvas = currentMainCanvas();
    // Checked at each show because the canvas may have changed since construction. Clearing the
    // box overrides the remembered choice, and a later show over an opaque background enables it
    // again without ticking it.
    const bool opaque = canvas != nullptr && !canvas->mangaCanvas()->GetDoc()->IsCheckerBG();
    m_background->setEnabled(opaque);
    if (!opaque)
        m_background->setChecked(false);
}
