// test-program: own (makes its own Qt application object, one per process)
// The brush editor over a brush of a small list.
#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "panels/dialog_brush_edit.h"
#include "dialogs/dialog_brush_material.h"
#include "controls/ui_hub.h"
#include "panels/widget_brush.h"
#include "panels/widget_brush_edit_pages.h"
#include "controls/widget_trackbar_simple.h"

#include "tests/support/answer_modal.h"
#include "tests/panels/brush_bitmap_folder.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A bitmap folder with a wide and a small tip image.
class BrushEditTest : public ::testing::Test {
protected:
    // Runs once, before the first fixture object is built, so both folders are filled by the time
    // an editor exists.
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(makeBrushBitmapFolder({{"wide.png", 128, 32}, {"small.png", 16, 16}}));
        // Static, because the directory is deleted with its object and later tests still need the
        // pictures.
        static QTemporaryDir textures;
        for (const char* name : {"grain.png", "paper.png"}) {
            QImage picture(16, 16, QImage::Format_Grayscale8);
            picture.fill(128);
            ASSERT_TRUE(picture.save(textures.filePath(QLatin1String(name))));
        }
        vask::SetBrushTextureFolder(vask::FromQString(textures.path() + QLatin1Char('/')));
    }

    // The editor is given pointers into this vector and writes through them, so the vector must
    // not grow while a brush is loaded.
    void SetUp() override
    {
        brushes.resize(2);
        brushes[0].m_name = u"Pen";
        brushes[0].SetSize(8, true);
        brushes[1].SetType(vask::kBrushBitmap);
        brushes[1].m_name = u"Stamp";
        brushes[1].m_unified.m_blocks[0].GetTipAt(0).m_file = u"wide.png";
    }

    // Indexes the tips directly, so the brush must already have its first tip; SetUp gives one to
    // brushes[1].
    vask::WString tipOf(const vask::CBrushInfo& brush) { return brush.m_unified.m_blocks[0].m_tips[0].m_file; }

    // Declared before the editor and so destroyed after it; the brush being edited outlives the
    // editor.
    std::vector<vask::CBrushInfo> brushes;
    DialogBrushEdit editor;
};

TEST_F(BrushEditTest, TheWidthFieldIsClampedAndLargeTrackbarWidthsRounded)
{
    editor.getBrushInfo(&brushes[0], true, true);
    EXPECT_EQ(DialogBrushEdit::instance(), &editor);
    EXPECT_EQ(editor.m_name->text(), QStringLiteral("Pen"));
    EXPECT_EQ(editor.m_widthEdit->text(), QStringLiteral("8"));
    // Revert is grey after a load and becomes available with the first applied change.
    EXPECT_FALSE(editor.m_revert->isEnabled());

    editor.m_widthEdit->setText(QStringLiteral("2500"));
    editor.onEditWidthUp();
    // Above the upper limit both the brush and the text are brought back to 2000.
    EXPECT_EQ(editor.m_widthEdit->text(), QStringLiteral("2000"));
    EXPECT_EQ(brushes[0].m_curR, 2000.0);
    EXPECT_EQ(brushes[0].m_R, 2000.0);
    EXPECT_TRUE(editor.m_revert->isEnabled());
    editor.m_widthEdit->setText(QStringLiteral("0.01"));
    editor.onEditWidthUp();
    EXPECT_EQ(editor.m_widthEdit->text(), QStringLiteral("0.01"));
    // Below the lower limit only the brush is clamped: the field still reads 0.01 while the stored
    // width is 0.1.
    EXPECT_EQ(brushes[0].m_curR, 0.1);
    // Text that is no finite number above 0 keeps the width.
    for (const char* text : {"abc", "", "nan", "inf", "-inf", "-5", "0", "1e400"}) {
        // 0.1 is the width left by the step before, so a refused text shows as no change. 1e400 is
        // in the list because it is beyond the largest double.
        editor.m_widthEdit->setText(QLatin1String(text));
        editor.onEditWidthUp();
        EXPECT_EQ(brushes[0].m_curR, 0.1) << text;
    }

    // Small widths keep their fraction and larger ones become whole: 14.6 stays 14.6, while 15.4
    // becomes 15 and 15.5 becomes 16.
    struct Case { double value; double size; const char* text; };
    const Case cases[] = {{14.6, 14.6, "14.6"}, {15.5, 16.0, "16"}, {15.4, 15.0, "15"}, {3.0, 3.0, "3"}};
    for (const Case& c : cases) {
        // The value goes into the model alone; applyTrackbars then carries it to the brush and to
        // the text field.
        editor.m_width->m_model.SetValue(c.value);
        editor.applyTrackbars();
        EXPECT_DOUBLE_EQ(brushes[0].m_curR, c.size) << c.value;
        EXPECT_EQ(editor.m_widthEdit->text(), QLatin1String(c.text)) << c.value;
    }
    editor.m_opacity->m_model.SetValue(0, 45.5);
    editor.applyTrackbars();
    // The label rounds to whole percent, here 45.5 up to 46.
    EXPECT_EQ(editor.m_opacityLabel->text(), QStringLiteral("46 %"));
}

TEST_F(BrushEditTest, ChoosingATypeSetsItsPresetAndCancelRestoresEverything)
{
    // A copy by value, since the editor changes brushes[0] itself and the cancel has to be
    // compared with the state before loading.
    const vask::CBrushInfo original = brushes[0];
    editor.getBrushInfo(&brushes[0], false, true);
    ASSERT_EQ(editor.m_type->count(), 9);
    editor.m_type->setCurrentIndex(1);  // "AirBrush"
    editor.onTypeSelect();
    const vask::CBrushInfo& b = brushes[0];
    // The preset replaces more than the type: opacity 0.3, smallest size 0.8, width 70, and
    // pressure now drives opacity but not size.
    EXPECT_EQ(b.GetType(), vask::kBrushAir);
    EXPECT_DOUBLE_EQ(b.m_alpha, 0.3);
    EXPECT_DOUBLE_EQ(b.m_minR, 0.8);
    EXPECT_DOUBLE_EQ(b.m_curR, 70.0);
    EXPECT_TRUE(b.m_unified.m_blocks[0].m_opacityControl.m_enabled[vask::kInputPressure]);
    EXPECT_FALSE(b.m_unified.m_blocks[0].m_sizeControl.m_enabled[vask::kInputPressure]);
    EXPECT_EQ(editor.m_opacityLabel->text(), QStringLiteral("30 %"));
    // The type it already has changes nothing.
    brushes[0].m_alpha = 0.5;
    // Had the preset been applied again, the 0.5 written by hand would have gone back to 0.3.
    editor.onTypeSelect();
    EXPECT_DOUBLE_EQ(b.m_alpha, 0.5);

    editor.m_name->setText(QStringLiteral("Renamed"));
    editor.onBrushName(editor.m_name->text());
    EXPECT_TRUE(b.m_name == u"Renamed");
    editor.show();
    // Goes through the real button on a shown window, so closing is tested together with
    // restoring.
    editor.m_buttons->button(QDialogButtonBox::Cancel)->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(b.GetType(), original.GetType());
    EXPECT_TRUE(b.m_name == original.m_name);
    // The 0.5 was written past the editor and is undone as well: cancel puts back the values held
    // at loading, not just the editor's own edits.
    EXPECT_EQ(b.m_alpha, original.m_alpha);
    EXPECT_EQ(b.m_curR, original.m_curR);
    EXPECT_EQ(b.m_minR, original.m_minR);
    EXPECT_EQ(b.m_unified.m_blocks[0].m_sizeControl.m_enabled[vask::kInputPressure],
              original.m_unified.m_blocks[0].m_sizeControl.m_enabled[vask::kInputPressure]);
}

TEST_F(BrushEditTest, TipImagesComeFromTheBitmapFolderAndRevert)
{
    editor.getBrushInfo(&brushes[1], false, true);
    // isVisibleTo asks whether the list would show if the editor did, so the window need not be
    // opened.
    ASSERT_TRUE(editor.m_tipList->isVisibleTo(&editor));
    EXPECT_EQ(editor.m_tipList->itemText(0), QStringLiteral("-----"));
    // Two images in the folder and the "-----" entry in front of them.
    EXPECT_EQ(editor.m_tipList->count(), 3);
    EXPECT_EQ(editor.m_tipList->currentText(), QStringLiteral("wide.png"));
    editor.m_tipList->setCurrentIndex(editor.m_tipList->findText(QStringLiteral("small.png")));
    editor.onBmpSelect();
    EXPECT_TRUE(tipOf(brushes[1]) == u"small.png");
    editor.m_tipList->setCurrentIndex(0);  // "-----" changes nothing
    editor.onBmpSelect();
    EXPECT_TRUE(tipOf(brushes[1]) == u"small.png");
    editor.onCancel();
    // Cancel returns to the tip held at loading, wide.png, although another was stored in between.
    EXPECT_TRUE(tipOf(brushes[1]) == u"wide.png");

    brushes[1].m_unified.m_blocks[0].GetTipAt(0).m_file = u"elsewhere.png";
    editor.getBrushInfo(&brushes[1], false, true);
    // A tip file that is not in the folder has no entry of its own, so the list falls back to the
    // first one.
    EXPECT_EQ(editor.m_tipList->currentText(), QStringLiteral("-----"));
}

TEST_F(BrushEditTest, TheGalleryPicksATipForTheEditor)
{
    editor.getBrushInfo(&brushes[1], false, true);
    const int small = editor.m_tipList->findText(QStringLiteral("small.png"));
    // The answer is prepared before onBmpGallery is called, because a modal dialog does not give
    // control back until it is closed.
    answerModal<DialogBrushMaterial>([small](DialogBrushMaterial* gallery) {
        WidgetThumbList* list = gallery->m_list;
        const int c = 64, columns = list->GetColumnCount();
        // Turns an entry's index into a point 5 pixels inside its 64 pixel cell, counting row by
        // row. With 4 columns, entry 5 is in column 1 of row 1, at (69, 69). The gallery must
        // number its entries as the tip list does.
        const QPoint at(c * (small % columns) + 5, c * (small / columns) + 5);
        // The pointer is moved first, so the list hears of its position before the button goes
        // down, as with a real mouse.
        movePointer(list, at);
        QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier, at);
    });
    editor.onBmpGallery();
    EXPECT_EQ(editor.m_tipList->currentIndex(), small);
    EXPECT_TRUE(tipOf(brushes[1]) == u"small.png");
}

// The time the editor sees. It stands still until the test moves it, so a slow machine cannot make
// a slider seem rested too early.
int64_t g_editorNow = 1000;
// The editor's looks at its clock: one a tick of its timer while a moved
// slider waits.
int g_editorClockReads = 0;

// Counting the reads lets a test wait until the editor has really looked at a new time instead of
// sleeping for a guessed while.
int64_t EditorClock()
{
    ++g_editorClockReads;
    return g_editorNow;
}

TEST_F(BrushEditTest, OptionSlidersApplyAfterTheyRestOrOnRelease)
{
    editor.setClock(EditorClock);
    brushes[0].SetType(vask::kBrushWatercolor);
    editor.getBrushInfo(&brushes[0], false, true);
    QSlider* slider = editor.m_optionPage->m_sliders[0];
    ASSERT_TRUE(slider->isVisibleTo(editor.m_optionPage));
    const int before = brushes[0].m_params.m_value[0];
    // One step away from the present value, downwards at the maximum, so that the slider really
    // changes and stays in its range: 100 of 100 gives 99, 40 of 100 gives 41.
    const int moved = before == slider->maximum() ? before - 1 : before + 1;
    slider->setValue(moved);
    // The label follows at once, with the parameter's display offset added, while the brush keeps
    // its old value until the slider rests.
    EXPECT_EQ(editor.m_optionPage->m_values[0]->text(),
              QString::number(moved + brushes[0].m_params.m_shownOffset[0]));
    EXPECT_EQ(brushes[0].m_params.m_value[0], before);
    g_editorNow += 500;
    // The editor's timer looks twice at the slider resting that long.
    const int reads = g_editorClockReads;
    // The count goes up before the editor acts on the time it got, so a second read is needed to
    // know that the first look has been dealt with.
    ASSERT_TRUE(QTest::qWaitFor([&] { return g_editorClockReads >= reads + 2; }, 30000));
    EXPECT_EQ(brushes[0].m_params.m_value[0], before);  // still moving
    // The limit is exclusive: moved at 1000, the slider still counts as moving at 1500 and is
    // applied at 1501.
    g_editorNow += 1;
    EXPECT_TRUE(QTest::qWaitFor([&] { return brushes[0].m_params.m_value[0] == moved; }, 30000));

    slider->setValue(before);
    // Setting the value from code does not send this signal, so it is sent by hand. The value is
    // then stored at once, with the clock standing still.
    Q_EMIT slider->sliderReleased();
    EXPECT_EQ(brushes[0].m_params.m_value[0], before);
    editor.setClock(nullptr);
}

// At its own size every tab of a classic brush shows, none behind scroll arrows.
TEST_F(BrushEditTest, EveryTabShowsAtTheDefaultSize)
{
    editor.getBrushInfo(&brushes[0], false, true);
    ASSERT_EQ(editor.m_tabs->count(), 4);
    editor.resize(editor.sizeHint());
    editor.show();
    // Lets the resize and the show take effect before the tab positions are measured.
    QCoreApplication::processEvents();
    const QTabBar* bar = editor.m_tabs->tabBar();
    // QRect::right() is the last pixel inside, so in a bar 300 wide the last tab may reach 299.
    EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width() - 1);
    // QTabBar's scroll arrows are tool buttons among its children; they exist even when hidden, so
    // their visibility is what counts.
    for (const QToolButton* arrow : bar->findChildren<QToolButton*>())
        EXPECT_FALSE(arrow->isVisible());
    editor.hide();
}

TEST_F(BrushEditTest, TheEditorReopensWhereItWasHidden)
{
    editor.getBrushInfo(&brushes[0], false, true);
    editor.show();
    editor.move(40, 50);
    // A size other than the default one, so that the second editor cannot match by chance.
    editor.resize(editor.width() + 30, editor.height() + 20);
    const QRect placed = editor.geometry();
    editor.hide();
    // A separate object, which shows that the placement is remembered outside the editor that was
    // hidden.
    DialogBrushEdit second;
    second.getBrushInfo(&brushes[0], false, true);
    second.show();
    EXPECT_EQ(second.geometry(), placed);
    second.hide();
}

// While the list shows search results the editor edits a copy: every store,
// rename and revert must reach the full list's brush.
TEST_F(BrushEditTest, StoreRenameAndRevertReachTheFullListWhileFiltered)
{
    WidgetBrush panel;
    WidgetBrushList list;
    panel.list = &list;
    // The hub keeps a bare pointer to a local object, so it has to be cleared before the test
    // returns.
    UIHub::instance()->m_widgetBrush = &panel;
    list.m_brushes = {brushes[0]};
    // A second copy of the same brush: a change to one does not reach the other unless the editor
    // carries it over.
    list.m_filteredBrushes = {brushes[0]};
    list.setFiltered(1);
    list.setListKind(0);
    // Uses the same kind and filter state as the two calls above, so entry 0 of the filtered list
    // is the active brush.
    list.activeOf(0, 1) = 0;
    vask::CBrushInfo& copy = list.m_filteredBrushes[0];
    editor.getBrushInfo(&copy, false, true);
    editor.m_name->setText(QStringLiteral("Ink"));
    editor.onBrushName(editor.m_name->text());
    // The rename reaches the full list straight away, before anything is stored with setBrushInfo.
    EXPECT_TRUE(list.m_brushes[0].m_name == u"Ink");
    editor.setBrushInfo();
    EXPECT_TRUE(list.m_brushes[0].m_name == u"Ink");
    editor.onRevert();
    // Revert goes back to the name at loading, even though the new one had been stored.
    EXPECT_TRUE(list.m_brushes[0].m_name == u"Pen");
    // The edited copy lives in the local list, while the editor belongs to the fixture and
    // outlives it, so the editor has to let go first.
    editor.detachBrush();
    UIHub::instance()->m_widgetBrush = nullptr;
}

TEST_F(BrushEditTest, ThePostProcessingPageLoadsStoresAndReverts)
{
    vask::TPressureShaping& pp = brushes[0].m_shaping;
    pp.m_pp = true;
    pp.m_stylusMul = 0.299;
    pp.m_fadeFunc = 2;  // not smooth: shown as linear
    pp.m_inkFunc = vask::kInkDrop;
    // A copy, as pp refers to the live brush and changes with each store.
    const vask::TPressureShaping original = pp;
    editor.getBrushInfo(&brushes[0], false, true);
    WidgetBrushEditPP* page = editor.m_ppPage;
    EXPECT_TRUE(page->m_enable->isChecked());
    // The slider cuts off rather than rounds: 0.299 is 29.9 percent and shows as 29.
    EXPECT_EQ(page->m_sliders[WidgetBrushEditPP::kStylus]->value(), 29);
    EXPECT_EQ(page->m_labels[WidgetBrushEditPP::kStylus]->text(), QStringLiteral("29 %"));
    EXPECT_EQ(page->m_fadeShape->currentIndex(), 0);
    EXPECT_EQ(page->m_inkShape->currentIndex(), 1);

    // Fades that add up past 1 are stored normalised; the sliders keep
    // showing what was set until the next load.
    page->m_sliders[WidgetBrushEditPP::kFadeIn]->setValue(80);
    page->m_sliders[WidgetBrushEditPP::kFadeOut]->setValue(60);
    EXPECT_DOUBLE_EQ(pp.m_fadeInLen, original.m_fadeInLen);  // not stored while moving
    page->onSliderReleased();
    // 80 and 60 percent add up to 1.4, so each is divided by that: about 0.571 and 0.429, which
    // keeps their proportion.
    EXPECT_NEAR(pp.m_fadeInLen, 0.8 / 1.4, 1e-9);
    EXPECT_NEAR(pp.m_fadeOutLen, 0.6 / 1.4, 1e-9);
    EXPECT_EQ(page->m_sliders[WidgetBrushEditPP::kFadeIn]->value(), 80);
    // With false as the last argument the page is reloaded, but the state that cancel returns to
    // stays that of the first load, as the end of this test relies on.
    editor.getBrushInfo(&brushes[0], false, false);
    EXPECT_EQ(page->m_sliders[WidgetBrushEditPP::kFadeIn]->value(), 57);
    // The stored values are cut off too, 57.1 to 57 and 42.9 to 42, so the sliders now add up to
    // 99.
    EXPECT_EQ(page->m_sliders[WidgetBrushEditPP::kFadeOut]->value(), 42);

    // "Drawn Lettering"
    page->m_preset->setCurrentIndex(3);
    // Changing the entry is enough: the preset is stored without a further call, and overwrites
    // the fades set above.
    EXPECT_DOUBLE_EQ(pp.m_stylusMul, 0.8);
    EXPECT_DOUBLE_EQ(pp.m_fingerMul, 0.6);
    EXPECT_DOUBLE_EQ(pp.m_fadeInLen, 0.0);
    EXPECT_DOUBLE_EQ(pp.m_inkPoolInLen, 0.75);
    EXPECT_DOUBLE_EQ(pp.m_inkPoolOutLen, 0.15);
    EXPECT_DOUBLE_EQ(pp.m_inkPoolInAdd, 0.4);
    EXPECT_DOUBLE_EQ(pp.m_inkPoolOutAdd, 0.2);
    EXPECT_EQ(pp.m_fadeFunc, vask::kFadeSmooth);
    EXPECT_EQ(pp.m_inkFunc, vask::kInkLinear);

    // Cleared: the controls grey out and the values are still stored.
    page->m_enable->click();
    // Only the switch changes in the brush; the preset's numbers survive it and would be there
    // when it is turned on again.
    EXPECT_FALSE(pp.m_pp);
    EXPECT_FALSE(page->m_sliders[WidgetBrushEditPP::kStylus]->isEnabled());
    EXPECT_DOUBLE_EQ(pp.m_inkPoolInLen, 0.75);

    editor.onCancel();
    EXPECT_EQ(pp.m_pp, original.m_pp);
    EXPECT_EQ(pp.m_stylusMul, original.m_stylusMul);
    EXPECT_EQ(pp.m_fadeInLen, original.m_fadeInLen);
    EXPECT_EQ(pp.m_inkPoolInLen, original.m_inkPoolInLen);
    EXPECT_EQ(pp.m_fadeFunc, original.m_fadeFunc);
}

TEST_F(BrushEditTest, TheTextureStrengthBarStoresTheEffectOnEveryMoveAndAppliesOnRelease)
{
    // The strength bar is enabled only with a texture chosen, so the brush gets one before it is
    // loaded.
    brushes[0].m_unified.m_blocks[0].m_textureFile = u"grain.png";
    editor.getBrushInfo(&brushes[0], false, true);
    WidgetTrackbarSimple2* bar = editor.m_texturePage->m_strength;
    ASSERT_TRUE(bar->isEnabled());
    bar->m_model.SetValue(40.0);
    // Setting the model's value tells nobody, so the move callback is called by hand. It stores 40
    // percent as 0.4.
    bar->m_onMove();
    EXPECT_DOUBLE_EQ(brushes[0].m_unified.m_blocks[0].GetTextureEffect(), 0.4);
    EXPECT_EQ(editor.m_texturePage->m_strengthLabel->text(), QStringLiteral("40 %"));

    // A drag with the mouse: every move stores, the release applies.
    bar->m_model.SetGeometry(0, 0, 200, 16);
    // The events go straight to the bar's handlers, so neither a shown window nor a real pointer
    // is needed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 8), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    bar->mousePressEvent(&press);
    const double first = brushes[0].m_unified.m_blocks[0].GetTextureEffect();
    // A move has no button that caused it; the held one is given in the second button argument,
    // which marks this as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(150, 8), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    bar->mouseMoveEvent(&move);
    const double second = brushes[0].m_unified.m_blocks[0].GetTextureEffect();
    // Only the order is compared: position 150 lies further right than 20 on a bar 200 wide, so
    // its effect must be larger.
    EXPECT_LT(first, second);
    EXPECT_DOUBLE_EQ(second, bar->m_model.GetValue() / 100.0);
    EXPECT_EQ(editor.m_texturePage->m_strengthLabel->text(),
              QString::number(std::round(bar->m_model.GetValue())) + QStringLiteral(" %"));
    // The moves have already changed the brush, but the edit counts as made only at the release.
    EXPECT_FALSE(editor.m_revert->isEnabled());
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(150, 8), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    bar->mouseReleaseEvent(&release);
    EXPECT_TRUE(editor.m_revert->isEnabled());
}

TEST_F(BrushEditTest, PostProcessingPresetsApplyOnAChangeOfEntryOnly)
{
    vask::TPressureShaping& pp = brushes[0].m_shaping;
    pp.m_pp = true;
    editor.getBrushInfo(&brushes[0], false, true);
    WidgetBrushEditPP* page = editor.m_ppPage;
    // "Force Fade In/Out": the fades add up to exactly 1 and stay as set.
    page->m_preset->setCurrentIndex(1);
    // Two halves sum to 1, which is the limit itself, so they are not scaled down.
    EXPECT_DOUBLE_EQ(pp.m_fadeInLen, 0.5);
    EXPECT_DOUBLE_EQ(pp.m_fadeOutLen, 0.5);
    EXPECT_DOUBLE_EQ(pp.m_stylusMul, 1.0);
    EXPECT_EQ(pp.m_inkFunc, vask::kInkDrop);

    // The entry already shown changes nothing; "---" after another stores the page.
    page->m_sliders[WidgetBrushEditPP::kStylus]->setValue(30);
    // Choosing the entry that is already current is no change for the combo box, so the 30 waiting
    // on the slider is not stored and the preset's 1.0 stays.
    page->m_preset->setCurrentIndex(1);
    EXPECT_DOUBLE_EQ(pp.m_stylusMul, 1.0);
    page->m_preset->setCurrentIndex(0);
    // Entry 0 has no values of its own; it takes the page as it stands, and with it the waiting 30
    // percent.
    EXPECT_DOUBLE_EQ(pp.m_stylusMul, 0.3);
    EXPECT_EQ(page->m_labels[WidgetBrushEditPP::kStylus]->text(), QStringLiteral("30 %"));
}

TEST_F(BrushEditTest, TheOptionPageShowsARowPerParameter)
{
    vask::CBrushInfo& brush = brushes[0];
    WidgetBrushEditOption* page = editor.m_optionPage;
    EXPECT_EQ(page->sizeHint(), QSize(350, 50));
    // Takes away the parameters, so the page has to fall back to its message with each row hidden
    // and disabled.
    brush.m_params.Reset();
    editor.getBrushInfo(&brush, false, true);
    EXPECT_TRUE(page->m_empty->isVisibleTo(page));
    EXPECT_EQ(page->m_empty->text(), QStringLiteral("There are no options"));
    for (int i = 0; i < vask::kMaxBrushParams; ++i) {
        EXPECT_FALSE(page->m_captions[i]->isVisibleTo(page)) << i;
        EXPECT_FALSE(page->m_sliders[i]->isVisibleTo(page)) << i;
        EXPECT_FALSE(page->m_checks[i]->isVisibleTo(page)) << i;
        EXPECT_FALSE(page->m_rows[i]->isEnabled()) << i;
    }

    brush.m_params.m_count = 3;
    // The numbers are lowest, highest and current value. A range of 0 to 1 is shown as a check
    // box, while 0 to 2 already needs a slider.
    brush.m_params.Set(0, u"Switch", 0, 1, 1);
    brush.m_params.Set(1, u"Steps", 0, 2, 2);
    brush.m_params.Set(2, u"Spread", 0, 100, 40);
    brush.m_params.m_needsImages[2] = 1;
    editor.getBrushInfo(&brush, false, true);
    EXPECT_FALSE(page->m_empty->isVisibleTo(page));
    EXPECT_TRUE(page->m_checks[0]->isVisibleTo(page));
    EXPECT_TRUE(page->m_checks[0]->isChecked());
    EXPECT_FALSE(page->m_sliders[0]->isVisibleTo(page));
    EXPECT_TRUE(page->m_sliders[1]->isVisibleTo(page));
    EXPECT_FALSE(page->m_checks[1]->isVisibleTo(page));
    EXPECT_EQ(page->m_sliders[1]->maximum(), 2);
    EXPECT_EQ(page->m_captions[1]->text(), QStringLiteral("Steps"));
    // The first row beyond the count of 3 stays hidden.
    EXPECT_FALSE(page->m_captions[3]->isVisibleTo(page));
    EXPECT_TRUE(page->m_rows[2]->isEnabled());
    // Needs several tip images: greyed with one tip, editable with two.
    EXPECT_FALSE(page->m_sliders[2]->isEnabled());
    EXPECT_FALSE(page->m_captions[2]->isEnabled());
    // Called for its side effect: asking for the second tip creates it. The page notices at the
    // next load.
    brush.m_unified.m_blocks[0].GetTipAt(1);
    editor.getBrushInfo(&brush, false, true);
    EXPECT_TRUE(page->m_sliders[2]->isEnabled());
    EXPECT_TRUE(page->m_captions[2]->isEnabled());
}

TEST_F(BrushEditTest, TheTexturePageWritesTheBrushAndAppliesEveryChoice)
{
    vask::CBrushInfo& brush = brushes[0];
    vask::TUnifiedTip& block = brush.m_unified.m_blocks[0];
    WidgetBrushEditTexture* page = editor.m_texturePage;
    // The built-in texture projects follow the two pictures.
    ASSERT_EQ(page->m_names.mid(0, 3), (QStringList{QString(), QStringLiteral("grain.png"), QStringLiteral("paper.png")}));
    // The first name is empty and stands for no texture, so a list index can be used for m_names
    // directly.
    ASSERT_EQ(page->m_operation->count(), 3);
    EXPECT_EQ(page->m_operation->itemText(0), QStringLiteral("Multiply"));
    EXPECT_EQ(page->m_operation->itemText(2), QStringLiteral("Multiply2"));
    EXPECT_DOUBLE_EQ(page->m_strength->m_model.GetValue(), 12.0);

    block.m_textureFile = u"paper.png";
    block.SetTextureOp(vask::kTextureSub);
    block.SetTextureEffect(0.25);
    editor.getBrushInfo(&brush, false, true);
    // The brush holds a file name and an operation; the page turns them into positions, paper.png
    // into 2 and the subtracting operation into 1.
    EXPECT_EQ(page->m_list->currentIndex(), 2);
    EXPECT_EQ(page->m_operation->currentIndex(), 1);
    EXPECT_EQ(page->m_strengthLabel->text(), QStringLiteral("25 %"));
    EXPECT_TRUE(page->m_operation->isEnabled());
    EXPECT_TRUE(page->m_strength->isEnabled());

    // A texture that left the folder keeps the entry shown.
    block.m_textureFile = u"gone.png";
    editor.getBrushInfo(&brush, false, true);
    EXPECT_EQ(page->m_list->currentIndex(), 2);

    // Every activation applies, also of the entry shown.
    page->m_list->setCurrentIndex(1);
    page->onComboTexture(1);
    EXPECT_EQ(block.m_textureFile, vask::WString(u"grain.png"));
    EXPECT_TRUE(editor.m_revert->isEnabled());
    editor.getBrushInfo(&brush, false, true);
    // The reload has to grey out the button again, or the check after the next call would prove
    // nothing.
    ASSERT_FALSE(editor.m_revert->isEnabled());
    page->onComboTexture(1);
    EXPECT_TRUE(editor.m_revert->isEnabled());
    page->m_operation->setCurrentIndex(2);
    page->onComboOp(2);
    EXPECT_EQ(block.GetTextureOp(), vask::kTextureMul2);

    // "---": no operation and no effect bar, but the random shift is still written.
    page->m_list->setCurrentIndex(0);
    page->onComboTexture(0);
    EXPECT_TRUE(block.m_textureFile.empty());
    EXPECT_FALSE(page->m_operation->isEnabled());
    EXPECT_FALSE(page->m_strength->isEnabled());
    // The bar's widget and its drawing model each keep an enabled state, and the two have to
    // agree.
    EXPECT_FALSE(page->m_strength->m_model.m_enabled);
    EXPECT_TRUE(page->m_random->isEnabled());
    page->m_random->setChecked(true);
    page->onCheckRandom(true);
    EXPECT_TRUE(block.GetTextureRandomOfs());
    // One past the last valid index: there is no name to read there, and the brush is left without
    // a texture.
    page->onComboTexture(page->m_names.size());
    EXPECT_TRUE(block.m_textureFile.empty());
}

} // namespace

// A widget can be made only once a QApplication exists, and the fixture holds an editor, so the
// tests are started through runWindowTests.
int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}

