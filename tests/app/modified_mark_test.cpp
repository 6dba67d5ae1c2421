// test-program: own (makes its own Qt application object, one per process)
//
// The modified mark after the commands that change the document: the close
// question comes after each of them, and after an undo or a redo that
// follows a save.
#include "_manga/brush/tool_state.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/frame_divide.h"
#include "_manga/edit/layer_stack_ops.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "app/main_window.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "canvas_window/widget_canvas.h"
#include "controls/ui_hub.h"
#include "dialogs/dialog_comic_guide.h"
#include "panels/widget_layer.h"
#include "panels/widget_rgb_code.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/layer_stack.h"
#include "tests/support/window_test_main.h"

#include <QDialog>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Stack indexes of the fixture's layers.
enum { BASE = 0, MEMBER_A = 1, MEMBER_B = 2, FOLDER = 3, TOP = 4 };

// One command as the user gives it: the state it starts from, then the
// command.
struct TCommand {
    const char* name;
    std::function<void(vask::CMangaDoc&)> setup;
    std::function<void(MainWindow&)> run;
};

WidgetLayerList* layerPanel()
{
    return UIHub::instance()->m_widgetLayer->list;
}

void current(vask::CMangaDoc& doc, int index)
{
    doc.SetCurrentLayer(index);
}

void markTwo(vask::CMangaDoc& doc)
{
    doc.SetCurrentLayer(TOP);
    doc.SelectLayers({BASE});
}

// The commands whose records once left the document unmarked.
const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> commands = {
        {"Layer > Delete (a layer)", [](vask::CMangaDoc& d) { current(d, TOP); },
         [](MainWindow& w) { w.onLayerRemove(); }},
        {"Layer > Delete (a folder)", [](vask::CMangaDoc& d) { current(d, FOLDER); },
         [](MainWindow& w) { w.onLayerRemove(); }},
        {"Layer > Delete (marked layers)", markTwo, [](MainWindow& w) { w.onLayerRemove(); }},
        {"Layer > Merge Folder", [](vask::CMangaDoc& d) { current(d, FOLDER); },
         [](MainWindow& w) { w.onLayerMergeFolder(); }},
        {"Layer > Combine In Folder", markTwo, [](MainWindow& w) { w.onLayerCombineInFolder(); }},
        {"Layer > Mirror", [](vask::CMangaDoc& d) { current(d, TOP); },
         [](MainWindow& w) { w.onLayerRotateH(); }},
        {"Layer > Duplicate", [](vask::CMangaDoc& d) { current(d, TOP); },
         [](MainWindow& w) { w.onLayerDuplicate(); }},
        {"Layer > Merge Down", [](vask::CMangaDoc& d) { current(d, MEMBER_B); },
         [](MainWindow& w) { w.onLayerMerge(); }},
        {"layer panel: Combine In Folder", markTwo, [](MainWindow&) { layerPanel()->onMenuCombineInFolder(); }},
        {"layer panel: Merge Selected", markTwo, [](MainWindow&) { layerPanel()->onMenuMergeSelected(); }},
        {"layer panel: Cancel Folder", [](vask::CMangaDoc& d) { current(d, FOLDER); },
         [](MainWindow&) { layerPanel()->onMenuCancelFolder(); }},
        {"layer panel: Merge Folder", [](vask::CMangaDoc& d) { current(d, FOLDER); },
         [](MainWindow&) { layerPanel()->onMenuMergeFolder(); }},
        {"layer panel: drag into a folder", [](vask::CMangaDoc& d) { current(d, TOP); },
         [](MainWindow& w) {
             vask::CMangaEdit* edit = w.currentCanvas()->mangaCanvas()->GetEdit();
             vask::DropLayers(edit, FOLDER - 1, TOP, edit->GetDoc()->GetLayer(FOLDER)->GetId());
         }},
        {"View > Transparent Background", nullptr, [](MainWindow& w) { w.onViewTrans(); }},
        {"View > Background Color (OK)", nullptr,
         [](MainWindow& w) {
             answerModal<DialogBgColor>([](DialogBgColor* dialog) {
                 dialog->rgbCode()->applyColor(0xFF336699u);
                 dialog->accept();
             });
             w.onViewBG();
         }},
        {"View > Comic Guide Settings (OK)", nullptr,
         [](MainWindow& w) {
             answerModal<DialogComicGuide>([](DialogComicGuide* dialog) {
                 for (QLineEdit* field : {dialog->m_editOuterWidth, dialog->m_editOuterHeight,
                                          dialog->m_editInnerWidth, dialog->m_editInnerHeight})
                     field->setText(QStringLiteral("100"));
                 dialog->m_editBleed->setText(QStringLiteral("3"));
                 dialog->m_editSpine->setText(QStringLiteral("0"));
                 dialog->accept();
             });
             w.onViewComicSettings();
         }},
    };
    return commands;
}

class ModifiedMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        window = theMainWindow();
        window->layerRemoveWarning = false;
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
    }

    void TearDown() override { closeMainCanvases(); }

    // A new canvas: an inked base layer, a folder of two inked members and
    // an inked top layer, with an opaque background, saved as a project.
    void openSaved(bool reallySave = true)
    {
        canvas = openPlacedMainCanvas(300, 200);
        vask::CMangaDoc& d = *doc();
        vask::BuildSizedDoc(d, 300, 200, {{1, -1, 4}, {2, 4, 4}, {3, 4, 4}, {4, -1, 6}, {5, -1, 4}});
        for (const int index : {BASE, MEMBER_A, MEMBER_B, TOP})
            vask::FillLayerRect32(*d.GetLayer(index), 10 + 30 * index, 20, 40, 30, 0xFF204080u);
        d.SetCheckerBG(false);
        d.SetCurrentLayer(TOP);
        canvas->mangaCanvas()->GetView()->InvalidateAll();
        layerPanel()->updateList();
        if (reallySave)
            save();
        else
            d.ClearModified();
    }

    void save()
    {
        doc()->SetName(vask::FromQString(m_dir.filePath(QStringLiteral("saved.kzp"))));
        ASSERT_TRUE(canvas->fileSave());
        ASSERT_FALSE(doc()->IsModified());
    }

    // Whether closing the window asks to save; Cancel keeps the window.
    bool closeAsks()
    {
        DialogAnswer<QMessageBox> answer([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        const bool closed = canvas->parentWidget()->close();
        if (closed)
            canvas = nullptr;
        return answer.m_shown && !closed;
    }

    vask::CMangaDoc* doc() const { return canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return canvas->mangaCanvas()->GetHolder()->GetUndo(); }

    // A saved canvas, then the command; false, the test failed, when it
    // pushed no record.
    bool openSavedAndRun(const TCommand& command)
    {
        openSaved();
        if (command.setup)
            command.setup(*doc());
        const int serial = undo()->m_serial;
        command.run(*window);
        if (undo()->m_serial != serial)
            return true;
        ADD_FAILURE() << "no record";
        return false;
    }

    QTemporaryDir m_dir;
    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

TEST_F(ModifiedMarkTest, CloseAsksAfterEachCommandSinceTheSave)
{
    for (const TCommand& command : Commands()) {
        SCOPED_TRACE(command.name);
        if (openSavedAndRun(command))
            EXPECT_TRUE(closeAsks());
    }
}

// Showing or hiding the comic guide lines changes what the project stores,
// a view switch that records no step: closing asks either way.
TEST_F(ModifiedMarkTest, CloseAsksAfterTheComicGuideIsShownOrHidden)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "hidden, then shown" : "shown, then hidden");
        openSaved(false);
        doc()->GetComicGuide().m_visible = shown ? 0 : 1;
        save();
        window->onViewComicShow();
        EXPECT_EQ(shown ? 1 : 0, doc()->GetComicGuide().m_visible);
        EXPECT_TRUE(closeAsks());
    }
}

// A division line of the panel tool that crosses no panel from edge to edge
// divides nothing and records nothing: closing asks nothing. One that does
// divide is unsaved work. Panels as materials of a raster layer and as
// frames of a vector layer.
TEST_F(ModifiedMarkTest, APanelDivisionThatDividesNothingLeavesNoUnsavedWork)
{
    for (const bool vector : {false, true}) {
        for (const bool across : {false, true}) {
            SCOPED_TRACE(std::string(vector ? "frame of a vector layer" : "material of a raster layer") +
                         (across ? ", divided" : ", a line ending inside"));
            openSaved(false);
            vask::CMangaDoc& d = *doc();
            if (vector) {
                int32_t index = 0;
                vask::CMangaLayer* layer = d.AddVectorLayer(&index, false);
                d.SetCurrentLayer(index);
                vask::CVectorObject* frame = layer->GetVectorList().InsertNew(-1);
                frame->m_doc = &d;
                frame->SetRectFrame(20, 20, 260, 160, 3);
            } else {
                vask::TMaterialParam param;
                param.SetFrameRect(20, 20, 280, 180, 3);
                d.GetLayer(TOP)->GetMaterials().Add(param, true, false);
            }
            save();
            const int serial = undo()->m_serial;
            vask::CMangaEdit* edit = canvas->mangaCanvas()->GetEdit();
            EXPECT_EQ(vask::DivideFramesByLine(edit, 150, 5, 150, across ? 195 : 100, false), across);
            EXPECT_EQ(undo()->m_serial != serial, across);
            EXPECT_EQ(closeAsks(), across);
            closeMainCanvases();
            canvas = nullptr;
        }
    }
}

// Save, command, save, undo: unsaved again; save, redo: the same.
TEST_F(ModifiedMarkTest, UndoAndRedoAfterASaveAreUnsavedWork)
{
    for (const TCommand& command : Commands()) {
        SCOPED_TRACE(command.name);
        if (!openSavedAndRun(command))
            continue;
        save();
        window->onEditUndo();
        if (!closeAsks()) {
            ADD_FAILURE() << "undo";
            continue;
        }
        save();
        window->onEditRedo();
        EXPECT_TRUE(closeAsks()) << "redo";
    }
}

// While it lives, answers every modal window as a user who agrees (Yes or
// Ok to a question, Cancel to a file dialog, OK to any other dialog, Cancel
// when OK leaves it standing, its fields refused) or who refuses (Cancel or
// No to a question, Cancel to every dialog); counts the windows answered.
class AnswerEverything {
public:
    explicit AnswerEverything(bool agree) : m_agree(agree)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(5);
    }

    int m_answered = 0;

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        ++m_answered;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            const auto agreeing = {QMessageBox::Yes, QMessageBox::Ok};
            const auto refusing = {QMessageBox::Cancel, QMessageBox::No};
            for (const QMessageBox::StandardButton b : m_agree ? agreeing : refusing) {
                if (QAbstractButton* button = box->button(b)) {
                    button->click();
                    return;
                }
            }
            box->reject();
        } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
            if (!m_agree || qobject_cast<QFileDialog*>(dialog) != nullptr || dialog == m_accepted)
                dialog->reject();
            else
                dialog->accept();
            m_accepted = dialog;
        } else {
            modal->close();
        }
    }

    bool m_agree;
    QTimer m_timer;
    QPointer<QDialog> m_accepted;
};

// A project or a picture just opened is no unsaved work: closing it asks
// nothing.
TEST_F(ModifiedMarkTest, AnOpenedFileClosesWithoutAQuestion)
{
    openSaved();
    const QString project = m_dir.filePath(QStringLiteral("saved.kzp"));
    ASSERT_FALSE(closeAsks());
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(0xFF336699u);
    const QString png = m_dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(picture.save(png));
    for (const QString& file : {project, png}) {
        SCOPED_TRACE(file.toStdString());
        canvas = MainWindow::openFile(file, false, false);
        ASSERT_NE(canvas, nullptr);
        EXPECT_FALSE(doc()->IsModified());
        EXPECT_FALSE(closeAsks());
    }
}

// One menu entry: the menu it stands in (its refresh runs before the
// entry, as when the user opens it) and its name.
struct TEntry {
    std::function<void()> refresh;
    QAction* action;
    std::string name;
};

// The entries of a menu and of its sub-menus.
void collectActions(QMenu* menu, std::vector<TEntry>& out)
{
    Q_EMIT menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        if (action->menu() != nullptr)
            collectActions(action->menu(), out);
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            out.push_back({[menu] { Q_EMIT menu->aboutToShow(); }, action, action->objectName().toStdString()});
    }
}

// The program's own menus that edit a document. The File menu's entries
// open, save, export and close documents (its one edit, Rasterize, is
// walked), the Brush, Color, Tool, Window and Help menus edit no document.
bool walked(const QString& name)
{
    static const char* const skipped[] = {"action_File", "action_Brush", "action_Color", "action_Tool",
                                          "action_tool", "action_Window", "action_Help"};
    if (name == QLatin1String("action_FileRasterize"))
        return true;
    for (const char* prefix : skipped)
        if (name.startsWith(QLatin1String(prefix)))
            return false;
    return true;
}

// The walked entries of the menu bar, then those of the layer panel's menu
// (named "layer panel: " and their text).
std::vector<TEntry> editingEntries(MainWindow& window)
{
    std::vector<TEntry> bar;
    for (QAction* top : window.menuBar()->actions())
        if (top->menu() != nullptr)
            collectActions(top->menu(), bar);
    std::vector<TEntry> entries;
    for (const TEntry& entry : bar)
        if (walked(QString::fromStdString(entry.name)))
            entries.push_back(entry);
    const auto refreshPanel = [] { layerPanel()->prepareLayerMenu(); };
    std::unique_ptr<QMenu> panelMenu = layerPanel()->prepareLayerMenu();
    for (QAction* action : panelMenu->actions())
        if (!action->isSeparator())
            entries.push_back({refreshPanel, action, "layer panel: " + action->text().toStdString()});
    return entries;
}

// Every entry of the menus that edit a document and of the layer panel's
// menu, from four starting states (a layer, a folder, two marked layers
// current, a selection): an entry that pushes a record leaves the document
// marked, so that closing asks.
TEST_F(ModifiedMarkTest, EveryMenuCommandThatRecordsMarksTheDocument)
{
    const std::vector<TEntry> entries = editingEntries(*window);
    const std::vector<std::pair<const char*, std::function<void(vask::CMangaDoc&)>>> starts = {
        {"a layer", [](vask::CMangaDoc& d) { current(d, MEMBER_B); }},
        {"a folder", [](vask::CMangaDoc& d) { current(d, FOLDER); }},
        {"two marked", markTwo},
        {"a selection",
         [](vask::CMangaDoc& d) {
             current(d, MEMBER_B);
             theMainWindow()->onSelectAll();
         }},
    };
    std::set<std::string> recorded;
    AnswerEverything agree(true);
    for (const TEntry& entry : entries) {
        for (const auto& start : starts) {
            SCOPED_TRACE(entry.name + " from " + start.first);
            openSaved(false);
            start.second(*doc());
            entry.refresh();
            const int serial = undo()->m_serial;
            entry.action->trigger();
            QApplication::processEvents();
            if (canvas != window->currentCanvas() || undo()->m_serial == serial)
                continue;
            recorded.insert(entry.name);
            EXPECT_TRUE(doc()->IsModified());
        }
    }
    // The walk reaches the commands: these record from one of the starts.
    for (const char* name :
         {"action_EditTrimming", "action_EditRotateLeft", "action_EditMirror", "action_LayerAdd32",
          "action_LayerAddFolder", "action_LayerDuplicate", "action_LayerMerge", "action_LayerMergeFolder",
          "action_LayerCombineInFolder", "action_LayerRemove", "action_LayerMergeAll", "action_LayerClear",
          "action_LayerHorizontally", "action_LayerVertically", "action_LayerConvert8", "action_LayerAlign0",
          "action_LayerVisible", "action_LayerClipping", "action_FilterNegaPosi", "action_FilterGauss",
          "action_SelectAll", "action_EditCut", "action_ViewTrans", "action_ViewGuidesClear",
          "layer panel: Merge Selected Layers", "layer panel: Merge Folder"})
        EXPECT_TRUE(recorded.count(name) != 0) << name;
    std::string list;
    for (const std::string& name : recorded)
        list += name + " ";
    RecordProperty("recorded", list);
}

// Every entry of those menus whose dialog or question the user cancels
// leaves the document as it was: no record, no modified mark.
TEST_F(ModifiedMarkTest, EveryMenuCommandCancelledLeavesTheDocumentUnmarked)
{
    window->show();
    std::set<std::string> cancelled;
    for (const TEntry& entry : editingEntries(*window)) {
        SCOPED_TRACE(entry.name);
        openSaved(false);
        current(*doc(), MEMBER_B);
        entry.refresh();
        const int serial = undo()->m_serial;
        QApplication::setActiveWindow(window);
        AnswerEverything refuse(false);
        entry.action->trigger();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        if (refuse.m_answered == 0 || canvas != window->currentCanvas())
            continue;
        cancelled.insert(entry.name);
        EXPECT_EQ(serial, undo()->m_serial);
        EXPECT_FALSE(doc()->IsModified());
        // Without a window manager nobody else hands the keys back.
        EXPECT_EQ(QApplication::activeWindow(), window) << "the keyboard focus after the dialog";
    }
    // The walk reaches the dialogs.
    for (const char* name : {"action_EditResize", "action_LayerPropDialog", "action_FilterGauss", "action_ViewBG",
                             "action_ViewComicSettings", "action_LayerMergeAll"})
        EXPECT_TRUE(cancelled.count(name) != 0) << name;
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
