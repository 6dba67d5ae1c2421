// test-program: own (makes its own Qt application object, one per process)
#include "_manga/ruler/symmetry_ruler.h"
#include "_manga/core/ui_scale.h"
#include "app/main_window.h"
#include "_manga/brush/brush_info.h"
#include "_manga/engine/manga_canvas.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "host/app_context.h"
#include "panels/widget_brush_size.h"
#include "controls/small_widgets.h"
#include "controls/ui_icon_manager.h"
#include "panels/widget_grad.h"
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/image/qt_bridge.h"

#include "tests/app/kept_preferences.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/reference_image.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QFont>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QWidgetAction>
#include <QResizeEvent>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Collects the object names of the option bars that are showing. The search stops at direct
// children of the window, and the tools bar and undo bar are left out because they are no tool's
// options. isHidden() reads each bar's own hidden flag, while isVisible() would also need the
// window itself to be on screen.
QStringList shownOptionBars(MainWindow& window)
{
    QStringList names;
    for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isHidden() && bar != window.toolBar && bar != window.undoBar)
            names << bar->objectName();
    }
    return names;
}

// The order is part of the contract: one test compares this list entry by entry with the brush
// bar, where these eleven actions sit at positions 1 to 11, behind the "Snap" caption at 0 and
// before a separator at 12. Change the bar and this list together.
std::vector<QAction*> snapButtons(const MainWindow& w)
{
    return {w.snapOff,    w.snapPara,  w.snapXY,   w.snapFour,  w.snapRadial, w.snapCircle,
            w.snapCurve, w.snap3D,    w.snapGrid, w.snapGuide, w.snapSetting};
}

// Every icon the tools bar, the undo bar and the snap buttons ask for.
std::vector<QAction*> iconActions(const MainWindow& w)
{
    // Starts as a copy of the tool actions, so Liquify is included although it has no button on
    // the tools bar.
    std::vector<QAction*> actions(std::begin(w.toolActions), std::end(w.toolActions));
    for (QAction* snap : snapButtons(w))
        actions.push_back(snap);
    // Undo and redo are held as tool buttons, not as actions, so the action carrying the icon has
    // to be fetched from each button.
    actions.push_back(w.undoUndo->defaultAction());
    actions.push_back(w.undoRedo->defaultAction());
    return actions;
}

// Sets the UI scale for one scope. The scale is state of the whole process, so a test that left it
// changed would alter the sizes in later tests. Declare the guard before the window: the window is
// then built at the new scale and destroyed before the scale goes back.
class ScaleGuard {
public:
    explicit ScaleGuard(double scale) { vask::SetUIScale(scale); }
    // Goes back to the fixed value 1.0, not to the scale found on entry, so an inner guard would
    // also end the effect of an outer one.
    ~ScaleGuard() { vask::SetUIScale(1.0); }
};

} // namespace

TEST(ToolBarsTest, StartShowsTheBrushWithItsBarAndSnapOff)
{
    MainWindow window;
    window.show();
    // The loop compares each action's state with "is this index 0", so it fails on a missing check
    // mark as well as on a second one.
    for (int index = 0; index < MainWindow::kToolCount; ++index)
        EXPECT_EQ(window.toolActions[index]->isChecked(), index == 0) << index;
    EXPECT_EQ(window.toolBarArea(window.toolBar), Qt::LeftToolBarArea);
    EXPECT_EQ(window.toolBarArea(window.undoBar), Qt::TopToolBarArea);
    EXPECT_FALSE(window.undoBar->isHidden());
    EXPECT_EQ(shownOptionBars(window), QStringList(QStringLiteral("BrushBar")));
    // The same one-of-many check for the snap buttons. "Snap Setting" is in the list too and
    // passes as unchecked; the next expectation adds that it cannot be checked at all.
    for (QAction* snap : snapButtons(window))
        EXPECT_EQ(snap->isChecked(), snap == window.snapOff) << snap->toolTip().toStdString();
    EXPECT_FALSE(window.snapSetting->isCheckable());
    EXPECT_EQ(window.snapOff->toolTip(), QStringLiteral("Snap Off"));
    EXPECT_EQ(window.snap3D->toolTip(), QStringLiteral("3D Perspective Snap"));
    EXPECT_EQ(window.undoUndo->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(window.undoRedo->toolTip(), QStringLiteral("Redo"));
    EXPECT_EQ(window.undoUndo->objectName(), QStringLiteral("UndoUndo"));
    EXPECT_EQ(window.undoRedo->objectName(), QStringLiteral("UndoRedo"));

    // Tool 18 has nothing to set, so the bar with just a caption takes the place of the brush bar.
    // Tool 1 then brings back the same BrushBar that tool 0 shows, so two tools share one bar.
    window.setTool(18);
    EXPECT_EQ(shownOptionBars(window), QStringList(QStringLiteral("NullBar")));
    QLabel* caption = window.nullBar->findChild<QLabel*>();
    // Has to be an ASSERT: the next line dereferences the pointer, and findChild gives null when
    // the bar holds no label.
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("No Option"));
    window.setTool(1);
    EXPECT_EQ(shownOptionBars(window), QStringList(QStringLiteral("BrushBar")));
}

TEST(ToolBarsTest, BarsCarryUniqueFixedNames)
{
    MainWindow window;
    QStringList names;
    // findChildren lists children in the order the parent holds them, so the comparison pins the
    // order of the bars as well as their names. QMainWindow's saveState and restoreState recognise
    // tool bars by object name, which is why a name must be unique and must not change.
    for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        names << bar->objectName();
    const QStringList expected{"ToolBar",     "UndoBar",      "BrushBar", "DotBar",   "FillBar",    "FillLassoBar",
                               "BucketBar",   "WandBar",      "GradBar",  "MoveBar",  "DivideBar",  "SelectBar",
                               "SelectPenBar", "TextBar",     "SpoitBar", "LiquifyBar", "PathBar", "NullBar"};
    EXPECT_EQ(names, expected);
}

TEST(ToolBarsTest, ToolBarHoldsEighteenToolsInSixGroupsWithoutLiquify)
{
    MainWindow window;
    // Flattens the bar into one string with "|" for each separator, so order, grouping and tool
    // tips are all checked by a single comparison. The groups hold 3, 1, 4, 5, 3 and 2 tools, 18
    // together.
    QStringList layout;
    for (QAction* action : window.toolBar->actions())
        layout << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    EXPECT_EQ(layout.join(QLatin1Char(',')),
              QStringLiteral("Brush Tool,Eraser Tool,Dot Brush Tool,|,Move Tool,|,Fill Tool,Lasso Fill,Bucket Tool,"
                             "Gradient Tool,|,Select Tool,Lasso Tool,MagicWand Tool,SelectPen Tool,SelectEraser Tool,|,"
                             "Text Tool,Operation Tool,Divide Tool,|,Eyedropper Tool,Hand Tool"));
    // Liquify keeps its place at index 3 of the action array although the bar above does not list
    // it, so positions on the bar cannot be used as tool indexes.
    EXPECT_EQ(window.toolActions[3]->toolTip(), QStringLiteral("Liquify Tool"));
    // The actions carry no text, so the tool tip and the equal status tip are what names a tool to
    // the user.
    for (QAction* action : window.toolActions) {
        EXPECT_TRUE(action->text().isEmpty());
        EXPECT_EQ(action->statusTip(), action->toolTip());
    }
    // Triggering the action that has no button must still take the check mark away from the brush,
    // so it takes part in the same exclusive choice as the others.
    window.toolActions[3]->trigger();
    for (int index = 0; index < MainWindow::kToolCount; ++index)
        EXPECT_EQ(window.toolActions[index]->isChecked(), index == 3) << index;
}

TEST(ToolBarsTest, SizesAndIconFilesFollowTheUiScale)
{
    // The base sizes are 24 for tool icons, 18 for option bar icons and 4 for the caption margin.
    // Fractions go up, not to the nearest number: 18 * 1.9 is 34.2 and the table wants 35. The
    // double-size picture files begin at scale 2.0; 1.9 still uses the plain ones.
    const struct {
        double scale;
        int toolIcon;
        int brushIcon;
        int margin;
        bool doubleSize;
    } cases[] = {
        {1.0, 24, 18, 4, false}, {1.25, 30, 23, 5, false}, {1.5, 36, 27, 6, false},
        {1.9, 46, 35, 8, false}, {2.0, 48, 36, 8, true},
    };
    for (const auto& c : cases) {
        // Must come before the window, since the sizes under test are those a window gets when it
        // is built. Each pass makes a new window for the same reason.
        ScaleGuard scale(c.scale);
        MainWindow window;
        EXPECT_EQ(window.toolBar->iconSize(), QSize(c.toolIcon, c.toolIcon)) << c.scale;
        EXPECT_EQ(window.brushBar->iconSize(), QSize(c.brushIcon, c.brushIcon)) << c.scale;
        EXPECT_EQ(window.selectPenBar->iconSize(), QSize(c.brushIcon, c.brushIcon)) << c.scale;
        // findChild returns the first label it meets on the bar, which has to be the snap caption;
        // the text check below makes sure the margin is read from the right label.
        QLabel* snapCaption = window.brushBar->findChild<QLabel*>();
        ASSERT_NE(snapCaption, nullptr);
        EXPECT_EQ(snapCaption->text(), QStringLiteral("Snap"));
        EXPECT_EQ(snapCaption->margin(), c.margin) << c.scale;
        for (QAction* action : iconActions(window)) {
            // The path is taken from the icon manager for the action, so this checks both that the
            // right variant was picked by its "_x2.png" ending and that such a picture really
            // exists.
            const QString path = UIIconManager::instance()->iconPath(action);
            EXPECT_EQ(path.endsWith(QLatin1String("_x2.png")), c.doubleSize) << path.toStdString();
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
}

// The start window's top line (undo bar and brush bar) as drawn at UI scale
// 1 and 2, against the committed pictures.
TEST(ToolBarsTest, StartTopLineLooksAsItDid)
{
    // The pictures can match only if text is drawn with the same fonts on every machine, so
    // without the pinned fonts the test stops here.
    ASSERT_TRUE(vask::LoadPinnedFonts());
    // The application font is shared by the whole process. It is saved before the loop and set
    // again after it, so that later tests do not measure widgets with this test's font.
    const QFont appFont = QApplication::font();
    for (const double scaleValue : {1.0, 2.0}) {
        // ScaleUI below works with the current scale, so the guard has to be set before the font
        // size and the window size are computed.
        ScaleGuard scale(scaleValue);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(vask::ScaleUI(11));
        // Hinting moves glyph outlines to the pixel grid in ways that depend on the font engine's
        // settings; without it the text is drawn more alike from one system to another.
        font.setHintingPreference(QFont::PreferNoHinting);
        QApplication::setFont(font);
        MainWindow window;
        window.tabletApi = 0;
        window.setPalette(QApplication::style()->standardPalette());
        window.setWindowState(Qt::WindowNoState);  // a first start maximises
        window.resize(vask::ScaleUI(1200), vask::ScaleUI(600));
        window.show();
        // Lets the pending show and layout events run first. The bar geometries read next would
        // otherwise not be the final ones.
        QCoreApplication::processEvents();
        // Both bars are children of the window, so their geometries share its coordinates and the
        // united rectangle can be handed straight to grab().
        const QRect line = window.undoBar->geometry().united(window.brushBar->geometry());
        // The picture name carries the scale, giving top_line_s1 and top_line_s2. The last
        // argument is a two-hundredth of the strip's pixel count, so it grows with the picture: a
        // strip of 1200 by 40 has 48000 pixels and passes 240.
        compareWithReference(window.grab(line).toImage(), "tests/app/reference",
                             QStringLiteral("top_line_s%1").arg(static_cast<int>(scaleValue)),
                             line.width() * line.height() / 200);
    }
    QApplication::setFont(appFont);
}

TEST(ToolBarsTest, SnapButtonsFollowTheSnapCaptionOnBrushBarOnly)
{
    MainWindow window;
    const QList<QAction*> onBar = window.brushBar->actions();
    // Guards the indexing below: position 12 is the highest one read, so 13 entries are the least
    // the bar may have.
    ASSERT_GE(onBar.size(), 13);
    EXPECT_TRUE(onBar[12]->isSeparator());
    const std::vector<QAction*> snaps = snapButtons(window);
    // The + 1 steps over the caption at position 0. Pointers are compared, so the bar must hold
    // the window's own actions and not copies with the same look.
    for (size_t i = 0; i < snaps.size(); ++i)
        EXPECT_EQ(onBar[static_cast<int>(i) + 1], snaps[i]) << i;
    // A sample of four bars. The select pen bar is not among them because it does show snap
    // buttons, as its row in the layout table further down lists.
    for (QToolBar* bar : {window.dotBar, window.fillBar, window.selectBar, window.nullBar})
        EXPECT_FALSE(bar->actions().contains(window.snapOff)) << bar->objectName().toStdString();
}

TEST(ToolBarsTest, PercentComboListsTenStepsAndShowsEighty)
{
    QComboBox box;
    fillPercentCombo(&box);
    // Stops the test if the count differs, as the indexes below rely on it. Entry i reads 100 - 10
    // * i, so entry 4 is "60" and entry 9 is "10".
    ASSERT_EQ(box.count(), 10);
    EXPECT_EQ(box.itemText(0), QStringLiteral("100"));
    EXPECT_EQ(box.itemText(9), QStringLiteral("10"));
    EXPECT_EQ(box.itemText(4), QStringLiteral("60"));
    // The shown text and the current index differ on purpose. In an editable box the line can hold
    // text that was never picked from the list, so "80" is displayed while the index is still 0.
    // Code that wants the value must read the text.
    EXPECT_EQ(box.currentText(), QStringLiteral("80"));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(box.isEditable());
    // An editable combo box normally gets a completer that fills in a matching entry while one
    // types; with none, typing "5" stays "5" and does not become "50".
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.maxVisibleItems(), 20);
}

TEST(SymmetryPresetsTest, CombosListThePresetNamesAndStartDisabled)
{
    MainWindow window;
    QComboBox brush;
    QComboBox shape;
    // Both fill methods work on any combo box given to them, so the test passes loose boxes and
    // leaves the window's own ones alone.
    window.initSymmetryCombo(&brush);
    window.initShapeSymmetryCombo(&shape);
    ASSERT_EQ(brush.count(), 18);
    ASSERT_EQ(shape.count(), 13);
    for (QComboBox* box : {&brush, &shape}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->currentText(), QStringLiteral("Bilateral"));
        // Without a focus policy the box cannot take the keyboard focus when it is clicked.
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(brush.itemText(2), QStringLiteral("Line"));
    EXPECT_EQ(brush.itemText(4), QStringLiteral("Rotate 2 (Mirror)"));
    EXPECT_EQ(brush.itemText(12), QStringLiteral("Rotate 6 (Mirror)"));
    EXPECT_EQ(brush.itemText(14), QStringLiteral("Tile 3x3"));
    EXPECT_EQ(brush.itemText(16), QStringLiteral("2x2  (Half Drop)"));
    EXPECT_EQ(brush.itemText(17), QStringLiteral("4x4  (Half Drop)"));
    // The shape list must be the first 13 entries of the brush list, in the same order. The five
    // tiling entries, 13 to 17, exist for the brush alone. The presets are laid out the same way,
    // so one index means the same symmetry in both lists.
    for (int i = 0; i < shape.count(); ++i)
        EXPECT_EQ(shape.itemText(i), brush.itemText(i)) << i;
}

TEST(SymmetryPresetsTest, PresetsHoldTheRulerOfEachName)
{
    MainWindow window;
    // Row i belongs to entry i of the combo box. Rows 0 to 2 mirror along different axes, 3 to 12
    // rotate and 13 to 17 tile. For a rotation the divisions are 2 + (i - 3) / 2 and odd steps are
    // mirrored: row 12 gives 2 + 9 / 2 = 6 with the mirror on, which is "Rotate 6 (Mirror)".
    // Fields a mode has no use for must still hold their defaults.
    const struct {
        int32_t mode;
        int32_t axis;
        int32_t divisions;
        int mirrored;
        int32_t tiles;
        int staggered;
    } rows[] = {
        {1, 0, 2, 0, 2, 0}, {1, 1, 2, 0, 2, 0}, {1, 2, 2, 0, 2, 0}, {2, 0, 2, 0, 2, 0}, {2, 0, 2, 1, 2, 0},
        {2, 0, 3, 0, 2, 0}, {2, 0, 3, 1, 2, 0}, {2, 0, 4, 0, 2, 0}, {2, 0, 4, 1, 2, 0}, {2, 0, 5, 0, 2, 0},
        {2, 0, 5, 1, 2, 0}, {2, 0, 6, 0, 2, 0}, {2, 0, 6, 1, 2, 0}, {3, 0, 2, 0, 2, 0}, {3, 0, 2, 0, 3, 0},
        {3, 0, 2, 0, 4, 0}, {3, 0, 2, 0, 2, 1}, {3, 0, 2, 0, 4, 1},
    };
    // The sizes are asserted first because the loop indexes both lists without further checks.
    ASSERT_EQ(window.symmetryPresets.size(), 18u);
    ASSERT_EQ(window.shapeSymmetryPresets.size(), 13u);
    for (size_t i = 0; i < 18; ++i) {
        const vask::CSymmetryRuler& r = window.symmetryPresets[i];
        EXPECT_EQ(r.m_mode, rows[i].mode) << i;
        EXPECT_EQ(r.m_axis, rows[i].axis) << i;
        EXPECT_EQ(r.m_divisions, rows[i].divisions) << i;
        EXPECT_EQ(r.m_mirrored, rows[i].mirrored) << i;
        EXPECT_EQ(r.m_tilesX, rows[i].tiles) << i;
        EXPECT_EQ(r.m_tilesY, rows[i].tiles) << i;
        EXPECT_EQ(r.m_staggered, rows[i].staggered) << i;
        // The shape list ends after 13 entries, so the tiling rows are compared for the brush
        // alone.
        if (i < 13) {
            EXPECT_EQ(window.shapeSymmetryPresets[i].m_mode, r.m_mode) << i;
            EXPECT_EQ(window.shapeSymmetryPresets[i].m_divisions, r.m_divisions) << i;
            EXPECT_EQ(window.shapeSymmetryPresets[i].m_mirrored, r.m_mirrored) << i;
            EXPECT_EQ(window.shapeSymmetryPresets[i].m_axis, r.m_axis) << i;
        }
    }
}

// One line per bar entry: "|" a separator, otherwise the widget's class,
// text and enabled state ("-" when disabled).
QStringList barLayout(QToolBar* bar, int skip)
{
    QStringList layout;
    const QList<QAction*> actions = bar->actions();
    // skip drops that many leading entries, so a test can leave out a part of the bar that is
    // covered elsewhere.
    for (int i = skip; i < actions.size(); ++i) {
        if (actions[i]->isSeparator()) {
            layout << QStringLiteral("|");
            continue;
        }
        // For an action added as a plain button this is the tool button the bar made for it; for
        // an added widget it is the widget itself.
        QWidget* w = bar->widgetForAction(actions[i]);
        QString text;
        // QToolBar::addWidget wraps a widget in a QWidgetAction, so a failed cast means a plain
        // action, and that is described by its tool tip. The casts after it find the widget's
        // kind; a widget of none of these kinds comes out as "spacer", so a new kind needs its own
        // branch to be told apart.
        if (qobject_cast<QWidgetAction*>(actions[i]) == nullptr)
            text = QStringLiteral("action:") + actions[i]->toolTip() +
                   (actions[i]->isChecked() ? QStringLiteral("[x]") : QString());
        else if (auto* radio = qobject_cast<QRadioButton*>(w))
            text = QStringLiteral("radio:") + radio->text() + (radio->isChecked() ? QStringLiteral("[x]") : QString());
        else if (auto* spin = qobject_cast<QSpinBox*>(w))
            text = QStringLiteral("spin:%1..%2=%3").arg(spin->minimum()).arg(spin->maximum()).arg(spin->value());
        else if (qobject_cast<WidgetGrad*>(w) != nullptr)
            text = QStringLiteral("gradient");
        else if (auto* check = qobject_cast<QCheckBox*>(w))
            text = check->text() + (check->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            text = QStringLiteral("combo:") + combo->currentText();
        else if (auto* label = qobject_cast<QLabel*>(w))
            text = label->text();
        else if (auto* button = qobject_cast<QPushButton*>(w))
            text = QStringLiteral("button:") + button->text();
        else if (auto* slider = qobject_cast<QSlider*>(w))
            text = QStringLiteral("slider:%1..%2=%3").arg(slider->minimum()).arg(slider->maximum()).arg(slider->value());
        else
            text = QStringLiteral("spacer");
        // The widget's own state is preferred, since it is what the user meets; the action is
        // asked only when the bar has no widget for it.
        const bool enabled = w != nullptr ? w->isEnabled() : actions[i]->isEnabled();
        layout << (enabled ? text : QStringLiteral("-") + text);
    }
    return layout;
}

TEST(PaintOptionBarsTest, BarsHoldTheirWidgetsInOrderWithTheirStartStates)
{
    MainWindow window;
    // Each layout string is the joined output of barLayout, so any change in order, text, range,
    // start value or enabled state shows up as one differing string. The brush bar skips 12
    // entries, the caption and the eleven snap actions, and so starts with the separator behind
    // them.
    const struct {
        QToolBar* bar;
        int skip;
        const char* layout;
    } cases[] = {
        {window.brushBar, 12,
         "|;Shape[ ];-combo:Line;|;-Select From Center[ ];|;-RoundCorner[ ];-combo:80;%;|;Symmetry[ ];"
         "-combo:Bilateral;-button:Specify Center;|;Anti-aliasing (Global)[x];|;Stabilizer (Global);combo:2;|;"
         "-Soft Edge[ ];|;Zero Pressure on Both Ends[ ]"},
        {window.dotBar, 0,
         "Shape[ ];-combo:Line;|;combo:1;pixel;|;Opacity;slider:3..255=255;100%;|;Anti-aliasing[ ];|;Symmetry[ ];"
         "-combo:Bilateral;-button:Specify Center"},
        {window.fillBar, 0,
         "combo:Rectangle;|;-Snap to grid[ ];|;Symmetry[ ];-combo:Bilateral;-button:Specify Center;|;"
         "Anti-aliasing[x];|;RoundCorner[ ];combo:80;%;|;Select From Center[ ];Constrain Proportions[ ];|;"
         "Opacity;slider:3..255=255;100%;spacer"},
        {window.fillLassoBar, 0,
         "Closed Area[ ];combo:Transparent/White;|;Reference;combo:Canvas;|;Tolerance;slider:1..254=1;1;|;"
         "Anti-aliasing[x];|;Expand;combo:0;pixel;|;Opacity;slider:3..255=255;100%;|;"
         "Do not fill narrow areas[x];|;Close the gap[ ];-combo:+;spacer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(barLayout(c.bar, c.skip).join(QLatin1Char(';')).toStdString(), c.layout)
            << c.bar->objectName().toStdString();
    // Entries 0 to 40 count in ones, which makes 41, and the six after them go from 50 to 100 in
    // tens: 47 in all. From entry 41 on the index is no longer the strength.
    ASSERT_EQ(window.barBrushCorrection->count(), 47);
    EXPECT_EQ(window.barBrushCorrection->itemText(40), QStringLiteral("40"));
    EXPECT_EQ(window.barBrushCorrection->itemText(41), QStringLiteral("50"));
    EXPECT_EQ(window.barBrushCorrection->itemText(46), QStringLiteral("100"));
    EXPECT_EQ(window.barBrushType->count(), 9);
    EXPECT_EQ(window.barBrushType->itemText(6), QStringLiteral("Circle"));
    // Seven entries from -3 to 3, so the middle index 3 is the "0" seen in the layout above.
    EXPECT_EQ(window.barFillLassoExpand->count(), 7);
    EXPECT_EQ(window.barFillLassoExpand->currentIndex(), 3);
    EXPECT_EQ(window.barFillSymmetryKind->count(), 13);
    // A null QIcon has the cache key 0, so this tells whether the entry has an icon at all.
    EXPECT_EQ(window.barFillType->itemIcon(1).cacheKey() != 0, true);
}

TEST(PaintOptionBarsTest, BrushAndDotBarsKeepShapeAndSymmetryInStep)
{
    MainWindow window;
    // click() acts as the user would: it toggles the box and emits clicked(), which setChecked()
    // does not. The two bars show one common choice, so the change has to turn up on the dot bar
    // too, and with it the type list on both bars becomes available.
    window.barBrushShape->click();
    EXPECT_TRUE(window.barDotShape->isChecked());
    EXPECT_TRUE(window.barBrushType->isEnabled());
    EXPECT_TRUE(window.barDotType->isEnabled());
    window.barDotType->setCurrentIndex(6);
    EXPECT_EQ(window.barBrushType->currentIndex(), 6);
    // The same in the other direction: switching off on the dot bar must reach the brush bar.
    window.barDotShape->click();
    EXPECT_FALSE(window.barBrushShape->isChecked());
    EXPECT_FALSE(window.barBrushType->isEnabled());

    window.barBrushSymmetry->click();
    EXPECT_TRUE(window.barDotSymmetry->isChecked());
    EXPECT_TRUE(window.barDotSymmetryKind->isEnabled());
    EXPECT_TRUE(window.barBrushSymmetryCenter->isEnabled());
    // The shared brush symmetry changes at the click itself, with no readOptionBars() in between.
    EXPECT_EQ(vask::GetBrushSymmetry().m_mode, vask::kSymmetryMirror);
    // Entry 13 is the first tiling preset. Tiling leaves no centre to place, so "Specify Center"
    // goes grey although symmetry is still on.
    window.barBrushSymmetryKind->setCurrentIndex(13);
    EXPECT_EQ(window.barDotSymmetryKind->currentIndex(), 13);
    EXPECT_FALSE(window.barBrushSymmetryCenter->isEnabled());
    EXPECT_TRUE(vask::GetBrushSymmetry().IsTiling());
    // Entry 4 is "Rotate 2 (Mirror)", hence 2 divisions and the mirror flag. Choosing it on the
    // dot bar also checks that the centre button comes back when tiling is left.
    window.barDotSymmetryKind->setCurrentIndex(4);
    EXPECT_TRUE(window.barDotSymmetryCenter->isEnabled());
    EXPECT_EQ(vask::GetBrushSymmetry().m_divisions, 2);
    EXPECT_EQ(vask::GetBrushSymmetry().m_mirrored, 1);
    // Switches symmetry off through the other bar than the one that switched it on. It also leaves
    // the process-wide brush symmetry off for the tests that follow.
    window.barDotSymmetry->click();
    EXPECT_TRUE(vask::GetBrushSymmetry().IsOff());
    EXPECT_FALSE(window.barBrushSymmetry->isChecked());
    EXPECT_FALSE(window.barBrushSymmetryKind->isEnabled());
    EXPECT_FALSE(window.barBrushSymmetryCenter->isEnabled());

    // The fill bar drives a symmetry of its own, read through GetShapeSymmetry(). Entry 12 is
    // "Rotate 6 (Mirror)", so 6 divisions are expected.
    window.barFillSymmetry->click();
    window.barFillSymmetryKind->setCurrentIndex(12);
    EXPECT_EQ(vask::GetShapeSymmetry().m_divisions, 6);
    EXPECT_TRUE(window.barFillSymmetryCenter->isEnabled());
    window.barFillSymmetry->click();
    EXPECT_TRUE(vask::GetShapeSymmetry().IsOff());
}

TEST(PaintOptionBarsTest, ValueLabelsFollowTheirSliders)
{
    MainWindow window;
    // The slider's range is 3 to 255, so 0 is raised to 3 and the dot opacity cannot be set to
    // nothing at all.
    window.barDotAlpha->setValue(0);
    EXPECT_EQ(window.barDotAlpha->value(), 3);
    window.barDotAlpha->setValue(255);
    // 128 of 255 is 50.2 percent, and the label shows it as a whole number.
    window.barFillAlpha->setValue(128);
    EXPECT_EQ(window.barFillAlphaLabel->text(), QStringLiteral("50 %"));
    window.barFillLassoTolerance->setValue(300);
    EXPECT_EQ(window.barFillLassoToleranceLabel->text(), QStringLiteral("254"));
    // The lasso fill options are grey until "Closed Area" is on and the bars have been read.
    // Without these two steps the clicks below would do nothing, since click() has no effect on a
    // disabled button.
    window.barFillLassoClosed->setChecked(true);
    window.readOptionBars();
    window.barFillLassoLeak->click();
    EXPECT_TRUE(window.barFillLassoLeakLevel->isEnabled());
    window.barFillLassoLeak->click();
    EXPECT_FALSE(window.barFillLassoLeakLevel->isEnabled());
}

TEST(ToolOptionBarsTest, BarsHoldTheirWidgetsInOrderWithTheirStartStates)
{
    MainWindow window;
    // The snap commands decide when "Snap Setting" is enabled.
    window.snapSetting->setEnabled(false);
    const struct {
        QToolBar* bar;
        const char* layout;
    } cases[] = {
        {window.bucketBar,
         "Reference;combo:Canvas;|;Tolerance;slider:1..254=1;1;|;Bucket Erase[ ];|;Anti-aliasing[x];|;Expand;combo:0;"
         "pixel;|;Close the gap[ ];-combo:+"},
        {window.wandBar,
         "Reference;combo:Canvas;|;Tolerance;slider:1..254=1;1;|;Anti-aliasing[x];|;Expand;combo:0;pixel;|;"
         "Close the gap[ ];-combo:+;|;-button:Deselect"},
        {window.gradBar,
         "Type;combo:Foreground-Background;|;Shape;combo:Linear;|;Spread;combo:Standard;|;gradient;|;"
         "-Snap to grid[ ]"},
        {window.moveBar,
         "Determine by Each Drag[ ];-button:Determine Position;|;Select a layer at the clicked point[ ];|;Move 1px;"
         "-action:Move layer 1px to the left;-action:Move layer up 1px;-action:Move layer down 1px;"
         "-action:Move layer 1px to the right;10 px[ ]"},
        {window.divideBar,
         "Kerning;spin:1..100=2;combo:mm;|;Leading;spin:1..100=6;combo:mm;|;-button:Add Koma Material;"
         "-button:Koma Division"},
        {window.selectBar,
         "combo:Rectangle;|;action:New[x];action:Add;action:Sub;action:Common;|;-Snap to grid[ ];Anti-aliasing[x];|;"
         "RoundCorner[ ];combo:80;%;|;Select From Center[ ];Constrain Proportions[ ];|;-button:Deselect;|;"
         "-button:Transform;-button:Free Transform;-button:Mesh Transform"},
        {window.selectPenBar,
         "Snap;action:Snap Off[x];action:Parallel Snap;action:Crisscross Snap;action:Vanishing Point Snap;"
         "action:Radial Snap;action:Circle Snap;action:Curve Snap;action:3D Perspective Snap;-action:Snap Setting;|;"
         "Anti-aliasing[x];|;-button:Deselect"},
        {window.textBar, "Anti-aliasing[x]"},
        {window.spoitBar,
         "Reference;combo:Canvas;|;Ignore Layer Color[ ];|;Ignore Draft Layer[ ];|;Get Transparent Color[ ];|;"
         "Eyedropper when Dragging[ ];|;Averaging;combo:None"},
        {window.liquifyBar,
         "action:Expansion[x];action:Contraction;action:Push;action:Rotate Right;action:Rotate Left;|;Strength;"
         "slider:1..100=50;50;|;Fixed per Stroke[ ];-button:Fix"},
        {window.pathBar, "radio:Select Vertices/Objects[x];radio:Select Layers;|;Ignore Draft Layer[x]"},
        {window.nullBar, "No Option"},
    };
    // All bars are listed from their first entry here, so the select pen bar's own set of snap
    // buttons is included, with "Snap Setting" greyed by the line at the top of the test.
    for (const auto& c : cases)
        EXPECT_EQ(barLayout(c.bar, 0).join(QLatin1Char(';')).toStdString(), c.layout)
            << c.bar->objectName().toStdString();
    EXPECT_EQ(window.barBucketExpand->count(), 7);
    EXPECT_EQ(window.barBucketExpand->itemText(0), QStringLiteral("-3"));
    EXPECT_EQ(window.barSpoitAverage->itemText(2), QStringLiteral("5 * 5 px Average"));
    EXPECT_EQ(window.barGradType->itemText(3), QStringLiteral("Custom"));
    EXPECT_EQ(window.barSelectType->count(), 4);
    EXPECT_EQ(window.barSelectType->itemIcon(2).cacheKey() != 0, true);
    // Focus differs by widget: the anti-aliasing box refuses the keyboard focus, while the gap
    // level list and the eyedropper's draft box accept it. A change that gives all bar widgets one
    // policy fails here.
    EXPECT_EQ(window.barBucketAA->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(window.barBucketLeakLevel->focusPolicy(), Qt::NoFocus);
    EXPECT_NE(window.barSpoitIgnoreDraft->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(window.selectPenBar->actions().contains(window.snapGrid));
    // These icons are looked for by name in the built-in resources, in plain and double size,
    // because a missing resource file gives an empty icon at run time and no build error.
    for (const char* icon : {"move_left", "select_and", "tool_select_polygon", "tool_liquify_push",
                             "tool_liquify_left", "tool_select_ellipse"}) {
        for (const char* suffix : {".png", "_x2.png"})
            EXPECT_TRUE(QFile::exists(QStringLiteral(":/images/") + QLatin1String(icon) + QLatin1String(suffix)))
                << icon << suffix;
    }
}

TEST(ToolOptionBarsTest, SlotsKeepLabelsAndOneOfEachChoice)
{
    MainWindow window;
    window.barBucketTolerance->setValue(0);
    EXPECT_EQ(window.barBucketTolerance->value(), 1);
    window.barWandTolerance->setValue(254);
    EXPECT_EQ(window.barWandToleranceLabel->text(), QStringLiteral("254"));
    window.barLiquifyValue->setValue(77);
    EXPECT_EQ(window.barLiquifyValueLabel->text(), QStringLiteral("77"));
    window.barLiquifyValue->setValue(500);
    EXPECT_EQ(window.barLiquifyValueLabel->text(), QStringLiteral("100"));

    // The level is chosen while its list is still disabled and must survive the gap box going on
    // and off: the box changes whether the list can be used, not what it holds.
    window.barBucketLeakLevel->setCurrentIndex(3);
    window.barBucketLeak->click();
    EXPECT_TRUE(window.barBucketLeakLevel->isEnabled());
    window.barBucketLeak->click();
    EXPECT_FALSE(window.barBucketLeakLevel->isEnabled());
    EXPECT_EQ(window.barBucketLeakLevel->currentIndex(), 3);

    // The action writes the select mode into the shared brush settings at once, without a read of
    // the bars.
    window.barSelectSub->trigger();
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->m_selectMode, 2);
    // A second trigger of the chosen action must not clear it. One of the four modes stays checked
    // at all times, as with radio buttons.
    window.barSelectSub->trigger();
    for (QAction* op : {window.barSelectNew, window.barSelectAdd, window.barSelectSub, window.barSelectAnd})
        EXPECT_EQ(op->isChecked(), op == window.barSelectSub) << op->toolTip().toStdString();
    window.barLiquify3->trigger();
    for (QAction* mode : {window.barLiquify0, window.barLiquify1, window.barLiquify2, window.barLiquify3,
                          window.barLiquify4})
        EXPECT_EQ(mode->isChecked(), mode == window.barLiquify3) << mode->toolTip().toStdString();
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->GetLiquifyBrush()->m_params.m_liquifyMode, 3);
    // The mode settings belong to the engine and outlive this window, so New and the first liquify
    // mode are chosen again for the tests that come after.
    window.barSelectNew->trigger();
    window.barLiquify0->trigger();

    window.barPathOp1->click();
    EXPECT_FALSE(window.barPathOp0->isChecked());
    EXPECT_TRUE(window.barPathOp1->isChecked());
    window.barPathOp0->click();

    window.barDivideX->setValue(0);
    EXPECT_EQ(window.barDivideX->value(), 1);
    window.barDivideY->setValue(101);
    EXPECT_EQ(window.barDivideY->value(), 100);

}

TEST(ToolOptionBarsTest, ShapeKindsEnableTheirCornerAndCentreOptions)
{
    MainWindow window;
    // The corner and centre options depend on the shape being switched on as well as on its kind,
    // so the box is ticked before the kinds are tried.
    window.barBrushShape->click();
    // The super ellipse (7) keeps its corner ratio but has no round corners.
    const struct {
        int kind;
        bool corners;
        bool ratio;
        bool fromCenter;
    } brushCases[] = {{0, false, false, false}, {2, false, false, false}, {3, true, true, true},
                      {4, true, true, true},    {6, false, false, true},  {7, false, true, true},
                      {8, false, false, false}};
    for (const auto& c : brushCases) {
        // The kind is set on the dot bar and the result read on the brush bar, which checks that a
        // kind passed over from the other bar updates the options too, not only one picked on the
        // brush bar itself.
        window.barDotType->setCurrentIndex(c.kind);
        EXPECT_EQ(window.barBrushRoundCorner->isEnabled(), c.corners) << c.kind;
        EXPECT_EQ(window.barBrushCornerRatio->isEnabled(), c.ratio) << c.kind;
        EXPECT_EQ(window.barBrushFromCenter->isEnabled(), c.fromCenter) << c.kind;
    }
    // With the shape off, the options go grey whatever kind is still selected.
    window.barBrushShape->click();
    EXPECT_FALSE(window.barBrushFromCenter->isEnabled());
    EXPECT_FALSE(window.barBrushRoundCorner->isEnabled());

    // Entry 3 of the fill types allows round corners but neither of the two proportion options;
    // entry 1 is the reverse for corners and fixed proportions.
    window.barFillType->setCurrentIndex(3);
    EXPECT_TRUE(window.barFillRoundCorner->isEnabled());
    EXPECT_FALSE(window.barFillFromCenter->isEnabled());
    EXPECT_FALSE(window.barFillKeepRatio->isEnabled());
    window.barFillType->setCurrentIndex(1);
    EXPECT_FALSE(window.barFillRoundCorner->isEnabled());
    EXPECT_TRUE(window.barFillKeepRatio->isEnabled());
    window.setTool(0);
}

class ReadBackTest : public ::testing::Test {
protected:
    // Points at the engine's one set of brush settings, which the fixture does not own. Every
    // window and test in the process shares it, so values written by one test are still there in
    // the next unless they are set back.
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
};

TEST_F(ReadBackTest, BrushShapesAndStabilizerMapToTheirSettings)
{
    MainWindow window;
    window.barBrushShape->click();
    // Two pairs of entries share a mode and differ only in the shift flag: 3 and 4 both give mode
    // 4, 5 and 6 both give mode 5, and the second of each pair asks for equal sides. Modes start
    // at 1 because 0 means that no shape is drawn.
    const struct {
        int index;
        int32_t mode;
        bool equal;
    } shapes[] = {{0, 1, false}, {1, 2, false}, {2, 3, false}, {3, 4, false}, {4, 4, true},
                  {5, 5, false}, {6, 5, true},  {7, 6, false}, {8, 7, false}};
    for (const auto& c : shapes) {
        window.barBrushType->setCurrentIndex(c.index);
        window.readOptionBars();
        EXPECT_EQ(env->m_brushMode, c.mode) << c.index;
        EXPECT_EQ(env->m_brushShiftFlag, c.equal) << c.index;
    }
    window.barBrushType->setCurrentIndex(4);
    // The shape box stays ticked, yet with tool 12 the mode must read as 0. Going back to tool 0
    // restores mode 4 from the untouched widgets, so the mode depends on the tool as well as on
    // the bar.
    window.setTool(12);
    window.readOptionBars();
    EXPECT_EQ(env->m_brushMode, 0);
    window.setTool(0);
    window.readOptionBars();
    EXPECT_EQ(env->m_brushMode, 4);
    // Switching the shape off clears the mode alone. The shift flag still follows entry 4 of the
    // type list and stays true, so it must be read together with the mode.
    window.barBrushShape->click();
    window.readOptionBars();
    EXPECT_EQ(env->m_brushMode, 0);
    EXPECT_TRUE(env->m_brushShiftFlag);

    // The setting is the number shown, not the index. The pairs sit on both sides of the change of
    // step: index 40 gives 40, index 41 gives 50 and the last index 46 gives 100.
    for (const auto& c : {std::make_pair(0, 0), std::make_pair(40, 40), std::make_pair(41, 50),
                          std::make_pair(46, 100)}) {
        window.barBrushCorrection->setCurrentIndex(c.first);
        window.readOptionBars();
        EXPECT_EQ(env->m_brushCorrection, c.second) << c.first;
    }
}

// A stroke held on a canvas window that is not the current one (its own
// document): the option bars' read-back and the brush-size panel leave the
// shared brush settings alone, which that stroke reads as it draws; after
// its release both apply.
TEST_F(ReadBackTest, BarsAndTheSizePanelWaitWhileAnyCanvasDraws)
{
    MainWindow window;
    WidgetCanvas* canvases[2] = {};
    // Two canvases are needed, each with a small document of its own, so that the one being drawn
    // on can differ from the current one.
    for (WidgetCanvas*& canvas : canvases) {
        canvas = new WidgetCanvas(&window);
        canvas->mangaCanvas()->ResetDocument(64, 48, 4, 350);
        AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
        canvas->resize(120, 90);
        canvas->updateLayout();
    }
    WidgetCanvas* current = canvases[1];
    WidgetCanvas* drawing = canvases[0];
    // The canvas's parent is the MDI frame it was put in, and that frame is what the MDI area
    // activates. The assertion after it proves that the other canvas, the one about to draw, is
    // not the current one.
    window.widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(current->parentWidget()));
    ASSERT_EQ(window.currentCanvas(), current);
    // Brings the stored strength to a known 0, so that a 40 getting through during the stroke
    // would be noticed.
    window.barBrushCorrection->setCurrentIndex(0);
    window.readOptionBars();
    ASSERT_EQ(env->m_brushCorrection, 0);
    vask::CBrushInfo* brush = env->GetStrokeBrush();
    ASSERT_NE(brush, nullptr);
    const double savedSize = brush->m_curR;
    // 12 is neither of the two sizes offered below, so a press that takes effect always changes
    // the value.
    brush->m_curR = 12.0;
    const std::vector<double> savedSizes = window.brushSizeList();
    window.setBrushSizeList({3, 9});
    WidgetBrushSize* panel = window.widgetBrushSize;
    // The cells are placed from the panel's size, so it is fixed and laid out by hand before a
    // point inside a cell can be named.
    panel->resize(260, 200);
    panel->relayout();
    const QPointF cell(45, 10); // the second size
    QMouseEvent move(QEvent::MouseMove, cell, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent press(QEvent::MouseButtonPress, cell, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);

    // The stroke is started on the canvas object directly. The two assertions after it confirm the
    // set-up: the background canvas is drawing and the current one is not, so a check of the
    // current canvas alone would let the changes through.
    drawing->mangaCanvas()->PenDown(10, 10, vask::TPenState(), -1, vask::kContactMouse);
    ASSERT_TRUE(drawing->isDocumentDrawing());
    ASSERT_FALSE(current->isDocumentDrawing());
    // The list itself may change during the stroke; only its transfer into the shared settings has
    // to wait.
    window.barBrushCorrection->setCurrentIndex(40);
    window.readOptionBars();
    EXPECT_EQ(env->m_brushCorrection, 0);
    // The handlers are called directly, so no shown window or real pointer is needed, and the same
    // two events can be used again after the release.
    panel->mouseMoveEvent(&move);
    panel->mousePressEvent(&press);
    EXPECT_DOUBLE_EQ(brush->m_curR, 12.0);

    drawing->mangaCanvas()->PenUp(10, 10, vask::TPenState(), -1, vask::kContactMouse);
    ASSERT_FALSE(drawing->isDocumentDrawing());
    // The strength chosen during the stroke is not lost: the widget still holds 40 and the next
    // read stores it. A press on the size panel is not remembered in this way, so it is sent again
    // below and then gives 9.
    window.readOptionBars();
    EXPECT_EQ(env->m_brushCorrection, 40);
    panel->mouseMoveEvent(&move);
    panel->mousePressEvent(&press);
    EXPECT_DOUBLE_EQ(brush->m_curR, 9.0);

    // Brush size, size list and strength are put back while the window still exists, because the
    // brush belongs to the shared engine and later tests would meet the changed values.
    brush->m_curR = savedSize;
    window.setBrushSizeList(savedSizes);
    window.barBrushCorrection->setCurrentIndex(0);
    window.readOptionBars();
    window.widgetCentral()->mdiArea()->closeAllSubWindows();
}

TEST_F(ReadBackTest, GapSizesAndCornerRatiosReadAsWritten)
{
    MainWindow window;
    // Pairs each gap box and level list with the setting it feeds, so the same steps run for the
    // bucket, the wand and the lasso fill.
    const struct {
        QCheckBox* leak;
        QComboBox* level;
        int32_t* gap;
    } gaps[] = {{window.barBucketLeak, window.barBucketLeakLevel, &env->m_bucketGap},
                {window.barWandLeak, window.barWandLeakLevel, &env->m_wandGap},
                {window.barFillLassoLeak, window.barFillLassoLeakLevel, &env->m_fillLassoGap}};
    for (const auto& g : gaps) {
        const std::pair<int, int32_t> sizes[] = {{0, 2}, {1, 4}, {2, 8}, {3, 12}, {4, 15}};
        // setChecked() also works on a disabled box, where click() would not; the lasso fill's gap
        // box is grey while "Closed Area" is off.
        g.leak->setChecked(true);
        for (const auto& size : sizes) {
            g.level->setCurrentIndex(size.first);
            window.readOptionBars();
            EXPECT_EQ(*g.gap, size.second) << size.first;
        }
        // With the box off the gap reads as 0 although the list still stands on its last level.
        // The five levels give 2, 4, 8, 12 and 15, so 0 is free to mean "off".
        g.leak->setChecked(false);
        window.readOptionBars();
        EXPECT_EQ(*g.gap, 0);
    }

    const struct {
        QComboBox* box;
        double* ratio;
    } ratios[] = {{window.barBrushCornerRatio, &env->m_roundnessC},
                  {window.barFillCornerRatio, &env->m_roundnessA},
                  {window.barSelectCornerRatio, &env->m_roundnessB}};
    for (const auto& r : ratios) {
        // The first read takes the "80" the box starts with. The ratio is the text divided by 100,
        // so "55" gives 0.55.
        window.readOptionBars();
        EXPECT_DOUBLE_EQ(*r.ratio, 0.8);
        r.box->setEditText(QStringLiteral("55"));
        window.readOptionBars();
        EXPECT_DOUBLE_EQ(*r.ratio, 0.55);
        // Text that is not a number as a whole counts as 0. The leading 5 of "5x" is not used, so
        // the result is 0.0 and not 0.05.
        r.box->setEditText(QStringLiteral("5x"));
        window.readOptionBars();
        EXPECT_DOUBLE_EQ(*r.ratio, 0.0);
    }
}

TEST_F(ReadBackTest, OtherBarsReachTheSettingsTheToolsRead)
{
    MainWindow window;
    // The expand lists store index - 3: entry 0 is -3, entry 6 is 3 and entry 2 is -1. Widgets
    // with similar looks may store either the index or the value shown, so each kind is checked
    // below.
    window.barBucketExpand->setCurrentIndex(0);
    window.barWandExpand->setCurrentIndex(6);
    window.barFillLassoExpand->setCurrentIndex(2);
    window.barBucketRef->setCurrentIndex(2);
    window.barWandTolerance->setValue(99);
    window.barDotPx->setCurrentIndex(2);
    window.barDotAlpha->setValue(51);
    window.barDotAA->setChecked(true);
    window.barGradType->setCurrentIndex(2);
    window.barGradSpread->setCurrentIndex(1);
    window.barDivideX->setValue(7);
    window.barDivideUnitY->setCurrentIndex(0);
    window.barSpoitAverage->setCurrentIndex(2);
    window.barSelectKeepRatio->setChecked(true);
    window.barFillFromCenter->setChecked(true);
    window.barMoveEach->setChecked(false);
    // One call carries all the changes above from the widgets to the settings.
    window.readOptionBars();
    EXPECT_EQ(env->m_bucketExtend, -3);
    EXPECT_EQ(env->m_wandExtend, 3);
    EXPECT_EQ(env->m_fillLassoExpand, -1);
    EXPECT_EQ(env->m_bucketReference, 2);
    EXPECT_EQ(env->m_wandThre, 99);
    EXPECT_EQ(env->m_dotPixel, 3);
    EXPECT_EQ(env->GetDotBrush()->m_params.m_dotSize, 3) << "the dot tool draws at the chosen size";
    // The slider runs up to 255 and the setting is a fraction: 51 / 255 = 0.2.
    EXPECT_DOUBLE_EQ(env->m_dotAlpha, 0.2);
    EXPECT_EQ(env->m_dotAAMode, 1);
    EXPECT_EQ(env->m_gradOption1, 2);
    EXPECT_EQ(env->m_gradOption3, 1);
    EXPECT_EQ(env->m_divideGapX, 7);
    // The vertical gap was not touched and must keep its start value of 6, which shows that the
    // horizontal 7 did not land in both.
    EXPECT_EQ(env->m_divideGapY, 6);
    EXPECT_EQ(env->m_divideUnitX, 1);
    EXPECT_EQ(env->m_divideUnitY, 0);
    // Entry 2 averages 5 * 5 pixels, which is a radius of 2 around the centre pixel: 2 * 2 + 1 =
    // 5.
    EXPECT_EQ(env->GetSpoitRadius(), 2);
    EXPECT_TRUE(env->IsSelectSquare());
    EXPECT_TRUE(env->IsFillFromCentre());
    EXPECT_FALSE(env->m_moveUndoEach);
    EXPECT_FALSE(env->m_bucketBlackGuard);
    EXPECT_EQ(env->m_liquifyStrength, 50);
    // Sets two of the expand values back to 0 and stores them, as the settings live on after this
    // window.
    window.barBucketExpand->setCurrentIndex(3);
    window.barWandExpand->setCurrentIndex(3);
    window.readOptionBars();
}

TEST_F(ReadBackTest, DependentWidgetsAndGridSnapFollowTheBars)
{
    MainWindow window;
    window.readOptionBars();
    // While "Closed Area" is off, the options that need a closed area are grey. The box itself,
    // anti-aliasing and opacity apply in either case and stay available.
    for (QWidget* w : std::initializer_list<QWidget*>{window.barFillLassoTarget, window.barFillLassoRef,
                                                      window.barFillLassoTolerance, window.barFillLassoExpand,
                                                      window.barFillLassoNarrow, window.barFillLassoLeak,
                                                      window.barFillLassoLeakLevel})
        EXPECT_FALSE(w->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{window.barFillLassoClosed, window.barFillLassoAA,
                                                      window.barFillLassoAlpha})
        EXPECT_TRUE(w->isEnabled());
    // setChecked() alone is not relied on to free the options; readOptionBars() updates which
    // widgets are enabled as well as the settings.
    window.barFillLassoClosed->setChecked(true);
    window.readOptionBars();
    EXPECT_TRUE(window.barFillLassoTarget->isEnabled());
    EXPECT_TRUE(window.barFillLassoLeakLevel->isEnabled());

    // With reference entry 1 the two "ignore" options have no effect to offer and go grey; entry 0
    // must bring them back, so the state is worked out anew on each read.
    window.barSpoitRef->setCurrentIndex(1);
    window.readOptionBars();
    EXPECT_EQ(env->GetSpoitSource(), 1);
    EXPECT_FALSE(window.barSpoitIgnoreDraft->isEnabled());
    EXPECT_FALSE(window.barSpoitIgnoreLayerColor->isEnabled());
    window.barSpoitRef->setCurrentIndex(0);
    window.readOptionBars();
    EXPECT_TRUE(window.barSpoitIgnoreDraft->isEnabled());
    EXPECT_TRUE(window.barSpoitIgnoreLayerColor->isEnabled());

    vask::CSnapRuler* ruler = window.snapRuler();
    // Both boxes are ticked once and stay so. What then turns grid snapping on and off is the
    // tool: on for 6 and 7, off for 4 and 9. The ruler is updated in readOptionBars(), so each
    // tool change is followed by a read.
    window.barGradSnapGrid->setChecked(true);
    window.barFillSnapGrid->setChecked(true);
    window.setTool(6);
    window.readOptionBars();
    EXPECT_FALSE(ruler->IsGridSnapOff());
    window.setTool(4);
    window.readOptionBars();
    EXPECT_TRUE(ruler->IsGridSnapOff());
    window.setTool(7);
    window.readOptionBars();
    EXPECT_FALSE(ruler->IsGridSnapOff());
    window.setTool(9);
    window.readOptionBars();
    EXPECT_TRUE(ruler->IsGridSnapOff());
    window.setTool(0);
}

// Writes the keys into the settings file the next main window reads, and
// removes the file afterwards; what that window read into the tool settings
// is put back.
class StoredSettings {
public:
    // Create it before the window whose start it should affect. Objects go in reverse order, so
    // that window is gone before the file is removed, and nothing it may write while closing stays
    // behind.
    StoredSettings(const QString& path, const std::vector<std::pair<const char*, QVariant>>& values) : m_path(path)
    {
        QSettings* store = vask::NewSettings(path);
        for (const auto& value : values)
            store->setValue(QLatin1String(value.first), value.second);
        // Forces the keys out to the file before a window opens it. The caller owns the object
        // from NewSettings and has to delete it.
        store->sync();
        delete store;
    }
    ~StoredSettings() { QFile::remove(m_path); }

private:
    // Declared first so that it is built before the file is written and destroyed last, after the
    // file has been removed.
    const CKeptPreferences m_kept;
    QString m_path;
};

QString configPath()
{
    // A window is built just to learn which settings file windows use. It is destroyed on return,
    // before StoredSettings writes to that path.
    MainWindow window;
    return window.configIniPath;
}

TEST(OptionBarSettingsTest, FreshStartShowsGapSizePlusAndDisabledLevels)
{
    MainWindow window;
    for (QComboBox* level : {window.barBucketLeakLevel, window.barWandLeakLevel, window.barFillLassoLeakLevel}) {
        EXPECT_EQ(level->currentText(), QStringLiteral("+"));
        EXPECT_FALSE(level->isEnabled());
    }
    EXPECT_TRUE(window.barBrushAA->isChecked());
    EXPECT_FALSE(window.adjustIconSize);
}

TEST(OptionBarSettingsTest, StoredKeysReachTheirWidgets)
{
    // Some keys hold the value shown and others a list index: bucketExtend -3 and brushCorrection
    // 60 are values, while BucketLeakCmbIdx 4 is the fifth entry, "+++++", and divideUnitY 0 is
    // the first, "pixel".
    StoredSettings stored(configPath(), {{"tool/bucketExtend", -3},
                                         {"tool/wandExtend", 3},
                                         {"tool/bucketThre", 40},
                                         {"tool/BucketLeakChk", true},
                                         {"tool/BucketLeakCmbIdx", 4},
                                         {"tool/brushCorrection", 60},
                                         {"tool/dotPixel", 2},
                                         {"tool/divideX", 9},
                                         {"tool/divideUnitY", 0},
                                         {"tool/textAA", false},
                                         {"tool/spoitAverage", 1},
                                         {"tool/pathIgnoreDraft", false},
                                         {"tool/brushAA", false},
                                         {"tool/selectAA", false},
                                         {"tool/bucketAA", false},
                                         {"main/adjustIconSize", true}});
    MainWindow window;
    EXPECT_EQ(window.barBucketExpand->currentText(), QStringLiteral("-3"));
    EXPECT_EQ(window.barWandExpand->currentText(), QStringLiteral("3"));
    EXPECT_EQ(window.barBucketTolerance->value(), 40);
    // The label has to follow a value loaded from the file just as it follows a dragged slider.
    EXPECT_EQ(window.barBucketToleranceLabel->text(), QStringLiteral("40"));
    EXPECT_TRUE(window.barBucketLeak->isChecked());
    EXPECT_TRUE(window.barBucketLeakLevel->isEnabled());
    EXPECT_EQ(window.barBucketLeakLevel->currentText(), QStringLiteral("+++++"));
    // The wand has no stored gap key, so its list stays disabled: the bucket's keys must not reach
    // it.
    EXPECT_FALSE(window.barWandLeakLevel->isEnabled());
    EXPECT_EQ(window.barBrushCorrection->currentText(), QStringLiteral("60"));
    EXPECT_EQ(window.barDotPx->currentText(), QStringLiteral("2"));
    EXPECT_EQ(window.barDivideX->value(), 9);
    EXPECT_EQ(window.barDivideUnitY->currentText(), QStringLiteral("pixel"));
    EXPECT_FALSE(window.barTextAA->isChecked());
    EXPECT_EQ(window.barSpoitAverage->currentIndex(), 1);
    EXPECT_FALSE(window.barPathIgnoreDraft->isChecked());
    // Anti-aliasing at start wins over the brush, fill, select and pen keys only.
    EXPECT_TRUE(window.barBrushAA->isChecked());
    EXPECT_TRUE(window.barSelectAA->isChecked());
    EXPECT_FALSE(window.barBucketAA->isChecked());
    EXPECT_TRUE(window.adjustIconSize);
}

TEST(OptionBarSettingsTest, AntiAliasingAtStartOffKeepsTheKeys)
{
    // With env/initAA off, the stored anti-aliasing keys are used as they are. The fill bar gets
    // no key here and so keeps its default, which is on.
    StoredSettings stored(configPath(), {{"env/initAA", false}, {"tool/brushAA", false}, {"tool/selectPenAA", false}});
    MainWindow window;
    EXPECT_FALSE(window.barBrushAA->isChecked());
    EXPECT_FALSE(window.barSelectPenAA->isChecked());
    EXPECT_TRUE(window.barFillAA->isChecked());
}

// Each main window takes the sizes at its own first change: the second
// window of a process shrinks and restores its icons as the first did.
TEST(SmallIconTest, LowWindowShrinksIconsToThreeQuartersNotBelowEighteen)
{
    for (const char* made : {"first window", "second window"}) {
        SCOPED_TRACE(made);
        MainWindow window;
        // Sends the event straight to the window without changing its real size. sendEvent()
        // returns after the handler has run, so the icon sizes can be checked at once and no
        // window manager can alter the height.
        const auto resizeTo = [&window](int height) {
            QResizeEvent event(QSize(1000, height), window.size());
            QApplication::sendEvent(&window, &event);
        };
        // The option is off at first, so even a low window leaves the icons as they are.
        resizeTo(600);
        EXPECT_EQ(window.toolBar->iconSize(), QSize(24, 24));
        window.adjustIconSize = true;
        // 800 is the first height that counts as tall enough; 799 is already low.
        resizeTo(800);
        EXPECT_EQ(window.toolBar->iconSize(), QSize(24, 24));
        resizeTo(799);
        EXPECT_TRUE(window.smallIcon);
        // Three quarters of 24 is 18. For the bars with 18 pixel icons it would be 13.5, and the
        // lower limit keeps them at 18.
        EXPECT_EQ(window.toolBar->iconSize(), QSize(18, 18));
        EXPECT_EQ(window.selectPenBar->iconSize(), QSize(18, 18));
        EXPECT_EQ(window.brushBar->iconSize(), QSize(18, 18));
        // A bar added while the icons are small has no remembered size. When the window grows
        // again the others get their old sizes back, but this one ends at 18 and not at its own
        // 40. The window is its parent and deletes it.
        auto* late = new QToolBar(&window);
        late->setIconSize(QSize(40, 40));
        resizeTo(900);
        EXPECT_EQ(window.toolBar->iconSize(), QSize(24, 24));
        EXPECT_EQ(window.brushBar->iconSize(), QSize(18, 18));
        EXPECT_EQ(late->iconSize(), QSize(18, 18));
        // With the option off again, a height of 700 must no longer shrink anything.
        window.adjustIconSize = false;
        resizeTo(700);
        EXPECT_EQ(window.toolBar->iconSize(), QSize(24, 24));
    }
}

int main(int argc, char** argv)
{
    // All tests run in this one process, which is why they put shared settings, scale and font
    // back when they are done.
    return runWindowTests(argc, argv);
}
