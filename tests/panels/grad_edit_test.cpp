// test-program: own (makes its own Qt application object, one per process)
// The gradient editor: its anchor bar, property panel, list, the gradient
// button of the gradation bar, and the editor in both roles, driven through
// real widgets and events over the main window's gradient list.
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/panels/grad_edit_fixture.h"

#include "_manga/brush/brush_env.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/gradient/gradient.h"
#include "_manga/gradient/gradient_file.h"
#include "_manga/image/gradient_shape.h"
#include "_manga/undo/manga_undo.h"
#include "host/tool_windows.h"
#include "canvas_dialogs/dialog_bench.h"
#include "panels/dialog_grad_edit.h"
#include "panels/widget_grad_color.h"
#include "panels/widget_grad_edit.h"
#include "panels/widget_grad_list.h"
#include "panels/widget_grad_prop.h"
#include "panels/widget_grad.h"
#include "text/text_tables.h"

#include "tests/support/answer_modal.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/window_test_main.h"

#include <QAction>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// ---- anchor bar widget ----

TEST_F(GradEditTest, AnchorBarCursorFollowsTheHandlesAndAPressSelectsTheStop)
{
    auto dialog = shownDialog();
    WidgetGradEdit* bar = dialog->m_prop->m_anchorBar;
    bar->setFixedSize(220, 60);
    QCoreApplication::processEvents();
    const int y = bar->height() / 2;
    QTest::mouseMove(bar, QPoint(160, y));
    EXPECT_EQ(bar->cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(bar, QPoint(113, y));
    EXPECT_EQ(bar->cursor().shape(), Qt::SizeHorCursor);

    QTest::mousePress(bar, Qt::LeftButton, Qt::NoModifier, QPoint(110, y));
    EXPECT_EQ(bar->m_bar.m_selected, 1);
    EXPECT_TRUE(dialog->m_prop->m_remove->isEnabled());
    QMouseEvent move(QEvent::MouseMove, QPointF(60, y), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_EQ(dialog->m_prop->m_position->text(), QStringLiteral("Position: 25 %"));
    QTest::mouseRelease(bar, Qt::LeftButton, Qt::NoModifier, QPoint(60, y));
    EXPECT_EQ(currentGradient()->GetStop(1)->pos, 0.25);
    EXPECT_EQ(bar->m_bar.m_dragged, -1);
}

// ---- property panel ----

TEST_F(GradEditTest, StopCommandsAreEnabledByTheSelectedStop)
{
    auto dialog = shownDialog();
    WidgetGradProp* prop = dialog->m_prop;
    struct Case {
        int stops, selected;
        bool add, remove, interpolate;
    } cases[] = {
        {2, 0, true, false, true},  {2, 1, false, false, false}, {3, 0, true, false, true},
        {3, 1, true, true, true},   {3, 2, false, false, false},
    };
    for (const Case& c : cases) {
        *currentGradient() = c.stops == 2 ? named(u"two") : named(u"three", {0.0, 0.5, 1.0});
        selectStop(*dialog, c.selected);
        EXPECT_EQ(prop->m_add->isEnabled(), c.add) << c.stops << "/" << c.selected;
        EXPECT_EQ(prop->m_remove->isEnabled(), c.remove) << c.stops << "/" << c.selected;
        EXPECT_EQ(prop->m_interpolate->isEnabled(), c.interpolate) << c.stops << "/" << c.selected;
    }
}

TEST_F(GradEditTest, PanelControlsWriteIntoTheCurrentGradient)
{
    auto dialog = shownDialog();
    WidgetGradProp* prop = dialog->m_prop;
    currentGradient()->GetStop(1)->pos = 0.29;
    selectStop(*dialog, 1);
    EXPECT_EQ(prop->m_position->text(), QStringLiteral("Position: 28 %"));

    for (int index : {0, 31}) {
        prop->m_repeat->setCurrentIndex(index);
        Q_EMIT prop->m_repeat->activated(index);
        EXPECT_EQ(currentGradient()->GetRepeat(), index + 1);
    }

    prop->m_opacity->setSliderDown(true);
    prop->m_opacity->setSliderPosition(37);
    EXPECT_EQ(currentGradient()->GetStop(1)->alpha, 0.37);
    EXPECT_EQ(prop->m_opacityLabel->text(), QStringLiteral("37 %"));
    prop->m_opacity->setSliderDown(false);

    // A click on the groove moves no value into the gradient.
    prop->m_hue->setValue(90);
    EXPECT_EQ(currentGradient()->GetHue(), 0);

    QTest::keyClicks(prop->m_name, QStringLiteral("x"));
    EXPECT_EQ(currentGradient()->GetName(), u"g0x");
}

TEST_F(GradEditTest, ApplyToAllPointsSetsTheLastStopToo)
{
    auto dialog = shownDialog();
    WidgetGradProp* prop = dialog->m_prop;
    selectStop(*dialog, 0);
    prop->m_interpolate->setCurrentIndex(vask::GRADIENT_CURVE_CUBIC);
    Q_EMIT prop->m_interpolate->activated(vask::GRADIENT_CURVE_CUBIC);
    QTest::mouseClick(prop->m_interpAll, Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(currentGradient()->GetStop(i)->interp, vask::GRADIENT_CURVE_CUBIC) << i;
}

TEST_F(GradEditTest, ColourTypesAndTheSavedCopy)
{
    auto dialog = shownDialog();
    WidgetGradProp* prop = dialog->m_prop;
    selectStop(*dialog, 1);
    currentGradient()->GetStop(1)->color = 0xFF336699u;
    EXPECT_FALSE(prop->m_restore->isEnabled());
    EXPECT_FALSE(prop->m_default->isEnabled());

    QTest::mouseClick(prop->m_radioFore, Qt::LeftButton, Qt::NoModifier, QPoint(4, prop->m_radioFore->height() / 2));
    EXPECT_EQ(currentGradient()->GetStop(1)->colorType, vask::GRADIENT_COLOR_FORE);
    EXPECT_FALSE(prop->m_applyFore->isEnabled());
    EXPECT_TRUE(prop->m_restore->isEnabled());
    QTest::mouseClick(prop->m_radioColor, Qt::LeftButton, Qt::NoModifier, QPoint(4, prop->m_radioColor->height() / 2));
    EXPECT_EQ(currentGradient()->GetStop(1)->color, 0xFF336699u);
    EXPECT_TRUE(prop->m_applyFore->isEnabled());

    QTest::mouseClick(prop->m_default, Qt::LeftButton);
    EXPECT_FALSE(prop->m_restore->isEnabled());
    EXPECT_FALSE(prop->m_default->isEnabled());
    EXPECT_FALSE(currentGradient()->IsModified());

    QTest::mouseClick(prop->m_add, Qt::LeftButton);
    EXPECT_EQ(currentGradient()->GetStopCount(), 4);
    EXPECT_EQ(prop->m_anchorBar->m_bar.m_selected, 1);
    QTest::mouseClick(prop->m_restore, Qt::LeftButton);
    EXPECT_EQ(currentGradient()->GetStopCount(), 3);
}

TEST_F(GradEditTest, TheSwatchShowsTheEffectiveColourAndPicksOnlyAnOwnColour)
{
    auto dialog = shownDialog();
    WidgetGradColor* swatch = dialog->m_prop->m_swatch;
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    selectStop(*dialog, 1);
    vask::TGradientStop* stop = currentGradient()->GetStop(1);
    stop->color = 0xFF336699u;
    stop->colorType = vask::GRADIENT_COLOR_FORE;
    const QPoint middle(swatch->width() / 2, swatch->height() / 2);
    EXPECT_EQ(swatch->grab().toImage().pixel(middle), QColor::fromRgba(env->GetForeColor()).rgba());

    // A press on a foreground stop opens nothing: a colour dialog would be
    // answered with white.
    bool opened = false;
    answerModal<QColorDialog>([&opened](QColorDialog* colours) {
        opened = true;
        colours->setCurrentColor(Qt::white);
        colours->accept();
    });
    QTest::mouseClick(swatch, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(stop->color, 0xFF336699u);

    stop->colorType = vask::GRADIENT_COLOR_SPEC;
    EXPECT_EQ(swatch->grab().toImage().pixel(middle), 0xFF336699u);
    QTest::mouseClick(swatch, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(currentGradient()->GetStop(1)->color, 0xFFFFFFFFu);
}

// ---- list ----

TEST_F(GradEditTest, ListScrollRangeAndCacheFollowTheViewHeight)
{
    fill(40, 0);
    vask::CGradientList list;
    QScrollBar bar(Qt::Vertical);
    list.SetSource(&theWindowHost()->gradientList(), &bar);
    list.Resize(200, 300);
    EXPECT_EQ(bar.maximum(), 900);
    EXPECT_EQ(bar.pageStep(), 300);
    EXPECT_EQ(bar.singleStep(), 30);
    EXPECT_EQ(list.GetSlotCount(), 20);
}

TEST_F(GradEditTest, ADraggedGradientLandsJustAboveTheRowUnderThePointer)
{
    vask::CGradientList list;
    QScrollBar bar(Qt::Vertical);
    list.SetSource(&theWindowHost()->gradientList(), &bar);
    list.Resize(200, 300);
    struct Case {
        int pressRow, dropY;
        int selected;
        std::u16string at;
    } cases[] = {
        {2, 5 * 30 + 5, 4, u"g2"}, {2, 5, 0, u"g2"},
        // Onto the next row, onto itself and below the last row: no change.
        {2, 3 * 30 + 5, 2, u"g2"}, {2, 2 * 30 + 25, 2, u"g2"}, {2, 290, 2, u"g2"},
    };
    for (const Case& c : cases) {
        fill(8, 0);
        list.MousePress(10, c.pressRow * 30 + 15);
        list.MouseMove(10, c.dropY);
        list.MouseRelease(10, c.dropY);
        EXPECT_EQ(list.GetCurrent(), c.selected) << c.dropY;
        EXPECT_EQ(nameAt(c.selected), c.at) << c.dropY;
        EXPECT_EQ(theWindowHost()->gradientList().size(), 8u);
    }
}

TEST_F(GradEditTest, NinePixelsOfTravelAreNoDragTenAre)
{
    vask::CGradientList list;
    QScrollBar bar(Qt::Vertical);
    list.SetSource(&theWindowHost()->gradientList(), &bar);
    list.Resize(200, 300);
    list.MousePress(10, 75);
    list.MouseMove(40, 84);
    EXPECT_FALSE(list.IsDragging());
    list.MouseMove(10, 85);
    EXPECT_TRUE(list.IsDragging());
    list.MouseMove(10, 65);
    EXPECT_TRUE(list.IsDragging());
    list.MouseMove(10, 70);
    EXPECT_FALSE(list.IsDragging());
    list.MouseRelease(10, 70);
    // A press below the last row keeps the selection, and a drag from there
    // moves the selected gradient.
    list.MousePress(10, 280);
    EXPECT_EQ(list.GetCurrent(), 2);
    list.MouseMove(10, 5);
    list.MouseRelease(10, 5);
    EXPECT_EQ(nameAt(0), u"g2");
}

TEST_F(GradEditTest, RadialThumbnailsCentreAtTheTopLeft)
{
    // Black up to a tenth of the way, then white.
    vask::CGradient step = named(u"step", {});
    step.AddColorStop(0xFF000000u, 1.0, vask::GRADIENT_CURVE_FLAT, 0.0);
    step.AddColorStop(0xFFFFFFFFu, 1.0, vask::GRADIENT_CURVE_FLAT, 0.1);
    step.AddColorStop(0xFFFFFFFFu, 1.0, vask::GRADIENT_CURVE_LINEAR, 1.0);
    std::vector<vask::CGradient> gradients(3, step);
    gradients[1].SetType(vask::GRADIENT_CIRCULAR);
    vask::CGradientList list;
    QScrollBar bar(Qt::Vertical);
    list.SetSource(&gradients, &bar);
    list.Resize(200, 300);
    list.SetCurrent(2);
    list.Paint(vask::CBrushEnv());
    const vask::CImageView& view = list.GetView();
    auto blue = [&view](int x, int y) { return view.GetPixel(x, y).m_v & 0xFFu; };
    // Linear along the middle: a column is one colour.
    EXPECT_EQ(blue(15, 3), 0u);
    EXPECT_EQ(blue(15, 26), 0u);
    EXPECT_EQ(blue(25, 15), 255u);
    // Radial from the top-left corner (the tenth is 20 pixels): 28 pixels
    // down the left edge is white, 5 pixels is black.
    EXPECT_EQ(blue(4, 30 + 3), 0u);
    EXPECT_EQ(blue(4, 30 + 28), 255u);
    EXPECT_EQ(view.GetPixel(0, 0).m_v, 0xFF404040u);
}

TEST_F(GradEditTest, ListWidgetWheelScrollAndReopening)
{
    fill(40, 0);
    auto dialog = shownDialog();
    WidgetGradList* list = dialog->m_list;
    list->m_scrollBar->setValue(100);
    QWheelEvent down(QPointF(20, 20), list->mapToGlobal(QPoint(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &down);
    EXPECT_EQ(list->m_scrollBar->value(), 130);
    QWheelEvent up(QPointF(20, 20), list->mapToGlobal(QPoint(20, 20)), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list, &up);
    QCoreApplication::sendEvent(list, &up);
    EXPECT_EQ(list->m_scrollBar->value(), 70);
    dialog->hide();
    dialog.reset();

    auto again = shownDialog();
    EXPECT_EQ(again->m_list->m_scrollBar->value(), 70);
    again->m_list->m_scrollBar->setValue(0);
    again->hide();
}

// A double click that ends with the button's release, as a mouse's does:
// QTest's alone leaves the button held for the tests after it.
void doubleClick(QWidget* widget, const QPoint& pos)
{
    QTest::mouseDClick(widget, Qt::LeftButton, Qt::NoModifier, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, pos);
}

TEST_F(GradEditTest, APressMakesTheRowCurrentAndADoubleClickEndsTheRole)
{
    fill(8, 0);
    auto dialog = shownDialog();
    WidgetGradList* list = dialog->m_list;
    selectStop(*dialog, 2);
    theWindowHost()->gradientList()[3] = named(u"two");
    QTest::mousePress(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 3 * 30 + 10));
    EXPECT_EQ(theWindowHost()->gradientIndex(), 3);
    EXPECT_EQ(dialog->m_prop->m_anchorBar->m_bar.m_selected, 1);
    EXPECT_EQ(dialog->m_prop->m_name->text(), QStringLiteral("two"));
    QTest::mouseRelease(list, Qt::LeftButton, Qt::NoModifier, QPoint(20, 3 * 30 + 10));
    doubleClick(list, QPoint(20, 10));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);

    auto map = shownDialog(1);
    doubleClick(map->m_list, QPoint(20, 10));
    EXPECT_EQ(map->result(), QDialog::Accepted);
}

// ---- gradient button ----

// ---- the editor's list commands ----

TEST_F(GradEditTest, AddInsertsBlackToWhiteBeforeTheCurrentGradient)
{
    fill(8, 5);
    auto dialog = shownDialog();
    dialog->m_actionAdd->trigger();
    ASSERT_EQ(theWindowHost()->gradientList().size(), 9u);
    EXPECT_EQ(theWindowHost()->gradientIndex(), 5);
    const vask::CGradient& added = theWindowHost()->gradientList()[5];
    EXPECT_EQ(added.GetName(), u"Gradient");
    EXPECT_FALSE(added.GetHasSource());
    ASSERT_EQ(added.GetStopCount(), 2);
    EXPECT_EQ(added.GetStop(0)->color, 0xFF000000u);
    EXPECT_EQ(added.GetStop(1)->color, 0xFFFFFFFFu);
    EXPECT_EQ(added.GetStop(1)->pos, 1.0);
    EXPECT_EQ(nameAt(6), u"g5");
    EXPECT_EQ(dialog->m_list->m_list.GetCurrent(), 5);
}

TEST_F(GradEditTest, DuplicatePutsTheCopyBeforeTheOriginal)
{
    fill(8, 3);
    auto dialog = shownDialog();
    dialog->m_actionDuplicate->trigger();
    ASSERT_EQ(theWindowHost()->gradientList().size(), 9u);
    EXPECT_EQ(theWindowHost()->gradientIndex(), 3);
    EXPECT_EQ(nameAt(3), u"g3");
    EXPECT_EQ(nameAt(4), u"g3");
}

TEST_F(GradEditTest, RemoveAsksAndKeepsAnExistingGradientCurrent)
{
    fill(3, 0);
    auto dialog = shownDialog();
    QString question;
    answerModal<QMessageBox>([&question](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::Cancel)->click();
    });
    dialog->m_actionRemove->trigger();
    EXPECT_EQ(question, QStringLiteral("Do you really want to delete this?\n\ng0"));
    EXPECT_EQ(theWindowHost()->gradientList().size(), 3u);

    MessageBoxesAnswered ok;
    dialog->m_actionRemove->trigger();
    ASSERT_EQ(theWindowHost()->gradientList().size(), 2u);
    EXPECT_EQ(theWindowHost()->gradientIndex(), 0);
    EXPECT_EQ(nameAt(0), u"g1");
    theWindowHost()->setGradientIndex(1);
    dialog->m_actionRemove->trigger();
    dialog->m_actionRemove->trigger();
    EXPECT_EQ(theWindowHost()->gradientList().size(), 1u);
    EXPECT_EQ(theWindowHost()->gradientIndex(), 0);
    EXPECT_EQ(ok.m_texts.size(), 2);
}

TEST_F(GradEditTest, ImportedFilesStandInReverseOrderBeforeTheCurrentGradient)
{
    QTemporaryDir folder;
    for (const char* name : {"a", "b", "c"})
        ASSERT_TRUE(vask::SaveGradientFile(folder.filePath(QString::fromLatin1(name) + ".kzg").toStdU16String(),
                                           named(QString::fromLatin1(name).toStdU16String())));
    fill(5, 2);
    auto dialog = shownDialog();
    answerModal<QFileDialog>([&folder](QFileDialog* files) {
        files->setDirectory(folder.path());
        files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"a.kzg\" \"b.kzg\" \"missing.kzg\" \"c.kzg\""));
        static_cast<QDialog*>(files)->done(QDialog::Accepted);
    });
    dialog->m_actionImport->trigger();
    ASSERT_EQ(theWindowHost()->gradientList().size(), 8u);
    EXPECT_EQ(nameAt(2), u"c");
    EXPECT_EQ(nameAt(3), u"b");
    EXPECT_EQ(nameAt(4), u"a");
    EXPECT_EQ(nameAt(5), u"g2");
    EXPECT_EQ(theWindowHost()->gradientIndex(), 2);
}

TEST_F(GradEditTest, ExportProposesTheImportNameOrTheNameOnTheDesktop)
{
    auto dialog = shownDialog();
    struct Case {
        std::u16string name, importName;
        QString proposed;
    } cases[] = {{u"Sunset", u"", QStringLiteral("Sunset")}, {u"Glow", u"glow.kzg", QStringLiteral("glow")}};
    for (const Case& c : cases) {
        currentGradient()->SetName(c.name);
        currentGradient()->SetImportFileName(c.importName);
        QString proposed;
        QString folder;
        answerModal<QFileDialog>([&proposed, &folder](QFileDialog* files) {
            proposed = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            folder = files->directory().absolutePath();
            files->reject();
        });
        dialog->m_actionExport->trigger();
        EXPECT_EQ(proposed, c.proposed);
        EXPECT_EQ(folder, QDir(vask::GetDesktopFolder()).absolutePath());
    }
}

// An export the disk cannot hold leaves no file and says which one failed.
TEST_F(GradEditTest, AnExportTheDiskCannotHoldIsReported)
{
    auto dialog = shownDialog();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("full.kzg"));
    answerModal<QFileDialog>([&path](QFileDialog* files) {
        files->selectFile(path);
        if (auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(QFileInfo(path).fileName());
        static_cast<QDialog*>(files)->accept();
    });
    MessageBoxesAnswered boxes;
    {
        const vask::CFileSizeLimit limit(8);
        ASSERT_TRUE(limit.IsSet());
        dialog->m_actionExport->trigger();
    }
    EXPECT_FALSE(QFileInfo::exists(path));
    ASSERT_EQ(boxes.m_texts.size(), 1);
    EXPECT_TRUE(boxes.m_texts[0].startsWith(textFile(3))) << boxes.m_texts[0].toStdString();
    EXPECT_TRUE(boxes.m_texts[0].endsWith(path)) << boxes.m_texts[0].toStdString();
}

TEST_F(GradEditTest, WithAnEmptyListOnlyAddActs)
{
    fill(0, 0);
    auto dialog = shownDialog();
    dialog->m_actionDuplicate->trigger();
    dialog->m_actionRemove->trigger();
    EXPECT_TRUE(theWindowHost()->gradientList().empty());
    EXPECT_EQ(currentGradient(), nullptr);
    dialog->m_list->grab();
    dialog->m_prop->m_anchorBar->grab();
    dialog->m_actionAdd->trigger();
    ASSERT_EQ(theWindowHost()->gradientList().size(), 1u);
    EXPECT_EQ(theWindowHost()->gradientIndex(), 0);
}

// ---- the editor's roles ----

class GradMapTest : public GradEditTest
{
protected:
    void SetUp() override
    {
        GradEditTest::SetUp();
        m_canvas = openMainCanvas(64, 64);
    }

    vask::CMangaUndo* undo() { return m_canvas->mangaCanvas()->GetHolder()->GetUndo(); }

    void runMap(bool ok, std::function<void(DialogGradEdit*)> edit = nullptr)
    {
        answerModal<DialogGradEdit>([ok, edit](DialogGradEdit* dialog) {
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Gradient Map"));
            EXPECT_FALSE(dialog->m_prop->m_shape->isEnabled());
            if (edit)
                edit(dialog);
            dialog->m_prop->m_buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        EXPECT_TRUE(runWindowCommand("onFilterGradMap"));
    }

    WidgetCanvas* m_canvas = nullptr;
};

TEST_F(GradMapTest, CancelKeepsTheEditsAndAppliesNothing)
{
    const int before = undo()->m_index;
    runMap(false, [](DialogGradEdit* dialog) {
        QTest::mouseClick(dialog->m_prop->m_invert, Qt::LeftButton);
        currentGradient()->SetName(u"edited");
    });
    EXPECT_EQ(undo()->m_index, before);
    EXPECT_EQ(nameAt(0), u"edited");
}

TEST_F(GradMapTest, OkAppliesOneUndoStepAndLogsItsTime)
{
    showBenchLog();
    const int before = undo()->m_index;
    runMap(true);
    EXPECT_EQ(undo()->m_index, before + 1);
    EXPECT_EQ(undo()->GetRecord(undo()->m_index - 1)->caption, "Filter (GradMap)");
    const QString log = benchLogWindow()->logText();
    EXPECT_TRUE(log.contains(QStringLiteral("Gradient Map: ")) && log.contains(QStringLiteral(" [ms]")))
        << log.toStdString();
    benchLogWindow()->hide();
}

TEST_F(GradMapTest, AnEmptyListAppliesNothing)
{
    fill(0, 0);
    const int before = undo()->m_index;
    runMap(true);
    EXPECT_EQ(undo()->m_index, before);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
