/*
 * Shows a thumbnail of the current canvas with buttons and two slider bars that zoom, turn and
 * mirror its view. The methods look up the current canvas when they run, and buttons, sliders and
 * thumbnail drags leave the view alone while the document is held. The sliders change the view
 * first and then ask canvas, thumbnail and scroll bars to follow; the update methods carry the
 * view's state back into the controls. The slider bars remember the last value they applied or
 * read, which lets their timer tell a pending user change from a refresh.
 */
#include "panels/widget_navi.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_control.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/core/timing.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/doc_mipmap.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "host/debug_log.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/scroll_helpers.h"
#include "controls/ui_icon_manager.h"
#include "canvas_window/widget_canvas.h"

#include <QAction>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

WidgetCanvas* currentCanvas()
{
    return windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
}

// The current canvas unless its document is held (its event thread has
// events queued or another view of the document draws).
WidgetCanvas* readyCanvas()
{
    WidgetCanvas* canvas = currentCanvas();
    return canvas != nullptr && !canvas->isDocumentHeld() ? canvas : nullptr;
}

vask::CMangaView* viewOf(WidgetCanvas* canvas)
{
    return canvas != nullptr ? canvas->mangaCanvas()->GetView() : nullptr;
}

// The view command on the current canvas unless its event thread is busy;
// with endFloatingFirst a floating selection or transform is committed first.
void runOnCanvas(void (WidgetCanvas::*command)(), bool endFloatingFirst)
{
    // The commit comes before readyCanvas(), so the test for a held document sees the state after
    // it.
    if (endFloatingFirst && windowHost() != nullptr)
        windowHost()->endFloating();
    if (WidgetCanvas* canvas = readyCanvas())
        (canvas->*command)();
}

bool showNaviRot()
{
    return windowHost() != nullptr && windowHost()->isNaviRotationShown();
}

// Works only while the part is a direct child of WidgetNavi; with another parent or none the cast
// gives null, which callers test for.
WidgetNavi* naviOf(QWidget* part)
{
    return qobject_cast<WidgetNavi*>(part->parentWidget());
}

// Contents margins 0, one tool bar with 20-pixel icons in a vertical layout.
QToolBar* addToolBar(QWidget* bar)
{
    bar->setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* toolBar = new QToolBar(bar);
    toolBar->setIconSize(QSize(vask::ScaleUI(20), vask::ScaleUI(20)));
    layout->addWidget(toolBar);
    bar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return toolBar;
}

QSlider* addSlider(QToolBar* toolBar, int minimum, int maximum)
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(minimum, maximum);
    SetSliderMinHeight(slider);
    toolBar->addWidget(slider);
    return slider;
}

// The cast cuts the fraction off: a zoom of 0.666 shows as 66 %, not 67 %.
QString zoomText(double zoom)
{
    return QString::number(static_cast<int>(zoom * 100.0)) + QStringLiteral(" %");
}

// Milliseconds since the last apply, as the 32-bit clock readings give it.
bool appliedLongAgo(int64_t lastApply)
{
    return vask::ElapsedMs(static_cast<uint32_t>(lastApply), static_cast<uint32_t>(vask::GetTimeMs())) > 299;
}

} // namespace

// ---- the button bar ----

WidgetNaviPanel::WidgetNaviPanel(QWidget* parent) : QWidget(parent), toolBar(addToolBar(this))
{
    auto add = [this](const char* icon, int textId, void (WidgetNaviPanel::*slot)()) {
        QAction* action = createAction(QLatin1String(icon), QString(), this, true);
        action->setToolTip(textNavigator(textId));
        action->setStatusTip(textNavigator(textId));
        toolBar->addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    zoomInAction = add(":/images/icon_zoomin", 0, &WidgetNaviPanel::onZoomIn);
    zoomOutAction = add(":/images/icon_zoomout", 1, &WidgetNaviPanel::onZoomOut);
    zoomFitAction = add(":/images/icon_zoomfit", 2, &WidgetNaviPanel::onZoomInit);
    toolBar->addSeparator();
    rotateLeftAction = add(":/images/icon_rotate_left", 3, &WidgetNaviPanel::onLeft);
    resetRotationAction = add(":/images/icon_reset", 4, &WidgetNaviPanel::onNorot);
    rotateRightAction = add(":/images/icon_rotate_right", 5, &WidgetNaviPanel::onRight);
    toolBar->addSeparator();
    flipAction = add(":/images/icon_inversion", 6, &WidgetNaviPanel::onFlip);
    // A click flips the check mark by itself; updatePanel sets it from the view, and setChecked()
    // does not send triggered, so that causes no second flip.
    flipAction->setCheckable(true);
}

void WidgetNaviPanel::onZoomIn()
{
    runOnCanvas(&WidgetCanvas::zoomIn, true);
}

void WidgetNaviPanel::onZoomOut()
{
    runOnCanvas(&WidgetCanvas::zoomOut, true);
}

void WidgetNaviPanel::onZoomInit()
{
    runOnCanvas(&WidgetCanvas::zoomFit, true);
}

// Turning the view leaves a floating selection as it is.
void WidgetNaviPanel::onLeft()
{
    runOnCanvas(&WidgetCanvas::rotateViewLeft, false);
}

void WidgetNaviPanel::onNorot()
{
    runOnCanvas(&WidgetCanvas::resetRotation, true);
}

void WidgetNaviPanel::onRight()
{
    runOnCanvas(&WidgetCanvas::rotateViewRight, true);
}

void WidgetNaviPanel::onFlip()
{
    runOnCanvas(&WidgetCanvas::flip, true);
}

void WidgetNaviPanel::updatePanel()
{
    const vask::CMangaView* view = viewOf(currentCanvas());
    for (QAction* action : toolBar->actions())
        action->setEnabled(view != nullptr);
    if (view == nullptr) {
        flipAction->setChecked(false);
        return;
    }
    // Comes after the loop, which has just enabled every action; resetting has something to do
    // only when the view is turned or mirrored.
    resetRotationAction->setEnabled(view->GetViewTransform()->IsRotatedOrMirrored());
    flipAction->setChecked(view->GetViewTransform()->IsMirrored());
}

// ---- the thumbnail ----

WidgetNaviMain::WidgetNaviMain(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is down, and the hover cursor and status
    // in mouseMoveEvent would not follow the pointer.
    setMouseTracking(true);
}

void WidgetNaviMain::updateView(bool rerender)
{
    WidgetCanvas* canvas = currentCanvas();
    // While the document draws, only the request is noted; updateWaitingView repeats it later.
    viewWaiting = canvas != nullptr && canvas->isDocumentDrawing();
    if (viewWaiting)
        return;
    const auto stamp =
        canvas != nullptr ? static_cast<uint32_t>(canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount()) : 0u;
    naviView.Render(viewOf(canvas), width(), height(), true, stamp, rerender);
    update();
}

void WidgetNaviMain::updateWaitingView()
{
    // updateView sets the flag anew, so calling this while the document still draws keeps the
    // request waiting.
    if (viewWaiting)
        updateView(true);
}

void WidgetNaviMain::updateMipmap()
{
    WidgetCanvas* canvas = currentCanvas();
    if (canvas == nullptr || canvas->isDocumentDrawing())
        return;
    vask::CMangaView* view = viewOf(canvas);
    vask::CMangaDoc* doc = view != nullptr ? view->GetDoc() : nullptr;
    // Returning here leaves the dirty rectangle as it is, so a later call still finds the work to
    // be done.
    if (doc == nullptr || doc->IsBusy() || view->GetTransformSession()->IsActive())
        return;
    vask::CDocMipmap* mipmap = doc->GetMipmap();
    {
        std::lock_guard<std::mutex> lock(mipmap->GetDirtyLock());
        if (mipmap->GetDirtyRect().IsEmpty())
            return;
    }
    const int64_t t0 = vask::GetTimeMs();
    vask::TRenderOptions options;
    options.m_background = vask::GetRenderBackground(*doc);
    // Two steps that must keep this order: the view is rendered into the reduced image, which is
    // then the source for the view image.
    vask::RenderNavigatorImage(*view, *doc->GetReducedViewImage(), doc->GetViewScale(), options);
    vask::ScaleNaviImage(*doc->GetViewImage(), *doc->GetReducedViewImage(), true);
    mipmap->ClearDirtyRect();
    update();
    const int64_t ms = vask::GetTimeMs() - t0;
    if (ms > 100)
        debugLog(QStringLiteral("Navi DrawMipmap (Slow): ") + QString::number(ms) + QStringLiteral(" [ms]"));
}

void WidgetNaviMain::resizeEvent(QResizeEvent* event)
{
    (void)event;
    updateView(false);
}

void WidgetNaviMain::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    naviView.Paint(&painter, viewOf(currentCanvas()));
}

void WidgetNaviMain::mousePressEvent(QMouseEvent* event)
{
    WidgetCanvas* canvas = readyCanvas();
    if (canvas == nullptr)
        return;
    // 0 means no drag; right is 2, middle is 4, and any other button counts as 1, like the left
    // one.
    dragButton = event->button() == Qt::RightButton ? 2 : event->button() == Qt::MiddleButton ? 4 : 1;
    naviView.Press(canvas->mangaCanvas(), event->x(), event->y(), dragButton);
    update();
    canvas->update();
    setCursor(Qt::ClosedHandCursor);
}

void WidgetNaviMain::mouseMoveEvent(QMouseEvent* event)
{
    if (currentCanvas() == nullptr) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    WidgetCanvas* canvas = readyCanvas();
    if (canvas == nullptr)
        return;
    if (dragButton == 0)
        setCursor(Qt::OpenHandCursor);
    const int64_t t0 = vask::GetTimeMs();
    // Called for plain hovering too, with button 0; the canvas and the thumbnail are repainted
    // only during a drag.
    naviView.Drag(canvas->mangaCanvas(), event->x(), event->y(), dragButton);
    if (dragButton != 0) {
        canvas->update();
        AppContext::instance()->setFrameTime(static_cast<int>(vask::GetTimeMs() - t0));
        update();
    }
    AppContext::instance()->updateStatus();
}

void WidgetNaviMain::mouseReleaseEvent(QMouseEvent* event)
{
    (void)event;
    WidgetCanvas* canvas = readyCanvas();
    if (canvas == nullptr)
        return;
    naviView.Release(canvas->mangaCanvas());
    dragButton = 0;
    update();
    setCursor(Qt::OpenHandCursor);
}

void WidgetNaviMain::wheelEvent(QWheelEvent* event)
{
    WidgetCanvas* canvas = currentCanvas();
    // An event without any movement has to stop here, because y = 0 would count as zooming out
    // below.
    if ((event->pixelDelta().isNull() && event->angleDelta().isNull()) || canvas == nullptr)
        return;
    // Example: y = 120 zooms out when m_wheel is 0 and zooms in when it is set; y = -120 does the
    // reverse.
    bool zoomOut = event->angleDelta().y() >= 0;
    const vask::CMangaSettings* settings = canvas->mangaCanvas()->GetDoc()->GetSettings();
    if (settings != nullptr && settings->m_wheel != 0)
        zoomOut = !zoomOut;
    if (zoomOut)
        canvas->zoomOut();
    else
        canvas->zoomIn();
}

// ---- the slider bars ----

WidgetNaviSlider::WidgetNaviSlider(QWidget* parent, int minimum, int maximum, const QString& text)
    : QWidget(parent), toolBar(addToolBar(this)), slider(addSlider(toolBar, minimum, maximum)), label(new QLabel(text))
{
    toolBar->addWidget(label);
    // sliderMoved is sent while the handle is dragged and sliderReleased when it is let go;
    // changes made by keyboard send neither and are left to the timer.
    connect(slider, &QSlider::sliderMoved, this, &WidgetNaviSlider::onSlider);
    connect(slider, &QSlider::sliderReleased, this, &WidgetNaviSlider::onSlider2);
    timerId = startTimer(100, Qt::CoarseTimer);
    lastValue = slider->value();
}

void WidgetNaviSlider::onSlider(int value)
{
    (void)value;
    applySlider();
}

void WidgetNaviSlider::onSlider2()
{
    applySlider();
}

void WidgetNaviSlider::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId && appliedLongAgo(lastApplyTime) && slider->value() != lastValue)
        applySlider();
}

// ---- the zoom bar ----

WidgetNaviZoom::WidgetNaviZoom(QWidget* parent) : WidgetNaviSlider(parent, 0, 100, QStringLiteral("100 %"))
{
    // Pairs of slider position (0 to 1) and zoom, with 100 % in the middle: 50 of 100 is 0.5 and
    // gives zoom 1.0, 65 gives 2.0, 100 gives 8.0. The left half thus covers 0.1 to 1 and the
    // right half 1 to 8.
    const double points[][2] = {{0.0, 0.1}, {0.25, 0.5}, {0.5, 1.0}, {0.65, 2.0}, {0.85, 4.0}, {1.0, 8.0}};
    for (const auto& point : points)
        zoomMap.Add(point[0], point[1]);
}

void WidgetNaviZoom::applyZoom()
{
    WidgetCanvas* canvas = readyCanvas();
    // lastValue is still the old one here, so the difference that the timer looks for remains
    // until the canvas is free.
    if (canvas == nullptr)
        return;
    lastValue = slider->value();
    const double zoom = zoomMap.Map(lastValue, slider->maximum());
    vask::CMangaView* view = viewOf(canvas);
    view->GetViewControl()->SetZoom(zoom);
    canvas->repaintDirty();
    if (WidgetNavi* navi = naviOf(this))
        navi->naviMain->update();
    label->setText(zoomText(zoom));
    view->UpdateScrollBars();
    lastApplyTime = vask::GetTimeMs();
}

void WidgetNaviZoom::updateZoom()
{
    const vask::CMangaView* view = viewOf(currentCanvas());
    if (view == nullptr) {
        slider->setValue(50);
        slider->setEnabled(false);
        label->setEnabled(false);
        label->setText(QStringLiteral("100 %"));
        return;
    }
    const double zoom = view->GetViewTransform()->GetZoom();
    slider->setEnabled(true);
    // The position is cut down to a whole slider step, so the handle may sit slightly off; the
    // label shows the view's own zoom instead.
    slider->setValue(static_cast<int>(zoomMap.Unmap(zoom, slider->maximum())));
    // Must follow setValue; otherwise the timer would take this refresh for a user change and
    // write the rounded zoom back into the view.
    lastValue = slider->value();
    label->setEnabled(true);
    label->setText(zoomText(zoom));
}

// ---- the rotation bar ----

WidgetNaviRot::WidgetNaviRot(QWidget* parent) : WidgetNaviSlider(parent, -180, 180, angleText(0) + unitText())
{
}

// Pads to four characters, the length of -180, so 45 gets two spaces in front. The constructor
// calls this to build the base class argument, before the object exists, so it must not use
// members.
QString WidgetNaviRot::angleText(int n)
{
    return QString::number(n).rightJustified(4, QLatin1Char(' '));
}

QString WidgetNaviRot::unitText()
{
    return QLatin1Char(' ') + textRotate(2);
}

void WidgetNaviRot::applyAngle()
{
    WidgetCanvas* canvas = readyCanvas();
    if (canvas == nullptr)
        return;
    lastValue = slider->value();
    double a = vask::DegToRad(lastValue);
    while (a > kPi)
        a -= 2.0 * kPi;
    while (a < -kPi)
        a += 2.0 * kPi;
    vask::CMangaView* view = viewOf(canvas);
    vask::CViewTransform* transform = view->GetViewTransform();
    // The view turns opposite to the slider unless it is mirrored: 30 sets -30 degrees, or +30 in
    // a mirrored view. updateAngle applies the same sign rule backwards, and both must change
    // together.
    transform->SetAngle(transform->IsMirrored() ? a : -a);
    canvas->onUpdate();
    label->setText(angleText(lastValue) + unitText());
    if (WidgetNavi* navi = naviOf(this)) {
        navi->naviMain->update();
        navi->naviPanel->updatePanel();
    }
    view->UpdateScrollBars();
    lastApplyTime = vask::GetTimeMs();
}

void WidgetNaviRot::updateAngle()
{
    const vask::CMangaView* view = viewOf(currentCanvas());
    if (view == nullptr) {
        if (slider->value() != 0)
            slider->setValue(0);
        slider->setEnabled(false);
        label->setText(QStringLiteral("0") + unitText());
        label->setEnabled(false);
        return;
    }
    const vask::CViewTransform* transform = view->GetViewTransform();
    // Rounds to the nearest degree, then brings one turn too many back into range: 270 becomes
    // -90, which an unmirrored view shows as 90.
    auto degrees = static_cast<int>(std::lround(vask::RadToDeg(transform->GetAngle())));
    if (degrees < -180)
        degrees += 360;
    else if (degrees > 180)
        degrees -= 360;
    const int shown = transform->IsMirrored() ? degrees : -degrees;
    if (slider->value() != shown)
        slider->setValue(shown);
    lastValue = shown;
    slider->setEnabled(true);
    label->setEnabled(true);
    label->setText(angleText(shown) + unitText());
}

// ---- the panel ----

WidgetNavi::WidgetNavi(QWidget* parent)
    : QWidget(parent), naviPanel(new WidgetNaviPanel(this)), naviMain(new WidgetNaviMain(this)),
      naviZoom(new WidgetNaviZoom(this)), naviRot(new WidgetNaviRot(this))
{
    setContentsMargins(0, 0, 0, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(naviPanel, 1);
    layout->addWidget(naviZoom, 1);
    layout->addWidget(naviRot, 1);
    layout->addWidget(naviMain, 100);
    // Both bars stay hidden until the pointer enters the panel or updateRotationBar shows the
    // rotation bar.
    naviZoom->hide();
    naviRot->hide();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize WidgetNavi::sizeHint() const
{
    return QSize(vask::ScaleUI(260), vask::ScaleUI(160));
}

// Refreshes the controls only; the thumbnail is renewed by updateView and updateMipmap of its own
// widget.
void WidgetNavi::updateNavi()
{
    naviPanel->updatePanel();
    naviZoom->updateZoom();
    naviRot->updateAngle();
}

void WidgetNavi::updateRotationBar()
{
    const bool on = showNaviRot();
    naviRot->setEnabled(on);
    naviRot->setVisible(on);
}

void WidgetNavi::hideEvent(QHideEvent* event)
{
    (void)event;
    // While locked, hiding and showing leave the flag alone, so hidden keeps the last unlocked
    // state.
    if (!locked)
        hidden = true;
}

void WidgetNavi::showEvent(QShowEvent* event)
{
    (void)event;
    if (!locked)
        hidden = false;
}

void WidgetNavi::enterEvent(QEvent* event)
{
    // The type of the cast picks the QEnterEvent overload, so this does not call itself. A null
    // result does no harm, because that overload does not use its argument.
    enterEvent(dynamic_cast<QEnterEvent*>(event));
}

void WidgetNavi::enterEvent(QEnterEvent* event)
{
    (void)event;
    naviZoom->setEnabled(true);
    naviZoom->show();
    naviZoom->updateZoom();
    naviRot->setEnabled(true);
    naviRot->show();
}

void WidgetNavi::leaveEvent(QEvent* event)
{
    (void)event;
    // With the rotation bar switched on, both bars stay up after the pointer leaves, the zoom bar
    // included.
    if (showNaviRot())
        return;
    naviZoom->setEnabled(false);
    naviZoom->hide();
    naviRot->setEnabled(false);
    naviRot->hide();
}
