/*
 * Edits tone curves in a WidgetToneCurve and runs them over the canvas as four lookup tables. The
 * curves and the edited channel live in the widget's editor, which the combo box and the reset
 * button change directly. buildTables turns the editor's curves into tables for both updatePreview
 * and apply, so the two work from the same data.
 */
#include "canvas_dialogs/filter/dialog_filter_tone_curve.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/document/manga_doc.h"
#include "_manga/filter/filter_colour_ops.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_dialogs/filter/widget_tone_curve.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TFilterFrameValues toneCurveFrame()
{
    TFilterFrameValues values;
    values.previewOnShow = true;
    return values;
}

} // namespace

TFilterDialogPlace DialogFilterToneCurve::s_place;
DialogFilterToneCurve* DialogFilterToneCurve::s_dialog = nullptr;

DialogFilterToneCurve::DialogFilterToneCurve(QWidget* parent)
    : DialogFilterFrame(parent, &s_place, toneCurveFrame())
{
    s_dialog = this;
    m_curve = new WidgetToneCurve;
    m_channel = new QComboBox;
    // The item index is used directly as the editor's m_channel, so RGB must stay first:
    // buildTables treats channel 0 as the master curve.
    m_channel->addItems({QStringLiteral("RGB"), QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B")});
    m_reset = new QPushButton(text(1));
    auto* column = new QVBoxLayout;
    column->addWidget(m_channel);
    column->addWidget(m_reset);
    column->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(m_curve);
    row->addLayout(column);
    row->addStretch();
    m_layout->addLayout(row);
    connect(m_channel, QOverload<int>::of(&QComboBox::activated), this, &DialogFilterToneCurve::onComboSelect);
    connect(m_reset, &QPushButton::clicked, this, &DialogFilterToneCurve::onReset);
    finishFrame(text(0));
}

DialogFilterToneCurve::~DialogFilterToneCurve()
{
    // If another dialog was built before this one is destroyed, s_dialog already points to the
    // newer one and must be left alone.
    if (s_dialog == this)
        s_dialog = nullptr;
}

QString DialogFilterToneCurve::text(int n)
{
    return textFilter(200 + n);
}

// This changes the editor as well as reading it. While RGB is the chosen channel, the master curve
// is copied over R, G and B, so an earlier edit of the R curve gives way at the next preview or
// apply.
std::vector<std::vector<double>> DialogFilterToneCurve::buildTables()
{
    vask::CToneCurveEditor& editor = m_curve->m_editor;
    if (editor.m_channel == 0)
        editor.CopyMasterToChannels();
    std::vector<std::vector<double>> tables(4);
    for (int i = 0; i < 4; ++i)
        editor.m_curves[i].BuildTable65536(tables[i]);
    return tables;
}

void DialogFilterToneCurve::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // The filter gets bare pointers into these vectors, so they must stay alive and keep their
    // size during the call.
    const std::vector<std::vector<double>> t = buildTables();
    vask::PreviewFilterToneCurve(canvas->mangaCanvas(), t[0].data(), t[1].data(), t[2].data(), t[3].data());
    canvas->repaintDirty();
}

void DialogFilterToneCurve::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const std::vector<std::vector<double>> t = buildTables();
    processTimed(canvas, QStringLiteral("ToneCurve: "), false, [&] {
        vask::DoFilterToneCurve(canvas->mangaCanvas(), t[0].data(), t[1].data(), t[2].data(), t[3].data(),
                                reportProgress);
    });
}

void DialogFilterToneCurve::onComboSelect(int index)
{
    m_curve->m_editor.m_channel = index;
    m_curve->repaint();
}

void DialogFilterToneCurve::onReset(bool)
{
    m_curve->m_editor.Reset();
    m_curve->repaint();
    m_channel->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, the signal connected to onComboSelect, so the
    // editor's channel is set by hand. Otherwise the combo box would show RGB while edits still
    // went to the previous channel.
    m_curve->m_editor.m_channel = 0;
    m_curve->repaint();
    updatePreview();
}

// The channel choice is open only on a colour layer or a folder. It is disabled when there is no
// current layer, and keeps its state when there is no canvas.
void DialogFilterToneCurve::showEvent(QShowEvent* event)
{
    if (WidgetCanvas* canvas = filterCanvas()) {
        vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        const vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
        m_channel->setEnabled(layer != nullptr && (layer->IsColor() || layer->IsFolder()));
    }
    DialogFilterFrame::showEvent(event);
}
