// The plain-text editor of brush scripts: a gutter on the left with the
// number of every visible line, and a full-width band behind the line that
// holds the text cursor.
#pragma once

#include <QPlainTextEdit>
#include <QWidget>

class QPaintEvent;
class QRect;
class QResizeEvent;
class WidgetCodeEditor;

// The gutter; the editor gives its width and paints it.
class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(WidgetCodeEditor* editor);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    WidgetCodeEditor* codeEditor;
};

class WidgetCodeEditor : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit WidgetCodeEditor(QWidget* parent = nullptr);

    // 3 + one advance of "9" per digit of the block count.
    int lineNumberWidth();
    // Paints the gutter's part named by the event.
    void paintLineNumbers(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;

private Q_SLOTS:
    void updateLineNumberAreaWidth(int);
    void highlightCurrentLine();
    void updateLineNumberArea(const QRect& rect, int dy);

private:
    LineNumberArea* lineNumberArea;
};
