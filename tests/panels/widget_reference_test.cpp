// The reference image panel: loading pictures into its private engine,
// fitting, rotating and mirroring, picking colours, the toolbar's states and
// "Reference.ini" across starts.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/canvas/view_transform.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "controls/ui_hub.h"
#include "host/app_context.h"
#include "net/web_client.h"
#include "panels/widget_reference.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A file that can't be opened gives the same empty array as an empty file, so a caller that
// compares contents first asserts that the array isn't empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The drop handler called as Qt calls it during a drag.
struct DropTarget : WidgetReferenceMain {
    // Called directly, so no drag enter or move event comes before the drop.
    void drop(QDropEvent* e) { dropEvent(e); }
};

// The panel is the one UIHub holds, shared by all these tests, so the constructor puts it into a
// known state and the destructor clears it again. m_window is declared before m_panel, so
// theWindowHost() runs before the hub is asked for its panel. m_folder goes last, after the
// destructor body has let go of the picture inside it.
class WidgetReferenceTest : public ::testing::Test
{
protected:
    WidgetReferenceTest() : m_window(theWindowHost()), m_panel(UIHub::instance()->m_widgetReference)
    {
        QFile::remove(WidgetReferenceMain::iniPath());
        m_panel->m_main->removeReference();
        // Set here so that a rotation left by an earlier test can't leak in, whatever
        // removeReference() does with the angle.
        m_panel->m_main->m_view.SetAngle(0.0);
        m_panel->m_main->resize(300, 200);
        // Qt holds back the resize event of a hidden widget until it is shown, so the canvas gets
        // its size directly. The fit test's numbers rest on 300 x 200.
        m_panel->m_main->m_view.GetCanvas()->ResizeView(300, 200);
        m_panel->m_panel->m_actSpoit->setChecked(false);
        m_panel->m_panel->m_actFlip->setChecked(false);
    }

    ~WidgetReferenceTest() override
    {
        m_panel->m_main->removeReference();
        QFile::remove(WidgetReferenceMain::iniPath());
    }

    // A 200 x 100 picture: opaque blue, with one red pixel at half opacity at (10, 10).
    QString picture(const char* name = "ref.png")
    {
        // ARGB32 isn't premultiplied, so the half transparent pixel keeps its full red of 255. A
        // name may contain a subfolder, but that folder must exist already because save() creates
        // none.
        QImage image(200, 100, QImage::Format_ARGB32);
        image.fill(QColor(0, 0, 255));
        image.setPixel(10, 10, qRgba(255, 0, 0, 128));
        const QString path = m_folder.filePath(QLatin1String(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    WidgetReferenceMain& view() { return *m_panel->m_main; }
    vask::CMangaView* privateView() { return view().m_view.GetCanvas()->GetView(); }

    QTemporaryDir m_folder;
    CWindowHost* m_window;
    WidgetReference* m_panel;
};

// The view keeps a usable picture whatever room the dock gives the panel.
TEST_F(WidgetReferenceTest, TheViewIsNeverAStrip)
{
    EXPECT_GE(m_panel->m_main->minimumWidth(), vask::ScaleUI(160));
    EXPECT_GE(m_panel->m_main->minimumHeight(), vask::ScaleUI(120));
    // The whole panel must ask for the view's minimum and the toolbar's together, or a layout
    // could squeeze one to fit the other.
    EXPECT_GE(m_panel->minimumSizeHint().height(), vask::ScaleUI(120) + m_panel->m_panel->minimumSizeHint().height());
}

TEST_F(WidgetReferenceTest, ToolbarFollowsThePictureAndTheRotation)
{
    WidgetReferencePanel* bar = m_panel->m_panel;
    // Called by hand because the fixture has just changed the picture and the buttons' states.
    // From here on the test relies on the panel's own updates.
    bar->updateButtons();
    EXPECT_TRUE(bar->m_actAdd->isEnabled());
    for (QAction* action : {bar->m_actRemove, bar->m_actZoomIn, bar->m_actSpoit, bar->m_actLeft, bar->m_actNorot,
                            bar->m_actRight, bar->m_actFlip})
        EXPECT_FALSE(action->isEnabled());

    // No updateButtons() follows: opening a picture must refresh the toolbar by itself.
    view().openReference(picture());
    EXPECT_TRUE(view().m_view.HasImage());
    EXPECT_EQ(view().m_view.GetCanvas()->GetDoc()->GetWidth(), 200);
    EXPECT_TRUE(bar->m_actRemove->isEnabled() && bar->m_actFlip->isEnabled());
    EXPECT_FALSE(bar->m_actNorot->isEnabled());
    // One step is 15 degrees, or pi / 12. Two steps right from there give -pi / 12, which is kept
    // as 2 pi - pi / 12 (345 degrees), so the angle never shows as negative here.
    bar->onLeft();
    EXPECT_NEAR(view().m_view.GetAngle(), M_PI / 12, 1e-9);
    EXPECT_TRUE(bar->m_actNorot->isEnabled());
    bar->onRight();
    bar->onRight();
    EXPECT_NEAR(view().m_view.GetAngle(), 2 * M_PI - M_PI / 12, 1e-9);
    bar->onNorot();
    // An exact comparison, since the reset must store 0.0 itself and not a sum of steps with a
    // rounding error.
    EXPECT_EQ(view().m_view.GetAngle(), 0.0);
    EXPECT_FALSE(bar->m_actNorot->isEnabled());
    bar->onRemove();
    EXPECT_FALSE(view().m_view.HasImage());
    EXPECT_FALSE(bar->m_actZoomIn->isEnabled());
    // Removing the picture leaves a document 100 wide in place of the 200 wide one, so GetDoc()
    // stays usable while the view is empty.
    EXPECT_EQ(view().m_view.GetCanvas()->GetDoc()->GetWidth(), 100);
}

// The random picture stays hidden behind the add button and loads nothing:
// the web site serves no such picture yet.
TEST_F(WidgetReferenceTest, RandomPictureIsHiddenAndOnlyNamesItsAddress)
{
    WidgetReferencePanel* bar = m_panel->m_panel;
    // Guards the at(1) below, which needs two actions.
    ASSERT_GE(bar->m_toolBar->actions().size(), 2);
    EXPECT_EQ(bar->m_toolBar->actions().at(1), bar->m_actRandom);
    EXPECT_FALSE(bar->m_actRandom->isVisible());
    EXPECT_FALSE(bar->m_actRandom->icon().isNull());
    // The base address ends in a slash and the expected result has just one at the join. The key
    // is removed right after the call, before any check, so later tests don't see this address.
    m_window->settingsStore()->setValue(QLatin1String(VornelNet::kBaseUrlKey), QStringLiteral("https://web.test/"));
    const QUrl address = view().addRandomImage();
    m_window->settingsStore()->remove(QLatin1String(VornelNet::kBaseUrlKey));
    EXPECT_EQ(QUrl(QStringLiteral("https://web.test/qj_function/reference_image")), address);
    bar->onAddRandom();
    EXPECT_FALSE(view().m_view.HasImage());
    EXPECT_FALSE(QFile::exists(WidgetReferenceMain::iniPath()));
}

TEST_F(WidgetReferenceTest, FitCentresTheWholePictureAndPickingCompositesOnWhite)
{
    view().openReference(picture());
    view().zoomFit();
    // The view is 300 x 200 and the picture 200 x 100: the width allows 300 / 200 = 1.5 and the
    // height 200 / 100 = 2, so the smaller, 1.5, is the upper bound. The lower bound leaves room
    // for a margin.
    const double zoom = privateView()->GetViewTransform()->GetZoom();
    EXPECT_LE(zoom, 1.5);
    EXPECT_GT(zoom, 1.3);
    double x = 0.0;
    double y = 0.0;
    // The middle of the view, (150, 100), must land on the middle of the picture, (100, 50).
    privateView()->ViewToCanvas(150, 100, x, y);
    EXPECT_NEAR(x, 100.0, 2.0);
    EXPECT_NEAR(y, 50.0, 2.0);

    double vx = 0.0;
    double vy = 0.0;
    // Aims at the middle of pixel (10, 10), not its corner, to leave some room for the cast to
    // whole view coordinates.
    privateView()->CanvasToView(10.5, 10.5, vx, vy);
    uint32_t color = 0;
    ASSERT_TRUE(view().m_view.PickColor(static_cast<int>(vx), static_cast<int>(vy), color));
    // Red at alpha 128 over white: red stays 255, while green and blue keep 255 - 128 = 127, or
    // 0x7F. The result is opaque, in the order alpha, red, green, blue.
    EXPECT_EQ(color, 0xFFFF7F7Fu);
    privateView()->CanvasToView(-5.0, 10.5, vx, vy);
    // A point left of the picture may have a negative view coordinate. floor() moves it further
    // out, where a plain cast would move it towards the picture.
    EXPECT_FALSE(view().m_view.PickColor(static_cast<int>(std::floor(vx)), static_cast<int>(vy), color));

    // A left click with the eyedropper on makes the picked colour the foreground.
    m_panel->m_panel->m_actSpoit->setChecked(true);
    privateView()->CanvasToView(50.5, 50.5, vx, vy);
    const QPointF at(vx, vy);
    // Qt's button state describes the moment after the event: the press lists the left button as
    // held, the release lists none.
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view(), &press);
    QCoreApplication::sendEvent(&view(), &release);
    // Pixel (50, 50) is plain blue. The colour goes to the brush of the main engine, not to the
    // reference's private one.
    EXPECT_EQ(vask::GetMangaEngine()->GetBrushEnv()->GetForeColor(), 0xFF0000FFu);
}

TEST_F(WidgetReferenceTest, RotationAndMirrorStayInThePrivateView)
{
    WidgetCanvas* canvas = openMainCanvas();
    view().openReference(picture());
    view().rotateLeft();
    // setChecked() emits toggled but not triggered, so syncMirror() is called explicitly and the
    // test doesn't depend on which signal is connected.
    m_panel->m_panel->m_actFlip->setChecked(true);
    view().syncMirror();
    EXPECT_TRUE(privateView()->GetViewTransform()->IsMirrored());
    // The main canvas is open throughout to show that neither the rotation nor the mirror reaches
    // it.
    EXPECT_EQ(canvas->mangaCanvas()->GetView()->GetViewTransform()->GetAngle(), 0.0);
    EXPECT_FALSE(canvas->mangaCanvas()->GetView()->GetViewTransform()->IsMirrored());
    EXPECT_NE(view().m_view.GetEngine(), vask::GetMangaEngine());
    // A mirrored canvas turns the reference's mirror round while the sync is on.
    canvas->mangaCanvas()->GetView()->GetViewTransform()->SetMirror(true);
    // The reference is mirrored when exactly one of the button and the main canvas is: button on
    // with a plain canvas gives mirrored, button on with a mirrored canvas gives plain.
    view().syncMirror();
    EXPECT_FALSE(privateView()->GetViewTransform()->IsMirrored());
    canvas->mangaCanvas()->GetView()->GetViewTransform()->SetMirror(false);
    closeMainCanvases();
}

TEST_F(WidgetReferenceTest, ReferenceIniBringsThePictureBackAtTheNextStart)
{
    const QString path = picture();
    view().openReference(path);
    // Read through a fresh QSettings object, so the path must have reached the file and not just
    // the panel's memory.
    EXPECT_EQ(QSettings(WidgetReferenceMain::iniPath(), QSettings::IniFormat).value(QStringLiteral("path")).toString(),
              path);
    {
        // A second widget with its own view plays the next start, while the shared panel still
        // shows the picture. The block ends its life before the file is checked, so closing must
        // not forget the picture.
        WidgetReferenceMain next;
        next.restoreReference();
        EXPECT_EQ(vask::ToQString(next.m_view.GetPath(1)), path);
        EXPECT_EQ(next.m_view.GetCanvas()->GetDoc()->GetWidth(), 200);
    }
    EXPECT_TRUE(QFile::exists(WidgetReferenceMain::iniPath()));

    // A remembered file that is gone shows nothing and leaves no file behind.
    ASSERT_TRUE(QFile::remove(path));
    WidgetReferenceMain gone;
    gone.restoreReference();
    EXPECT_FALSE(gone.m_view.HasImage());
    EXPECT_FALSE(gone.isCommandEnabled(1));
    // The failed restore also drops the remembered path, so the following start won't try it
    // again.
    EXPECT_FALSE(QFile::exists(WidgetReferenceMain::iniPath()));
}

// A disk with room for the old "Reference.ini" but not the new one: the
// picture still opens, the old file stays byte for byte and the user is
// told which file was not saved.
TEST_F(WidgetReferenceTest, AReferenceIniTheDiskCannotHoldIsKeptAndNamed)
{
    view().openReference(picture("a.png"));
    const QByteArray before = bytesOf(WidgetReferenceMain::iniPath());
    ASSERT_FALSE(before.isEmpty());
    // The folder name makes the new path 201 characters longer than that of "a.png", far over the
    // 16 spare bytes allowed below. It is created first because picture() can't do so.
    QDir(m_folder.path()).mkpath(QString(200, QLatin1Char('d')));
    const QString longer = picture((QString(200, QLatin1Char('d')) + QStringLiteral("/b.png")).toUtf8().constData());
    MessageBoxesAnswered boxes;
    {
        // Both pictures are on the disk by now, since the limit would stop them from being saved
        // as well. It is lifted at the end of the block, before the results are read.
        const vask::CFileSizeLimit limit(static_cast<rlim_t>(before.size() + 16));
        ASSERT_TRUE(limit.IsSet());
        view().openReference(longer);
    }
    EXPECT_EQ(vask::ToQString(view().m_view.GetPath(1)), longer);
    EXPECT_TRUE(view().m_view.HasImage());
    EXPECT_EQ(bytesOf(WidgetReferenceMain::iniPath()), before);
    // Checked before the indexing below; one failed save must give one message, not several.
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(32))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].contains(WidgetReferenceMain::iniPath())) << boxes.m_texts[0].toStdString();
}

// A clipboard picture the disk cannot hold opens nothing and says which file failed.
TEST_F(WidgetReferenceTest, AClipboardPictureTheDiskCannotHoldIsReported)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0, 0, 255));
    QGuiApplication::clipboard()->setImage(image);
    MessageBoxesAnswered boxes;
    {
        // A PNG's signature alone takes 8 bytes, so no complete picture can be written under this
        // limit.
        const vask::CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        view().importFromClipboard();
    }
    EXPECT_FALSE(view().m_view.HasImage());
    // A single box: after the failed write there must be no second message about a picture that
    // didn't open.
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(3))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].endsWith(QStringLiteral("reference_clipboard.png"))) << boxes.m_texts[0].toStdString();
}

// A "Reference.ini" that could not be read stays for the next start.
TEST_F(WidgetReferenceTest, AnUnreadReferenceIniIsKept)
{
    const QString path = picture();
    // A key ahead of any section header is what QSettings reads as a plain "path", so this matches
    // what the panel looks up.
    const QByteArray text = "path=" + QFile::encodeName(path) + "\n";
    QFile file(WidgetReferenceMain::iniPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
    // Closing flushes QFile's buffer; without it the text might not be on the disk when the reader
    // opens the file.
    file.close();
    {
        WidgetReferenceMain next;
        {
            // Not even the copy in memory that the reader reads can be made.
            const vask::CFileSizeLimit limit(1);
            ASSERT_TRUE(limit.IsSet());
            next.restoreReference();
        }
        EXPECT_FALSE(next.m_view.HasImage());
    }
    // Read after the widget is gone, so neither the failed restore nor the destructor may touch
    // the file.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), text);
}

TEST_F(WidgetReferenceTest, UnreadableOrOversizedPicturesFailAndLeaveTheViewEmpty)
{
    const QString garbage = m_folder.filePath(QStringLiteral("bad.png"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString wide = m_folder.filePath(QStringLiteral("wide.png"));
    // One pixel wider than 16384 but only one high, so it fails by its width while needing just
    // 16385 x 4 = 65540 bytes. Its pixels are never filled, as their values don't matter.
    QImage(16385, 1, QImage::Format_ARGB32).save(wide);
    for (const QString& path : {garbage, wide}) {
        MessageBoxesAnswered boxes;
        view().openReference(path);
        // Comparing the whole list also proves that each file gives exactly one message.
        EXPECT_EQ(boxes.m_texts, QStringList{QStringLiteral("Open failed")}) << path.toStdString();
        EXPECT_FALSE(view().m_view.HasImage());
        EXPECT_FALSE(QFile::exists(WidgetReferenceMain::iniPath()));
    }
}

TEST_F(WidgetReferenceTest, DropsOpenLocalFilesOnlyTheLastOneStays)
{
    const QString first = picture("a.png");
    const QString last = picture("b.png");
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.org/x.png"))});
    // The event keeps only a pointer to the mime data, which stays with the test and must outlive
    // the event.
    QDropEvent webDrop(QPointF(5, 5), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
    DropTarget target;
    target.drop(&webDrop);
    EXPECT_FALSE(target.m_view.HasImage());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(last)});
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    target.drop(&drop);
    // With several files in one drop, the last in the list is the one shown.
    EXPECT_EQ(vask::ToQString(target.m_view.GetPath(1)), last);
    target.removeReference();
}

} // namespace
