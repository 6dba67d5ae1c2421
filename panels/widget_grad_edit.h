// The anchor bar of the gradient editor: the current gradient as a strip
// with a handle per stop; a press selects a stop, a drag moves it.
#pragma once

#include "_manga/gradient/gradient_anchor_bar.h"

#include <QWidget>

class DialogGradEdit;

class WidgetGradEdit : public QWidget
{
    Q_OBJECT

public:
    WidgetGradEdit(QWidget* parent, DialogGradEdit* dialog);
    ~WidgetGradEdit() override;
    QSize sizeHint() const override;

    DialogGradEdit* m_dialog;
    vask::CGradientAnchorBar m_bar;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};
