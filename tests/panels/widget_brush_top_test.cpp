// The brush panel's search bar: its start state, the stored search text, and
// the switch, the field and the clear button driving the list and tool bar.
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/brush/tool_state.h"
#include "tests/panels/brush_list_fixture.h"
#include "tests/panels/brush_panel_hub.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a brush panel through its search bar and checks, after the steps that matter, which vector
// the list is bound to and which controls are enabled. The list keeps its full brushes and erasers
// apart from the filtered results, and the switch moves the binding between them. The fixture
// fills the list by hand, so each test begins with the same three brushes and one eraser. The tool
// state and the brush environment belong to the engine and outlive a test, so both are set on
// entry or put back afterwards.
vask::CBrushEnv* env()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

// A brush panel with the brushes "Pencil", "Pen" and "Marker" ("Marker"
// active), bound for the brush tool, outside any main window.
class BrushSearchBar : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hub.clear(&m_control);
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        m_panel.resize(200, 300);
        m_list->m_brushes = {namedBrush(u"Pencil"), namedBrush(u"Pen"), namedBrush(u"Marker")};
        m_list->m_erasers = {namedBrush(u"Eraser")};
        m_list->setListKind(0);
        // Index 2 is "Marker", the one name that the start text "Pen" does not match.
        m_list->selectBrush(2);
    }

    void TearDown() override
    {
        // The panel and its brush vectors are destroyed after TearDown while the environment lives
        // on, so it is given the default brush first.
        env()->SetBrush(env()->GetDefaultBrush());
        m_hub.restore();
    }

    // Compares addresses, not names: the list has to be bound to the very vector, and the current
    // brush has to be the element at the current index in it. A filter that left the old brush
    // active would fail here. It knows the brush vectors only, so the eraser test makes its own
    // checks.
    void expectFiltered(bool filtered)
    {
        EXPECT_EQ(m_list->isFiltered(), filtered ? 1 : 0);
        EXPECT_EQ(m_top->searchEdit->isEnabled(), filtered);
        EXPECT_EQ(m_top->clearButton->isEnabled(), filtered);
        EXPECT_EQ(m_panel.bottom->actAdd->isEnabled(), !filtered);
        EXPECT_EQ(&m_list->boundBrushes(), filtered ? &m_list->m_filteredBrushes : &m_list->m_brushes);
        EXPECT_EQ(currentBrush(), &m_list->boundBrushes()[static_cast<size_t>(m_list->currentIndex())]);
    }

    BrushPanelHub m_hub;
    WidgetBrushControl m_control;
    WidgetBrush m_panel;
    // These two pointers are read from m_panel when the fixture is built, so they must stay
    // declared after it.
    WidgetBrushTop* m_top = m_panel.top;
    WidgetBrushList* m_list = m_panel.list;
};

TEST_F(BrushSearchBar, StartsOffWithPenAndKeepsOnlyTheTextInTheSettings)
{
    EXPECT_EQ(m_top->searchEdit->text(), QStringLiteral("Pen"));
    EXPECT_EQ(m_top->filterCheck->text(), QStringLiteral("Narrow Down"));
    EXPECT_EQ(m_top->clearButton->text(), QStringLiteral("Clear"));
    EXPECT_FALSE(m_top->filterCheck->isChecked());
    EXPECT_EQ(m_list->m_searchEdit, m_top->searchEdit);
    expectFiltered(false);

    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("config.ini")), QSettings::IniFormat);
    // The store is still empty, so a missing key must leave the field's text alone.
    m_top->loadSettings(store);
    EXPECT_EQ(m_top->searchEdit->text(), QStringLiteral("Pen"));

    store.setValue(QStringLiteral("brushList/brushSearch"), QStringLiteral("mark"));
    m_top->loadSettings(store);
    EXPECT_EQ(m_top->searchEdit->text(), QStringLiteral("mark"));
    // Reading the text runs no search.
    EXPECT_TRUE(m_list->m_filteredBrushes.empty());
    expectFiltered(false);

    m_top->searchEdit->setText(QString());
    m_top->saveSettings(store);
    EXPECT_EQ(store.value(QStringLiteral("brushList/brushSearch")), QVariant(QString()));
    // Even an empty text gets its key, and the switch's state gets none.
    EXPECT_EQ(store.allKeys(), QStringList{QStringLiteral("brushList/brushSearch")});
}

TEST_F(BrushSearchBar, TheSwitchTheFieldAndClearDriveTheListAndTheToolBar)
{
    m_top->filterCheck->click();
    // "Pen" is found inside "Pencil" as well, and the results keep the order of the full list.
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Pencil Pen ");
    expectFiltered(true);

    m_top->searchEdit->setText(QStringLiteral("MARK"));
    // setText() does not emit textEdited, the signal of a user's typing, so it is emitted by hand
    // to run the search. "MARK" finds "Marker" because case is ignored.
    Q_EMIT m_top->searchEdit->textEdited(m_top->searchEdit->text());
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Marker ");
    expectFiltered(true);

    // An empty search shows the active brush alone, still as a result.
    m_top->clearButton->click();
    EXPECT_EQ(m_top->searchEdit->text(), QString());
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Marker ");
    expectFiltered(true);

    m_top->filterCheck->click();
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Pencil Pen Marker ");
    // The active brush is found again at its place in the full list: it was index 0 among the
    // results and is 2 here.
    EXPECT_EQ(m_list->currentIndex(), 2);
    expectFiltered(false);
}

// Typing into the field replaces its text: the switch's focus and a click
// into the field select it ("Water" over "Pen" gives "Water", not "PenWater").
TEST_F(BrushSearchBar, TypingReplacesTheFieldsTextAfterTheSwitchAndAfterAClick)
{
    // Keyboard focus needs an active window, so this test has to show the panel.
    m_panel.show();
    QApplication::setActiveWindow(&m_panel);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_panel));
    m_list->m_brushes.push_back(namedBrush(u"Water"));
    m_top->filterCheck->click();
    ASSERT_TRUE(m_top->searchEdit->hasFocus());
    QTest::keyClicks(m_top->searchEdit, QStringLiteral("Water"));
    EXPECT_EQ(m_top->searchEdit->text(), QStringLiteral("Water"));
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Water ");

    // Focus is moved away first, so that the click is what brings it back into the field.
    m_top->clearButton->setFocus(Qt::OtherFocusReason);
    QTest::mouseClick(m_top->searchEdit, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(m_top->searchEdit->selectedText(), QStringLiteral("Water"));
    QTest::keyClicks(m_top->searchEdit, QStringLiteral("pen"));
    EXPECT_EQ(m_top->searchEdit->text(), QStringLiteral("pen"));
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Pencil Pen ");
}

TEST_F(BrushSearchBar, TheErasersAreFilteredWhileTheEraserToolIsOn)
{
    vask::GetMangaEngine()->GetToolState()->SetEraserTool();
    m_list->setListKind(1);
    // No name contains "zzz", yet the active eraser is still listed alone, as with an empty
    // search.
    m_top->searchEdit->setText(QStringLiteral("zzz"));
    m_top->filterCheck->click();
    EXPECT_EQ(&m_list->boundBrushes(), &m_list->m_filteredErasers);
    EXPECT_EQ(brushNames(m_list->boundBrushes()), "Eraser ");
    m_top->filterCheck->click();
    EXPECT_EQ(&m_list->boundBrushes(), &m_list->m_erasers);
    vask::GetMangaEngine()->GetToolState()->SetBrushTool();
}

} // namespace
