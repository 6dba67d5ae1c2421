// test-program: own (makes its own Qt application object, one per process)
// The comic, animation and template pages of the new-canvas dialog and its
// colour-profile selector, alone and through File > New.
#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "host/app_context.h"
#include "host/window_host.h"
#include "canvas_dialogs/dialog_new.h"
#include "dialogs/size_units.h"
#include "canvas_dialogs/widget_new_anime.h"
#include "canvas_dialogs/widget_new_comic.h"
#include "canvas_dialogs/widget_new_file.h"
#include "canvas_dialogs/widget_select_color_profile.h"
#include "canvas_window/widget_canvas.h"

#include "tests/support/answer_modal.h"
#include "tests/support/main_window_host.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// The whole text at once, as a paste does.
void typeText(QLineEdit* edit, const QString& text)
{
    // QLineEdit sends textEdited for edits by the user but not for setText, so the signal is sent
    // by hand. Without it, slots that react to typing would not run.
    edit->setText(text);
    Q_EMIT edit->textEdited(text);
}

void pickItem(QComboBox* combo, int index)
{
    // QComboBox sends activated when the user picks an item, not when code sets the index. Sending
    // it by hand also covers picking the item that is already current, where currentIndexChanged
    // stays silent.
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

// Keeps the addresses handed to the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> m_urls;

public Q_SLOTS:
    // QDesktopServices calls this by its name, so it has to be a slot known to the meta-object
    // system. That is why the class has Q_OBJECT and the .moc file is included near the end.
    void open(const QUrl& url) { m_urls << url; }
};

// Runs File > New over a fresh store; fill sets the dialog up before OK.
std::unique_ptr<WidgetCanvas> runNewCanvas(QSettings& settings, const std::function<void(DialogNew*)>& fill)
{
    // The answer has to be set up before the dialog is run below. The lambda keeps its own copy of
    // fill.
    answerModal<DialogNew>([fill](DialogNew* dialog) {
        fill(dialog);
        // Pressing the real OK button takes the same path as a user, including whatever the dialog
        // does on acceptance.
        dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
    // The caller owns the canvas it gets back. A null result is a normal outcome: the template
    // page opens its document in the main window and hands nothing to the caller.
    return std::unique_ptr<WidgetCanvas>(runDialogNew(nullptr, &settings, QString()));
}

class NewCanvasPagesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { theWindowHost(); }
    void SetUp() override
    {
        // A fatal failure here makes googletest skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_dir.isValid());
        // The settings live in a file of the test's own temporary folder, so each test starts with
        // empty ones and the user's settings stay as they are.
        m_settings.reset(new QSettings(m_dir.filePath(QStringLiteral("Config.ini")), QSettings::IniFormat));
    }
    // The canvas must not be null, so the tests assert that first. The document lives no longer
    // than the canvas.
    vask::CMangaDoc* docOf(const std::unique_ptr<WidgetCanvas>& canvas) const
    {
        return canvas->mangaCanvas()->GetDoc();
    }

    QTemporaryDir m_dir;
    // Declared after m_dir and therefore destroyed before it: QSettings can still write its file
    // while the folder exists.
    std::unique_ptr<QSettings> m_settings;
};

// ---- animation page ----

TEST(NewAnimePageTest, DefaultsUnitsFramesAndRates)
{
    WidgetNewAnime page;
    EXPECT_EQ(page.widthEdit()->text(), "1600");
    EXPECT_EQ(page.heightEdit()->text(), "1200");
    EXPECT_EQ(page.getDpi(), 350);
    EXPECT_EQ(page.getBGIndex(), 0);
    EXPECT_EQ(page.getFrameCount(), 8);
    EXPECT_TRUE(page.isFolderPerFrame());
    EXPECT_EQ(page.fpsCombo()->currentText(), "10 fps (100 ms)");
    EXPECT_EQ(page.getFps(), 10);

    // 1600 pixels at 350 dpi are 1600 x 2.54 / 350 = 11.61 cm, or 4.57 inches.
    pickItem(page.widthUnitCombo(), kUnitCm);
    EXPECT_EQ(page.widthEdit()->text(), "11.61");
    pickItem(page.widthUnitCombo(), kUnitInch);
    EXPECT_EQ(page.widthEdit()->text(), "4.57");
    pickItem(page.widthUnitCombo(), kUnitPixel);
    // The rounded texts must not cost a pixel on the way back. 4.57 inches x 350 is 1599.5, and
    // cutting that to whole pixels would give 1599.
    EXPECT_EQ(page.widthEdit()->text(), "1600");
    EXPECT_EQ(page.getWidth(), 1600);

    // A pixel field above the limit is rewritten; a centimetre one keeps its text.
    typeText(page.heightEdit(), QStringLiteral("25000"));
    EXPECT_EQ(page.heightEdit()->text(), "20000");
    EXPECT_EQ(page.getHeight(), 20000);

    // Text that is no number and 0 both count as one frame, and 500 is brought down to the upper
    // limit of 180.
    const std::pair<const char*, int> frames[] = {{"abc", 1}, {"0", 1}, {"500", 180}, {"24", 24}};
    for (const auto& row : frames) {
        page.frameCombo()->setEditText(QString::fromLatin1(row.first));
        EXPECT_EQ(page.getFrameCount(), row.second) << row.first;
    }

    // 7 is not among the offered rates, so the call leaves 10 in place. For 24 the caption rounds
    // 1000 / 24 = 41.7 to 42 ms.
    page.setFps(7);
    EXPECT_EQ(page.getFps(), 10);
    page.setFps(24);
    EXPECT_EQ(page.fpsCombo()->currentText(), "24 fps (42 ms)");
    EXPECT_EQ(page.getFps(), 24);
}

TEST(NewAnimePageTest, ResolutionRecomputesTypedCentimetres)
{
    WidgetNewAnime page;
    pickItem(page.widthUnitCombo(), kUnitCm);
    typeText(page.widthEdit(), QStringLiteral("10"));
    // 10 cm at 350 dpi are 1377.95 pixels, and the fraction is cut off, not rounded.
    EXPECT_EQ(page.getWidth(), 1377);
    // The pixels are worked out again from the typed 10 cm, 10 x 600 / 2.54 = 2362.2, and not
    // scaled from the earlier 1377. The text in the field stays.
    page.dpiCombo()->setEditText(QStringLiteral("600"));
    EXPECT_EQ(page.getWidth(), 2362);
    EXPECT_EQ(page.widthEdit()->text(), "10");
    // The height in pixels is typed as such while the width is in centimetres.
    typeText(page.heightEdit(), QStringLiteral("900"));
    EXPECT_EQ(page.getHeight(), 900);

    // A Qt signal is a public function, so this call sends pressed() itself: the exchange happens
    // on the press, with no full click needed. Text and unit move together, so 900 stays in pixels
    // and 10 stays in centimetres, which is 2362 pixels as a height.
    page.exchangeButton()->pressed();
    EXPECT_EQ(page.widthEdit()->text(), "900");
    EXPECT_EQ(page.getWidthUnit(), kUnitPixel);
    EXPECT_EQ(page.getHeightUnit(), kUnitCm);
    EXPECT_EQ(page.getWidth(), 900);
    EXPECT_EQ(page.getHeight(), 2362);
}

TEST_F(NewCanvasPagesTest, AnimationPageMakesNamedFramesAndAOnePixelCanvasAtLeast)
{
    auto canvas = runNewCanvas(*m_settings, [](DialogNew* dialog) {
        // A width of 0 must come out as a canvas one pixel wide.
        dialog->animePage()->setWidth(0);
        dialog->animePage()->frameCombo()->setEditText(QStringLiteral("8"));
        // The tab that is open when OK is pressed decides which page makes the document.
        dialog->tabs()->setCurrentIndex(DialogNew::kTabAnime);
    });
    ASSERT_NE(canvas, nullptr);
    vask::CMangaDoc* doc = docOf(canvas);
    EXPECT_EQ(doc->GetWidth(), 1);
    EXPECT_EQ(doc->GetAnime()->GetFps(), 10);
    std::vector<std::u16string> folders;
    for (int i = 0; i < doc->GetLayerCount(); ++i) {  // from the bottom
        // Anything that is not a folder is passed over, so the comparison covers the frame folders
        // alone, in both number and order: "Frame 1" is the lowest.
        if (doc->GetLayer(i)->IsFolder())
            folders.push_back(doc->GetLayer(i)->GetName());
    }
    std::vector<std::u16string> expected;
    for (int i = 1; i <= 8; ++i)
        expected.push_back(u"Frame " + QString::number(i).toStdU16String());
    EXPECT_EQ(folders, expected);
}

// ---- comic page ----

TEST(NewComicPageTest, CanvasSizesOfDefaultsTemplatesSpreadAndBleed)
{
    WidgetNewComic page;
    // 20 cm plus a 5 mm bleed on both sides is 21 cm, and 21 x 600 / 2.54 = 4960.6 rounds to 4961.
    // The sum is rounded once: starting from the whole 4724 pixels of m_outerWidth would give
    // 4960.
    EXPECT_EQ(page.getCanvasWidth(), 4961);
    EXPECT_EQ(page.getCanvasHeight(), 7323);
    EXPECT_EQ(page.m_outerWidth, 4724);
    EXPECT_EQ(page.m_innerHeight, 4724);

    page.m_comboTemplate->setCurrentIndex(3);  // B4
    // 25.7 cm and 1 cm of bleed make 26.7 cm or 6307.1 pixels; the height is 37.4 cm or 8834.6
    // pixels, rounded up to 8835.
    EXPECT_EQ(page.getCanvasWidth(), 6307);
    EXPECT_EQ(page.getCanvasHeight(), 8835);

    page.m_checkSpread->click();
    EXPECT_TRUE(page.m_editSpine->isEnabled());
    EXPECT_EQ(page.m_editSpine->text(), "0");
    typeText(page.m_editSpine, QStringLiteral("10"));
    // Two pages of 26.7 cm are 53.4 cm, which is 12614.2 pixels. The spine of 10 mm adds nothing
    // to the canvas width.
    EXPECT_EQ(page.getCanvasWidth(), 12614);
    page.m_checkSpread->click();
    // Leaving the spread empties and locks the spine field, so the typed 10 does not stay behind.
    EXPECT_FALSE(page.m_editSpine->isEnabled());
    EXPECT_EQ(page.m_editSpine->text(), "");
    EXPECT_EQ(page.getCanvasWidth(), 6307);

    typeText(page.m_editBleed, QStringLiteral("0"));
    EXPECT_EQ(page.getCanvasWidth(), 6071);
    EXPECT_EQ(page.getCanvasHeight(), 8598);

    // The bleed goes back to 5 mm for the next check, 118.11 pixels on each side. The typed 1000.7
    // loses its fraction before the bleed is added; otherwise the sum of 1236.9 would round to
    // 1237.
    typeText(page.m_editBleed, QStringLiteral("5"));
    pickItem(page.m_comboOuterWidthUnit, kUnitPixel);
    typeText(page.m_editOuterWidth, QStringLiteral("1000.7"));
    EXPECT_EQ(page.getCanvasWidth(), 1236);  // 1000 + 2 x 118.11

    // A resolution of 0 counts as 1 dpi: 20 cm and 30 cm with a 5 mm bleed.
    WidgetNewComic low;
    low.m_comboDpi->setEditText(QStringLiteral("0"));
    // At 1 dpi, 21 cm are 8.27 pixels and 31 cm are 12.2.
    EXPECT_EQ(low.getCanvasWidth(), 8);
    EXPECT_EQ(low.getCanvasHeight(), 12);
}

TEST(NewComicPageTest, YonkomaTemplatesFrameWidthAndCaption)
{
    WidgetNewComic page;
    const QLabel* caption = page.m_labelFrameWidth;
    // Spread is switched on first to show that choosing a four-panel template switches it off
    // again.
    page.m_checkSpread->click();
    page.m_comboTemplate->setCurrentIndex(WidgetNewComic::kTemplateYonkoma);
    EXPECT_TRUE(page.m_spinFrameWidth->isEnabled());
    EXPECT_FALSE(page.m_checkSpread->isChecked());
    EXPECT_EQ(page.m_editOuterWidth->text(), "25.7");
    EXPECT_EQ(page.m_editOuterHeight->text(), "36.4");
    EXPECT_EQ(page.m_editInnerWidth->text(), "21.2");
    EXPECT_EQ(page.m_editInnerHeight->text(), "30");
    EXPECT_EQ(page.m_editBleed->text(), "5");
    EXPECT_EQ(page.m_comboOuterWidthUnit->currentIndex(), kUnitCm);

    page.m_comboTemplate->setCurrentIndex(WidgetNewComic::kTemplateYonkomaTitle);
    // The same rule from the other side: switching spread on drops the four-panel template, goes
    // back to entry 0 and locks the frame width.
    page.m_checkSpread->click();
    EXPECT_EQ(page.m_comboTemplate->currentIndex(), 0);
    EXPECT_FALSE(page.m_spinFrameWidth->isEnabled());

    // The caption turns the frame width of 16 pixels into millimetres: 16 x 25.4 / 600 = 0.68. It
    // follows the resolution at once, with 1.35 at 300 dpi and 1.16 at 350, even while the width
    // field is locked.
    EXPECT_EQ(caption->text(), "0.68 mm");
    page.m_comboDpi->setEditText(QStringLiteral("300"));
    EXPECT_EQ(caption->text(), "1.35 mm");
    page.m_comboDpi->setEditText(QStringLiteral("350"));
    EXPECT_EQ(caption->text(), "1.16 mm");
}

TEST_F(NewCanvasPagesTest, ComicGuideOfB4AndWhitePaper)
{
    auto canvas = runNewCanvas(*m_settings, [](DialogNew* dialog) {
        dialog->comicPage()->m_comboTemplate->setCurrentIndex(3);
        // Background 1 is white paper, which turns the checkerboard off. The spread test leaves
        // the background alone and gets the checkerboard.
        dialog->comicPage()->setBGIndex(1);
        dialog->tabs()->setCurrentIndex(DialogNew::kTabComic);
    });
    ASSERT_NE(canvas, nullptr);
    vask::CMangaDoc* doc = docOf(canvas);
    EXPECT_EQ(doc->GetWidth(), 6307);
    EXPECT_EQ(doc->GetHeight(), 8835);
    const vask::TComicGuide& guide = doc->GetComicGuide();
    EXPECT_TRUE(guide.m_visible);
    EXPECT_TRUE(guide.m_configured);
    EXPECT_FALSE(guide.m_spread);
    EXPECT_DOUBLE_EQ(guide.m_outerWidth, 25.7);
    EXPECT_DOUBLE_EQ(guide.m_outerHeight, 36.4);
    EXPECT_DOUBLE_EQ(guide.m_innerWidth, 21.2);
    EXPECT_DOUBLE_EQ(guide.m_innerHeight, 30.0);
    // The page takes the bleed in millimetres but the guide keeps centimetres, so 5 becomes 0.5.
    EXPECT_DOUBLE_EQ(guide.m_bleed, 0.5);
    EXPECT_DOUBLE_EQ(guide.m_spineWidth, 0.0);
    for (int unit : {guide.m_outerWidthUnit, guide.m_outerHeightUnit, guide.m_innerWidthUnit, guide.m_innerHeightUnit})
        EXPECT_EQ(unit, kUnitCm);
    // An ordinary template makes the guide and nothing more: one layer, with no panel frames on
    // it.
    EXPECT_EQ(doc->GetLayerCount(), 1);
    EXPECT_FALSE(doc->GetLayer(0)->GetMaterials().HasItems());
    EXPECT_FALSE(doc->IsCheckerBG());
    EXPECT_EQ(doc->GetBackgroundColor(), 0xFFFFFFFFu);
}

TEST_F(NewCanvasPagesTest, SpreadStoresItsSpineInCentimetres)
{
    auto canvas = runNewCanvas(*m_settings, [](DialogNew* dialog) {
        WidgetNewComic* page = dialog->comicPage();
        page->m_comboTemplate->setCurrentIndex(3);
        page->m_checkSpread->click();
        typeText(page->m_editSpine, QStringLiteral("10"));
        dialog->tabs()->setCurrentIndex(DialogNew::kTabComic);
    });
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(docOf(canvas)->GetWidth(), 12614);
    EXPECT_TRUE(docOf(canvas)->GetComicGuide().m_spread);
    // The 10 mm typed on the page are stored as 1.0 cm.
    EXPECT_DOUBLE_EQ(docOf(canvas)->GetComicGuide().m_spineWidth, 1.0);
    EXPECT_TRUE(docOf(canvas)->IsCheckerBG());
}

TEST_F(NewCanvasPagesTest, FourPanelLayoutsFillTheSafeArea)
{
    for (const bool titled : {false, true}) {
        auto canvas = runNewCanvas(*m_settings, [titled](DialogNew* dialog) {
            dialog->comicPage()->m_comboTemplate->setCurrentIndex(titled ? WidgetNewComic::kTemplateYonkomaTitle
                                                                          : WidgetNewComic::kTemplateYonkoma);
            dialog->tabs()->setCurrentIndex(DialogNew::kTabComic);
        });
        ASSERT_NE(canvas, nullptr);
        vask::CMangaDoc* doc = docOf(canvas);
        // The panels get a layer of their own at the bottom, with an empty layer of the same kind
        // above it.
        ASSERT_EQ(doc->GetLayerCount(), 2);
        const vask::CMangaLayer* panels = doc->GetLayer(0);
        EXPECT_EQ(panels->GetName(), u"Panels");
        EXPECT_FALSE(doc->GetLayer(1)->GetMaterials().HasItems());
        EXPECT_EQ(doc->GetLayer(1)->GetKind(), doc->GetLayer(0)->GetKind());
        const vask::CMaterialList& list = panels->GetMaterials();
        // Two columns of four panels make 8 items; a title band on top of each column makes 10.
        ASSERT_EQ(list.GetCount(), titled ? 10 : 8);
        // The safe area is 21.2 x 30 cm at 600 dpi, kept as an unrounded double and centred on the
        // canvas. For the 6307 pixels of width, left is 3153.5 - 2503.9 = 649.6.
        const double iw = 21.2 * 600 / 2.54;
        const double ih = 30.0 * 600 / 2.54;
        const double left = doc->GetWidth() / 2.0 - iw / 2.0;
        const double top = doc->GetHeight() / 2.0 - ih / 2.0;
        // Created left column first, top down, each inserted in front.
        const vask::TMaterialParam& first = list.GetItem(list.GetCount() - 1)->m_param;
        EXPECT_EQ(list.GetItem(0)->m_type, vask::CMaterialItem::TYPE_FRAME_RECT);
        EXPECT_DOUBLE_EQ(first.m_x0, left);
        EXPECT_DOUBLE_EQ(first.m_y0, top);
        EXPECT_EQ(first.m_frameWidth, 16);
        EXPECT_EQ(first.m_frameColor.m_v, 0xFF000000u);
        const vask::TMaterialParam& lastRight = list.GetItem(0)->m_param;
        EXPECT_NEAR(lastRight.m_x1, left + iw, 1e-6);
        EXPECT_NEAR(lastRight.m_y1, top + ih, 1e-6);
        // Each new item goes to index 0, so creation order runs backwards through the list. With 8
        // items the left column takes 7 down to 4 and the right one 3 down to 0, so index 4 is the
        // left column's last row. With 10 items the right column starts at 4, which is half - 1.
        const int half = list.GetCount() / 2;
        EXPECT_NEAR(list.GetItem(half)->m_param.m_y1, top + ih, 1e-6);  // the left column's last row
        if (titled) {
            const vask::TMaterialParam& title = list.GetItem(half - 1)->m_param;  // the right column's title band
            EXPECT_DOUBLE_EQ(title.m_y0, top);
            EXPECT_NEAR(title.m_y1 - title.m_y0, ih * 0.06582040432534085, 1e-6);
        }
    }
}

// ---- template file page ----

void writeFile(const QString& path)
{
    QFile file(path);
    // ASSERT_TRUE leaves just this helper, which is why it returns void; the calling test goes on
    // and shows the lack of the file in its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // One letter is no valid picture or document, so the page must build its list from the file
    // names without reading the contents.
    file.write("x");
}

TEST_F(NewCanvasPagesTest, TemplateFolderListsOpenableFilesAndOpensThemUntitled)
{
    const QString folder = m_dir.filePath(QStringLiteral("new_template")) + QLatin1Char('/');
    // A folder whose name ends like a picture's; it must not show up in the list.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("x.png")));
    for (const char* name : {"b.PNG", "a.kzp", "C.jpg", "notes.txt"})
        writeFile(folder + QLatin1String(name));
    QWidget* window = theWindowHost()->hostWidget();
    setWindowTemplateFolder(folder);
    {
        WidgetNewFile page;
        QStringList items;
        for (int i = 0; i < page.m_comboTemplate->count(); ++i)
            items << page.m_comboTemplate->itemText(i);
        // Sorted without regard to case: "b.PNG" stands before "C.jpg", although a capital letter
        // comes first by character code. "notes.txt" is left out.
        EXPECT_EQ(items, (QStringList{"a.kzp", "b.PNG", "C.jpg"}));
        EXPECT_EQ(page.m_comboTemplate->currentIndex(), 0);

        UrlCatcher catcher;
        // Takes over addresses of the file scheme, so the click starts no file manager. The
        // handler is removed again before the catcher goes out of scope.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        page.m_buttonFolder->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        EXPECT_EQ(catcher.m_urls, (QList<QUrl>{QUrl::fromLocalFile(folder)}));
    }

    // A picture of the folder opens as an untitled document, not remembered.
    const QString picture = m_dir.filePath(QStringLiteral("pictures/"));
    ASSERT_TRUE(QDir().mkpath(picture));
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture + QStringLiteral("a.png")));
    setWindowTemplateFolder(picture);
    // Canvases are counted relative to this number, because the window is shared and may already
    // hold others.
    const int before = window->findChildren<WidgetCanvas*>().size();
    const std::vector<QString> recent = AppContext::instance()->m_recentFiles;
    const auto templateTab = [](DialogNew* dialog) { dialog->tabs()->setCurrentIndex(DialogNew::kTabTemplate); };
    auto none = runNewCanvas(*m_settings, templateTab);
    // Null is right here: the file was opened as a canvas inside the main window, where the search
    // below finds it by its width of 3 pixels.
    EXPECT_EQ(none, nullptr);
    const QList<WidgetCanvas*> canvases = window->findChildren<WidgetCanvas*>();
    ASSERT_EQ(canvases.size(), before + 1);
    WidgetCanvas* opened = nullptr;
    for (WidgetCanvas* canvas : canvases) {
        if (canvas->mangaCanvas()->GetDoc()->GetWidth() == 3)
            opened = canvas;
    }
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->mangaCanvas()->GetDoc()->GetName(), u"Untitled");
    EXPECT_EQ(AppContext::instance()->m_recentFiles, recent);
    EXPECT_EQ(m_settings->value("newDialog/templateIndex").toInt(), 0);

    // An empty folder opens nothing.
    setWindowTemplateFolder(m_dir.filePath(QStringLiteral("empty/")));
    // The folder is created through the path the host reports, so the case tested is a folder that
    // exists but holds no files.
    QDir().mkpath(theWindowHost()->templateFolder());
    EXPECT_EQ(runNewCanvas(*m_settings, templateTab), nullptr);
    EXPECT_EQ(window->findChildren<WidgetCanvas*>().size(), before + 1);
    // This canvas sits in the shared window and not in a unique_ptr, so it is removed by hand. Its
    // QObject destructor also takes it out of the window's children.
    delete opened;
}

// ---- colour-profile selector ----

// An RGB (sRGB) or CMYK (ink-limiting link) profile with the description.
QString saveProfile(const QString& path, bool cmyk, const std::string& description)
{
    // Little CMS builds both profiles in memory, so no profile files are needed. The ink-limiting
    // link, with a limit of 300 percent, has CMYK as its colour space, which is what puts it on
    // the CMYK side.
    cmsHPROFILE profile = cmyk ? cmsCreateInkLimitingDeviceLink(cmsSigCmykData, 300) : cmsCreate_sRGBProfile();
    cmsMLU* text = cmsMLUalloc(nullptr, 1);
    cmsMLUsetASCII(text, "en", "US", description.c_str());
    cmsWriteTag(profile, cmsSigProfileDescriptionTag, text);
    // cmsWriteTag stores its own copy of the text, so it can be freed before the profile is saved.
    cmsMLUfree(text);
    const bool saved = cmsSaveProfileToFile(profile, path.toLocal8Bit().constData()) != 0;
    cmsCloseProfile(profile);
    // An empty path tells the caller that saving failed.
    return saved ? path : QString();
}

class ProfileSelectorTest : public NewCanvasPagesTest
{
protected:
    static void SetUpTestSuite()
    {
        // This function hides the one of the base class, which is therefore not run for this
        // suite, so the window host has to be made here too.
        theWindowHost();
        // Static, so the folder and its profile files last until the program ends, as the engine's
        // list refers to them through all tests of the suite.
        static QTemporaryDir dir;
        vask::TIccProfileList& list = vask::GetMangaEngine()->GetBrushEnv()->GetIccProfileList();
        // Starts from an empty list, so that profiles already in it cannot shift the item counts
        // and positions checked below.
        list = vask::TIccProfileList();
        // 30 and 29 characters lie on the two sides of the length from which names get dots.
        s_long = saveProfile(dir.filePath("long.icc"), false, std::string(30, 'L'));
        s_short = saveProfile(dir.filePath("short.icc"), false, std::string(29, 'S'));
        s_cmyk = saveProfile(dir.filePath("cmyk.icc"), true, "Press CMYK");
        // The order of adding gives the order in the selector: the long RGB name becomes item 2
        // and the short one item 3.
        for (const QString& path : {s_long, s_short, s_cmyk})
            list.AddProfileFile(path.toStdU16String());
    }
    // Static because the suite's set-up fills them before a test object exists.
    static QString s_long, s_short, s_cmyk;
};
QString ProfileSelectorTest::s_long, ProfileSelectorTest::s_short, ProfileSelectorTest::s_cmyk;

TEST_F(ProfileSelectorTest, ItemsLabelsAndChoices)
{
    WidgetSelectColorProfile selector;
    QComboBox* rgb = selector.comboRGB();
    // The prompt, the "-----" entry and the two RGB profiles. The CMYK selector has 3 items, with
    // one profile.
    ASSERT_EQ(rgb->count(), 4);
    EXPECT_EQ(rgb->itemText(0), "[ Select RGB Profile ]");
    EXPECT_EQ(rgb->itemText(1), "-----");
    // The dots appear from 30 characters on, even though none of the 30 is cut. The item data and
    // the tooltip carry the plain name.
    EXPECT_EQ(rgb->itemText(2), QString(30, 'L') + "...");
    EXPECT_EQ(rgb->itemData(2).toString(), QString(30, 'L'));
    EXPECT_EQ(rgb->itemText(3), QString(29, 'S'));
    EXPECT_EQ(selector.comboCMYK()->count(), 3);
    EXPECT_TRUE(selector.hasProfiles());
    EXPECT_EQ(selector.labelRGB()->text(), "-----");

    pickItem(rgb, 2);
    EXPECT_EQ(selector.m_profileRGB, s_long);
    EXPECT_EQ(selector.labelRGB()->text(), QString(30, 'L') + "...");
    EXPECT_EQ(selector.labelRGB()->toolTip(), QString(30, 'L'));
    EXPECT_TRUE(selector.labelRGB()->font().bold());

    // The prompt changes nothing, not even a label that no longer matches.
    selector.m_profileRGB = s_short;
    pickItem(rgb, 0);
    EXPECT_EQ(selector.m_profileRGB, s_short);
    EXPECT_EQ(selector.labelRGB()->text(), QString(30, 'L') + "...");

    // Unlike the prompt, "-----" is a real choice: it clears the stored path.
    pickItem(rgb, 1);
    EXPECT_EQ(selector.m_profileRGB, "");
    EXPECT_EQ(selector.labelRGB()->text(), "-----");

    selector.selectProfileCMYK(QStringLiteral("Press CMYK"));
    EXPECT_EQ(selector.m_profileCMYK, s_cmyk);
    EXPECT_EQ(selector.labelCMYK()->text(), "Press CMYK");
    // Asking with other capitals leaves the same item current.
    selector.selectProfileCMYK(QStringLiteral("press cmyk"));
    EXPECT_EQ(selector.comboCMYK()->currentIndex(), 2);

    // An RGB profile stored as the CMYK choice shows as none.
    selector.m_profileCMYK = s_short;
    // The label depends on the kind of the profile as well as its path, so a known RGB path in the
    // CMYK place still reads "-----".
    selector.updateLabels();
    EXPECT_EQ(selector.labelCMYK()->text(), "-----");
}

TEST_F(ProfileSelectorTest, StoredProfilesShowAfterOpeningAndReachTheDocument)
{
    m_settings->setValue("newDialog/profileRGB", s_short);
    // No file of this name is created, which stands for a profile deleted since the last use.
    m_settings->setValue("newDialog/profileCMYK", m_dir.filePath("gone.icc"));
    QString shown;
    int comboIndex = -1;
    auto canvas = runNewCanvas(*m_settings, [&shown, &comboIndex](DialogNew* dialog) {
        // Read before OK is pressed, so this is what the user sees right after opening. The label
        // names the stored profile while the selector itself rests on the prompt.
        shown = dialog->profileSelector()->labelRGB()->text();
        comboIndex = dialog->profileSelector()->comboRGB()->currentIndex();
    });
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(shown, QString(29, 'S'));
    EXPECT_EQ(comboIndex, 0);
    EXPECT_TRUE(docOf(canvas)->GetColorManager()->HasRgbProfile());
    EXPECT_FALSE(docOf(canvas)->GetColorManager()->HasCmykProfile());
    // The missing profile does not reach the document, yet its path stays in the settings after
    // OK.
    EXPECT_EQ(m_settings->value("newDialog/profileCMYK").toString(), m_dir.filePath("gone.icc"));

    // "-----" gives the document no profile of that kind.
    auto plain =
        runNewCanvas(*m_settings, [](DialogNew* dialog) { pickItem(dialog->profileSelector()->comboRGB(), 1); });
    // This second run uses the same settings, where the RGB path is still stored, so the empty
    // result comes from picking "-----" and not from a lack of a stored choice.
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(docOf(plain)->GetColorManager()->HasRgbProfile());
    EXPECT_EQ(m_settings->value("newDialog/profileRGB").toString(), "");
}

} // namespace

#include "new_canvas_pages_test.moc"

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
