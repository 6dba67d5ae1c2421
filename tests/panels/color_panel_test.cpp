// The colour panel and the picker widgets: swatches, channel edits, the code
// menu and the picker's writes to the brush colours, a document background
// and a layer colour; the main function of the folder's test program.
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/window_test_main.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "canvas_window/tablet_application.h"
#include "controls/small_widgets.h"
#include "controls/ui_hub.h"
#include "panels/widget_color.h"
#include "panels/widget_color_bg.h"
#include "panels/widget_color_layer.h"
#include "panels/widget_color_picker.h"
#include "panels/widget_palette.h"
#include "panels/widget_rgb_code.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

vask::CBrushEnv* env()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

// The main window's colour panel (the hub's), with the fore colour set.
WidgetColor* colorPanel(uint32_t fore)
{
    // The window host has to be set up before the hub is asked for its panel.
    theWindowHost();
    env()->SetForeColor(fore);
    return UIHub::instance()->m_widgetColor;
}

// Sends the event straight to the widget, so it arrives even when the widget is hidden. The left
// button is reported as held for all event types.
void press(QWidget* widget, int x, int y, QEvent::Type type = QEvent::MouseButtonPress)
{
    QMouseEvent event(type, QPointF(x, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Hidden widgets get their resize events only when shown: send one.
void layOut(QWidget* widget, int w, int h)
{
    // The old size has to be read before the resize, because the event carries both sizes.
    const QSize old = widget->size();
    widget->resize(w, h);
    QResizeEvent event(QSize(w, h), old);
    QApplication::sendEvent(widget, &event);
}

void click(QWidget* widget, int x, int y)
{
    press(widget, x, y);
    press(widget, x, y, QEvent::MouseButtonRelease);
}

TEST(ColorPanelTest, PasteTakesSixHexDigitsAfterAtMostOneCharacter)
{
    WidgetRGBCode* code = colorPanel(0xFF102030u)->m_info->m_rgbCode;
    struct Case {
        const char* clipboard;
        bool enabled;
        const char* text;
    };
    // One leading character of any kind is skipped, so "xa0b0c0" passes like "#a0b0c0". The
    // refused texts have five digits after the sign, a letter that is not a hex digit, and seven
    // digits after the sign. For these the menu entry is disabled and shows no code.
    const Case cases[] = {{"#a0b0c0", true, "Paste (#a0b0c0)"}, {"a0b0c0", true, "Paste (#a0b0c0)"},
                          {"xa0b0c0", true, "Paste (#a0b0c0)"}, {"#a0b0c", false, "Paste"},
                          {"a0b0cg", false, "Paste"},          {"#a0b0c0f", false, "Paste"}};
    for (const Case& c : cases) {
        // Set again each round, so a refused text can be told from one that left the previous
        // paste in place.
        env()->SetForeColor(0xFF102030u);
        QApplication::clipboard()->setText(QLatin1String(c.clipboard));
        code->prepareCodeMenu();
        EXPECT_EQ(code->m_actPaste->isEnabled(), c.enabled) << c.clipboard;
        EXPECT_EQ(code->m_actPaste->text(), QLatin1String(c.text)) << c.clipboard;
        if (c.enabled)
            code->m_actPaste->trigger();
        EXPECT_EQ(env()->GetForeColor(), c.enabled ? 0xFFA0B0C0u : 0xFF102030u) << c.clipboard;
    }
    // The last three rounds paste nothing, and setting the fore colour directly does not refresh
    // the label. It still shows the last code pasted.
    EXPECT_EQ(code->m_codeLabel->text(), QStringLiteral("#A0B0C0"));
}

TEST(ColorPanelTest, CopyPutsTheUpperCaseCode)
{
    WidgetRGBCode* code = colorPanel(0xFFFF8000u)->m_info->m_rgbCode;
    // The menu texts are made from the current colour at this call, so it has to come after the
    // colour is set.
    code->prepareCodeMenu();
    EXPECT_EQ(code->m_actCopy1->text(), QStringLiteral("Copy (FF8000)"));
    EXPECT_EQ(code->m_actCopy2->text(), QStringLiteral("Copy (#FF8000)"));
    code->m_actCopy1->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("FF8000"));
    code->m_actCopy2->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("#FF8000"));
}

TEST(ColorPanelTest, TypedChannelsClampAndOtherTextIsIgnored)
{
    WidgetColor* panel = colorPanel(0xFF102030u);
    WidgetRGBCode* code = panel->m_info->m_rgbCode;
    // 1000 is cut to 255, so green becomes FF: 0xFF102030 turns into 0xFF10FF30. The field is
    // rewritten with the value actually used. The empty red field further down changes nothing,
    // instead of counting as 0.
    code->m_editGreen->setText(QStringLiteral("1000"));
    code->onEditGreen();
    EXPECT_EQ(env()->GetForeColor(), 0xFF10FF30u);
    EXPECT_EQ(code->m_editGreen->text(), QStringLiteral("255"));
    code->m_editRed->setText(QString());
    code->onEditRed();
    EXPECT_EQ(env()->GetForeColor(), 0xFF10FF30u);
    // The picker followed the new fore colour.
    EXPECT_EQ(panel->m_picker->m_picker.GetColor() & 0xFFFFFFu, 0x10FF30u);
}

TEST(ColorPanelTest, AttachedModelModeEditsTheModelAndRunsTheCallback)
{
    // Static, so that the lambda can count without capturing it. The separate reset matters when
    // the test is run more than once in a process.
    static int calls = 0;
    calls = 0;
    vask::CColorPicker model;
    WidgetRGBCode code;
    // In mode 1 the fields edit the attached picker model instead of the brush's fore colour.
    code.m_mode = 1;
    code.m_picker = &model;
    code.m_editBlue->setText(QStringLiteral("7"));
    code.onEditBlue();
    // Without a callback the edit is dropped before it reaches the model, which stays black. The
    // same text takes effect once a callback is set.
    EXPECT_EQ(calls, 0);  // no callback: nothing changes
    EXPECT_EQ(model.GetColor(), 0xFF000000u);
    code.m_callback = [] { ++calls; };
    code.onEditBlue();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(model.GetColor(), 0xFF000007u);
    EXPECT_EQ(code.m_codeLabel->text(), QStringLiteral("#000007"));
}

TEST(ColorPanelTest, SwatchesAtScaleTwo)
{
    const double previous = vask::GetUIScale();
    // The scale has to change before the widgets are built, as they size their pictures from it:
    // the pair's 30 pixels become 60. The inner block destroys them before the old scale returns.
    vask::SetUIScale(2.0);
    {
        env()->SetForeColor(0xFF0000FFu);
        WidgetForeBG pair;
        WidgetToumei clear;
        EXPECT_EQ(pair.m_view.GetWidth(), 60);
        EXPECT_EQ(pair.sizeHint(), QSize(60, 60));
        pair.grab();
        for (int x : {0, 3})
            EXPECT_EQ(pair.m_view.GetPixel(x, 20).m_v, 0xFFFF0000u) << x;
        // The red frame covers pixels 0 to 3 at scale 2, so pixel 4 is the first to show the fore
        // colour.
        EXPECT_EQ(pair.m_view.GetPixel(4, 20).m_v, 0xFF0000FFu);
        env()->SetForeColor(0);
        clear.grab();
        // Red frame 4, grey frame 2 from the margin of 4, then 16-pixel cells.
        EXPECT_EQ(clear.m_view.GetPixel(2, 30).m_v, 0xFFFF0000u);
        // The first cell runs from 4 to 19, so columns 19 and 20 lie on either side of a cell
        // border and have different shades.
        EXPECT_EQ(clear.m_view.GetPixel(19, 10).m_v, 0xFFFFFFFFu);
        EXPECT_EQ(clear.m_view.GetPixel(20, 10).m_v, 0xFFE0E0E0u);
        // Leaves an opaque fore colour, so the transparent choice does not carry over to later
        // tests.
        env()->SetForeColor(0xFF0000FFu);
    }
    vask::SetUIScale(previous);
}

// Squeezed to its least height (as when the colour history opens below it),
// the panel still gives every channel field its own least height.
TEST(ColorPanelTest, TheLeastHeightKeepsTheChannelFieldsWhole)
{
    WidgetColor* panel = colorPanel(0xFF102030u);
    layOut(panel, vask::ScaleUI(240), panel->minimumHeight());
    // Activated from the outside in: an inner layout can only share out the height that the one
    // around it has already given.
    panel->layout()->activate();
    panel->m_info->layout()->activate();
    panel->m_info->m_rgbCode->layout()->activate();
    const WidgetRGBCode* code = panel->m_info->m_rgbCode;
    for (const QLineEdit* edit : {code->m_editRed, code->m_editGreen, code->m_editBlue})
        EXPECT_GE(edit->height(), edit->minimumSizeHint().height());
    EXPECT_GE(panel->minimumHeight(), vask::ScaleUI(90));
}

TEST(ColorPanelTest, TransparentSwatchAndForeBackClicks)
{
    WidgetColor* panel = colorPanel(0xFF112233u);
    env()->SetBackColor(0xFF445566u);
    click(panel->m_info->m_toumei, 5, 5);
    EXPECT_TRUE(env()->IsTransparentColor());
    // The first click only ends the transparent choice, the second swaps.
    click(panel->m_info->m_foreBG, 5, 5);
    EXPECT_FALSE(env()->IsTransparentColor());
    EXPECT_EQ(env()->GetForeColor(), 0xFF112233u);
    click(panel->m_info->m_foreBG, 5, 5);
    EXPECT_EQ(env()->GetForeColor(), 0xFF445566u);
    EXPECT_EQ(env()->GetBackColor(), 0xFF112233u);
}

TEST(ColorPickerWidgetTest, PressesInTheSquareSetTheForeColourAndClearTransparency)
{
    // The picker is 128 wide. Taking off 20 for the bar and 4 for the gap leaves the square
    // columns 0 to 103, so 105 falls in the gap and 103 is the square's last column.
    colorPanel(0xFF000000u);
    WidgetColorPicker picker;
    picker.resize(128, 100);
    picker.setPickerType(0);
    env()->SetForeColor(0);
    // The gap between square and bar picks nothing.
    click(&picker, 105, 50);
    EXPECT_TRUE(env()->IsTransparentColor());
    // A press without a release leaves the drag going, which the move further down continues.
    press(&picker, 103, 0);
    EXPECT_FALSE(env()->IsTransparentColor());
    const uint32_t picked = env()->GetForeColor();
    EXPECT_EQ(picked, picker.m_picker.GetColor());
    // A drag outside the widget stays on the square's edge.
    press(&picker, -30, 300, QEvent::MouseMove);
    // The point (-30, 300) is held to column 0 and row 99, the bottom left corner of the square,
    // where the colour is black.
    EXPECT_EQ(env()->GetForeColor(), 0xFF000000u);
    press(&picker, -30, 300, QEvent::MouseButtonRelease);
    EXPECT_EQ(picker.m_picker.m_boxX[0], 0);
    EXPECT_EQ(picker.m_picker.m_boxY[0], 99);
}

TEST(ColorPickerWidgetTest, ReleaseSelectsTheMatchingPaletteSwatch)
{
    colorPanel(0xFF000000u);
    WidgetPalette* palette = UIHub::instance()->m_widgetPalette;
    palette->setCurrentPalette(3);
    std::vector<PaletteEntry>& colors = palette->m_list->m_palettes[3];
    // This palette is the main window's, so the test fills it here, then empties it and goes back
    // to palette 0 at the end.
    colors.assign(3, PaletteEntry());
    colors[0].m_color = 0xFF123456u;
    colors[1].m_color = 0xFF777777u;
    colors[2].m_color = 0xFF000000u;
    WidgetColorPicker picker;
    picker.resize(128, 100);
    picker.setPickerType(0);
    // The bottom left corner picks black, and the release makes the palette look for it. Only the
    // third swatch is black, so index 2 is selected.
    click(&picker, 0, 99);
    EXPECT_EQ(palette->m_list->m_list.m_selected, 2);
    colors.clear();
    palette->setCurrentPalette(0);
}

TEST(ColorPickerWidgetTest, BackgroundPickerWritesTheCanvasDocument)
{
    WidgetCanvas* canvas = openMainCanvas();
    WidgetColorBG picker(canvas, nullptr);
    EXPECT_EQ(picker.sizeHint(), QSize(200, 170));
    picker.m_picker.SetColor(0xFFFF0000u);
    layOut(&picker, 200, 170);
    // Pure red sits at the right edge of the square. With the 20-pixel bar and the 4-pixel gap
    // taken off, the last column is 175.
    EXPECT_EQ(picker.m_picker.m_boxX[0], 200 - 20 - 4 - 1);  // searched at the first layout
    static int calls = 0;
    calls = 0;
    picker.m_callback = [] { ++calls; };
    // Row 169 is the last of 170, so this is the black corner again. The full click, press and
    // release together, runs the callback once.
    click(&picker, 0, 169);
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetBackgroundColor(), 0xFF000000u);
    EXPECT_EQ(calls, 1);
    // A picker may be built without a canvas. Layout and clicks still have to work.
    WidgetColorBG orphan(nullptr, nullptr);
    layOut(&orphan, 200, 170);
    click(&orphan, 10, 10);  // without a canvas nothing is written
    closeMainCanvases();
}

TEST(ColorPickerWidgetTest, LayerPickerFollowsAndWritesTheCurrentLayer)
{
    WidgetCanvas* canvas = openMainCanvas();
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    vask::CMangaLayer* layer = doc->GetLayer(doc->GetCurrentIndex());
    layer->GetProp().m_color = 0xFFFF0000u;
    WidgetColorLayer picker;
    layOut(&picker, 128, 100);
    picker.updateColor();
    // updateColor took the layer's red into the picker, and red has its hue at row 0 of the bar.
    EXPECT_EQ(picker.m_picker.m_hueRow[0], 0);
    click(&picker, 0, 99);
    EXPECT_EQ(layer->GetProp().m_color, 0xFF000000u);
    closeMainCanvases();
    // Without a canvas nothing is read or written.
    picker.m_picker.SetColor(0xFF00FF00u);
    picker.updateColor();
    EXPECT_EQ(picker.m_picker.GetColor(), 0xFF00FF00u);
}

} // namespace

// Runs under TabletApplication, named here in place of the application type that runWindowTests
// uses by default.
int main(int argc, char** argv)
{
    return runWindowTests<TabletApplication>(argc, argv);
}
