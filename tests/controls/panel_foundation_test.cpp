// The UI hub, the list scroll helpers, the small widgets and the icon
// manager; the main function of the folder's test program.
#include "_manga/pixel/global_options.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/image.h"
#include "canvas_window/tablet_application.h"
#include "controls/scroll_helpers.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"
#include "controls/ui_icon_manager.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

// The UI scale for one test, the previous one back afterwards.
class ScopedUIScale
{
public:
    // The scale is global, so the old one is read before the new one is set; the destructor puts
    // it back even when an ASSERT leaves the test early.
    explicit ScopedUIScale(double scale) : m_previous(vask::GetUIScale()) { vask::SetUIScale(scale); }
    ~ScopedUIScale() { vask::SetUIScale(m_previous); }

private:
    double m_previous;
};

// Makes a distinct, non-null pointer that may only be compared, never dereferenced, as no object
// lives there. The factor 16 keeps the addresses aligned: n = 3 gives address 48.
template <class T>
T* fakePanel(uintptr_t n)
{
    return reinterpret_cast<T*>(n * 16);
}

TEST(UIHubTest, OneHubAndEachArgumentInItsOwnField)
{
    UIHub* hub = UIHub::instance();
    ASSERT_EQ(hub, UIHub::instance());
    // The hub is shared by the whole process, so its pointers are kept here and put back at the
    // end; otherwise later code could follow the made-up addresses.
    struct Saved {
        CWindowHost* window;
        WidgetNavi* navi;
        WidgetLayer* layer;
        WidgetBrush* brush;
        WidgetBrushControl* control;
        WidgetBrushPreview* preview;
        WidgetBrushSize* size;
        WidgetColor* color;
        WidgetColorHistory* history;
        WidgetPalette* palette;
        WidgetCentral* central;
        WidgetReference* reference;
    } saved{hub->m_mainWindow,         hub->m_widgetNavi,      hub->m_widgetLayer,   hub->m_widgetBrush,
            hub->m_widgetBrushControl, hub->m_widgetBrushPreview, hub->m_widgetBrushSize, hub->m_widgetColor,
            hub->m_widgetColorHistory, hub->m_widgetPalette,   hub->m_widgetCentral, hub->m_widgetReference};
    hub->setWidgets(fakePanel<CWindowHost>(1), fakePanel<WidgetNavi>(2), fakePanel<WidgetLayer>(3),
                    fakePanel<WidgetBrush>(4), fakePanel<WidgetBrushControl>(5), fakePanel<WidgetBrushPreview>(6),
                    fakePanel<WidgetBrushSize>(7), fakePanel<WidgetColor>(8), fakePanel<WidgetColorHistory>(9),
                    fakePanel<WidgetPalette>(10), fakePanel<WidgetCentral>(11), fakePanel<WidgetReference>(12));
    // The fields are listed in the argument order of setWidgets, so entry i must hold fake pointer
    // i + 1. Two swapped assignments would show up as two wrong fields.
    const void* fields[] = {hub->m_mainWindow,         hub->m_widgetNavi,         hub->m_widgetLayer,
                            hub->m_widgetBrush,        hub->m_widgetBrushControl, hub->m_widgetBrushPreview,
                            hub->m_widgetBrushSize,    hub->m_widgetColor,        hub->m_widgetColorHistory,
                            hub->m_widgetPalette,      hub->m_widgetCentral,      hub->m_widgetReference};
    for (uintptr_t i = 0; i < 12; ++i)
        EXPECT_EQ(fields[i], fakePanel<void>(i + 1)) << "field " << i + 1;
    hub->setWidgets(saved.window, saved.navi, saved.layer, saved.brush, saved.control, saved.preview, saved.size,
                    saved.color, saved.history, saved.palette, saved.central, saved.reference);
}

// SetScrollRange takes rows and a row height, SetScrollExtent a total length. In both the maximum
// is the content minus one page, never below 0: 30 rows of 20 with a page of 300 give 600 - 300 =
// 300, while 10 rows fit and give 0. The extent form uses a single step of 10.
TEST(ScrollHelpersTest, RangesPagesAndSteps)
{
    const struct {
        bool extent;
        int count, step, page;
        int maximum, pageStep, singleStep;
    } cases[] = {
        {false, 10, 20, 300, 0, 300, 20},
        {false, 30, 20, 300, 300, 300, 20},
        {false, 0, 20, 300, 0, 300, 20},
        {true, 100, 0, 400, 0, 400, 10},
        {true, 1000, 0, 400, 600, 400, 10},
    };
    for (const auto& c : cases) {
        QScrollBar bar;
        // Starts from a range neither helper should leave behind, so a minimum of 0 shows that the
        // lower end is set too.
        bar.setRange(-5, 5);
        if (c.extent)
            SetScrollExtent(&bar, c.count, c.page);
        else
            SetScrollRange(&bar, c.count, c.step, c.page);
        EXPECT_EQ(bar.minimum(), 0);
        EXPECT_EQ(bar.maximum(), c.maximum) << c.count;
        EXPECT_EQ(bar.pageStep(), c.pageStep);
        EXPECT_EQ(bar.singleStep(), c.singleStep);
    }
    QScrollBar bar;
    SetScrollRange(&bar, 30, 20, 300);
    bar.setValue(140);
    EXPECT_EQ(GetSliderValue(&bar), 140);
}

TEST(SmallWidgetsTest, SizeHintsFollowTheUIScale)
{
    ScopedUIScale scale(2.0);
    EXPECT_EQ(QSliderHD().sizeHint(), QSize(1, 40));
    EXPECT_EQ(QSliderAlpha().sizeHint(), QSize(200, 24));
    QWidget widget;
    SetSliderMinHeight(&widget);
    EXPECT_EQ(widget.minimumHeight(), 32);
    // The icon measures 20 by 20 at normal scale and its hint doubles here, while a file that
    // cannot be loaded hints at 0 by 0.
    EXPECT_EQ(WidgetResource(QStringLiteral(":/images/icon_zoomin.png")).sizeHint(), QSize(40, 40));
    EXPECT_EQ(WidgetResource(QStringLiteral("/no/such/file.png")).sizeHint(), QSize(0, 0));
}

TEST(SmallWidgetsTest, ImageWidgetKeepsItsImageWhenGivenNone)
{
    // Declared before the widget, which receives its address, so the image is destroyed after the
    // widget.
    vask::CImage32 image(30, 20);
    WidgetImage32 widget(&image);
    EXPECT_EQ(widget.sizeHint(), QSize(30, 20));
    widget.setImage(nullptr);
    EXPECT_EQ(widget.sizeHint(), QSize(30, 20));
}

TEST(SmallWidgetsTest, ClickableLabelAnswersAnyButton)
{
    ClickableLabel label;
    QSignalSpy clicked(&label, &ClickableLabel::clicked);
    // Only presses are sent, with no release, so the signal has to come from the press itself.
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(&label, &press);
    }
    EXPECT_EQ(clicked.count(), 3);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
}

// Paths are given without suffix or extension, and the manager records the file chosen. The "_x2"
// file is taken from scale 2 upwards, so 3.0 uses it and 1.5 does not; the flag passed to
// createAction can rule it out.
TEST(IconManagerTest, HighResolutionVariantOnlyAtScaleTwo)
{
    const struct {
        double scale;
        bool allow;
        const char* path;
    } cases[] = {
        {2.0, true, ":/images/icon_zoomin_x2.png"},
        {3.0, true, ":/images/icon_zoomin_x2.png"},
        {1.5, true, ":/images/icon_zoomin.png"},
        {2.0, false, ":/images/icon_zoomin.png"},
    };
    for (const auto& c : cases) {
        ScopedUIScale scale(c.scale);
        // The action has no parent, which leaves the unique_ptr as its only owner.
        std::unique_ptr<QAction> action(createAction(QStringLiteral(":/images/icon_zoomin"), QStringLiteral("In"),
                                                     nullptr, c.allow));
        EXPECT_EQ(UIIconManager::instance()->iconPath(action.get()), QLatin1String(c.path)) << c.scale;
        EXPECT_EQ(action->text(), QStringLiteral("In"));
        EXPECT_FALSE(action->icon().isNull());
        // loadIcon is called without the flag, so the row that refuses the large file for its
        // action still expects 40 by 40 here. If the icon has no sizes, value(0) yields an invalid
        // size and the comparison fails without an index error.
        const QSize size = loadIcon(QStringLiteral(":/images/icon_zoomin")).availableSizes().value(0);
        EXPECT_EQ(size, c.scale >= 2.0 ? QSize(40, 40) : QSize(20, 20));
    }
}

TEST(IconManagerTest, TableFollowsRegistrationsAndDeletions)
{
    UIIconManager* manager = UIIconManager::instance();
    // The manager is shared by the whole process, so counts are taken relative to what is already
    // registered.
    const int before = manager->actionCount();
    auto kept = std::make_unique<QAction>(nullptr);
    auto gone = std::make_unique<QAction>(nullptr);
    manager->addAction(kept.get(), QStringLiteral(":/images/icon_zoomin"));
    // Registering the same action again replaces its path instead of adding an entry; three calls
    // therefore raise the count by two.
    manager->addAction(kept.get(), QStringLiteral(":/images/icon_zoomout"));
    manager->addAction(gone.get(), QStringLiteral(":/images/icon_reset"));
    EXPECT_EQ(manager->actionCount(), before + 2);
    EXPECT_EQ(manager->iconPath(kept.get()), QStringLiteral(":/images/icon_zoomout.png"));
    // Deleting the action is enough to remove its entry; nothing is unregistered by hand.
    gone.reset();
    EXPECT_EQ(manager->actionCount(), before + 1);
    updateIconStyle(QStringLiteral("fusion"));
    EXPECT_FALSE(kept->icon().isNull());
    updateIconStyle(QString());
}

TEST(IconManagerTest, GreyIconKeepsAlphaAndTakesTheStyleGrey)
{
    // The theme is a global setting, kept here and restored after both rounds.
    const bool dark = vask::IsDarkTheme();
    for (const bool on : {false, true}) {
        vask::SetDarkTheme(on);
        vask::CImage32 image(2, 1);
        // Half-transparent red: the alpha 0x80 must survive while the colour turns into the grey
        // of the theme, 0x80 per channel when light and 0xDC when dark.
        image.SetPixel(0, 0, vask::TPixel32{0x80FF0000u});
        image.SetPixel(1, 0, vask::TPixel32{0x00123456u});
        greyIcon(image);
        EXPECT_EQ(image.GetPixel(0, 0).m_v, on ? 0x80DCDCDCu : 0x80808080u);
        // For a fully transparent pixel only the alpha is checked, as its colour cannot be seen.
        EXPECT_EQ(image.GetPixel(1, 0).m_v >> 24, 0u);
    }
    vask::SetDarkTheme(dark);
}

} // namespace

int main(int argc, char** argv)
{
    // The application object is a TabletApplication, named as the template argument.
    return runWindowTests<TabletApplication>(argc, argv);
}
