// The navigator panel: its sliders, labels, buttons and wheel.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/canvas/view_transform.h"
#include "_manga/core/maths.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "panels/widget_navi.h"
#include "text/text_tables.h"

#include <QAction>
#include <QLabel>
#include <QSlider>
#include <QToolBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the navigator panel in both directions: a slider's handler changes the view transform,
// and an update method brings slider, label and buttons in line with a transform changed
// elsewhere. The panel is built without being given a canvas, so a test that needs one opens the
// main canvas first and closes it at the end. Tests of the resting state close any canvas left
// open before they build the panel. Changing the transform does not count as a refresh here, so
// the update methods are called before the panel is checked.
vask::CViewTransform* transformOf(WidgetCanvas* canvas)
{
    return canvas->mangaCanvas()->GetView()->GetViewTransform();
}

TEST(NaviTest, WithoutADocumentEverythingRestsDisabled)
{
    closeMainCanvases();
    WidgetNavi navi;
    navi.updateNavi();
    EXPECT_EQ(navi.naviZoom->label->text(), QStringLiteral("100 %"));
    EXPECT_EQ(navi.naviZoom->slider->value(), 50);
    EXPECT_FALSE(navi.naviZoom->slider->isEnabled());
    EXPECT_EQ(navi.naviRot->label->text(), QStringLiteral("0 ") + textRotate(2));
    EXPECT_FALSE(navi.naviRot->slider->isEnabled());
    ASSERT_EQ(navi.naviPanel->toolBar->actions().size(), 9);
    for (QAction* action : navi.naviPanel->toolBar->actions())
        EXPECT_FALSE(action->isEnabled());
    EXPECT_FALSE(navi.naviPanel->flipAction->isChecked());
    EXPECT_EQ(navi.naviPanel->zoomInAction->toolTip(), QStringLiteral("Zoom In"));
    EXPECT_TRUE(navi.naviPanel->zoomInAction->text().isEmpty());
    // With no view to act on, the handlers must return without effect: the slider is moved to 80,
    // yet the label stays at "100 %".
    navi.naviPanel->onZoomIn();
    navi.naviPanel->onLeft();
    navi.naviZoom->slider->setValue(80);
    navi.naviZoom->applyZoom();
    EXPECT_EQ(navi.naviZoom->label->text(), QStringLiteral("100 %"));
    EXPECT_EQ(navi.sizeHint(), QSize(260, 160));
}

// The number is padded on the left with the minus sign next to its digits, so -5 becomes two
// spaces and "-5". Four characters are just enough for -180, the longest value.
TEST(NaviTest, AngleTextIsFourCharactersWide)
{
    const struct {
        int n;
        const char* text;
    } cases[] = {{5, "   5"}, {45, "  45"}, {180, " 180"}, {-5, "  -5"}, {-45, " -45"}, {-180, "-180"}, {0, "   0"}};
    for (const auto& c : cases)
        EXPECT_EQ(WidgetNaviRot::angleText(c.n), QLatin1String(c.text));
}

TEST(NaviTest, ZoomSliderFollowsTheZoomMap)
{
    WidgetCanvas* canvas = openMainCanvas();
    WidgetNavi navi;
    // The map is not linear above the middle: from 50 to 75 the zoom grows by 2.0, from 75 to 100
    // by 5.0.
    const struct {
        int value;
        double zoom;
        const char* label;
    } cases[] = {{25, 0.5, "50 %"}, {75, 3.0, "300 %"}, {50, 1.0, "100 %"}, {100, 8.0, "800 %"}};
    for (const auto& c : cases) {
        navi.naviZoom->slider->setValue(c.value);
        navi.naviZoom->onSlider(c.value);
        EXPECT_NEAR(transformOf(canvas)->GetZoom(), c.zoom, 1e-9) << c.value;
        EXPECT_EQ(navi.naviZoom->label->text(), QLatin1String(c.label));
        EXPECT_EQ(navi.naviZoom->lastValue, c.value);
    }
    // The way back: 2.0 lies between 1.0 at 50 and 3.0 at 75, and the slider lands on the whole
    // step 65.
    transformOf(canvas)->SetZoom(2.0);
    navi.naviZoom->updateZoom();
    EXPECT_EQ(navi.naviZoom->slider->value(), 65);
    EXPECT_EQ(navi.naviZoom->label->text(), QStringLiteral("200 %"));
    closeMainCanvases();
}

TEST(NaviTest, RotationSliderShowsTheViewAngleTurnedByTheMirror)
{
    WidgetCanvas* canvas = openMainCanvas();
    WidgetNavi navi;
    vask::CViewTransform* transform = transformOf(canvas);
    // Unmirrored, the shown angle is the stored one negated; mirrored, it keeps its sign. Both are
    // wrapped into half a turn either way: 190 gives -190 + 360 = 170, or mirrored 190 - 360 =
    // -170.
    const struct {
        double stored;
        bool mirrored;
        int shown;
    } cases[] = {{30.0, false, -30}, {30.0, true, 30}, {190.0, false, 170}, {190.0, true, -170}};
    for (const auto& c : cases) {
        transform->SetMirror(c.mirrored);
        transform->SetAngle(vask::DegToRad(c.stored));
        navi.naviRot->updateAngle();
        EXPECT_EQ(navi.naviRot->slider->value(), c.shown) << c.stored << c.mirrored;
        EXPECT_EQ(navi.naviRot->label->text(), WidgetNaviRot::angleText(c.shown) + WidgetNaviRot::unitText());
    }
    // The last case left the mirror on, which would keep the sign of -30; with it off, -30 on the
    // slider is stored as 30.
    transform->SetMirror(false);
    navi.naviRot->slider->setValue(-30);
    navi.naviRot->applyAngle();
    EXPECT_NEAR(vask::RadToDeg(transform->GetAngle()), 30.0, 1e-9);
    EXPECT_TRUE(navi.naviPanel->resetRotationAction->isEnabled());
    navi.naviPanel->onNorot();
    navi.naviPanel->updatePanel();
    EXPECT_FALSE(navi.naviPanel->resetRotationAction->isEnabled());
    navi.naviPanel->onFlip();
    navi.naviPanel->updatePanel();
    EXPECT_TRUE(navi.naviPanel->flipAction->isChecked());
    // The angle is already back at zero, so the mirror alone is enough to enable the reset button.
    EXPECT_TRUE(navi.naviPanel->resetRotationAction->isEnabled());
    closeMainCanvases();
}

// Sends an angle delta with no pixel delta. sendEvent() delivers at once, so the zoom can be
// checked on the next line.
void wheel(QWidget* widget, int delta)
{
    QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(widget, &event);
}

TEST(NaviTest, WheelNotchZoomsOneStepReversedBySetting)
{
    WidgetCanvas* canvas = openMainCanvas();
    WidgetNavi navi;
    vask::CMangaSettings* settings = canvas->mangaCanvas()->GetDoc()->GetSettings();
    const uint8_t reverse = settings->m_wheel;
    for (const bool reversed : {false, true}) {
        settings->m_wheel = reversed ? 1 : 0;
        transformOf(canvas)->SetZoom(1.0);
        wheel(navi.naviMain, 120);
        const double afterUp = transformOf(canvas)->GetZoom();
        // Without the setting, a positive delta zooms out, below 1.0; with it, the zoom must not
        // fall below 1.0.
        EXPECT_EQ(afterUp < 1.0, !reversed) << afterUp;
        // Only the sign of the delta counts: -1 takes back the whole step that 120 made.
        wheel(navi.naviMain, -1);
        EXPECT_DOUBLE_EQ(transformOf(canvas)->GetZoom(), 1.0);
        // A delta of zero has no direction and must not be taken for a step either way.
        wheel(navi.naviMain, 0);
        EXPECT_DOUBLE_EQ(transformOf(canvas)->GetZoom(), 1.0);
    }
    settings->m_wheel = reverse;
    closeMainCanvases();
}

TEST(NaviTest, HoverShowsTheSlidersUnlessTheSettingKeepsThem)
{
    closeMainCanvases();
    WidgetNavi navi;
    // isHidden() reads the widget's own flag. isVisible() would be false throughout, since the
    // panel itself is never shown.
    EXPECT_TRUE(navi.naviZoom->isHidden());
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&navi, &enter);
    EXPECT_FALSE(navi.naviZoom->isHidden());
    EXPECT_FALSE(navi.naviRot->isHidden());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&navi, &leave);
    EXPECT_TRUE(navi.naviZoom->isHidden());
    EXPECT_TRUE(navi.naviRot->isHidden());

    setWindowNaviRotationShown(true);
    navi.updateRotationBar();
    EXPECT_FALSE(navi.naviRot->isHidden());
    QCoreApplication::sendEvent(&navi, &enter);
    QCoreApplication::sendEvent(&navi, &leave);
    // With the setting on, leaving the panel keeps the zoom slider as well as the rotation slider.
    EXPECT_FALSE(navi.naviZoom->isHidden());
    // The setting lives outside the panel, so it is switched off again for the tests that follow.
    setWindowNaviRotationShown(false);
    navi.updateRotationBar();
    EXPECT_TRUE(navi.naviRot->isHidden());
}

TEST(NaviTest, HiddenFollowsShowAndHideOnlyWhenUnlocked)
{
    WidgetNavi navi;
    navi.show();
    navi.hide();
    EXPECT_FALSE(navi.hidden);
    navi.locked = false;
    // The panel is already hidden, so Qt sends no hide event here; the show and hide that follow
    // are a real change of state made while unlocked.
    navi.hide();
    navi.show();
    navi.hide();
    EXPECT_TRUE(navi.hidden);
    navi.show();
    EXPECT_FALSE(navi.hidden);
}

} // namespace
