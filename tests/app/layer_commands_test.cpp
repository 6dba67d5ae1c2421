// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_env.h"
#include "_manga/core/mem_stream.h"
#include "_manga/core/text_encoding.h"
#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/image/image.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/comic_guide.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/layer_move_ops.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "_manga/edit/layer_merge_ops.h"
#include "app/main_window.h"
#include "canvas_dialogs/dialog_layer_merge.h"
#include "canvas_dialogs/dialog_layer_rotate.h"
#include "dialogs/dialog_material_divide.h"
#include "canvas_dialogs/dialog_material_koma.h"
#include "canvas_dialogs/dialog_material_prop.h"
#include "panels/widget_color_layer.h"
#include "canvas_window/widget_canvas.h"
#include "text/core_text.h"
#include "text/text_tables.h"

#include "tests/app/the_main_window.h"
#include "tests/canvas_window/main_window_canvas.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

class LayerCommandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = theMainWindow();
        canvas = openPlacedMainCanvas(300, 200);
        vask::GetMangaEngine()->GetToolState()->SetBrushTool();
        window->layerRemoveWarning = false;
    }

    void TearDown() override { closeMainCanvases(); }

    vask::CMangaCanvas* manga() const { return canvas->mangaCanvas(); }
    vask::CMangaDoc* doc() const { return manga()->GetDoc(); }
    vask::CMangaLayer* layer() const { return doc()->GetLayer(doc()->GetCurrentIndex()); }
    vask::CMangaUndo* undo() const { return manga()->GetHolder()->GetUndo(); }
    std::string lastCaption() const { return undo()->GetRecord(undo()->m_index - 1)->caption; }

    // An opaque 10 x 10 square at (x, y) of the current 32-bit layer.
    void paintSquare(int32_t x, int32_t y)
    {
        for (int32_t j = 0; j < 10; ++j)
            for (int32_t i = 0; i < 10; ++i)
                layer()->m_image32.SetPixel(x + i, y + j, vask::TPixel32{0xFF204080u});
        layer()->UpdateAll();
    }
    vask::TRect content() const { return layer()->GetDetailRectInDoc(); }

    MainWindow* window = nullptr;
    WidgetCanvas* canvas = nullptr;
};

TEST_F(LayerCommandsTest, StructureCommandsRecordTheirOperation)
{
    window->onLayerDuplicate();
    EXPECT_EQ(doc()->GetLayerCount(), 2);
    EXPECT_EQ(lastCaption(), "Layer (Duplicate)");
    window->onLayerMerge();
    EXPECT_EQ(doc()->GetLayerCount(), 1);
    EXPECT_EQ(lastCaption(), "Merge Down");
    window->onLayerAdd32();
    window->onLayerRemove();
    EXPECT_EQ(doc()->GetLayerCount(), 1);
    EXPECT_EQ(lastCaption(), "Layer (Delete)");
    // The last layer cannot go.
    const int count = undo()->GetCount();
    window->onLayerRemove();
    EXPECT_EQ(doc()->GetLayerCount(), 1);
    EXPECT_EQ(undo()->GetCount(), count);
}

void* refuseGrowth(void*, size_t)
{
    return nullptr;
}

// A command whose record of the whole document cannot be made for want of
// memory is refused with the memory message: the layers, the modified mark
// and the history stay as they were.
TEST_F(LayerCommandsTest, ACommandWithoutMemoryForItsRecordIsRefusedAndSaysSo)
{
    window->onLayerAdd32();
    window->onLayerAdd32();
    paintSquare(20, 20);
    doc()->SelectLayers({1, 2});
    doc()->ClearModified();
    const int count = undo()->GetCount();
    const std::string caption = lastCaption();
    MessageBoxesAnswered boxes;
    vask::SetStreamReallocator(refuseGrowth);
    window->onLayerRemove();
    vask::SetStreamReallocator(nullptr);
    EXPECT_EQ(doc()->GetLayerCount(), 3);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(undo()->GetCount(), count);
    EXPECT_EQ(lastCaption(), caption);
    EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});
}

void* refuseImage(size_t)
{
    return nullptr;
}

// A flip refused for want of memory says why: the pixels, the modified mark
// and the history stay as they were.
TEST_F(LayerCommandsTest, AFlipShortOfMemorySaysWhy)
{
    paintSquare(20, 20);
    doc()->ClearModified();
    const int count = undo()->GetCount();
    const std::string before = vask::Fingerprint(*doc());
    for (void (MainWindow::*flip)() : {&MainWindow::onLayerRotateH, &MainWindow::onLayerRotateV}) {
        MessageBoxesAnswered boxes;
        vask::SetImageAllocator(refuseImage);
        (window->*flip)();
        vask::SetImageAllocator(nullptr);
        EXPECT_EQ(vask::Fingerprint(*doc()), before);
        EXPECT_FALSE(doc()->IsModified());
        EXPECT_EQ(undo()->GetCount(), count);
        EXPECT_EQ(boxes.m_texts, QStringList{textFile(5)});
    }
}

// A hidden layer is flipped like a shown one, without a message: one step,
// the document marked modified; Undo gives the layer back exactly and Redo
// the flip.
TEST_F(LayerCommandsTest, AHiddenLayerIsFlipped)
{
    paintSquare(0, 0);
    layer()->SetVisible(false);
    doc()->ClearModified();
    const int count = undo()->GetCount();
    const std::string before = vask::Fingerprint(*doc());
    MessageBoxesAnswered boxes;
    window->onLayerRotateH();
    EXPECT_TRUE(boxes.m_texts.isEmpty());
    EXPECT_EQ(undo()->GetCount(), count + 1);
    EXPECT_EQ(lastCaption(), "Layer Mirror");
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(layer()->m_image32.GetPixel(299, 0).m_v, 0xFF204080u);
    EXPECT_EQ(layer()->m_image32.GetPixel(0, 0).m_v, 0u);
    const std::string after = vask::Fingerprint(*doc());
    window->onEditUndo();
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
    window->onEditRedo();
    EXPECT_EQ(vask::Fingerprint(*doc()), after);
}

// Locked layers are flipped like any other, without a message: the current
// one, and the locked member of a folder with the other member, in one step.
TEST_F(LayerCommandsTest, LockedLayersAreFlippedAloneOrInAFolder)
{
    paintSquare(0, 0);
    layer()->SetLocked(true);
    {
        MessageBoxesAnswered boxes;
        window->onLayerRotateH();
        EXPECT_TRUE(boxes.m_texts.isEmpty());
        EXPECT_EQ(lastCaption(), "Layer Mirror");
        EXPECT_EQ(layer()->m_image32.GetPixel(299, 0).m_v, 0xFF204080u);
    }
    vask::BuildSizedDoc(*doc(), 300, 200, {{1, 3, 4}, {2, 3, 4}, {3, -1, 6}});
    manga()->GetView()->InvalidateAll();
    doc()->SetCurrentLayer(2);
    for (const int32_t i : {0, 1}) {
        doc()->GetLayer(i)->m_image32.SetPixel(0, 0, vask::TPixel32{0xFF204080u});
        doc()->GetLayer(i)->UpdateAll();
    }
    doc()->GetLayer(1)->SetLocked(true);
    const int count = undo()->GetCount();
    MessageBoxesAnswered boxes;
    window->onLayerRotateH();
    EXPECT_TRUE(boxes.m_texts.isEmpty());
    EXPECT_EQ(undo()->GetCount(), count + 1);
    EXPECT_EQ(lastCaption(), "Folder Mirror");
    for (const int32_t i : {0, 1}) {
        EXPECT_EQ(doc()->GetLayer(i)->m_image32.GetPixel(299, 0).m_v, 0xFF204080u);
        EXPECT_EQ(doc()->GetLayer(i)->m_image32.GetPixel(0, 0).m_v, 0u);
    }
}

// With the warning on the question ends with the layer's name; Cancel keeps
// the layer, Ok deletes it.
TEST_F(LayerCommandsTest, RemoveAsksFirstWhenTheWarningIsOn)
{
    window->onLayerAdd32();
    layer()->SetName(u"Inks");
    window->layerRemoveWarning = true;
    QString asked;
    for (const QMessageBox::StandardButton answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
        answerModal<QMessageBox>([&asked, answer](QMessageBox* box) {
            asked = box->text();
            box->button(answer)->click();
        });
        window->onLayerRemove();
        EXPECT_TRUE(asked.endsWith(QStringLiteral(")\n\nInks"))) << asked.toStdString();
        EXPECT_EQ(doc()->GetLayerCount(), answer == QMessageBox::Ok ? 1 : 2);
    }
}

// Only 8-bit layers convert; each command switches its own kind on and off
// and turns the other kind into its own, with one empty-captioned record.
TEST_F(LayerCommandsTest, MaskAndStencilConversion)
{
    const int before32 = undo()->GetCount();
    window->onLayerConvertMask();
    EXPECT_FALSE(layer()->IsMasking());
    EXPECT_EQ(undo()->GetCount(), before32);

    window->onLayerAdd8();
    ASSERT_TRUE(layer()->IsKind8());
    MainWindow* const target = window;
    const struct {
        void (MainWindow::*command)();
        bool masking;
        int32_t type;
    } steps[] = {
        {&MainWindow::onLayerConvertMask, true, 0},
        {&MainWindow::onLayerConvertStencil, true, 1},
        {&MainWindow::onLayerConvertStencil, false, 1},
        {&MainWindow::onLayerConvertStencil, true, 1},
        {&MainWindow::onLayerConvertMask, true, 0},
        {&MainWindow::onLayerConvertMask, false, 0},
    };
    for (const auto& step : steps) {
        const int count = undo()->GetCount();
        (target->*step.command)();
        EXPECT_EQ(layer()->IsMasking(), step.masking);
        EXPECT_EQ(layer()->GetMaskingType(), step.type);
        EXPECT_EQ(undo()->GetCount(), count + 1);
        EXPECT_EQ(lastCaption(), "");
    }
}

// The nine alignment entries pass their grid position: "Top Right" puts the
// content in the top right corner, "Bottom Left" in the bottom left one.
TEST_F(LayerCommandsTest, AlignmentEntriesPassTheirPosition)
{
    paintSquare(100, 100);
    window->onLayerAlign2();
    EXPECT_EQ(content().x, 290);
    EXPECT_EQ(content().y, 0);
    EXPECT_EQ(lastCaption(), "Align Layer");
    window->onLayerAlign6();
    EXPECT_EQ(content().x, 0);
    EXPECT_EQ(content().y, 190);
}

// A text far wider than the page whose edges are too wide to draw any part
// of it: the move bar, an alignment and a nudge that the next command
// commits, needing a part it cannot draw, leave it where it was, record
// nothing and name the layer.
TEST_F(LayerCommandsTest, AMoveOfATextThatCannotBeDrawnThereIsToldAndRecordsNothing)
{
    ASSERT_TRUE(vask::LoadPinnedFonts());
    vask::GetMangaEngine()->GetBrushEnv()->m_moveUndoEach = true;
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"move bar", [this] { window->moveLayerBy(-1400, 0); }},
        {"align top right", [this] { window->onLayerAlign2(); }},
        {"nudge, then a command", [this] {
             vask::GetMangaEngine()->GetBrushEnv()->m_moveUndoEach = false;
             window->moveLayerBy(-1400, 0);
             vask::GetMangaEngine()->GetBrushEnv()->m_moveUndoEach = true;
             window->endFloating();
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.first);
        vask::AddCurrentLayer(*doc(), 8);
        layer()->SetName(u"wide");
        vask::CTextInfo& text = layer()->GetText().GetTextObject();
        vask::AddLongLines(text, vask::kLongLineRepeats);
        ASSERT_TRUE(layer()->RenderText());
        text.m_edgePixel[0] = 5000;
        text.m_edgePixel[1] = 5000;
        const int records = undo()->m_index;
        const int32_t ofsX = layer()->GetText().GetOfsX();
        doc()->ClearModified();
        MessageBoxesAnswered boxes;
        command.second();
        EXPECT_EQ(QStringList{textFile(36) + QStringLiteral("\n\nwide, ")}, boxes.m_texts);
        EXPECT_EQ(records, undo()->m_index);
        EXPECT_FALSE(doc()->IsModified());
        EXPECT_EQ(ofsX, layer()->GetText().GetOfsX());
    }
}

// A text set in a size that is not drawn (as a file may hold): a rotation
// by the dialog leaves the layer and its angle as they were, records
// nothing, leaves the document unmarked and tells the user the size.
TEST_F(LayerCommandsTest, ATurnOfATextOfASizeThatIsNotDrawnIsToldAndChangesNothing)
{
    ASSERT_TRUE(vask::LoadPinnedFonts());
    vask::AddCurrentLayer(*doc(), 8);
    layer()->SetName(u"huge");
    vask::CTextInfo& text = layer()->GetText().GetTextObject();
    vask::AddLongLines(text, 2);
    ASSERT_TRUE(layer()->RenderText());
    text.m_charSize = 25000.0;
    doc()->ClearModified();
    const std::string before = vask::Fingerprint(*doc());
    const int records = undo()->m_index;
    MessageBoxesAnswered boxes;
    answerModal<DialogLayerRotate>([](DialogLayerRotate* dialog) {
        dialog->m_field->setText(QStringLiteral("30"));
        dialog->onRotate();
        dialog->accept();
    });
    window->onLayerRotateDegree();
    EXPECT_EQ(QStringList{textFile(39).arg(19997) + QStringLiteral("\n\n") +
                          textFile(40).arg("huge", "25000", "pixel", "25000", QString::number(doc()->GetDpi()))},
              boxes.m_texts);
    EXPECT_EQ(records, undo()->m_index);
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(0.0, text.m_rotRad);
    EXPECT_EQ(before, vask::Fingerprint(*doc()));
}

// Answers the next add-frame dialog: the width (0 keeps it) and position
// index, or Cancel; keeps what it proposed.
struct TKomaAnswer {
    int width = 0;
    int position = -1;
    bool accept = true;
    bool positionEnabled = false;
    int proposedWidth = 0;
};

void answerKoma(TKomaAnswer& answer)
{
    answerModal<DialogMaterialKoma>([&answer](DialogMaterialKoma* dialog) {
        answer.positionEnabled = dialog->m_position->isEnabled();
        answer.proposedWidth = dialog->lineWidth();
        if (answer.width > 0)
            dialog->setLineWidth(answer.width);
        if (answer.position >= 0)
            dialog->m_position->setCurrentIndex(answer.position);
        answer.accept ? dialog->accept() : dialog->reject();
    });
}

void answerDivide(int horizontal, int vertical)
{
    answerModal<DialogMaterialDivide>([horizontal, vertical](DialogMaterialDivide* dialog) {
        dialog->m_horizontal->setValue(horizontal);
        dialog->m_vertical->setValue(vertical);
        dialog->accept();
    });
}

vask::TRect frameRect(const vask::CMaterialList& materials, int i)
{
    return materials.GetItem(i)->m_param.GetFrameRect();
}

// Without a usable guide the frame keeps a thirtieth of the width on every
// side; 1 x 1 divides nothing and records nothing, 2 x 1 cuts the frame.
TEST_F(LayerCommandsTest, PanelFramesThroughTheirDialogs)
{
    canvas = openPlacedMainCanvas(1000, 1400);
    const vask::CMaterialList& materials = layer()->GetMaterials();
    window->frameLineWidth = 7;
    TKomaAnswer cancel;
    cancel.width = 12;
    cancel.accept = false;
    answerKoma(cancel);
    window->onLayerMaterialAddKoma();
    EXPECT_EQ(materials.GetCount(), 0);
    EXPECT_EQ(window->frameLineWidth, 7) << "Cancel keeps the remembered width";

    TKomaAnswer add;
    add.width = 9;
    answerKoma(add);
    window->onLayerMaterialAddKoma();
    EXPECT_FALSE(add.positionEnabled);
    EXPECT_EQ(add.proposedWidth, 7);
    ASSERT_EQ(materials.GetCount(), 1);
    EXPECT_EQ(lastCaption(), "Add Material (Koma)");
    const vask::TRect frame = frameRect(materials, 0);
    EXPECT_EQ(frame.x, 33);
    EXPECT_EQ(frame.y, 33);
    EXPECT_EQ(frame.w, 934);
    EXPECT_EQ(frame.h, 1334);
    EXPECT_EQ(materials.GetItem(0)->m_param.m_frameWidth, 9);
    EXPECT_EQ(window->frameLineWidth, 9);
    EXPECT_EQ(window->currentToolIndex(), 16);

    const std::string before = vask::Fingerprint(*doc());
    const int records = undo()->GetCount();
    answerDivide(1, 1);
    window->onLayerMaterialDivide();
    EXPECT_EQ(undo()->GetCount(), records);
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
    answerDivide(2, 1);
    window->onLayerMaterialDivide();
    EXPECT_EQ(materials.GetCount(), 2);
    EXPECT_EQ(undo()->GetCount(), records + 1);
}

// A visible spread guide: "Finish Line" puts a frame of the outer size on
// either side of the spine; "Safe Line" on one page centres one frame.
TEST_F(LayerCommandsTest, PanelFramesOnTheComicGuide)
{
    const vask::CMaterialList& materials = layer()->GetMaterials();
    vask::TComicGuide& guide = doc()->GetComicGuide();
    guide.m_visible = 1;
    guide.m_spread = 1;
    guide.m_innerWidth = 0.73;  // 350 dpi: 100 x 55 pixels
    guide.m_innerHeight = 0.4;
    guide.m_outerWidth = 0.8;  // 110 x 68 pixels
    guide.m_outerHeight = 0.5;
    guide.m_spineWidth = 0.3;  // 41 pixels
    TKomaAnswer finish;
    finish.width = 3;
    finish.position = DialogMaterialKoma::FinishLine;
    answerKoma(finish);
    window->onLayerMaterialAddKoma();
    EXPECT_TRUE(finish.positionEnabled);
    ASSERT_EQ(materials.GetCount(), 2);
    const vask::TRect left = frameRect(materials, 0);
    const vask::TRect right = frameRect(materials, 1);
    // x1 = 150 - 55 - 55 - 20
    EXPECT_EQ(left.x, 20);
    EXPECT_EQ(right.x, 20 + 110 + 41);
    EXPECT_EQ(left.y, 100 - 34);
    EXPECT_EQ(right.w, 110);
    EXPECT_EQ(right.h, 68);

    guide.m_spread = 0;
    TKomaAnswer safe;
    answerKoma(safe);
    window->onLayerMaterialAddKoma();
    ASSERT_EQ(materials.GetCount(), 3);
    const vask::TRect centred = frameRect(materials, 2);
    EXPECT_EQ(centred.x, 100);
    EXPECT_EQ(centred.y, 73);
    EXPECT_EQ(centred.w, 100);
    EXPECT_EQ(centred.h, 55);
}

// Properties: Cancel leaves the frame and the history; OK records one step
// and gives the frame the dialog's width and colour.
TEST_F(LayerCommandsTest, PanelFramePropertiesThroughTheirDialog)
{
    const vask::CMaterialList& materials = layer()->GetMaterials();
    TKomaAnswer add;
    add.width = 4;
    answerKoma(add);
    window->onLayerMaterialAddKoma();
    ASSERT_EQ(materials.GetCount(), 1);
    const std::string before = vask::Fingerprint(*doc());
    const int records = undo()->GetCount();
    int proposed = 0;
    answerModal<DialogMaterialProp>([&proposed](DialogMaterialProp* dialog) {
        proposed = dialog->lineWidth();
        dialog->setLineWidth(30);
        dialog->reject();
    });
    window->onLayerMaterialProperty();
    EXPECT_EQ(proposed, 4);
    EXPECT_EQ(vask::Fingerprint(*doc()), before);
    EXPECT_EQ(undo()->GetCount(), records);

    answerModal<DialogMaterialProp>([](DialogMaterialProp* dialog) {
        dialog->setLineWidth(30);
        dialog->m_picker->m_picker.SetColor(0xFF3366CCu);
        dialog->accept();
    });
    window->onLayerMaterialProperty();
    EXPECT_EQ(undo()->GetCount(), records + 1);
    EXPECT_EQ(materials.GetItem(0)->m_param.m_frameWidth, 30);
    EXPECT_EQ(materials.GetItem(0)->m_param.m_frameColor.m_v, 0xFF3366CCu);
}

// The command merges with the dialog's choices, which the next opening
// proposes: the same document as the operation run directly.
TEST_F(LayerCommandsTest, MergeAllRunsWithTheDialogsChoices)
{
    paintSquare(10, 10);
    window->onLayerAdd32();
    layer()->SetVisible(false);
    doc()->SetCheckerBG(false);
    vask::LastMergeAllOptions() = vask::TMergeAllOptions{};
    answerModal<DialogLayerMerge>([](DialogLayerMerge* dialog) {
        dialog->m_keepHidden->setChecked(true);
        dialog->accept();
    });
    window->onLayerMergeAll();
    EXPECT_EQ(lastCaption(), "Merge All");
    EXPECT_EQ(doc()->GetLayerCount(), 2) << "the hidden layer kept";
    const std::string merged = vask::Fingerprint(*doc());
    window->onEditUndo();
    vask::MergeAll(manga()->GetEdit(), vask::TMergeAllOptions{true, false, true});
    EXPECT_EQ(vask::Fingerprint(*doc()), merged);

    bool proposed = false;
    answerModal<DialogLayerMerge>([&proposed](DialogLayerMerge* dialog) {
        proposed = dialog->m_keepHidden->isChecked();
        dialog->reject();
    });
    window->onLayerMergeAll();
    EXPECT_TRUE(proposed);
    vask::LastMergeAllOptions() = vask::TMergeAllOptions{};
}

// The dial's angle, fraction and all, is what the command rotates by; a
// dialog left at 0 records nothing.
TEST_F(LayerCommandsTest, RotateDegreeRunsWithTheDialAngle)
{
    paintSquare(40, 30);
    const int count = undo()->GetCount();
    answerModal<DialogLayerRotate>([](DialogLayerRotate* dialog) { dialog->accept(); });
    window->onLayerRotateDegree();
    EXPECT_EQ(undo()->GetCount(), count);

    answerModal<DialogLayerRotate>([](DialogLayerRotate* dialog) {
        dialog->m_dial->m_angle = 12.7;
        dialog->m_field->setText(QStringLiteral("13"));
        dialog->accept();
    });
    window->onLayerRotateDegree();
    EXPECT_EQ(lastCaption(), "Rotate Layer");
    const std::string byCommand = vask::Fingerprint(*doc());
    window->onEditUndo();
    vask::RotateLayer(manga()->GetEdit(), -12.7, 1, nullptr);
    EXPECT_EQ(vask::Fingerprint(*doc()), byCommand);
}

// Only a finite angle turns the layer, and by what is left after whole
// turns; an angle that is no number, or a whole number of turns, changes
// nothing and records nothing. Each text arrives at once, as a paste does.
TEST_F(LayerCommandsTest, RotateDegreeTakesFiniteAnglesModuloAWholeTurn)
{
    paintSquare(40, 30);
    doc()->ClearModified();
    const std::string square = vask::Fingerprint(*doc());
    std::string quarter;
    // Records done, not counting those undone.
    const auto records = [this] { return undo()->m_index + undo()->m_undone; };
    const struct {
        const char* typed;
        bool turns;
    } cases[] = {{"nan", false}, {"inf", false},  {"-inf", false}, {"", false},    {"abc", false},  {"360", false},
                 {"720", false}, {"-360", false}, {"1e400", false}, {"90", true},  {"450", true},   {"-270", true}};
    for (const auto& c : cases) {
        const int count = records();
        answerModal<DialogLayerRotate>([&c](DialogLayerRotate* dialog) {
            dialog->m_field->setText(QLatin1String(c.typed));
            dialog->onRotate();
            dialog->accept();
        });
        window->onLayerRotateDegree();
        if (!c.turns) {
            EXPECT_EQ(records(), count) << c.typed;
            EXPECT_EQ(vask::Fingerprint(*doc()), square) << c.typed;
            EXPECT_FALSE(doc()->IsModified()) << c.typed;
            continue;
        }
        EXPECT_EQ(records(), count + 1) << c.typed;
        EXPECT_TRUE(doc()->IsModified()) << c.typed;
        if (quarter.empty())
            quarter = vask::Fingerprint(*doc());
        EXPECT_EQ(vask::Fingerprint(*doc()), quarter) << c.typed << " turns as 90 does";
        window->onEditUndo();
        EXPECT_EQ(vask::Fingerprint(*doc()), square) << c.typed;
        doc()->ClearModified();
    }
}

// The arrows step by 1, or by 10 with "10 px"; with undo-each off a run of
// moves becomes one record when the floating state ends.
TEST_F(LayerCommandsTest, MoveBarArrows)
{
    paintSquare(100, 100);
    vask::CBrushEnv* env = vask::GetMangaEngine()->GetBrushEnv();
    const bool saved = env->m_moveUndoEach;
    env->m_moveUndoEach = true;
    window->barMoveTen->setChecked(false);
    window->onBarMoveLeft(false);
    window->onBarMoveUp(false);
    EXPECT_EQ(content().x, 99);
    EXPECT_EQ(content().y, 99);
    window->barMoveTen->setChecked(true);
    window->onBarMoveRight(false);
    window->onBarMoveDown(false);
    EXPECT_EQ(content().x, 109);
    EXPECT_EQ(content().y, 109);

    env->m_moveUndoEach = false;
    const int count = undo()->GetCount();
    window->onBarMoveRight(false);
    window->onBarMoveRight(false);
    window->onBarMoveDetermin();
    EXPECT_EQ(undo()->GetCount(), count + 1);
    EXPECT_EQ(content().x, 129);
    env->m_moveUndoEach = saved;
    window->barMoveTen->setChecked(false);
}

// While the pointer is down every pixel and structure command refuses.
TEST_F(LayerCommandsTest, CommandsRefuseWhileThePointerIsDown)
{
    window->onLayerAdd8();
    paintSquare(10, 10);
    vask::TPenState pen;
    manga()->PenDown(50.0, 50.0, pen, -1, vask::kContactMouse);
    ASSERT_TRUE(manga()->GetEdit()->GetToolInput()->IsMouseDown());
    const int count = undo()->GetCount();
    using TCommand = void (MainWindow::*)();
    const TCommand commands[] = {&MainWindow::onLayerDuplicate, &MainWindow::onLayerMerge,
                                 &MainWindow::onLayerRemove,    &MainWindow::onLayerFill,
                                 &MainWindow::onLayerClear,     &MainWindow::onLayerRotateV,
                                 &MainWindow::onLayerMergeAll};
    MainWindow* const target = window;
    for (const TCommand command : commands)
        (target->*command)();
    EXPECT_EQ(undo()->GetCount(), count);
    EXPECT_EQ(doc()->GetLayerCount(), 2);
    manga()->PenUp(50.0, 50.0, pen, -1, vask::kContactMouse);
}

// A marked 10-member folder and one more layer in a 1,020-layer document:
// the 12 copies do not fit, and the command says so with the counts,
// leaving the stack, the history and the modified mark as they were.
TEST_F(LayerCommandsTest, DuplicatingMoreThanTheStackHoldsIsRefusedWhole)
{
    std::vector<vask::TLayerSpec> specs;
    for (int32_t i = 0; i < 10; ++i)
        specs.push_back({100 + i, 90, 4});
    specs.push_back({90, -1, 6});
    for (int32_t i = 0; doc()->GetLayerCount() + static_cast<int32_t>(specs.size()) < 1020; ++i)
        specs.push_back({1000 + i, -1, 4});
    vask::BuildStack(*doc(), specs);
    ASSERT_EQ(doc()->GetLayerCount(), 1020);
    doc()->SetCurrentLayer(11);
    doc()->SelectLayers({12});
    doc()->ClearModified();
    const int records = undo()->GetCount();
    QString text;
    answerModal<QMessageBox>([&text](QMessageBox* box) {
        text = box->text();
        box->accept();
    });
    window->onLayerDuplicate();
    EXPECT_EQ(text, QStringLiteral("Cannot add 12 layers: the document has room for 4 more (1024 at most)"));
    EXPECT_EQ(doc()->GetLayerCount(), 1020);
    EXPECT_TRUE(doc()->IsTreeConsistent());
    EXPECT_EQ(undo()->GetCount(), records);
    EXPECT_FALSE(doc()->IsModified());
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
