// test-program: own (makes its own Qt application object, one per process)
// The stroke-debug bar under the document area: the Help menu's toggle, the
// pen-input API header and the copy to the clipboard.
#include "tests/canvas_window/main_window_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/layer/manga_settings.h"
#include "canvas_window/widget_stroke_debug.h"

#include "tests/support/window_test_main.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(StrokeDebugTest, ToggleWritesTheHeaderOnlyWhenShown)
{
    CWindowHost* window = theWindowHost();
    window->hostWidget()->show();
    WidgetStrokeDebug* bar = window->widgetCentral()->strokeDebugBar();
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    const int32_t api = settings->GetTabletApi();
    const struct {
        int32_t api;
        QString text;
    } cases[] = {
        {0, QStringLiteral("TabletAPI: 0 (Both)\n\n")},
        {1, QStringLiteral("TabletAPI: 1 (Wintab)\n\n")},
        {2, QStringLiteral("TabletAPI: 2 (TabletPC)\n\n")},
        {7, QString()},  // the empty line is the text area's first paragraph
    };
    for (const auto& c : cases) {
        settings->m_tabletApi = c.api;  // set directly: the setter clamps to 0..2
        ASSERT_FALSE(bar->isVisible());
        EXPECT_TRUE(runWindowCommand("onHelpStrokeLog"));
        EXPECT_TRUE(bar->isVisible());
        // The header and an empty line, or the empty line alone (the text
        // shows the paragraph breaks once the next line follows).
        appendStrokeDebugLine(QStringLiteral("move"));
        EXPECT_EQ(bar->logText(), c.text + QStringLiteral("move")) << c.api;
        EXPECT_TRUE(runWindowCommand("onHelpStrokeLog"));
        EXPECT_FALSE(bar->isVisible());
        EXPECT_EQ(bar->logText(), QString());
        appendStrokeDebugLine(QStringLiteral("hidden"));
        EXPECT_EQ(bar->logText(), QString());
    }
    settings->m_tabletApi = api;
    EXPECT_EQ(bar->sizeHint(), QSize(vask::ScaleUI(1), vask::ScaleUI(250)));
}

TEST(StrokeDebugTest, CopyPutsThePlainTextOnTheClipboard)
{
    CWindowHost* window = theWindowHost();
    window->hostWidget()->show();
    WidgetStrokeDebug* bar = window->widgetCentral()->strokeDebugBar();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bar->onCopy(false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    bar->show();
    bar->appendLine(QStringLiteral("a"));
    bar->appendLine(QStringLiteral("b"));
    bar->onCopy(false);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\nb"));
    // Hidden and emptied, as the Help menu leaves it.
    bar->hide();
    bar->reset();
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
