// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/canvas/filter_preview.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/apng_writer.h"
#include "_manga/format/gif_encoder.h"
#include "_manga/format/psd_export.h"
#include "_manga/format/psd_import.h"
#include "_manga/image/image.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "host/app_context.h"
#include "canvas_window/jpeg_thumbnail.h"
#include "app/main_window.h"
#include "dialogs/dialog_convert_gif.h"
#include "dialogs/dialog_open_apng.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_bytes.h"
#include "tests/support/progress_clock.h"
#include "tests/support/psd_bytes.h"
#include "tests/support/scoped_env.h"
#include "tests/support/srgb_profile.h"
#include "tests/support/window_test_main.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <lcms2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

// While it lives, presses the button of the next message box once it is up
// and keeps the box's text.
class MessageAnswer
{
public:
    // Polls every 10 ms, so it must be built before the call that raises the box: that call blocks
    // in the box's own event loop, and the timer fires inside it. One object answers one box. A
    // dialog that is no QMessageBox is passed over, which lets it work beside a DialogAnswer.
    explicit MessageAnswer(QMessageBox::StandardButton button)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            // Stopped before the click, because the click lets the blocked caller go on and a
            // later box must not be answered by this object.
            m_timer.stop();
            // The text is read first, as the box may be gone once its button has been clicked.
            m_text = box->text();
            box->button(button)->click();
        });
        m_timer.start(10);
    }

    // Stays empty when no box came up, so an empty text also tells a test that nothing was shown.
    QString m_text;

private:
    // The lambda captures this and is connected to this timer, so both end together and no late
    // tick reaches a dead object.
    QTimer m_timer;
};

// Converts a Qt path for the vask file functions. UnreadableFilesFailToOpen has a local image of
// the same name, which hides this function inside that test.
vask::WString wide(const QString& path)
{
    return vask::FromQString(path);
}

// Each test gets its own main window and temporary folder, while AppContext is one shared
// instance. The tests compare windowCount() with plain numbers such as 0 or 1, so no canvas window
// may be left over from a test that ran before.
class OpenDocumentTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test writes to a folder that
    // could not be created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Cast to int so that comparing it with a plain literal mixes no signed and unsigned values.
    int windowCount() const { return static_cast<int>(AppContext::instance()->canvasWindows().size()); }

    // openFile with remember on, answering the warning it shows (if any).
    WidgetCanvas* open(const QString& file, QString* warning)
    {
        // Must stand before the openFile call, which does not return while a warning is up.
        MessageAnswer answer(QMessageBox::Ok);
        WidgetCanvas* canvas = MainWindow::openFile(file, true, false);
        *warning = answer.m_text;
        // By now the warning holds the text of the answered box, or is empty; whatever an earlier
        // call left in it has been overwritten.
        return canvas;
    }

    // Members are destroyed in reverse order, so the folder is removed while the main window still
    // exists.
    MainWindow m_window;
    QTemporaryDir m_dir;
};

// The expected text is the sentence, a blank line and the path in native separators, the same
// shape as the other warnings about a file.
TEST_F(OpenDocumentTest, MissingFileWarnsWithItsPath)
{
    QString warning;
    const QString file = path(QStringLiteral("missing.png"));
    EXPECT_EQ(open(file, &warning), nullptr);
    EXPECT_EQ(warning, QStringLiteral("File does not exist\n\n") + QDir::toNativeSeparators(file));
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(OpenDocumentTest, UnreadableFilesFailToOpen)
{
    // An unlisted suffix, a listed one that Qt cannot read, and an image
    // wider than any document, refused before its pixels are read.
    QImage wide(32761, 1, QImage::Format_Grayscale8);
    wide.fill(0);
    ASSERT_TRUE(wide.save(path(QStringLiteral("wide.png"))));
    // The contents are a readable PNG, written with an explicit format, so the name is what gets
    // this file refused.
    ASSERT_TRUE(QImage(4, 4, QImage::Format_RGB32).save(path(QStringLiteral("x.tif")), "png"));
    QFile junk(path(QStringLiteral("junk.jpg")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly) && junk.write("not an image") > 0);
    // QFile buffers its writes; without the close, openFile could find the file still empty.
    junk.close();
    // A copy by value, so that the comparison at the end sees a change made to the live list by
    // the opens in between.
    const std::vector<QString> recent = AppContext::instance()->m_recentFiles;
    for (const char* name : {"x.tif", "junk.jpg", "wide.png"}) {
        QString warning;
        const QString file = path(QLatin1String(name));
        EXPECT_EQ(open(file, &warning), nullptr) << name;
        EXPECT_EQ(warning, QStringLiteral("Failed to open\n\n") + QDir::toNativeSeparators(file)) << name;
    }
    EXPECT_EQ(windowCount(), 0);
    // Remember was on for all three opens, so an unchanged list shows that a failed open adds no
    // entry.
    EXPECT_EQ(AppContext::instance()->m_recentFiles, recent);
}

TEST_F(OpenDocumentTest, PngOpensWithItsResolutionAsThirtyTwoBits)
{
    QImage grey(5, 3, QImage::Format_Grayscale8);
    grey.fill(0x40);
    // PNG stores whole dots per metre. 11811 * 0.0254 is 299.9994, so the 300 expected below needs
    // rounding; cutting off the fraction would give 299.
    grey.setDotsPerMeterX(11811);
    grey.setDotsPerMeterY(11811);
    // The upper-case suffix covers matching against the lower-case filter list; the format is
    // passed to save() explicitly.
    const QString file = path(QStringLiteral("x.PNG"));
    ASSERT_TRUE(grey.save(file, "png"));
    QString warning;
    WidgetCanvas* canvas = open(file, &warning);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(warning.isEmpty());
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    EXPECT_EQ(doc->GetDpi(), 300);
    ASSERT_EQ(doc->GetWidth(), 5);
    ASSERT_EQ(doc->GetHeight(), 3);
    ASSERT_TRUE(doc->GetLayer(0)->IsKind32());
    // The grey value 0x40 is repeated in red, green and blue under a full alpha: 0xFF404040.
    EXPECT_EQ(doc->GetLayer(0)->m_image32.GetPixel(2, 1).m_v, 0xFF404040u);
    EXPECT_EQ(windowCount(), 1);
    // Windows are looked up by the path in native separators, so the key has to be converted here
    // too.
    EXPECT_EQ(AppContext::instance()->findCanvasWindow(QDir::toNativeSeparators(file))->widget(), canvas);
    EXPECT_EQ(m_window.openFolder(), QDir::toNativeSeparators(m_dir.path()));
    ASSERT_FALSE(AppContext::instance()->m_recentFiles.empty());
    EXPECT_TRUE(AppContext::instance()->m_recentFiles.front().endsWith(QStringLiteral("/x.PNG")));
}

TEST_F(OpenDocumentTest, BrokenProjectLeavesNoWindowAndNoRecentEntry)
{
    // Created without a parent and not added to the window list, which is why windowCount() is
    // still 0 below; the test deletes it by hand.
    auto* source = new WidgetCanvas();
    source->mangaCanvas()->ResetDocument(32, 32, 4, 600);
    const QString good = path(QStringLiteral("good.kzp"));
    vask::TProjectSaveInfo info;
    ASSERT_TRUE(vask::SaveProject(*source->mangaCanvas()->GetDoc(), wide(good), info));
    delete source;
    const std::string bytes = vask::GetFileBytes(wide(good));
    const QString truncated = path(QStringLiteral("truncated.kzp"));
    // Cuts a valid project in half, so the start of the file is intact and the reading fails part
    // of the way through.
    ASSERT_TRUE(vask::PutFileBytes(wide(truncated), bytes.substr(0, bytes.size() / 2)));

    // Taken after the source project was written and before the first open, so the check below
    // covers the failed open alone.
    const std::vector<QString> recent = AppContext::instance()->m_recentFiles;
    QString warning;
    EXPECT_EQ(open(truncated, &warning), nullptr);
    EXPECT_EQ(warning, textTool(91));
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(AppContext::instance()->m_recentFiles, recent);

    // The uncut file opens, which ties the failure above to the missing half and shows that the
    // failed attempt does not block a later one.
    WidgetCanvas* canvas = open(good, &warning);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetWidth(), 32);
    EXPECT_EQ(windowCount(), 1);
}

// A saved text layer opens with the thumbnail the layer list showed before
// the save, the text it draws, not an empty frame.
TEST_F(OpenDocumentTest, ATextLayerOpensWithTheThumbnailOfItsText)
{
    auto* source = new WidgetCanvas();
    source->mangaCanvas()->ResetDocument(800, 600, 4, 350);
    int added = 0;
    // AddTextLayer writes the new layer's index to added; the same index finds the layer again in
    // the reopened document.
    vask::CMangaLayer* text = source->mangaCanvas()->GetDoc()->AddTextLayer(&added, true);
    // Wider than twice the thumbnail: drawn from a reduced level of the text.
    text->GetText().AddLine(u"BOOM! BOOM! BOOM!");
    ASSERT_TRUE(text->RenderText());
    // Guards the premise of the test: with a narrower text the thumbnail would not come from a
    // reduced level and the comparison would prove less.
    ASSERT_GT(text->m_image32.m_width, 2 * text->m_thumb32.m_width);
    // Copied by value because source is deleted before the reopened thumbnail is compared with it.
    const vask::CImage32 drawn = text->m_thumb32;
    const auto inked = [](const vask::CImage32& thumb) {
        int count = 0;
        // Counts the pixels whose alpha, the top byte, is not zero: 0xFF204080 >> 24 is 0xFF and
        // counts, 0x00FFFFFF >> 24 is 0 and does not.
        for (int32_t y = 0; y < thumb.m_height; ++y)
            for (int32_t x = 0; x < thumb.m_width; ++x)
                count += (thumb.GetPixel(x, y).m_v >> 24) != 0 ? 1 : 0;
        return count;
    };
    // Without this check two empty thumbnails would compare as equal and the test would pass on
    // nothing.
    ASSERT_GT(inked(drawn), 0) << "the text drew no thumbnail";
    const QString file = path(QStringLiteral("text.kzp"));
    vask::TProjectSaveInfo info;
    ASSERT_TRUE(vask::SaveProject(*source->mangaCanvas()->GetDoc(), wide(file), info));
    delete source;

    QString warning;
    WidgetCanvas* canvas = open(file, &warning);
    ASSERT_NE(canvas, nullptr) << warning.toStdString();
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    // The layer that ResetDocument made and the text layer added to it.
    ASSERT_EQ(doc->GetLayerCount(), 2);
    const vask::CMangaLayer* opened = doc->GetLayer(added);
    ASSERT_TRUE(opened->IsText());
    // Both sizes must match before the pixel loop, which runs over the size of drawn and reads the
    // other image at the same places.
    ASSERT_EQ(opened->m_thumb32.m_width, drawn.m_width);
    ASSERT_EQ(opened->m_thumb32.m_height, drawn.m_height);
    EXPECT_EQ(inked(opened->m_thumb32), inked(drawn));
    // Differences are counted and checked once, so a wrong thumbnail gives one failure with a
    // number and not one for each pixel.
    int differing = 0;
    for (int32_t y = 0; y < drawn.m_height; ++y)
        for (int32_t x = 0; x < drawn.m_width; ++x)
            differing += opened->m_thumb32.GetPixel(x, y).m_v != drawn.GetPixel(x, y).m_v ? 1 : 0;
    EXPECT_EQ(differing, 0);
}

// The question depends on the file being open already, not on its contents: Cancel gives no canvas
// and leaves one window, Ok opens the file a second time in a window of its own.
TEST_F(OpenDocumentTest, AlreadyOpenFileAsksFirst)
{
    const QString file = path(QStringLiteral("twice.png"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(file));
    QString text;
    WidgetCanvas* first = open(file, &text);
    ASSERT_NE(first, nullptr);
    {
        // Kept in its own block so that its timer is gone before the next answer object is made;
        // two live ones would compete for the same box with different buttons.
        MessageAnswer cancel(QMessageBox::Cancel);
        EXPECT_EQ(MainWindow::openFile(file, false, false), nullptr);
        EXPECT_EQ(cancel.m_text,
                  QStringLiteral("twice.png is already opened, proceed?\n\n") + QDir::toNativeSeparators(file));
    }
    EXPECT_EQ(windowCount(), 1);
    MessageAnswer ok(QMessageBox::Ok);
    WidgetCanvas* second = MainWindow::openFile(file, false, false);
    ASSERT_NE(second, nullptr);
    // A new canvas, not the first one brought to the front.
    EXPECT_NE(second, first);
    EXPECT_EQ(windowCount(), 2);
}

TEST_F(OpenDocumentTest, NothingOpensDuringAFilterPreview)
{
    const QString file = path(QStringLiteral("a.png"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(file));
    QString warning;
    WidgetCanvas* current = open(file, &warning);
    ASSERT_NE(current, nullptr);
    QMdiSubWindow* sub = AppContext::instance()->findCanvasWindow(QDir::toNativeSeparators(file));
    // The preview is started on the current canvas, so the window is activated first and the
    // assertion below confirms that the main window agrees.
    sub->mdiArea()->setActiveSubWindow(sub);
    ASSERT_EQ(m_window.currentCanvas(), current);
    vask::CFilterPreview* preview = current->mangaCanvas()->GetView()->GetFilterPreview();
    // From here until End() an open is refused before any window is made: the count below stays at
    // 1.
    preview->StartCurrentLayerFull();
    ASSERT_TRUE(preview->IsActive());
    EXPECT_EQ(open(file, &warning), nullptr);
    EXPECT_EQ(warning, textTool(121));
    EXPECT_EQ(windowCount(), 1);
    // Ended by hand so that the fixture does not take the window down with a preview still
    // running.
    preview->End();
}

// Writes an animated PNG of 6 x 4 pixels with the given number of full frames and reports whether
// all of it reached the file.
bool writeApng(const QString& file, int frames)
{
    vask::CApngWriter writer;
    if (!writer.Open(wide(file), 10, 0))
        return false;
    vask::CImage32 image(6, 4);
    for (int i = 0; i < frames; ++i) {
        // The colour goes up by one step of blue for each frame (0xFF000000, 0xFF000001,
        // 0xFF000002 for three), so no two neighbouring frames are equal.
        image.Fill(vask::TPixel32{0xFF000000u + static_cast<uint32_t>(i)});
        writer.AddFullFrame(image, 1);
    }
    writer.Finish();
    // Asked after Finish(), so that a failure while the end of the file is written counts as well.
    return !writer.HasWriteFailed();
}

// Compares the whole list, so adding, dropping or moving a reader has to be matched here.
TEST(OpenFileNameFiltersTest, ListsTheReadersInOrder)
{
    EXPECT_EQ(MainWindow::openFileNameFilters(),
              QStringList({"*.kzp", "*.png", "*.jpg", "*.jpeg", "*.jpe", "*.gif", "*.psd", "*.bmp"}));
}

TEST_F(OpenDocumentTest, ResolutionFromDotsPerMetre)
{
    // Dots per metre times 0.0254, rounded: 2835 gives 72.009 and so 72, 3780 gives 96.012 and so
    // 96. The suffix of the name picks the format that save() writes, which covers both PNG and
    // BMP.
    const struct {
        const char* name;
        int dotsPerMetre;
        int dpi;
    } cases[] = {{"72.png", 2835, 72}, {"96.bmp", 3780, 96}, {"300.bmp", 11811, 300}};
    for (const auto& c : cases) {
        QImage image(3, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDotsPerMeterX(c.dotsPerMetre);
        image.setDotsPerMeterY(c.dotsPerMetre);
        const QString file = path(QLatin1String(c.name));
        ASSERT_TRUE(image.save(file));
        QString warning;
        WidgetCanvas* canvas = open(file, &warning);
        ASSERT_NE(canvas, nullptr) << c.name;
        EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetDpi(), c.dpi) << c.name;
    }
}

// A project that fails to load still moves the open folder to its own folder, but it gets no
// recent entry and no window.
TEST_F(OpenDocumentTest, ShortProjectGetsTheCriticalBoxAndNoWindow)
{
    const QString file = path(QStringLiteral("short.kzp"));
    // The size is passed explicitly because the contents are zero bytes, which a plain C string
    // could not hold.
    ASSERT_TRUE(vask::PutFileBytes(wide(file), std::string(19, '\0')));
    const QString before = m_window.openFolder();
    const std::vector<QString> recent = AppContext::instance()->m_recentFiles;
    MessageAnswer answer(QMessageBox::Ok);
    EXPECT_EQ(MainWindow::openFile(file, true, false), nullptr);
    EXPECT_EQ(answer.m_text, textTool(91));
    EXPECT_EQ(windowCount(), 0);
    EXPECT_EQ(m_window.openFolder(), m_dir.path());
    EXPECT_EQ(AppContext::instance()->m_recentFiles, recent);
}

TEST_F(OpenDocumentTest, StillPngUnderTheApngExtensionFails)
{
    const QString file = path(QStringLiteral("still.apng"));
    // The format is named because the suffix does not say PNG to Qt. The file is a valid picture
    // with a single image, so it is the missing animation that makes the open fail.
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(file, "png"));
    QString warning;
    EXPECT_EQ(open(file, &warning), nullptr);
    EXPECT_EQ(warning, textTool(67) + QStringLiteral("\n\n") + file);
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(OpenDocumentTest, AnimatedPngAsksAndLoadsItsFramesAsLayers)
{
    const QString file = path(QStringLiteral("anim.png"));
    ASSERT_TRUE(writeApng(file, 3));
    {
        // Rejecting the dialog ends the open with no canvas. The block ends this answer before the
        // one that accepts is made.
        DialogAnswer<DialogOpenApng> cancel([](DialogOpenApng* dialog) { dialog->reject(); });
        EXPECT_EQ(MainWindow::openFile(file, false, false), nullptr);
        EXPECT_TRUE(cancel.m_shown);
    }
    DialogAnswer<DialogOpenApng> load([](DialogOpenApng* dialog) {
        // Picks the second radio button, the choice that loads the frames; the index follows the
        // order of the dialog's children, so adding or moving a button there changes what this
        // selects.
        dialog->findChildren<QRadioButton*>().at(1)->setChecked(true);
        dialog->accept();
    });
    // Answers the question that follows the first dialog. Both answer objects are alive at once
    // without clashing, since this one ignores a window that is not a message box.
    MessageAnswer noFolders(QMessageBox::No);
    WidgetCanvas* canvas = MainWindow::openFile(file, false, false);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(noFolders.m_text, textTool(96));
    const vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    EXPECT_EQ(doc->GetWidth(), 6);
    EXPECT_EQ(doc->GetHeight(), 4);
    // One layer for each of the three frames; with No as the answer there are no folder layers on
    // top of that.
    EXPECT_EQ(doc->GetLayerCount(), 3);
    EXPECT_EQ(windowCount(), 1);
}

TEST_F(OpenDocumentTest, AnimatedPngConvertsByDefaultAndAStillOneNeverAsks)
{
    const QString still = path(QStringLiteral("still.png"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(still, "png"));
    {
        // Stands by only in case the dialog appears: it would close it, and m_shown would then
        // fail the test instead of leaving it blocked.
        DialogAnswer<DialogOpenApng> never([](DialogOpenApng* dialog) { dialog->reject(); });
        EXPECT_NE(MainWindow::openFile(still, false, false), nullptr);
        EXPECT_FALSE(never.m_shown);
    }
    const QString file = path(QStringLiteral("anim.png"));
    const QString gif = path(QStringLiteral("anim.gif"));
    ASSERT_TRUE(writeApng(file, 3));
    // All three answers are set up before openFile, because the dialogs come up one after another
    // inside that single call.
    DialogAnswer<QFileDialog> saveAs([gif](QFileDialog* dialog) {
        // fileNameEdit is the object name of the line edit in Qt's own file dialog; a native
        // dialog would have no such child.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(gif);
        // done() is protected in QFileDialog but public in QDialog, hence the cast. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
    });
    DialogAnswer<DialogConvertGif> convert([](DialogConvertGif* dialog) { dialog->accept(); });
    DialogAnswer<DialogOpenApng> ask([](DialogOpenApng* dialog) { dialog->accept(); });
    // Converting opens no document, so the result is null although everything went well; the
    // written GIF is the sign of success.
    EXPECT_EQ(MainWindow::openFile(file, false, false), nullptr);
    EXPECT_TRUE(ask.m_shown);
    EXPECT_TRUE(convert.m_shown);
    // The one window belongs to still.png, opened above.
    EXPECT_EQ(windowCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(gif));
}

// The sides differ, 24 by 10, so a reader that swapped width and height would be caught.
TEST_F(OpenDocumentTest, PsdOpensWithItsSize)
{
    auto* source = new WidgetCanvas();
    source->mangaCanvas()->ResetDocument(24, 10, 4, 600);
    const QString file = path(QStringLiteral("x.psd"));
    ASSERT_TRUE(vask::ExportPsd(wide(file), *source->mangaCanvas()->GetDoc(), vask::TPsdExportOptions(), nullptr,
                                nullptr, nullptr));
    delete source;
    QString warning;
    WidgetCanvas* canvas = open(file, &warning);
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetWidth(), 24);
    EXPECT_EQ(canvas->mangaCanvas()->GetDoc()->GetHeight(), 10);
}

// A 4 x 4 RGB file of the count of empty layer records.
std::string ManyLayersPsd(int32_t count)
{
    // The records are joined first because the section is built from the count and the finished
    // bytes together.
    std::string records;
    for (int32_t k = 0; k < count; ++k)
        records += vask::EmptyRecord("layer");
    // The parts follow the order of the PSD format: header, two empty length-prefixed sections,
    // the layer section, then the merged picture.
    return vask::Header(4, 4, 3, 3) + vask::CPsdBytes().U32(0).U32(0).Get() + vask::LayerInfoSection(count, records) +
           vask::RawMerged(4, 4, 3, 0);
}

// A 16-bit file is refused with its depth named, one of too many layers
// with its count; a damaged one as not valid.
TEST_F(OpenDocumentTest, RefusedPsdWarningsSayWhy)
{
    // A complete header of 26 bytes. The damaged case below keeps the first 22 of them and adds 8
    // of its own, so that file ends after 30 bytes.
    const QByteArray header16 = QByteArray::fromHex("3842505300010000000000000003000000020000000200100003");
    const struct {
        const char* name;
        QByteArray bytes;
        QString warning;
    } cases[] = {
        {"deep.psd", header16 + QByteArray(14 + 24, '\0'),
         QStringLiteral("This PSD file uses 16 bits per channel and cannot be opened. 8-bit PSD files can be opened.")},
        {"cut.psd", header16.left(22) + QByteArray::fromHex("00080003000000ff"), QStringLiteral("Not a valid PSD file")},
        {"many.psd", QByteArray::fromStdString(ManyLayersPsd(1025)),
         QStringLiteral("This PSD file has 1025 layers and cannot be opened. PSD files of up to 1024 layers can be "
                        "opened.")},
    };
    // 1025 layers is one more than the 1024 the warning allows, so the last case tests the limit
    // itself.
    for (const auto& c : cases) {
        const QString file = path(QLatin1String(c.name));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(c.bytes), c.bytes.size());
        // Flushes the buffered bytes before openFile reads the same path.
        out.close();
        QString warning;
        open(file, &warning);
        EXPECT_EQ(warning, c.warning + QStringLiteral("\n\n") + QDir::toNativeSeparators(file)) << c.name;
    }
}

TEST_F(OpenDocumentTest, OneFileUnderTwoSpellingsAsksFirst)
{
    // The folder has to exist, or the file system could not resolve sub/../b.png and the first
    // open would fail.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    const QString file = path(QStringLiteral("b.png"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(file));
    QString warning;
    ASSERT_NE(open(path(QStringLiteral("sub/../b.png")), &warning), nullptr);
    // The document keeps the cleaned path, not the spelling it was opened with; that is what lets
    // the second open, under the plain path, find it.
    EXPECT_EQ(AppContext::instance()->canvasWindows().front()->mangaCanvas()->GetDoc()->GetName(), wide(file));
    MessageAnswer cancel(QMessageBox::Cancel);
    EXPECT_EQ(MainWindow::openFile(file, false, false), nullptr);
    EXPECT_TRUE(cancel.m_text.startsWith(QStringLiteral("b.png is already opened")));
    EXPECT_EQ(windowCount(), 1);
}

// With the last argument true the document is named Untitled and not after its file, so a later
// open of the same file finds no match and asks nothing.
TEST_F(OpenDocumentTest, UntitledOpenIsNoDuplicate)
{
    const QString file = path(QStringLiteral("t.png"));
    ASSERT_TRUE(QImage(4, 4, QImage::Format_ARGB32).save(file));
    WidgetCanvas* first = MainWindow::openFile(file, false, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Untitled"));
    EXPECT_TRUE(first->mangaCanvas()->GetDoc()->GetName() == u"Untitled");
    EXPECT_NE(MainWindow::openFile(file, false, false), nullptr);
    EXPECT_EQ(windowCount(), 2);
}

// A JPEG file with the profile in one APP2 segment right after its start marker.
bool writeJpegWithProfile(const QString& file, const std::string& profile)
{
    // Has Qt encode a small picture in memory, then splices the profile segment into the finished
    // bytes.
    QImage image(6, 5, QImage::Format_RGB32);
    image.fill(0xFF2080C0u);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "jpg"))
        return false;
    // The length 14 is given because the text contains a zero byte: 12 bytes of name with its
    // terminator, then chunk number 1 of 1.
    const std::string payload = std::string("ICC_PROFILE\0\1\1", 14) + profile;
    // The length field counts its own two bytes but not the marker, high byte first. A profile of
    // 3000 bytes gives 3000 + 14 + 2 = 3016, stored as 0x0B 0xC8. The field holds at most 65535,
    // so the profile may have up to 65519 bytes.
    const size_t length = payload.size() + 2;
    const std::string segment = std::string("\xFF\xE2", 2) + static_cast<char>(length >> 8) +
                                static_cast<char>(length & 0xFF) + payload;
    // Built with an explicit size, since JPEG data contains zero bytes.
    const std::string bytes(jpeg.constData(), static_cast<size_t>(jpeg.size()));
    // The first two bytes are the start marker; the segment goes between them and the rest.
    return vask::PutFileBytes(wide(file), bytes.substr(0, 2) + segment + bytes.substr(2));
}

TEST_F(OpenDocumentTest, EmbeddedProfilesTurnColourManagementOn)
{
    const QString jpeg = path(QStringLiteral("profiled.jpg"));
    const std::vector<uint8_t> profile = SrgbProfileBytes();
    ASSERT_TRUE(writeJpegWithProfile(jpeg, std::string(profile.begin(), profile.end())));
    QImage image(6, 5, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QString plain = path(QStringLiteral("plain.jpeg"));
    ASSERT_TRUE(image.save(plain, "jpg"));
    // Set after plain.jpeg was saved, so that file stays without a profile and serves as the
    // counter-example.
    image.setColorSpace(QColorSpace(QColorSpace::SRgb));
    const QString png = path(QStringLiteral("profiled.png"));
    ASSERT_TRUE(image.save(png));
    // Makes sure that Qt really wrote the profile as a chunk; otherwise the PNG case would fail
    // for a reason outside openFile.
    ASSERT_NE(vask::GetFileBytes(wide(png)).find("iCCP"), std::string::npos);
    const struct {
        QString file;
        bool managed;
    } cases[] = {{jpeg, true}, {png, true}, {plain, false}};
    for (const auto& c : cases) {
        QString warning;
        WidgetCanvas* canvas = open(c.file, &warning);
        ASSERT_NE(canvas, nullptr) << c.file.toStdString();
        const vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
        EXPECT_EQ(doc->GetWidth(), 6) << c.file.toStdString();
        // Having a profile and using it are checked apart: an embedded one must be stored and also
        // switched on, and without one both stay off.
        EXPECT_EQ(doc->GetColorManager()->HasRgbProfile(), c.managed) << c.file.toStdString();
        EXPECT_EQ(doc->GetColorManager()->IsEnabled(), c.managed) << c.file.toStdString();
    }
}

TEST_F(OpenDocumentTest, GifOpensAsItsFirstFrame)
{
    // Two frames, red then blue.
    const QString file = path(QStringLiteral("two.gif"));
    vask::CFile out;
    ASSERT_TRUE(out.OpenWrite(wide(file)));
    vask::CGifEncoder encoder;
    ASSERT_TRUE(encoder.Open(&out, 5, 3, 0, 1, nullptr));
    for (const uint32_t rgb : {0xFF0000u, 0x0000FFu}) {
        // Four bytes per pixel in the order red, green, blue, alpha. The casts keep the low 8
        // bits, so 0xFF0000 becomes 255, 0, 0, 255, and a 5 x 3 frame takes 60 bytes.
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 5 * 3; ++i)
            pixels.insert(pixels.end(), {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                                         static_cast<uint8_t>(rgb), 255});
        ASSERT_TRUE(encoder.AddFrame(pixels.data(), 5, 3, 10, 8, false));
    }
    // The file has to be finished before it is opened; the encoder writes through out, which is
    // still in scope.
    ASSERT_TRUE(encoder.Close());
    QString warning;
    WidgetCanvas* canvas = open(file, &warning);
    ASSERT_NE(canvas, nullptr) << warning.toStdString();
    const vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    EXPECT_EQ(doc->GetWidth(), 5);
    EXPECT_EQ(doc->GetHeight(), 3);
    ASSERT_EQ(doc->GetLayerCount(), 1);
    ASSERT_TRUE(doc->GetLayer(0)->IsKind32());
    // The last pixel of the picture, in the red of frame one; the second frame would give
    // 0xFF0000FF.
    EXPECT_EQ(doc->GetLayer(0)->m_image32.GetPixel(4, 2).m_v, 0xFFFF0000u);
}

TEST_F(OpenDocumentTest, ProjectAndPsdReadersRunUnderTheProcessingBar)
{
    auto* source = new WidgetCanvas();
    source->mangaCanvas()->ResetDocument(16, 8, 4, 600);
    const QString project = path(QStringLiteral("p.kzp"));
    vask::TProjectSaveInfo info;
    ASSERT_TRUE(vask::SaveProject(*source->mangaCanvas()->GetDoc(), wide(project), info));
    const QString psd = path(QStringLiteral("p.psd"));
    ASSERT_TRUE(vask::ExportPsd(wide(psd), *source->mangaCanvas()->GetDoc(), vask::TPsdExportOptions(), nullptr,
                                nullptr, nullptr));
    delete source;
    const WidgetProcessing* bar = m_window.widgetCentral()->processingBar();
    // Every progress report is delivered: the first one of each read runs the zero timer.
    const vask::CEveryProgressReportDue everyReport;
    for (const QString& file : {project, psd}) {
        bool busyWhileReading = false;
        // A zero timer runs as soon as events are handled. The first chance is a progress report
        // inside open(), so it samples the bar in the middle of the read; without such a report
        // the flag would still be false when it is checked.
        QTimer::singleShot(0, [&busyWhileReading, bar] { busyWhileReading = bar->busy; });
        QString warning;
        ASSERT_NE(open(file, &warning), nullptr) << file.toStdString();
        EXPECT_TRUE(busyWhileReading) << file.toStdString();
        // The bar must be released after the read, or it would stay busy for whatever comes next.
        EXPECT_FALSE(bar->busy) << file.toStdString();
    }
}

// ---- the JPEG thumbnail encoder ----

TEST(JpegThumbnailTest, EncodesTheImageAsJpeg)
{
    vask::CImage32 image(40, 30);
    image.Fill(vask::TPixel32{0xFF3060C0u});
    // Starts at -1 so that the check below can tell a size the encoder wrote from a variable it
    // left alone.
    int32_t size = -1;
    uint8_t* data = encodeJpegCallback(image, size);
    ASSERT_NE(data, nullptr);
    ASSERT_GT(size, 0);
    const QImage decoded = QImage::fromData(data, size, "JPG");
    // The caller owns the buffer and gives it back with std::free. The image was decoded before
    // this and keeps pixels of its own.
    std::free(data);
    EXPECT_EQ(decoded.size(), QSize(40, 30));
}

TEST(JpegThumbnailTest, FailureGivesAPsdWithoutThumbnail)
{
    // JPEG holds no side beyond 65500 pixels.
    vask::CImage32 tooWide(65501, 1);
    // 65501 is one pixel past the limit, so the encoder refuses it for its width alone.
    tooWide.Fill(vask::TPixel32{0xFF000000u});
    int32_t size = -1;
    EXPECT_EQ(encodeJpegCallback(tooWide, size), nullptr);
    // A failure resets the size to 0 as well as returning null, so a caller that looks at either
    // one sees it.
    EXPECT_EQ(size, 0);

    QTemporaryDir dir;
    const vask::WString file = wide(dir.filePath(QStringLiteral("x.psd")));
    auto* canvas = new WidgetCanvas();
    canvas->mangaCanvas()->ResetDocument(8, 8, 4, 600);
    // The export succeeds although the callback gives no data: the thumbnail is optional and its
    // failure must not cost the user the file.
    ASSERT_TRUE(vask::ExportPsd(file, *canvas->mangaCanvas()->GetDoc(), vask::TPsdExportOptions(), &tooWide,
                                encodeJpegCallback, nullptr));
    // These six bytes open the thumbnail resource of a PSD, its signature and the id 0x040C; their
    // absence shows that no empty resource was written either.
    EXPECT_EQ(vask::GetFileBytes(file).find(std::string("8BIM\x04\x0C", 6)), std::string::npos);
    vask::TPsdImportOptions options;
    // Reads the file back into the same document. The outcome is reported through options.m_valid,
    // which is why options is a named variable.
    vask::ImportPsd(file, *canvas->mangaCanvas()->GetDoc(), options, nullptr);
    EXPECT_TRUE(options.m_valid);
    delete canvas;
}

// ---- colour profiles ----

// An RGB profile of its own gamma: profiles of other gammas differ in their
// bytes, so the list takes each.
bool saveRgbProfile(const QString& file, double gamma)
{
    cmsCIExyYTRIPLE primaries = {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}};
    // One curve serves all three channels. The profile keeps its own data, so the curve is freed
    // as soon as the profile exists.
    cmsToneCurve* curve = cmsBuildGamma(nullptr, gamma);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE profile = cmsCreateRGBProfile(cmsD50_xyY(), &primaries, curves);
    cmsFreeToneCurve(curve);
    // The result is kept until the profile has been closed, so the handle is released on failure
    // too.
    const bool saved = cmsSaveProfileToFile(profile, file.toLocal8Bit().constData()) != 0;
    cmsCloseProfile(profile);
    return saved;
}

// The system colour folders of a test tree: the user's data folder, home and
// one system data folder, nothing of the machine's own.
class ColorFoldersTest : public ::testing::Test
{
protected:
    QString path(const char* relative) const { return m_root.filePath(QLatin1String(relative)); }
    // The process-wide profile list keeps what earlier scans found and offers
    // the same bytes once: each run of a test saves profiles of its own.
    static double ownGamma(double gamma)
    {
        // Shared by all calls in the process and raised before use: the first call with 1.61 gives
        // 1.6101, a second with 1.62 gives 1.6202. A repeated run therefore gets other values than
        // the run before it.
        static int s_runs = 0;
        return gamma + 0.0001 * ++s_runs;
    }

    void copyProfile(const char* from, const char* to)
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(to)).absolutePath()));
        ASSERT_TRUE(QFile::copy(QLatin1String(from), path(to)));
    }

    // Must stay the first member: the three environment settings below call path(), which needs
    // the folder to exist already.
    QTemporaryDir m_root;
    vask::CScopedEnv m_home{"HOME", path("home").toStdString()};
    vask::CScopedEnv m_dataHome{"XDG_DATA_HOME", path("data").toStdString()};
    vask::CScopedEnv m_dataDirs{"XDG_DATA_DIRS", path("sys").toStdString()};
    // A reference to the live list, so its size after a scan can be compared with the size noted
    // before.
    const vask::TIccProfileList& m_list = vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList();
};

TEST_F(ColorFoldersTest, UserProfileFolderIsScannedWithoutItsSubFolders)
{
    AppContext* context = AppContext::instance();
    // This folder comes from AppContext and not from m_root, so the files put into it are not
    // removed with the test tree.
    const QDir user(context->m_iccProfileFolder);
    ASSERT_TRUE(QDir().mkpath(user.filePath(QStringLiteral("sub"))));
    ASSERT_TRUE(saveRgbProfile(user.filePath(QStringLiteral("a.icc")), ownGamma(1.61)));
    ASSERT_TRUE(saveRgbProfile(user.filePath(QStringLiteral("b.icm")), ownGamma(1.62)));
    // This file and d.txt are the two that must not be taken: one lies a level too deep, the other
    // has a suffix that is not a profile's.
    ASSERT_TRUE(saveRgbProfile(user.filePath(QStringLiteral("sub/c.icc")), ownGamma(1.63)));
    ASSERT_TRUE(saveRgbProfile(user.filePath(QStringLiteral("d.txt")), ownGamma(1.64)));
    const size_t before = m_list.m_rgbPaths.size();
    // No system colour folder exists in the tree.
    context->scanProfileFolders();
    // Compared with the count from before, because the list may already hold profiles from earlier
    // scans. The two new ones are a.icc and b.icm.
    EXPECT_EQ(m_list.m_rgbPaths.size(), before + 2);
    // Removed by hand so that a later scan does not pick them up.
    for (const char* name : {"a.icc", "b.icm", "sub/c.icc", "d.txt"})
        ASSERT_TRUE(QFile::remove(user.filePath(QLatin1String(name))));
}

// The profiles installed in sub-folders of the colour folders are offered,
// each once: past a link loop, through a link to one of them, and the same
// bytes found again in another folder (as the system installs one profile
// in two folders).
TEST_F(ColorFoldersTest, ProfilesInSubFoldersOfEveryColourFolderAreFoundEachOnce)
{
    const auto made = [this](const char* relative, double gamma) {
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path(relative)).absolutePath()));
        EXPECT_TRUE(saveRgbProfile(path(relative), ownGamma(gamma)));
    };
    // One profile for each of the three places set by the fixture: XDG_DATA_DIRS, XDG_DATA_HOME
    // and HOME. The data folder's file has an upper-case suffix and must be found all the same.
    made("sys/color/icc/vendor/default.icc", 1.71);
    made("data/icc/vendor/deep/rgb.ICC", 1.72);
    made("home/.color/icc/print.icm", 1.73);
    // The same bytes under another name. The result below lists the file in home and not this
    // copy.
    ASSERT_TRUE(QFile::copy(path("home/.color/icc/print.icm"), path("sys/color/icc/print copy.icc")));
    // Points back to a folder above itself, so a walk that followed it blindly would go on through
    // loop/vendor/loop without end.
    ASSERT_TRUE(QFile::link(path("data/icc"), path("data/icc/vendor/loop")));
    // A link from one colour folder to a profile in another; the profile is expected once, under
    // its real path.
    ASSERT_TRUE(QFile::link(path("data/icc/vendor/deep/rgb.ICC"), path("sys/color/icc/again.icc")));
    const size_t rgbBefore = m_list.m_rgbPaths.size();

    AppContext::instance()->scanProfileFolders();

    // The canonical form is needed because the listed paths are cut by its length: if the
    // temporary folder were itself reached through a link, the two prefixes could differ. With the
    // root /tmp/x, /tmp/x/data/icc/a.icc becomes /data/icc/a.icc.
    const std::string root = QFileInfo(m_root.path()).canonicalFilePath().toStdString();
    std::vector<std::string> added;
    for (size_t i = rgbBefore; i < m_list.m_rgbPaths.size(); ++i)
        added.push_back(vask::WStringToUtf8(m_list.m_rgbPaths[i]).substr(root.size()));
    // Sorted so that the check does not depend on the order in which the folders are scanned.
    std::sort(added.begin(), added.end());
    EXPECT_EQ(added, (std::vector<std::string>{"/data/icc/vendor/deep/rgb.ICC", "/home/.color/icc/print.icm",
                                               "/sys/color/icc/vendor/default.icc"}));
}

TEST(ColorProfilesTest, MonitorProfileIsTheFirstReported)
{
    // The path is shared by the whole process, so it is cleared first and again at the end to keep
    // this test apart from others.
    vask::SetMonitorProfilePath(vask::WString());
    // The offscreen platform publishes no profile.
    AppContext::instance()->initColorProfiles();
    EXPECT_TRUE(vask::GetMonitorProfilePath().empty());
    // The path is stored as reported.
    EXPECT_EQ(monitorProfileCallback(u"/a/first.icc", 0), 0);
    EXPECT_EQ(vask::GetMonitorProfilePath(), u"/a/first.icc");
    vask::SetMonitorProfilePath(vask::WString());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
