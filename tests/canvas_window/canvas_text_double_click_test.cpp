// The text tool on the canvas: a double click opens the text editor of the
// text object or text layer under the pointer; a click away from any text
// places a new text layer.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/engine/canvas_thread.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/text_render/text_info.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/tool_input.h"
#include "_manga/brush/tool_state.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_xml.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_apply.h"
#include "canvas_window/dialog_text.h"
#include "tests/support/answer_modal.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/long_text_lines.h"
#include "tests/support/wait_until.h"
#include "text/text_tables.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class CanvasTextDoubleClickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_canvas = openPlacedMainCanvas(200, 150);
        // Through the main window, as its tool bar does: a window that
        // becomes active again takes the tool the main window shows.
        EXPECT_TRUE(runWindowCommand("setTextTool"));
    }
    void TearDown() override
    {
        EXPECT_TRUE(runWindowCommand("setBrushTool"));
        closeMainCanvases();
    }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }
    vask::CMangaEdit* edit() const { return m_canvas->mangaCanvas()->GetEdit(); }
    int records() const { return edit()->GetUndo()->m_index; }

    // A new layer of the kind on top of the stack; its index. The current
    // layer stays where it was.
    int addLayer(int kind)
    {
        vask::CMangaLayer* layer = doc()->InsertLayer(-1);
        layer->Init(kind, doc()->GetWidth(), doc()->GetHeight(), doc());
        layer->SetId(doc()->GetNewLayerId());
        doc()->UpdateParentIndices();
        return doc()->GetLayerCount() - 1;
    }
    // A text layer showing "Hello"; its text box.
    vask::TRect addTextLayer()
    {
        vask::CMangaLayer* layer = doc()->GetLayer(addLayer(8));
        layer->GetText().AddLine(u"Hello");
        layer->RenderText();
        return layer->GetDetailRect();
    }
    static QPoint centreOf(const vask::TRect& box) { return QPoint(box.x + box.w / 2, box.y + box.h / 2); }
    // A vector layer holding a rectangle and a text object "Note" at (x, y);
    // the text object's box.
    vask::TRect addTextObject(int& layerIndex, int x, int y)
    {
        layerIndex = addLayer(7);
        vask::CMangaLayer* layer = doc()->GetLayer(layerIndex);
        doc()->InsertVectorObject(layer, -1)->SetRect(0, 0, 10, 10);
        vask::CVectorObject* object = doc()->InsertVectorObject(layer, -1);
        object->SetText(u"Note");
        object->GetTextInfo().AddLine(u"Note");
        object->SetPosition(x, y);
        object->RenderText();
        return object->GetBoundingRect();
    }

    // The first line of the text the next text editor shows; it is cancelled.
    void answerTextEditor(QString& shown)
    {
        answerModal<DialogText>([&shown](DialogText* dialog) {
            vask::CTextInfo text;
            dialog->getTextInfo(text);
            shown = QString::fromStdU16String(text.GetFirstLine());
            dialog->reject();
        });
    }

    // The pointer moved to the document point, then a left double click there.
    void doubleClickAt(const QPoint& docPoint)
    {
        double vx = 0.0;
        double vy = 0.0;
        m_canvas->mangaCanvas()->GetView()->CanvasToView(docPoint.x(), docPoint.y(), vx, vy);
        edit()->UpdatePointer(vx, vy, false);
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(vx, vy), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(m_canvas, &click);
    }

    // A left click of the text tool at the document point: press and
    // release. The tool is chosen again first: the main window's deferred
    // start (panels restored, the brush tool chosen) may still be pending
    // when the first test of the process runs.
    void clickAt(const QPoint& docPoint)
    {
        EXPECT_TRUE(runWindowCommand("setTextTool"));
        double vx = 0.0;
        double vy = 0.0;
        m_canvas->mangaCanvas()->GetView()->CanvasToView(docPoint.x(), docPoint.y(), vx, vy);
        edit()->UpdatePointer(vx, vy, false);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(vx, vy), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(m_canvas, &event);
            // The canvas thread takes the press; the release reads where it was.
            waitForCanvasThread();
        }
    }

    void waitForCanvasThread()
    {
        vask::VornelCanvasThread* thread = m_canvas->canvasThread;
        EXPECT_TRUE(vask::WaitUntil([thread] {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            return !thread->IsBusy();
        }));
    }

    WidgetCanvas* m_canvas = nullptr;
};

// A text layer's pixels, row by row, after its size; every clear pixel as
// 0 (a file keeps no colour under alpha 0).
std::vector<uint32_t> pixelsOf(const vask::CImageTile32& image)
{
    std::vector<uint32_t> pixels{static_cast<uint32_t>(image.m_width), static_cast<uint32_t>(image.m_height)};
    for (int32_t y = 0; y < image.m_height; ++y) {
        for (int32_t x = 0; x < image.m_width; ++x) {
            const uint32_t v = image.GetPixel(x, y).m_v;
            pixels.push_back((v >> 24) == 0 ? 0u : v);
        }
    }
    return pixels;
}

// The text layer's pixels are the record's own drawing of itself.
void expectDrawnAsTheRecordDrawsIt(vask::CMangaLayer& layer, const char* step)
{
    vask::CImage32 drawn;
    layer.GetText().Render32(drawn, 350);
    EXPECT_EQ(pixelsOf(vask::CImageTile32(drawn)), pixelsOf(layer.m_image32)) << step;
}

TEST_F(CanvasTextDoubleClickTest, AClickAwayFromTextPlacesANewTextLayer)
{
    for (const bool accept : {false, true}) {
        const int layers = doc()->GetLayerCount();
        const int current = doc()->GetCurrentIndex();
        const int before = records();
        answerModal<DialogText>([accept](DialogText* dialog) {
            QTest::keyClicks(dialog->textEdit, QStringLiteral("caption"));
            if (accept)
                dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
            else
                dialog->reject();
        });
        clickAt(QPoint(40, 30));
        if (!accept) {
            EXPECT_EQ(layers, doc()->GetLayerCount());
            EXPECT_EQ(current, doc()->GetCurrentIndex());
            EXPECT_EQ(before, records());
            continue;
        }
        ASSERT_EQ(layers + 1, doc()->GetLayerCount());
        vask::CMangaLayer* layer = doc()->GetLayer(doc()->GetCurrentIndex());
        EXPECT_TRUE(layer->IsText());
        EXPECT_EQ(u"caption", layer->GetName());
        EXPECT_EQ(40, layer->GetText().GetOfsX());
        EXPECT_EQ(30, layer->GetText().GetOfsY());
        ASSERT_EQ(before + 1, records());
        EXPECT_EQ("Layer (Add Text)", edit()->GetUndo()->GetRecord(records() - 1)->caption);
    }
}

// A new text that cannot be drawn goes as on Cancel, and the user is told:
// on a page one pixel tall a text far wider than the page, placed over it,
// needs for its part with edges more work than the page allows. The text
// keeps the dialog's font and size, which the next texts start from.
TEST_F(CanvasTextDoubleClickTest, ANewTextThatCannotBeDrawnIsToldAndLeavesNoLayer)
{
    EXPECT_TRUE(runWindowCommand("setBrushTool"));
    closeMainCanvases();
    m_canvas = openPlacedMainCanvas(16000, 1);
    EXPECT_TRUE(runWindowCommand("setTextTool"));
    vask::CTextInfo longText;
    vask::AddLongLines(longText, vask::kLongLineRepeats);
    const int layers = doc()->GetLayerCount();
    const int current = doc()->GetCurrentIndex();
    const int before = records();
    bool refused = false;
    MessageBoxesAnswered boxes;
    answerModal<DialogText>([&](DialogText* dialog) {
        vask::CTextInfo text;
        dialog->getTextInfo(text);
        text.m_lines = longText.m_lines;
        text.m_edgePixel[0] = 32;
        text.m_edgePixel[1] = 32;
        dialog->setTextInfo(text);
        vask::CMangaLayer trial;
        trial.CopyFrom(*doc()->GetLayer(doc()->GetCurrentIndex()), doc());
        dialog->getTextInfo(trial.GetText());
        refused = !trial.RenderText();
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    clickAt(QPoint(-300, -300));
    ASSERT_TRUE(refused) << "the dialog's text must be one the layer cannot draw";
    EXPECT_EQ(QStringList{textFile(36) + QStringLiteral("\n\n") +
                          QString::fromStdU16String(longText.GetFirstLine()) + QStringLiteral(", ")},
              boxes.m_texts);
    EXPECT_EQ(layers, doc()->GetLayerCount());
    EXPECT_EQ(current, doc()->GetCurrentIndex());
    EXPECT_EQ(before, records());
}

// On a page of 2400 dpi the text tool's dialog refuses 1024 pt (34133
// pixels, more than the 19997 a text is drawn at), naming the size under
// its size row; a dialog that ends accepted all the same goes as on Cancel,
// and the user is told the size, never shown the text smaller.
TEST_F(CanvasTextDoubleClickTest, ANewTextOfASizeThePageCannotDrawIsRefusedWithItsSize)
{
    EXPECT_TRUE(runWindowCommand("setTextTool"));
    doc()->SetDpi(2400);
    const int layers = doc()->GetLayerCount();
    const int before = records();
    bool okEnabled = true;
    QString warning;
    QString startSize;
    MessageBoxesAnswered boxes;
    answerModal<DialogText>([&](DialogText* dialog) {
        startSize = dialog->sizeCombo->currentText();
        dialog->textEdit->setPlainText(QStringLiteral("BOOM"));
        dialog->unitCombo->setCurrentIndex(0);
        dialog->sizeCombo->setEditText(QStringLiteral("1024"));
        okEnabled = dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
        warning = dialog->sizeWarningLabel->isHidden() ? QString() : dialog->sizeWarningLabel->text();
        dialog->accept();
    });
    clickAt(QPoint(-300, -300));
    EXPECT_FALSE(okEnabled);
    EXPECT_EQ(textTextEdit(41).arg("1024", "pt", "34133", "2400", "19997"), warning);
    EXPECT_EQ(QStringList{textFile(39).arg(19997) + QStringLiteral("\n\n") +
                          textFile(40).arg("BOOM", "1024", "pt", "34133", "2400")},
              boxes.m_texts);
    EXPECT_EQ(layers, doc()->GetLayerCount());
    EXPECT_EQ(before, records());
    // The next texts start from the size the dialog last held and stored.
    DialogText().sizeCombo->setEditText(startSize);
    DialogText::saveSettings();
}

// A line wider than the 20000-pixel box a text is drawn in is refused as a
// size is: the dialog names the box the text needs under its size row, and
// one accepted all the same goes as on Cancel, the user told the box, never
// shown the text cut at its edge.
TEST_F(CanvasTextDoubleClickTest, ANewTextWiderThanTheBoxIsRefusedWithTheBoxItNeeds)
{
    EXPECT_TRUE(runWindowCommand("setTextTool"));
    const int layers = doc()->GetLayerCount();
    const int before = records();
    const QString line(800, QLatin1Char('W'));
    bool okEnabled = true;
    QString warning;
    QString startSize;
    vask::TTextSizeRefusal refusal;
    MessageBoxesAnswered boxes;
    answerModal<DialogText>([&](DialogText* dialog) {
        startSize = dialog->sizeCombo->currentText();
        dialog->unitCombo->setCurrentIndex(1);
        dialog->sizeCombo->setEditText(QStringLiteral("100"));
        dialog->textEdit->setPlainText(line);
        okEnabled = dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
        warning = dialog->sizeWarningLabel->isHidden() ? QString() : dialog->sizeWarningLabel->text();
        vask::CTextInfo shown;
        dialog->getTextInfo(shown);
        refusal = shown.GetSizeRefusal(vask::WString(), doc()->GetDpi());
        dialog->accept();
    });
    clickAt(QPoint(-300, -300));
    EXPECT_FALSE(okEnabled);
    ASSERT_GT(refusal.m_boxWidth, 20000);
    EXPECT_EQ(refusal.m_boxHeight, 100);
    const QString width = QString::number(refusal.m_boxWidth);
    const QString dpi = QString::number(doc()->GetDpi());
    EXPECT_EQ(textTextEdit(42).arg(width, "100", dpi, "20000"), warning);
    EXPECT_EQ(QStringList{textFile(41).arg(20000) + QStringLiteral("\n\n") + textFile(42).arg(line, width, "100", dpi)},
              boxes.m_texts);
    EXPECT_EQ(layers, doc()->GetLayerCount());
    EXPECT_EQ(before, records());
    DialogText().sizeCombo->setEditText(startSize);
    DialogText::saveSettings();
}

// A text of nothing but line breaks and white space cannot be accepted;
// should the dialog end accepted all the same, the new layer goes as on
// Cancel. The history, which names layers by their place in the stack,
// then still matches: undoing an edit of the layer above the new text's
// place gives back exactly that layer.
TEST_F(CanvasTextDoubleClickTest, ATextWithoutAVisibleLineLeavesTheStackAndHistoryAsTheyWere)
{
    const int above = addLayer(4);
    doc()->SetCurrentLayer(0);
    const std::string unpainted = vask::Fingerprint(*doc());
    vask::CMangaLayer* upper = doc()->GetLayer(above);
    ASSERT_TRUE(edit()->GetUndo()->PushLayer(*upper, above, "Paint"));
    upper->m_image32.FillRect(0, 0, 50, 50, vask::TPixel32{0xFF2040C0u});
    upper->UpdateAll();
    doc()->ClearModified();
    const std::string painted = vask::Fingerprint(*doc());
    const int before = records();
    int x = 40;
    for (const char* typed : {"\n\n", " \n\t\n\u3000"}) {
        bool okEnabled = true;
        const DialogAnswer<DialogText> answer([&okEnabled, typed](DialogText* dialog) {
            dialog->textEdit->setPlainText(QString::fromUtf8(typed));
            okEnabled = dialog->buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
            dialog->accept();
        });
        clickAt(QPoint(x, 30));
        x += 60;
        ASSERT_TRUE(answer.m_shown) << typed;
        EXPECT_FALSE(okEnabled) << typed;
        EXPECT_EQ(painted, vask::Fingerprint(*doc())) << typed;
        EXPECT_EQ(before, records()) << typed;
        EXPECT_FALSE(doc()->IsModified()) << typed;
    }
    m_canvas->mangaCanvas()->Undo();
    EXPECT_EQ(unpainted, vask::Fingerprint(*doc()));
}

// "Vertical" lays a text out in columns; the next new text starts in the
// direction of the last accepted one; an edit turns it back, and the file
// keeps each direction.
TEST_F(CanvasTextDoubleClickTest, AVerticalTextIsPlacedTurnedBackAndKeptByTheFile)
{
    CWindowHost* window = theWindowHost();
    window->setTextVertical(false);
    bool startedVertical = true;
    answerModal<DialogText>([&startedVertical](DialogText* dialog) {
        startedVertical = dialog->verticalCheck->isChecked();
        dialog->verticalCheck->click();
        QTest::keyClicks(dialog->textEdit, QStringLiteral("ABCD"));
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    clickAt(QPoint(40, 30));
    EXPECT_FALSE(startedVertical);
    const int index = doc()->GetCurrentIndex();
    vask::CMangaLayer* layer = doc()->GetLayer(index);
    ASSERT_TRUE(layer->IsText());
    EXPECT_TRUE(layer->GetText().m_column);
    EXPECT_EQ(u'@', layer->GetText().m_fontName.at(0));
    EXPECT_TRUE(window->isTextVertical());
    EXPECT_GT(layer->m_image32.m_height, layer->m_image32.m_width);
    expectDrawnAsTheRecordDrawsIt(*layer, "placed");
    const vask::TRect verticalBox = layer->GetDetailRect();

    QTemporaryDir folder;
    const vask::WString verticalPath = vask::Utf8ToWString(folder.filePath(QStringLiteral("v.kzp")).toStdString());
    vask::TProjectSaveInfo saved;
    ASSERT_TRUE(vask::SaveProject(*doc(), verticalPath, saved));
    const std::vector<uint32_t> verticalPixels = pixelsOf(layer->m_image32);

    // The next new text starts vertical; cancelled.
    answerModal<DialogText>([&startedVertical](DialogText* dialog) {
        startedVertical = dialog->verticalCheck->isChecked();
        dialog->reject();
    });
    clickAt(QPoint(150, 120));
    EXPECT_TRUE(startedVertical);

    bool shownVertical = false;
    answerModal<DialogText>([&shownVertical](DialogText* dialog) {
        shownVertical = dialog->verticalCheck->isChecked();
        dialog->verticalCheck->click();
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    doubleClickAt(centreOf(verticalBox));
    EXPECT_TRUE(shownVertical);
    layer = doc()->GetLayer(index);
    EXPECT_FALSE(layer->GetText().m_column);
    EXPECT_NE(u'@', layer->GetText().m_fontName.at(0));
    EXPECT_GT(layer->m_image32.m_width, layer->m_image32.m_height);
    expectDrawnAsTheRecordDrawsIt(*layer, "turned back");
    const vask::WString uprightPath = vask::Utf8ToWString(folder.filePath(QStringLiteral("h.kzp")).toStdString());
    ASSERT_TRUE(vask::SaveProject(*doc(), uprightPath, saved));
    const std::vector<uint32_t> uprightPixels = pixelsOf(layer->m_image32);

    for (const bool vertical : {true, false}) {
        vask::TDocEnv env;
        vask::CMangaDoc reopened(&env);
        vask::TProjectLoadInfo load;
        load.m_loadPixels = true;
        ASSERT_TRUE(vask::LoadProject(reopened, vertical ? verticalPath : uprightPath, nullptr, load, nullptr));
        vask::CMangaLayer& text = *reopened.GetLayer(index);
        EXPECT_EQ(vertical, text.GetText().m_column) << vertical;
        EXPECT_EQ(vertical ? verticalPixels : uprightPixels, pixelsOf(text.m_image32)) << vertical;
    }
    window->setTextVertical(false);
}

// A full stack has no room for the new text layer: the user is told before
// writing a text that could not be kept, and nothing changes.
TEST_F(CanvasTextDoubleClickTest, AFullStackRefusesANewTextBeforeTheDialog)
{
    while (doc()->CanAddLayer())
        addLayer(1);
    doc()->SetCurrentLayer(0);
    doc()->ClearModified();
    const std::string before = vask::Fingerprint(*doc());
    const int done = records();
    const DialogAnswer<DialogText> answer([](DialogText* dialog) {
        dialog->textEdit->setPlainText(QStringLiteral("lost words"));
        dialog->accept();
    });
    MessageBoxesAnswered boxes;
    clickAt(QPoint(40, 30));
    EXPECT_TRUE(QTest::qWaitFor([&boxes] { return !boxes.m_texts.isEmpty(); }, 30000));
    EXPECT_FALSE(answer.m_shown);
    EXPECT_EQ(1, boxes.m_texts.size());
    EXPECT_EQ(before, vask::Fingerprint(*doc()));
    EXPECT_EQ(done, records());
    EXPECT_FALSE(doc()->IsModified());
}

TEST_F(CanvasTextDoubleClickTest, ATextLayerUnderThePointerOpensInTheTextEditor)
{
    const QPoint centre = centreOf(addTextLayer());
    doc()->SetCurrentLayer(0);
    QString shown;
    answerTextEditor(shown);
    doubleClickAt(centre);
    EXPECT_EQ(QStringLiteral("Hello"), shown);
    EXPECT_EQ(0, records());
}

TEST_F(CanvasTextDoubleClickTest, ATextObjectIsFoundBeforeTheTextLayerAndItsLayerBecomesCurrent)
{
    const vask::TRect layerBox = addTextLayer();
    int vectorIndex = -1;
    const vask::TRect objectBox = addTextObject(vectorIndex, layerBox.x, layerBox.y);
    // A point inside both boxes.
    const int left = std::max(layerBox.x, objectBox.x);
    const int right = std::min(layerBox.x + layerBox.w, objectBox.x + objectBox.w);
    const int top = std::max(layerBox.y, objectBox.y);
    const int bottom = std::min(layerBox.y + layerBox.h, objectBox.y + objectBox.h);
    const QPoint both((left + right) / 2, (top + bottom) / 2);
    ASSERT_TRUE(layerBox.Contains(both.x(), both.y()) && objectBox.Contains(both.x(), both.y()));
    doc()->SetCurrentLayer(0);
    QString shown;
    answerTextEditor(shown);
    doubleClickAt(both);
    EXPECT_EQ(QStringLiteral("Note"), shown);
    EXPECT_EQ(vectorIndex, doc()->GetCurrentIndex());
    EXPECT_EQ(0, records());
}

// The text layer under the pointer need not be current: the editor's live
// preview goes into it, never into the current text layer, whichever way the
// dialog ends.
TEST_F(CanvasTextDoubleClickTest, EditingATextLayerThatIsNotCurrentPreviewsIntoItAndLeavesTheCurrentOneAlone)
{
    for (const bool accept : {true, false}) {
        SetUp();
        const int edited = doc()->GetLayerCount();
        const QPoint centre = centreOf(addTextLayer());
        const int other = addLayer(8);
        vask::CMangaLayer& far = *doc()->GetLayer(other);
        far.GetText().AddLine(u"Far");
        far.GetText().SetOfs(150, 120);
        far.SetName(u"Far");
        far.RenderText();
        ASSERT_FALSE(far.GetDetailRect().Contains(centre.x(), centre.y()));
        doc()->SetCurrentLayer(other);
        const std::string farBefore = vask::PixelPrint(far.m_image32);
        vask::WString previewed;
        answerModal<DialogText>([this, edited, accept, &previewed](DialogText* dialog) {
            dialog->textEdit->setPlainText(QStringLiteral("Changed"));
            dialog->markChangedNow();
            // The dialog's next timer tick previews the change.
            QTest::qWaitFor([&] { return doc()->GetLayer(edited)->GetText().GetFirstLine() == u"Changed"; }, 30000);
            previewed = doc()->GetLayer(edited)->GetText().GetFirstLine();
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        doubleClickAt(centre);
        EXPECT_EQ(u"Changed", previewed) << accept;
        EXPECT_EQ(farBefore, vask::PixelPrint(far.m_image32)) << accept;
        EXPECT_EQ(u"Far", far.GetText().GetFirstLine()) << accept;
        const vask::WString kept = accept ? u"Changed" : u"Hello";
        EXPECT_EQ(kept, doc()->GetLayer(edited)->GetText().GetFirstLine()) << accept;
        EXPECT_EQ(accept ? 1 : 0, records()) << accept;
        EXPECT_EQ(other, doc()->GetCurrentIndex()) << accept;
        if (!accept)
            continue;
        vask::CMangaView* view = m_canvas->mangaCanvas()->GetView();
        vask::UndoStep(doc(), view, edit()->GetUndo(), nullptr);
        EXPECT_EQ(u"Hello", doc()->GetLayer(edited)->GetText().GetFirstLine());
        vask::RedoStep(doc(), view, edit()->GetUndo(), nullptr);
        EXPECT_EQ(u"Changed", doc()->GetLayer(edited)->GetName());
        EXPECT_EQ(u"Far", doc()->GetLayer(other)->GetText().GetFirstLine());
    }
}

// Away from any text, or with another tool, the double click goes on to the
// canvas as a press: no editor opens (it would be left waiting).
TEST_F(CanvasTextDoubleClickTest, NoTextUnderThePointerOrAnotherToolOpensNothing)
{
    const QPoint centre = centreOf(addTextLayer());
    doc()->SetCurrentLayer(0);
    for (const bool textTool : {true, false}) {
        if (!textTool)
            vask::GetMangaEngine()->GetToolState()->SetSelectRectTool();
        const QPoint at = textTool ? QPoint(centre.x(), 145) : centre;
        doubleClickAt(at);
        // The press reached the tool input at the clicked point.
        EXPECT_EQ(at.x(), static_cast<int>(edit()->GetToolInput()->GetPressDocPoint().x)) << textTool;
        EXPECT_EQ(at.y(), static_cast<int>(edit()->GetToolInput()->GetPressDocPoint().y)) << textTool;
        bool committed = false;
        edit()->CancelPress(committed);
    }
}

} // namespace
