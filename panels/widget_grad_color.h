// The swatch of the gradient editor's selected stop: its effective colour;
// a press on a stop of its own colour picks a new one.
#pragma once

#include <QWidget>

class DialogGradEdit;

class WidgetGradColor : public QWidget
{
    Q_OBJECT

public:
    WidgetGradColor(QWidget* parent, DialogGradEdit* dialog);
    ~WidgetGradColor() override;
    QSize sizeHint() const override;

    DialogGradEdit* m_dialog;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};
