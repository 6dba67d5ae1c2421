// test-program: own (makes its own Qt application object, one per process)
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "controls/user_data_names.h"
#include "canvas_dialogs/dialog_new.h"
#include "dialogs/dialog_tablet_api.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/support/discard_changes.h"
#include "tests/support/answer_modal.h"
#include "tests/support/srgb_profile.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QAbstractButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// These tests drive a real main window and its canvas sub-windows: remembered folders, the
// pen-input choice, opening and closing views, new documents, and the guards in front of filter
// and layer commands. The open canvases are reached through the one AppContext instance, which
// outlives each test's window, so tests that open canvases close them again and later counts start
// from 0. Commands that show a modal dialog block until it closes, so the answer to it is queued
// before the command is called.
int windowCount()
{
    return static_cast<int>(AppContext::instance()->canvasWindows().size());
}

void closeAll(MainWindow& window)
{
    // Has to come first: closing a modified document would otherwise open a question box that
    // nobody answers.
    discardCanvasChanges();
    window.widgetCentral()->mdiArea()->closeAllSubWindows();
    // Lets events posted by the closing run before the caller counts windows.
    QApplication::processEvents();
}

// ---- user-data names and remembered folders ----

TEST(UserDataNamesTest, PaletteFilesSkipTheNumberOne)
{
    // The file number is n + 1, except that the first file has none: 0 gives Palette.ini, 1 gives
    // Palette2.ini and 15 gives Palette16.ini. A negative n is treated as 0.
    const struct {
        int n;
        const char* name;
    } cases[] = {{0, "Palette.ini"}, {1, "Palette2.ini"}, {2, "Palette3.ini"}, {15, "Palette16.ini"}, {-3, "Palette.ini"}};
    MainWindow window;
    for (const auto& c : cases) {
        EXPECT_EQ(paletteFileName(c.n), QLatin1String(c.name)) << c.n;
        // Folder and name are joined without a separator, so the data folder has to bring its own
        // trailing slash.
        EXPECT_EQ(window.palettePath(c.n), AppContext::instance()->m_dataFolder + QLatin1String(c.name)) << c.n;
    }
    EXPECT_EQ(window.shortcutIniPath, AppContext::instance()->m_dataFolder + shortcutFileName());
}

TEST(RememberedFoldersTest, EmptyOrMissingGivesARealFolder)
{
    MainWindow window;
    // An earlier run may have stored a folder, which would hide the fallback.
    window.settings->remove(QStringLiteral("main/saveFolder"));
    const QString fallback = window.saveFolder();
    EXPECT_EQ(fallback, vask::GetDesktopFolder());
    EXPECT_TRUE(QDir(fallback).exists());
    // An empty stored folder counts as none and gives the desktop folder again.
    window.setSaveFolder(QString());
    EXPECT_EQ(window.saveFolder(), fallback);
    window.setSaveFolder(QStringLiteral("/no/such/folder"));
    // A folder that does not exist is still returned as set. The fallback is for an absent or
    // empty setting.
    EXPECT_EQ(window.saveFolder(), QStringLiteral("/no/such/folder"));
    window.setOpenLayerFolder(QStringLiteral("/layers"));
    EXPECT_EQ(window.openLayerFolder(), QStringLiteral("/layers"));
    EXPECT_EQ(window.settings->value(QStringLiteral("main/openLayerFolder")).toString(), QStringLiteral("/layers"));
}

TEST(RememberedFoldersTest, SaveFolderFromARelativeFileIsAbsolute)
{
    MainWindow window;
    window.setSaveFolderFromFile(QStringLiteral("x.kzp"));
    EXPECT_EQ(window.saveFolder(), QDir::currentPath());
    // The stored path is absolute and has its ".." steps resolved, although the test never creates
    // the folder "sub".
    window.setSaveFolderFromFile(QStringLiteral("sub/../sub/x.kzp"));
    EXPECT_EQ(window.saveFolder(), QDir::current().absoluteFilePath(QStringLiteral("sub")));
    EXPECT_EQ(window.settings->value(QStringLiteral("main/saveFolder")).toString(), window.saveFolder());
}

// ---- the pen-input API choice ----

TEST(TabletApiTest, TheEngineGetsTheChoiceOrOne)
{
    MainWindow window;
    vask::CMangaSettings* engine = vask::GetMangaEngine()->GetSettings();
    // Choices are brought into the engine's range 0 to 2, so 7 becomes 2, while -1, meaning no
    // choice yet, gives 1.
    const struct {
        int choice;
        int engineValue;
    } cases[] = {{-1, 1}, {0, 0}, {1, 1}, {2, 2}, {7, 2}};
    for (const auto& c : cases) {
        // Puts the engine back to a known value so that the case before cannot supply the expected
        // result.
        engine->SetTabletApi(0);
        window.tabletApi = c.choice;
        window.applyTabletApi();
        EXPECT_EQ(engine->GetTabletApi(), c.engineValue) << c.choice;
    }
}

TEST(TabletApiTest, TheDialogShowsTheValueAndNoneForOthers)
{
    DialogTabletAPI dialog;
    for (int api : {0, 1, 2}) {
        dialog.setStylusAPI(api);
        EXPECT_EQ(dialog.stylusAPI(), api);
    }
    dialog.setStylusAPI(7);
    // A value with no matching entry leaves nothing selected, which reads back as -1.
    EXPECT_EQ(dialog.stylusAPI(), -1);
}

TEST(TabletApiTest, ACancelledQuestionKeepsNoChoice)
{
    MainWindow window;
    window.tabletApi = -1;
    vask::GetMangaEngine()->GetSettings()->SetTabletApi(1);
    // The zero timer fires once an event loop runs, which here is the dialog's own, so it must be
    // started before the call that blocks.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<DialogTabletAPI*>(QApplication::activeModalWidget()))
            dialog->reject();
    });
    window.askTabletApi();
    // Cancelling leaves the -1 in place, so the choice still counts as not made.
    EXPECT_EQ(window.tabletApi, -1);
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<DialogTabletAPI*>(QApplication::activeModalWidget())) {
            dialog->setStylusAPI(2);
            dialog->accept();
        }
    });
    window.askTabletApi();
    EXPECT_EQ(window.tabletApi, 2);
    // An accepted answer reaches both the window's field and the engine without a separate apply
    // call.
    EXPECT_EQ(vask::GetMangaEngine()->GetSettings()->GetTabletApi(), 2);
}

// ---- canvas sub-windows ----

// A modified document shown in two views: closing everything asks once,
// when its last view closes; Cancel there keeps that view open.
TEST(CanvasSubWindowsTest, TwoViewsOfOneModifiedDocumentAskOnce)
{
    MainWindow window;
    vask::CImageTile32 image(40, 30);
    window.newCanvasFromTiledImage(&image, nullptr);
    window.onWindowNewView();
    ASSERT_EQ(windowCount(), 2);
    // Both views share the document, so marking it through the first view marks it for both.
    AppContext::instance()->canvasWindows().front()->mangaCanvas()->GetDoc()->SetModified();
    // The order matters: Cancel closes one of the two views and keeps the other, and No then
    // closes the one that is left.
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::No}) {
        int asked = 0;
        // A repeating timer, because the box appears at some moment during the closing. It would
        // also answer and count a second box, which is how asking twice would be noticed.
        QTimer answering;
        QObject::connect(&answering, &QTimer::timeout, [&asked, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // Ticks before the box is on screen are passed over, so they do not count as
            // questions.
            if (box == nullptr || !box->isVisible())
                return;
            ++asked;
            box->button(answer)->click();
        });
        // Started before the close call, which does not return while the box is open.
        answering.start(10);
        window.widgetCentral()->mdiArea()->closeAllSubWindows();
        answering.stop();
        // Objects released with deleteLater() may wait for a return to an outer event loop, which
        // a test does not have, so their deletion is delivered here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(asked, 1) << answer;
        EXPECT_EQ(windowCount(), answer == QMessageBox::Cancel ? 1 : 0) << answer;
    }
}

TEST(CanvasSubWindowsTest, NewCanvasIsOneMaximisedUntitledWindow)
{
    MainWindow window;
    vask::CImageTile32 image(40, 30);
    window.newCanvasFromTiledImage(&image, nullptr);
    ASSERT_EQ(windowCount(), 1);
    WidgetCanvas* canvas = AppContext::instance()->canvasWindows().front();
    EXPECT_TRUE(canvas->isReady());
    // The canvas sits inside an MDI sub-window, and that parent is what gets maximised.
    EXPECT_TRUE(canvas->parentWidget()->isMaximized());
    EXPECT_EQ(canvas->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetWidth(), 40);
    closeAll(window);
    EXPECT_FALSE(AppContext::instance()->hasCanvasWindows());
}

TEST(CanvasSubWindowsTest, FileNewPlacesTheDialogsCanvasUntitled)
{
    MainWindow window;
    // Rejecting the dialog must leave no window behind, so the count is checked at 0 before the
    // accepted rounds.
    answerModal<DialogNew>([](DialogNew* dialog) { dialog->reject(); });
    window.onFileNew();
    EXPECT_EQ(windowCount(), 0);
    for (int i = 0; i < 2; ++i) {
        answerModal<DialogNew>([](DialogNew* dialog) { dialog->accept(); });
        window.onFileNew();
    }
    ASSERT_EQ(windowCount(), 2);
    for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows()) {
        EXPECT_TRUE(canvas->isReady());
        EXPECT_TRUE(canvas->parentWidget()->isMaximized());
        EXPECT_TRUE(canvas->mangaCanvas()->GetDoc()->GetName() == u"Untitled");
        // Only the start is compared, leaving room for a suffix after the name.
        EXPECT_TRUE(canvas->windowTitle().startsWith(QStringLiteral("Untitled")));
    }
    closeAll(window);
    EXPECT_FALSE(AppContext::instance()->hasCanvasWindows());
}

TEST(CanvasSubWindowsTest, NewViewSharesTheDocumentAndItsUndo)
{
    MainWindow window;
    // With no canvas open the command does nothing.
    window.onWindowNewView();
    EXPECT_EQ(windowCount(), 0);
    vask::CImageTile32 image(16, 16);
    window.newCanvasFromTiledImage(&image, nullptr);
    WidgetCanvas* first = AppContext::instance()->canvasWindows().front();
    // The name is a full path, of which the window title shows just the last part.
    first->mangaCanvas()->GetDoc()->SetName(u"/a/pic.kzp");
    // The command works on the active sub-window, so the test activates one itself instead of
    // relying on window focus.
    window.widgetCentral()->mdiArea()->setActiveSubWindow(
        qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    window.onWindowNewView();
    ASSERT_EQ(windowCount(), 2);
    WidgetCanvas* second = AppContext::instance()->canvasWindows().back();
    // The same holder means one document and one undo history behind both views, not a copy.
    EXPECT_EQ(second->mangaCanvas()->GetHolder(), first->mangaCanvas()->GetHolder());
    EXPECT_EQ(second->mangaCanvas()->GetDoc(), first->mangaCanvas()->GetDoc());
    EXPECT_EQ(second->documentId(), first->documentId());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("pic.kzp #2"));
    closeAll(window);
    EXPECT_FALSE(AppContext::instance()->hasCanvasWindows());
}

TEST(CanvasSubWindowsTest, DocumentsMadeInOneSecondGetTheirOwnSlots)
{
    WidgetCanvas a;
    WidgetCanvas b;
    WidgetCanvas c;
    EXPECT_NE(a.documentId(), b.documentId());
    EXPECT_NE(b.documentId(), c.documentId());
    // Compared as numbers, since as text "10" would sort before "9".
    EXPECT_LT(a.documentId().toUInt(), c.documentId().toUInt());
}

TEST(CanvasSubWindowsTest, SystemClipboardImagesByDepth)
{
    MainWindow window;
    QImage mono(8, 4, QImage::Format_Mono);
    mono.fill(0);
    QApplication::clipboard()->setImage(mono);
    // The engine has a clipboard of its own. Emptying it leaves the system clipboard as the source
    // of the image.
    vask::GetMangaEngine()->GetOwnClipboard()->Clear();
    window.onFileNewClip();
    ASSERT_EQ(windowCount(), 1);
    vask::CMangaDoc* doc = AppContext::instance()->canvasWindows().back()->mangaCanvas()->GetDoc();
    EXPECT_EQ(doc->GetWidth(), 8);
    // A clipboard image takes its resolution from the settings.
    EXPECT_EQ(doc->GetDpi(), vask::GetMangaEngine()->GetSettings()->m_clipDpi);
    closeAll(window);
    QApplication::clipboard()->clear();
    // With both clipboards empty no window is opened.
    window.onFileNewClip();
    EXPECT_EQ(windowCount(), 0);
}

// ---- the canvas window's document readers ----

TEST(CanvasReadersTest, NewDocumentsByKind)
{
    // A resolution of 0 or below is replaced by 600, as for kinds 2 and 4, and positive values are
    // kept. Kinds 3 and 5 make a 16-bit document.
    const struct {
        int kind;
        int dpi;
        int storedDpi;
        bool sixteenBits;
    } cases[] = {{1, 72, 72, false}, {2, 0, 600, false}, {3, 350, 350, true}, {4, -5, 600, false}, {5, 96, 96, true}};
    for (const auto& c : cases) {
        WidgetCanvas canvas;
        canvas.newDocument(30, 20, c.dpi, c.kind);
        const vask::CMangaDoc* doc = canvas.mangaCanvas()->GetDoc();
        EXPECT_EQ(doc->GetWidth(), 30) << c.kind;
        EXPECT_EQ(doc->GetHeight(), 20) << c.kind;
        // Fatal on failure, because the next check reads layer 0.
        ASSERT_EQ(doc->GetLayerCount(), 1) << c.kind;
        EXPECT_EQ(doc->GetLayer(0)->GetKind(), c.kind);
        EXPECT_EQ(doc->GetDpi(), c.storedDpi) << c.kind;
        EXPECT_EQ(doc->IsDepthMode16(), c.sixteenBits) << c.kind;
    }
}

TEST(CanvasReadersTest, ImagesBecomeOneLayerOfTheirDepth)
{
    // The pixel depth alone decides the layer kind: 64 bits give 5, 32 give 4, 8 give 2 and 1
    // gives 1. Tiled and flat images of the same depth end up alike. The 7 by 5 size would reveal
    // swapped sides.
    const struct {
        const char* name;
        std::function<void(WidgetCanvas&)> reset;
        int kind;
    } cases[] = {
        {"tile64", [](WidgetCanvas& w) { w.resetFromTile64(vask::CImageTile64(7, 5)); }, 5},
        {"tile32", [](WidgetCanvas& w) { w.resetFromTile32(vask::CImageTile32(7, 5)); }, 4},
        {"tile8", [](WidgetCanvas& w) { w.resetFromTile8(vask::CImageTile8(7, 5)); }, 2},
        {"tile1", [](WidgetCanvas& w) { w.resetFromTile1(vask::CImageTile1(7, 5)); }, 1},
        {"image32", [](WidgetCanvas& w) { w.resetFromImage32(vask::CImage32(7, 5)); }, 4},
        {"image8", [](WidgetCanvas& w) { w.resetFromImage8(vask::CImage8(7, 5)); }, 2},
        {"image1", [](WidgetCanvas& w) { w.resetFromImage1(vask::CImage1(7, 5)); }, 1},
    };
    for (const auto& c : cases) {
        WidgetCanvas canvas;
        c.reset(canvas);
        const vask::CMangaDoc* doc = canvas.mangaCanvas()->GetDoc();
        EXPECT_EQ(doc->GetWidth(), 7) << c.name;
        EXPECT_EQ(doc->GetHeight(), 5) << c.name;
        ASSERT_EQ(doc->GetLayerCount(), 1) << c.name;
        EXPECT_EQ(doc->GetLayer(0)->GetKind(), c.kind) << c.name;
    }
}

// ---- the command slot frame ----

class CommandFrameTest : public ::testing::Test
{
protected:
    // Opens one 16 by 16 canvas and makes it active, because the commands under test pick their
    // target from the active sub-window.
    void SetUp() override
    {
        vask::CImageTile32 image(16, 16);
        m_window.newCanvasFromTiledImage(&image, nullptr);
        m_canvas = AppContext::instance()->canvasWindows().back();
        m_window.widgetCentral()->mdiArea()->setActiveSubWindow(
            qobject_cast<QMdiSubWindow*>(m_canvas->parentWidget()));
    }
    void TearDown() override
    {
        // A test may leave the pen down, so it is lifted before the windows close. This uses the
        // canvas pointer, so a test that closes its canvas must open another and store it in
        // m_canvas before it ends.
        m_canvas->mangaCanvas()->GetEdit()->GetToolInput()->SetMouseDown(false);
        closeAll(m_window);
    }

    MainWindow m_window;
    // Not owned: the main window's sub-window holds the canvas, and the pointer is stale once that
    // window is closed.
    WidgetCanvas* m_canvas = nullptr;
};

TEST_F(CommandFrameTest, GuardsRefuseWhileThePenIsDown)
{
    WidgetCanvas* target = nullptr;
    EXPECT_TRUE(m_window.prepareFilterCommand(target));
    EXPECT_EQ(target, m_canvas);
    EXPECT_EQ(m_window.prepareLayerCommand(true), m_canvas);
    m_canvas->mangaCanvas()->GetEdit()->GetToolInput()->SetMouseDown(true);
    EXPECT_FALSE(m_window.prepareFilterCommand(target));
    // A refusal also clears the target, so the caller cannot go on with the canvas from the
    // earlier call.
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(m_window.prepareLayerCommand(false), nullptr);
}

TEST_F(CommandFrameTest, GuardsRefuseWithoutADocument)
{
    closeAll(m_window);
    // Holds the old address purely to show that the refused call clears it. It is not
    // dereferenced.
    WidgetCanvas* target = m_canvas;
    // With no canvas the menu is not blocked, so the refusals below come from the missing document
    // and not from the pen.
    EXPECT_FALSE(m_window.isMenuForbidden());
    EXPECT_FALSE(m_window.prepareFilterCommand(target));
    EXPECT_EQ(target, nullptr);
    EXPECT_EQ(m_window.prepareLayerCommand(true), nullptr);
    // Must cope with being called when no canvas is open.
    m_window.afterLayerCommand();
    vask::CImageTile32 image(16, 16);
    m_window.newCanvasFromTiledImage(&image, nullptr);
    // Gives TearDown a live canvas to work on.
    m_canvas = AppContext::instance()->canvasWindows().back();
}

TEST_F(CommandFrameTest, LayerAddingCommandsStopAtTheLayerLimit)
{
    vask::CMangaDoc* doc = m_canvas->mangaCanvas()->GetDoc();
    int32_t index = 0;
    // Fills the document to one below the limit of 1024 layers.
    while (doc->GetLayerCount() < 1023)
        ASSERT_NE(doc->AddLayer32(&index, false, false), nullptr);
    // At 1023 layers there is room for one more, so the command is still allowed.
    EXPECT_EQ(m_window.prepareLayerCommand(true), m_canvas);
    ASSERT_NE(doc->AddLayer32(&index, false, false), nullptr);
    ASSERT_EQ(doc->GetLayerCount(), 1024);
    EXPECT_EQ(m_window.prepareLayerCommand(true), nullptr);
    // The argument tells whether the command adds a layer. Those that do not are still allowed at
    // the limit.
    EXPECT_EQ(m_window.prepareLayerCommand(false), m_canvas);
}

// ---- the canvas window's file and colour services ----

TEST_F(CommandFrameTest, OpenAsLayerImportsEveryChosenFileInOrder)
{
    QTemporaryDir dir;
    // Deliberately not in alphabetical order, so that sorted names would fail the check at the
    // end.
    const QStringList names = {QStringLiteral("c.png"), QStringLiteral("a.png"), QStringLiteral("b.png")};
    for (const QString& name : names)
        ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(dir.filePath(name)));
    const QString folderBefore = m_window.openLayerFolder();
    answerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
    m_canvas->fileOpenAsLayer();
    // Cancelling the dialog leaves the remembered folder unchanged.
    EXPECT_EQ(m_window.openLayerFolder(), folderBefore);

    answerModal<QFileDialog>([&dir, &names](QFileDialog* dialog) {
        dialog->setDirectory(dir.path());
        // Typed into the name line, as a user would: selectFile() leaves the
        // line alone while it has the focus. done() rather than accept(), so
        // that a name the dialog does not take fails here instead of waiting
        // on a warning box of the dialog's own.
        auto* nameLine = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameLine == nullptr) {
            ADD_FAILURE() << "the dialog has no name line";
            dialog->reject();
            return;
        }
        // Several files are given as quoted names with spaces between: "c.png" "a.png" "b.png".
        nameLine->setText(QStringLiteral("\"") + names.join(QStringLiteral("\" \"")) + QStringLiteral("\""));
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    m_canvas->fileOpenAsLayer();
    const vask::CMangaDoc* doc = m_canvas->mangaCanvas()->GetDoc();
    // The canvas's own layer plus three imported ones, which start at index 1.
    ASSERT_EQ(doc->GetLayerCount(), 4);
    // Each new layer goes above the current one, which it becomes.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(doc->GetLayer(i + 1)->GetName() == names[i].toStdU16String()) << i;
    // Accepting the dialog stores the chosen files' folder for the next time.
    EXPECT_EQ(m_window.openLayerFolder(), QFileInfo(dir.path()).absoluteFilePath());
}

TEST_F(CommandFrameTest, DisplayConversionNeedsACanvasWithColourManagementOn)
{
    vask::CImage32 image(2, 1);
    image.Fill(vask::TPixel32{0xFF102030u});
    // Without a canvas the call returns false and does not crash.
    EXPECT_FALSE(WidgetCanvas::convertForDisplay(nullptr, image));
    EXPECT_FALSE(WidgetCanvas::convertForDisplay(m_canvas, image));
    // A refused conversion leaves the pixels as they were.
    EXPECT_EQ(image.GetPixel(1, 0).m_v, 0xFF102030u);
    vask::CColorManager* colours = m_canvas->mangaCanvas()->GetDoc()->GetColorManager();
    colours->SetEnabled(true);
    EXPECT_FALSE(WidgetCanvas::convertForDisplay(m_canvas, image)); // no document profile
    const std::vector<uint8_t> bytes = SrgbProfileBytes();
    ASSERT_TRUE(colours->LoadRgbProfile(bytes.data(), bytes.size()));
    // Called after loading the profile and before converting, so that the conversion works from
    // the new profile.
    colours->ResetTransforms();
    // Succeeds now that all three conditions hold: a canvas, colour management switched on and a
    // document profile.
    EXPECT_TRUE(WidgetCanvas::convertForDisplay(m_canvas, image));
    colours->SetEnabled(false);
}

TEST(MaterialIconsTest, TheFiveOperationButtonsAreResources)
{
    for (const char* name : {"rot", "up", "down", "delete", "prop"}) {
        const QImage icon(QStringLiteral(":/images/material_op_") + QLatin1String(name) + QStringLiteral(".png"));
        // A name missing from the resources loads as a null image of size 0 by 0, so the size
        // check also proves that the icon exists.
        EXPECT_EQ(icon.size(), QSize(30, 30)) << name;
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
