// The layer editors the layer panel opens: what an accepted edit records,
// and that a cancelled one takes the dialog's live preview back.
#include "tests/panels/layer_dialog_fixture.h"

#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "_manga/undo/undo_record.h"
#include "canvas_dialogs/dialog_3d.h"
#include "canvas_dialogs/dialog_layer_prop.h"
#include "canvas_window/dialog_text.h"
#include "controls/ui_hub.h"
#include "panels/widget_layer.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/layer_stack.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/pinned_fonts.h"
#include "text/text_tables.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// Each test sets up the answer first and then calls the list's method that opens the editor. The
// answer's lambda runs while the dialog is open, so a change it makes to the layer or object
// stands in for the dialog's live preview, and the checks after the call see what accept or reject
// made of it.
class LayerEditorDispatchTest : public LayerDialogFixture
{
protected:
    // Tests compare this with a count taken before the edit. It counts recorded steps and is not
    // expected to fall on an undo: the text object test still wants before + 1 after undoing its
    // one edit.
    int records() const { return undo()->m_index; }
    // Needs at least one record, since a count of 0 would ask for index -1 and dereference the
    // result. That is why the callers ASSERT the new count first: an EXPECT would carry on into
    // this line.
    const vask::TUndoRecord& last() const { return *undo()->GetRecord(undo()->m_index - 1); }

    // A text record of the lines in the colour.
    static vask::CTextInfo textOf(std::initializer_list<const char16_t*> lines, uint32_t colour)
    {
        vask::CTextInfo text;
        for (const char16_t* line : lines)
            text.AddLine(line);
        text.m_color = colour;
        return text;
    }

    // The text with edges that, beside its long lines, take it past the
    // work limit of the text drawing.
    static vask::CTextInfo withWideEdges(vask::CTextInfo text)
    {
        // The parameter is a copy, so the layer's or object's own text keeps its edges. Both tests
        // that use this check at the end that m_edgePixel[0] is still 0.
        text.m_edgePixel[0] = 32;
        text.m_edgePixel[1] = 32;
        return text;
    }
};

TEST_F(LayerEditorDispatchTest, ACancelledPropertyDialogTakesItsPreviewBackAndRecordsNothing)
{
    const int index = addLayer(2);
    vask::CMangaLayer& grey = layer(index);
    grey.SetName(u"Tones");
    // The expected values are read from the new layer, not written out as numbers, so the test
    // does not depend on the defaults of a kind 2 layer.
    const int type = grey.GetHalftoneType();
    const int lines = grey.GetHalftoneLine();
    const uint32_t colour = grey.GetColor();
    const int before = records();
    answerModal<DialogLayerProp>([&grey](DialogLayerProp* dialog) {
        EXPECT_EQ(QStringLiteral("Tones"), dialog->nameEdit->text());
        // What the dialog's controls preview on the live layer.
        grey.SetHalftone(2, 30, true);
        grey.SetColor(0xFF00FF00u);
        // Unlike the halftone and the colour, the name is changed only in the dialog's field. The
        // check on GetName below therefore shows that reject does not carry the field over to the
        // layer.
        dialog->nameEdit->setText(QStringLiteral("Other"));
        dialog->reject();
    });
    m_list->openLayerDialog(index);
    EXPECT_EQ(type, grey.GetHalftoneType());
    EXPECT_EQ(lines, grey.GetHalftoneLine());
    EXPECT_EQ(colour, grey.GetColor());
    EXPECT_EQ(u"Tones", grey.GetName());
    EXPECT_EQ(before, records());
}

TEST_F(LayerEditorDispatchTest, EveryKindButTextAndVectorGetsThePropertyDialog)
{
    // Each kind draws its own thumbnail; a folder renders its contents.
    for (int kind : {1, 2, 3, 4, 5, 6, 9}) {
        // Kinds 7 and 8 are left out because they open the object and text editors, which the
        // tests below cover. The layers pile up in one document, so each pass opens the newest one
        // by its own index.
        const int index = addLayer(kind);
        layer(index).SetName(u"Layer");
        // Starts empty in each pass. If no property dialog opens, the lambda never runs, the
        // string stays empty and the comparison with "Layer" fails for that kind.
        QString shown;
        answerModal<DialogLayerProp>([&shown](DialogLayerProp* dialog) {
            shown = dialog->nameEdit->text();
            dialog->reject();
        });
        m_list->openLayerDialog(index);
        EXPECT_EQ(QStringLiteral("Layer"), shown) << kind;
    }
}

TEST_F(LayerEditorDispatchTest, AnAcceptedPropertyDialogIsOneStepHoldingTheStateBeforeThePreview)
{
    // The second case accepts an empty name field: the edit still counts as one step, but the
    // layer keeps the name "Tones".
    const struct {
        const char* typed;
        const char16_t* name;
    } cases[] = {{"Screen", u"Screen"}, {"", u"Tones"}};
    for (const auto& c : cases) {
        // The test framework has already run SetUp once. Calling it again closes that canvas and
        // opens a new one, so each case starts from a fresh document. References into the old
        // document end here, which is why the layer is fetched again below.
        SetUp();
        const int index = addLayer(2);
        vask::CMangaLayer& grey = layer(index);
        grey.SetName(u"Tones");
        const uint32_t colour = grey.GetColor();
        const int before = records();
        answerModal<DialogLayerProp>([&grey, &c](DialogLayerProp* dialog) {
            // The preview changes the colour on the layer but not in the dialog's controls. The
            // accepted result must come from the controls, so the colour is expected to be back at
            // its old value after OK.
            grey.SetColor(0xFF00FF00u);
            grey.SetDraft(true);
            dialog->nameEdit->setText(QString::fromLatin1(c.typed));
            // Draft is set both on the layer, as a preview, and in the dialog. After OK it is
            // true, and after the undo it must be false. A record taken from the previewed layer
            // would hold true and bring that back instead.
            dialog->draftCheck->setChecked(true);
            dialog->accept();
        });
        m_list->openLayerDialog(index);
        ASSERT_EQ(before + 1, records()) << c.typed;
        EXPECT_EQ(vask::UNDO_LAYER_PROP, last().kind);
        // A property step carries an empty caption and is told apart by its kind, whereas the text
        // and 3D steps below are checked by their captions.
        EXPECT_EQ("", last().caption);
        EXPECT_EQ(std::u16string(c.name), grey.GetName());
        EXPECT_TRUE(grey.IsDraft());
        EXPECT_EQ(colour, grey.GetColor());
        EXPECT_TRUE(doc()->IsModified());
        undoOnce();
        EXPECT_EQ(u"Tones", grey.GetName());
        EXPECT_FALSE(grey.IsDraft());
    }
}

TEST_F(LayerEditorDispatchTest, TheFrameCountIsAppliedToTopLevelLayersOfAnAnimationOnly)
{
    // The dialog tries to set 7 frames in each case. Only a top-level layer in an animation takes
    // it; the other two keep the 1 they were given before the dialog opened.
    const struct {
        bool animation;
        bool inFolder;
        int frames;
    } cases[] = {{true, false, 7}, {false, false, 1}, {true, true, 1}};
    for (const auto& c : cases) {
        SetUp();
        const int folder = addLayer(6);
        const int index = addLayer(4);
        layer(index).SetFrameNum(1);
        if (c.inFolder) {
            // The parent is given by id, and the indices are brought up to date before the dialog
            // opens, so that the layer already counts as inside the folder when the frames row is
            // decided.
            layer(index).SetParentId(layer(folder).GetId());
            doc()->UpdateParentIndices();
        }
        doc()->GetAnime()->SetEnabled(c.animation);
        answerModal<DialogLayerProp>([&c](DialogLayerProp* dialog) {
            // The frames row exists only where the count applies.
            EXPECT_EQ(c.animation && !c.inFolder, dialog->frameSpin != nullptr);
            // In the third case animation is on but the layer is in a folder, so true && !true is
            // false: the spin box is expected to be null, nothing is typed and the count stays 1.
            // The check also keeps the lambda from using the null pointer.
            if (dialog->frameSpin != nullptr)
                dialog->frameSpin->setValue(7);
            dialog->accept();
        });
        m_list->openLayerDialog(index);
        EXPECT_EQ(c.frames, layer(index).GetFrameNum()) << c.animation << c.inFolder;
        doc()->GetAnime()->SetEnabled(false);
    }
}

TEST_F(LayerEditorDispatchTest, AnAcceptedTextLayerIsRenamedToItsFirstLineAndUndoneWithIt)
{
    const int index = addLayer(8);
    vask::CMangaLayer& text = layer(index);
    text.GetText().AddLine(u"Old");
    text.SetName(u"Old");
    text.RenderText();
    const int before = records();
    answerModal<DialogText>([&text](DialogText* dialog) {
        // The preview adds a line to the live text while the dialog is given two lines of its own.
        // Exactly two lines after OK show that the dialog's text replaced the live one, with
        // neither "Old" nor "previewed" left over.
        text.GetText().AddLine(u"previewed");
        dialog->setTextInfo(textOf({u"Hello", u"World"}, 0xFF0000FFu));
        dialog->accept();
    });
    m_list->openLayerDialog(index);
    ASSERT_EQ(before + 1, records());
    EXPECT_EQ("Text", last().caption);
    EXPECT_EQ(u"Hello", layer(index).GetName());
    EXPECT_EQ(2, layer(index).GetText().GetLineCount());
    undoOnce();
    EXPECT_EQ(u"Old", layer(index).GetName());
    // One line, not two: the record must hold the text from before the preview. Had it been taken
    // with "previewed" already added, the undo would bring back two lines. This is an ASSERT
    // because the first line is read next.
    ASSERT_EQ(1, layer(index).GetText().GetLineCount());
    EXPECT_EQ(u"Old", layer(index).GetText().GetFirstLine());

    // Cancelled: the preview is taken back.
    answerModal<DialogText>([this, index](DialogText* dialog) {
        layer(index).GetText().AddLine(u"previewed");
        dialog->reject();
    });
    const int after = records();
    m_list->openLayerDialog(index);
    EXPECT_EQ(after, records());
    EXPECT_EQ(1, layer(index).GetText().GetLineCount());
}

// On a page one pixel tall a text far wider than the page is drawn in a
// part that just fits the work limit; with edges the part cannot be drawn. Accepting such an edit tells the user and leaves the layer's text,
// pixels and name, the history and the modified mark as they were.
TEST_F(LayerEditorDispatchTest, AnAcceptedTextThatCannotBeDrawnIsToldAndChangesNothing)
{
    // Whether the text fits the work limit depends on how wide its lines measure, so the fonts are
    // fixed before anything is drawn.
    ASSERT_TRUE(vask::LoadPinnedFonts());
    closeMainCanvases();
    // Replaces the canvas that SetUp opened. m_canvas has to be assigned again because doc(),
    // undo() and layer() all go through it.
    m_canvas = openMainCanvas(16000, 1);
    const int index = addLayer(8);
    vask::CMangaLayer& text = layer(index);
    vask::CTextInfo& info = text.GetText().GetTextObject();
    vask::AddLongLines(info, vask::kLongLineRepeats);
    ASSERT_TRUE(text.RenderText());
    // Confirms the starting point: without edges the text can be drawn, though only in part. A
    // later refusal is then due to the edges and not to the long lines alone.
    ASSERT_TRUE(text.GetText().m_partial);
    text.SetName(u"wide");
    // Building the layer may have marked the document modified. Clearing the mark here makes the
    // later IsModified check speak of the dialog's edit alone.
    doc()->ClearModified();
    const std::string unchanged = vask::Fingerprint(*doc());
    // A copy, not a reference, so it still holds the old line count and drawn part for comparison
    // once the edit has been through the live layer.
    const vask::CLayerText record = text.GetText();
    const int before = records();
    const vask::CTextInfo edged = withWideEdges(info);
    bool refused = false;
    MessageBoxesAnswered boxes;
    answerModal<DialogText>([&](DialogText* dialog) {
        dialog->setTextInfo(edged);
        // The dialog's text is tried on a separate copy of the layer, so the live one is untouched
        // when OK is given. The trial reads the text back from the dialog, which proves that what
        // the dialog hands over is itself undrawable. refused starts false, so the ASSERT also
        // fails if no dialog opened.
        vask::CMangaLayer trial;
        trial.CopyFrom(text, doc());
        dialog->getTextInfo(trial.GetText());
        refused = !trial.RenderText();
        dialog->accept();
    });
    m_list->openLayerDialog(index);
    ASSERT_TRUE(refused) << "the dialog's text must be one the layer cannot draw";
    // Comparing the whole list means exactly one message box is allowed. It must name the layer as
    // well as give the reason.
    EXPECT_EQ(QStringList{textFile(36) + QStringLiteral("\n\nwide, ")}, boxes.m_texts);
    EXPECT_EQ(before, records());
    EXPECT_EQ(unchanged, vask::Fingerprint(*doc()));
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(0, layer(index).GetText().m_edgePixel[0]);
    EXPECT_EQ(record.GetLineCount(), layer(index).GetText().GetLineCount());
    EXPECT_EQ(record.m_drawnPart, layer(index).GetText().m_drawnPart);
}

// The same for a text object: an edit whose text the object cannot draw
// (its edges beyond the work limit) is told, and the object keeps its
// text, its picture and its colour, nothing recorded, the document clean.
TEST_F(LayerEditorDispatchTest, AnAcceptedTextObjectThatCannotBeDrawnIsToldAndChangesNothing)
{
    ASSERT_TRUE(vask::LoadPinnedFonts());
    closeMainCanvases();
    m_canvas = openMainCanvas(16000, 1);
    const int index = addLayer(7);
    layer(index).SetName(u"wide");
    // With -1 the object goes to the end of the list. Here the list was empty, so it is object 0,
    // the index given to editVectorText below.
    vask::CVectorObject* object = doc()->InsertVectorObject(&layer(index), -1);
    object->SetText(u"caption");
    object->GetTextInfo() = textOf({u"Note"}, 0xFF102030u);
    vask::AddLongLines(object->GetTextInfo(), vask::kLongLineRepeats);
    ASSERT_TRUE(object->RenderText());
    doc()->ClearModified();
    const std::string unchanged = vask::Fingerprint(*doc());
    const int before = records();
    const vask::CTextInfo edged = withWideEdges(object->GetTextInfo());
    bool refused = false;
    MessageBoxesAnswered boxes;
    answerModal<DialogText>([&](DialogText* dialog) {
        dialog->setTextInfo(edged);
        vask::CTextInfo trial = object->GetTextInfo();
        dialog->getTextInfo(trial);
        // Here the trial runs on the object itself, so its text must be saved before the trial
        // text is assigned. Afterwards the text is put back and drawn again; otherwise the object
        // would enter OK with the trial text and the checks below would not be measuring the edit.
        vask::CTextInfo kept = object->GetTextInfo();
        object->GetTextInfo() = trial;
        refused = !object->RenderText();
        object->GetTextInfo() = kept;
        object->RenderText();
        dialog->accept();
    });
    m_list->editVectorText(index, 0);
    ASSERT_TRUE(refused) << "the dialog's text must be one the object cannot draw";
    EXPECT_EQ(QStringList{textFile(36) + QStringLiteral("\n\nwide, ")}, boxes.m_texts);
    EXPECT_EQ(before, records());
    EXPECT_EQ(unchanged, vask::Fingerprint(*doc()));
    EXPECT_FALSE(doc()->IsModified());
    EXPECT_EQ(0, object->GetTextInfo().m_edgePixel[0]);
}

// At 2400 dpi the text editors of a text layer and of a text object refuse
// 1024 pt, 34133 pixels, more than the 19997 a text is drawn at: OK waits
// and the size warning names the size; a dialog that ends accepted all the
// same keeps the old text, records nothing and names the layer with the
// size, never drawing the text smaller.
TEST_F(LayerEditorDispatchTest, AnEditToASizeTheResolutionCannotDrawIsRefusedAndNamedWithIt)
{
    ASSERT_TRUE(vask::LoadPinnedFonts());
    // A point is 1/72 inch, so 1024 pt at 2400 dpi is 1024 * 2400 / 72 = 34133.3, shown as 34133
    // in the messages.
    doc()->SetDpi(2400);
    const int textIndex = addLayer(8);
    layer(textIndex).GetText().AddLine(u"Old");
    layer(textIndex).SetName(u"title");
    ASSERT_TRUE(layer(textIndex).RenderText());
    const int vectorIndex = addLayer(7);
    layer(vectorIndex).SetName(u"captions");
    vask::CVectorObject* object = doc()->InsertVectorObject(&layer(vectorIndex), -1);
    object->SetText(u"caption");
    object->GetTextInfo() = textOf({u"Note"}, 0xFF102030u);
    ASSERT_TRUE(object->RenderText());
    doc()->ClearModified();
    // One fingerprint serves both passes. It is taken after both layers are built, and since a
    // refused edit must change nothing, the second pass has to match it as well.
    const std::string unchanged = vask::Fingerprint(*doc());
    const int before = records();
    // A temporary dialog is made just to read the size it starts with. This has to happen before
    // the loop types 1024, as the end of the test puts this size back.
    const QString startSize = DialogText().sizeCombo->currentText();
    for (const bool onObject : {false, true}) {
        SCOPED_TRACE(onObject ? "text object" : "text layer");
        bool okEnabled = true;
        QString warning;
        MessageBoxesAnswered boxes;
        answerModal<DialogText>([&](DialogText* dialog) {
            // The unit is chosen before the size is typed, so that 1024 is taken as points
            // whatever unit the dialog started with.
            dialog->unitCombo->setCurrentIndex(0);
            dialog->sizeCombo->setEditText(QStringLiteral("1024"));
            okEnabled = dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
            warning = dialog->sizeWarningLabel->isHidden() ? QString() : dialog->sizeWarningLabel->text();
            // Calling accept directly gets past the disabled OK button. That reaches the second
            // check, made after the dialog has ended, which reports the refusal in a message box.
            dialog->accept();
        });
        if (onObject)
            m_list->editVectorText(vectorIndex, 0);
        else
            m_list->openLayerDialog(textIndex);
        EXPECT_FALSE(okEnabled);
        EXPECT_EQ(textTextEdit(41).arg("1024", "pt", "34133", "2400", "19997"), warning);
        const QString name = onObject ? QStringLiteral("captions") : QStringLiteral("title");
        EXPECT_EQ(QStringList{textFile(39).arg(19997) + QStringLiteral("\n\n") +
                              textFile(40).arg(name, "1024", "pt", "34133", "2400")},
                  boxes.m_texts);
        EXPECT_EQ(before, records());
        EXPECT_EQ(unchanged, vask::Fingerprint(*doc()));
        EXPECT_FALSE(doc()->IsModified());
    }
    // The next texts start from the size the dialog held and stored before.
    DialogText().sizeCombo->setEditText(startSize);
    DialogText::saveSettings();
}

// A text layer or text object edited down to line breaks and white space
// cannot be accepted, and a dialog that ends accepted all the same changes
// nothing: the old text stays and nothing is recorded.
TEST_F(LayerEditorDispatchTest, AnEditWithoutAVisibleLineKeepsTheOldText)
{
    const int textIndex = addLayer(8);
    layer(textIndex).GetText().AddLine(u"Old");
    layer(textIndex).SetName(u"Old");
    layer(textIndex).RenderText();
    const int vectorIndex = addLayer(7);
    vask::CVectorObject* object = doc()->InsertVectorObject(&layer(vectorIndex), -1);
    object->SetText(u"caption");
    object->GetTextInfo() = textOf({u"Note"}, 0xFF102030u);
    object->RenderText();
    doc()->ClearModified();
    const std::string unchanged = vask::Fingerprint(*doc());
    const int before = records();
    for (const bool onObject : {false, true}) {
        bool okEnabled = true;
        // Kept as a named object, unlike the other answers, so that m_shown can be asked
        // afterwards. Without that check, a dialog that never opened would also leave the text and
        // the history unchanged.
        const DialogAnswer<DialogText> answer([&okEnabled](DialogText* dialog) {
            // Three lines: an empty one, a space and a tab. The text is not empty, yet no line has
            // anything visible.
            dialog->textEdit->setPlainText(QStringLiteral("\n \n\t"));
            okEnabled = dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
            dialog->accept();
        });
        if (onObject)
            m_list->editVectorText(vectorIndex, 0);
        else
            m_list->openLayerDialog(textIndex);
        ASSERT_TRUE(answer.m_shown) << onObject;
        EXPECT_FALSE(okEnabled) << onObject;
        EXPECT_EQ(before, records()) << onObject;
        EXPECT_EQ(unchanged, vask::Fingerprint(*doc())) << onObject;
        EXPECT_FALSE(doc()->IsModified()) << onObject;
    }
}

TEST_F(LayerEditorDispatchTest, OnlyAnAccepted3DEditOfTheCurrentObjectIsRecorded)
{
    const int index = addLayer(7);
    vask::CVectorList& objects = layer(index).GetVectorList();
    doc()->InsertVectorObject(&layer(index), -1)->SetRect(0, 0, 10, 10);
    doc()->InsertVectorObject(&layer(index), -1)->Set3D(u"scene");
    const int before = records();
    // A rectangle current: no editor opens.
    objects.Select(0);
    m_list->openLayerDialog(index);
    EXPECT_EQ(before, records());

    objects.Select(1);
    answerModal<Dialog3D>([](Dialog3D* dialog) { dialog->reject(); });
    m_list->openLayerDialog(index);
    EXPECT_EQ(before, records());
    // The dialog is accepted without a change to the scene, and one step is still recorded:
    // accepting is enough.
    answerModal<Dialog3D>([](Dialog3D* dialog) { dialog->accept(); });
    m_list->openLayerDialog(index);
    ASSERT_EQ(before + 1, records());
    EXPECT_EQ("Vector(3D)", last().caption);
    // The step names its target by position: the layer's index first, then the object's index in
    // that layer. The 3D object was inserted second, so its index is 1.
    EXPECT_EQ(index, last().iparam[0]);
    EXPECT_EQ(1, last().iparam[1]);
}

TEST_F(LayerEditorDispatchTest, ATextObjectsEditIsOneStepAndItsCancelRestoresTextAndColour)
{
    const int index = addLayer(7);
    vask::CVectorObject* object = doc()->InsertVectorObject(&layer(index), -1);
    object->SetText(u"caption");
    object->GetTextInfo() = textOf({u"Old"}, 0xFF102030u);
    // The object and its text each hold a colour. They start equal here so that the checks can
    // tell whether a cancel restores both and whether an accepted edit brings the object's colour
    // into line with the text's.
    object->m_prop.m_color = 0xFF102030u;
    object->m_prop.m_aa = true;
    object->RenderText();
    const int before = records();

    answerModal<DialogText>([object](DialogText* dialog) {
        object->m_prop.m_color = 0xFFFF0000u;
        object->GetTextInfo() = textOf({u"previewed"}, 0xFFFF0000u);
        dialog->reject();
    });
    m_list->editVectorText(index, 0);
    EXPECT_EQ(before, records());
    EXPECT_EQ(u"Old", object->GetTextInfo().GetFirstLine());
    EXPECT_EQ(0xFF102030u, object->m_prop.m_color);
    EXPECT_EQ(0xFF102030u, object->GetTextInfo().m_color);

    answerModal<DialogText>([object](DialogText* dialog) {
        // Only the object's colour is previewed, and it differs from the colour given to the
        // dialog. After OK the object must have the dialog's 0xFF0000FF, and after the undo
        // 0xFF102030, never the previewed value.
        object->m_prop.m_color = 0xFFFF0000u;
        dialog->setTextInfo(textOf({u"New"}, 0xFF0000FFu));
        dialog->accept();
    });
    m_list->editVectorText(index, 0);
    ASSERT_EQ(before + 1, records());
    EXPECT_EQ("Text", last().caption);
    EXPECT_EQ(u"New", object->GetTextInfo().GetFirstLine());
    EXPECT_EQ(0xFF0000FFu, object->m_prop.m_color);
    undoOnce();
    // The object is fetched again by layer and index, so the checks do not rely on the earlier
    // pointer outliving the undo.
    const vask::CVectorObject* restored = layer(index).GetVectorList().GetItem(0);
    EXPECT_EQ(u"Old", restored->GetTextInfo().GetFirstLine());
    EXPECT_EQ(0xFF102030u, restored->m_prop.m_color);

    // Not a text object, or no object: nothing opens.
    layer(index).GetVectorList().GetItem(0)->SetRect(0, 0, 4, 4);
    m_list->editVectorText(index, 0);
    m_list->editVectorText(index, 5);
    EXPECT_EQ(before + 1, records());
}

// A text far larger than sixteen 200 x 150 pages.
vask::CTextInfo hugeText()
{
    vask::CTextInfo text;
    vask::AddLongLines(text, vask::kLongLineRepeats);
    text.m_color = 0xFF0000FFu;
    return text;
}

// The drawn pixels of the 200 x 150 page in a bitmap at (x, y) and a digest of them.
template <class TTile>
std::pair<int, uint64_t> pagePixels(const TTile& image, int x, int y)
{
    int drawn = 0;
    uint64_t digest = 1469598103934665603ull;
    for (int py = 0; py < 150; ++py)
        for (int px = 0; px < 200; ++px) {
            // Turns a page position into a bitmap position. With the bitmap at x = -50, page
            // column 0 reads bitmap column 50. Positions may fall outside the bitmap, so this
            // relies on GetPixel giving 0 there.
            const uint32_t v = image.GetPixel(px - x, py - y).m_v;
            drawn += v != 0;
            // Multiplying after each pixel makes the result depend on order, so the same pixels in
            // other places give another digest, which the count alone would miss. The unsigned
            // product simply wraps around.
            digest = (digest ^ v) * 1099511628211ull;
        }
    return {drawn, digest};
}

// A text far larger than the page, given in the text dialog, is drawn in its
// part on the page at the OK, and again at each Undo and Redo: text objects
// and text layers alike.
TEST_F(LayerEditorDispatchTest, AHugeTextIsDrawnOnThePageAtOkUndoAndRedo)
{
    const int vectors = addLayer(7);
    vask::CVectorObject* object = doc()->InsertVectorObject(&layer(vectors), -1);
    object->SetText(u"caption");
    object->GetTextInfo() = textOf({u"Old"}, 0xFF102030u);
    object->m_prop.m_aa = true;
    object->RenderText();
    const auto before = pagePixels(object->m_image32, 0, 0);
    answerModal<DialogText>([](DialogText* dialog) {
        dialog->setTextInfo(hugeText());
        dialog->accept();
    });
    m_list->editVectorText(vectors, 0);
    const vask::CVectorObject* edited = layer(vectors).GetVectorList().GetItem(0);
    ASSERT_TRUE(edited->IsTextPartial());
    const auto after = pagePixels(edited->m_image32, edited->GetX(), edited->GetY());
    // The page has 200 * 150 = 30000 pixels. Asking for more than 1000 rules out an empty picture
    // or a stray mark without tying the test to an exact drawing.
    EXPECT_GT(after.first, 1000);
    undoOnce();
    const vask::CVectorObject* undone = layer(vectors).GetVectorList().GetItem(0);
    EXPECT_FALSE(undone->IsTextPartial());
    // The first reading was taken at (0, 0) and this one at the object's own position, so they
    // match only if both the picture and its place on the page are back.
    EXPECT_EQ(before, pagePixels(undone->m_image32, undone->GetX(), undone->GetY()));
    // A result above 0 is required before going on, so that the checks below look at a redone edit
    // and not at the undone state.
    ASSERT_GT(vask::RedoStep(doc(), m_canvas->mangaCanvas()->GetView(), undo(), nullptr), 0);
    const vask::CVectorObject* redone = layer(vectors).GetVectorList().GetItem(0);
    EXPECT_TRUE(redone->IsTextPartial());
    EXPECT_EQ(after, pagePixels(redone->m_image32, redone->GetX(), redone->GetY()));

    const int index = addLayer(8);
    layer(index).GetText().AddLine(u"Old");
    layer(index).RenderText();
    // For the text layer the bitmap is read at (0, 0) in every state, whereas the object's was
    // read at the object's position.
    const auto old = pagePixels(layer(index).m_image32, 0, 0);
    answerModal<DialogText>([](DialogText* dialog) {
        dialog->setTextInfo(hugeText());
        dialog->accept();
    });
    m_list->openLayerDialog(index);
    ASSERT_TRUE(layer(index).GetText().m_partial);
    const auto drawn = pagePixels(layer(index).m_image32, 0, 0);
    EXPECT_GT(drawn.first, 1000);
    undoOnce();
    EXPECT_FALSE(layer(index).GetText().m_partial);
    EXPECT_EQ(old, pagePixels(layer(index).m_image32, 0, 0));
    ASSERT_GT(vask::RedoStep(doc(), m_canvas->mangaCanvas()->GetView(), undo(), nullptr), 0);
    EXPECT_TRUE(layer(index).GetText().m_partial);
    EXPECT_EQ(drawn, pagePixels(layer(index).m_image32, 0, 0));
}

TEST_F(LayerEditorDispatchTest, TheLayerPropertyCommandEditsTheCurrentLayer)
{
    const int index = addLayer(1);
    layer(index).SetName(u"Lines");
    QString shown;
    answerModal<DialogLayerProp>([&shown](DialogLayerProp* dialog) {
        shown = dialog->nameEdit->text();
        dialog->reject();
    });
    // The command is given no index, so it has to find the current layer itself; addLayer made the
    // new one current. The name seen in the dialog shows which layer it picked.
    EXPECT_TRUE(runWindowCommand("onLayerPropDialog"));
    EXPECT_EQ(QStringLiteral("Lines"), shown);

    // Without a canvas nothing opens.
    closeMainCanvases();
    // The command is expected to return true here too, so its result does not tell whether a
    // dialog opened. doc() and layer() must not be used from here on, since the canvas they go
    // through is closed.
    EXPECT_TRUE(runWindowCommand("onLayerPropDialog"));
}

} // namespace
