// test-program: own (makes its own Qt application object, one per process)
// The text dialog and its font picker, driven through their real widgets:
// loading and writing a text record, the size steps, angle and edges, the
// values remembered between openings and in the settings store, the live
// apply into the current text layer, and the picker's search, rows, preview
// and scrolling.
#include "tests/canvas_window/main_window_canvas.h"

#include "_manga/core/maths.h"
#include "_manga/core/text_encoding.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/vector_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/text_render/font_win32.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/undo/manga_undo.h"
#include "_manga/undo/undo_record.h"
#include "canvas_window/dialog_font.h"
#include "canvas_window/dialog_font_list.h"
#include "canvas_window/dialog_text.h"
#include "canvas_window/dialog_text_color.h"
#include "platform/font_qt.h"

#include "tests/support/answer_modal.h"
#include "tests/support/pinned_fonts.h"
#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimerEvent>
#include <QToolButton>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const double kPi = 3.14159265358979323846;

// The index is the one setFontIndex() takes and fontCombo reports. Names are compared exactly, so
// "IPAGothic" and "@IPAGothic" are two different entries; a name that is not listed gives -1.
int faceIndex(const std::u16string& name)
{
    const std::vector<vask::WString>& names = DialogText::fontNames();
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool okEnabled(DialogText& dialog)
{
    return dialog.buttonBox->button(QDialogButtonBox::Ok)->isEnabled();
}

// One tick of the dialog's live-apply timer.
void tick(DialogText& dialog)
{
    // The event carries the dialog's own timer id and sendEvent() delivers it before returning, so
    // a test need not wait for the real timer. A tick alone does not make a typed change due; the
    // tests call markChangedNow() first for that.
    QTimerEvent event(dialog.applyTimerId());
    QCoreApplication::sendEvent(&dialog, &event);
}

// Gives each test a dialog of its own. The choices remembered between dialogs belong to the
// process, not to the object, so a test that depends on a control's value has to set it first.
class DialogTextTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dialog = std::make_unique<DialogText>(); }
    void TearDown() override
    {
        // The dialog goes before the canvases, since its live apply writes into the current one.
        m_dialog.reset();
        closeMainCanvases();
    }

    // Fills a fresh record, so whatever the dialog leaves alone shows the record's default. Tests
    // of what getTextInfo() preserves pass in a filled record of their own instead.
    vask::CTextInfo written()
    {
        vask::CTextInfo text;
        m_dialog->getTextInfo(text);
        return text;
    }

    std::unique_ptr<DialogText> m_dialog;
};

TEST_F(DialogTextTest, SizeStepsFollowTheUnit)
{
    struct Case {
        int unit;
        const char* before;
        bool plus;
        const char* after;
    };
    const Case cases[] = {
        {0, "10", false, "9.5"},   {0, "1.2", false, "1.0"},  {0, "21", false, "20"},   {0, "20", false, "19.5"},
        {0, "1", false, "1"},      {0, "19", true, "19.5"},   {0, "19.5", true, "20"},  {0, "20.7", true, "21"},
        {0, "1024", true, "1024"}, {1, "10.6", false, "9"},   {1, "1.5", false, "0"},   {1, "10.6", true, "11"},
        {0, "abc", true, "0.5"},   {1, "abc", true, "1"},
    };
    for (const Case& c : cases) {
        // The unit comes first because it decides the step the click takes.
        m_dialog->unitCombo->setCurrentIndex(c.unit);
        m_dialog->sizeCombo->setEditText(QLatin1String(c.before));
        (c.plus ? m_dialog->sizePlusButton : m_dialog->sizeMinusButton)->click();
        // The comparison is of text, not of numbers, so the way the size is written ("1.0" or "1")
        // is checked too.
        EXPECT_EQ(QLatin1String(c.after), m_dialog->sizeCombo->currentText()) << c.unit << c.before << c.plus;
    }
    // Switching the unit keeps the number.
    m_dialog->sizeCombo->setEditText(QStringLiteral("10"));
    m_dialog->unitCombo->setCurrentIndex(0);
    // A key press makes the combo box act as for a user and emit activated, which
    // setCurrentIndex() does not do. It moves the unit from points to pixels without converting
    // the 10.
    QTest::keyClick(m_dialog->unitCombo, Qt::Key_Down);
    const vask::CTextInfo text = written();
    EXPECT_EQ(1, text.m_unit);
    EXPECT_DOUBLE_EQ(10.0, text.m_charSize);
}

// A size box that holds no finite size above 0 leaves the record's size.
TEST_F(DialogTextTest, ASizeThatIsNoNumberKeepsTheRecordsSize)
{
    // "-3" and "0" are numbers but not above 0, and "1e400" lies beyond the range of a double.
    for (const char* typed : {"nan", "inf", "abc", "", "-3", "0", "1e400"}) {
        m_dialog->sizeCombo->setEditText(QLatin1String(typed));
        vask::CTextInfo text;
        // A size that none of the typed texts could give, so finding 12 afterwards shows that the
        // record was left alone.
        text.m_charSize = 12.0;
        m_dialog->getTextInfo(text);
        EXPECT_DOUBLE_EQ(12.0, text.m_charSize) << typed;
    }
    // After the refused texts a usable size is written again.
    m_dialog->sizeCombo->setEditText(QStringLiteral("7.5"));
    EXPECT_DOUBLE_EQ(7.5, written().m_charSize);
}

// The size box takes 0.1 to 1024 in either unit, of which the document's
// resolution draws a text up to a cell of 19997 pixels: all of them at 1200
// dpi, up to 599 pt at 2400 dpi. Another size leaves OK disabled, and the
// line under the size row names it and why (nothing is drawn smaller than
// asked), and so does a size at which the lines need a wider box than a
// text is drawn in (nothing is drawn cut); a size the box takes at the
// resolution, for lines that fit, shows no line.
TEST_F(DialogTextTest, OkWaitsForASizeTheBoxTakesAtTheDocumentsResolution)
{
    // The face and style the lines are measured in, whatever an earlier
    // dialog left for this one.
    ASSERT_TRUE(vask::LoadPinnedFonts());
    m_dialog->setFontIndex(faceIndex(u"DejaVu Sans"));
    m_dialog->verticalCheck->setChecked(false);
    m_dialog->boldCheck->setChecked(false);
    m_dialog->italicCheck->setChecked(false);
    m_dialog->charSpacingSpin->setValue(0);
    m_dialog->lineSpacingSpin->setValue(0);
    m_dialog->textEdit->clear();
    // One narrow letter keeps the text's width well inside the limit, so the cases below turn on
    // the size alone.
    QTest::keyClicks(m_dialog->textEdit, QStringLiteral("I"));
    QAbstractButton* ok = m_dialog->buttonBox->button(QDialogButtonBox::Ok);
    // The warning field has three meanings: a text means OK is off and the line shows it, "" means
    // OK is on with no line, and nullptr means OK is off with no line. Points become pixels as
    // size * dpi / 72: 600 pt at 2400 dpi is 20000 and too tall, 599 pt is 19966 and fits, and
    // 1024 pt at 1200 dpi is 17066. A size in pixels does not depend on the dpi, and a dpi of 0
    // still leaves the range check at work.
    const struct {
        const char* typed;
        int unit;
        int dpi;
        const char* warning;
    } cases[] = {
        {"3000", 0, 600, "3000 pt is larger than the largest text size, 1024 pt."},
        {"9999", 1, 600, "9999 pixel is larger than the largest text size, 1024 pixel."},
        {"1024.5", 0, 0, "1024.5 pt is larger than the largest text size, 1024 pt."},
        {"0", 0, 600, nullptr},
        {"1024", 0, 2400,
         "1024 pt is 34133 pixels at the document's 2400 dpi; a text is drawn at most 19997 pixels tall."},
        {"600", 0, 2400,
         "600 pt is 20000 pixels at the document's 2400 dpi; a text is drawn at most 19997 pixels tall."},
        {"1024", 0, 600, ""},
        {"1024", 0, 1200, ""},
        {"599", 0, 2400, ""},
        {"1024", 1, 2400, ""},
        {"12.5", 0, 0, ""},
    };
    for (const auto& c : cases) {
        m_dialog->setResolution(c.dpi);
        m_dialog->unitCombo->setCurrentIndex(c.unit);
        m_dialog->sizeCombo->setEditText(QLatin1String(c.typed));
        // A nullptr case also expects an empty, hidden line; it differs from "" only in the state
        // of OK.
        const QString warning = c.warning != nullptr ? QString::fromUtf8(c.warning) : QString();
        EXPECT_EQ(c.warning != nullptr && warning.isEmpty(), ok->isEnabled()) << c.typed << " " << c.dpi;
        EXPECT_EQ(warning.toStdString(), m_dialog->sizeWarningLabel->text().toStdString()) << c.typed << " " << c.dpi;
        EXPECT_EQ(warning.isEmpty(), m_dialog->sizeWarningLabel->isHidden()) << c.typed << " " << c.dpi;
    }
    // At a size that is drawn, four letters that need a wider box than a
    // text is drawn in.
    m_dialog->setResolution(1200);
    m_dialog->unitCombo->setCurrentIndex(0);
    m_dialog->sizeCombo->setEditText(QStringLiteral("1024"));
    // The text is still "I" here, so 1024 pt passes; this shows that the refusal that follows
    // comes from the letters and not from the size.
    EXPECT_TRUE(ok->isEnabled());
    // Only the text changes, so the dialog has to measure again on an edit and not just on a
    // change of size. The height of 17066 is within 20000; the width of 45787 is what fails.
    m_dialog->textEdit->setPlainText(QStringLiteral("BOOM"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(m_dialog->sizeWarningLabel->text().toStdString(),
              "The text is 45787 x 17066 pixels at the document's 1200 dpi; a text is drawn at most 20000 x 20000 "
              "pixels.");
    EXPECT_FALSE(m_dialog->sizeWarningLabel->isHidden());
    m_dialog->textEdit->clear();
    EXPECT_FALSE(ok->isEnabled()) << "no text";
}

// Degrees are rounded to the nearest whole one, a half going away from zero: -0.5 gives -1 and
// 0.49 gives 0. The box shows the loaded angle even outside the slider's -180 to 180, but the
// record gets the slider's value, so 270 degrees comes back as 180, which is pi. A NaN loads as 0.
TEST_F(DialogTextTest, RotationLoadsAsWholeDegreesWithinTheSlider)
{
    struct Case {
        double radians;
        int slider;
        const char* box;
        double back;
    };
    const Case cases[] = {
        {1.5 * kPi, 180, "270", kPi},
        {-1.5 * kPi, -180, "-270", -kPi},
        {vask::DegToRad(-0.5), -1, "-1", vask::DegToRad(-1)},
        {vask::DegToRad(0.49), 0, "0", 0.0},
        {std::nan(""), 0, "0", 0.0},
    };
    for (const Case& c : cases) {
        vask::CTextInfo text;
        text.AddLine(u"x");
        text.m_rotRad = c.radians;
        m_dialog->setTextInfo(text);
        EXPECT_EQ(c.slider, m_dialog->angleSlider->value()) << c.radians;
        EXPECT_EQ(QLatin1String(c.box), m_dialog->angleCombo->currentText()) << c.radians;
        EXPECT_NEAR(c.back, written().m_rotRad, 1e-12) << c.radians;
    }
}

TEST_F(DialogTextTest, TheAngleBoxMovesTheSliderAndIgnoresNonNumbers)
{
    QLineEdit* edit = m_dialog->angleCombo->lineEdit();
    edit->clear();
    // The keys arrive one at a time: 2 and 20 are in range, and at 200 both the slider and the
    // text in the box go to 180.
    QTest::keyClicks(edit, QStringLiteral("200"));
    EXPECT_EQ(180, m_dialog->angleSlider->value());
    EXPECT_EQ(QStringLiteral("180"), m_dialog->angleCombo->currentText());

    edit->clear();
    // A lone minus is the start of a negative angle, so it has to stay in the box for typing to go
    // on, while the slider keeps its last value.
    QTest::keyClicks(edit, QStringLiteral("-"));
    EXPECT_EQ(180, m_dialog->angleSlider->value());
    EXPECT_EQ(QStringLiteral("-"), m_dialog->angleCombo->currentText());
}

TEST_F(DialogTextTest, ARecordRoundTripsThroughTheControls)
{
    vask::CTextInfo text;
    for (const char16_t* line : {u"a", u"", u"b"})
        text.AddLine(line);
    text.m_charSize = 12.5;
    text.m_unit = 1;
    // The next values lie outside what the spin boxes hold: -3.7 loses its fraction towards zero
    // and becomes -3, 600 is held at 512, and the edge of 40 further down at 32.
    text.m_charMargin = -3.7;
    text.m_lineMargin = 600;
    text.m_align = 2;
    text.m_bold = true;
    text.m_strike = true;
    text.m_antiAlias = false;
    text.m_color = 0xFF112233u;
    text.m_edgePixel[0] = 40;
    text.m_edgeColor[0] = 0xFF00FF00u;
    text.m_edgePixel[1] = 3;
    text.m_edgeColor[1] = 0xFF0000FFu;
    text.m_under = true;
    m_dialog->setTextInfo(text);
    // Loading ends each line with a line break, the last one too. Writing must not turn that final
    // break into a fourth line, while the empty line in the middle has to survive.
    EXPECT_EQ(QStringLiteral("a\n\nb\n"), m_dialog->textEdit->toPlainText());
    EXPECT_EQ(32, m_dialog->innerWidthSpin->value());

    // The target starts as a copy, so that a field without a control, such as m_under, can be seen
    // to pass through untouched.
    vask::CTextInfo back = text;
    m_dialog->getTextInfo(back);
    ASSERT_EQ(3, back.GetLineCount());
    EXPECT_EQ(u"", back.GetLine(1));
    EXPECT_EQ(u"b", back.GetLine(2));
    EXPECT_DOUBLE_EQ(12.5, back.m_charSize);
    EXPECT_EQ(1, back.m_unit);
    EXPECT_EQ(-3.0, back.m_charMargin);
    EXPECT_EQ(512.0, back.m_lineMargin);
    EXPECT_EQ(2, back.m_align);
    EXPECT_TRUE(back.m_bold);
    EXPECT_FALSE(back.m_italic);
    EXPECT_TRUE(back.m_strike);
    EXPECT_FALSE(back.m_antiAlias);
    EXPECT_TRUE(back.m_under);  // no control: left as it was
    EXPECT_EQ(0xFF112233u, back.m_color);
    EXPECT_EQ(32, back.m_edgePixel[0]);
    EXPECT_EQ(0xFF00FF00u, back.m_edgeColor[0]);
    EXPECT_EQ(3, back.m_edgePixel[1]);
    EXPECT_EQ(0xFF0000FFu, back.m_edgeColor[1]);

    // An edge that is off keeps the remembered colour.
    text.m_edgePixel[0] = 0;
    text.m_edgeColor[0] = 0xFFABCDEFu;
    m_dialog->setTextInfo(text);
    // The colour is the one loaded with the 32 pixel edge before, since a width of 0 makes the
    // dialog pass over the colour that comes with it.
    EXPECT_EQ(0xFF00FF00u, written().m_edgeColor[0]);
}

// OK needs a line with something to show; line breaks and white space
// alone still give their lines but keep OK off.
TEST_F(DialogTextTest, OkNeedsAVisibleCharacter)
{
    m_dialog->initNewText(true, false);
    EXPECT_FALSE(okEnabled(*m_dialog));
    // An empty box gives no line at all, whereas the single line break typed further down gives
    // one empty line.
    EXPECT_EQ(0, written().GetLineCount());
    QTest::keyClicks(m_dialog->textEdit, QStringLiteral("a"));
    EXPECT_TRUE(okEnabled(*m_dialog));
    m_dialog->textEdit->clear();
    EXPECT_FALSE(okEnabled(*m_dialog));
    QTest::keyClick(m_dialog->textEdit, Qt::Key_Return);
    EXPECT_FALSE(okEnabled(*m_dialog));
    EXPECT_EQ(1, written().GetLineCount());
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"\n\n", false}, {" \t\n ", false}, {"\u3000", false}, {"\n\n.", true}, {" x ", true}};
    for (const auto& c : cases) {
        m_dialog->textEdit->setPlainText(QString::fromUtf8(c.text));
        EXPECT_EQ(c.ok, okEnabled(*m_dialog)) << c.text;
    }
    // A loaded text is tested alike.
    vask::CTextInfo blank;
    blank.AddLine(u"");
    blank.AddLine(u" ");
    m_dialog->setTextInfo(blank);
    EXPECT_FALSE(okEnabled(*m_dialog));
}

TEST_F(DialogTextTest, AVerticalFaceSetsTheColumnLayout)
{
    // The leading "@" marks the column form of a face, which is an entry of its own in the list
    // where the face has one.
    const int vertical = faceIndex(u"@IPAGothic");
    const int plain = faceIndex(u"DejaVu Sans");
    ASSERT_GE(vertical, 0);
    ASSERT_GE(plain, 0);
    m_dialog->setFontIndex(vertical);
    vask::CTextInfo text = written();
    EXPECT_EQ(u"@IPAGothic", text.m_fontName);
    EXPECT_EQ(128, text.m_charSet);
    EXPECT_TRUE(text.m_column);
    m_dialog->setFontIndex(plain);
    // The same record is filled again while m_column is still true from the vertical face, so the
    // dialog has to clear the flag actively and not just set it.
    m_dialog->getTextInfo(text);
    EXPECT_EQ(u"DejaVu Sans", text.m_fontName);
    EXPECT_FALSE(text.m_column);
    EXPECT_EQ(128, DialogText::charSetOfFace(u"@IPAGothic"));
    EXPECT_EQ(0, DialogText::charSetOfFace(u"dejavu sans"));

    // The "Vertical" box follows the face's form and picks the form of the
    // face; a face without a column form is drawn turned all the same.
    m_dialog->setFontIndex(faceIndex(u"IPAGothic"));
    EXPECT_FALSE(m_dialog->verticalCheck->isChecked());
    // Ticking the box moves the selection to the "@" entry of the same face, and unticking it
    // moves back.
    m_dialog->verticalCheck->click();
    EXPECT_EQ(vertical, m_dialog->fontCombo->currentIndex());
    m_dialog->getTextInfo(text);
    EXPECT_EQ(u"@IPAGothic", text.m_fontName);
    EXPECT_TRUE(text.m_column);
    m_dialog->verticalCheck->click();
    m_dialog->getTextInfo(text);
    EXPECT_EQ(u"IPAGothic", text.m_fontName);
    EXPECT_FALSE(text.m_column);
    // DejaVu Sans has no "@" entry, so the selection stays where it is and only the written name
    // gets the "@". Loading that name takes the same path in reverse: the box is ticked and the
    // plain entry is selected.
    m_dialog->setFontIndex(plain);
    m_dialog->verticalCheck->click();
    EXPECT_EQ(plain, m_dialog->fontCombo->currentIndex());
    m_dialog->getTextInfo(text);
    EXPECT_EQ(u"@DejaVu Sans", text.m_fontName);
    EXPECT_TRUE(text.m_column);
    m_dialog->setTextInfo(text);
    EXPECT_TRUE(m_dialog->verticalCheck->isChecked());
    EXPECT_EQ(plain, m_dialog->fontCombo->currentIndex());
    // A new text starts horizontal, even though the box was still ticked from the loaded record.
    m_dialog->initNewText(true, false);
    m_dialog->getTextInfo(text);
    EXPECT_EQ(u"DejaVu Sans", text.m_fontName);
    EXPECT_FALSE(text.m_column);

    // A face not listed leaves the selection, and the record keeps its face
    // while nothing is selected.
    text.m_fontName = u"No Such Face";
    m_dialog->setTextInfo(text);
    EXPECT_EQ(plain, m_dialog->fontCombo->currentIndex());
    // With nothing selected getTextInfo() has no face to write, so the name in the record is left
    // alone.
    m_dialog->fontCombo->setCurrentIndex(-1);
    m_dialog->getTextInfo(text);
    EXPECT_EQ(u"No Such Face", text.m_fontName);
}

// The controls depend on one another: the outer width needs an inner edge, the outer colour needs
// an outer width, and the exchange needs both widths above 0.
TEST_F(DialogTextTest, ClearAndExchangeWorkOnBothEdges)
{
    m_dialog->innerWidthSpin->setValue(4);
    EXPECT_FALSE(m_dialog->swapButton->isEnabled());
    EXPECT_TRUE(m_dialog->outerWidthSpin->isEnabled());
    EXPECT_FALSE(m_dialog->outerColorLabel->isEnabled());
    m_dialog->outerWidthSpin->setValue(7);
    EXPECT_TRUE(m_dialog->swapButton->isEnabled());

    // Both edges have a width at this point, which is needed for the colours to be taken over when
    // the record is loaded.
    vask::CTextInfo text = written();
    text.m_edgeColor[0] = 0xFF010203u;
    text.m_edgeColor[1] = 0xFF040506u;
    m_dialog->setTextInfo(text);
    // Widths and colours change places together: 4 and 7 become 7 and 4, each with its colour.
    m_dialog->swapButton->click();
    text = written();
    EXPECT_EQ(7, text.m_edgePixel[0]);
    EXPECT_EQ(4, text.m_edgePixel[1]);
    EXPECT_EQ(0xFF040506u, text.m_edgeColor[0]);
    EXPECT_EQ(0xFF010203u, text.m_edgeColor[1]);

    // Clearing puts both widths at 0 and the colours back to white inside and black outside. The
    // outer width is then disabled again, as there is no inner edge.
    m_dialog->clearButton->click();
    text = written();
    EXPECT_EQ(0, text.m_edgePixel[0]);
    EXPECT_EQ(0, text.m_edgePixel[1]);
    EXPECT_EQ(0xFFFFFFFFu, text.m_edgeColor[0]);
    EXPECT_EQ(0xFF000000u, text.m_edgeColor[1]);
    EXPECT_FALSE(m_dialog->swapButton->isEnabled());
    EXPECT_FALSE(m_dialog->outerWidthSpin->isEnabled());
    EXPECT_FALSE(m_dialog->innerColorLabel->isEnabled());
}

TEST_F(DialogTextTest, ChoicesCarryOverToTheNextDialogAndTheSettingsStore)
{
    QSettings* store = theWindowHost()->settingsStore();
    ASSERT_NE(nullptr, store);
    m_dialog->alignCombo->setCurrentIndex(1);
    m_dialog->italicCheck->setChecked(true);
    m_dialog->boldCheck->setChecked(false);
    m_dialog->charSpacingSpin->setValue(5);
    m_dialog->lineSpacingSpin->setValue(-2);
    // A click toggles whatever state an earlier dialog left, so the value to expect later is read
    // back and not assumed.
    m_dialog->antiAliasCheck->click();
    const bool antiAlias = m_dialog->antiAliasCheck->isChecked();
    // The widths have to be above 0 before the record is loaded, or its edge colours would be
    // passed over.
    m_dialog->innerWidthSpin->setValue(2);
    m_dialog->outerWidthSpin->setValue(2);
    vask::CTextInfo text = written();
    text.m_edgeColor[0] = 0xFF202020u;
    text.m_edgeColor[1] = 0xFF303030u;
    m_dialog->setTextInfo(text);
    m_dialog->getTextInfo(text);
    m_dialog->setFontIndex(5);
    m_dialog->sizeCombo->setEditText(QStringLiteral("12.5"));
    m_dialog->unitCombo->setCurrentIndex(0);
    m_dialog->show();
    QTest::keyClick(m_dialog->unitCombo, Qt::Key_Down);  // raises activated, which remembers the unit
    m_dialog->hide();
    EXPECT_EQ(5, store->value(QStringLiteral("text/fontIndex")).toInt());
    EXPECT_EQ(12.5, store->value(QStringLiteral("text/fontSize")).toDouble());
    EXPECT_EQ(1, store->value(QStringLiteral("text/fontUnit")).toInt());

    // The new dialog is built before the assignment destroys the old one. The choices must
    // therefore be remembered while the old dialog is still alive, and its destructor must not
    // clear current(), which already points to the new one.
    m_dialog = std::make_unique<DialogText>();
    EXPECT_EQ(DialogText::current(), m_dialog.get());
    EXPECT_EQ(5, m_dialog->fontCombo->currentIndex());
    EXPECT_EQ(QStringLiteral("12.5"), m_dialog->sizeCombo->currentText());
    EXPECT_EQ(1, m_dialog->unitCombo->currentIndex());
    EXPECT_EQ(1, m_dialog->alignCombo->currentIndex());
    EXPECT_TRUE(m_dialog->italicCheck->isChecked());
    EXPECT_FALSE(m_dialog->boldCheck->isChecked());
    EXPECT_EQ(5, m_dialog->charSpacingSpin->value());
    EXPECT_EQ(-2, m_dialog->lineSpacingSpin->value());
    EXPECT_EQ(antiAlias, m_dialog->antiAliasCheck->isChecked());
    // The colours are remembered apart from the widths, so they come back once the edges are given
    // a width here.
    m_dialog->innerWidthSpin->setValue(1);
    m_dialog->outerWidthSpin->setValue(1);
    EXPECT_EQ(0xFF202020u, written().m_edgeColor[0]);
    EXPECT_EQ(0xFF303030u, written().m_edgeColor[1]);

    // Stored values come back after a restart; values that are no finite
    // int keep what is remembered.
    store->setValue(QStringLiteral("text/fontIndex"), 3.9);
    store->setValue(QStringLiteral("text/fontSize"), QStringLiteral("nan"));
    store->setValue(QStringLiteral("text/fontUnit"), 1.0e12);
    m_dialog = std::make_unique<DialogText>();
    EXPECT_EQ(3, m_dialog->fontCombo->currentIndex());
    EXPECT_EQ(QStringLiteral("12.5"), m_dialog->sizeCombo->currentText());
    EXPECT_EQ(1, m_dialog->unitCombo->currentIndex());
    // Removes the whole "text" group, so that later dialogs in this process do not start from the
    // values stored here.
    store->remove(QStringLiteral("text"));
}

// Adds a canvas with a text layer as the target of the live apply. m_canvas and m_layer are plain
// pointers that go stale once the canvases are closed; addCanvasWithText() points them at a new
// canvas and layer.
class DialogTextLiveTest : public DialogTextTest
{
protected:
    void SetUp() override
    {
        // The canvas comes first, as the dialog is loaded from its layer's text.
        addCanvasWithText(u"old");
        DialogTextTest::SetUp();
        m_dialog->setTextInfo(m_layer->GetText());
    }

    // A new canvas whose current layer is a text layer of one line.
    void addCanvasWithText(const char16_t* line)
    {
        m_canvas = openPlacedMainCanvas(200, 150);
        m_layer = addTextLayer();
        m_layer->GetText().AddLine(line);
    }
    // The new layer is made the current one because the live apply writes into whichever layer is
    // current. The index is handed out for callers that later remove or record the layer.
    vask::CMangaLayer* addTextLayer(int* index = nullptr)
    {
        int added = 0;
        vask::CMangaLayer* layer = doc()->AddTextLayer(&added, true);
        doc()->SetCurrentLayer(added);
        if (index != nullptr)
            *index = added;
        return layer;
    }

    vask::CMangaDoc* doc() const { return m_canvas->mangaCanvas()->GetDoc(); }

    WidgetCanvas* m_canvas = nullptr;
    vask::CMangaLayer* m_layer = nullptr;
};

TEST_F(DialogTextLiveTest, AChangeReachesTheCurrentTextLayerOnlyOnceDue)
{
    // The live apply goes through the window host, so the host has to name this canvas or the
    // ticks below would miss the layer.
    ASSERT_EQ(m_canvas, theWindowHost()->currentCanvas());
    m_dialog->textEdit->setPlainText(QStringLiteral("new"));
    tick(*m_dialog);  // stamped just now: not due for a second
    EXPECT_EQ(u"old", m_layer->GetText().GetFirstLine());
    // Makes the pending change due at once, in place of waiting out the second.
    m_dialog->markChangedNow();
    tick(*m_dialog);
    EXPECT_EQ(u"new", m_layer->GetText().GetFirstLine());

    // Without an active canvas the change is dropped, not kept for later.
    closeMainCanvases();
    // The tick without a canvas uses up the pending change, so the next tick leaves "fresh" in the
    // new layer. The text box still holds "dropped", and it reaches the layer as soon as a change
    // is marked again.
    m_dialog->textEdit->setPlainText(QStringLiteral("dropped"));
    m_dialog->markChangedNow();
    tick(*m_dialog);
    addCanvasWithText(u"fresh");
    tick(*m_dialog);
    EXPECT_EQ(u"fresh", m_layer->GetText().GetFirstLine());
    m_dialog->markChangedNow();
    tick(*m_dialog);
    EXPECT_EQ(u"dropped", m_layer->GetText().GetFirstLine());
}

// Where the first Japanese face has no Latin letters, a new text starts in
// the first face that has them as well as Japanese ones; a text kept in the
// other face shows "BOOM" in letters from a face that has them, not in the
// face's missing glyphs.
TEST_F(DialogTextLiveTest, ANewTextStartsInAFaceWithLatinLettersAndNoLetterIsABox)
{
    {
        // The extra face is there as long as this object lives, hence the inner block: everything
        // that uses the face happens inside it, and the list is rebuilt once it has ended.
        const vask::CCjkOnlyFace cjkOnly;
        ASSERT_TRUE(cjkOnly.IsLoaded());
        // The list of faces is shared by all dialogs and is not a live view of the fonts, so it
        // has to be built again after a face is added or taken away.
        DialogText::buildFontList();
        ASSERT_EQ(vask::CCjkOnlyFace::Family(), DialogText::fontNames().front());
        // A stored index would be restored by the new dialog and hide the choice of face that is
        // tested here.
        theWindowHost()->settingsStore()->remove(QStringLiteral("text/fontIndex"));
        m_dialog = std::make_unique<DialogText>();
        m_dialog->initNewText(true, false);
        const int start = m_dialog->fontCombo->currentIndex();
        ASSERT_GT(start, 0);
        const vask::WString face = DialogText::fontNames()[static_cast<size_t>(start)];
        // The last two characters are a hiragana and a kanji, so a face with Latin letters alone
        // does not pass either.
        EXPECT_TRUE(vask::FaceHasCharacters(face, U"BOOM\u3042\u65E5")) << vask::WStringToUtf8(face);

        m_dialog->setTextInfo(m_layer->GetText());
        m_dialog->textEdit->setPlainText(QStringLiteral("BOOM"));
        m_dialog->setFontIndex(0);
        m_dialog->markChangedNow();
        tick(*m_dialog);
        ASSERT_EQ(vask::CCjkOnlyFace::Family(), m_layer->GetText().m_fontName);
        const int32_t lettersWidth = m_layer->m_image32.m_width;
        // Unpaired surrogates are no characters, so no face has glyphs for them and four missing
        // glyphs are drawn. Had "BOOM" been drawn as missing glyphs as well, both images would be
        // equally wide; the letters have to come out narrower.
        m_layer->GetText().m_lines = {u"\xD800\xD800\xD800\xD800"};
        ASSERT_TRUE(m_layer->RenderText());
        EXPECT_GT(m_layer->m_image32.m_width, lettersWidth);
        // The dialog has to go while the face is still loaded; the reset in TearDown() then finds
        // an empty pointer and does nothing.
        m_dialog.reset();
    }
    DialogText::buildFontList();
}

TEST_F(DialogTextLiveTest, AnAcceptedColourIsAppliedAtTheNextTick)
{
    // The answer is set up before the click, because the click opens a modal dialog and does not
    // return until that is closed.
    answerModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog->accept();
    });
    QTest::mouseClick(m_dialog->textSwatch, Qt::LeftButton);
    // No markChangedNow() here: an accepted colour is due at once, unlike typed text, which waits
    // for its second.
    tick(*m_dialog);
    EXPECT_EQ(0xFF123456u, m_layer->GetText().m_color);
    // The swatch shows it inside a red frame.
    m_dialog->textSwatch->resize(24, 24);
    const QImage shown = m_dialog->textSwatch->grab().toImage();
    EXPECT_EQ(0xFFFF0000u, shown.pixel(0, 0));
    EXPECT_EQ(0xFFFF0000u, shown.pixel(23, 12));
    EXPECT_EQ(0xFF123456u, shown.pixel(12, 12));

    // A rejected colour dialog must leave the old colour, even though another one was already
    // chosen in it.
    const uint32_t inner = written().m_edgeColor[0];
    answerModal<QColorDialog>([](QColorDialog* dialog) {
        dialog->setCurrentColor(QColor(0x65, 0x43, 0x21));
        dialog->reject();
    });
    QTest::mouseClick(m_dialog->innerSwatch, Qt::LeftButton);
    EXPECT_EQ(inner, written().m_edgeColor[0]);
}

TEST_F(DialogTextLiveTest, TheCurrentTextObjectOfAVectorLayerTakesTheChange)
{
    int index = 0;
    vask::CMangaLayer* vector = doc()->AddVectorLayer(&index, true);
    ASSERT_NE(nullptr, vector);
    doc()->SetCurrentLayer(index);
    // The rectangle gets index 0 and the text object, added after it, index 1; Select() below uses
    // these numbers.
    doc()->InsertVectorObject(vector, -1)->SetRect(0, 0, 4, 4);
    vask::CVectorObject* object = doc()->InsertVectorObject(vector, -1);
    object->SetText(u"caption");
    object->GetTextInfo().AddLine(u"old");
    m_dialog->textEdit->setPlainText(QStringLiteral("new"));
    vask::CTextInfo text = written();
    text.m_color = 0xFF00FF00u;
    m_dialog->setTextInfo(text);

    // A rectangle current: nothing is touched.
    vector->GetVectorList().Select(0);
    m_dialog->markChangedNow();
    tick(*m_dialog);
    EXPECT_EQ(u"old", object->GetTextInfo().GetFirstLine());

    vector->GetVectorList().Select(1);
    m_dialog->markChangedNow();
    tick(*m_dialog);
    EXPECT_EQ(u"new", object->GetTextInfo().GetFirstLine());
    // A vector object also keeps a colour in its own properties, which has to follow the colour of
    // the text record.
    EXPECT_EQ(0xFF00FF00u, object->m_prop.m_color);
}

// As the text tool does with a new text: a layer added for the dialog,
// taken away on Cancel, recorded and named on OK.
TEST_F(DialogTextLiveTest, NewTextIsRemovedOnCancelAndRecordedOnOk)
{
    // The loop makes its own dialogs, so the one from SetUp() is dropped to leave a single dialog
    // alive.
    m_dialog.reset();
    vask::CMangaUndo* undo = m_canvas->mangaCanvas()->GetEdit()->GetUndo();
    // Cancel runs first and must leave the layers and the undo index as they were, so the pass
    // with OK starts from the same state.
    for (bool accept : {false, true}) {
        const int previous = doc()->GetCurrentIndex();
        const int layers = doc()->GetLayerCount();
        const int records = undo->m_index;
        auto dialog = std::make_unique<DialogText>();
        dialog->initNewText(true, false);
        int added = 0;
        vask::CMangaLayer* layer = addTextLayer(&added);
        ASSERT_NE(nullptr, layer);
        // This runs while exec() below is blocking. The change is marked and ticked before the
        // answer, so the layer already holds both lines whichever way the dialog ends.
        answerModal<DialogText>([accept](DialogText* d) {
            QTest::keyClicks(d->textEdit, QStringLiteral("first"));
            QTest::keyClick(d->textEdit, Qt::Key_Return);
            QTest::keyClicks(d->textEdit, QStringLiteral("second"));
            d->markChangedNow();
            tick(*d);
            if (accept)
                d->buttonBox->button(QDialogButtonBox::Ok)->click();
            else
                d->reject();
        });
        const bool ok = dialog->exec() == 1;
        EXPECT_EQ(accept, ok);
        EXPECT_EQ(2, layer->GetText().GetLineCount());  // the live preview
        if (!ok) {
            // The layer is removed directly and not by an undo step, since nothing was recorded
            // for it yet.
            doc()->RemoveLayer(added);
            doc()->SetCurrentLayer(previous);
            EXPECT_EQ(layers, doc()->GetLayerCount());
            EXPECT_EQ(records, undo->m_index);
            continue;
        }
        // The previous index was read before the layer was added, because adding it made it
        // current. The caption given here is the one looked up in the undo list below.
        undo->PushLayerAdd(added, previous, "Layer (Add Text)");
        // The record is written once more on OK, so the layer does not depend on the last tick for
        // its final text.
        dialog->getTextInfo(layer->GetText());
        layer->RenderText();
        layer->SetName(layer->GetText().GetFirstLine());
        EXPECT_EQ(records + 1, undo->m_index);
        EXPECT_EQ("Layer (Add Text)", undo->GetRecord(undo->m_index - 1)->caption);
        EXPECT_EQ(u"first", layer->GetName());
        EXPECT_TRUE(layer->GetText().m_antiAlias);
    }
}

// ---- the font picker ----

class DialogTextFontTest : public DialogTextTest
{
protected:
    void TearDown() override
    {
        // The search is kept for the process's next picker: each test leaves none.
        if (!DialogTextFont::lastSearch().isEmpty()) {
            // The kept search can be emptied only through a picker's button, and the test may have
            // closed or dropped its own, so a new one is opened.
            openPicker();
            m_picker->clearButton->click();
        }
        // The picker goes before the dialog, as it passes the picked face to it.
        m_picker.reset();
        DialogTextTest::TearDown();
    }

    // A picker shown with a list area 400 pixels high.
    void openPicker()
    {
        m_picker = std::make_unique<DialogTextFont>();
        m_picker->show();
        // The picker's height less the list's is what the other widgets take up, so adding 400
        // leaves exactly that for the list once the layout has run in processEvents().
        m_picker->resize(600, 400 + m_picker->height() - m_picker->list->height());
        QCoreApplication::processEvents();
    }
    // The pointer moved to the point of the list, no button down.
    void hover(const QPoint& at)
    {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_picker->list, &event);
    }
    std::vector<vask::WString> listed() const { return m_picker->list->faceNames(); }
    void search(const QString& text)
    {
        // The text is typed key by key, so the list is narrowed through the same edits a user
        // makes.
        m_picker->searchEdit->clear();
        QTest::keyClicks(m_picker->searchEdit, text);
    }

    std::unique_ptr<DialogTextFont> m_picker;
};

// The drawn text of the face at the row height of the list.
vask::CImage32 rowText(const vask::WString& face, const vask::WString& text)
{
    // The factor 0.85 and the cut to a whole number have to match the list's own drawing, since
    // the result is compared with it pixel by pixel.
    vask::CFontWin32 font;
    font.SetHeight(static_cast<int32_t>(WidgetTextFont::rowHeight() * 0.85));
    font.SetFace(face, 0);
    vask::CImage32 image;
    font.DrawTextOpaque(image, text);
    return image;
}

// Compares from the top edge, so it can only find text in the first row, starting exactly at x.
// The caller makes sure that the part fits into the shown image.
bool shownAt(const vask::CImage32& shown, const vask::CImage32& part, int x)
{
    for (int y = 0; y < part.GetHeight(); ++y)
        for (int i = 0; i < part.GetWidth(); ++i)
            if (shown.GetPixel(x + i, y).m_v != part.GetPixel(i, y).m_v)
                return false;
    return true;
}

// A face of symbols shows its name in the window's face, its sample beside
// it; a face of letters shows its name in itself alone.
TEST(FontPickerRowTest, AFaceOfSymbolsShowsItsNameInAReadableFace)
{
    const QString fixture = QString::fromLatin1(std::getenv("QM_SOURCE_DIR")) +
                            QStringLiteral("/tests/canvas_window/fixtures/symbol_face.ttf");
    const int id = QFontDatabase::addApplicationFont(fixture);
    ASSERT_GE(id, 0) << fixture.toStdString();
    const vask::WString symbols = u"Quillmoss Test Symbols";
    EXPECT_FALSE(WidgetTextFont::faceShowsItsName(symbols));
    EXPECT_TRUE(WidgetTextFont::faceShowsItsName(u"DejaVu Sans"));
    EXPECT_TRUE(WidgetTextFont::faceShowsItsName(u"@IPAGothic"));

    const struct {
        vask::WString face;
        bool labelled;
    } cases[] = {{symbols, true}, {u"IPAGothic", false}};
    for (const auto& c : cases) {
        WidgetTextFont list;
        // A single face puts its row at the very top, where shownAt() looks.
        list.setFaces({c.face}, {0});
        list.resize(1600, 200);
        list.show();
        list.render();
        const vask::CImage32& shown = list.displayImage();
        const vask::CImage32 label = rowText(QApplication::font().family().toStdU16String(), c.face);
        const vask::CImage32 sample = rowText(c.face, c.face);
        // The row starts 4 pixels in. With a label the sample follows after the label's width and
        // a scaled gap of 12; without one the sample itself starts at 4.
        const int sampleX = c.labelled ? 4 + label.GetWidth() + vask::ScaleUI(12) : 4;
        ASSERT_LE(sampleX + sample.GetWidth(), shown.GetWidth());
        EXPECT_EQ(shownAt(shown, label, 4), c.labelled) << vask::WStringToUtf8(c.face);
        EXPECT_TRUE(shownAt(shown, sample, sampleX)) << vask::WStringToUtf8(c.face);
    }
    // The added face is taken out again, so that font lists in later tests do not contain it.
    QFontDatabase::removeApplicationFont(id);
}

TEST_F(DialogTextFontTest, TheSearchNarrowsCaseSensitivelyAndIsKeptForTheNextPicker)
{
    openPicker();
    EXPECT_EQ(DialogText::fontNames(), listed());
    search(QStringLiteral("DejaVu"));
    std::vector<vask::WString> expected;
    for (const vask::WString& name : DialogText::fontNames())
        if (name.find(u"DejaVu") != vask::WString::npos)
            expected.push_back(name);
    // Three matches are the least that make the order of the narrowed list worth comparing, and
    // the picking test uses the third of them.
    ASSERT_GE(expected.size(), 3u);
    EXPECT_EQ(expected, listed());
    search(QStringLiteral("dejavu"));
    EXPECT_TRUE(listed().empty());
    search(QStringLiteral("DejaVu"));

    // The new picker takes up the kept search by itself: its box is filled and its list is already
    // narrowed.
    openPicker();
    EXPECT_EQ(QStringLiteral("DejaVu"), m_picker->searchEdit->text());
    EXPECT_EQ(expected, listed());
    m_picker->clearButton->click();
    EXPECT_EQ(DialogText::fontNames(), listed());
    EXPECT_EQ(QString(), DialogTextFont::lastSearch());
}

TEST_F(DialogTextFontTest, ItOpensAtTheSelectedFaceAndAClickPicksFromTheFullList)
{
    const int count = static_cast<int>(DialogText::fontNames().size());
    const int rowH = WidgetTextFont::rowHeight();
    m_dialog->setFontIndex(2);
    openPicker();
    // The selected row is put at the top, two rows down for index 2, unless the list is too short
    // to scroll that far.
    EXPECT_EQ(std::min(2 * rowH, m_picker->list->scrollBar()->maximum()), m_picker->list->scrollBar()->value());
    m_dialog->setFontIndex(count - 1);
    openPicker();
    EXPECT_EQ(m_picker->list->scrollBar()->maximum(), m_picker->list->scrollBar()->value());

    search(QStringLiteral("DejaVu"));
    // Scrolled to the top, row n covers y from n * rowH, so the click at two and a half rows hits
    // the middle of the third.
    m_picker->list->scrollBar()->setValue(0);
    const vask::WString third = listed()[2];
    const vask::WString expectedFirst = listed()[0];
    QTest::mouseClick(m_picker->list, Qt::LeftButton, Qt::NoModifier, QPoint(30, 2 * rowH + rowH / 2));
    // The row counts within the narrowed list, but the combo box holds the full one, so the picker
    // has to translate the row into the index of the face.
    EXPECT_EQ(faceIndex(third), m_dialog->fontCombo->currentIndex());
    EXPECT_EQ(third, written().m_fontName);
    EXPECT_FALSE(m_picker->isVisible());

    // Through the dialog's "Search" button, as a modal picker.
    m_picker.reset();
    // The search "DejaVu" is still kept from the picker above, so the first row of this one is the
    // first match and not the first face of all.
    answerModal<DialogTextFont>([rowH](DialogTextFont* picker) {
        picker->list->scrollBar()->setValue(0);
        QTest::mouseClick(picker->list, Qt::LeftButton, Qt::NoModifier, QPoint(30, rowH / 2));
    });
    m_dialog->searchButton->click();
    EXPECT_EQ(faceIndex(expectedFirst), m_dialog->fontCombo->currentIndex());
    EXPECT_EQ(nullptr, DialogTextFont::current());

    // Below the last row: nothing.
    openPicker();
    // The search has to leave at most three faces, so that a click at 3 * rowH falls below the
    // last row. The dialog's face is set to 0 first so that a pick would be seen.
    search(QStringLiteral("DejaVu Sans Mono"));
    m_dialog->setFontIndex(0);
    QTest::mouseClick(m_picker->list, Qt::LeftButton, Qt::NoModifier, QPoint(30, 3 * rowH));
    EXPECT_EQ(0, m_dialog->fontCombo->currentIndex());
    EXPECT_TRUE(m_picker->isVisible());
}

TEST_F(DialogTextFontTest, ThePreviewShowsTheFirstTwoLinesOrTheSample)
{
    openPicker();
    search(QStringLiteral("DejaVu Sans"));
    WidgetTextFont* list = m_picker->list;
    const QPoint at(40, 10);
    // Returns every pixel of the list with the pointer over its first row, so two texts count as
    // equal only if the whole picture is the same.
    auto rendered = [&](const QString& text) {
        m_dialog->textEdit->setPlainText(text);
        hover(at);
        list->render();
        const vask::CImage32& image = list->displayImage();
        std::vector<uint32_t> pixels;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                pixels.push_back(image.GetPixel(x, y).m_v);
        return pixels;
    };
    EXPECT_EQ(rendered(QString()), rendered(QStringLiteral("Hello, World! 12345")));
    ASSERT_EQ(at, list->hoverPoint());
    // An empty first line is replaced by the sample while the second line is kept. A line break at
    // the end adds no line, and a third line is not shown.
    EXPECT_EQ(rendered(QStringLiteral("\nx")), rendered(QStringLiteral("Hello, World! 12345\nx")));
    EXPECT_EQ(rendered(QStringLiteral("one\n")), rendered(QStringLiteral("one")));
    EXPECT_EQ(rendered(QStringLiteral("one\ntwo\nthree")), rendered(QStringLiteral("one\ntwo")));
    // Guards the comparisons above: they would also hold if the second line were never drawn.
    EXPECT_NE(rendered(QStringLiteral("one\ntwo")), rendered(QStringLiteral("one")));

    // The sample sits beside the pointer, over its dark backdrop.
    m_dialog->textEdit->clear();
    list->render();
    vask::CFontWin32 font;
    // The preview is drawn at 1.2 times the row height, larger than the rows themselves, and this
    // factor has to match the list's.
    font.SetHeight(static_cast<int32_t>(WidgetTextFont::rowHeight() * 1.2));
    font.SetFace(list->faceNames()[0], 0);
    vask::CImage32 sample;
    font.DrawTextOpaque(sample, u"Hello, World! 12345");
    // The preview starts 20 pixels right of the pointer, less a scaled 3, and level with it. Every
    // third pixel is compared, up to the right edge of the list, where a long sample is cut.
    const int x = at.x() + 20 - vask::ScaleUI(3);
    for (int sy = 0; sy < sample.GetHeight(); sy += 3)
        for (int sx = 0; sx < sample.GetWidth() && x + sx < list->displayImage().GetWidth(); sx += 3)
            ASSERT_EQ(sample.GetPixel(sx, sy).m_v, list->displayImage().GetPixel(x + sx, at.y() + sy).m_v);
}

TEST_F(DialogTextFontTest, TheWheelAndTheScrollBarMoveByRows)
{
    openPicker();
    m_picker->clearButton->click();
    WidgetTextFont* list = m_picker->list;
    QScrollBar* bar = list->scrollBar();
    const int rowH = WidgetTextFont::rowHeight();
    ASSERT_GT(bar->maximum(), 2 * rowH);
    // Starts one row down, so that a step in either direction can be seen.
    bar->setValue(rowH);
    hover(QPoint(50, 50));
    auto wheel = [list](int delta) {
        QWheelEvent event(QPointF(50, 50), list->mapToGlobal(QPoint(50, 50)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &event);
    };
    // A notch moves by one row: -120 goes down to the second. Only a negative delta goes down, so
    // 0 counts as up and returns to the first.
    wheel(-120);
    EXPECT_EQ(2 * rowH, bar->value());
    wheel(0);
    EXPECT_EQ(rowH, bar->value());
    wheel(120);
    // The bar is already at 0 after the first of these two steps, and the second one must not go
    // below it. The wheel leaves the hover point where it was.
    wheel(120);
    EXPECT_EQ(0, bar->value());
    EXPECT_EQ(QPoint(50, 50), list->hoverPoint());

    // Dragging the bar clears the hover until the pointer moves again.
    Q_EMIT bar->sliderMoved(10);
    EXPECT_EQ(QPoint(-1, -1), list->hoverPoint());

    // Three faces in 400 pixels: nothing to scroll.
    ASSERT_EQ(400, list->height());
    list->setFaces({u"a", u"b", u"c"}, {0, 0, 0});
    // The range has to be worked out again after the faces are replaced; both ends at 0 mean that
    // the bar cannot move.
    list->updateScrollBar();
    EXPECT_EQ(0, bar->minimum());
    EXPECT_EQ(0, bar->maximum());
    // Points above the list give -1, where a plain division of -1 by the row height would give row
    // 0. Downwards there is no limit: 14 comes back although there are three faces, so a caller
    // has to check the row against the number of faces.
    EXPECT_EQ(-1, list->rowAt(-1));
    EXPECT_EQ(14, list->rowAt(14 * rowH));
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
