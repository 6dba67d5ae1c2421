// "Grid Settings": one tab per way of giving the grid's cell size, in the
// order pixels (with subdivisions), centimetres, millimetres and divisions
// of the canvas. The tab that is current on OK decides the grid's unit. The
// grid-settings command fills every page and reads the current one.
#pragma once

#include "dialogs/option_dialog.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPaintEvent;
class QTabWidget;

// What the four pages share: a column of rows closed by a stretch, a size
// hint of a design width and the least height, and no painting of its own.
class WidgetGridPage : public QWidget
{
    Q_OBJECT

public:
    QSize sizeHint() const override;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;

protected:
    explicit WidgetGridPage(int hintWidth);

    int m_hintWidth;
};

// The pixel page: width and height in pixels and the subdivisions 1..10 as
// indexes 0..9.
class WidgetGridPixel : public WidgetGridPage
{
    Q_OBJECT

public:
    WidgetGridPixel();

    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
    QComboBox* m_comboSub;
};

// The centimetre page.
class WidgetGridCm : public WidgetGridPage
{
    Q_OBJECT

public:
    WidgetGridCm();

    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
};

// The millimetre page (whole millimetres).
class WidgetGridMm : public WidgetGridPage
{
    Q_OBJECT

public:
    WidgetGridMm();

    QLineEdit* m_editWidth;
    QLineEdit* m_editHeight;
};

// The division page: columns and rows 1..40 as indexes 0..39.
class WidgetGridDiv : public WidgetGridPage
{
    Q_OBJECT

public:
    WidgetGridDiv();

    QComboBox* m_comboWidth;
    QComboBox* m_comboHeight;
};

class DialogGrid : public OptionDialog
{
    Q_OBJECT

public:
    // Tabs in order.
    enum { kTabPixel = 0, kTabCm = 1, kTabMm = 2, kTabDivision = 3 };

    explicit DialogGrid(QWidget* parent = nullptr);

    int currentIndex() const;
    // Clamped to 0..3.
    void setCurrentIndex(int index);

    QTabWidget* m_tabs;
    WidgetGridPixel* m_pixel;
    WidgetGridCm* m_cm;
    WidgetGridMm* m_mm;
    WidgetGridDiv* m_div;
};
