// The preview strip of the brush-script editor: shows the image that the
// editor's test run draws. It takes no input.
#pragma once

#include "_manga/image/image_view.h"

#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

class WidgetBS : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetBS(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    // The display image the editor draws into; it follows the widget's size.
    vask::CImageView& image() { return view; }
    // White and light grey squares of 8 pixels over the whole image: the
    // first show, and a resize until the next test run draws again.
    void fillChecker();

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    vask::CImageView view;
};
