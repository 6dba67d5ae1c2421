/*
 * Numbers the lines of a plain-text edit and marks the line holding the cursor. The number strip
 * is a child widget that calls back into the editor for its width and its painting, since the
 * editor knows the text blocks and their positions. Signals of the base class drive the rest: a
 * changed block count resets the left margin, an update request scrolls or repaints the strip, and
 * a cursor move rebuilds the band.
 */
#include "panels/widget_code_editor.h"

#include "_manga/pixel/global_options.h"

#include <QColor>
#include <QFontMetrics>
#include <QList>
#include <QPainter>
#include <QTextBlock>
#include <QTextEdit>

namespace {

const QColor kGutterColor(192, 192, 192);
const QColor kNumberColor(0, 0, 0);
const QColor kBandColor(240, 240, 240);
const QColor kDarkBandColor(80, 80, 80);

} // namespace

LineNumberArea::LineNumberArea(WidgetCodeEditor* editor) : QWidget(editor), codeEditor(editor)
{
}

QSize LineNumberArea::sizeHint() const
{
    return QSize(codeEditor->lineNumberWidth(), 0);
}

void LineNumberArea::paintEvent(QPaintEvent* event)
{
    codeEditor->paintLineNumbers(event);
}

WidgetCodeEditor::WidgetCodeEditor(QWidget* parent) : QPlainTextEdit(parent), lineNumberArea(new LineNumberArea(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, &WidgetCodeEditor::updateLineNumberAreaWidth);
    connect(this, &QPlainTextEdit::updateRequest, this, &WidgetCodeEditor::updateLineNumberArea);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &WidgetCodeEditor::highlightCurrentLine);
    // The signals report later changes and not the starting state, so both slots run once by hand.
    updateLineNumberAreaWidth(0);
    highlightCurrentLine();
}

int WidgetCodeEditor::lineNumberWidth()
{
    int n = qMax(1, blockCount());
    int digits = 1;
    // Each division drops one digit: 120 lines go 120, 12, 1, which gives 3 digits.
    while (n > 9) {
        n /= 10;
        ++digits;
    }
    return 3 + digits * fontMetrics().horizontalAdvance(QLatin1Char('9'));
}

void WidgetCodeEditor::paintLineNumbers(QPaintEvent* event)
{
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), kGutterColor);
    QTextBlock block = firstVisibleBlock();
    int number = block.blockNumber();
    // contentOffset() turns document coordinates into viewport ones, which the strip shares
    // vertically because the top margin is 0.
    int top = static_cast<int>(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + static_cast<int>(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        // A hidden block draws nothing but still advances the number below, so later lines keep
        // their true numbers.
        if (block.isVisible() && bottom >= event->rect().top()) {
            painter.setPen(kNumberColor);
            painter.drawText(0, top, lineNumberArea->width(), fontMetrics().height(), Qt::AlignRight,
                             QString::number(number + 1));
        }
        block = block.next();
        top = bottom;
        bottom = top + static_cast<int>(blockBoundingRect(block).height());
        ++number;
    }
}

void WidgetCodeEditor::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    const QRect contents = contentsRect();
    lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), lineNumberWidth(), contents.height()));
}

void WidgetCodeEditor::updateLineNumberAreaWidth(int)
{
    setViewportMargins(lineNumberWidth(), 0, 0, 0);
}

void WidgetCodeEditor::highlightCurrentLine()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection band;
        band.format.setBackground(vask::IsDarkTheme() ? kDarkBandColor : kBandColor);
        band.format.setProperty(QTextFormat::FullWidthSelection, true);
        band.cursor = textCursor();
        // Without this a selection over several lines would carry the band's background too.
        band.cursor.clearSelection();
        selections.append(band);
    }
    setExtraSelections(selections);
}

void WidgetCodeEditor::updateLineNumberArea(const QRect& rect, int dy)
{
    if (dy != 0)
        lineNumberArea->scroll(0, dy);
    else
        lineNumberArea->update(0, rect.y(), lineNumberArea->width(), rect.height());
    // An update of the whole viewport can follow a font change, which alters the digit width
    // without changing the block count.
    if (rect.contains(viewport()->rect()))
        updateLineNumberAreaWidth(0);
}
