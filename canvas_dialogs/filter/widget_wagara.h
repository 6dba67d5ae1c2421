// The strip of pattern thumbnails of the pattern fill dialog, one cell per
// pattern, scrolled sideways; a click selects the cell's pattern.
#pragma once

#include "_manga/image/image_view.h"

#include <QWidget>

class QScrollBar;

class WidgetWagara : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetWagara(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The side of a cell: 64 UI pixels.
    static int cellSize();
    // Every pattern's thumbnail (black on white) centred in its cell over
    // dark grey.
    void buildStrip();

    QScrollBar* m_scroll;
    vask::CImageView m_strip;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void onScroll(int value);

private:
    vask::CImageView m_image;
};
