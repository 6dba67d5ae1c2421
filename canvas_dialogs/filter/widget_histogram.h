// The histogram of the current layer above the levels dialog's trackbars:
// red, green and blue for colour layers and folders, grey for 8-bit layers,
// the levels outside the dialog's black and white points veiled.
#pragma once

#include "_manga/filter/layer_histogram.h"
#include "_manga/image/image_view.h"
#include "controls/widget_level_trackbar.h"

#include <QWidget>

class WidgetHistogram : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetHistogram(QWidget* parent = nullptr);

    QSize sizeHint() const override;

    // Counts the current canvas's current layer under the wait cursor;
    // nothing without a current canvas.
    void calcHistogram();
    // Paints the tables for the current layer's kind (other kinds leave the
    // image as it was), bins below lo or above hi veiled.
    void drawHistogram(int lo, int hi);

    // Grey (all colour channels together), red, green, blue.
    vask::TLayerHistograms m_tables;
    vask::CImageView m_image;
    TTrackbarNotify m_onPress = nullptr;
    TTrackbarNotify m_onRelease = nullptr;
    TTrackbarNotify m_onMove = nullptr;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
