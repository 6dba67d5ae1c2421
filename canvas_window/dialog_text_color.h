// The colour swatch of the text dialog: shows one of the dialog's remembered
// colours (0xAARRGGBB) in a red frame; a click edits it in a colour dialog.
#pragma once

#include "_manga/image/image_view.h"

#include <QWidget>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

class WidgetTextColor : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetTextColor(QWidget* parent = nullptr);

    // The colour shown and edited; not owned. Nothing is drawn or edited
    // while none is bound.
    void bind(uint32_t* colour) { m_color = colour; }
    QSize sizeHint() const override;

public Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    uint32_t* m_color = nullptr;
    vask::CImageView m_image;
};
