// test-program: own (makes its own Qt application object, one per process)
// The canvas size, image size and canvas expansion dialogs: their size
// fields and units, and what their runners leave in the document and its
// undo history. The expansion dialog remembers its values for the process,
// so its first-use case comes first.
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/image_tile.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_bench.h"
#include "canvas_window/dialog_canvas_expansion.h"
#include "canvas_window/dialog_canvas_reso2.h"
#include "canvas_window/dialog_canvas_resize.h"
#include "canvas_dialogs/dialog_timeline.h"
#include "dialogs/size_units.h"
#include "canvas_window/widget_canvas.h"

#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Replaces the field's text by keys, as the user types.
void typeInto(QLineEdit* edit, const QString& text)
{
    // Selecting all and pressing Backspace clears the field first, so an empty text leaves it
    // empty. The keys go in one by one: for "100" the dialog's handlers meet "", "1", "10" and
    // then "100".
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
}

// Opaque, and different from the 0 that pixelAt gives for a transparent or missing pixel, so
// finding it proves where the old origin went.
const uint32_t kMarker = 0xFF102030u;

// There is no SetUp: a test calls open() before anything else here, since the accessors and the
// runner helper go through m_canvas. The usual pattern is fingerprint, run, compare, undo, compare
// again.
class SizeDialogsTest : public ::testing::Test
{
protected:
    void TearDown() override { closeMainCanvases(); }

    // A placed canvas window over a document of one 32-bit layer with a
    // marker pixel at its origin.
    void open(int width, int height, int dpi)
    {
        // A test may open several documents in turn; the helpers then work on the latest one, and
        // the earlier windows stay until TearDown.
        m_canvas = openPlacedMainCanvas(width, height);
        doc()->SetDpi(dpi);
        // Written straight into the layer, with no undo record. Tests take their fingerprint after
        // open(), so the marker belongs to the state an undo must restore.
        layer()->m_image32.SetPixel(0, 0, vask::TPixel32{kMarker});
    }

    // The expansion dialog keeps its values for the whole process: a test
    // that changes them puts back those of a first use (every side on, "0"
    // pixels) through the dialog, so that every test meets them.
    void keepFirstExpansionValues()
    {
        // Cancelling is enough, because the dialog remembers its fields on reject as well as on
        // accept, and the document keeps its size.
        runAnswered<DialogCanvasExpansion>(DialogCanvasExpansion::run, [](DialogCanvasExpansion* d) {
            for (int side = 0; side < DialogCanvasExpansion::kSides; ++side) {
                // A click toggles, so only a side that is off gets one. This comes before the
                // typing: a side that is off has its field disabled, and a disabled field takes no
                // keys.
                if (!d->m_checks[side]->isChecked())
                    QTest::mouseClick(d->m_checks[side], Qt::LeftButton);
                // The unit goes before the text, since a unit switch rewrites the field from the
                // pixels behind it. The "0" is then typed, and read, as pixels.
                d->m_combos[side]->setCurrentIndex(kUnitPixel);
                typeInto(d->m_edits[side], QStringLiteral("0"));
            }
            d->reject();
        });
    }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaUndo* undo() const { return m_canvas->mangaCanvas()->GetHolder()->GetUndo(); }
    vask::CMangaLayer* layer() const { return doc()->GetLayer(0); }
    // m_index counts the steps done, so the last one is at m_index - 1. Call this only after a
    // step was recorded: an index of 0 would ask for record -1.
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    // The layer's pixel at a canvas point.
    uint32_t pixelAt(int x, int y) const
    {
        const vask::CImageTile32& image = layer()->m_image32;
        // Canvas coordinates become layer coordinates by taking off the layer's offset: with an
        // offset of (50, 100), canvas point (50, 100) is the layer's (0, 0).
        const int bx = x - layer()->GetOfsX();
        const int by = y - layer()->GetOfsY();
        // A point the layer does not cover counts as transparent, so callers may ask for points
        // off the layer or even off the canvas.
        if (bx < 0 || by < 0 || bx >= image.m_width || by >= image.m_height)
            return 0;
        return image.GetPixel(bx, by).m_v;
    }

    // Runs the command with the dialog answered; returns the runner's result.
    template <class TDialog>
    bool runAnswered(const std::function<bool(WidgetCanvas*)>& command, std::function<void(TDialog*)> answer)
    {
        // Set up before the command, because the runner returns only once its dialog has been
        // closed. The answer runs while command() is still on the stack, so what it captures by
        // reference stays valid.
        DialogAnswer<TDialog> answered(answer);
        const bool result = command(m_canvas);
        // Without this check a runner that returned false without opening its dialog would pass
        // the cancel tests, and the expectations inside the answer would silently not run.
        EXPECT_TRUE(answered.m_shown);
        return result;
    }

    // Undoes the last step and expects the document as it was before.
    void expectUndoGivesBack(const std::string& before)
    {
        // Goes through the window's own undo command, as the menu does. It needs the step under
        // test to be the latest one, so nothing else may be recorded between the run and this
        // call.
        EXPECT_TRUE(runWindowCommand("onEditUndo"));
        // On failure the message holds only the differing lines of the two fingerprints.
        EXPECT_EQ(vask::Fingerprint(*doc()), before) << vask::LineDiff(before, vask::Fingerprint(*doc()));
    }

    WidgetCanvas* m_canvas = nullptr;
};

// ---- canvas expansion (first, while its remembered values are fresh) ----

TEST_F(SizeDialogsTest, ExpansionFirstUseAddsNothingButStillRecordsAResize)
{
    open(40, 30, 600);
    const std::string before = vask::Fingerprint(*doc());
    const int index = undo()->m_index;
    // Cleared after setting up, so that the modified flag checked at the end can come only from
    // the run.
    doc()->ClearModified();
    const bool changed = runAnswered<DialogCanvasExpansion>(DialogCanvasExpansion::run, [](DialogCanvasExpansion* d) {
        for (int side = 0; side < DialogCanvasExpansion::kSides; ++side) {
            EXPECT_TRUE(d->m_checks[side]->isChecked());
            EXPECT_EQ(d->m_edits[side]->text(), QStringLiteral("0"));
            EXPECT_EQ(d->m_combos[side]->currentText(), QStringLiteral("pixel"));
            EXPECT_TRUE(d->m_edits[side]->isEnabled());
        }
        d->accept();
    });
    // An accepted expansion counts as a change even when all four amounts are 0: it returns true,
    // records a step and marks the document modified. The image size dialog differs here, as its
    // unchanged OK returns false.
    EXPECT_TRUE(changed);
    EXPECT_EQ(undo()->m_index, index + 1);
    EXPECT_EQ(lastCaption(), "Resize");
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
}

TEST_F(SizeDialogsTest, ExpansionAboveAndLeftMovesTheContentAndUndoes)
{
    open(1000, 800, 600);
    const std::string before = vask::Fingerprint(*doc());
    runAnswered<DialogCanvasExpansion>(DialogCanvasExpansion::run, [](DialogCanvasExpansion* d) {
        typeInto(d->m_edits[DialogCanvasExpansion::kAbove], QStringLiteral("100"));
        typeInto(d->m_edits[DialogCanvasExpansion::kLeft], QStringLiteral("50"));
        d->accept();
    });
    // 1000 + 50 on the left gives 1050, and 800 + 100 above gives 900. The old origin therefore
    // lands at (50, 100), and the new corner at (0, 0) is transparent.
    EXPECT_EQ(doc()->GetWidth(), 1050);
    EXPECT_EQ(doc()->GetHeight(), 900);
    EXPECT_EQ(pixelAt(50, 100), kMarker);
    EXPECT_EQ(pixelAt(0, 0), 0u);
    EXPECT_EQ(lastCaption(), "Resize");
    expectUndoGivesBack(before);
    // The 100 and 50 typed above would otherwise be the starting values of the next test that
    // opens this dialog.
    keepFirstExpansionValues();
}

// The values of the last use come back, whatever the document: the texts,
// units and switches, and the pixels behind them for a unit switch.
TEST_F(SizeDialogsTest, ExpansionAmountsUnitsAndWhatTheNextOpeningShows)
{
    open(100, 80, 600);
    // This cancelled run exists only to leave "100" behind for the next opening to show.
    runAnswered<DialogCanvasExpansion>(DialogCanvasExpansion::run, [](DialogCanvasExpansion* d) {
        typeInto(d->m_edits[DialogCanvasExpansion::kAbove], QStringLiteral("100"));
        d->reject();
    });
    runAnswered<DialogCanvasExpansion>(DialogCanvasExpansion::run, [](DialogCanvasExpansion* d) {
        EXPECT_EQ(d->m_edits[DialogCanvasExpansion::kAbove]->text(), QStringLiteral("100"));
        // At 600 dpi, 1 cm is 600 / 2.54 = 236.2, read as 236 pixels. Negative or unreadable text
        // adds nothing, and large values stop at 20000, even one such as 1e300 that no int can
        // hold.
        const struct {
            const char* text;
            int unit;
            int pixels;
        } cases[] = {{"1", kUnitCm, 236}, {"1", kUnitInch, 600}, {"-50", kUnitPixel, 0}, {"abc", kUnitPixel, 0},
                     {"abc", kUnitCm, 0}, {"99999", kUnitPixel, 20000}, {"1e300", kUnitInch, 20000}};
        QLineEdit* edit = d->m_edits[DialogCanvasExpansion::kRight];
        for (const auto& c : cases) {
            d->m_combos[DialogCanvasExpansion::kRight]->setCurrentIndex(c.unit);
            typeInto(edit, QLatin1String(c.text));
            EXPECT_EQ(d->getAmount(DialogCanvasExpansion::kRight), c.pixels) << c.text << " " << c.unit;
            // The stored amount follows the typing at once; it is what a later unit switch
            // converts.
            EXPECT_EQ(d->m_amounts[DialogCanvasExpansion::kRight], c.pixels) << c.text;
        }
        d->m_combos[DialogCanvasExpansion::kRight]->setCurrentIndex(kUnitCm);
        typeInto(edit, QStringLiteral("1"));
        // 1 cm was stored as 236 pixels, so the pixel field shows 236. In inches 236 / 600 = 0.393
        // shows as "0.39", while the stored amount stays 236.
        d->m_combos[DialogCanvasExpansion::kRight]->setCurrentIndex(kUnitPixel);
        EXPECT_EQ(edit->text(), QStringLiteral("236"));
        d->m_combos[DialogCanvasExpansion::kRight]->setCurrentIndex(kUnitInch);
        EXPECT_EQ(edit->text(), QStringLiteral("0.39"));
        QTest::mouseClick(d->m_checks[DialogCanvasExpansion::kBelow], Qt::LeftButton);
        EXPECT_FALSE(d->m_edits[DialogCanvasExpansion::kBelow]->isEnabled());
        EXPECT_FALSE(d->m_combos[DialogCanvasExpansion::kBelow]->isEnabled());
        // These two texts and the switched-off lower side are left on purpose: all three must
        // count as 0 when the dialog is accepted after reopening.
        typeInto(d->m_edits[DialogCanvasExpansion::kAbove], QStringLiteral("-50"));
        typeInto(d->m_edits[DialogCanvasExpansion::kLeft], QStringLiteral("abc"));
        d->reject();
    });
    // Reopened for a document of another resolution: the same texts, read at 300 dpi.
    doc()->SetDpi(300);
    runAnswered<DialogCanvasExpansion>(DialogCanvasExpansion::run, [](DialogCanvasExpansion* d) {
        EXPECT_EQ(d->m_edits[DialogCanvasExpansion::kRight]->text(), QStringLiteral("0.39"));
        EXPECT_EQ(d->m_combos[DialogCanvasExpansion::kRight]->currentIndex(), kUnitInch);
        // The stored 236 pixels come back unchanged from the last use, although the text is now
        // read at another resolution.
        EXPECT_EQ(d->m_amounts[DialogCanvasExpansion::kRight], 236);
        EXPECT_FALSE(d->m_checks[DialogCanvasExpansion::kBelow]->isChecked());
        EXPECT_FALSE(d->m_edits[DialogCanvasExpansion::kBelow]->isEnabled());
        // getAmount reads the text afresh at the document's resolution: 0.39 inch x 300 dpi = 117
        // pixels, not the stored 236. The accepted run uses this value.
        EXPECT_EQ(d->getAmount(DialogCanvasExpansion::kRight), 117);
        d->accept();
    });
    // Only the right side adds anything, so the height stays 80 and the content does not move.
    EXPECT_EQ(doc()->GetWidth(), 100 + 117);
    EXPECT_EQ(doc()->GetHeight(), 80);
    EXPECT_EQ(pixelAt(0, 0), kMarker);
    keepFirstExpansionValues();
}

// ---- size fields ----

// Old size 1600 x 1200 at 600 dpi.
class SizeFieldsTest : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with a fresh dialog, its
    // default units and proportions kept. The dialog is driven without being shown or run.
    void SetUp() override { m_dialog.setValues(1600, 1200, 600); }

    void chooseUnit(QComboBox* combo, int unit) { combo->setCurrentIndex(unit); }

    DialogCanvasReso2 m_dialog;
};

TEST_F(SizeFieldsTest, UnitsShowAndReadTheSizeAsTheTablesSay)
{
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitCm);
    // 1600 / 600 x 2.54 = 6.773 shows as 6.77. Read back, 6.77 / 2.54 x 600 = 1599.2 gives 1599:
    // the two decimals shown cost one pixel.
    EXPECT_EQ(m_dialog.m_editWidth->text(), QStringLiteral("6.77"));
    EXPECT_EQ(m_dialog.getWidth(), 1599);
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitInch);
    EXPECT_EQ(m_dialog.m_editWidth->text(), QStringLiteral("2.67"));
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitPercent);
    EXPECT_EQ(m_dialog.m_editWidth->text(), QStringLiteral("100"));
    // With proportions off, typing a width leaves the height field alone, so the cases test one
    // field only.
    m_dialog.m_checkConstrain->setChecked(false);
    // Percent is taken of the old width: 50 gives 800 and 1 gives 16, while 2000 would give 32000
    // and stops at 20000. Unlike in the expansion dialog, an unusable text means the old size, not
    // 0.
    const struct {
        int unit;
        const char* text;
        int pixels;
    } cases[] = {{kSizeUnitPercent, "50", 800},     {kSizeUnitPixel, "25000", 20000}, {kSizeUnitPercent, "2000", 20000},
                 {kSizeUnitInch, "1.5", 900},      {kSizeUnitPercent, "1", 16},
                 // No positive number, or no whole one for pixels and percent: the old size.
                 {kSizeUnitPercent, "12.5", 1600}, {kSizeUnitPixel, "12.5", 1600},  {kSizeUnitPixel, "", 1600},
                 {kSizeUnitPercent, "", 1600},     {kSizeUnitPixel, "0", 1600},     {kSizeUnitPercent, "0", 1600},
                 {kSizeUnitCm, "", 1600},          {kSizeUnitInch, "0", 1600}};
    for (const auto& c : cases) {
        // The unit is chosen first because a switch rewrites the text; typing first would lose the
        // case's text.
        chooseUnit(m_dialog.m_comboWidthUnit, c.unit);
        typeInto(m_dialog.m_editWidth, QLatin1String(c.text));
        EXPECT_EQ(m_dialog.getWidth(), c.pixels) << c.unit << " " << c.text;
        EXPECT_EQ(m_dialog.m_width, c.pixels) << c.unit << " " << c.text;
    }
}

TEST_F(SizeFieldsTest, CentimetresFollowTheResolutionFieldAndAnEmptyOneKeepsTheOld)
{
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitCm);
    typeInto(m_dialog.m_editWidth, QStringLiteral("10"));
    typeInto(m_dialog.m_editDpi, QStringLiteral("300"));
    // The typed "10" stays and only its meaning changes: 10 / 2.54 x 300 = 1181.1 gives 1181
    // pixels, and at 600 dpi 2362.2 gives 2362.
    EXPECT_EQ(m_dialog.getWidth(), 1181);
    typeInto(m_dialog.m_editDpi, QStringLiteral("600"));
    EXPECT_EQ(m_dialog.getWidth(), 2362);
    // Lengths far beyond an int's pixels still end at the limit.
    typeInto(m_dialog.m_editDpi, QStringLiteral("2147483647"));
    // 30000 cm at this resolution is about 25 million million pixels, so the limit has to be
    // applied before the value is turned into an int.
    typeInto(m_dialog.m_editWidth, QStringLiteral("30000"));
    EXPECT_EQ(m_dialog.getWidth(), 20000);
    // A resolution that is no positive whole number: the old one.
    for (const char* typed : {"", "abc", "-300", "0", "1e3", "99999999999"}) {
        // "1e3" is refused although it stands for a number, as only plain whole numbers count
        // here; the last text is too large for an int.
        typeInto(m_dialog.m_editDpi, QLatin1String(typed));
        EXPECT_EQ(m_dialog.getResolution(), 600) << typed;
    }
    // The resolution field still holds the last refused text, so the length is converted at the
    // old 600 dpi.
    typeInto(m_dialog.m_editWidth, QStringLiteral("10"));
    EXPECT_EQ(m_dialog.getWidth(), 2362);
}

TEST_F(SizeFieldsTest, ConstrainedProportionsRewriteTheOtherFieldInItsUnit)
{
    // The old proportions decide: 1000 x 1200 / 1600 = 750.
    typeInto(m_dialog.m_editWidth, QStringLiteral("1000"));
    EXPECT_EQ(m_dialog.m_editHeight->text(), QStringLiteral("750"));
    EXPECT_EQ(m_dialog.m_height, 750);
    chooseUnit(m_dialog.m_comboHeightUnit, kSizeUnitPercent);
    // 750 of 1200 is 62.5 percent, shown as the whole number 62.
    EXPECT_EQ(m_dialog.m_editHeight->text(), QStringLiteral("62"));
    // Both in percent: the typed text is copied.
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitPercent);
    typeInto(m_dialog.m_editWidth, QStringLiteral("25"));
    EXPECT_EQ(m_dialog.m_editHeight->text(), QStringLiteral("25"));
    // The copied 25 is read against the old height: 25 percent of 1200 is 300.
    EXPECT_EQ(m_dialog.m_height, 300);
    // A typed height in pixels; the width in centimetres with two decimals.
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitCm);
    chooseUnit(m_dialog.m_comboHeightUnit, kSizeUnitPixel);
    typeInto(m_dialog.m_editHeight, QStringLiteral("601"));
    // 601 x 1600 / 1200 = 801.3, and 801 pixels are 3.391 cm, shown as "3.39". The kept width is
    // read back from that text: 3.39 / 2.54 x 600 = 800.8, with the fraction dropped, gives 800
    // rather than 801.
    EXPECT_EQ(m_dialog.m_editWidth->text(), QStringLiteral("3.39"));
    EXPECT_EQ(m_dialog.m_width, 800);
    // Half a pixel rounds away from zero: 3 x 3 / 2 = 4.5 gives 5.
    chooseUnit(m_dialog.m_comboWidthUnit, kSizeUnitPixel);
    // New old sizes of 3 x 2, small enough for the rounding to show. The unit was set to pixels
    // first so that the texts below are pixel counts.
    m_dialog.setValues(3, 2, 600);
    typeInto(m_dialog.m_editWidth, QStringLiteral("9"));
    EXPECT_EQ(m_dialog.m_editHeight->text(), QStringLiteral("6"));
    typeInto(m_dialog.m_editWidth, QStringLiteral("3"));
    typeInto(m_dialog.m_editHeight, QStringLiteral("3"));
    EXPECT_EQ(m_dialog.m_editWidth->text(), QStringLiteral("5")) << "4.5 rounds up";
    // Off: the other field stays.
    m_dialog.m_checkConstrain->setChecked(false);
    typeInto(m_dialog.m_editWidth, QStringLiteral("7"));
    // With proportions on, a width of 7 would have made this 7 x 2 / 3 = 4.7, so 5.
    EXPECT_EQ(m_dialog.m_editHeight->text(), QStringLiteral("3"));
}

// ---- image size runners ----

TEST_F(SizeDialogsTest, ImageSizeCancelAndUnchangedOkLeaveTheDocumentAlone)
{
    open(160, 120, 600);
    const std::string before = vask::Fingerprint(*doc());
    const int index = undo()->m_index;
    doc()->ClearModified();
    EXPECT_FALSE(runAnswered<DialogCanvasReso2>(DialogCanvasReso2::run, [](DialogCanvasReso2* d) {
        // With proportions on this changes both fields, so the cancel has two edited values to
        // discard.
        typeInto(d->m_editWidth, QStringLiteral("80"));
        d->reject();
    }));
    // Both runners open the same dialog class, so one answer serves both. Finding 160 x 120 also
    // shows that the "80" cancelled before was not remembered, unlike the values of the expansion
    // dialog.
    for (auto run : {&DialogCanvasReso2::run, &DialogTimeline::run}) {
        EXPECT_FALSE(runAnswered<DialogCanvasReso2>(run, [](DialogCanvasReso2* d) {
            EXPECT_EQ(d->m_editWidth->text(), QStringLiteral("160"));
            EXPECT_EQ(d->m_editHeight->text(), QStringLiteral("120"));
            EXPECT_EQ(d->m_editDpi->text(), QStringLiteral("600"));
            EXPECT_TRUE(d->m_checkConstrain->isChecked());
            d->accept();
        }));
    }
    EXPECT_EQ(undo()->m_index, index);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
}

// A new resolution with the size kept: one record of both resolutions with
// an empty caption, the pixels untouched. A field that holds no positive
// whole number keeps the old resolution: nothing changes.
TEST_F(SizeDialogsTest, ImageSizeResolutionOnlyRecordsTheResolution)
{
    // In the rows where oldDpi equals dpi, the typed text is unusable and falls back to the
    // document's own 350, so OK must behave like no change.
    const struct {
        std::function<bool(WidgetCanvas*)> run;
        const char* typed;
        int oldDpi;
        int dpi;
    } cases[] = {{DialogCanvasReso2::run, "300", 600, 300}, {DialogTimeline::run, "300", 600, 300},
                 {DialogCanvasReso2::run, "", 350, 350},    {DialogTimeline::run, "abc", 350, 350},
                 {DialogCanvasReso2::run, "-5", 350, 350},  {DialogCanvasReso2::run, "0", 350, 350}};
    for (const auto& c : cases) {
        open(160, 120, c.oldDpi);
        doc()->ClearModified();
        const std::string before = vask::Fingerprint(*doc());
        const int index = undo()->m_index;
        const bool changed = runAnswered<DialogCanvasReso2>(c.run, [&c](DialogCanvasReso2* d) {
            typeInto(d->m_editDpi, QLatin1String(c.typed));
            d->accept();
        });
        EXPECT_EQ(changed, c.dpi != c.oldDpi) << c.typed;
        // No step was recorded here, so there is nothing for expectUndoGivesBack to undo.
        if (!changed) {
            EXPECT_EQ(undo()->m_index, index) << c.typed;
            EXPECT_FALSE(doc()->IsModified()) << c.typed;
            EXPECT_EQ(vask::Fingerprint(*doc()), before) << c.typed;
            continue;
        }
        EXPECT_EQ(undo()->m_index, index + 1) << c.typed;
        // The step just done; its kind shows that only the resolution was recorded, not a resize
        // of the image.
        const vask::TUndoRecord* record = undo()->GetRecord(undo()->m_index - 1);
        EXPECT_EQ(record->caption, "");
        EXPECT_EQ(record->kind, vask::UNDO_DPI);
        EXPECT_EQ(doc()->GetDpi(), c.dpi);
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ(pixelAt(0, 0), kMarker);
        expectUndoGivesBack(before);
    }
}

TEST_F(SizeDialogsTest, ImageSizeScalesWithItsOwnCaptionAndTimingLines)
{
    showBenchLog();
    const struct {
        std::function<bool(WidgetCanvas*)> run;
        const char* caption;
        bool timed;
    } cases[] = {{DialogCanvasReso2::run, "Resolution", true}, {DialogTimeline::run, "", false}};
    for (const auto& c : cases) {
        // The log keeps growing from case to case. Only the text after this mark is searched, or
        // the timing lines of the first case would be found in the second, which must write none.
        const int mark = benchLogWindow()->logText().size();
        open(160, 120, 600);
        const std::string before = vask::Fingerprint(*doc());
        const int index = undo()->m_index;
        EXPECT_TRUE(runAnswered<DialogCanvasReso2>(c.run, [](DialogCanvasReso2* d) {
            typeInto(d->m_editWidth, QStringLiteral("80"));
            // Proportions are on by default: 80 x 120 / 160 = 60.
            EXPECT_EQ(d->m_editHeight->text(), QStringLiteral("60"));
            typeInto(d->m_editDpi, QStringLiteral("300"));
            d->accept();
        }));
        // Size and resolution change together in a single step, so one undo must restore both.
        EXPECT_EQ(undo()->m_index, index + 1);
        EXPECT_EQ(lastCaption(), c.caption);
        EXPECT_EQ(doc()->GetWidth(), 80);
        EXPECT_EQ(doc()->GetHeight(), 60);
        EXPECT_EQ(doc()->GetDpi(), 300);
        const QString log = benchLogWindow()->logText().mid(mark);
        EXPECT_EQ(log.contains(QRegularExpression(QStringLiteral("Resolution \\(Push Undo\\): \\d+ \\[ms\\]"))), c.timed)
            << log.toStdString();
        EXPECT_EQ(log.contains(QRegularExpression(QStringLiteral("Resolution \\(Execute\\): \\d+ \\[ms\\]"))), c.timed);
        expectUndoGivesBack(before);
    }
    benchLogWindow()->hide();
}

// ---- canvas size ----

TEST_F(SizeDialogsTest, CanvasSizeAnchorsPlaceTheOldContent)
{
    // Anchor 0 is the top left, 4 the middle and 8 the bottom right; x and y are where the old
    // origin lands. Centred, (200 - 101) / 2 = 49.5 becomes 50, and (51 - 101) / 2 = -25. At the
    // bottom right, 150 - 101 = 49 and 100 - 80 = 20.
    const struct {
        int anchor;
        int width;
        int height;
        int x;
        int y;
    } cases[] = {{4, 200, 80, 50, 0}, {0, 150, 100, 0, 0}, {8, 150, 100, 49, 20}, {4, 51, 80, -25, 0}};
    for (const auto& c : cases) {
        open(101, 80, 600);
        const std::string before = vask::Fingerprint(*doc());
        EXPECT_TRUE(runAnswered<DialogCanvasResize>(DialogCanvasResize::run, [&c](DialogCanvasResize* d) {
            // Checked on every opening: the middle anchor is back even after a case that chose 0
            // or 8, so this dialog does not remember its last choice.
            EXPECT_TRUE(d->m_anchors[4]->isChecked());
            EXPECT_TRUE(d->m_checkDelete->isChecked());
            QTest::mouseClick(d->m_anchors[c.anchor], Qt::LeftButton);
            typeInto(d->m_editWidth, QString::number(c.width));
            typeInto(d->m_editHeight, QString::number(c.height));
            d->accept();
        }));
        EXPECT_EQ(doc()->GetWidth(), c.width);
        EXPECT_EQ(doc()->GetHeight(), c.height);
        // At x = -25 the marker was cut off. Had the layer kept its outside part at an offset of
        // -25, pixelAt would still find the marker there, so the 0 also proves the crop.
        EXPECT_EQ(pixelAt(c.x, c.y), c.x >= 0 ? kMarker : 0u) << c.anchor;
        EXPECT_EQ(lastCaption(), "");
        expectUndoGivesBack(before);
    }
}

TEST_F(SizeDialogsTest, CanvasSizeRunsWithoutASizeChangeOnlyForLayersOutsideTheCanvas)
{
    showBenchLog();
    open(64, 48, 600);
    const int mark = benchLogWindow()->logText().size();
    const int index = undo()->m_index;
    // The crop choice is captured by value, because the returned answer is used after this outer
    // lambda has finished.
    auto keepSize = [](bool crop) {
        return [crop](DialogCanvasResize* d) {
            d->m_checkDelete->setChecked(crop);
            d->accept();
        };
    };
    EXPECT_FALSE(runAnswered<DialogCanvasResize>(DialogCanvasResize::run, keepSize(true)));
    EXPECT_FALSE(runAnswered<DialogCanvasResize>(DialogCanvasResize::run, [](DialogCanvasResize* d) {
        typeInto(d->m_editWidth, QStringLiteral("10"));
        d->reject();
    }));
    EXPECT_EQ(undo()->m_index, index);
    // Neither the unchanged OK nor the cancel may write timing lines.
    EXPECT_EQ(benchLogWindow()->logText().size(), mark);
    // Moving the layer 5 pixels to the right pushes its right edge past the 64-pixel canvas. The
    // offset is set directly, so the undo index does not move.
    layer()->SetOfs(5, 0);
    ASSERT_TRUE(doc()->IsLayerOutsideCanvas());
    // With cropping off there is still nothing to do, even though a layer now sticks out; only the
    // next run, with cropping on, records a step.
    EXPECT_FALSE(runAnswered<DialogCanvasResize>(DialogCanvasResize::run, keepSize(false)));
    EXPECT_EQ(undo()->m_index, index);
    EXPECT_TRUE(runAnswered<DialogCanvasResize>(DialogCanvasResize::run, keepSize(true)));
    EXPECT_EQ(undo()->m_index, index + 1);
    EXPECT_EQ(doc()->GetWidth(), 64);
    EXPECT_FALSE(doc()->IsLayerOutsideCanvas());
    const QString log = benchLogWindow()->logText().mid(mark);
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("Resize \\(Push Undo\\): \\d+ \\[ms\\]"))))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QRegularExpression(QStringLiteral("Resize \\(Execute\\): \\d+ \\[ms\\]"))));
    benchLogWindow()->hide();
}

// A 100 x 50 document fills a 200 x 100 thumbnail at (0, 50) of the
// 200 x 200 preview; a 50 x 50 canvas is a 100 x 100 outline whose left
// side stands at 0, 50 or 100 for the anchors 0, 4 and 8.
TEST_F(SizeDialogsTest, CanvasSizePreviewDrawsTheOutlineByTheAnchor)
{
    open(100, 50, 600);
    // Built without its runner, so the test itself must hand over the original size and the
    // preview's document.
    DialogCanvasResize dialog;
    dialog.setOriginalSize(100, 50);
    WidgetResizeImage* preview = dialog.m_preview;
    preview->setDocument(doc());
    dialog.show();
    // Every coordinate below assumes a 200-pixel preview, so another size ends the test here
    // instead of failing each pixel check.
    ASSERT_EQ(preview->m_view.m_width, 200) << "a UI scale of 1";
    EXPECT_EQ(preview->m_thumb.m_width, 200);
    EXPECT_EQ(preview->m_thumb.m_height, 100);
    EXPECT_DOUBLE_EQ(preview->m_scaleX, 2.0);
    // Takes the pixel as ARGB: strong red with limited green. This tells the outline from the
    // white page and the grey checkerboard, whose channels are about equal.
    auto reddish = [preview](int x, int y) {
        const uint32_t c = preview->m_view.GetPixel(x, y).m_v;
        return ((c >> 16) & 0xFF) > 200 && ((c >> 8) & 0xFF) < 160;
    };
    typeInto(dialog.m_editWidth, QStringLiteral("50"));
    typeInto(dialog.m_editHeight, QStringLiteral("50"));
    const struct {
        int anchor;
        int left;
    } cases[] = {{0, 0}, {4, 50}, {8, 100}};
    for (const auto& c : cases) {
        QTest::mouseClick(dialog.m_anchors[c.anchor], Qt::LeftButton);
        EXPECT_EQ(dialog.m_editWidth->text(), QStringLiteral("50"));
        EXPECT_EQ(preview->m_anchor, c.anchor);
        EXPECT_EQ(preview->m_outlineWidth, 50);
        preview->grab().save(QStringLiteral("/tmp/i143/preview_%1.png").arg(c.anchor));
        // The points tested are the middle of the left and right sides, then the middle of the top
        // side. The centre and a point above the thumbnail must not be red.
        EXPECT_TRUE(reddish(c.left, 100)) << c.anchor;
        EXPECT_TRUE(reddish(c.left + 99, 100)) << c.anchor;
        EXPECT_TRUE(reddish(c.left + 50, 50)) << c.anchor;
        EXPECT_FALSE(reddish(c.left + 50, 100)) << c.anchor;
        EXPECT_FALSE(reddish(c.left + 50, 10)) << "the checkerboard above the thumbnail";
    }
    // Twice the document's width at anchor 8: the preview shrinks to show the
    // whole new canvas, a 200 x 50 outline at (0, 75) with the document, now
    // 100 x 50, at its right end.
    typeInto(dialog.m_editWidth, QStringLiteral("200"));
    // grab() paints the widget right away, without waiting for the event loop, so the pixels are
    // read after the new width has been drawn.
    preview->grab();
    EXPECT_TRUE(reddish(0, 100));
    EXPECT_TRUE(reddish(199, 100));
    // The top side is checked at two points, one over the added left half and one over the
    // document. It lies at y = 75 because a 50-pixel outline is centred in 200.
    EXPECT_TRUE(reddish(50, 75));
    EXPECT_TRUE(reddish(150, 75));
    EXPECT_FALSE(reddish(100, 50)) << "the checkerboard above the new canvas";
    EXPECT_FALSE(reddish(100, 100)) << "inside the outline";
    dialog.hide();
}

TEST_F(SizeDialogsTest, CanvasSizeFieldsConvertAtTheCurrentCanvasResolution)
{
    open(1600, 1200, 300);
    DialogCanvasResize dialog;
    // No resolution is passed: the dialog takes the 300 dpi of the current canvas. 1600 / 300 x
    // 2.54 = 13.547 shows as 13.55, and reading that back gives 1600.4, so 1600.
    dialog.setSize(1600, 1200);
    dialog.m_comboWidthUnit->setCurrentIndex(kSizeUnitCm);
    EXPECT_EQ(dialog.m_editWidth->text(), QStringLiteral("13.55"));
    EXPECT_EQ(dialog.getWidth(), 1600);
    dialog.m_comboHeightUnit->setCurrentIndex(kSizeUnitPercent);
    typeInto(dialog.m_editHeight, QStringLiteral("50"));
    EXPECT_EQ(dialog.getHeight(), 600);
    EXPECT_EQ(dialog.m_editWidth->text(), QStringLiteral("13.55")) << "no proportions here";
    closeMainCanvases();
    // With no canvas open, the conversion falls back to 600 dpi.
    EXPECT_EQ(DialogCanvasResize::currentDpi(), 600);
    // A size with a zero side is ignored as a whole, and the earlier old size stays.
    dialog.setSize(0, 5);
    EXPECT_EQ(dialog.m_oldWidth, 1600);
}

} // namespace

int main(int argc, char** argv)
{
    // The shared runner's result becomes the exit code, which is how a failed test reaches
    // whatever started the program.
    return runWindowTests(argc, argv);
}
