// test-program: own (makes its own Qt application object, one per process)
#include "_manga/canvas/symmetry_ruler.h"
#include "_manga/core/ui_scale.h"
#include "app/main_window.h"
#include "widgets/small_widgets.h"
#include "widgets/ui_icon_manager.h"

#include "tests/support/window_test_main.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QSet>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QStringList shownOptionBars(MainWindow& window)
{
    QStringList names;
    for (QToolBar* bar : window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!bar->isHidden() && bar != window.toolBar && bar != window.undoBar)
            names << bar->objectName();
    }
    return names;
}

std::vector<QAction*> snapButtons(const MainWindow& w)
{
    return {w.snapOff,    w.snapPara,  w.snapXY,   w.snapFour,  w.snapRadial, w.snapCircle,
            w.snapCurve, w.snap3D,    w.snapGrid, w.snapGuide, w.snapSetting};
}

// Every icon the tools bar, the undo bar and the snap buttons ask for.
std::vector<QAction*> iconActions(const MainWindow& w)
{
    std::vector<QAction*> actions(std::begin(w.toolActions), std::end(w.toolActions));
    for (QAction* snap : snapButtons(w))
        actions.push_back(snap);
    actions.push_back(w.undoUndo->defaultAction());
    actions.push_back(w.undoRedo->defaultAction());
    return actions;
}

class ScaleGuard {
public:
    explicit ScaleGuard(double scale) { vask::SetUIScale(scale); }
    ~ScaleGuard() { vask::SetUIScale(1.0); }
};

} // namespace

TEST(ToolBarsTest, StartShowsTheBrushWithItsBarAndSnapOff)
{
    MainWindow window;
    window.show();
    for (int index = 0; index < MainWindow::kToolCount; ++index)
        EXPECT_EQ(window.toolActions[index]->isChecked(), index == 0) << index;
    EXPECT_EQ(window.toolBarArea(window.toolBar), Qt::LeftToolBarArea);
    EXPECT_EQ(window.toolBarArea(window.undoBar), Qt::TopToolBarArea);
    EXPECT_FALSE(window.undoBar->isHidden());
    EXPECT_EQ(shownOptionBars(window), QStringList(QStringLiteral("BrushBar")));
    for (QAction* snap : snapButtons(window))
        EXPECT_EQ(snap->isChecked(), snap == window.snapOff) << snap->toolTip().toStdString();
    EXPECT_FALSE(window.snapSetting->isCheckable());
    EXPECT_EQ(window.snapOff->toolTip(), QStringLiteral("Snap Off"));
    EXPECT_EQ(window.snap3D->toolTip(), QStringLiteral("3D Perspective Snap"));
    EXPECT_EQ(window.undoUndo->toolTip(), QStringLiteral("Undo"));
    EXPECT_EQ(window.undoRedo->toolTip(), QStringLiteral("Redo"));
    EXPECT_EQ(window.undoUndo->objectName(), QStringLiteral("UndoUndo"));
    EXPECT_EQ(window.undoRedo->objectName(), QStringLiteral("UndoRedo"));

    window.setTool(18);
    EXPECT_EQ(shownOptionBars(window), QStringList(QStringLiteral("NullBar")));
    QLabel* caption = window.nullBar->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), QStringLiteral("No Option"));
    window.setTool(1);
    EXPECT_EQ(shownOptionBars(window), QStringList(QStringLiteral("BrushBar")));
}

TEST(ToolBarsTest, BarsCarryUniqueFixedNames)
{
    MainWindow window;
    QStringList names;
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
    QStringList layout;
    for (QAction* action : window.toolBar->actions())
        layout << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
    EXPECT_EQ(layout.join(QLatin1Char(',')),
              QStringLiteral("Brush Tool,Eraser Tool,Dot Brush Tool,|,Move Tool,|,Fill Tool,Lasso Fill,Bucket Tool,"
                             "Gradient Tool,|,Select Tool,Lasso Tool,MagicWand Tool,SelectPen Tool,SelectEraser Tool,|,"
                             "Text Tool,Operation Tool,Divide Tool,|,Eyedropper Tool,Hand Tool"));
    EXPECT_EQ(window.toolActions[3]->toolTip(), QStringLiteral("Liquify Tool"));
    for (QAction* action : window.toolActions) {
        EXPECT_TRUE(action->text().isEmpty());
        EXPECT_EQ(action->statusTip(), action->toolTip());
    }
    window.toolActions[3]->trigger();
    for (int index = 0; index < MainWindow::kToolCount; ++index)
        EXPECT_EQ(window.toolActions[index]->isChecked(), index == 3) << index;
}

TEST(ToolBarsTest, SizesAndIconFilesFollowTheUiScale)
{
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
        ScaleGuard scale(c.scale);
        MainWindow window;
        EXPECT_EQ(window.toolBar->iconSize(), QSize(c.toolIcon, c.toolIcon)) << c.scale;
        EXPECT_EQ(window.brushBar->iconSize(), QSize(c.brushIcon, c.brushIcon)) << c.scale;
        EXPECT_EQ(window.selectPenBar->iconSize(), QSize(c.brushIcon, c.brushIcon)) << c.scale;
        QLabel* snapCaption = window.brushBar->findChild<QLabel*>();
        ASSERT_NE(snapCaption, nullptr);
        EXPECT_EQ(snapCaption->text(), QStringLiteral("Snap"));
        EXPECT_EQ(snapCaption->margin(), c.margin) << c.scale;
        for (QAction* action : iconActions(window)) {
            const QString path = UIIconManager::instance()->iconPath(action);
            EXPECT_EQ(path.endsWith(QLatin1String("_x2.png")), c.doubleSize) << path.toStdString();
            EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
        }
    }
}

TEST(ToolBarsTest, SnapButtonsFollowTheSnapCaptionOnBrushBarOnly)
{
    MainWindow window;
    const QList<QAction*> onBar = window.brushBar->actions();
    ASSERT_GE(onBar.size(), 13);
    EXPECT_TRUE(onBar[12]->isSeparator());
    const std::vector<QAction*> snaps = snapButtons(window);
    for (size_t i = 0; i < snaps.size(); ++i)
        EXPECT_EQ(onBar[static_cast<int>(i) + 1], snaps[i]) << i;
    for (QToolBar* bar : {window.dotBar, window.fillBar, window.selectBar, window.nullBar})
        EXPECT_FALSE(bar->actions().contains(window.snapOff)) << bar->objectName().toStdString();
}

TEST(ToolBarsTest, PercentComboListsTenStepsAndShowsEighty)
{
    QComboBox box;
    fillPercentCombo(&box);
    ASSERT_EQ(box.count(), 10);
    EXPECT_EQ(box.itemText(0), QStringLiteral("100"));
    EXPECT_EQ(box.itemText(9), QStringLiteral("10"));
    EXPECT_EQ(box.itemText(4), QStringLiteral("60"));
    EXPECT_EQ(box.currentText(), QStringLiteral("80"));
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_TRUE(box.isEditable());
    EXPECT_EQ(box.completer(), nullptr);
    EXPECT_EQ(box.maxVisibleItems(), 20);
}

TEST(SymmetryPresetsTest, CombosListThePresetNamesAndStartDisabled)
{
    MainWindow window;
    QComboBox brush;
    QComboBox shape;
    window.initSymmetryCombo(&brush);
    window.initShapeSymmetryCombo(&shape);
    ASSERT_EQ(brush.count(), 18);
    ASSERT_EQ(shape.count(), 13);
    for (QComboBox* box : {&brush, &shape}) {
        EXPECT_FALSE(box->isEnabled());
        EXPECT_EQ(box->currentIndex(), 0);
        EXPECT_EQ(box->currentText(), QStringLiteral("Bilateral"));
        EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(brush.itemText(2), QStringLiteral("Line"));
    EXPECT_EQ(brush.itemText(4), QStringLiteral("Rotate 2 (Mirror)"));
    EXPECT_EQ(brush.itemText(12), QStringLiteral("Rotate 6 (Mirror)"));
    EXPECT_EQ(brush.itemText(14), QStringLiteral("Tile 3x3"));
    EXPECT_EQ(brush.itemText(16), QStringLiteral("2x2  (Half Drop)"));
    EXPECT_EQ(brush.itemText(17), QStringLiteral("4x4  (Half Drop)"));
    for (int i = 0; i < shape.count(); ++i)
        EXPECT_EQ(shape.itemText(i), brush.itemText(i)) << i;
}

TEST(SymmetryPresetsTest, PresetsHoldTheRulerOfEachName)
{
    MainWindow window;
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
    for (int i = skip; i < actions.size(); ++i) {
        if (actions[i]->isSeparator()) {
            layout << QStringLiteral("|");
            continue;
        }
        QWidget* w = bar->widgetForAction(actions[i]);
        QString text;
        if (auto* check = qobject_cast<QCheckBox*>(w))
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
        layout << (w->isEnabled() ? text : QStringLiteral("-") + text);
    }
    return layout;
}

TEST(PaintOptionBarsTest, BarsHoldTheirWidgetsInOrderWithTheirStartStates)
{
    MainWindow window;
    const struct {
        QToolBar* bar;
        int skip;
        const char* layout;
    } cases[] = {
        {window.brushBar, 12,
         "|;Shape[ ];-combo:Line;|;-Select From Center[ ];|;-RoundCorner[ ];-combo:80;%;|;Symmetry[ ];"
         "-combo:Bilateral;-button:Specify Center;|;Anti-aliasing (Global)[x];|;Stabilizer (Global);combo:0;|;"
         "Zero Pressure on Both Ends[ ]"},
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
         "Do not fill narrow areas[x];|;Close the gap[ ];combo:++;spacer"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(barLayout(c.bar, c.skip).join(QLatin1Char(';')), QLatin1String(c.layout))
            << c.bar->objectName().toStdString();
    ASSERT_EQ(window.barBrushCorrection->count(), 47);
    EXPECT_EQ(window.barBrushCorrection->itemText(40), QStringLiteral("40"));
    EXPECT_EQ(window.barBrushCorrection->itemText(41), QStringLiteral("50"));
    EXPECT_EQ(window.barBrushCorrection->itemText(46), QStringLiteral("100"));
    EXPECT_EQ(window.barBrushType->count(), 9);
    EXPECT_EQ(window.barBrushType->itemText(6), QStringLiteral("Circle"));
    EXPECT_EQ(window.barFillLassoExpand->count(), 7);
    EXPECT_EQ(window.barFillLassoExpand->currentIndex(), 3);
    EXPECT_EQ(window.barFillSymmetryKind->count(), 13);
    EXPECT_EQ(window.barFillType->itemIcon(1).cacheKey() != 0, true);
}

TEST(PaintOptionBarsTest, BrushAndDotBarsKeepShapeAndSymmetryInStep)
{
    MainWindow window;
    window.barBrushShape->click();
    EXPECT_TRUE(window.barDotShape->isChecked());
    EXPECT_TRUE(window.barBrushType->isEnabled());
    EXPECT_TRUE(window.barDotType->isEnabled());
    window.barDotType->setCurrentIndex(6);
    EXPECT_EQ(window.barBrushType->currentIndex(), 6);
    window.barDotShape->click();
    EXPECT_FALSE(window.barBrushShape->isChecked());
    EXPECT_FALSE(window.barBrushType->isEnabled());

    window.barBrushSymmetry->click();
    EXPECT_TRUE(window.barDotSymmetry->isChecked());
    EXPECT_TRUE(window.barDotSymmetryKind->isEnabled());
    EXPECT_TRUE(window.barBrushSymmetryCenter->isEnabled());
    EXPECT_EQ(vask::GetBrushSymmetry().m_mode, vask::kSymmetryMirror);
    window.barBrushSymmetryKind->setCurrentIndex(13);
    EXPECT_EQ(window.barDotSymmetryKind->currentIndex(), 13);
    EXPECT_FALSE(window.barBrushSymmetryCenter->isEnabled());
    EXPECT_TRUE(vask::GetBrushSymmetry().IsTiling());
    window.barDotSymmetryKind->setCurrentIndex(4);
    EXPECT_TRUE(window.barDotSymmetryCenter->isEnabled());
    EXPECT_EQ(vask::GetBrushSymmetry().m_divisions, 2);
    EXPECT_EQ(vask::GetBrushSymmetry().m_mirrored, 1);
    window.barDotSymmetry->click();
    EXPECT_TRUE(vask::GetBrushSymmetry().IsOff());
    EXPECT_FALSE(window.barBrushSymmetry->isChecked());
    EXPECT_FALSE(window.barBrushSymmetryKind->isEnabled());
    EXPECT_FALSE(window.barBrushSymmetryCenter->isEnabled());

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
    window.barDotAlpha->setValue(0);
    EXPECT_EQ(window.barDotAlpha->value(), 3);
    window.barDotAlpha->setValue(255);
    window.barFillAlpha->setValue(128);
    EXPECT_EQ(window.barFillAlphaLabel->text(), QStringLiteral("50 %"));
    window.barFillLassoTolerance->setValue(300);
    EXPECT_EQ(window.barFillLassoToleranceLabel->text(), QStringLiteral("254"));
    window.barFillLassoLeak->click();
    EXPECT_TRUE(window.barFillLassoLeakLevel->isEnabled());
    window.barFillLassoLeak->click();
    EXPECT_FALSE(window.barFillLassoLeakLevel->isEnabled());
}

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
