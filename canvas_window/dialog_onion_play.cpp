/*
 * Plays and steps through the current document's animation frames from one timer. A tick of
 * timerAnim has the frame view render a frame, then updateStatus repaints it, moves the slider and
 * rebuilds the title; while paused, the slider, prevFrame and nextFrame reach the same path
 * through goToFrame. A tick does nothing while the window is hidden, the document's editor is
 * busy, a canvas draws the document, or its animation is off. The rate list sets both the timer's
 * interval and the document's own rate.
 */
#include "canvas_window/dialog_onion_play.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/tool/manga_edit.h"
#include "host/update_flags.h"
#include "canvas_window/widget_onion_frame.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>

namespace {

// A view of the playback document draws: its layers, which a frame is
// composed from, may be written meanwhile on a canvas thread.
bool isPlaybackDocumentDrawing()
{
    const WidgetCanvas* canvas = currentPlaybackCanvas();
    return canvas != nullptr && canvas->isDocumentDrawing();
}

struct FpsEntry {
    const char* text;
    int fps;
};

// The one-digit rates carry a leading blank so that the list lines up.
const FpsEntry kFpsEntries[] = {
    {"60 fps (16 ms)", 60},    {"30 fps (33 ms)", 30},   {"24 fps (42 ms)", 24},   {"15 fps (67 ms)", 15},
    {"12 fps (83 ms)", 12},    {"10 fps (100 ms)", 10},  {" 8 fps (125 ms)", 8},   {" 6 fps (167 ms)", 6},
    {" 5 fps (200 ms)", 5},    {" 4 fps (250 ms)", 4},   {" 3 fps (333 ms)", 3},   {" 2 fps (500 ms)", 2},
    {" 1 fps (1000 ms)", 1},
};

constexpr int kFpsEntryCount = static_cast<int>(std::size(kFpsEntries));
// The position of 10 fps in kFpsEntries, counted from 0.
constexpr int kInitialFpsIndex = 5;
constexpr int kFpsOutsideTheList = 8;

const int kGeneralHighQuality = 2600;
const int kGeneralPlay = 2602;
const int kGeneralBuildingCache = 2603;
const int kGeneralActivateFrame = 2604;
// The interval the timer starts with, before a rate is chosen.
const int kFirstIntervalMs = 125;
const size_t kTickTimesKept = 8;

} // namespace

void fillFpsCombo(QComboBox* combo)
{
    for (const FpsEntry& entry : kFpsEntries)
        combo->addItem(QLatin1String(entry.text));
    combo->setMaxVisibleItems(20);
    combo->setCurrentIndex(kInitialFpsIndex);
}

int fpsFromIndex(int index)
{
    return index >= 0 && index < kFpsEntryCount ? kFpsEntries[index].fps : kFpsOutsideTheList;
}

void setFpsComboIndex(QComboBox* combo, int fps)
{
    for (int index = 0; index < kFpsEntryCount; ++index) {
        if (kFpsEntries[index].fps == fps) {
            combo->setCurrentIndex(index);
            return;
        }
    }
}


QString playbackTitle(int shownFrame, int frameCount, bool playing, double meanIntervalMs, uint64_t cacheBytes,
                      bool buildingCache)
{
    // Frames count from 0 in the code and from 1 in the title. The rate is the inverse of the
    // mean: 84 ms gives 11.9 fps. The mean must not be 0 while playing; updateStatus checks that
    // before it calls.
    QString title = QStringLiteral("[%1/%2] ").arg(shownFrame + 1).arg(frameCount);
    if (playing)
        title += QString::number(1000.0 / meanIntervalMs, 'f', 1) + QStringLiteral(" fps, ");
    title += QString::number(static_cast<double>(cacheBytes) / (1024.0 * 1024.0), 'f', 2) + QStringLiteral(" MB");
    if (playing && buildingCache)
        title += QStringLiteral(" (") + textGeneral(kGeneralBuildingCache) + QLatin1Char(')');
    return title;
}

DialogOnionPlay::DialogOnionPlay(QWidget* parent)
    : QDialog(parent)
    , m_view(new WidgetOnionFrame)
    , m_slider(new QSliderHD)
    , m_fpsCombo(new QComboBox)
    , m_highQuality(new QCheckBox(textGeneral(kGeneralHighQuality)))
    , m_activate(new QPushButton(textGeneral(kGeneralActivateFrame)))
    , m_play(new QCheckBox(textGeneral(kGeneralPlay)))
    , m_timer(new QTimer(this))
{
    vask::RemoveHelpButton(this);
    setContentsMargins(4, 4, 4, 4);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_view, 100);
    m_slider->setRange(0, 1);
    m_slider->setOrientation(Qt::Horizontal);
    // The slider and the activate button start disabled because play starts checked; onCheckPlay
    // runs only on a click and would not set this first state.
    m_slider->setEnabled(false);
    column->addWidget(m_slider, 1);
    auto* row = new QHBoxLayout;
    fillFpsCombo(m_fpsCombo);
    row->addWidget(m_fpsCombo);
    m_highQuality->setChecked(true);
    row->addWidget(m_highQuality);
    row->addStretch();
    m_activate->setEnabled(false);
    row->addWidget(m_activate);
    m_play->setChecked(true);
    row->addWidget(m_play);
    column->addLayout(row, 1);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    m_timer->setTimerType(Qt::PreciseTimer);
    m_timer->setInterval(kFirstIntervalMs);
    m_timer->start();
    // Connected last, so filling the list and checking the boxes above calls no slot. The
    // document's rate therefore stays untouched until the entry changes.
    connect(m_fpsCombo, SIGNAL(currentIndexChanged(int)), this, SLOT(onCombo(int)));
    connect(m_highQuality, SIGNAL(clicked()), this, SLOT(onCheckHQ()));
    connect(m_activate, SIGNAL(clicked(bool)), this, SLOT(onButtonActive(bool)));
    connect(m_play, SIGNAL(clicked()), this, SLOT(onCheckPlay()));
    connect(m_slider, SIGNAL(sliderMoved(int)), this, SLOT(onSlider(int)));
    connect(m_timer, SIGNAL(timeout()), this, SLOT(timerAnim()));
}

QSize DialogOnionPlay::sizeHint() const
{
    return QSize(vask::ScaleUI(480), vask::ScaleUI(320));
}

void DialogOnionPlay::setFps(int fps)
{
    setFpsComboIndex(m_fpsCombo, fps);
}

void DialogOnionPlay::setFpsIndex(int index)
{
    m_fpsCombo->setCurrentIndex(index);
}

int DialogOnionPlay::fpsIndex() const
{
    return m_fpsCombo->currentIndex();
}

void DialogOnionPlay::followFpsCombo()
{
    // Integer division: 60 fps gives 16 ms, 24 fps gives 41 ms. The divisor cannot be 0, as
    // fpsFromIndex answers 8 outside the list.
    m_timer->setInterval(1000 / fpsFromIndex(fpsIndex()));
}

void DialogOnionPlay::onCombo(int index)
{
    followFpsCombo();
    if (WidgetCanvas* canvas = currentPlaybackCanvas())
        canvas->mangaCanvas()->GetDoc()->GetAnime()->SetFps(fpsFromIndex(index));
}

bool DialogOnionPlay::isHighQuality() const
{
    return m_highQuality->isChecked();
}

bool DialogOnionPlay::isPlaying() const
{
    return m_play->isChecked();
}

void DialogOnionPlay::timerAnim()
{
    // The timer runs on while the window is hidden; its ticks end here without work.
    if (!isVisible())
        return;
    if (WidgetCanvas* canvas = currentPlaybackCanvas()) {
        if (canvas->mangaCanvas()->GetEdit()->IsBusy() || !canvas->mangaCanvas()->GetDoc()->GetAnime()->IsEnabled() ||
            isPlaybackDocumentDrawing())
            return;
    }
    // A relayout that is due draws the present frame again, also while paused, and keeps the
    // position; the plain playing branch passes true to move on.
    if (m_view->relayoutIfDue()) {
        const vask::TCursorHandle cursor = vask::BeginWaitCursor();
        m_view->renderFrame(isHighQuality(), false);
        updateStatus();
        vask::EndWaitCursor(cursor);
    } else if (isPlaying()) {
        m_view->renderFrame(isHighQuality(), true);
        updateStatus();
    }
}

void DialogOnionPlay::updateStatus()
{
    m_view->repaintNow();
    // The frame count can change between updates, so the slider's maximum is compared every time
    // and set before the value, which Qt would otherwise clamp to the old range.
    const int count = countPlaybackFrames();
    if (m_slider->maximum() != count - 1)
        m_slider->setMaximum(count - 1);
    m_slider->setValue(m_view->shownFrame());
    // The title needs two earlier times, so the first two updates leave it alone. A mean of 0 is
    // left out because the title divides by it. Example: times 0, 125 and 250 give 250 / 2 = 125
    // ms, shown as 8.0 fps.
    if (m_tickTimes.size() >= 2) {
        double sum = 0;
        for (size_t i = 1; i < m_tickTimes.size(); ++i)
            sum += vask::ElapsedMs(m_tickTimes[i - 1], m_tickTimes[i]);
        const double mean = sum / static_cast<double>(m_tickTimes.size() - 1);
        if (mean != 0)
            setWindowTitle(playbackTitle(m_view->shownFrame(), count, isPlaying(), mean, m_view->cacheBytes(),
                                         count > 0 && !m_view->isCached(count)));
    }
    m_tickTimes.push_back(m_view->now());
    if (m_tickTimes.size() > kTickTimesKept)
        m_tickTimes.pop_front();
}

void DialogOnionPlay::goToFrame(int n)
{
    // The position is set even while a canvas is drawing the document; only composing the frame is
    // left out then.
    m_view->setPosition(n);
    if (!isPlaybackDocumentDrawing())
        m_view->renderFrame(isHighQuality(), false);
    updateStatus();
}

void DialogOnionPlay::prevFrame()
{
    if (isPlaying())
        return;
    // With 12 frames, position 0 gives -1 and goes to frame 11.
    const int previous = m_view->position() - 1;
    goToFrame(previous < 0 ? countPlaybackFrames() - 1 : previous);
}

void DialogOnionPlay::nextFrame()
{
    if (isPlaying())
        return;
    // With 12 frames, position 11 gives 12 and goes to frame 0.
    const int next = m_view->position() + 1;
    goToFrame(next < countPlaybackFrames() ? next : 0);
}

void DialogOnionPlay::onSlider(int value)
{
    if (!isPlaying())
        goToFrame(value);
}

void DialogOnionPlay::onCheckHQ()
{
    // Cached frames were rendered at the former quality, so they are dropped and rendered anew as
    // they come up.
    m_view->clearCache();
}

void DialogOnionPlay::onCheckPlay()
{
    m_slider->setEnabled(!isPlaying());
    m_activate->setEnabled(!isPlaying());
}

void DialogOnionPlay::onButtonActive(bool)
{
    activatePlaybackFrame(m_slider->value());
}

void DialogOnionPlay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The layout comes before the first frame, which is drawn into it. timerAnim then runs once
    // directly instead of waiting for the next tick.
    m_view->relayoutNow();
    goToFrame(0);
    timerAnim();
}

void DialogOnionPlay::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
}

void DialogOnionPlay::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::WindowStateChange && isMaximized())
        m_view->requestRelayout();
    QDialog::changeEvent(event);
}

void clearPlaybackCache(DialogOnionPlay* window)
{
    window->frameView()->clearCache();
}

void activatePlaybackFrame(int n)
{
    WidgetCanvas* canvas = currentPlaybackCanvas();
    if (canvas == nullptr)
        return;
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    int32_t base = 0;
    // The list maps a frame number to a layer index. base is handed over because GetFrameLayers
    // takes it; it is not read here.
    const std::vector<int32_t> frames = doc->GetAnime()->GetFrameLayers(base);
    if (n < 0 || n >= static_cast<int>(frames.size()))
        return;
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    // The current layer changes before the canvas and the host are told, so both find the new one.
    doc->SetCurrentLayer(frames[static_cast<size_t>(n)]);
    canvas->onUpdateDirty();
    windowHost()->mangaUpdate(UpdateFlags::LAYERACTIVE);
    vask::EndWaitCursor(cursor);
}
