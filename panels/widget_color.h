// The colour panel: the fore/back swatch pair, the transparent-colour swatch
// and the R, G, B and code edits in a narrow column, beside the picker. The
// colours live in the brush environment; the panel reads them when it paints
// or refreshes and writes them when the user acts.
#pragma once

#include "_manga/image/image_view.h"

#include <QWidget>

class WidgetColorPicker;
class WidgetRGBCode;

// A square swatch image of side 30 times the UI scale (truncated).
class WidgetColorSwatch : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetColorSwatch(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    vask::CImageView m_view;
};

// The fore square top-left over the back square bottom-right; the fore
// square carries a red frame while the fore colour draws. A press makes the
// fore colour draw again, or swaps the colours when it already does.
class WidgetForeBG : public WidgetColorSwatch
{
    Q_OBJECT

public:
    using WidgetColorSwatch::WidgetColorSwatch;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

// The transparent colour's swatch; a press chooses it.
class WidgetToumei : public WidgetColorSwatch
{
    Q_OBJECT

public:
    using WidgetColorSwatch::WidgetColorSwatch;

protected Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

class WidgetColorInfo : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetColorInfo(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void repaintSwatches();

    WidgetForeBG* m_foreBG;
    WidgetToumei* m_toumei;
    WidgetRGBCode* m_rgbCode;

public Q_SLOTS:
    // The edits show the fore colour; the column repaints.
    void updateControl();
};

class WidgetColor : public QWidget
{
    Q_OBJECT

public:
    explicit WidgetColor(QWidget* parent = nullptr);
    QSize sizeHint() const override;

    // Repaints the swatches and the picker.
    virtual void repaintColors();
    // The picker takes the fore colour; the edits follow.
    virtual void updateColor();
    // The picker's kind: 0 bar, 1 wheel.
    virtual int pickerMode() const;

    WidgetColorInfo* m_info;
    WidgetColorPicker* m_picker;
};
