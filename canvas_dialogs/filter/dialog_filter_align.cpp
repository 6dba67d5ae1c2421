/*
 * Runs the layer alignment command through a modal dialog of three combo boxes. A choice is stored
 * in a static, so the next dialog opens with it, and updatePreview redraws the canvas from the
 * combos. runLayerAlign brackets the dialog: preview mode starts before the dialog is built, and
 * the alignment is committed or cancelled before the canvas is refreshed and afterFilter called.
 */
#include "canvas_dialogs/filter/dialog_filter_align.h"

#include "_manga/core/key_state.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/filter/layer_align_preview.h"
#include "canvas_window/widget_canvas.h"
#include "host/update_flags.h"
#include "host/window_host.h"
#include "text/text_tables.h"

#include <QComboBox>
#include <QLabel>

namespace {

TFilterFrameValues alignFrame()
{
    TFilterFrameValues values;
    values.previewOnShow = true;
    return values;
}

// Item i shows text firstId + i, and its index is the value passed on to the align functions: with
// firstId 1910 and count 6, index 5 shows text 1915.
QComboBox* textCombo(int firstId, int count, int index)
{
    auto* combo = new QComboBox;
    for (int i = 0; i < count; ++i)
        combo->addItem(textFilter(firstId + i));
    combo->setCurrentIndex(index);
    return combo;
}

} // namespace

TFilterDialogPlace DialogFilterAlign::s_place;
int DialogFilterAlign::s_position = 0;
int DialogFilterAlign::s_base = 0;
int DialogFilterAlign::s_reference = 0;

DialogFilterAlign::DialogFilterAlign(QWidget* parent) : DialogFilterFrame(parent, &s_place, alignFrame())
{
    m_position = textCombo(1910, 6, s_position);
    m_base = textCombo(1920, 2, s_base);
    m_reference = textCombo(1930, 2, s_reference);
    addRow({{m_position, 1}});
    addRow({{m_base, 1}});
    addRow({{m_reference, 1}});
    updateBaseEnabled();
    addPreviewBox(textPreview());
    // Connected after the combos hold their remembered indices, so setting those does not run the
    // slots on a half-built dialog.
    connect(m_position, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogFilterAlign::onComboPos);
    connect(m_base, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogFilterAlign::onComboBase);
    connect(m_reference, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &DialogFilterAlign::onComboRef);
    finishFrame(textFilter(1900));
}

int DialogFilterAlign::position() const
{
    return m_position->currentIndex();
}

int DialogFilterAlign::base() const
{
    return m_base->currentIndex();
}

int DialogFilterAlign::reference() const
{
    return m_reference->currentIndex();
}

void DialogFilterAlign::updateBaseEnabled()
{
    // Disabling keeps the base's index, which is still passed to the preview and the command.
    m_base->setEnabled(position() != 1 && position() != 4);
}

void DialogFilterAlign::onComboPos(int index)
{
    s_position = index;
    updatePreview();
    updateBaseEnabled();
}

void DialogFilterAlign::onComboBase(int index)
{
    s_base = index;
    updatePreview();
}

void DialogFilterAlign::onComboRef(int index)
{
    s_reference = index;
    updatePreview();
}

void DialogFilterAlign::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    if (previewChecked())
        vask::PreviewLayerAlign(canvas->mangaCanvas(), position(), base(), reference());
    else
        vask::ResetFilterPreview(canvas->mangaCanvas());
    // Needed in both cases: after a reset, too, the canvas must be redrawn.
    canvas->repaintDirty();
}

void runLayerAlign(CWindowHost* window, WidgetCanvas* canvas)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::StartFilterPreviewMode(manga, nullptr);
    auto* dialog = new DialogFilterAlign(window->hostWidget());
    if (dialog->exec() == QDialog::Accepted)
        vask::DoLayerAlign(manga, dialog->position(), dialog->base(), dialog->reference());
    else
        vask::CancelLayerAlign(manga);
    // Deleted only here, since the accepted choices are read from its combos after exec() returns.
    delete dialog;
    window->mangaUpdate(UpdateFlags::LAYER | UpdateFlags::NAVI_R);
    canvas->repaintDirty();
    window->afterFilter(canvas);
    canvas->warnRefusedTextMoves();
    vask::NoOperation();
}
