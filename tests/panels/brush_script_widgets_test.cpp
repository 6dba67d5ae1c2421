// test-program: own (makes its own Qt application object, one per process)
#include "_manga/brush/brush_info.h"
#include "_manga/pixel/global_options.h"
#include "_manga/brush/brush_script_host.h"
#include "panels/highlighter_bs.h"
#include "panels/widget_bs.h"
#include "panels/widget_bs_param.h"
#include "panels/widget_code_editor.h"

#include "tests/support/window_test_main.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSlider>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

namespace {

// Switches the dark window style on for the life of the object.
class DarkStyle
{
public:
    DarkStyle() { vask::SetDarkTheme(true); }
    // Switches to the light style whatever was set before, so a second object inside the life of a
    // first would end the dark style early.
    ~DarkStyle() { vask::SetDarkTheme(false); }
    // A copy would switch the style off at its own end while the original was still alive.
    DarkStyle(const DarkStyle&) = delete;
    DarkStyle& operator=(const DarkStyle&) = delete;
};

// The format the highlighter gave the character at pos of the first block.
QTextCharFormat formatAt(const QTextDocument& document, int pos)
{
    // A syntax highlighter puts its formats on the block's layout and not into the document's
    // text, so a text cursor's character format would not show them.
    for (const QTextLayout::FormatRange& range : document.firstBlock().layout()->formats()) {
        // The end is not included: a range with start 4 and length 3 covers positions 4, 5 and 6.
        if (pos >= range.start && pos < range.start + range.length)
            return range.format;
    }
    // No range covers the character. This plain format has normal weight and no foreground, which
    // is what the cases for uncoloured words expect.
    return QTextCharFormat();
}

// Gives an invalid QColor where no foreground was set. Reading foreground() directly would give
// black there, and uncoloured text could not be told from black text.
QColor colourAt(const QTextDocument& document, int pos)
{
    const QTextCharFormat format = formatAt(document, pos);
    return format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color() : QColor();
}

TEST(HighlighterBSTest, WordsKeepTheirBoundariesAndDotsMatchAnything)
{
    QTextDocument document;
    HighlighterBS highlighter(&document);
    // Each pos picks the character that decides the case. In the quoted "if", position 5 is the i,
    // so the string colour wins over the keyword. In the last row position 12 is the n of end: the
    // two dashes inside the quotes already start a comment that runs to the end of the line.
    // Normal weight there shows that the keyword's bold is gone too.
    const struct {
        const char* text;
        int pos;
        QColor colour;
        int weight;
    } cases[] = {
        {"bs_fill( r, g, b, 255 )", 0, QColor(Qt::darkBlue), QFont::Bold},
        {"bs_fill2( r )", 0, QColor(), QFont::Normal},
        {"x = mathXabs( 1 )", 4, QColor(Qt::darkCyan), QFont::Bold},
        {"math.floor( x )", 0, QColor(Qt::darkCyan), QFont::Bold},
        {"bs_canvas_zoom()", 0, QColor(), QFont::Normal},
        {"bs_img32_copy()", 0, QColor(Qt::darkBlue), QFont::Bold},
        {"local a = param10", 10, QColor(Qt::darkBlue), QFont::Bold},
        {"local a = 1", 0, QColor(Qt::darkMagenta), QFont::Bold},
        {"n = \"if\"", 5, QColor(Qt::darkGreen), QFont::Normal},
        {"-- main", 4, QColor(Qt::gray), QFont::Normal},
        {"s = \"a--b\" end", 12, QColor(Qt::gray), QFont::Normal},
    };
    for (const auto& c : cases) {
        document.setPlainText(QString::fromUtf8(c.text));
        // Runs the pass at once. The first pass of a new highlighter otherwise waits for the event
        // loop, which does not turn here.
        highlighter.rehighlight();
        EXPECT_EQ(colourAt(document, c.pos), c.colour) << c.text;
        EXPECT_EQ(formatAt(document, c.pos).fontWeight(), c.weight) << c.text;
    }
}

TEST(HighlighterBSTest, StringsRunFromTheFirstToTheLastQuoteOfALine)
{
    QTextDocument document;
    HighlighterBS highlighter(&document);
    // The first line has quotes at 6, 8, 20 and 22. Everything from 6 to 22 is to be one string,
    // including the code between the two literals.
    document.setPlainText(QStringLiteral("print(\"a\") .. print(\"b\")\nx = \"c"));
    highlighter.rehighlight();
    const QString line = document.firstBlock().text();
    const int first = line.indexOf(QLatin1Char('"'));
    const int last = line.lastIndexOf(QLatin1Char('"'));
    // The bracket just before the first quote stays uncoloured, so the string starts exactly at
    // the quote.
    EXPECT_EQ(colourAt(document, first - 1), QColor());
    for (int pos = first; pos <= last; ++pos)
        EXPECT_EQ(colourAt(document, pos), QColor(Qt::darkGreen)) << pos;
    // An unclosed quote on the next line starts no string.
    for (const QTextLayout::FormatRange& range : document.lastBlock().layout()->formats())
        EXPECT_NE(range.format.foreground().color(), QColor(Qt::darkGreen));
}

TEST(HighlighterBSTest, DarkStyleUsesTheBrightColours)
{
    // Switched on before the highlighter is made, so the test holds whether the colours are picked
    // then or during a pass.
    DarkStyle dark;
    QTextDocument document;
    HighlighterBS highlighter(&document);
    const struct {
        const char* text;
        QColor colour;
    } cases[] = {
        {"bs_fill", QColor(Qt::cyan)}, {"math.abs", QColor(Qt::cyan)}, {"while", QColor(Qt::magenta)},
        {"\"s\"", QColor(Qt::green)},  {"-- c", QColor(Qt::gray)},
    };
    for (const auto& c : cases) {
        document.setPlainText(QString::fromUtf8(c.text));
        highlighter.rehighlight();
        EXPECT_EQ(colourAt(document, 0), c.colour) << c.text;
    }
}

// Finds the gutter among the editor's direct children by its type. Returns null if there is none,
// so callers assert before using it.
QWidget* gutterOf(WidgetCodeEditor& editor)
{
    for (QObject* child : editor.children()) {
        if (auto* gutter = dynamic_cast<LineNumberArea*>(child))
            return gutter;
    }
    return nullptr;
}

TEST(WidgetCodeEditorTest, GutterGrowsAndShrinksWithTheDigitsOfTheLineCount)
{
    WidgetCodeEditor editor;
    editor.resize(300, 300);
    editor.show();
    const int digit = editor.fontMetrics().horizontalAdvance(QLatin1Char('9'));
    // The width is 3 plus one digit's advance for each digit of the line count. An empty document
    // still has one line, hence one digit.
    EXPECT_EQ(editor.lineNumberWidth(), 3 + digit);
    // Kept as the starting point: the text area must move by exactly the width the gutter gains.
    const int left = editor.viewport()->x();
    QWidget* gutter = gutterOf(editor);
    ASSERT_NE(gutter, nullptr);
    EXPECT_EQ(gutter->sizeHint(), QSize(3 + digit, 0));

    // Nine lines is the most that fits one digit, so nothing may change yet. The line appended
    // next makes ten and the width 3 + 2 * digit.
    editor.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
    EXPECT_EQ(editor.lineNumberWidth(), 3 + digit);
    editor.appendPlainText(QStringLiteral("10"));
    EXPECT_EQ(editor.lineNumberWidth(), 3 + 2 * digit);
    EXPECT_EQ(editor.viewport()->x(), left + digit);
    editor.setPlainText(QStringLiteral("1\n2"));
    EXPECT_EQ(editor.lineNumberWidth(), 3 + digit);
    // The margin goes back as well when the count falls from two digits to one.
    EXPECT_EQ(editor.viewport()->x(), left);
}

TEST(WidgetCodeEditorTest, GutterIsLightGreyWithBlackNumbers)
{
    // The dark style is on to show that the gutter keeps its light colours regardless.
    DarkStyle dark;
    WidgetCodeEditor editor;
    editor.resize(300, 200);
    editor.show();
    QWidget* gutter = gutterOf(editor);
    ASSERT_NE(gutter, nullptr);
    const QImage image = gutter->grab().toImage();
    // The bottom left corner lies far below the only line, so no number can cover the background
    // there.
    EXPECT_EQ(QColor(image.pixel(0, image.height() - 1)), QColor(192, 192, 192));
    bool black = false;
    // Looks only at the height of the first line and a little more, and stops at the first hit.
    // Smoothed glyph edges are grey, so one fully black pixel is enough.
    for (int y = 0; y < editor.fontMetrics().height() + 4 && !black; ++y) {
        for (int x = 0; x < image.width() && !black; ++x)
            black = QColor(image.pixel(x, y)) == QColor(0, 0, 0);
    }
    EXPECT_TRUE(black);
}

TEST(WidgetCodeEditorTest, BandFollowsTheCursorLineAcrossTheWholeWidth)
{
    WidgetCodeEditor editor;
    editor.setPlainText(QStringLiteral("first line\nsecond line"));
    QTextCursor cursor = editor.textCursor();
    // The first line and its break take positions 0 to 10, so 13 to 16 selects text inside the
    // second line.
    cursor.setPosition(13);
    cursor.setPosition(16, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    ASSERT_EQ(editor.extraSelections().size(), 1);
    QTextEdit::ExtraSelection band = editor.extraSelections().first();
    EXPECT_EQ(band.format.background().color(), QColor(240, 240, 240));
    EXPECT_TRUE(band.format.property(QTextFormat::FullWidthSelection).toBool());
    // The band must not take over the user's selection: its cursor has none, and the full-width
    // property alone stretches it over the line.
    EXPECT_FALSE(band.cursor.hasSelection());
    EXPECT_EQ(band.cursor.block().blockNumber(), 1);
    {
        DarkStyle dark;
        // The move is what makes the editor build the band again, now with the dark colour.
        editor.moveCursor(QTextCursor::Start);
        ASSERT_EQ(editor.extraSelections().size(), 1);
        EXPECT_EQ(editor.extraSelections().first().format.background().color(), QColor(80, 80, 80));
        EXPECT_EQ(editor.extraSelections().first().cursor.block().blockNumber(), 0);
    }
    editor.setReadOnly(true);
    // The cursor leaves the first line, so a band would be due here if the editor were not
    // read-only.
    editor.moveCursor(QTextCursor::End);
    EXPECT_TRUE(editor.extraSelections().isEmpty());
}

// The panel's controls in the order it makes them.
struct PanelControls {
    // findChildren lists the controls in the order they were added, and the index sums below rely
    // on that. A label or slider added to the panel in between shifts every row after it.
    explicit PanelControls(WidgetBSParam& panel)
        : labels(panel.findChildren<QLabel*>()),
          sliders(panel.findChildren<QSlider*>()),
          checks(panel.findChildren<QCheckBox*>())
    {
    }
    // 0 language, 1 width caption, 2 width value, then name and value per row.
    QLabel* name(int row) const { return labels[3 + 2 * row]; }
    // Row 0 has its name at 3 and its value at 4, row 9 at 21 and 22.
    QLabel* value(int row) const { return labels[4 + 2 * row]; }
    QSlider* width() const { return sliders[0]; }
    // Shifted by one because the width slider comes first. The check boxes have no such extra and
    // are indexed by row directly.
    QSlider* slider(int row) const { return sliders[1 + row]; }

    // The widgets belong to the panel, so these pointers are good only while it lives.
    QList<QLabel*> labels;
    QList<QSlider*> sliders;
    QList<QCheckBox*> checks;
};

// Fills one slot without touching m_count, which the caller sets, and without ordering the bounds,
// so a minimum above the maximum can be passed on purpose.
void setParam(vask::CBrushInfo& brush, int index, const char16_t* name, int minimum, int maximum, int value)
{
    brush.m_params.m_caption[index] = name;
    brush.m_params.m_min[index] = minimum;
    brush.m_params.m_max[index] = maximum;
    brush.m_params.m_value[index] = value;
}

TEST(WidgetBSParamTest, RowsFollowTheDeclaredParameters)
{
    WidgetBSParam panel;
    // isVisible() is false for every child of a window that is not shown, so without this the
    // checks for visible rows would fail.
    panel.show();
    PanelControls controls(panel);
    // Confirms the layout PanelControls counts on before any index is used: three labels, two per
    // row and one at the end.
    ASSERT_EQ(controls.labels.size(), 3 + 2 * WidgetBSParam::kRows + 1);
    ASSERT_EQ(controls.sliders.size(), 1 + WidgetBSParam::kRows);
    vask::SetScriptLanguageCode("ja");
    vask::CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_count = 3;
    // A range of exactly 0 to 1 gets a check box. The next one, 0 to 2, is already a slider.
    setParam(brush, 0, u"Switch", 0, 1, 1);
    setParam(brush, 1, u"Two steps", 0, 2, 2);
    // Minimum above maximum. QSlider raises the maximum to the minimum, so the range becomes 150
    // to 150 and the value 100 turns into 150.
    setParam(brush, 2, u"Above", 150, 100, 100);
    brush.m_R = 350.0;
    panel.setFromBrush(brush);
    // Changed back before the label is read: the label must still show the language that was set
    // when the brush was loaded.
    vask::SetScriptLanguageCode("en");
    EXPECT_EQ(controls.labels[0]->text(), QStringLiteral("bs_lang() == \"ja\""));
    EXPECT_EQ(controls.width()->value(), 200);
    EXPECT_EQ(controls.name(0)->text(), QStringLiteral("Switch"));
    EXPECT_TRUE(controls.checks[0]->isVisible());
    EXPECT_FALSE(controls.slider(0)->isVisible());
    EXPECT_TRUE(controls.checks[0]->isChecked());
    EXPECT_EQ(controls.value(0)->text(), QStringLiteral("1"));
    EXPECT_TRUE(controls.slider(1)->isVisible());
    EXPECT_FALSE(controls.checks[1]->isVisible());
    EXPECT_EQ(controls.slider(1)->maximum(), 2);
    EXPECT_EQ(controls.slider(2)->value(), 150);
    EXPECT_EQ(controls.value(2)->text(), QStringLiteral("150"));
    for (int row = 3; row < WidgetBSParam::kRows; ++row) {
        EXPECT_FALSE(controls.name(row)->isVisible()) << row;
        EXPECT_FALSE(controls.slider(row)->isVisible()) << row;
        EXPECT_FALSE(controls.checks[row]->isVisible()) << row;
        EXPECT_FALSE(controls.value(row)->isVisible()) << row;
    }

    controls.checks[0]->setChecked(false);
    panel.applyToBrush(brush);
    EXPECT_EQ(brush.m_params.m_value[0], 0);
    EXPECT_EQ(brush.m_params.m_value[1], 2);
    // The corrected 150 goes back into the brush in place of the 100 it came with.
    EXPECT_EQ(brush.m_params.m_value[2], 150);
    // The width slider stopped at 200, and that goes to m_curR, while m_R keeps its 350.
    EXPECT_EQ(brush.m_curR, 200.0);
    EXPECT_EQ(brush.m_R, 350.0);

    // Below the slider's lower end, so 0.5 shows as 1. The count of 0 must also hide rows that
    // were visible a moment ago.
    brush.m_R = 0.5;
    brush.m_params.m_count = 0;
    panel.setFromBrush(brush);
    EXPECT_EQ(controls.width()->value(), 1);
    EXPECT_FALSE(controls.checks[0]->isVisible());
    EXPECT_FALSE(controls.name(0)->isVisible());
}

TEST(WidgetBSParamTest, DraggingUpdatesTheLabelsAndDisablingSparesTheLog)
{
    WidgetBSParam panel;
    panel.show();
    PanelControls controls(panel);
    // QSlider reports a position change as a drag only while the handle is held down, and the
    // label follows the drag.
    controls.width()->setSliderDown(true);
    controls.width()->setSliderPosition(42);
    EXPECT_EQ(controls.labels[2]->text(), QStringLiteral("42"));
    controls.width()->setSliderDown(false);
    // A page step moves the handle without a label update.
    controls.width()->setValue(60);
    EXPECT_EQ(controls.labels[2]->text(), QStringLiteral("42"));

    panel.setControlsEnabled(false);
    EXPECT_FALSE(controls.width()->isEnabled());
    EXPECT_FALSE(controls.labels[1]->isEnabled());
    EXPECT_FALSE(controls.checks[9]->isEnabled());
    EXPECT_FALSE(controls.value(9)->isEnabled());
    // The language label, the last label and the log stay enabled, so script messages can still be
    // read while the controls are off.
    EXPECT_TRUE(controls.labels[0]->isEnabled());
    EXPECT_TRUE(controls.labels.last()->isEnabled());
    EXPECT_TRUE(panel.debugLog()->isEnabled());
}

TEST(WidgetBSTest, PreviewFollowsItsSize)
{
    WidgetBS preview;
    EXPECT_EQ(preview.image().m_width, 8);
    preview.resize(120, 40);
    // A hidden widget gets its resize event only when it is shown, so the image has its new size
    // from here on.
    preview.show();
    EXPECT_EQ(preview.image().m_width, 120);
    EXPECT_EQ(preview.image().m_height, 40);
    // A resize shows the checkerboard until the next drawing.
    EXPECT_EQ(preview.image().PixelPtr(0, 0)->m_v, 0xFFFFFFFFu);
    // Eight pixels to the right the white square has given way to a grey one. Both are opaque.
    EXPECT_EQ(preview.image().PixelPtr(8, 0)->m_v, 0xFFE8E8E8u);
    EXPECT_EQ(preview.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
}

} // namespace

int main(int argc, char** argv)
{
    return runWindowTests(argc, argv);
}
