// test-program: own (makes its own Qt application object and sizes its screen)
#include "host/app_context.h"
#include "app/main_window.h"
#include "controls/dialog_screen_fit.h"
#include "panels/widget_brush.h"
#include "canvas_window/widget_canvas.h"
#include "_manga/engine/manga_canvas.h"
#include "canvas_window/widget_central.h"
#include "panels/layer_list.h"
#include "panels/widget_layer.h"
#include "controls/window_state_manager.h"

#include "tests/app/first_layout_fixture.h"
#include "tests/support/discard_changes.h"
#include "tests/support/offscreen_screen.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QAction>
#include <QDialog>
#include <QDockWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The main window at the first start (a fresh settings folder) on screens of
// 1280 x 720 and 1920 x 1080, without a window manager to maximise it.
class FirstStartScreenTest : public FirstLayoutTest
{
protected:
    void SetUp() override
    {
        FirstLayoutTest::SetUp();
        setOffscreenScreenSize(GetParam());
        // As the program does at its start.
        DialogScreenFit::install();
    }
};

TEST_P(FirstStartScreenTest, WindowAndPanelsFitTheScreen)
{
    MainWindow window;
    // No window manager acts on the maximised state.
    window.setWindowState(Qt::WindowNoState);
    QSignalSpy restored(window.windowState, &WindowStateManager::restoreFinished);
    window.show();
    if (restored.isEmpty()) {
        ASSERT_TRUE(restored.wait(10000)) << "the window state was never restored";
    }
    settleLayout();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The natural size of the window is wider than either screen: it takes
    // the screen (the offscreen platform draws a frame of its own around it).
    EXPECT_EQ(window.size(), area.size());
    // Each dock column takes about a quarter of the width at most, the canvas at least half.
    const int width = window.width();
    for (QDockWidget* dock : {window.dockColor, window.dockLayer})
        EXPECT_LE(dock->width(), width * 27 / 100) << dock->objectName().toStdString();
    EXPECT_GE(window.widgetCentral()->width(), width / 2);
    // The brush and layer lists show four rows at least.
    const WidgetBrushList* brushes = window.widgetBrush->list;
    EXPECT_GE(brushes->height(), 4 * brushes->m_listView.GetRowHeight());
    EXPECT_GE(window.widgetLayer->list->height(), 4 * vask::CLayerList::RowHeight());
}

// The menu entries that open a dialog, but for those that hand a folder or a
// web page to the desktop or reach the network.
bool opensDialog(const QAction* action)
{
    static const char* const kSkipped[] = {"action_FileAutoBackup", "action_FileLapseFolder", "action_HelpConfig",
                                           "action_HelpOfficial",   "action_BrushStore",      "action_HelpBenchDialog"};
    const QString name = action->objectName();
    for (const char* skipped : kSkipped) {
        if (name == QLatin1String(skipped))
            return false;
    }
    return name.startsWith(QLatin1String("action_")) && action->text().endsWith(QLatin1String("...")) &&
           action->isEnabled() && action->menu() == nullptr;
}

// Every dialog a menu entry opens over a canvas lies inside the screen: the
// modal ones are measured and rejected as they come up, the others after.
TEST_P(FirstStartScreenTest, MenuDialogsFitTheScreen)
{
    MainWindow window;
    window.setWindowState(Qt::WindowNoState);
    window.show();
    settleLayout();
    window.tabletApi = 0;
    auto* canvas = new WidgetCanvas(&window);
    canvas->mangaCanvas()->ResetDocument(1600, 1200, 4, 350);
    AppContext::instance()->addCanvasWindow(canvas, u"page");
    settleLayout();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    std::vector<std::string> outside;
    int measured = 0;
    const auto measure = [&](QWidget* dialog, const QString& entry) {
        ++measured;
        if (!area.contains(dialog->frameGeometry()))
            outside.push_back(entry.toStdString() + " " + dialog->metaObject()->className() + " at " +
                              std::to_string(dialog->frameGeometry().y()) + ", " +
                              std::to_string(dialog->frameGeometry().height()) + " tall");
    };
    for (QAction* action : window.findChildren<QAction*>()) {
        if (!opensDialog(action))
            continue;
        const QString entry = action->objectName();
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || !modal->isVisible())
                return;
            measure(modal, entry);
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        answer.start(20);
        action->trigger();
        answer.stop();
        settleLayout();
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != &window && top->isVisible() && qobject_cast<QDialog*>(top) != nullptr) {
                measure(top, entry);
                top->close();
            }
        }
    }
    EXPECT_GT(measured, 20);
    for (const std::string& fault : outside)
        ADD_FAILURE() << fault;
    discardCanvasChanges();
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstStartScreenTest, ::testing::Values(QSize(1280, 720), QSize(1920, 1080)));

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
