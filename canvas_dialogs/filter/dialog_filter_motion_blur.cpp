/*
 * Blurs the current layer in the dial's direction by the slider's distance, either in the canvas
 * preview or for good. Slider movement updates the label and the remembered distance; the release,
 * or a toggle of the preview box, refreshes the preview. Preview and apply build the same kernels
 * and differ in the distance: the preview shortens it by the preview scale, apply takes it in
 * full. The preview's steps are timed for the bench log.
 */
#include "canvas_dialogs/filter/dialog_filter_motion_blur.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/core/timing.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/filter/filter_frame.h"
#include "_manga/filter/filter_previews.h"
#include "_manga/kernel/motion_blur.h"
#include "_manga/layer/wait_scope.h"
#include "host/debug_log.h"
#include "canvas_dialogs/filter/motion_blur_widgets.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace {

TFilterFrameValues motionBlurFrame()
{
    TFilterFrameValues values;
    values.width = 400;
    values.minimumPolicy = true;
    values.previewOnShow = true;
    return values;
}

// The in-place blur of 32- and 8-bit images; other depths stay.
vask::TFilterKernels motionBlurKernels(double distance, double angle)
{
    // The kernels capture distance and angle by value, because they are called after this function
    // has returned.
    vask::TFilterKernels kernels;
    kernels.m_kernel32 = [=](const vask::TFilterContext& c, vask::CImageTile32& i) {
        vask::FilterMotionBlur32(c, i, distance, angle);
    };
    kernels.m_kernel8 = [=](const vask::TFilterContext& c, vask::CImageTile8& i) {
        vask::FilterMotionBlur8(c, i, distance, angle);
    };
    kernels.m_ignoreEditTarget = true;
    return kernels;
}

uint32_t nowMs()
{
    return static_cast<uint32_t>(vask::GetTimeMs());
}

} // namespace

int previewBlurDistance(int distance, double scale)
{
    // At scale 0.25 a distance of 10 becomes 2.5 and is cut to 2; a distance of 3 would be cut to
    // 0 and is raised to 1.
    return std::max(1, static_cast<int>(distance * scale));
}

TFilterDialogPlace DialogFilterMotionBlur::s_place;
int DialogFilterMotionBlur::s_distance = 10;
DialogFilterMotionBlur* DialogFilterMotionBlur::s_dialog = nullptr;

DialogFilterMotionBlur::DialogFilterMotionBlur(QWidget* parent)
    : DialogFilterFrame(parent, &s_place, motionBlurFrame())
{
    // Set before the dial and the thumbnail are built, as the pointer is there for them to find
    // the dialog.
    s_dialog = this;
    m_dir = new WidgetImageDir;
    m_thumb = new WidgetMotionBlurPreview;
    addRow({{m_dir, 0}, {m_thumb, 0}});
    m_slider = new QSliderHD;
    // The range has to come before the value: a QSlider starts with 0 to 99 and setValue() clamps,
    // so a remembered 200 would end up as 99.
    m_slider->setRange(3, 300);
    m_label = new QLabel;
    addRow({{new QLabel(text(1)), 1}, {m_slider, 4}, {m_label, 1}});
    m_preview = new QCheckBox(text(2), this);
    m_preview->setChecked(false);
    m_layout->addWidget(m_preview);
    // The direction starts at 0 in each new dialog, while the distance carries over from the last
    // one.
    m_dir->setAngle(0);
    m_slider->setValue(s_distance);
    connect(m_slider, &QSlider::valueChanged, this, &DialogFilterMotionBlur::onSliderPx);
    connect(m_slider, &QSlider::sliderReleased, this, &DialogFilterMotionBlur::onSliderRelease);
    connect(m_preview, &QCheckBox::toggled, this, &DialogFilterMotionBlur::onCheckPreview);
    // The slider was set before its signal was connected, so the label needs this first fill.
    updateValueLabel();
    finishFrame(text(0));
}

DialogFilterMotionBlur::~DialogFilterMotionBlur()
{
    // Leaves the pointer alone if a newer dialog has taken it over.
    if (s_dialog == this)
        s_dialog = nullptr;
}

QString DialogFilterMotionBlur::text(int n)
{
    return textFilter(700 + n);
}

int DialogFilterMotionBlur::distance() const
{
    return m_slider->value();
}

double DialogFilterMotionBlur::angle() const
{
    return m_dir->angle();
}

void DialogFilterMotionBlur::updateValueLabel()
{
    m_label->setText(QString::number(m_slider->value()));
}

void DialogFilterMotionBlur::repaintThumbPreview()
{
    m_thumb->repaint();
}

// A key press changes the value without a release, so it updates the label and s_distance here but
// starts no blur.
void DialogFilterMotionBlur::onSliderPx(int value)
{
    updateValueLabel();
    s_distance = value;
}

void DialogFilterMotionBlur::onSliderRelease()
{
    updatePreview();
    repaintThumbPreview();
}

void DialogFilterMotionBlur::onCheckPreview(bool)
{
    updatePreview();
}

void DialogFilterMotionBlur::updatePreview()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    // The return for a missing canvas lies above this line, so the cursor is put back at the end
    // whichever branch runs.
    const vask::TCursorHandle previous = vask::BeginWaitCursor();
    uint32_t start = nowMs();
    if (m_preview->isChecked()) {
        // The preview is started before the kernels are made, since its scale is needed for their
        // distance.
        const double scale = vask::StartCurrentLayerPreview(manga);
        const uint32_t work = vask::ElapsedMs(start, nowMs());
        // Restarted before each step, so that each logged figure covers that step alone.
        start = nowMs();
        vask::RunFilterPreviewKernels(manga, motionBlurKernels(previewBlurDistance(distance(), scale), angle()));
        const uint32_t filter = vask::ElapsedMs(start, nowMs());
        start = nowMs();
        canvas->onUpdateDirty();
        const uint32_t dirty = vask::ElapsedMs(start, nowMs());
        benchLog(QStringLiteral("Work: %1  MotionBlur: %2  Dirty: %3").arg(work).arg(filter).arg(dirty));
    } else {
        vask::ResetFilterPreview(manga);
        benchLog(QStringLiteral("OriginalPreview: %1").arg(vask::ElapsedMs(start, nowMs())));
        canvas->repaintDirty();
    }
    vask::EndWaitCursor(previous);
}

void DialogFilterMotionBlur::apply()
{
    WidgetCanvas* canvas = filterCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    // Opened only once there is a canvas, so that it is paired with the EndWait() below.
    vask::BeginWait(false);
    processTimed(canvas, QStringLiteral("MotionBlur: "), false, [&] {
        vask::RunCurrentLayerFilter(manga, "", motionBlurKernels(distance(), angle()), reportProgress);
    });
    vask::CMangaDoc* doc = manga->GetDoc();
    vask::EndWait(doc->GetLayer(doc->GetCurrentIndex()));
}
