// The brush panel of the program's main window with brush folders of its
// own and the brushes "0" and "1", "0" active.
#pragma once

#include "_manga/brush/tool_state.h"
#include "_manga/engine/manga_engine.h"
#include "controls/ui_hub.h"
#include "panels/dialog_brush_edit.h"
#include "panels/widget_brush.h"

#include "tests/panels/brush_folders.h"
#include "tests/panels/brush_list_fixture.h"
#include "tests/support/main_window_host.h"

#include <gtest/gtest.h>

#include <string>

// Gives brush panel tests a known starting list on the shared main window. SetUp() selects the
// brush tool, replaces the list's brushes and picks the first; TearDown() hides the edit dialog if
// one was created.
class MainWindowBrushesTest : public ::testing::Test
{
protected:
    // The window must exist before a fixture is constructed, because m_list's initializer already
    // reads the panel from UIHub, ahead of SetUp().
    static void SetUpTestSuite() { theWindowHost(); }

    void SetUp() override
    {
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        m_list->m_brushes = numberedBrushes(2);
        m_list->setListKind(0);
        m_list->selectBrush(0);
    }

    void TearDown() override
    {
        if (m_list->m_brushEdit != nullptr)
            m_list->m_brushEdit->hide();
    }

    std::string names() const { return brushNames(m_list->m_brushes); }

    BrushFolders m_folders;
    WidgetBrushList* m_list = UIHub::instance()->m_widgetBrush->list;
};
