// test-program: own (makes its own Qt application object, one per process)
// Editing the brush lists (insert, add, duplicate, remove with the clean-up
// of unused files, brush file import and export), files dropped on the brush
// dock, the trial run of imported brush scripts, and the Brush menu's
// commands that hand their work to the panel.
#include "_manga/brush/brush_env.h"
#include "_manga/brush/brush_file.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/pixel/global_options.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/project/project_info.h"
#include "_manga/brush/tool_state.h"
#include "host/tool_windows.h"
#include "panels/dialog_brush_edit.h"
#include "canvas_dialogs/dialog_debug.h"
#include "tests/support/answer_modal.h"
#include "tests/support/scoped_env.h"
#include "tests/support/window_test_main.h"
#include "tests/panels/main_window_brushes.h"
#include "tests/panels/brush_list_fixture.h"
#include "tests/panels/brush_panel_hub.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "text/text_tables.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_control.h"

#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

vask::CBrushEnv* brushEditEnv()
{
    return vask::GetMangaEngine()->GetBrushEnv();
}

// The log keeps growing over the tests. A test notes its length first and later reads from there
// with mid(), so that it sees its own lines only.
QString debugLogSoFar()
{
    return debugLogWindow()->logText();
}

// A brush panel outside any main window, with brush folders of its own and
// the brushes "0" .. "n-1" bound for the brush tool.
class BrushListEditTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_hub.clear(&m_control);
        // Entered after the hub has been cleared, so that code which looks up the panel through
        // the hub finds this one.
        UIHub::instance()->m_widgetBrush = &m_panel;
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        m_panel.resize(240, 400);
        showDebugLog();
        // The removal tests read their results from the log text, so logging is switched on
        // whatever state the box was in.
        debugLogWindow()->m_addLog->setChecked(true);
    }

    void TearDown() override
    {
        // The pointer is null in tests that have not opened the editor. An open one is hidden, as
        // the brush it edits goes away with the fixture.
        if (m_list->m_brushEdit != nullptr)
            m_list->m_brushEdit->hide();
        // Taken off the list's entry before the list is destroyed with the panel.
        brushEditEnv()->SetBrush(brushEditEnv()->GetDefaultBrush());
        m_hub.restore();
    }

    // Replaces the whole list. The order matters: the brushes first, then the kind, then the
    // selection, which needs the new entries. An empty list is passed with active 0.
    void fill(std::vector<vask::CBrushInfo> brushes, int active)
    {
        m_list->m_brushes = std::move(brushes);
        m_list->setListKind(0);
        m_list->selectBrush(active);
    }

    std::string names() const { return brushNames(m_list->m_brushes); }

    // Only names the tip in the brush and creates no file. Tests that need the file write it into
    // "brush_bitmap" themselves.
    vask::CBrushInfo bitmapBrush(const char16_t* name, const char* tip)
    {
        vask::CBrushInfo brush = namedBrush(name);
        setupBitmapBrush(brush, QLatin1String(tip), QString::fromStdU16String(name));
        return brush;
    }

    void drop(const QStringList& paths)
    {
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls.append(QUrl::fromLocalFile(path));
        // The drop event keeps only a pointer to this data, so it has to live until dropEvent()
        // has returned.
        QMimeData mime;
        mime.setUrls(urls);
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        m_panel.dropEvent(&event);
    }

    // Declared first, so the test's own folders exist before the panel is built and are given up
    // after it is gone.
    BrushFolders m_folders;
    BrushPanelHub m_hub;
    WidgetBrushControl m_control;
    WidgetBrush m_panel;
    WidgetBrushList* m_list = m_panel.list;
};

// ---- inserting, duplicating, removing ----

TEST_F(BrushListEditTest, InsertionGoesAfterTheActiveEntryIntoItsGroupOrNowhere)
{
    // Three groups make index 2, used by the middle brush, a valid group.
    m_list->m_brushGroups.resize(3);
    fill(numberedBrushes(3, {-1, 2, -1}), 1);
    vask::CBrushInfo* inserted = m_list->insertBrush(namedBrush(u"new"));
    // The returned pointer leads into the list's vector, so it holds only until the next insertion
    // or removal. It is checked before anything else is added.
    ASSERT_EQ(&m_list->m_brushes[2], inserted);
    EXPECT_EQ("0 1 new 2 ", names());
    // The new brush comes without this group; it takes it from the active entry it lands behind.
    EXPECT_EQ(2, inserted->m_group);
    EXPECT_EQ(2, m_list->currentIndex());
    EXPECT_EQ(inserted, currentBrush());

    vask::CBrushInfo unified = namedBrush(u"unified");
    unified.SetTypeUnified();
    // A brush of the unified type is refused with null. The empty list below is refused too,
    // because it has no active entry to insert after.
    EXPECT_EQ(nullptr, m_list->insertBrush(unified));
    fill({}, 0);
    EXPECT_EQ(nullptr, m_list->insertBrush(namedBrush(u"lost")));
    EXPECT_TRUE(m_list->m_brushes.empty());
}

TEST_F(BrushListEditTest, ABrushAddedToSearchResultsIsKeptInTheFullListAfterItsOriginal)
{
    m_list->m_brushGroups.resize(3);
    fill(numberedBrushes(3, {-1, 2, -1}), 0);
    // A search result is a copy that shares its id with the original in the full list but sits
    // outside any group. The id is what leads back to the original.
    vask::CBrushInfo result = m_list->m_brushes[1];
    result.m_group = -1;
    m_list->m_filteredBrushes = {result};
    m_list->setFiltered(1);
    m_list->setListKind(0);
    m_list->selectBrush(0);

    ASSERT_NE(nullptr, m_list->insertBrush(namedBrush(u"new")));
    EXPECT_EQ("1 new ", brushNames(m_list->m_filteredBrushes));
    // In the full list the brush lands behind "1", the original of the active result, although
    // entry 0 was active there before the search.
    EXPECT_EQ("0 1 new 2 ", names());
    // The group comes from the original (2) and not from the search result (-1).
    EXPECT_EQ(2, m_list->m_brushes[2].m_group);
    // Both lists hold their own copy, and the equal id ties the two together for later changes.
    EXPECT_EQ(m_list->m_filteredBrushes[1].GetId(), m_list->m_brushes[2].GetId());
    m_list->setFiltered(0);
    m_list->setListKind(0);
}

TEST_F(BrushListEditTest, DuplicatingPutsTheCopyWithANewIdAtTheActivePlace)
{
    fill(numberedBrushes(6), 4);
    const int32_t source = m_list->m_brushes[4].GetId();
    m_list->duplicateBrush();
    EXPECT_EQ("0 1 2 3 4 4 5 ", names());
    EXPECT_EQ(4, m_list->currentIndex());
    // The new id belongs to the copy at index 4. The original keeps its id and moves to 5, so
    // whatever refers to it by id still finds it.
    EXPECT_NE(source, m_list->m_brushes[4].GetId());
    EXPECT_EQ(source, m_list->m_brushes[5].GetId());
    EXPECT_EQ(&m_list->m_brushes[4], currentBrush());
}

TEST_F(BrushListEditTest, RemovingTheLastOfThreeActivatesTheNewLastAndRebindsTheEditor)
{
    fill(numberedBrushes(3), 2);
    // The editor is opened on the entry about to go. It works on a pointer into the list, so the
    // removal has to hand it another entry.
    m_list->editBrush(&m_list->m_brushes[2]);
    m_list->removeActiveBrush();
    EXPECT_EQ("0 1 ", names());
    // Index 2 no longer exists after the removal, so the active index falls back to the new last
    // one, 1.
    EXPECT_EQ(1, m_list->currentIndex());
    EXPECT_EQ(&m_list->m_brushes[1], currentBrush());
    EXPECT_EQ(&m_list->m_brushes[1], m_list->m_brushEdit->editedBrush());
}

TEST_F(BrushListEditTest, ASharedTipIsKeptUntilItsLastBrushGoes)
{
    m_folders.writePng("brush_bitmap/t.png");
    fill({namedBrush(u"plain"), bitmapBrush(u"a", "t.png"), bitmapBrush(u"b", "t.png")}, 1);
    const int before = debugLogSoFar().size();
    // The count in the log still includes the brush being removed: two use the tip, so the file
    // stays. "No Texture" is logged as this brush has none.
    m_list->removeBrush(1);
    QString log = debugLogSoFar().mid(before);
    EXPECT_TRUE(log.contains(QStringLiteral("2 Brushes Using: t.png"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("No Texture")));
    EXPECT_EQ(QStringList{QStringLiteral("t.png")}, m_folders.files("brush_bitmap"));

    const int second = debugLogSoFar().size();
    // "b" has moved up to index 1. It is now the only user, and the file goes with it.
    m_list->removeBrush(1);
    log = debugLogSoFar().mid(second);
    EXPECT_TRUE(log.contains(QStringLiteral("Material Removed: t.png"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("1 Brushes Using: t.png")));
    EXPECT_TRUE(m_folders.files("brush_bitmap").isEmpty());
    EXPECT_EQ("plain ", names());
}

TEST_F(BrushListEditTest, RemovalDeletesAnUnsharedScriptAndTextureButNothingNamedOutsideTheFolders)
{
    m_folders.writeText("brush_script/s.bs", "function main(x, y, p) return 1 end");
    m_folders.writePng("brush_texture/paper.png");
    // One x.png lies where "../x.png" leads from the tip folder, the other has the bare name
    // inside that folder. Neither may be deleted, so cutting the path down to its file name would
    // fail here as well.
    m_folders.writePng("x.png");
    m_folders.writePng("brush_bitmap/x.png");
    vask::CBrushInfo script = namedBrush(u"script");
    setupScriptBrush(script, QStringLiteral("s.bs"), QStringLiteral("script"));
    vask::CBrushInfo textured = namedBrush(u"textured");
    textured.m_unified.m_blocks[0].m_textureFile = u"paper.png";
    fill({namedBrush(u"plain"), script, textured, bitmapBrush(u"escape", "../x.png")}, 0);

    const int before = debugLogSoFar().size();
    // Index 1 three times: each removal moves the next brush up, so script, texture and bitmap
    // brush go in turn while "plain" stays active.
    m_list->removeBrush(1);
    m_list->removeBrush(1);
    m_list->removeBrush(1);
    const QString log = debugLogSoFar().mid(before);
    EXPECT_TRUE(log.contains(QStringLiteral("BS Removed: s.bs"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Texture Removed: paper.png")));
    EXPECT_TRUE(log.contains(QStringLiteral("1 Texture Using: paper.png")));
    EXPECT_TRUE(log.contains(QStringLiteral("Remove Material Failed: ../x.png")));
    EXPECT_TRUE(m_folders.files("brush_script").isEmpty());
    // Looks only for names with "paper", so other files in the texture folder do not matter.
    EXPECT_TRUE(m_folders.files("brush_texture").filter(QStringLiteral("paper")).isEmpty());
    EXPECT_TRUE(QFile::exists(m_folders.path("x.png")));
    EXPECT_TRUE(QFile::exists(m_folders.path("brush_bitmap/x.png")));
    EXPECT_EQ("plain ", names());
}

// ---- adding ----

TEST_F(BrushListEditTest, AddsOpenTheEditorOnTheNewEntry)
{
    fill(numberedBrushes(2), 0);
    m_list->addBrush();
    m_list->addEraser();
    // The first new brush has become active, so the eraser lands behind it and not directly after
    // "0".
    EXPECT_EQ("0 NONAME Eraser 1 ", names());
    EXPECT_TRUE(m_list->m_brushes[2].IsErase());
    EXPECT_NE(m_list->m_brushes[1].GetId(), m_list->m_brushes[2].GetId());
    EXPECT_TRUE(m_list->m_brushEdit->isVisible());
    EXPECT_EQ(&m_list->m_brushes[2], m_list->m_brushEdit->editedBrush());

    m_folders.writePng("src/Leaf.png");
    // Prepares the answer for the file dialog before the call that opens it.
    answerOpenFiles(m_folders.path("src"), QStringLiteral("Leaf.png"));
    m_list->addBitmapBrushFromFile();
    ASSERT_EQ("0 NONAME Eraser Leaf 1 ", names());
    const vask::CBrushInfo& leaf = m_list->m_brushes[3];
    const QString tip = vask::ToQString(leaf.GetTipFiles().at(0));
    // The picture is copied into the tip folder under its old name with a prefix in front, while
    // the brush itself is simply called "Leaf".
    EXPECT_TRUE(tip.endsWith(QStringLiteral("_Leaf.png"))) << tip.toStdString();
    EXPECT_EQ(QStringList{tip}, m_folders.files("brush_bitmap"));
    EXPECT_EQ(&m_list->m_brushes[3], m_list->m_brushEdit->editedBrush());
}

// ---- import and export ----

TEST_F(BrushListEditTest, ImportsLandAfterTheActiveEntryInOrderAndAnUnreadableFileIsReported)
{
    // Writes three real brush files, so the import reads what the export format produces.
    for (const char16_t* name : {u"K1", u"K2", u"K3"}) {
        const QString file = m_folders.path(QStringLiteral("src/") + QString::fromStdU16String(name) + ".kzb");
        ASSERT_TRUE(vask::WriteBrushFile(vask::FromQString(file), namedBrush(name), vask::GetBrushBitmapFolder(),
                                         vask::GetBrushTextureFolder()));
    }
    m_folders.writeText("src/bad.kzb", "not a brush");
    fill(numberedBrushes(3), 1);
    MessageBoxesAnswered boxes;
    // Several files are typed into the dialog as quoted names separated by spaces. The unreadable
    // one comes last.
    answerOpenFiles(m_folders.path("src"), QStringLiteral("\"K1.kzb\" \"K2.kzb\" \"K3.kzb\" \"bad.kzb\""));
    m_list->onMenuImport();
    EXPECT_EQ("0 1 K1 K2 K3 2 ", names());
    // Each import becomes the active entry, so the next one lands behind it. That keeps the file
    // order and leaves K3, index 4, active.
    EXPECT_EQ(4, m_list->currentIndex());
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("bad.kzb"))) << boxes.m_texts[0].toStdString();
}

TEST_F(BrushListEditTest, ExportProposesTheBrushNameInTheDesktopFolder)
{
    fill({namedBrush(u"Soft Pen")}, 0);
    const QString target = m_folders.path("src/out.kzb");
    QString proposedName;
    QString proposedFolder;
    answerModal<QFileDialog>([&](QFileDialog* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        proposedName = edit->text();
        // Canonical paths on both sides, so a desktop folder reached through a link still compares
        // equal.
        proposedFolder = dialog->directory().canonicalPath();
        edit->setText(target);
        // QFileDialog hides done() as protected, so it is called through the base class, where it
        // is public. The call is virtual and still runs the dialog's own handling.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    m_list->onMenuExport();
    EXPECT_EQ(QStringLiteral("Soft Pen"), proposedName);
    EXPECT_EQ(QDir(vask::GetDesktopFolder()).canonicalPath(), proposedFolder);
    // Reading the file back shows that the export wrote a whole brush and not just a file of that
    // name.
    vask::CBrushInfo read;
    ASSERT_TRUE(vask::ReadBrushFile(vask::FromQString(target), read, vask::GetBrushBitmapFolder(),
                                    vask::GetBrushTextureFolder()));
    EXPECT_EQ(u"Soft Pen", read.m_name);
}

// ---- the dock: drops and script imports ----

TEST_F(BrushListEditTest, DroppedFilesBecomeBrushesAfterTheActiveOneInUrlOrder)
{
    // The upper-case extension is deliberate: a picture must be recognised whatever the case, and
    // its stored name keeps it.
    m_folders.writePng("src/A.PNG");
    m_folders.writePng("src/b.png");
    m_folders.writeText("src/notes.txt", "text");
    ASSERT_TRUE(vask::WriteBrushFile(vask::FromQString(m_folders.path("src/c.kzb")), namedBrush(u"C"),
                                     vask::GetBrushBitmapFolder(), vask::GetBrushTextureFolder()));
    fill(numberedBrushes(2), 0);

    drop({m_folders.path("src/A.PNG")});
    ASSERT_EQ("0 A 1 ", names());
    const vask::CBrushInfo& a = m_list->m_brushes[1];
    const QString tip = vask::ToQString(a.GetTipFiles().at(0));
    bool secondsOk = false;
    // The part before the first underscore has to be a plain number, followed by the original file
    // name.
    tip.section(QLatin1Char('_'), 0, 0).toULongLong(&secondsOk);
    EXPECT_TRUE(secondsOk) << tip.toStdString();
    EXPECT_TRUE(tip.endsWith(QStringLiteral("_A.PNG")));
    EXPECT_EQ(vask::kBrushBitmap, a.GetType());
    EXPECT_DOUBLE_EQ(70.0, a.m_curR);
    EXPECT_DOUBLE_EQ(70.0, a.m_R);
    EXPECT_DOUBLE_EQ(0.8, a.m_minR);
    EXPECT_EQ(QStringList{tip}, m_folders.files("brush_bitmap"));

    // The text file in the middle is passed over without stopping the drop, so b and C become
    // neighbours.
    drop({m_folders.path("src/b.png"), m_folders.path("src/notes.txt"), m_folders.path("src/c.kzb")});
    EXPECT_EQ("0 A b C 1 ", names());
    // The last brush added is active, which is why the next drop lands behind C.
    EXPECT_EQ(3, m_list->currentIndex());

    // The same name again at once: a file of its own.
    drop({m_folders.path("src/A.PNG")});
    ASSERT_EQ("0 A b C A 1 ", names());
    EXPECT_NE(m_list->m_brushes[1].GetTipFiles().at(0), m_list->m_brushes[4].GetTipFiles().at(0));
    // Two copies of A and one of b. The brush file c.kzb has no tip and adds none.
    EXPECT_EQ(3, m_folders.files("brush_bitmap").size());
}

TEST_F(BrushListEditTest, ADropThatCannotBeReadAddsNothingAndNamesTheFile)
{
    m_folders.writeText("src/broken.kzb", "garbage");
    fill(numberedBrushes(2), 0);
    MessageBoxesAnswered boxes;
    // Two kinds of failure in one drop, a path without a file and a file that is no brush, must
    // end in a single message naming both.
    drop({m_folders.path("src/missing.png"), m_folders.path("src/broken.kzb")});
    EXPECT_EQ("0 1 ", names());
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("missing.png")));
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("broken.kzb")));
    // A failed import must not leave a copy of its picture behind.
    EXPECT_TRUE(m_folders.files("brush_bitmap").isEmpty());
}

TEST_F(BrushListEditTest, ScriptImportAddsASoundScriptAndReportsAFailingOne)
{
    m_folders.writeText("src/ink.bs",
                        "function default_name() return \"Ink\" end\n"
                        "function main(x, y, p) return 1 end\n");
    m_folders.writeText("src/bad.bs", "function main(x, y, p) error(\"broken brush\") end\n");
    fill(numberedBrushes(2), 0);
    MessageBoxesAnswered boxes;

    // The script loads but raises an error when main runs, so only a trial run can find it. It
    // must then leave neither a brush nor a file in the script folder.
    drop({m_folders.path("src/bad.bs")});
    EXPECT_EQ("0 1 ", names());
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_TRUE(boxes.m_texts[0].startsWith(QStringLiteral("Script Error\n\n"))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("broken brush")));
    EXPECT_TRUE(m_folders.files("brush_script").isEmpty());

    answerOpenFiles(m_folders.path("src"), QStringLiteral("ink.bs"));
    addScriptBrushFromFile(&m_panel);
    // The name comes from the script's default_name() and not from the file name, which would have
    // given "ink".
    ASSERT_EQ("0 Ink 1 ", names());
    const vask::CBrushInfo& ink = m_list->m_brushes[1];
    EXPECT_TRUE(ink.IsProgram());
    const QString script = vask::ToQString(ink.m_params.m_scriptFile);
    EXPECT_TRUE(script.endsWith(QStringLiteral("_ink.bs"))) << script.toStdString();
    EXPECT_EQ(QStringList{script}, m_folders.files("brush_script"));
    // Still the one message from the failing script; the working one adds none.
    EXPECT_EQ(1, boxes.m_texts.size());
}

TEST_F(BrushListEditTest, AnEndlessScriptIsStoppedAndReportedWhileThePanelKeepsRunning)
{
    m_folders.writeText("src/loop.bs", "function main(x, y, p) while true do end end\n");
    fill(numberedBrushes(2), 0);
    MessageBoxesAnswered boxes;
    int ticks = 0;
    QTimer ticker;
    // The ticker lives in the test's own thread, so it can count only if events are handled while
    // importScript() waits for the script.
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(50);
    m_panel.importScript(m_folders.path("src/loop.bs"));
    // Zero ticks would mean that the panel was frozen during the trial run.
    EXPECT_GT(ticks, 0);
    EXPECT_EQ("0 1 ", names());
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_TRUE(boxes.m_texts[0].startsWith(QStringLiteral("Script Error\n\n"))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].contains(QStringLiteral("timed out")));
}

TEST_F(BrushListEditTest, TheDockNotesItsVisibilityOnlyAfterStartUp)
{
    m_panel.show();
    m_panel.hide();
    // A hide before start-up is over must not be noted, or the dock would count as hidden by the
    // user.
    EXPECT_FALSE(m_panel.hidden);
    // Lowering the guard stands for the end of start-up. From here on each hide and show is noted.
    m_panel.startupGuard = false;
    m_panel.show();
    m_panel.hide();
    EXPECT_TRUE(m_panel.hidden);
    m_panel.show();
    EXPECT_FALSE(m_panel.hidden);
    m_panel.hide();
}

// ---- the Brush menu ----

using BrushMenuCommandsTest = MainWindowBrushesTest;

TEST_F(BrushMenuCommandsTest, TheCurrentCanvasBecomesABitmapBrushWithinTheSizeLimit)
{
    MessageBoxesAnswered boxes;
    // 1100 pixels in width are over the limit. The canvas must be turned down with one message and
    // without an entry in the list.
    openPlacedMainCanvas(1100, 60);
    m_list->addBrushFromCanvas(0);
    EXPECT_EQ("0 1 ", names());
    ASSERT_EQ(1, boxes.m_texts.size());
    EXPECT_EQ(textBrushPanel(33), boxes.m_texts[0]);

    openPlacedMainCanvas(64, 48);
    m_list->addBrushFromCanvas(0);
    // Makes a second brush from the same canvas with the other mode, so the loop below can look at
    // both stored projects.
    m_list->addBrushFromCanvas(1);
    closeMainCanvases();
    // An assertion, because the loop reads entries 1 and 2, the two new brushes behind the active
    // "0".
    ASSERT_EQ(4u, m_list->m_brushes.size());
    for (int i : {1, 2}) {
        const vask::CBrushInfo& brush = m_list->m_brushes[static_cast<size_t>(i)];
        const QString tip = vask::ToQString(brush.GetTipFiles().at(0));
        EXPECT_TRUE(tip.endsWith(QStringLiteral(".kzp"))) << tip.toStdString();
        EXPECT_EQ(vask::kBrushBitmap, brush.GetType());
        vask::TProjectInfo info;
        // Only the header is read, enough to compare the size and the number of layers with the
        // canvas.
        ASSERT_TRUE(vask::ReadProjectHeader(vask::FromQString(m_folders.path("brush_bitmap/") + tip), info));
        EXPECT_EQ(64, info.m_width);
        EXPECT_EQ(48, info.m_height);
        // Entry 1 was made with mode 0, which stores the canvas as one layer. For mode 1 the layer
        // count is left open.
        if (i == 1) {
            EXPECT_EQ(1, info.m_layerCount);
        }
    }
    EXPECT_EQ(2, m_list->currentIndex());
    EXPECT_EQ(1, boxes.m_texts.size());

    // With no temporary folder to be had, from a current folder that is gone.
    const QString blocked = m_folders.path("not-a-folder");
    // A plain file takes the place of the folder, so nothing can be created below this path.
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Remembered before the process moves into a folder that is then removed, as the path could
    // not be asked for afterwards.
    const QString current = QDir::currentPath();
    const QString gone = m_folders.path("gone");
    ASSERT_TRUE(QDir().mkpath(gone) && QDir::setCurrent(gone) && QDir().rmdir(gone));
    {
        // The variables apply only inside this block and are put back at its end, before the
        // current folder is restored.
        const vask::CScopedEnv noTemporaryFolder("TMPDIR", QFile::encodeName(blocked).toStdString());
        const vask::CScopedEnv noCacheFolder("XDG_CACHE_HOME", QFile::encodeName(blocked).toStdString());
        openPlacedMainCanvas(64, 48);
        m_list->addBrushFromCanvas(0);
        closeMainCanvases();
    }
    ASSERT_TRUE(QDir::setCurrent(current));
    // The brush is added all the same and without a further message, so storing the canvas does
    // not depend on a temporary folder.
    EXPECT_EQ(5u, m_list->m_brushes.size());
    EXPECT_EQ(1, boxes.m_texts.size());
}

} // namespace

// The program has a main of its own, which leaves the set-up and the run to runWindowTests() and
// passes its result on as the exit code.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
