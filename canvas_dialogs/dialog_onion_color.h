// The onion-skin colours: two swatches for the colours of the previous and
// the next animation frames. A colour chosen on a swatch goes into the engine
// settings at once, so that the canvas shows it while the dialog is open;
// its runner puts both colours back unless the dialog is accepted.
#pragma once

#include "dialogs/option_dialog.h"

#include <QWidget>

#include <cstdint>

class WidgetOnionColor;

class DialogOnionColor : public OptionDialog
{
    Q_OBJECT

public:
    explicit DialogOnionColor(QWidget* parent = nullptr);

    // General text 2680 + n.
    static QString generalText(int n);

private:
    WidgetOnionColor* m_previous;
    WidgetOnionColor* m_next;
};

// A swatch of one onion colour: 0 the previous frame's, 1 the next frame's.
// A click chooses a new colour in the system colour chooser.
class WidgetOnionColor : public QWidget
{
    Q_OBJECT

public:
    WidgetOnionColor(QWidget* parent, DialogOnionColor* dialog);

    void setColorIndex(int index) { m_colorIndex = index; }
    int colorIndex() const { return m_colorIndex; }
    QSize sizeHint() const override;

public Q_SLOTS:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DialogOnionColor* m_dialog;
    int m_colorIndex = 0;
};

// The engine settings' onion colour of the index (0 previous, 1 next).
uint32_t& onionColor(int index);

// Runs the dialog; unless it is accepted both colours go back to what they
// were and the current canvas is redrawn.
void runOnionColorDialog();
