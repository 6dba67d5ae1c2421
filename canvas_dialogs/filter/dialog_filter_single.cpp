/*
 * Holds the mosaic, posterize and swirl dialogs and two dialogs that add no controls to the frame.
 * The spin-box dialogs call updatePreview straight from their change slots, while the swirl slots
 * refresh only the angle label. The apply methods of the first three read the controls again, so
 * their settings do not depend on a preview having run. The wave dialog inherits its preview and
 * apply from the template dialog.
 */
#include "canvas_dialogs/filter/dialog_filter_single.h"

#include "_manga/core/maths.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/filter/filter_blur_ops.h"
#include "_manga/filter/filter_colour_ops.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "host/debug_log.h"
#include "text/text_tables.h"

#include <QLabel>
#include <QSlider>
#include <QSpinBox>

namespace {

// A width of 0 also turns minimumPolicy off. The mosaic and posterize dialogs pass 0; the swirl
// and template dialogs pass 350 and so turn it on.
TFilterFrameValues singleFrame(int width)
{
    TFilterFrameValues values;
    values.width = width;
    values.minimumPolicy = width != 0;
    values.previewOnShow = true;
    return values;
}

QSpinBox* rangedSpin(int low, int high, int value)
{
    auto* spin = new QSpinBox;
    // The range has to come before the value, because a spin box limits a value to its current
    // range and starts with 0 to 99. In the other order a stored size of 200 would become 99.
    spin->setRange(low, high);
    spin->setValue(value);
    return spin;
}

} // namespace

TFilterDialogPlace DialogFilterMosaic::s_place;
int DialogFilterMosaic::s_size = 16;

DialogFilterMosaic::DialogFilterMosaic(QWidget* parent) : DialogFilterFrame(parent, &s_place, singleFrame(0))
{
    m_spin = rangedSpin(2, 256, s_size);
    addRow({{new QLabel(text(1)), 1}, {m_spin, 3}});
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DialogFilterMosaic::onSpinChange);
    finishFrame(text(0));
    // From here on preview and apply both pass 1 for whole cells; the initial false lasts only
    // through construction.
    m_wholeCell = true;
}

// Each dialog reads its own block of the filter text table, so text(1) here is entry 901.
QString DialogFilterMosaic::text(int n)
{
    return textFilter(900 + n);
}

void DialogFilterMosaic::onSpinChange(int)
{
    updatePreview();
}

// Stores the size whenever the dialog is hidden, without asking how it was closed, so the next
// dialog built starts from it. The change slot does not store it.
void DialogFilterMosaic::hideEvent(QHideEvent* event)
{
    DialogFilterFrame::hideEvent(event);
    s_size = m_spin->value();
}

void DialogFilterMosaic::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const int size = m_spin->value();
    benchBegin();
    // The one spin-box value is passed for both cell dimensions, which makes the cells square.
    vask::PreviewFilterMosaic(canvas->mangaCanvas(), size, size, m_wholeCell ? 1 : 0);
    benchEnd(QStringLiteral("Mosaic_Preview: "));
    canvas->repaintDirty();
}

void DialogFilterMosaic::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    const int size = m_spin->value();
    processTimed(canvas, QStringLiteral("Mosai: "), false,
                 [&] { vask::DoFilterMosaic(canvas->mangaCanvas(), size, size, m_wholeCell ? 1 : 0); });
}

TFilterDialogPlace DialogFilterPoster::s_place;
int DialogFilterPoster::s_steps = 4;

DialogFilterPoster::DialogFilterPoster(QWidget* parent) : DialogFilterFrame(parent, &s_place, singleFrame(0))
{
    m_spin = rangedSpin(2, 128, s_steps);
    addRow({{new QLabel(text(1)), 0}, {m_spin, 0}});
    connect(m_spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &DialogFilterPoster::onSpin);
    finishFrame(text(0));
}

QString DialogFilterPoster::text(int n)
{
    return textFilter(1800 + n);
}

void DialogFilterPoster::onSpin(int value)
{
    // Stored at every change and not on OK, so the step count is kept even when the filter is not
    // applied.
    s_steps = value;
    updatePreview();
}

void DialogFilterPoster::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::PreviewFilterPoster(canvas->mangaCanvas(), m_spin->value());
    canvas->repaintDirty();
}

void DialogFilterPoster::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    processTimed(canvas, QStringLiteral("Poster: "), false,
                 [&] { vask::DoFilterPoster(canvas->mangaCanvas(), m_spin->value(), reportProgress); });
}

TFilterDialogPlace DialogFilterSwirl::s_place;

DialogFilterSwirl::DialogFilterSwirl(QWidget* parent) : DialogFilterFrame(parent, &s_place, singleFrame(350))
{
    m_slider = new QSlider(Qt::Horizontal);
    m_slider->setRange(-720, 720);
    m_slider->setValue(0);
    m_label = new QLabel;
    addRow({{m_slider, 7}, {m_label, 1}});
    connect(m_slider, &QSlider::sliderMoved, this, &DialogFilterSwirl::onSliderMoved);
    connect(m_slider, &QSlider::sliderReleased, this, &DialogFilterSwirl::onSliderReleased);
    finishFrame(text(0));
    updateValueLabel();
}

QString DialogFilterSwirl::text(int n)
{
    return textFilter(1400 + n);
}

// The slider spans two full turns either way, so the result lies between about -12.57 and 12.57;
// 90 degrees gives about 1.571.
double DialogFilterSwirl::angle() const
{
    return vask::DegToRad(m_slider->value());
}

void DialogFilterSwirl::updateValueLabel()
{
    m_label->setText(QString::number(m_slider->value()) + QStringLiteral(" deg"));
}

void DialogFilterSwirl::onSliderMoved(int)
{
    updateValueLabel();
}

// When the handle is let go, value() holds the final position, so this call settles the label on
// the angle that apply will use.
void DialogFilterSwirl::onSliderReleased()
{
    updateValueLabel();
}

void DialogFilterSwirl::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::PreviewFilterSwirl(canvas->mangaCanvas(), angle());
    canvas->repaintDirty();
}

void DialogFilterSwirl::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    // This filter runs without processTimed, so the wait cursor and the repaint are handled here.
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    vask::DoFilterSwirl(canvas->mangaCanvas(), angle());
    canvas->repaintDirty();
    vask::EndWaitCursor(previous);
}

TFilterDialogPlace DialogFilterTpl::s_place;

DialogFilterTpl::DialogFilterTpl(QWidget* parent) : DialogFilterTpl(parent, &s_place, QString())
{
}

// Lets a derived dialog bring its own place and title, so the two do not share a remembered place.
// finishFrame already runs here, before the body of a derived constructor.
DialogFilterTpl::DialogFilterTpl(QWidget* parent, TFilterDialogPlace* place, const QString& title)
    : DialogFilterFrame(parent, place, singleFrame(350))
{
    finishFrame(title);
}

QString DialogFilterTpl::text(int n)
{
    return textFilter(600 + n);
}

void DialogFilterTpl::updatePreview()
{
    // Runs no filter; the canvas is only asked to update what is already dirty.
    if (WidgetCanvas* canvas = filterCanvas())
        canvas->onUpdateDirty();
}

void DialogFilterTpl::apply()
{
    filterCanvas();
}

TFilterDialogPlace DialogFilterWave::s_place;

// Both names resolve to this class's own static members, which hide those of the base: text(0) is
// entry 1500, not 600. Because text is static, it can be called before the base is constructed.
DialogFilterWave::DialogFilterWave(QWidget* parent) : DialogFilterTpl(parent, &s_place, text(0))
{
}

QString DialogFilterWave::text(int n)
{
    return textFilter(1500 + n);
}
