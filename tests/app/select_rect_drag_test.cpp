// test-program: own (makes its own Qt application object, one per process)
// Fast rectangle-selection drags right after the layer panel's steps (a new
// layer, its blend mode, clipping): the selection is the dragged rectangle,
// with the canvas thread on and off, in the mask and on the screen.
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/layer/select_mask.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/brush/tool_state.h"
#include "app/main_window.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"
#include "panels/widget_layer_bottom.h"
#include "panels/widget_layer_panel.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/thread_setting.h"
#include "tests/support/window_test_main.h"
#include "tests/support/wait_until.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// What happens between the layer steps and the drag, and how the drag arrives.
enum class TDrag {
    OneMove,           // press, one move to the end, release there
    NoMove,            // press, release far away
    MovesAfterRelease, // press, one move, release, then more moves
    FromTheEdge,       // press on the page's top-left corner
    FromOutside,       // press off the page, inside the view
    PanelFocus,        // the blend list keeps the keyboard focus
    PopupOpen,         // the blend list's popup is open
    QueuedPress,       // the blend change handled while the press waits on the canvas thread
};

struct TCase {
    const char* name;
    TDrag drag;
    double x0, y0, x1, y1; // document points of the press and the release
};

class SelectRectDragTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = theMainWindow();
        window->tabletApi = 0;
    }
    void TearDown() override
    {
        vask::GetMangaEngine()->GetSettings()->m_eventThread = 0;
        window->setTool(0);
        closeMainCanvases();
    }

    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }
    const vask::CImageTile8& mask() const { return doc()->GetCurrentSelectMask()->GetMask(); }

    QPointF viewPoint(double x, double y) const
    {
        double vx = 0;
        double vy = 0;
        canvas->mangaCanvas()->GetView()->CanvasToView(x, y, vx, vy);
        return QPointF(vx, vy);
    }

    void mouse(QEvent::Type type, const QPointF& at)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, button, held, Qt::NoModifier);
        QApplication::sendEvent(canvas, &e);
    }

    void drain()
    {
        vask::VornelCanvasThread* thread = canvas->canvasThread;
        EXPECT_TRUE(vask::WaitUntil([thread] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return !thread->IsBusy();
        }));
        QApplication::processEvents();
    }

    // A new canvas; a layer added, its blend mode set and clipping turned on
    // through the layer panel; the rectangle selection tool.
    void layerSteps(bool blendNow)
    {
        canvas = openPlacedMainCanvas(300, 200);
        WidgetLayer* panel = UIHub::instance()->m_widgetLayer;
        ASSERT_NE(panel, nullptr);
        panel->bottom->actionAdd->trigger();
        ASSERT_EQ(doc()->GetLayerCount(), 2);
        WidgetLayerPanel* strip = panel->panel;
        strip->updateControl();
        if (blendNow)
            Q_EMIT strip->m_blendCombo->activated(2);
        strip->updateControl();
        ASSERT_TRUE(strip->m_clippingBox->isEnabled());
        strip->m_clippingBox->click();
        ASSERT_TRUE(doc()->GetLayer(doc()->GetCurrentIndex())->IsClipping());
        window->setTool(9);
        vask::GetMangaEngine()->GetToolState()->SetSelectRectTool();
        ASSERT_TRUE(vask::GetMangaEngine()->GetToolState()->IsSelectRect());
    }

    void runDrag(const TCase& c)
    {
        WidgetLayerPanel* strip = UIHub::instance()->m_widgetLayer->panel;
        const QPointF p0 = viewPoint(c.x0, c.y0);
        const QPointF p1 = viewPoint(c.x1, c.y1);
        if (c.drag == TDrag::PanelFocus)
            strip->m_blendCombo->setFocus();
        if (c.drag == TDrag::PopupOpen)
            strip->m_blendCombo->showPopup();
        mouse(QEvent::MouseButtonPress, p0);
        if (c.drag == TDrag::QueuedPress) {
            Q_EMIT strip->m_blendCombo->activated(2);
            strip->updateControl();
        }
        if (c.drag != TDrag::NoMove)
            mouse(QEvent::MouseMove, p1);
        mouse(QEvent::MouseButtonRelease, p1);
        if (c.drag == TDrag::MovesAfterRelease) {
            mouse(QEvent::MouseMove, p1 + QPointF(30, 20));
            mouse(QEvent::MouseMove, p1 + QPointF(60, 40));
        }
        drain();
        if (c.drag == TDrag::PopupOpen)
            strip->m_blendCombo->hidePopup();
    }

    // The page points, every third one away from the page's edge, whose
    // shown tint disagrees with the rectangle: inside it untinted, outside
    // it tinted with the outside colour (blue over the grey checks); a
    // pixel's width along the rectangle's edges is left out.
    int mismatchedTint(const vask::TRect& r)
    {
        vask::CMangaView* view = canvas->mangaCanvas()->GetView();
        view->UpdateAll();
        canvas->repaint();
        int mismatched = 0;
        for (int32_t y = 2; y < doc()->GetHeight() - 2; y += 3) {
            for (int32_t x = 2; x < doc()->GetWidth() - 2; x += 3) {
                const bool inside = x > r.x && x < r.x + r.w - 1 && y > r.y && y < r.y + r.h - 1;
                const bool outside = x < r.x - 1 || x > r.x + r.w || y < r.y - 1 || y > r.y + r.h;
                const QPointF v = viewPoint(x + 0.5, y + 0.5);
                const uint32_t pixel = view->GetViewImage()->GetPixel(int32_t(v.x()), int32_t(v.y())).m_v;
                const bool tinted = int(pixel & 0xFF) > int((pixel >> 16) & 0xFF) + 20;
                mismatched += (inside && tinted) || (outside && !tinted) ? 1 : 0;
            }
        }
        return mismatched;
    }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

const TCase kCases[] = {
    {"one move", TDrag::OneMove, 60, 40, 220, 150},
    {"one move, dragged up and left", TDrag::OneMove, 220, 150, 60, 40},
    {"no move", TDrag::NoMove, 60, 40, 220, 150},
    {"moves after the release", TDrag::MovesAfterRelease, 60, 40, 220, 150},
    {"from the edge", TDrag::FromTheEdge, 0, 0, 180, 120},
    {"from outside", TDrag::FromOutside, -20, -15, 180, 120},
    {"panel focus", TDrag::PanelFocus, 60, 40, 220, 150},
    {"popup open", TDrag::PopupOpen, 60, 40, 220, 150},
    {"queued press", TDrag::QueuedPress, 60, 40, 220, 150},
};

TEST_F(SelectRectDragTest, AFastDragAfterTheLayerStepsSelectsTheDraggedRectangle)
{
    for (int threaded = 0; threaded <= 1; ++threaded) {
        for (int workers : {1, 4}) {
            vask::CThreadSetting threads(workers);
            for (const TCase& c : kCases) {
                const std::string what = std::string(c.name) + (threaded ? ", canvas thread" : ", no canvas thread") +
                                         ", " + std::to_string(workers) + " workers";
                vask::GetMangaEngine()->GetSettings()->m_eventThread = threaded;
                layerSteps(c.drag != TDrag::QueuedPress);
                runDrag(c);
                // The rectangle the tool makes of the two points: the corner
                // truncated, the size truncated, cut to the page.
                const double left = std::min(c.x0, c.x1);
                const double top = std::min(c.y0, c.y1);
                vask::TRect expected(static_cast<int32_t>(left), static_cast<int32_t>(top),
                                     static_cast<int32_t>(std::fabs(c.x1 - c.x0)),
                                     static_cast<int32_t>(std::fabs(c.y1 - c.y0)));
                const int32_t right = std::min(expected.x + expected.w, doc()->GetWidth());
                const int32_t bottom = std::min(expected.y + expected.h, doc()->GetHeight());
                expected.x = std::max(expected.x, 0);
                expected.y = std::max(expected.y, 0);
                expected.w = right - expected.x;
                expected.h = bottom - expected.y;
                EXPECT_EQ(mask().GetContentBounds(), expected) << what;
                int64_t selected = 0;
                for (int32_t y = expected.y; y < expected.y + expected.h; ++y)
                    for (int32_t x = expected.x; x < expected.x + expected.w; ++x)
                        selected += mask().GetPixel(x, y).m_v == 255 ? 1 : 0;
                EXPECT_EQ(selected, int64_t(expected.w) * expected.h) << what;
                EXPECT_EQ(mismatchedTint(expected), 0) << what;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests<QApplication>(argc, argv);
}
