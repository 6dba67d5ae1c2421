// The two pickers of the effect-line dialogs: the centre of the focus lines
// as a point across the document (or the selection's bounds), and the
// direction of the parallel lines from the picker's middle to its point.
// Each class keeps its point (0..1 across and down) for the program's run;
// a release asks its dialog for a preview.
#pragma once

#include "_manga/image/image_view.h"

#include <QWidget>

class WidgetLinePicker : public QWidget
{
    Q_OBJECT

public:
    QSize sizeHint() const override;
    // The pointer over the widget, clamped to 0..1, as the class's point.
    void setFromPoint(QMouseEvent* event);
    // The point back to the middle, repainted.
    void resetPoint();

public Q_SLOTS:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

protected:
    WidgetLinePicker(double* x, double* y, QWidget* parent);
    // The preview of the dialog holding the picker.
    virtual void requestPreview() = 0;
    void drawImage();

    vask::CImageView m_image;
    bool m_pressed = false;
    double* m_x;
    double* m_y;
};

class WidgetLineConcentCenter : public WidgetLinePicker
{
    Q_OBJECT

public:
    explicit WidgetLineConcentCenter(QWidget* parent = nullptr);

    static double s_x;
    static double s_y;

public Q_SLOTS:
    // Grey cross through the middle, the marker on the point.
    void paintEvent(QPaintEvent* event) override;

protected:
    void requestPreview() override;
};

class WidgetLineRyusenDir : public WidgetLinePicker
{
    Q_OBJECT

public:
    explicit WidgetLineRyusenDir(QWidget* parent = nullptr);

    // From the middle to the point; 0 points right, y grows downwards.
    static double angle();

    static double s_x;
    static double s_y;

public Q_SLOTS:
    // Grey disc, white arrow along the angle.
    void paintEvent(QPaintEvent* event) override;

protected:
    void requestPreview() override;
};
