// test-program: own (makes its own Qt application object, one per process)
// The add-guide dialog with its size-unit field, the grid settings dialog
// and the comic guide dialog, run by their main-window commands. The
// add-guide dialog remembers its values for the process, so its first-use
// case comes first.
#include "_manga/ruler/grid_settings.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "app/main_window.h"
#include "dialogs/dialog_comic_guide.h"
#include "dialogs/dialog_grid.h"
#include "canvas_dialogs/dialog_guide.h"
#include "dialogs/size_units.h"
#include "dialogs/widget_size_unit.h"
#include "canvas_window/widget_canvas.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

// Replaces the field's text by keys, as the user types.
void typeInto(QLineEdit* edit, const QString& text)
{
    // The Backspace matters for an empty text: keyClicks then sends no key, and the old text would
    // stay in the field.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// The user's choice of a unit in the size-unit field.
void chooseUnit(WidgetSizeUnit* field, int unit)
{
    // Qt emits activated only for a choice by the user, not for setCurrentIndex, so it is emitted
    // by hand. It goes out even when the unit was already the current one.
    field->m_comboUnit->setCurrentIndex(unit);
    Q_EMIT field->m_comboUnit->activated(unit);
}

// Puts the whole comic guide into one string, so that a single comparison covers all the fields
// listed here. The four digits after "units" are those of outer width, outer height, inner width
// and inner height, in this order.
std::string guideText(const vask::TComicGuide& g)
{
    std::ostringstream out;
    // The int casts print the flags as digits whatever small type they have. Lengths come out with
    // the stream's default six significant digits, so 18.2 reads "18.2".
    out << int(g.m_visible) << int(g.m_configured) << " " << g.m_outerWidth << "x" << g.m_outerHeight << " "
        << g.m_innerWidth << "x" << g.m_innerHeight << " units " << g.m_outerWidthUnit << g.m_outerHeightUnit
        << g.m_innerWidthUnit << g.m_innerHeightUnit << " bleed " << g.m_bleed << " spread " << int(g.m_spread)
        << " spine " << g.m_spineWidth;
    return out.str();
}

// doc(), undo() and lastCaption() go through m_canvas, so a test calls open() before it uses them.
// settings() and grid() go through the engine and need no canvas, which is why the grid tests open
// none.
class DocumentDialogsTest : public ::testing::Test
{
protected:
    // googletest runs this after a failed ASSERT too, so a test that stops early leaves no canvas
    // to the next one.
    void TearDown() override { closeMainCanvases(); }

    // The resolution is set once the canvas exists. The tests choose it because centimetres and
    // inches turn into pixels by it.
    void open(int width, int height, int dpi)
    {
        m_canvas = openPlacedMainCanvas(width, height);
        doc()->SetDpi(dpi);
    }

    MainWindow* window() const { return theMainWindow(); }
    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetHolder()->GetUndo(); }
    // m_index is one past the last step done, so that step is at m_index - 1. Call it only after a
    // step was recorded: at index 0 it would ask for record -1.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }
    vask::CMangaSettings* settings() const { return vask::GetMangaEngine()->GetSettings(); }
    vask::CGridSettings& grid() const { return settings()->m_grid; }

    // Runs the command with its dialog answered.
    template <class TDialog>
    void runAnswered(void (MainWindow::*command)(), std::function<void(TDialog*)> answer)
    {
        // The answer is in place before the command runs, to be ready when the dialog comes up.
        DialogAnswer<TDialog> answered(answer);
        (window()->*command)();
        // The checks inside an answer run only if the dialog appears. Without this line a command
        // that opens nothing would pass them all unseen.
        EXPECT_TRUE(answered.m_shown);
    }

    // The guide dialog remembers its values, even cancelled, for the whole
    // process: a test that changes them puts back those of a first use
    // (vertical, 100 pixels), so that every test meets them.
    void keepFirstGuideValues()
    {
        // Rejecting is enough to have the values remembered, and it adds no guide to the document.
        // The unit is chosen before the text is typed, since a change of unit rewrites the text.
        runAnswered<DialogGuide>(&MainWindow::onViewGuidesAdd, [](DialogGuide* d) {
            d->m_radioVertical->setChecked(true);
            chooseUnit(d->m_size, kUnitPixel);
            typeInto(d->m_size->m_edit, QStringLiteral("100"));
            d->reject();
        });
    }

    // Null until open() sets it. The canvas is closed by closeMainCanvases() and not deleted
    // through this pointer.
    WidgetCanvas* m_canvas = nullptr;
};

// ---- add guide ----

TEST_F(DocumentDialogsTest, AddGuideFirstUseThenWhatTheLastHideLeft)
{
    // Opens the dialog three times: with the first-use values, with what the first cancel left,
    // and with what a text that is no number left.
    open(300, 200, 600);
    const std::string before = vask::Fingerprint(*doc());
    runAnswered<DialogGuide>(&MainWindow::onViewGuidesAdd, [](DialogGuide* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Add Guide"));
        EXPECT_TRUE(d->m_radioVertical->isChecked());
        EXPECT_FALSE(d->isHorizontal());
        EXPECT_EQ(d->m_size->m_edit->text(), QStringLiteral("100"));
        EXPECT_EQ(d->m_size->getUnit(), kUnitPixel);
        EXPECT_EQ(d->getPosition(), 100.0);
        // Changes direction, unit and number together and then cancels. The next opening must show
        // all three, while the document keeps its fingerprint.
        d->m_radioHorizontal->setChecked(true);
        chooseUnit(d->m_size, kUnitCm);
        typeInto(d->m_size->m_edit, QStringLiteral("1.5"));
        d->reject();
    });
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
    // At another resolution the same remembered centimetres are other pixels.
    doc()->SetDpi(300);
    runAnswered<DialogGuide>(&MainWindow::onViewGuidesAdd, [](DialogGuide* d) {
        EXPECT_TRUE(d->isHorizontal());
        EXPECT_EQ(d->m_size->m_edit->text(), QStringLiteral("1.5"));
        EXPECT_EQ(d->m_size->getUnit(), kUnitCm);
        // 1.5 cm at 300 dpi is 1.5 / 2.54 * 300 = 177.17, cut to 177. At the 600 dpi of the first
        // opening it would be 354.
        EXPECT_EQ(d->getPosition(), 177.0);
        typeInto(d->m_size->m_edit, QStringLiteral("abc"));
        EXPECT_EQ(d->getPosition(), 177.0) << "no number keeps the pixels";
        d->reject();
    });
    runAnswered<DialogGuide>(&MainWindow::onViewGuidesAdd, [](DialogGuide* d) {
        // The position kept its 177 pixels in the last dialog, but what is remembered is the
        // number in the field, and "abc" counts as 0.
        EXPECT_EQ(d->m_size->m_edit->text(), QStringLiteral("0")) << "the number of no number";
        d->reject();
    });
    keepFirstGuideValues();
}

TEST_F(DocumentDialogsTest, AddGuideRecordsOneStepAndShowsTheGuides)
{
    open(300, 200, 600);
    // Turned off first, so that the 1 checked below can only come from adding the guide.
    settings()->m_showGuides = 0;
    const std::string before = vask::Fingerprint(*doc());
    const int index = undo()->m_index;
    runAnswered<DialogGuide>(&MainWindow::onViewGuidesAdd, [](DialogGuide* d) {
        d->m_radioVertical->setChecked(true);
        chooseUnit(d->m_size, kUnitPixel);
        // A position left of the page is allowed: -10 reaches the document unchanged.
        typeInto(d->m_size->m_edit, QStringLiteral("-10"));
        d->accept();
    });
    // An ASSERT, because the lines below index the first guide.
    ASSERT_EQ(doc()->GetGuides().size(), 1u);
    EXPECT_EQ(doc()->GetGuides()[0].m_direction, 0);
    EXPECT_EQ(doc()->GetGuides()[0].m_position, -10.0);
    EXPECT_EQ(doc()->GetGuides()[0].m_color, 0xFF00E0E0u);
    EXPECT_EQ(undo()->m_index, index + 1);
    EXPECT_EQ(lastCaption(), "Guide Add");
    EXPECT_EQ(settings()->m_showGuides, 1);
    // One undo must bring the document back, which also shows that the guide was recorded as a
    // single step.
    window()->onEditUndo();
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
    keepFirstGuideValues();
}

// Pixels may be zero or negative, but a length in centimetres or inches gives at least 1 pixel.
// The upper limit is 20000 in every unit, and a text that is no number leaves the pixels as they
// were.
TEST(SizeUnitFieldTest, TypedTextBecomesPixels)
{
    // 2.54 cm at 600 dpi is 600 pixels, and 0.72 cm at 350 dpi is 99.2, cut to 99. 40 inches at
    // 600 dpi would be 24000 and stops at 20000. Only the pixel unit rewrites the text to the
    // limited value ("25000" becomes "20000"); the other units leave what was typed.
    const struct {
        int unit;
        int dpi;
        const char* text;
        int pixels;
        const char* shown;
    } cases[] = {
        {kUnitPixel, 600, "25000", 20000, "20000"}, {kUnitPixel, 600, "-10", -10, "-10"},
        {kUnitPixel, 600, "0", 0, "0"},             {kUnitCm, 600, "0", 1, "0"},
        {kUnitCm, 600, "-1", 1, "-1"},              {kUnitCm, 600, "2.54", 600, "2.54"},
        {kUnitCm, 350, "0.72", 99, "0.72"},         {kUnitInch, 600, "40", 20000, "40"},
        {kUnitPixel, 600, "", 7, ""},               {kUnitCm, 600, "abc", 7, "abc"},
        {kUnitCm, 600, "1e300", 20000, "1e300"},    {kUnitInch, 600, "-1e300", 1, "-1e300"},
    };
    for (const auto& c : cases) {
        WidgetSizeUnit field;
        // Starts at 7 pixels, a value no other case gives, so a 7 at the end means that the text
        // was not taken.
        field.setValue(QStringLiteral("7"), kUnitPixel, c.dpi);
        // The unit comes before the text, because changing it replaces the text with the current
        // pixels in the new unit.
        chooseUnit(&field, c.unit);
        typeInto(field.m_edit, QLatin1String(c.text));
        EXPECT_EQ(field.getPixel(), c.pixels) << c.unit << " " << c.text;
        EXPECT_EQ(field.m_edit->text(), QLatin1String(c.shown)) << c.text;
    }
}

// The field holds pixels, and the text is only a view of them. A change of unit rewrites the text
// and leaves the pixels alone; typing sets the pixels from the text.
TEST(SizeUnitFieldTest, AnotherUnitShowsThePixelsTruncatedToTwoDecimals)
{
    WidgetSizeUnit field;
    field.setValue(QStringLiteral("2.54"), kUnitCm, 600);
    EXPECT_EQ(field.getPixel(), 600);
    // 600 pixels at 600 dpi are exactly 1 inch, so going there and back loses nothing.
    chooseUnit(&field, kUnitInch);
    EXPECT_EQ(field.m_edit->text(), QStringLiteral("1"));
    chooseUnit(&field, kUnitCm);
    EXPECT_EQ(field.m_edit->text(), QStringLiteral("2.54"));
    field.setValue(QStringLiteral("100"), kUnitPixel, 350);
    chooseUnit(&field, kUnitCm);
    // 100 pixels at 350 dpi are 0.7257 cm: truncated 0.72, where rounding would give 0.73. The
    // pixels stay 100, while getNumber() returns the shown 0.72.
    EXPECT_EQ(field.m_edit->text(), QStringLiteral("0.72"));
    EXPECT_EQ(field.getPixel(), 100);
    EXPECT_EQ(field.getNumber(), 0.72);
    // Typing the very text already shown makes it count as input: 0.72 cm is 99.2 pixels, so the
    // 100 becomes 99.
    typeInto(field.m_edit, QStringLiteral("0.72"));
    EXPECT_EQ(field.getPixel(), 99);
}

// ---- grid settings ----

TEST_F(DocumentDialogsTest, GridPagesStartFromTheirOwnTexts)
{
    // The dialog is made directly and not by the command, so its fields show their own starting
    // texts and not the values of the grid.
    DialogGrid dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Grid Settings"));
    const QStringList titles = {QStringLiteral("pixel"), QStringLiteral("cm"), QStringLiteral("mm"),
                                QStringLiteral("Division")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(dialog.m_tabs->tabText(i), titles[i]);
    EXPECT_EQ(dialog.currentIndex(), 0);
    EXPECT_EQ(dialog.m_pixel->m_editWidth->text(), QStringLiteral("101"));
    EXPECT_EQ(dialog.m_cm->m_editHeight->text(), QStringLiteral("1.1"));
    EXPECT_EQ(dialog.m_mm->m_editWidth->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.m_pixel->m_comboSub->count(), 10);
    EXPECT_EQ(dialog.m_div->m_comboWidth->count(), 40);
    // An index outside the four tabs goes to the nearest one: 9 to the last, 3, and -2 to the
    // first, 0.
    dialog.setCurrentIndex(9);
    EXPECT_EQ(dialog.currentIndex(), 3);
    dialog.setCurrentIndex(-2);
    EXPECT_EQ(dialog.currentIndex(), 0);
}

// The tab that is current at OK decides the unit, and the sizes pass the limits of the grid's
// setters on their way in.
TEST_F(DocumentDialogsTest, GridOkReadsTheCurrentTabThroughTheSetterLimits)
{
    // Each tab has limits of its own: 3 pixels rise to 5 and 2000 fall to 1000, 0.05 cm rises to
    // 0.1 and 250 fall to 100, 1500 mm fall to 1000. The 40 mm lie within the range and stay.
    const struct {
        int tab;
        const char* width;
        const char* height;
        int unit;
        double x;
        double y;
    } cases[] = {{DialogGrid::kTabPixel, "3", "2000", vask::CGridSettings::kUnitPixels, 5, 1000},
                 {DialogGrid::kTabCm, "0.05", "250", vask::CGridSettings::kUnitCm, 0.1, 100},
                 {DialogGrid::kTabMm, "1500", "40", vask::CGridSettings::kUnitMm, 1000, 40}};
    for (const auto& c : cases) {
        runAnswered<DialogGrid>(&MainWindow::onViewGridSettings, [&c](DialogGrid* d) {
            d->setCurrentIndex(c.tab);
            // Indexed by the tab constant, so the rows must keep the order pixel, cm, mm. The
            // division tab has combo boxes in place of edits and cannot be a case here.
            QLineEdit* edits[][2] = {{d->m_pixel->m_editWidth, d->m_pixel->m_editHeight},
                                     {d->m_cm->m_editWidth, d->m_cm->m_editHeight},
                                     {d->m_mm->m_editWidth, d->m_mm->m_editHeight}};
            typeInto(edits[c.tab][0], QLatin1String(c.width));
            typeInto(edits[c.tab][1], QLatin1String(c.height));
            d->accept();
        });
        EXPECT_EQ(grid().GetUnit(), c.unit) << c.width;
        const double sizes[][2] = {{double(grid().GetPixelWidth()), double(grid().GetPixelHeight())},
                                   {grid().GetCmWidth(), grid().GetCmHeight()},
                                   {grid().GetMmWidth(), grid().GetMmHeight()}};
        EXPECT_DOUBLE_EQ(sizes[c.tab][0], c.x) << c.width;
        EXPECT_DOUBLE_EQ(sizes[c.tab][1], c.y) << c.height;
    }
}

// A field of the current tab that holds no number above 0 (for pixels and
// millimetres no whole one) keeps the grid's value; the other field is taken.
TEST_F(DocumentDialogsTest, GridFieldsWithoutAPositiveNumberKeepTheirValues)
{
    // The less plain cases: 99999999999 does not fit a 32-bit integer, 1e400 is beyond the range
    // of a double, and 2.5 is a number but no whole one, which the millimetre page needs.
    const struct {
        int tab;
        const char* text;
    } cases[] = {{DialogGrid::kTabPixel, ""},    {DialogGrid::kTabPixel, "x"},   {DialogGrid::kTabPixel, "-5"},
                 {DialogGrid::kTabPixel, "0"},   {DialogGrid::kTabPixel, "99999999999"},
                 {DialogGrid::kTabCm, "nan"},    {DialogGrid::kTabCm, "inf"},    {DialogGrid::kTabCm, "-2"},
                 {DialogGrid::kTabCm, ""},       {DialogGrid::kTabCm, "1e400"},  {DialogGrid::kTabMm, "abc"},
                 {DialogGrid::kTabMm, "-1"},     {DialogGrid::kTabMm, "2.5"}};
    for (const auto& c : cases) {
        // Set again for each case, since the case before left a 7 in one of the heights.
        grid().SetPixelGrid(20, 30);
        grid().SetCmGrid(2.5, 3);
        grid().SetMmGrid(4, 6);
        runAnswered<DialogGrid>(&MainWindow::onViewGridSettings, [&c](DialogGrid* d) {
            d->setCurrentIndex(c.tab);
            QLineEdit* edits[][2] = {{d->m_pixel->m_editWidth, d->m_pixel->m_editHeight},
                                     {d->m_cm->m_editWidth, d->m_cm->m_editHeight},
                                     {d->m_mm->m_editWidth, d->m_mm->m_editHeight}};
            // setText puts the text in whole, past a validator if the field has one, so OK itself
            // has to deal with it.
            edits[c.tab][0]->setText(QLatin1String(c.text));
            // A good number beside the bad one shows that the fields are judged one by one: the
            // bad width does not discard the height.
            edits[c.tab][1]->setText(QStringLiteral("7"));
            d->accept();
        });
        const double sizes[][2] = {{double(grid().GetPixelWidth()), double(grid().GetPixelHeight())},
                                   {grid().GetCmWidth(), grid().GetCmHeight()},
                                   {grid().GetMmWidth(), grid().GetMmHeight()}};
        // The widths set at the top of the loop, in tab order. Change both places together.
        const double old[] = {20, 2.5, 4};
        EXPECT_DOUBLE_EQ(sizes[c.tab][0], old[c.tab]) << c.tab << " " << c.text;
        EXPECT_DOUBLE_EQ(sizes[c.tab][1], 7) << c.tab << " " << c.text;
    }
}

// Three openings: OK on the division tab, OK on the cm tab after edits on the pixel page, and a
// cancel on the pixel tab.
TEST_F(DocumentDialogsTest, GridOpensOnTheUnitsTabAndKeepsWhatOtherTabsHold)
{
    grid().SetPixelGrid(20, 30);
    grid().SetSubdivisions(4);
    grid().SetCmGrid(2.5, 3);
    // Set last, so the grid's unit is divisions and the dialog opens on that tab.
    grid().SetDivisionGrid(50, 7);
    runAnswered<DialogGrid>(&MainWindow::onViewGridSettings, [](DialogGrid* d) {
        EXPECT_EQ(d->currentIndex(), DialogGrid::kTabDivision);
        // Entry n of the division boxes stands for n + 1, up to 40. So 7 is entry 6, while 50 has
        // no entry and leaves the box without a choice.
        EXPECT_EQ(d->m_div->m_comboWidth->currentIndex(), -1);
        EXPECT_EQ(d->m_div->m_comboHeight->currentIndex(), 6);
        EXPECT_EQ(d->m_pixel->m_editWidth->text(), QStringLiteral("20"));
        EXPECT_EQ(d->m_pixel->m_comboSub->currentIndex(), 3);
        EXPECT_EQ(d->m_cm->m_editWidth->text(), QStringLiteral("2.5"));
        d->accept();
    });
    EXPECT_EQ(grid().GetUnit(), vask::CGridSettings::kUnitDivisions);
    // OK with no entry chosen stores 1; the 50 is not kept.
    EXPECT_EQ(grid().GetDivisionsX(), 1);
    EXPECT_EQ(grid().GetDivisionsY(), 7);
    // OK on the cm tab without an edit: the unit changes, the pixel page's edits do not count.
    runAnswered<DialogGrid>(&MainWindow::onViewGridSettings, [](DialogGrid* d) {
        typeInto(d->m_pixel->m_editWidth, QStringLiteral("999"));
        d->m_pixel->m_comboSub->setCurrentIndex(9);
        d->setCurrentIndex(DialogGrid::kTabCm);
        d->accept();
    });
    EXPECT_EQ(grid().GetUnit(), vask::CGridSettings::kUnitCm);
    EXPECT_EQ(grid().GetSubdivisions(), 4);
    EXPECT_EQ(grid().GetPixelWidth(), 20);
    EXPECT_DOUBLE_EQ(grid().GetCmWidth(), 2.5);
    // A cancel drops both the tab and the edit: the unit stays cm and the width 20.
    runAnswered<DialogGrid>(&MainWindow::onViewGridSettings, [](DialogGrid* d) {
        d->setCurrentIndex(DialogGrid::kTabPixel);
        typeInto(d->m_pixel->m_editWidth, QStringLiteral("40"));
        d->reject();
    });
    EXPECT_EQ(grid().GetUnit(), vask::CGridSettings::kUnitCm);
    EXPECT_EQ(grid().GetPixelWidth(), 20);
}

// ---- comic guide ----

TEST_F(DocumentDialogsTest, ComicGuideNeverSetUpOpensFittedToTheDocument)
{
    // 4299 x 6071 pixels at 600 dpi are 18.2 x 25.7 cm. The outer frame is that less the 3 mm
    // bleed on both sides, 17.6 x 25.1, and the inner frame is 2 cm smaller each way, 15.6 x 23.1.
    open(4299, 6071, 600);
    ASSERT_EQ(doc()->GetComicGuide().m_configured, 0);
    DialogComicGuide dialog;
    dialog.setComicGuide(m_canvas->mangaCanvas()->GetView());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Comic Guide Lines Settings"));
    EXPECT_EQ(dialog.m_editOuterWidth->text(), QStringLiteral("17.6"));
    EXPECT_EQ(dialog.m_editOuterHeight->text(), QStringLiteral("25.1"));
    EXPECT_EQ(dialog.m_editInnerWidth->text(), QStringLiteral("15.6"));
    EXPECT_EQ(dialog.m_editInnerHeight->text(), QStringLiteral("23.1"));
    EXPECT_EQ(dialog.m_editBleed->text(), QStringLiteral("3.0"));
    EXPECT_FALSE(dialog.m_checkSpread->isChecked());
    EXPECT_EQ(dialog.m_editSpine->text(), QStringLiteral("0"));
    // The spine can be edited only while the spread box is checked.
    EXPECT_FALSE(dialog.m_editSpine->isEnabled());
    for (QComboBox* unit : {dialog.m_comboOuterWidthUnit, dialog.m_comboOuterHeightUnit, dialog.m_comboInnerWidthUnit,
                            dialog.m_comboInnerHeightUnit})
        EXPECT_EQ(unit->currentText(), QStringLiteral("cm"));
    EXPECT_FALSE(dialog.m_comboBleedUnit->isEnabled());
    EXPECT_EQ(dialog.m_comboSpineUnit->currentText(), QStringLiteral("mm"));
}

TEST_F(DocumentDialogsTest, ComicGuideSetUpShowsMillimetres)
{
    // The page is about 0.85 x 1.27 cm, far from the lengths set below. With m_configured at 1 the
    // dialog must show the stored ones and fit nothing to the page.
    open(200, 300, 600);
    vask::TComicGuide& guide = doc()->GetComicGuide();
    guide.m_configured = 1;
    guide.m_outerWidth = 18.2;
    guide.m_outerHeight = 1000;
    guide.m_outerHeightUnit = 0;
    guide.m_innerWidthUnit = 2;
    // Bleed and spine are stored in centimetres and shown in millimetres: 0.3 reads "3" and 1.25
    // reads "12.5".
    guide.m_bleed = 0.3;
    guide.m_spineWidth = 1.25;
    // The stored spine is the same in both turns. Without the spread the dialog shows "0" for it
    // and turns the field off.
    for (const bool spread : {true, false}) {
        guide.m_spread = spread ? 1 : 0;
        DialogComicGuide dialog;
        dialog.setComicGuide(m_canvas->mangaCanvas()->GetView());
        EXPECT_EQ(dialog.m_editOuterWidth->text(), QStringLiteral("18.2"));
        EXPECT_EQ(dialog.m_editOuterHeight->text(), QStringLiteral("1000"));
        EXPECT_EQ(dialog.m_comboOuterHeightUnit->currentIndex(), 0);
        EXPECT_EQ(dialog.m_comboInnerWidthUnit->currentIndex(), 2);
        EXPECT_EQ(dialog.m_editBleed->text(), QStringLiteral("3"));
        EXPECT_EQ(dialog.m_checkSpread->isChecked(), spread);
        EXPECT_EQ(dialog.m_editSpine->text(), spread ? QStringLiteral("12.5") : QStringLiteral("0"));
        EXPECT_EQ(dialog.m_editSpine->isEnabled(), spread);
    }
}

TEST_F(DocumentDialogsTest, ComicGuideOkRecordsOneStepAndShowsTheGuide)
{
    open(2000, 3000, 600);
    // Hidden at first, so that the visible flag in the final text can only come from OK.
    doc()->GetComicGuide().m_visible = 0;
    const std::string before = vask::Fingerprint(*doc());
    const std::string guideBefore = guideText(doc()->GetComicGuide());
    const int index = undo()->m_index;
    // Inches keep the typed number; zero lengths store 0; the spine is
    // taken although the spread is off again.
    auto edit = [](DialogComicGuide* d) {
        typeInto(d->m_editOuterWidth, QStringLiteral("18.2"));
        d->m_comboOuterWidthUnit->setCurrentIndex(kUnitInch);
        EXPECT_EQ(d->m_editOuterWidth->text(), QStringLiteral("18.2"));
        typeInto(d->m_editOuterHeight, QStringLiteral("0"));
        typeInto(d->m_editInnerHeight, QStringLiteral("0"));
        typeInto(d->m_editBleed, QStringLiteral("5"));
        // A disabled field takes no keys, so the spread has to be on while the spine is typed.
        d->m_checkSpread->setChecked(true);
        typeInto(d->m_editSpine, QStringLiteral("12.5"));
        d->m_checkSpread->setChecked(false);
    };
    // The same edits are first cancelled and then accepted, so the way the dialog closes is the
    // only difference between the two runs.
    runAnswered<DialogComicGuide>(&MainWindow::onViewComicSettings, [&edit](DialogComicGuide* d) {
        edit(d);
        d->reject();
    });
    EXPECT_EQ(undo()->m_index, index);
    EXPECT_EQ(guideText(doc()->GetComicGuide()), guideBefore);
    runAnswered<DialogComicGuide>(&MainWindow::onViewComicSettings, [&edit](DialogComicGuide* d) {
        edit(d);
        d->accept();
    });
    const vask::TComicGuide& guide = doc()->GetComicGuide();
    // "11" is visible and configured. Width 18.2 is in inches (2), the other lengths are in
    // centimetres (1). The inner width was not touched and keeps its fitted value: 2000 pixels are
    // 8.47 cm, less 0.6 and 2 gives 5.9. Bleed 5 mm is stored as 0.5, spine 12.5 mm as 1.25.
    EXPECT_EQ(guideText(guide), "11 18.2x0 5.9x0 units 2111 bleed 0.5 spread 0 spine 1.25");
    EXPECT_EQ(undo()->m_index, index + 1);
    EXPECT_EQ(lastCaption(), "Change ComicGuide");
    // The fingerprint does not change with the comic guide, which is why the guide is compared
    // through guideText().
    EXPECT_EQ(vask::Fingerprint(*doc()), before) << "the pixels stay";
}

// A length field that holds no finite number from 0 up turns OK off and
// keeps the dialog open on an accept; Cancel then leaves the guide and the
// history as they were.
TEST_F(DocumentDialogsTest, ComicGuideRefusesLengthsThatAreNoNumbers)
{
    open(2000, 3000, 600);
    const std::string guideBefore = guideText(doc()->GetComicGuide());
    const int index = undo()->m_index;
    // The accepted texts stand last on purpose of the checks below: an accepted dialog changes the
    // guide and the history, and guideBefore and index would no longer fit a refused case after
    // it.
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"", false},    {"-3", false},  {"nan", false}, {"inf", false}, {"1e400", false},
                 {"abc", false}, {".", false},   {"0", true},    {"12.5", true}};
    for (const auto& c : cases) {
        // The spine is checked although the spread is off and its field disabled; setText reaches
        // it where typed keys would not.
        for (const bool spine : {false, true}) {
            runAnswered<DialogComicGuide>(&MainWindow::onViewComicSettings, [&c, spine](DialogComicGuide* d) {
                (spine ? d->m_editSpine : d->m_editOuterWidth)->setText(QLatin1String(c.text));
                QPushButton* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
                EXPECT_EQ(ok->isEnabled(), c.ok) << c.text << " spine " << spine;
                // Calls accept() directly, past the disabled button, so the dialog itself must
                // refuse and stay open.
                d->accept();
                EXPECT_EQ(d->isVisible(), !c.ok) << c.text << " spine " << spine;
                // Closes a dialog that refused, or the command would not come back. For an
                // accepted text the dialog is already closed.
                d->reject();
            });
            if (!c.ok) {
                EXPECT_EQ(undo()->m_index, index) << c.text;
                EXPECT_EQ(guideText(doc()->GetComicGuide()), guideBefore) << c.text;
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
