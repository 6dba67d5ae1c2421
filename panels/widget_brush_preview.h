// The brush preview panel: the current brush's size as two discs at the
// active canvas's zoom, and beside it a sample stroke of the brush. A click
// puts the brush's current size back to its stored size.
#pragma once

#include "_manga/image/image.h"
#include "_manga/image/image_view.h"

#include <QWidget>

class WidgetBrushPreview : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBrushPreview(QWidget* parent = nullptr);

    // The sample stroke into its picture; callers follow with renderSize.
    virtual void renderStroke();
    // The size picture, both pictures into the panel image, and a repaint.
    virtual void renderSize();
    void refresh();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    vask::CImageView m_panelImage;
    vask::CImageView m_sizeImage;
    vask::CImage32 m_strokeImage;

public Q_SLOTS:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};
