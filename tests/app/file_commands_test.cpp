// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_info.h"
#include "_manga/brush/tool_state.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/raster/overlay_segments.h"
#include "_manga/ruler/saved_snap.h"
#include "_manga/ruler/snap_ruler.h"
#include "_manga/core/base64.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_xml.h"
#include "_manga/canvas/transform_session.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
#include "app/main_window.h"
#include "canvas_window/dialog_export.h"
#include "dialogs/dialog_agif.h"
#include "dialogs/dialog_apng.h"
#include "dialogs/dialog_jpeg.h"
#include "dialogs/dialog_lapse.h"
#include "dialogs/dialog_png.h"
#include "dialogs/dialog_psd.h"
#include "dialogs/dialog_raster.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"
#include "controls/window_state_manager.h"
#include "panels/widget_layer.h"

#include "_manga/image/qt_bridge.h"

#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/pdf_contents.h"
#include "tests/support/wait_until.h"
#include "tests/support/window_test_main.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives the main window's File commands and document windows through their real dialogs, then
// reads back the written files, undo history and window list. A modal dialog blocks the command
// that opens it, so its answer is armed before that command is called. The base fixture gives a
// test its own folder and one 64x48 canvas, and clears the unsaved marks at the end so that
// closing asks nothing. The derived fixture adds a pen stroke that is held on this thread or kept
// queued on the canvas thread by a mutex the test holds, to check that commands refuse until the
// stroke has ended.
const uint32_t kBlue = 0xFF3366CCu;

// Types the path into the next file dialog's name line and accepts it.
void answerFileDialog(const QString& path)
{
    // The path is captured by value because the answer runs later, when the command under test has
    // opened its dialog and this helper has long returned.
    answerModal<QFileDialog>([path](QFileDialog* dialog) {
        auto* nameLine = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (nameLine == nullptr) {
            // Without a name line there is nothing to type into. The dialog is still rejected,
            // since a dialog left open would keep the command, and with it the test, in its event
            // loop.
            ADD_FAILURE() << "the dialog has no name line";
            dialog->reject();
            return;
        }
        nameLine->setText(path);
        // QFileDialog does not offer done() publicly but QDialog does, so the call goes through
        // the base; being virtual, it still runs the file dialog's own version. Going past
        // accept() also skips that method's checks, such as the question before an existing file
        // is overwritten, so tests can name a file that is already there.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
}

void cancelFileDialog()
{
    // Rejecting gives the caller an empty choice, the same as a user pressing Cancel.
    answerModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
}

// Answers the next message box with the button and keeps its text.
void answerMessageBox(QMessageBox::StandardButton button, QString* text = nullptr)
{
    // The text goes through a pointer, so the caller's string must live until the box has been
    // answered. In the tests it is a local of the function that then runs the command.
    answerModal<QMessageBox>([button, text](QMessageBox* box) {
        if (text != nullptr)
            *text = box->text();
        // button() gives null when the box does not have that standard button. The box is then
        // rejected, so a test with the wrong expectation fails on its checks instead of hanging in
        // the box.
        if (QAbstractButton* b = box->button(button))
            b->click();
        else
            box->reject();
    });
}

// Accepts the next PNG dialog, with the transparent kind when told, and
// keeps the kind it proposed.
void answerPngDialog(bool& proposedTransparent, bool chooseTransparent = false)
{
    // The caller's flag is held by reference and written only when the dialog comes up. It must
    // outlive the command, and it keeps its starting value if no dialog appears.
    answerModal<DialogPng>([&proposedTransparent, chooseTransparent](DialogPng* dialog) {
        proposedTransparent = dialog->m_radioTransparent->isChecked();
        // The two radio buttons are alternatives: whatever the dialog proposes, exactly one of the
        // pair is checked.
        EXPECT_NE(dialog->m_radioTransparent->isChecked(), dialog->m_radio24Bit->isChecked());
        if (chooseTransparent)
            dialog->m_radioTransparent->setChecked(true);
        dialog->accept();
    });
}

// Answers the next JPEG dialog with the quality (or cancels it) and keeps
// the slider's first value and its label.
void answerJpegDialog(int quality, QString* shown = nullptr, bool accept = true)
{
    // The text kept has the form "95/95": the quality the dialog reports, then the label beside
    // the slider. Both are read before the slider is moved, so they show what the dialog proposed
    // and not what the test chose.
    answerModal<DialogJpeg>([quality, shown, accept](DialogJpeg* dialog) {
        if (shown != nullptr)
            *shown = QString::number(dialog->getQuality()) + QLatin1Char('/') + dialog->m_labelQualityValue->text();
        // The slider is moved for a cancelled dialog too. That lets a test show that a quality
        // chosen and then cancelled is not remembered.
        dialog->m_sliderQuality->setValue(quality);
        accept ? dialog->accept() : dialog->reject();
    });
}

// What a user would pick in the export dialog. The defaults are the first format, no size limit
// and acceptance. The formats run 0 opaque PNG, 1 transparent PNG, 2 JPEG, 3 BMP. The limits are
// text, not numbers, so that a test can type something like "abc". Only the pointers are copied
// into the armed answer, so the strings must outlive it; the tests pass literals.
struct TExportChoice {
    int format = 0;
    bool limited = false;
    const char* width = "800";
    const char* height = "800";
    bool accept = true;
};

// Answers the next export dialog as a user would.
void answerExportDialog(const TExportChoice& choice)
{
    answerModal<DialogExport>([choice](DialogExport* dialog) {
        // Setting the index from code does not emit activated(), which Qt keeps for a user's
        // choice, so the signal is sent by hand for whatever the dialog hangs on it.
        dialog->m_comboFormat->setCurrentIndex(choice.format);
        Q_EMIT dialog->m_comboFormat->activated(choice.format);
        // A click toggles the box, so it is made only when the box differs from the wanted state.
        // Clicking without the test would turn off a limit that was already on.
        if (dialog->m_checkLimit->isChecked() != choice.limited)
            dialog->m_checkLimit->click();
        dialog->m_editWidth->setText(QLatin1String(choice.width));
        dialog->m_editHeight->setText(QLatin1String(choice.height));
        choice.accept ? dialog->accept() : dialog->reject();
    });
}

// Shared ground for the tests: a temporary folder, a main window and one current canvas. Helpers
// begin and check a free transform, add canvas windows and paint a known block. Tests that change
// values in the application context or the engine, which outlive the fixture, put them back
// themselves.
class FileCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without the folder the paths used below would lead somewhere else, so the setup stops
        // here and the test body does not run.
        ASSERT_TRUE(m_dir.isValid());
        // Makes the temporary folder the place where save dialogs start and relative results land,
        // before the first canvas exists.
        m_window.settings->setValue(QStringLiteral("main/saveFolder"), m_dir.path());
        m_canvas = addCanvas(64, 48);
    }

    void TearDown() override
    {
        // The reopened mark and the modified mark each bring up the save question on close. Both
        // are cleared on the windows still open before they are closed, because nothing is armed
        // here to answer a question and the run would stop at it.
        for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows())
            canvas->m_reopenedFromAutoSave = false;
        for (WidgetCanvas* canvas : AppContext::instance()->canvasWindows())
            canvas->mangaCanvas()->GetDoc()->ClearModified();
        m_window.widgetCentral()->mdiArea()->closeAllSubWindows();
        // Gives the closing windows a chance to finish their queued work while the main window and
        // the folder still exist.
        QApplication::processEvents();
    }

    // Begins a free transform of the current layer, moved dx to the right;
    // the history's count before the command that is to apply it.
    int beginMovedTransform(double dx)
    {
        // Works on the current window, since the menu command does; a test that has shown another
        // window must bring m_canvas back first. The count is read after the transform has begun,
        // so applying it later must add exactly one step to the number returned.
        vask::CTransformSession* session = m_canvas->mangaCanvas()->GetView()->GetTransformSession();
        m_window.onSelectTransform();
        EXPECT_TRUE(session->IsActive());
        session->SetOffsetX(dx);
        return m_canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount();
    }

    // The transform begun is applied, as one step more than steps.
    void expectTransformApplied(int steps)
    {
        // Applying ends the session and records one step. Two steps would mean that the command
        // applied it twice or recorded itself as well.
        EXPECT_FALSE(m_canvas->mangaCanvas()->GetView()->GetTransformSession()->IsActive());
        EXPECT_EQ(m_canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), steps + 1);
    }

    // The window's start-up restore ends now rather than in a dialog's event
    // loop: its last step chooses the brush tool, which drops a transform.
    // The window's first layout request queues the restore, which a zero
    // timer starts.
    void finishStartupRestore()
    {
        // The order matters: the posted layout request is delivered first, so that the zero timer
        // it leads to exists by the time the second call handles timers.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        m_window.windowState->loadState();
    }

    // A new "Untitled" canvas window of one transparent 32-bit layer on a
    // transparent background, the current one.
    WidgetCanvas* addCanvas(int width, int height)
    {
        // The document gets its size and background before the window is registered and shown, so
        // the window first appears with the finished document. Showing it makes it the current
        // one, the target of later menu commands.
        auto* canvas = new WidgetCanvas(&m_window);
        canvas->mangaCanvas()->ResetDocument(width, height, 4, 350);
        canvas->mangaCanvas()->GetDoc()->SetCheckerBG(true);
        AppContext::instance()->addCanvasWindow(canvas, u"Untitled");
        showWindow(canvas);
        return canvas;
    }

    // Makes the canvas the one that the main window's commands act on. The canvas must already
    // have been added through the application context, which places it in an MDI sub window. For
    // another parent the cast would give null, and Qt would then leave no window active.
    void showWindow(WidgetCanvas* canvas)
    {
        m_window.widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(canvas->parentWidget()));
    }

    // Looked up through m_canvas on each call, so these accessors follow the fixture's own canvas
    // whatever window is current. They must not be used once a test has closed that window.
    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaLayer* layer(int i = 0) const { return doc()->GetLayer(i); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString docName() const { return vask::ToQString(doc()->GetName()); }

    // Covers x 8 to 27 and y 8 to 17, 200 pixels. Tests rely on (10,10), (12,12) and (15,12) being
    // inside and on (40,40), (50,40) and (60,40) being outside. The tiles are written directly,
    // with no undo step and without setting the document's modified mark.
    void paintBlock() { layer()->m_image32.FillRect(8, 8, 20, 10, vask::TPixel32{kBlue}); }

    // Declared before the window so that it is destroyed after it: members go in reverse order,
    // and the window may still use the folder while it shuts down.
    QTemporaryDir m_dir;
    MainWindow m_window;
    WidgetCanvas* m_canvas = nullptr;
};

// ---- saving ----

TEST_F(FileCommandsTest, ProjectRoundTripWithTheSafeAndTheFastWriter)
{
    // Each writer goes through the same round: save twice under its own name, check the container,
    // reopen, and compare pixel by pixel with the layer still in memory.
    paintBlock();
    for (bool fast : {false, true}) {
        m_window.saveKzpFast = fast;
        const QString file = path(fast ? QStringLiteral("fast.kzp") : QStringLiteral("safe.kzp"));
        doc()->SetName(vask::FromQString(file));
        doc()->SetModified();
        // Saving twice lets the fast writer copy the unchanged layer from the first file.
        ASSERT_TRUE(m_canvas->fileSave()) << fast;
        // By now the document is unmodified and its file exists, yet the second save must still
        // succeed and leave a file that loads.
        ASSERT_TRUE(m_canvas->fileSave()) << fast;
        EXPECT_TRUE(vask::CheckProjectFile(vask::FromQString(file)));
        EXPECT_FALSE(doc()->IsModified());
        EXPECT_EQ(AppContext::instance()->m_recentFiles.front(), file);

        // Reopened as a user opens it (another window of the same file would ask first).
        doc()->SetName(u"Untitled");
        // Opening goes through the same entry as the menu's, so the check covers window creation
        // as well as loading. The result is null when the file could not be opened, hence the
        // assertion before it is used.
        WidgetCanvas* reopened = MainWindow::openFile(file, false, false);
        ASSERT_NE(reopened, nullptr);
        const vask::CMangaDoc* loaded = reopened->mangaCanvas()->GetDoc();
        ASSERT_EQ(loaded->GetLayerCount(), 1);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(loaded->GetLayer(0)->m_image32.GetPixel(x, y).m_v, layer()->m_image32.GetPixel(x, y).m_v)
                    << fast << " " << x << "," << y;
        // Closed before the next round, so that the loop starts again with the fixture's canvas
        // alone.
        reopened->parentWidget()->close();
    }
    // Neither writer may leave working files behind in the application's temporary folder after
    // four successful saves.
    EXPECT_TRUE(QDir(AppContext::instance()->m_tmpFolder).entryList(QDir::Files).isEmpty());
}

// A save while a free transform is in progress writes the document as the
// canvas shows it, the transform applied first (one undo step): from the
// File menu, and from the Yes of a close question, which saves the window
// directly.
TEST_F(FileCommandsTest, ASaveDuringATransformWritesItApplied)
{
    // The block starts at x 8. After the first save it starts at 13 and after the second at 18,
    // because the second transform begins from the pixels the first one left.
    paintBlock();
    const struct {
        const char* how;
        std::function<void()> save;
    } saves[] = {
        {"the menu", [this] { m_window.onFileSave(); }},
        {"the close question", [this] { EXPECT_TRUE(m_canvas->fileSave()); }},
    };
    int moved = 0;
    for (const auto& save : saves) {
        SCOPED_TRACE(save.how);
        const QString file = path(QStringLiteral("moved.kzp"));
        // The name is set anew in each round because the end of the round before changed it to
        // "Untitled", which keeps the reopening from asking about a file that is already open.
        doc()->SetName(vask::FromQString(file));
        const int steps = beginMovedTransform(5.0);
        moved += 5;
        save.save();
        expectTransformApplied(steps);
        // Applying the transform changes the document, so it has to happen before the save clears
        // the mark. If it came afterwards, the document would be left modified.
        EXPECT_FALSE(doc()->IsModified());

        doc()->SetName(u"Untitled");
        WidgetCanvas* reopened = MainWindow::openFile(file, false, false);
        ASSERT_NE(reopened, nullptr);
        const vask::CImageTile32& written = reopened->mangaCanvas()->GetDoc()->GetLayer(0)->m_image32;
        // Still 200 painted pixels: the block was moved, neither cut nor drawn a second time. The
        // next two checks pin its left edge: the first column is blue and the column before it is
        // empty.
        EXPECT_EQ(vask::CountPainted(written).m_count, 200);
        EXPECT_EQ(written.GetPixel(8 + moved, 8).m_v, kBlue);
        EXPECT_EQ(written.GetPixel(8 + moved - 1, 8).m_v, 0u);
        reopened->parentWidget()->close();
        // The reopened window had become the current one. Without this the next transform would be
        // started in the wrong window.
        showWindow(m_canvas);
    }
}

// The picture an 8-bit RGB stream of a PDF holds.
QImage pdfPicture(const QString& file)
{
    // Gives a null image for a file that cannot be read or that does not hold exactly one picture.
    // The caller notices through the size check, as a null image is 0x0.
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly))
        return QImage();
    const vask::TPdfContents contents = vask::ReadPdfContents(pdf.readAll().toStdString());
    if (contents.images.size() != 1 || contents.images[0].samples.empty())
        return QImage();
    const vask::TPdfImage& image = contents.images[0];
    // The stride is given because the samples are packed: a row of 65 pixels is 195 bytes, while
    // QImage would assume rows padded to 196. The constructor only points at the samples, which
    // die with the local contents, so copy() is needed before returning.
    return QImage(image.samples.data(), image.width, image.height, image.width * 3, QImage::Format_RGB888).copy();
}

// Whether the pixel is the painted blue, as a lossless or a palette
// picture keeps it.
bool isPaintedBlue(QRgb pixel)
{
    // The painted colour is red 51, green 102, blue 204, so red 43 to 59, green 94 to 110 and blue
    // 196 to 212 pass. The margin leaves room for a palette; white and transparent pixels stay far
    // outside it.
    return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - qRed(kBlue)) <= 8 &&
           std::abs(qGreen(pixel) - qGreen(kBlue)) <= 8 && std::abs(qBlue(pixel) - qBlue(kBlue)) <= 8;
}

// An export (or a print) while a free transform is in progress draws the
// document as the canvas shows it, the transform applied first (one undo
// step), through every File command that writes a picture of it.
TEST_F(FileCommandsTest, AnExportDuringATransformDrawsItApplied)
{
    // Has to come before the transform begins. The dialogs below run event loops, and a restore
    // still waiting there would choose the brush tool and end the transform the test is about.
    finishStartupRestore();
    paintBlock();
    const QString frames = path(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    // Decides whether the print command can be checked: only without a printer does it ask for a
    // PDF file that the test can read back.
    const bool printsToPdf = QPrinterInfo::availablePrinters().isEmpty();
    // Each entry pairs a command, with its dialogs answered in advance, with a reader that turns
    // the result into a QImage. One loop can then check eight kinds of output in the same way. A
    // new export needs only these two functions here.
    const struct {
        const char* how;
        std::function<void()> run;
        std::function<QImage()> written;
    } exports[] = {
        {"export",
         [this] {
             answerExportDialog(TExportChoice());
             answerFileDialog(path(QStringLiteral("export.png")));
             m_window.onFileExport();
         },
         [this] { return QImage(path(QStringLiteral("export.png"))); }},
        {"icon",
         [this] {
             answerFileDialog(path(QStringLiteral("icon.ico")));
             m_window.onFileExportICO();
         },
         [this] { return QImage(path(QStringLiteral("icon.ico"))); }},
        {"Base64",
         [this] {
             answerFileDialog(path(QStringLiteral("b64.txt")));
             m_window.onFileExportBase64();
         },
         [this] {
             QFile text(path(QStringLiteral("b64.txt")));
             std::vector<uint8_t> png;
             // A missing or undecodable file gives a null image, which the loop reports under the
             // export's name.
             if (!text.open(QIODevice::ReadOnly))
                 return QImage();
             const QByteArray encoded = text.readAll();
             if (!vask::Base64Decode(encoded.constData(), encoded.size(), png))
                 return QImage();
             return QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
         }},
        {"animated GIF",
         [this] {
             answerFileDialog(path(QStringLiteral("anim.gif")));
             answerModal<DialogAGIF>([](DialogAGIF* dialog) { dialog->accept(); });
             m_window.onFileExportAGIF();
         },
         [this] { return QImage(path(QStringLiteral("anim.gif"))); }},
        {"APNG",
         [this] {
             answerFileDialog(path(QStringLiteral("anim.png")));
             answerModal<DialogAPNG>([](DialogAPNG* dialog) { dialog->accept(); });
             m_window.onFileExportAPNG();
         },
         [this] { return QImage(path(QStringLiteral("anim.png"))); }},
        {"serial PNG",
         [this, frames] {
             answerFileDialog(frames);
             answerMessageBox(QMessageBox::No);
             m_window.onFileSerial();
         },
         [frames] { return QImage(frames + QStringLiteral("/000.png")); }},
        {"print to PDF",
         [this] {
             answerFileDialog(path(QStringLiteral("print.pdf")));
             m_window.onFilePrint();
         },
         [this] { return pdfPicture(path(QStringLiteral("print.pdf"))); }},
        {"rasterize",
         [this] {
             answerModal<DialogRaster>([](DialogRaster* dialog) { dialog->accept(); });
             m_window.onFileRasterize();
         },
         [this] {
             // This command writes no file: its result is a second canvas window. Exactly two
             // windows must be open, the new one last. Another count gives a null image and so a
             // failure in the loop.
             const std::vector<WidgetCanvas*>& canvases = AppContext::instance()->canvasWindows();
             if (canvases.size() != 2)
                 return QImage();
             WidgetCanvas* made = canvases.back();
             const vask::CImageTile32& pixels = made->mangaCanvas()->GetDoc()->GetLayer(0)->m_image32;
             QImage picture(pixels.m_width, pixels.m_height, QImage::Format_ARGB32);
             // The pixels are a reference into the new document, so they are converted before its
             // window is closed. Closing it brings the window list back to one for what follows.
             vask::TileImageToQImage(pixels, picture, 350);
             made->parentWidget()->close();
             QApplication::processEvents();
             return picture;
         }},
    };
    // Adds up the shifts of the transforms applied so far. After eight exports it is 24, so the
    // block ends at x 51, still inside the 64 pixel wide page.
    int moved = 0;
    for (const auto& e : exports) {
        SCOPED_TRACE(e.how);
        // A machine with a printer prints on it, unread.
        if (!printsToPdf && std::string(e.how) == "print to PDF")
            continue;
        // An export such as rasterizing opens another window, so the fixture's canvas is made
        // current before the transform is begun through the menu command.
        showWindow(m_canvas);
        // Each export moves the block on, all of it staying on the page.
        const int steps = beginMovedTransform(3.0);
        moved += 3;
        e.run();
        // Checked before the picture is read, because the reader itself can open and close
        // windows.
        expectTransformApplied(steps);
        const QImage picture = e.written();
        // Also catches an output that could not be read. The loop must stop here, since the pixel
        // reads below need a valid picture.
        ASSERT_EQ(picture.size(), QSize(64, 48));
        // Row 10 lies inside the block. Its first and last columns must be blue and the column to
        // the left must not. With a shift of 3 these are x 11, 30 and 10, so an export of the
        // unmoved document, whose block starts at 8, fails.
        EXPECT_TRUE(isPaintedBlue(picture.pixel(8 + moved, 10)));
        EXPECT_TRUE(isPaintedBlue(picture.pixel(8 + moved + 19, 10)));
        EXPECT_FALSE(isPaintedBlue(picture.pixel(8 + moved - 1, 10)));
    }
}

// An export or print given up at any of its questions leaves a transform
// in progress as it was: still active, nothing recorded, the document's
// mark and pixels as before.
TEST_F(FileCommandsTest, AnExportCancelledDuringATransformLeavesItInProgress)
{
    finishStartupRestore();
    paintBlock();
    vask::CTransformSession* session = m_canvas->mangaCanvas()->GetView()->GetTransformSession();
    vask::CMangaUndo* history = m_canvas->mangaCanvas()->GetHolder()->GetUndo();
    const QString frames = path(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(frames));
    // An empty file with a frame's name is enough to bring up the warning that the serial export
    // answers below. The temporary QFile closes it at once.
    ASSERT_TRUE(QFile(path(QStringLiteral("frames/000.png"))).open(QIODevice::WriteOnly));
    const struct {
        const char* how;
        std::function<void()> run;
    } cancels[] = {
        {"export options", [this] {
             TExportChoice choice;
             choice.accept = false;
             answerExportDialog(choice);
             m_window.onFileExport();
         }},
        {"export file", [this] {
             answerExportDialog(TExportChoice());
             cancelFileDialog();
             m_window.onFileExport();
         }},
        {"icon file", [this] {
             cancelFileDialog();
             m_window.onFileExportICO();
         }},
        {"Base64 file", [this] {
             cancelFileDialog();
             m_window.onFileExportBase64();
         }},
        {"animated GIF options", [this] {
             answerFileDialog(path(QStringLiteral("anim.gif")));
             answerModal<DialogAGIF>([](DialogAGIF* dialog) { dialog->reject(); });
             m_window.onFileExportAGIF();
         }},
        {"APNG options", [this] {
             answerFileDialog(path(QStringLiteral("anim.png")));
             answerModal<DialogAPNG>([](DialogAPNG* dialog) { dialog->reject(); });
             m_window.onFileExportAPNG();
         }},
        {"serial PNG over a frame file", [this, frames] {
             answerFileDialog(frames);
             answerMessageBox(QMessageBox::Ok);
             m_window.onFileSerial();
         }},
        {"print to PDF file", [this] {
             cancelFileDialog();
             m_window.onFilePrint();
         }},
        {"rasterize options", [this] {
             answerModal<DialogRaster>([](DialogRaster* dialog) { dialog->reject(); });
             m_window.onFileRasterize();
         }},
    };
    const bool printsToPdf = QPrinterInfo::availablePrinters().isEmpty();
    showWindow(m_canvas);
    // A single transform runs through the whole table, in contrast to the test above. If one
    // command ended it or recorded a step, the cases after it would fail too; the trace names the
    // first one.
    const int steps = beginMovedTransform(3.0);
    ASSERT_TRUE(session->IsActive());
    // The mark and the fingerprint are taken while the transform is in progress, so they are the
    // state that a cancelled command has to give back, whatever beginning the transform itself
    // changed.
    const bool modified = doc()->IsModified();
    const std::string pixels = vask::Fingerprint(*doc());
    for (const auto& c : cancels) {
        SCOPED_TRACE(c.how);
        if (!printsToPdf && std::string(c.how) == "print to PDF file")
            continue;
        c.run();
        EXPECT_TRUE(session->IsActive());
        EXPECT_EQ(history->GetCount(), steps);
        EXPECT_EQ(doc()->IsModified(), modified);
        EXPECT_EQ(vask::Fingerprint(*doc()), pixels);
        // A cancelled rasterize must not leave a new canvas window behind.
        EXPECT_EQ(AppContext::instance()->canvasWindows().size(), 1u);
    }
}

TEST_F(FileCommandsTest, SavesKeepAPrivateProjectPrivate)
{
    const QString file = path(QStringLiteral("private.kzp"));
    paintBlock();
    // Passing true last makes the document take on the path: the plain fileSave() calls below then
    // write to the same file without asking for a name.
    ASSERT_TRUE(m_canvas->saveFile(file, true, true));
    // Set after the first save, so that the file whose mode has to survive is one that already
    // exists.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    for (bool fast : {true, false}) {
        m_window.saveKzpFast = fast;
        layer()->SetModified();
        ASSERT_TRUE(m_canvas->fileSave()) << fast;
        struct stat status;
        ASSERT_EQ(0, ::stat(file.toLocal8Bit().constData(), &status));
        // The mask drops the file type and keeps the permission bits along with the setuid, setgid
        // and sticky bits. A save that puts a newly created file in place gets the mode from the
        // umask, 0644 under 022 for instance, unless it carries the old mode over. Both writers
        // are held to 0600.
        EXPECT_EQ(0600u, status.st_mode & 07777u) << fast;
    }
}

TEST_F(FileCommandsTest, FastSaveTakesNothingFromAnotherWindowsFile)
{
    // The fast writer takes unchanged layers from the file saved before. Here the path has
    // meanwhile been overwritten by another window whose layer has the same id, so neither the
    // path nor the id is enough to tell that the data belongs to this document.
    m_window.saveKzpFast = true;
    const QString file = path(QStringLiteral("shared.kzp"));
    paintBlock();
    ASSERT_TRUE(m_canvas->saveFile(file, false, true));
    // A second window, its layer of the same id in another colour, saves over the path.
    WidgetCanvas* other = addCanvas(64, 48);
    other->mangaCanvas()->GetDoc()->GetLayer(0)->m_image32.FillRect(0, 0, 64, 48, vask::TPixel32{0xFF00FF00u});
    ASSERT_TRUE(other->saveFile(file, false, true));
    // The first window saves again without having changed its layer.
    ASSERT_TRUE(m_canvas->saveFile(file, false, true));
    // Loaded into a bare document without a window, which also gives the save id stored in the
    // file for the last check.
    vask::TDocEnv env;
    vask::CMangaDoc loaded(&env);
    vask::TProjectLoadInfo info;
    info.m_loadPixels = true;
    ASSERT_TRUE(vask::LoadProject(loaded, vask::FromQString(file), nullptr, info, nullptr));
    // The block must be blue and the rest empty. Had the layer been copied from the other window's
    // file, both pixels would be opaque green.
    EXPECT_EQ(kBlue, loaded.GetLayer(0)->m_image32.GetPixel(10, 10).m_v);
    EXPECT_EQ(0u, loaded.GetLayer(0)->m_image32.GetPixel(40, 40).m_v);
    // The file copied into place is the one the window's next fast save copies from.
    EXPECT_TRUE(vask::IsRecordedProjectFile(*doc(), vask::FromQString(file), info.m_saveId));
}

// The write end of the pipe on which a forked save says it reached the
// rename; the save then waits there until it is killed.
int g_atRenamePipe = -1;

// Runs in the forked child in place of going on to the rename, and does not return. One byte on
// the pipe tells the parent that the new file is finished. _exit() is used because exit() would
// run the handlers and destructors copied from the test process.
bool holdAtRename(const vask::WString&)
{
    const char reached = 'r';
    if (write(g_atRenamePipe, &reached, 1) != 1)
        _exit(2);
    // pause() returns after a handled signal, so it is repeated until SIGKILL ends the process.
    for (;;)
        pause();
}

// A save killed once its part files exist (while it compresses into them
// or later), or with the new file whole beside the target just before the
// rename, leaves the earlier file as it was. The forked save holds at the
// rename, so the kill always comes before it.
TEST_F(FileCommandsTest, AKilledSaveLeavesTheEarlierFileWhole)
{
    // The bytes of a small finished project are kept as the reference. The document is then
    // replaced by a much larger one, so a save that damaged the target could not pass for the
    // earlier file.
    const QString file = path(QStringLiteral("killed.kzp"));
    paintBlock();
    ASSERT_TRUE(m_canvas->saveFile(file, true, true));
    QFile earlier(file);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    // A large noisy document keeps the writer compressing for a while.
    m_canvas->mangaCanvas()->ResetDocument(2000, 2000, 4, 350);
    uint32_t seed = 1;
    for (int y = 0; y < 2000; ++y)
        for (int x = 0; x < 2000; ++x) {
            // A simple congruential generator; the unsigned product wraps by definition. The
            // lowest bits of such a generator repeat after short periods, so the colour is taken
            // from the upper 24 bits. Alpha is forced to full. Noise of this kind compresses
            // badly, which draws the save out.
            seed = seed * 1664525u + 1013904223u;
            layer()->m_image32.SetPixel(x, y, vask::TPixel32{0xFF000000u | (seed >> 8)});
        }
    const QDir folder = QFileInfo(file).absoluteDir();
    // The part-file round goes first. Its killed child cannot clean up, and part files left behind
    // would end the wait below at once if that round came second.
    for (bool atRename : {false, true}) {
        int pipeEnds[2];
        ASSERT_EQ(0, pipe(pipeEnds));
        // The child gets a copy of the document in memory, so it can save on its own while the
        // parent's document and test state stay as they are.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            g_atRenamePipe = pipeEnds[1];
            vask::SetSaveFaultHook(&holdAtRename);
            vask::TProjectSaveInfo info;
            vask::SaveProject(*doc(), vask::FromQString(file), info);
            // Reached only if the save came back without stopping at the rename, that is, when it
            // failed. The child then ends by exit and not by a signal, which the WIFSIGNALED check
            // reports.
            _exit(1);
        }
        // The parent gives up its copy of the write end. Otherwise the read below would wait for
        // ever when the child dies early, instead of seeing the end of the pipe and returning 0.
        close(pipeEnds[1]);
        if (atRename) {
            char reached = 0;
            EXPECT_EQ(1, read(pipeEnds[0], &reached, 1)) << "the save failed before the rename";
        } else {
            // Waits until the first part file shows up beside the target, so the kill falls after
            // writing has begun, at a point that differs from run to run.
            EXPECT_TRUE(vask::WaitUntil([&folder] {
                return !folder.entryList({QStringLiteral("*.kzq*")}, QDir::Files).isEmpty();
            }));
        }
        close(pipeEnds[0]);
        kill(child, SIGKILL);
        int status = 0;
        // Reaps the child and makes sure it is gone before the file is looked at, so nothing can
        // still be writing.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status)) << atRename;
        ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
        // The comparison is byte for byte; the container check that follows adds that the kept
        // file is still a complete project.
        EXPECT_EQ(earlier.readAll(), before) << atRename;
        earlier.close();
        EXPECT_TRUE(vask::CheckProjectFile(vask::FromQString(file))) << atRename;
    }
}

TEST_F(FileCommandsTest, SaveAsAddsTheFiltersSuffixAndAdoptsThePath)
{
    paintBlock();
    doc()->SetModified();
    // The name is typed without a suffix, so the ".kzp" expected below has to come from the chosen
    // filter. The document must then carry the completed path, not the typed one.
    answerFileDialog(path(QStringLiteral("drawing")));
    ASSERT_TRUE(m_canvas->fileSaveAs());
    EXPECT_EQ(docName(), path(QStringLiteral("drawing.kzp")));
    EXPECT_TRUE(vask::CheckProjectFile(vask::FromQString(path(QStringLiteral("drawing.kzp")))));
    EXPECT_EQ(m_window.saveFolder(), m_dir.path());
    EXPECT_FALSE(doc()->IsModified());
}

TEST_F(FileCommandsTest, PngProposesTwentyFourBitsForOneOpaqueLayer)
{
    bool proposed = false;
    // An untouched layer is transparent, so the transparent kind is proposed. Once the single
    // layer is opaque all over, the background cannot show through, and 24 bits are proposed
    // although the background itself is transparent.
    EXPECT_TRUE(m_canvas->proposesTransparentPng());
    layer()->m_image32.FillRect(0, 0, 64, 48, vask::TPixel32{kBlue});
    EXPECT_FALSE(m_canvas->proposesTransparentPng());
    // The suffix counts in any case.
    answerPngDialog(proposed);
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("opaque.PNG")), true, false));
    EXPECT_FALSE(proposed);
    EXPECT_FALSE(QImage(path(QStringLiteral("opaque.PNG"))).hasAlphaChannel());

    // One half-transparent pixel is enough to turn the proposal round. White at alpha 0x80 also
    // shows that partial alpha reaches the file unchanged.
    layer()->m_image32.SetPixel(5, 5, vask::TPixel32{0x80FFFFFFu});
    EXPECT_TRUE(m_canvas->proposesTransparentPng());
    answerPngDialog(proposed);
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("clear.png")), true, false));
    EXPECT_TRUE(proposed);
    const QImage clear(path(QStringLiteral("clear.png")));
    EXPECT_TRUE(clear.hasAlphaChannel());
    EXPECT_EQ(qAlpha(clear.pixel(5, 5)), 0x80);
    // A dated or exported save keeps the document's name.
    EXPECT_EQ(docName(), QStringLiteral("Untitled"));

    // Two layers on a transparent background: transparent, after the
    // question about the lost layers.
    int added = 0;
    doc()->AddLayer32(&added, true, false);
    // Two questions come up for this save, the lost layers first and the PNG kind second, so both
    // answers are armed beforehand.
    answerMessageBox(QMessageBox::Ok);
    answerPngDialog(proposed);
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("two.png")), true, false));
    EXPECT_TRUE(proposed);
}

TEST_F(FileCommandsTest, TransparentPngOfAnOpaqueBackgroundDropsTheBackground)
{
    doc()->SetCheckerBG(false);
    paintBlock();
    // Starts as true, so the false expected below can only have been written by the dialog.
    bool proposed = true;
    answerPngDialog(proposed, true);
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("nobg.png")), true, false));
    EXPECT_FALSE(proposed);
    const QImage image(path(QStringLiteral("nobg.png")));
    // The user's transparent choice wins over the 24 bits proposed for an opaque background: a
    // pixel outside the block gets alpha 0, while the painted one keeps its exact colour.
    EXPECT_EQ(qAlpha(image.pixel(60, 40)), 0);
    EXPECT_EQ(image.pixel(10, 10), kBlue);
    // Cancel writes nothing.
    answerModal<DialogPng>([](DialogPng* dialog) { dialog->reject(); });
    EXPECT_FALSE(m_canvas->saveFile(path(QStringLiteral("never.png")), true, false));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("never.png"))));
}

TEST_F(FileCommandsTest, JpegQualityStartsAt95AndKeepsTheLastSavedOne)
{
    paintBlock();
    // The steps depend on each other: 95 is proposed and 60 saved; 60 is proposed and the
    // cancelled 20 dropped; 60 is proposed again and 1 ends up as 5.
    EXPECT_EQ(AppContext::instance()->m_jpegQuality, 95);
    QString shown;
    answerJpegDialog(60, &shown);
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("q60.jpg")), true, false));
    EXPECT_EQ(shown, QStringLiteral("95/95"));
    EXPECT_TRUE(QImage(path(QStringLiteral("q60.jpg"))).size() == QSize(64, 48));
    // Cancelled: nothing written, the quality kept; "Jpeg" is a JPEG suffix.
    answerJpegDialog(20, &shown, false);
    EXPECT_FALSE(m_canvas->saveFile(path(QStringLiteral("never.Jpeg")), true, false));
    EXPECT_EQ(shown, QStringLiteral("60/60"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("never.Jpeg"))));
    // The slider stops at 5.
    answerJpegDialog(1, &shown);
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("low.jpe")), true, false));
    EXPECT_EQ(shown, QStringLiteral("60/60"));
    EXPECT_EQ(AppContext::instance()->m_jpegQuality, 5);
    // The quality lives in the application context and outlasts this fixture. Left at 5, it would
    // change what later tests in the process see.
    AppContext::instance()->m_jpegQuality = 95;
}

// The channel count of a PSD file's header.
int psdChannels(const QString& file)
{
    // A PSD header holds the channel count as two bytes, high byte first, at offset 12, so 00 04
    // reads as 4. The casts to uint8_t keep a byte of 0x80 or more from being sign-extended. A
    // file that is missing or shorter than 14 bytes gives -1, which matches no expected count.
    QFile psd(file);
    const QByteArray head = psd.open(QIODevice::ReadOnly) ? psd.read(14) : QByteArray();
    return head.size() == 14 ? (static_cast<uint8_t>(head[12]) << 8 | static_cast<uint8_t>(head[13])) : -1;
}

TEST_F(FileCommandsTest, PsdAsksAboutAlphaOnlyForOnePlainLayer)
{
    // With the layer opaque all over, alpha carries no information and the dialog can offer to
    // leave it out: three channels without alpha, four with it.
    layer()->m_image32.FillRect(0, 0, 64, 48, vask::TPixel32{kBlue});
    const struct {
        const char* name;
        bool noAlpha;
        int channels;
    } cases[] = {{"flat.psd", true, 3}, {"alpha.psd", false, 4}};
    for (const auto& c : cases) {
        const bool noAlpha = c.noAlpha;
        // The answer object also records whether its dialog came up, which a save's result alone
        // would not tell. It lives for one round, so each save is matched with its own dialog.
        DialogAnswer<DialogPsd> psd([noAlpha](DialogPsd* dialog) {
            EXPECT_TRUE(dialog->m_checkNoAlpha->isChecked());
            EXPECT_TRUE(dialog->m_checkNoAlpha->isEnabled());
            dialog->m_checkNoAlpha->setChecked(noAlpha);
            dialog->accept();
        });
        ASSERT_TRUE(m_canvas->saveFile(path(QLatin1String(c.name)), true, false)) << c.name;
        EXPECT_TRUE(psd.m_shown);
        EXPECT_EQ(psdChannels(path(QLatin1String(c.name))), c.channels) << c.name;
    }
    {
        DialogAnswer<DialogPsd> cancel([](DialogPsd* dialog) { dialog->reject(); });
        EXPECT_FALSE(m_canvas->saveFile(path(QStringLiteral("never.psd")), true, false));
        EXPECT_TRUE(cancel.m_shown);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("never.psd"))));
    }
    int added = 0;
    doc()->AddLayer32(&added, true, false);
    // Armed to reject, although no dialog is expected. If the question did come up for two layers,
    // the save would be cancelled and both checks below would fail, instead of the test hanging.
    DialogAnswer<DialogPsd> none([](DialogPsd* dialog) { dialog->reject(); });
    ASSERT_TRUE(m_canvas->saveFile(path(QStringLiteral("layers.psd")), true, false));
    EXPECT_FALSE(none.m_shown);
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("layers.psd"))));
}

TEST_F(FileCommandsTest, TransparentBackgroundBecomesWhiteInJpegAndBmp)
{
    paintBlock();
    for (const char* name : {"flat.bmp", "flat.jpg"}) {
        // Only the JPEG save asks for a quality, so an answer is armed just for it.
        if (QLatin1String(name).endsWith(QLatin1String(".jpg")))
            answerJpegDialog(95);
        ASSERT_TRUE(m_canvas->saveFile(path(QLatin1String(name)), true, false)) << name;
        const QImage image(path(QLatin1String(name)));
        ASSERT_EQ(image.size(), QSize(64, 48)) << name;
        // The limits leave room for JPEG loss. An empty pixel written without a background would
        // come out dark, not near 255, and the block's red is 51, well below 80.
        EXPECT_GE(qRed(image.pixel(50, 40)), 250) << name;
        EXPECT_GE(qBlue(image.pixel(50, 40)), 250) << name;
        EXPECT_LT(qRed(image.pixel(12, 12)), 80) << name;
    }
}

TEST_F(FileCommandsTest, FailuresLeaveNameAndFilesAlone)
{
    int added = 0;
    doc()->AddLayer32(&added, true, false);
    // More than one layer to a flat format: Cancel writes nothing.
    answerMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(m_canvas->saveFile(path(QStringLiteral("two.png")), true, true));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("two.png"))));
    // An extension no writer takes: message 3 with the path.
    QString text;
    answerMessageBox(QMessageBox::Ok, &text);
    EXPECT_FALSE(m_canvas->saveFile(path(QStringLiteral("x.tga")), true, true));
    EXPECT_EQ(text, textFile(3) + QStringLiteral("\n\n") + path(QStringLiteral("x.tga")));
    EXPECT_EQ(docName(), QStringLiteral("Untitled"));
    // A document opened from a GIF goes to save as; its cancel ends it.
    doc()->SetName(vask::FromQString(path(QStringLiteral("anim.gif"))));
    // A plain save of a document named after a GIF must not write over the GIF; it asks for a new
    // name, and giving that up counts as a failed save with the old name kept.
    cancelFileDialog();
    EXPECT_FALSE(m_canvas->fileSave());
    EXPECT_EQ(docName(), path(QStringLiteral("anim.gif")));
}

// The folder and the name line of the next file dialog; it is cancelled.
void readFileDialog(QString& folder, QString& name)
{
    // Both strings are filled in while the command runs, so they are valid only after it has
    // returned. Since the dialog is cancelled, the command must report that nothing was saved or
    // opened.
    answerModal<QFileDialog>([&folder, &name](QFileDialog* dialog) {
        folder = dialog->directory().absolutePath();
        name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->reject();
    });
}

TEST_F(FileCommandsTest, SaveAsOfANewCanvasProposesUntitledInTheSaveFolder)
{
    QString folder, name;
    readFileDialog(folder, name);
    EXPECT_FALSE(m_canvas->fileSaveAs());
    EXPECT_EQ(folder, QFileInfo(m_dir.path()).absoluteFilePath());
    EXPECT_EQ(name, QStringLiteral("Untitled"));

    // Taken as proposed, the chosen filter adds its suffix.
    answerModal<QFileDialog>([](QFileDialog* dialog) { static_cast<QDialog*>(dialog)->done(QDialog::Accepted); });
    ASSERT_TRUE(m_canvas->fileSaveAs());
    EXPECT_EQ(docName(), path(QStringLiteral("Untitled.kzp")));
}

TEST_F(FileCommandsTest, OpenAndExportStartInTheFolderOfTheLastSaveUntilTheyHaveTheirOwn)
{
    // Open and export fall back to the save folder only while they have no folder of their own, so
    // both stored values are removed first.
    m_window.settings->remove(QStringLiteral("main/openFolder"));
    m_window.settings->remove(QStringLiteral("main/exportFolder"));
    const QString work = path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(work));
    // A successful save into the subfolder moves the save folder there, which the two fallbacks
    // below are expected to follow.
    answerFileDialog(work + QStringLiteral("/first"));
    ASSERT_TRUE(m_canvas->fileSaveAs());

    QString folder, name;
    readFileDialog(folder, name);
    m_window.onFileOpen();
    EXPECT_EQ(folder, work);
    answerExportDialog(TExportChoice());
    // The options are accepted but the file choice is cancelled, so the export ends before it has
    // a folder of its own.
    readFileDialog(folder, name);
    EXPECT_FALSE(m_canvas->fileExport());
    EXPECT_EQ(folder, work);

    // A folder of their own wins.
    m_window.setOpenFolder(m_dir.path());
    readFileDialog(folder, name);
    m_window.onFileOpen();
    EXPECT_EQ(folder, QFileInfo(m_dir.path()).absoluteFilePath());
}

TEST_F(FileCommandsTest, DatedSaveProposesTheSaveFolderAndKeepsTheName)
{
    // A fixed time checks the pattern: 31 January 2024, 23:59:59 gives "2024-01-31_235959", the
    // parts padded with zeros and no colons.
    EXPECT_EQ(WidgetCanvas::datedName(QStringLiteral("/f"), QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59))),
              QStringLiteral("/f/2024-01-31_235959"));
    // 100 shifted left by 20 is 104857600 bytes and reads as 100 MB, so a megabyte is 1024 times
    // 1024 here.
    EXPECT_EQ(WidgetCanvas::memorySizeText(100ull << 20), QStringLiteral("100 MB"));
    QString proposed;
    // The proposal is read before it is replaced by a fixed name, which keeps the written file's
    // name independent of the clock.
    answerModal<QFileDialog>([&proposed, this](QFileDialog* dialog) {
        proposed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path(QStringLiteral("dated.kzp")));
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    doc()->SetModified();
    ASSERT_TRUE(m_canvas->fileSaveAsDate());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d{6}$")).match(proposed).hasMatch())
        << proposed.toStdString();
    // A dated save is a copy on the side: the document keeps its name and still counts as
    // modified, so closing it would still ask.
    EXPECT_EQ(docName(), QStringLiteral("Untitled"));
    EXPECT_TRUE(doc()->IsModified());
}

// ---- automatic thumbnail ----

TEST_F(FileCommandsTest, ThumbnailFitsTheSquareBesideTheProject)
{
    m_window.autoThumb = true;
    m_window.autoThumbMax = 256;
    struct Case {
        int width, height;
        QSize thumb;
    };
    // The longer side becomes 256 and the other follows: 1000x3000 gives 85x256, the 85.33 cut
    // down. 20x10 becomes 256x128, so small documents are enlarged here, whereas the image export
    // leaves them as they are.
    for (const Case& c : {Case{4000, 1000, QSize(256, 64)}, Case{1000, 3000, QSize(85, 256)},
                          Case{20, 10, QSize(256, 128)}}) {
        m_canvas->mangaCanvas()->ResetDocument(c.width, c.height, 4, 350);
        doc()->SetName(vask::FromQString(path(QStringLiteral("a.b.kzp"))));
        // A plain folder name is used as given. Empty, ".." and "/" all lead to "_thumb_" beside
        // the project, so a setting cannot send thumbnails to the parent folder or the root. The
        // name "a.b.kzp" becomes "a.b.png": only the last suffix is replaced.
        for (const QString& setting : {QStringLiteral("thumb"), QString(), QStringLiteral(".."), QStringLiteral("/")}) {
            m_window.autoThumbFolder = setting;
            int code = -1;
            EXPECT_TRUE(MainWindow::saveAutoThumbnail(m_canvas, code));
            EXPECT_EQ(code, 0);
            const QString folder = setting == QLatin1String("thumb") ? setting : QStringLiteral("_thumb_");
            const QImage thumb(path(folder + QStringLiteral("/a.b.png")));
            EXPECT_EQ(thumb.size(), c.thumb) << c.width << " " << setting.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("a.b.png"))));
    int code = -1;
    doc()->SetName(u"Untitled");
    // The code tells the failures apart: 1 for a document that has no file yet, 2 when the
    // project's folder does not exist. With the option switched off there is nothing to do, which
    // counts as success with code 0.
    EXPECT_FALSE(MainWindow::saveAutoThumbnail(m_canvas, code));
    EXPECT_EQ(code, 1);
    doc()->SetName(vask::FromQString(path(QStringLiteral("missing/deeper/x.kzp"))));
    EXPECT_FALSE(MainWindow::saveAutoThumbnail(m_canvas, code));
    EXPECT_EQ(code, 2);
    m_window.autoThumb = false;
    EXPECT_TRUE(MainWindow::saveAutoThumbnail(m_canvas, code));
    EXPECT_EQ(code, 0);
}

// ---- closing ----

TEST_F(FileCommandsTest, CloseAsksOnlyForUnsavedWork)
{
    // One way a window can be closed: the state to set up, the question expected and the outcome.
    // The modified mark and the history are separate fields because unsaved work must be
    // recognised even when no undo step is left to show it.
    struct Case {
        const char* what;
        bool modified, steps, reopened, busy;
        QMessageBox::StandardButton answer;  // NoButton: no question expected
        bool closes;
    };
    const Case cases[] = {
        {"unmodified", false, false, false, false, QMessageBox::NoButton, true},
        // The history was cleared (a save refused for memory, a failed capture):
        // the edits are still unsaved.
        {"modified, history cleared", true, false, false, false, QMessageBox::No, true},
        {"reopened from auto-save", false, false, true, false, QMessageBox::No, true},
        {"modified, cancel", true, true, false, false, QMessageBox::Cancel, false},
        {"document busy", true, true, false, true, QMessageBox::NoButton, false},
    };
    for (const Case& c : cases) {
        WidgetCanvas* canvas = addCanvas(16, 16);
        vask::CMangaDoc* d = canvas->mangaCanvas()->GetDoc();
        if (c.modified)
            d->SetModified();
        // The step count is written directly, so the history's length can be set apart from the
        // modified mark without real edits.
        canvas->mangaCanvas()->GetHolder()->GetUndo()->m_steps = c.steps ? 1 : 0;
        canvas->m_reopenedFromAutoSave = c.reopened;
        d->SetBusy(c.busy);
        QString asked;
        // An answer is armed only where a question is due. A question in one of the other cases
        // would therefore not go unnoticed.
        if (c.answer != QMessageBox::NoButton)
            answerMessageBox(c.answer, &asked);
        int closedSignals = 0;
        QObject::connect(canvas, &WidgetCanvas::closed, [&closedSignals] { ++closedSignals; });
        const bool closed = canvas->parentWidget()->close();
        QApplication::processEvents();
        EXPECT_EQ(closed, c.closes) << c.what;
        // The signal must come once for a window that really closed and not at all when closing
        // was refused, as other parts act on it.
        EXPECT_EQ(closedSignals, c.closes ? 1 : 0) << c.what;
        if (c.answer != QMessageBox::NoButton) {
            EXPECT_EQ(asked, textFile(0) + QStringLiteral("\n\nUntitled")) << c.what;
        }
        d->SetBusy(false);
        canvas->mangaCanvas()->GetHolder()->GetUndo()->m_steps = 0;
        canvas->m_reopenedFromAutoSave = false;
    }
}

TEST_F(FileCommandsTest, YesWithCancelledSaveAsKeepsTheWindow)
{
    doc()->SetModified();
    m_canvas->mangaCanvas()->GetHolder()->GetUndo()->m_steps = 1;
    // Yes leads to save as, because the document has no file yet. Cancelling there must stop the
    // close as well, or the work would be lost after the user had asked to keep it.
    answerMessageBox(QMessageBox::Yes);
    cancelFileDialog();
    EXPECT_FALSE(m_canvas->parentWidget()->close());
    EXPECT_EQ(AppContext::instance()->canvasWindows().size(), 1u);

    answerMessageBox(QMessageBox::Yes);
    answerFileDialog(path(QStringLiteral("kept.kzp")));
    EXPECT_TRUE(m_canvas->parentWidget()->close());
    // Once the name is given, the same answers save the file and let the window go.
    QApplication::processEvents();
    EXPECT_TRUE(vask::CheckProjectFile(vask::FromQString(path(QStringLiteral("kept.kzp")))));
}

// ---- still-image exports ----

TEST_F(FileCommandsTest, ExportNeverEnlargesAndKeepsTheAspect)
{
    // The smaller of the two ratios decides, and parts of a pixel are cut off: 1000x333 in 500x500
    // is halved to 500x166, and 900x600 in 1000x500 becomes 750x500. A ratio above 1 changes
    // nothing. A limit of 0 or less on either side switches the limit off. 10000x1 would shrink to
    // a height of 0 and is kept at 1.
    const struct {
        QSize doc;
        bool limited;
        QSize limit;
        QSize expected;
    } cases[] = {
        {{1000, 333}, true, {500, 500}, {500, 166}},   {{333, 1000}, true, {500, 500}, {166, 500}},
        {{900, 600}, true, {1000, 500}, {750, 500}},   {{400, 300}, true, {500, 500}, {400, 300}},
        {{4000, 2000}, true, {5000, 5000}, {4000, 2000}}, {{4000, 2000}, false, {10, 10}, {4000, 2000}},
        {{4000, 2000}, true, {5000, 1000}, {2000, 1000}}, {{4000, 2000}, true, {0, 1000}, {4000, 2000}},
        {{4000, 2000}, true, {100, -1}, {4000, 2000}},  {{10000, 1}, true, {500, 500}, {500, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WidgetCanvas::exportSize(c.doc.width(), c.doc.height(), c.limited, c.limit.width(),
                                           c.limit.height()),
                  c.expected)
            << c.doc.width() << "x" << c.doc.height() << " in " << c.limit.width() << "x" << c.limit.height();
    }
}

TEST_F(FileCommandsTest, ExportWritesFourFormatsThatReadBack)
{
    paintBlock();
    const struct {
        int format;
        const char* name;
        bool alpha;
        bool exact;
    } cases[] = {{0, "opaque.png", false, true}, {1, "clear.png", true, true}, {2, "lossy.jpg", false, false},
                 {3, "plain.bmp", false, true}};
    for (const auto& c : cases) {
        TExportChoice choice;
        choice.format = c.format;
        answerExportDialog(choice);
        answerFileDialog(path(QLatin1String(c.name)));
        ASSERT_TRUE(m_canvas->fileExport()) << c.name;
        const QImage image(path(QLatin1String(c.name)));
        ASSERT_EQ(image.size(), QSize(64, 48)) << c.name;
        EXPECT_EQ(image.hasAlphaChannel(), c.alpha) << c.name;
        // This pixel lies outside the block. It must be transparent in the one format with alpha;
        // the other three have to fill it with white.
        const QRgb outside = image.pixel(60, 40);
        EXPECT_EQ(qAlpha(outside), c.alpha ? 0 : 255) << c.name;
        if (!c.alpha)
            EXPECT_GE(qGreen(outside), 250) << c.name;
        // The lossless formats must give the colour exactly. JPEG is allowed 12 levels, measured
        // at (15,12), which is a few pixels away from the block's edges where its errors gather.
        if (c.exact) {
            EXPECT_EQ(image.pixel(10, 10), kBlue) << c.name;
        } else {
            EXPECT_NEAR(qBlue(image.pixel(15, 12)), qBlue(kBlue), 12) << c.name;
            EXPECT_NEAR(qRed(image.pixel(15, 12)), qRed(kBlue), 12) << c.name;
        }
    }
}

TEST_F(FileCommandsTest, ExportLimitShrinksButNeverEnlarges)
{
    paintBlock();
    const struct {
        const char* width;
        const char* height;
        // 32x32 allows half the width and two thirds of the height, so the page is halved to
        // 32x24. 1000x1000 does not enlarge it. Text that is not a number, or a zero, leaves the
        // full 64x48.
        QSize expected;
    } cases[] = {{"32", "32", {32, 24}}, {"1000", "1000", {64, 48}}, {"1000", "abc", {64, 48}}, {"0", "10", {64, 48}}};
    for (const auto& c : cases) {
        TExportChoice choice;
        choice.limited = true;
        choice.width = c.width;
        choice.height = c.height;
        answerExportDialog(choice);
        answerFileDialog(path(QStringLiteral("limit.png")));
        ASSERT_TRUE(m_canvas->fileExport()) << c.width << "x" << c.height;
        EXPECT_EQ(QImage(path(QStringLiteral("limit.png"))).size(), c.expected) << c.width << "x" << c.height;
    }
    // These are the values typed in the last case. They are stored as entered, although the zero
    // switched the limit off for that export.
    EXPECT_EQ(m_window.settings->value(QStringLiteral("exportDialog/width")).toInt(), 0);
    EXPECT_EQ(m_window.settings->value(QStringLiteral("exportDialog/height")).toInt(), 10);
}

TEST_F(FileCommandsTest, ExportCancelledAtEitherStepWritesNothing)
{
    TExportChoice cancelled;
    cancelled.accept = false;
    answerExportDialog(cancelled);
    EXPECT_FALSE(m_canvas->fileExport());
    // The limit is stored once read, before the file name is asked.
    TExportChoice limited;
    // Unlike the folder, which waits for a chosen file, the limit survives a cancelled file
    // choice, so a user who tries again finds it still there.
    limited.limited = true;
    limited.width = "123";
    limited.height = "45";
    answerExportDialog(limited);
    cancelFileDialog();
    EXPECT_FALSE(m_canvas->fileExport());
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(m_window.settings->value(QStringLiteral("exportDialog/width")).toInt(), 123);
    EXPECT_EQ(m_window.settings->value(QStringLiteral("exportDialog/height")).toInt(), 45);
}

TEST_F(FileCommandsTest, ExportWritesOpaquePngAndRemembersTheFolder)
{
    paintBlock();
    answerExportDialog(TExportChoice());
    // Typed without a suffix; the chosen format adds ".png". The default format is the opaque one,
    // so the page outside the block comes out as full white.
    answerFileDialog(path(QStringLiteral("export")));
    ASSERT_TRUE(m_canvas->fileExport());
    const QImage image(path(QStringLiteral("export.png")));
    ASSERT_EQ(image.size(), QSize(64, 48));
    EXPECT_EQ(image.pixel(60, 40), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(10, 10), kBlue);
    EXPECT_EQ(m_window.settings->value(QStringLiteral("main/exportFolder")).toString(),
              QFileInfo(m_dir.path()).absoluteFilePath());
    EXPECT_EQ(docName(), QStringLiteral("Untitled"));
}

TEST_F(FileCommandsTest, IconUpTo256PixelsAndBase64OfThePng)
{
    // 256 is the largest side an icon may have, so this size must still be accepted, and 257 below
    // is the first to be refused.
    m_canvas->mangaCanvas()->ResetDocument(256, 256, 4, 350);
    paintBlock();
    answerFileDialog(path(QStringLiteral("icon.ico")));
    EXPECT_TRUE(m_canvas->fileExportICO());
    EXPECT_GT(QFileInfo(path(QStringLiteral("icon.ico"))).size(), 0);

    answerFileDialog(path(QStringLiteral("b64.txt")));
    EXPECT_TRUE(m_canvas->fileExportBase64());
    QFile text(path(QStringLiteral("b64.txt")));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QByteArray encoded = text.readAll();
    // The text must be a single run without line breaks. Decoded, it has to be a PNG that keeps
    // transparency, as the empty pixel at (100,100) shows.
    EXPECT_FALSE(encoded.contains('\n'));
    std::vector<uint8_t> png;
    ASSERT_TRUE(vask::Base64Decode(encoded.constData(), encoded.size(), png));
    const QImage decoded = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
    ASSERT_EQ(decoded.size(), QSize(256, 256));
    EXPECT_EQ(decoded.pixel(10, 10), kBlue);
    EXPECT_EQ(qAlpha(decoded.pixel(100, 100)), 0);

    m_canvas->mangaCanvas()->ResetDocument(257, 10, 4, 350);
    QString refused;
    // Only a message box is armed here: the refusal comes before a file name is asked for.
    answerMessageBox(QMessageBox::Ok, &refused);
    EXPECT_FALSE(m_canvas->fileExportICO());
    EXPECT_EQ(refused, textFile(17));
}

// Soft-proofs the document through the system's CMYK profile; false when
// the profiles are missing.
bool turnOnCmykProof(vask::CMangaDoc& doc)
{
    // Both profiles are needed, and a missing or unreadable file ends with false before the
    // document has been touched. The transforms are reset last, when profiles and switches are in
    // place, and the final question says whether the proof view is really available.
    QFile cmyk(QStringLiteral("/usr/share/color/icc/ghostscript/default_cmyk.icc"));
    QFile rgb(QStringLiteral("/usr/share/color/icc/colord/sRGB.icc"));
    if (!cmyk.open(QIODevice::ReadOnly) || !rgb.open(QIODevice::ReadOnly))
        return false;
    const QByteArray cmykBytes = cmyk.readAll();
    const QByteArray rgbBytes = rgb.readAll();
    vask::CColorManager* manager = doc.GetColorManager();
    if (!manager->LoadCmykProfile(reinterpret_cast<const uint8_t*>(cmykBytes.constData()), cmykBytes.size()) ||
        !manager->LoadRgbProfile(reinterpret_cast<const uint8_t*>(rgbBytes.constData()), rgbBytes.size()))
        return false;
    manager->SetEnabled(true);
    manager->SetCmykView(true);
    manager->ResetTransforms();
    return manager->CanCmykView();
}

// Runs the write over an old file at the target on a nearly full disk: it
// answers false, says so with the save-failed message naming the target and
// leaves the old file alone, with nothing beside it.
void expectRefusedOverOldFile(const QString& target, const std::function<bool()>& write)
{
    const QString name = QFileInfo(target).fileName();
    QFile old(target);
    // The target is written in full before the limit below applies, so there is an old file that a
    // failing writer could spoil. The 12 is the length of the text.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old contents") == 12);
    old.close();
    QString warned;
    answerMessageBox(QMessageBox::Ok, &warned);
    // Starts as true, so a refusal has to come from the write itself.
    bool written = true;
    {
        // The limit holds for this block only. It is lifted before the files are examined, so it
        // stops the write under test and nothing after it.
        const vask::CFileSizeLimit limit(64);
        ASSERT_TRUE(limit.IsSet());
        written = write();
    }
    EXPECT_FALSE(written) << name.toStdString();
    EXPECT_EQ(warned, textFile(3) + QStringLiteral("\n\n") + target) << name.toStdString();
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old contents")) << name.toStdString();
    old.close();
    // The folder must hold the old file and nothing else: a leftover part file would show up here.
    // This expects the folder to contain no other files beforehand, which is why each round
    // removes its target at the end.
    EXPECT_EQ(QFileInfo(target).absoluteDir().entryList(QDir::Files), QStringList(name)) << name.toStdString();
    old.remove();
}

TEST_F(FileCommandsTest, StillExportsThatCannotWriteWarnAndKeepTheOldFile)
{
    // The CMYK export in the table needs a working proof view, so the test cannot go on without
    // the two profiles.
    ASSERT_TRUE(turnOnCmykProof(*doc()));
    paintBlock();
    const struct {
        const char* name;
        std::function<bool(WidgetCanvas*)> run;
    } cases[] = {
        {"cmyk.psd", [](WidgetCanvas* canvas) { return canvas->fileExportCMYK(); }},
        {"icon.ico", [](WidgetCanvas* canvas) { return canvas->fileExportICO(); }},
        {"text.txt", [](WidgetCanvas* canvas) { return canvas->fileExportBase64(); }},
        {"window.png",
         [](WidgetCanvas* canvas) {
             // This command returns nothing, so false is supplied. For this entry the warning and
             // the untouched old file are what prove the refusal.
             canvas->fileExportWorkspace();
             return false;
         }},
    };
    for (const auto& c : cases) {
        const QString target = path(QLatin1String(c.name));
        expectRefusedOverOldFile(target, [&] {
            answerFileDialog(target);
            return c.run(m_canvas);
        });
    }
    // Failed exports must not mark the document as changed. The block was painted straight into
    // the tiles, so the mark was clear to begin with.
    EXPECT_FALSE(doc()->IsModified());
}

TEST_F(FileCommandsTest, FlatSavesAndExportsThatCannotWriteWarnAndKeepTheOldFile)
{
    paintBlock();
    for (const char* name : {"saved.png", "saved.jpg", "saved.bmp"}) {
        const QString target = path(QLatin1String(name));
        expectRefusedOverOldFile(target, [&] {
            // Lives until saveFile() returns. That is long enough, because the dialog that writes
            // to it is answered inside that call.
            bool proposed = false;
            if (target.endsWith(QLatin1String(".png")))
                answerPngDialog(proposed);
            else if (target.endsWith(QLatin1String(".jpg")))
                answerJpegDialog(95);
            return m_canvas->saveFile(target, true, false);
        });
    }
    const struct {
        const char* name;
        int format;
    } exports[] = {{"opaque.png", 0}, {"clear.png", 1}, {"lossy.jpg", 2}, {"plain.bmp", 3}};
    for (const auto& e : exports) {
        const QString target = path(QLatin1String(e.name));
        // The options and the file name are answered inside the write, once for each target, and
        // the warning armed by the helper is the last thing to appear.
        expectRefusedOverOldFile(target, [&] {
            TExportChoice choice;
            choice.format = e.format;
            answerExportDialog(choice);
            answerFileDialog(target);
            return m_canvas->fileExport();
        });
    }
    // Puts the shared quality back for the tests that follow, since this one has accepted JPEG
    // dialogs.
    AppContext::instance()->m_jpegQuality = 95;
}

// The Base64 export asks as the image export does: its title, the folder
// of the last export, and a chosen folder remembered.
TEST_F(FileCommandsTest, Base64ExportStartsInTheExportFolderAndRemembersIt)
{
    m_window.settings->setValue(QStringLiteral("main/exportFolder"), m_dir.path());
    QString title;
    QString folder;
    answerModal<QFileDialog>([&title, &folder](QFileDialog* dialog) {
        title = dialog->windowTitle();
        folder = dialog->directory().absolutePath();
        dialog->reject();
    });
    EXPECT_FALSE(m_canvas->fileExportBase64());
    EXPECT_EQ(title, textGeneral(103));
    EXPECT_EQ(folder, QFileInfo(m_dir.path()).absoluteFilePath());
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    // A folder different from the one set above, so the stored value checked below must have been
    // written by this export.
    answerFileDialog(path(QStringLiteral("sub/b64.txt")));
    ASSERT_TRUE(m_canvas->fileExportBase64());
    EXPECT_EQ(m_window.settings->value(QStringLiteral("main/exportFolder")).toString(),
              QFileInfo(path(QStringLiteral("sub"))).absoluteFilePath());
}

// ---- File commands ----

TEST_F(FileCommandsTest, SerialPathsHaveAtLeastThreeDigits)
{
    // 1001 paths make the last index 1000. Numbers are padded to three digits and simply grow
    // beyond that, so 99 gives "099" and 1000 gives "1000".
    const QStringList paths = serialPngPaths(QStringLiteral("/f"), 1001);
    ASSERT_EQ(paths.size(), 1001);
    EXPECT_EQ(paths[0], QStringLiteral("/f/000.png"));
    EXPECT_EQ(paths[99], QStringLiteral("/f/099.png"));
    EXPECT_EQ(paths[1000], QStringLiteral("/f/1000.png"));
}

TEST_F(FileCommandsTest, SerialExportWritesEveryFrameOrNothing)
{
    doc()->SetCheckerBG(false);
    doc()->SetBackgroundColor(0xFFFFFFFFu);
    paintBlock();
    // Six layers added to the first make seven frames, 000.png to 006.png, so the file planted as
    // 005.png collides with one near the end of the series.
    for (int i = 0; i < 6; ++i) {
        int added = 0;
        doc()->AddLayer32(&added, true, false);
    }
    const QString folder = path(QStringLiteral("frames"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QImage(1, 1, QImage::Format_ARGB32).save(folder + QStringLiteral("/005.png")));
    QString warned;
    answerFileDialog(folder);
    answerMessageBox(QMessageBox::Ok, &warned);
    EXPECT_FALSE(exportSerialPng());
    EXPECT_TRUE(warned.startsWith(textTool(93)));
    // The collision is found before the first frame is written. Writing until the clash would have
    // left 000 to 004 beside the old file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("005.png")});

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/005.png")));
    answerFileDialog(folder);
    EXPECT_TRUE(exportSerialPng());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 7);
    // The first frame shows the bottom layer over the opaque white background, and the empty
    // layers above it add nothing.
    const QImage first(folder + QStringLiteral("/000.png"));
    EXPECT_EQ(first.pixel(10, 10), kBlue);
    EXPECT_EQ(first.pixel(60, 40), 0xFFFFFFFFu);
}

// The dialog's choices make the new canvas: "Untitled", grey, the source's
// resolution and its comic guide, hidden. Cancel opens nothing and keeps the
// remembered choices.
TEST_F(FileCommandsTest, RasterizeMakesANewUntitledGreyCanvas)
{
    paintBlock();
    doc()->SetDpi(300);
    doc()->GetComicGuide().m_visible = 1;
    doc()->GetComicGuide().m_innerWidth = 2.5;
    // The output choice is changed and then cancelled. The remembered choice must stay at 0, so it
    // is stored on acceptance and not as the control changes.
    answerModal<DialogRaster>([](DialogRaster* dialog) {
        dialog->m_options->m_output->setCurrentIndex(1);
        dialog->reject();
    });
    m_window.onFileRasterize();
    EXPECT_EQ(AppContext::instance()->canvasWindows().size(), 1u);
    EXPECT_EQ(WidgetRasterOption::remembered().output, 0);

    answerModal<DialogRaster>([](DialogRaster* dialog) {
        dialog->m_options->m_output->setCurrentIndex(1);
        dialog->accept();
    });
    m_window.onFileRasterize();
    ASSERT_EQ(AppContext::instance()->canvasWindows().size(), 2u);
    WidgetCanvas* made = AppContext::instance()->canvasWindows().back();
    vask::CMangaDoc* result = made->mangaCanvas()->GetDoc();
    EXPECT_TRUE(result->GetName() == u"Untitled");
    EXPECT_EQ(result->GetDpi(), 300);
    // The guide comes over with its measurements but switched off, although the source shows its
    // own. The width of 2.5 tells a real copy from a fresh default.
    EXPECT_EQ(result->GetComicGuide().m_visible, 0);
    EXPECT_EQ(result->GetComicGuide().m_innerWidth, 2.5);
    ASSERT_EQ(result->GetLayerCount(), 1);
    EXPECT_TRUE(result->GetLayer(0)->IsKind8());
    // The source must be left as it was: still one 32-bit layer, while the 8-bit one is in the new
    // document.
    EXPECT_EQ(doc()->GetLayerCount(), 1);
    EXPECT_TRUE(layer()->IsKind32());
    EXPECT_EQ(WidgetRasterOption::remembered().output, 1);
    // The remembered choices are shared by the whole process, so the defaults are put back for
    // later tests.
    WidgetRasterOption::remembered() = RasterChoices();
}

// Without a printer the PDF file is asked for; without a canvas nothing.
TEST_F(FileCommandsTest, PrintWithoutAPrinterAsksForAPdfFile)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "this machine has a printer";
    {
        // Collects the texts of message boxes that come up, so an unexpected one is reported and
        // not left waiting. The block ends both watchers before the second half sets up its own.
        MessageBoxesAnswered boxes;
        DialogAnswer<QFileDialog> pdf([](QFileDialog* dialog) { dialog->reject(); });
        m_window.onFilePrint();
        EXPECT_TRUE(pdf.m_shown);
        EXPECT_TRUE(boxes.m_texts.isEmpty());
    }
    // The document is unmodified, so it closes without a question. From here on there is no
    // current canvas, and m_canvas must not be used.
    m_window.onFileClose();
    QApplication::processEvents();
    MessageBoxesAnswered boxes;
    m_window.onFilePrint();
    QApplication::processEvents();
    EXPECT_TRUE(boxes.m_texts.isEmpty());
}

// ---- a stroke under way ----

// While it lives, closes every modal window that comes up and counts them.
class ModalsClosed
{
public:
    ModalsClosed()
    {
        // A command that opens a dialog is stuck in that dialog's event loop, but timers still
        // fire there. Every 10 ms the active modal dialog is counted and rejected, which lets the
        // command return and the test report the count.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_count;
                dialog->reject();
            }
        });
        m_timer.start(10);
    }

    int m_count = 0;

private:
    // Owned by the object, so the polling stops, and the connection that uses this object ends, as
    // soon as it goes out of scope.
    QTimer m_timer;
};

// The File and View commands that read or change the document, and the
// new view of it.
const std::vector<std::pair<const char*, void (MainWindow::*)()>>& documentCommands()
{
    // Built once and walked by the two refusal tests. A command that touches the document is
    // covered there only if it is listed here with a name for the trace.
    static const std::vector<std::pair<const char*, void (MainWindow::*)()>> commands = {
        {"Save", &MainWindow::onFileSave},
        {"Save As", &MainWindow::onFileSaveAs},
        {"Save As Date", &MainWindow::onFileSaveAsDate},
        {"Export", &MainWindow::onFileExport},
        {"Export CMYK", &MainWindow::onFileExportCMYK},
        {"Export ICO", &MainWindow::onFileExportICO},
        {"Export Base64", &MainWindow::onFileExportBase64},
        {"Export GIF", &MainWindow::onFileExportAGIF},
        {"Export APNG", &MainWindow::onFileExportAPNG},
        {"Time Lapse Begin", &MainWindow::onFileLapseBegin},
        {"Rasterize", &MainWindow::onFileRasterize},
        {"Serial PNG", &MainWindow::onFileSerial},
        {"Print", &MainWindow::onFilePrint},
        {"Comic Guide Show", &MainWindow::onViewComicShow},
        {"Comic Guide Settings", &MainWindow::onViewComicSettings},
        {"Ruler", &MainWindow::onViewRuler},
        {"Guides", &MainWindow::onViewGuides},
        {"Grid Settings", &MainWindow::onViewGridSettings},
        {"Colour Management", &MainWindow::onViewCMS},
        {"CMYK Proof", &MainWindow::onViewCMSProof},
        {"Colour Management Settings", &MainWindow::onViewCMSSettings},
        {"Guide Add", &MainWindow::onViewGuidesAdd},
        {"Guides Clear", &MainWindow::onViewGuidesClear},
        {"Import As Layer", &MainWindow::onFileOpenAsLayer},
        {"Layer Properties", &MainWindow::onLayerPropDialog},
        {"Timeline Settings", &MainWindow::onAnimeTimelineSettings},
        {"Snap Setting", &MainWindow::onSnapSettingButton},
        {"Saved Snap 1", &MainWindow::onSnap0},
        {"Layer Visible", &MainWindow::onLayerVisible},
        {"Protect Alpha", &MainWindow::onLayerProtectAlpha},
        {"Clipping", &MainWindow::onLayerClipping},
        {"Lock", &MainWindow::onLayerLock},
        {"Draft", &MainWindow::onLayerDraft},
        {"Repair Layer Relations", &MainWindow::onHelpParentLayer},
        {"New View", &MainWindow::onWindowNewView},
    };
    return commands;
}

// Adds a pen and a stroke that can be stopped halfway. With m_eventThread at 0 the stroke is drawn
// on this thread as the calls come in. With 1 it is queued for the canvas thread, and a test keeps
// it there by holding the view's segment mutex. That mutex must be released before release(),
// which waits for the thread to finish.
class HeldStrokeTest : public FileCommandsTest
{
protected:
    void SetUp() override
    {
        FileCommandsTest::SetUp();
        static vask::CBrushInfo pen; // the engine keeps pointing at it
        pen.SetTypePen();
        pen.SetSize(6.0, true);
        vask::GetMangaEngine()->SelectBrush(&pen);
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        m_canvas->resize(120, 90);
        m_canvas->updateLayout();
        // With zoom 1 and the document's origin at the window's origin, window and document
        // coordinates are the same, so a press at (8,24) inks the layer around (8,24).
        m_canvas->mangaCanvas()->GetView()->GetViewTransform()->SetZoom(1.0);
        m_canvas->mangaCanvas()->GetView()->PlacePointAt(0.0, 0.0, 0, 0);
        // The name lets Save run without a dialog, and nothing exists at that path yet, so a file
        // appearing there means that a command was not refused.
        doc()->SetName(vask::FromQString(path(QStringLiteral("held.kzp"))));
        doc()->ClearModified();
    }

    void TearDown() override
    {
        // The engine's settings outlive the fixture, so threaded drawing is switched off again
        // before the windows are closed.
        vask::GetMangaEngine()->GetSettings()->m_eventThread = 0;
        FileCommandsTest::TearDown();
    }

    // Pressed at (8, 24) and moved to (56, 24), the pen still down.
    void pressAndMove()
    {
        const vask::TPenState pen;
        // After the press come twelve moves, from x 12 to 56 in steps of 4, all on row 24. No
        // release is sent, so the stroke stays open until release() is called.
        m_canvas->canvasThread->Press(8, 24, pen, -1, vask::kContactMouse);
        for (int x = 12; x <= 56; x += 4)
            m_canvas->canvasThread->Move(x, 24, pen, -1, vask::kContactMouse);
    }

    void release()
    {
        m_canvas->canvasThread->Release(56, 24, vask::TPenState(), -1, vask::kContactMouse);
        vask::VornelCanvasThread* thread = m_canvas->canvasThread;
        // Events are processed during the wait, so work that the canvas thread hands back to this
        // thread can run. The last check then covers both ways of drawing: no view may still be
        // drawing the document.
        EXPECT_TRUE(vask::WaitUntil([thread] {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            return !thread->IsBusy();
        }));
        ASSERT_FALSE(m_canvas->isDocumentDrawing());
    }

    // Every document command refuses: no dialog, no file, no record, no new
    // window, the comic guide and the settings as they were.
    void expectEveryCommandRefused()
    {
        // The values that the commands could change are noted before the loop and compared after
        // it, so a change made by one of them shows up even if it opened no dialog.
        const int records = m_canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount();
        const uint8_t guide = doc()->GetComicGuide().m_visible;
        const uint8_t ruler = vask::GetMangaEngine()->GetSettings()->m_showRuler;
        const vask::CColorManager* cms = doc()->GetColorManager();
        const bool cmsOn = cms->IsEnabled();
        const bool cmykView = cms->IsCmykView();
        // A saved snap that Saved Snap 1 would load into the ruler the stroke snaps to.
        vask::CSnapRuler* snap = doc()->GetSnapRuler();
        vask::TSavedSnap saved;
        // Gives the saved snap command something to load. With an empty list it would do nothing
        // in either case, and the check of the ruler's kind would prove little.
        saved.m_kind = vask::SNAP_RADIAL;
        doc()->GetSavedSnaps().assign(1, saved);
        const int32_t snapKind = snap->m_kind;
        // Reads the five layer switches, not the pixels, which the canvas thread may be about to
        // write.
        const auto flags = [this] {
            const vask::CMangaLayer* drawn = layer();
            return std::vector<bool>{drawn->IsVisible(), drawn->IsProtectAlpha(), drawn->IsClipping(),
                                     drawn->IsLocked(), drawn->IsDraft()};
        };
        const std::vector<bool> layerFlags = flags();
        for (const auto& command : documentCommands()) {
            SCOPED_TRACE(command.first);
            // A new watcher for each command, so that the count belongs to the command named in
            // the trace. A command that is not refused has its dialog closed here, and the loop
            // goes on.
            ModalsClosed modals;
            (m_window.*command.second)();
            // Gives windows and dialogs that were only queued by the command a chance to appear
            // before they are counted.
            QApplication::processEvents();
            EXPECT_EQ(modals.m_count, 0);
            EXPECT_EQ(AppContext::instance()->canvasWindows().size(), 1u);
        }
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("held.kzp"))));
        EXPECT_EQ(m_canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), records);
        EXPECT_EQ(doc()->GetComicGuide().m_visible, guide);
        EXPECT_EQ(vask::GetMangaEngine()->GetSettings()->m_showRuler, ruler);
        EXPECT_EQ(cms->IsEnabled(), cmsOn);
        EXPECT_EQ(cms->IsCmykView(), cmykView);
        EXPECT_EQ(doc()->GetLayerCount(), 1);
        EXPECT_EQ(snap->m_kind, snapKind);
        EXPECT_EQ(snap->m_editing, 0);
        EXPECT_EQ(flags(), layerFlags);
        // Removes the snap planted above, so the save that follows writes the document without it.
        doc()->GetSavedSnaps().clear();
    }

    // Save after the release writes the whole stroke, its end inked.
    void expectSaveWritesTheWholeStroke()
    {
        m_window.onFileSave();
        const QString file = path(QStringLiteral("held.kzp"));
        ASSERT_TRUE(vask::CheckProjectFile(vask::FromQString(file)));
        EXPECT_FALSE(doc()->IsModified());
        doc()->SetName(u"Untitled");
        WidgetCanvas* reopened = MainWindow::openFile(file, false, false);
        ASSERT_NE(reopened, nullptr);
        const vask::CMangaDoc* loaded = reopened->mangaCanvas()->GetDoc();
        // The top byte of the pixel is its alpha. At least half coverage at (56,24), where the pen
        // was lifted, means that the end of the stroke was inked before the save.
        EXPECT_GE(loaded->GetLayer(0)->m_image32.GetPixel(56, 24).m_v >> 24, 128u);
        // The file is compared with the layer as it now stands in memory, so ink that was drawn
        // ahead and later taken back would show as a difference.
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(loaded->GetLayer(0)->m_image32.GetPixel(x, y).m_v, layer()->m_image32.GetPixel(x, y).m_v)
                    << x << "," << y;
        reopened->parentWidget()->close();
    }
};

// Without threaded drawing the stroke is drawn on this thread, the pen still
// down: a save now would write half a stroke and the ink drawn ahead.
TEST_F(HeldStrokeTest, DocumentCommandsRefuseWhileAStrokeIsHeldAndSaveAfterItWritesItWhole)
{
    pressAndMove();
    // Makes sure the stroke is really open; without this the refusals below could pass or fail for
    // the wrong reason.
    ASSERT_TRUE(m_canvas->mangaCanvas()->IsStroking());
    expectEveryCommandRefused();
    release();
    expectSaveWritesTheWholeStroke();
}

// With threaded drawing the stroke waits on the canvas thread (the worker
// held): the commands refuse rather than race it.
TEST_F(HeldStrokeTest, DocumentCommandsRefuseWhileAStrokeIsQueuedOnTheCanvasThread)
{
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    {
        // The worker needs this mutex to draw, so holding it keeps the stroke queued. It is
        // recursive, so code the commands run on this same thread can take it again without
        // locking itself out. The block ends before release(), which would otherwise wait for a
        // worker that cannot move.
        std::lock_guard<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex());
        pressAndMove();
        ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
        expectEveryCommandRefused();
    }
    release();
    expectSaveWritesTheWholeStroke();
}

// The canvas window's close while another view's stroke of its document is
// held: the close waits (no save question, whose Yes would save half a
// stroke), and asks once the stroke is done. Closing the view whose own pen
// is down ends that stroke where the pen last was and asks at once: the
// stroke is recorded whole, and the document free.
TEST_F(HeldStrokeTest, CloseWaitsWhileAnotherViewsStrokeIsHeldAndEndsItsOwnFirst)
{
    // Built on the same holder, so both windows share one document and one history, and a stroke
    // in either concerns both.
    auto* other = new WidgetCanvas(&m_window, m_canvas->mangaCanvas()->GetHolder());
    AppContext::instance()->addCanvasWindow(other, u"Untitled");
    // Closes the window, cancelling the save question; true when it came up.
    const auto closeCancelled = [](WidgetCanvas* closing) {
        // Cancelling keeps the window open, so the same window can be closed again later. The
        // answer's flag tells whether the question came up, which is what the two ways of closing
        // differ in.
        DialogAnswer<QMessageBox> question([](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
        closing->parentWidget()->close();
        QApplication::processEvents();
        return question.m_shown;
    };
    for (const bool threaded : {false, true}) {
        SCOPED_TRACE(threaded ? "another view, threaded" : "this view");
        WidgetCanvas* closing = threaded ? other : m_canvas;
        vask::GetMangaEngine()->GetSettings()->m_eventThread = threaded ? 1 : 0;
        // The window reopened from the auto-save asks even beside another view.
        closing->m_reopenedFromAutoSave = true;
        doc()->SetModified();
        const int records = m_canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount();
        {
            // Created unlocked because only the threaded round needs to hold the worker back. When
            // it is locked, leaving the block frees it, before release() waits for the thread.
            std::unique_lock<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex(), std::defer_lock);
            if (threaded)
                hold.lock();
            pressAndMove();
            ASSERT_TRUE(m_canvas->isDocumentDrawing());
            // Closing the drawing view itself asks at once, because it can end its own stroke.
            // Closing the other view must not ask while the stroke is still queued.
            EXPECT_EQ(closeCancelled(closing), !threaded);
            ASSERT_EQ(AppContext::instance()->canvasWindows().size(), 2u);
        }
        if (!threaded) {
            // Even though the close was cancelled, the stroke has been ended and recorded as one
            // step, and the document is free again before the pen is lifted.
            EXPECT_FALSE(m_canvas->isDocumentDrawing());
            EXPECT_EQ(m_canvas->mangaCanvas()->GetHolder()->GetUndo()->GetCount(), records + 1);
        }
        release();
        // With no stroke under way, both windows ask as usual. The first close must therefore have
        // been put off, not lost.
        EXPECT_TRUE(closeCancelled(closing));
        ASSERT_EQ(AppContext::instance()->canvasWindows().size(), 2u);
        EXPECT_FALSE(QFile::exists(path(QStringLiteral("held.kzp"))));
    }
}

// The wheel over another view of the document (the current window shows
// another document) zooms nothing while the stroke is queued: the zoom
// composes that view from the layers the canvas thread writes.
TEST_F(HeldStrokeTest, WheelOverAnotherViewWaitsWhileAStrokeIsQueued)
{
    auto* other = new WidgetCanvas(&m_window, m_canvas->mangaCanvas()->GetHolder());
    AppContext::instance()->addCanvasWindow(other, u"Untitled");
    other->resize(120, 90);
    // Makes a window of another document current, so a check of the current window alone would see
    // no stroke there. The refusal has to come from the document that the wheel is over.
    addCanvas(16, 16);
    ASSERT_NE(m_window.currentCanvas()->mangaCanvas()->GetDoc(), doc());
    const auto wheel = [other] {
        // A delta of -120 is one notch of an ordinary wheel. The event is delivered directly, so
        // the zoom can be compared as soon as the call returns.
        QWheelEvent event(QPointF(40, 30), QPointF(other->mapToGlobal(QPoint(40, 30))), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(other, &event);
    };
    const vask::CViewTransform* view = other->mangaCanvas()->GetView()->GetViewTransform();
    const double zoom = view->GetZoom();
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex());
        pressAndMove();
        ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
        wheel();
        EXPECT_EQ(view->GetZoom(), zoom);
    }
    release();
    // The same turn after the stroke changes the zoom. It shows that the event does reach the
    // view, and that the earlier lack of change was a refusal.
    wheel();
    EXPECT_NE(view->GetZoom(), zoom);
}

// A tool chosen in the window of another document while a stroke is queued
// here: the tool and selection-pen settings every canvas's worker reads as it
// draws stay as they are until the stroke has ended.
TEST_F(HeldStrokeTest, ToolChoiceInAnotherDocumentWaitsWhileAStrokeIsQueued)
{
    addCanvas(16, 16);
    ASSERT_NE(m_window.currentCanvas()->mangaCanvas()->GetDoc(), doc());
    const vask::CToolState* tools = vask::GetMangaEngine()->GetToolState();
    const vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex());
        pressAndMove();
        ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
        // Both the tool and the pen mode must stay as they were. They belong to the engine and not
        // to a document, so a change made in this window would reach the stroke queued in the
        // other one.
        m_window.setSelectPenTool();
        EXPECT_TRUE(tools->IsBrush());
        EXPECT_EQ(static_cast<int>(settings->m_selectionPenMode), 0);
    }
    release();
    m_window.setSelectPenTool();
    EXPECT_FALSE(tools->IsBrush());
    EXPECT_NE(static_cast<int>(settings->m_selectionPenMode), 0);
}

// The environment dialogs opened in the window of another document while a
// stroke is queued here do not come up: the settings every canvas's worker
// reads stay as they are until the stroke has ended.
TEST_F(HeldStrokeTest, EnvironmentDialogsInAnotherDocumentWaitWhileAStrokeIsQueued)
{
    addCanvas(16, 16);
    ASSERT_NE(m_window.currentCanvas()->mangaCanvas()->GetDoc(), doc());
    const struct {
        const char* name;
        void (MainWindow::*open)();
    } cases[] = {
        {"environment", &MainWindow::onFileEnv},
        {"brush environment", &MainWindow::onFileEnvBrush},
        {"stylus interface", &MainWindow::onFileStylusAPI},
    };
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cancelledOpen = [&] {
            // Accepts any kind of dialog, since the three commands open different ones, and
            // rejects it so that no setting changes. The result tells whether one came up at all.
            DialogAnswer<QDialog> cancel([](QDialog* dialog) { dialog->reject(); });
            (m_window.*c.open)();
            return cancel.m_shown;
        };
        {
            std::lock_guard<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex());
            pressAndMove();
            ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
            EXPECT_FALSE(cancelledOpen());
        }
        // Each case gets a stroke of its own, ended here, so the same command is tried once during
        // a stroke and once after it.
        release();
        EXPECT_TRUE(cancelledOpen());
    }
}

// Escape over another view of the document while the stroke is queued
// leaves the curve being edited, which the stroke may snap to, as it is.
TEST_F(HeldStrokeTest, EscapeInAnotherViewWaitsWhileAStrokeIsQueued)
{
    auto* other = new WidgetCanvas(&m_window, m_canvas->mangaCanvas()->GetHolder());
    AppContext::instance()->addCanvasWindow(other, u"Untitled");
    m_window.widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    ASSERT_EQ(m_window.currentCanvas(), other);
    vask::CSnapRuler* ruler = doc()->GetSnapRuler();
    // Three curve points against one reference point: when Escape takes the edit back to the
    // reference, the number of curve points drops from 3 to 1, which makes the effect easy to see.
    const auto editCurve = [ruler] {
        ruler->m_editing = 1;
        ruler->m_curvePoints = {{1, 2}, {30, 40}, {50, 10}};
        ruler->m_referencePoints = {{5, 5}};
    };
    // Through the application, whose filter keeps the held keys.
    const auto escape = [this] {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &event);
        // The release follows the press so that the filter does not go on treating Escape as held
        // down in later steps.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&m_window, &up);
    };
    vask::GetMangaEngine()->GetSettings()->m_eventThread = 1;
    // The curve is edited before the press and left after the release: the
    // worker reads the ruler as it runs the stroke.
    editCurve();
    {
        std::lock_guard<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex());
        pressAndMove();
        ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
        escape();
        EXPECT_EQ(ruler->m_curvePoints.size(), 3u) << "not taken back to the reference";
    }
    release();
    ruler->m_editing = 0;
    editCurve();
    escape();
    EXPECT_EQ(ruler->m_curvePoints.size(), 1u);
    // Empties the ruler before the fixture closes the windows, so no half-made curve stays in the
    // document.
    ruler->m_curvePoints.clear();
    ruler->m_referencePoints.clear();
}

// Flip Vertically and Flip Horizontally chosen in another view of the
// document while a stroke is held on this thread or queued on the canvas
// thread: no step, no message, the layer as it is; after the release they
// flip.
TEST_F(HeldStrokeTest, LayerFlipsInAnotherViewWaitWhileAStrokeIsHeldOrQueued)
{
    auto* other = new WidgetCanvas(&m_window, m_canvas->mangaCanvas()->GetHolder());
    AppContext::instance()->addCanvasWindow(other, u"Untitled");
    m_window.widgetCentral()->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    ASSERT_EQ(m_window.currentCanvas(), other);
    const vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetHolder()->GetUndo();
    // The layer's tiles are read only while the stroke is held on this
    // thread: a queued stroke's worker may be writing them.
    const auto flipsRefused = [&](bool onThisThread) {
        // A flip refused in silence leaves the history count alone and opens no dialog; while this
        // thread owns the layer, its tile revision must not move either.
        const int records = undo->GetCount();
        const uint32_t revision = onThisThread ? layer()->GetTileRevision() : 0;
        ModalsClosed modals;
        m_window.onLayerRotateV();
        m_window.onLayerRotateH();
        EXPECT_EQ(modals.m_count, 0);
        EXPECT_EQ(undo->GetCount(), records);
        if (onThisThread)
            EXPECT_EQ(layer()->GetTileRevision(), revision);
    };
    for (const int threaded : {0, 1}) {
        SCOPED_TRACE(threaded != 0 ? "queued" : "held");
        vask::GetMangaEngine()->GetSettings()->m_eventThread = static_cast<uint8_t>(threaded);
        if (threaded != 0) {
            // The lock lives in this branch only, so it is gone when release() waits for the
            // queued stroke to be drawn.
            std::lock_guard<std::recursive_mutex> hold(m_canvas->mangaCanvas()->GetView()->GetSegments().GetMutex());
            pressAndMove();
            ASSERT_TRUE(m_canvas->canvasThread->IsBusy());
            flipsRefused(false);
        } else {
            pressAndMove();
            ASSERT_TRUE(m_canvas->mangaCanvas()->IsStroking());
            flipsRefused(true);
        }
        release();
        const int records = undo->GetCount();
        m_window.onLayerRotateH();
        // One flip makes one step. It shows that the command works in this view once the stroke
        // has ended, so the refusal was not due to the view itself.
        EXPECT_EQ(undo->GetCount(), records + 1);
    }
}

// Files dropped onto the layer list while a stroke is held become no layers
// under it; dropped after the release they do.
TEST_F(HeldStrokeTest, LayerListDropWaitsWhileAStrokeIsHeld)
{
    const QString picture = path(QStringLiteral("drop.png"));
    ASSERT_TRUE(QImage(5, 4, QImage::Format_ARGB32).save(picture));
    WidgetLayerList* list = m_window.widgetLayer->list;
    // Stands in for a drag from a file manager: the handler is invoked by name with an event
    // carrying the file's URL. The data and the event are locals, which is enough because the call
    // returns after the drop has been handled.
    const auto drop = [&] {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(picture)});
        QDropEvent event(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QMetaObject::invokeMethod(list, "dropEvent", Q_ARG(QDropEvent*, &event));
    };
    pressAndMove();
    drop();
    // Had the drop been taken, a layer would have been added under the open stroke. The same drop
    // after the release adds one, so the list does accept this file.
    EXPECT_EQ(doc()->GetLayerCount(), 1);
    release();
    drop();
    EXPECT_EQ(doc()->GetLayerCount(), 2);
}

TEST_F(FileCommandsTest, TimeLapseSwitchFlips)
{
    // Only switching on brings up the dialog. The second call is made with no answer armed, as
    // switching off asks nothing.
    answerModal<DialogLapse>([](DialogLapse* dialog) { dialog->accept(); });
    m_window.onFileLapseAlways();
    EXPECT_TRUE(m_window.timelapseAlways);
    m_window.onFileLapseAlways();
    EXPECT_FALSE(m_window.timelapseAlways);
}

TEST_F(FileCommandsTest, OpenDialogOpensTheChosenFile)
{
    // Only the size of this picture matters, not its pixels. A width of 5 later tells that the new
    // window holds this file and not another blank canvas.
    ASSERT_TRUE(QImage(5, 4, QImage::Format_ARGB32).save(path(QStringLiteral("pic.png"))));
    cancelFileDialog();
    m_window.onFileOpen();
    EXPECT_EQ(AppContext::instance()->canvasWindows().size(), 1u);
    answerFileDialog(path(QStringLiteral("pic.png")));
    m_window.onFileOpen();
    ASSERT_EQ(AppContext::instance()->canvasWindows().size(), 2u);
    EXPECT_EQ(AppContext::instance()->canvasWindows().back()->mangaCanvas()->GetDoc()->GetWidth(), 5);
    // Choosing a file also stores its folder as the open folder, which then takes precedence over
    // the folder of the last save.
    EXPECT_EQ(m_window.openFolder(), QFileInfo(m_dir.path()).absoluteFilePath());
}

} // namespace

// The tests build real windows in their fixture, and Qt needs an application object before the
// first widget is made, so the program starts through the window test runner and not through a
// plain test main.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
