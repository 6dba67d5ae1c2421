/*
 * Lets the user change the two onion-skin colours with live feedback on the canvas. Both the
 * swatches and the runner work through onionColor, which returns a reference into the engine's
 * settings, so there is no separate copy to apply on OK. A click on a swatch writes the setting
 * and redraws the canvas; runOnionColorDialog saves both values beforehand and writes them back on
 * cancel.
 */
#include "canvas_dialogs/dialog_onion_color.h"

#include "_manga/engine/manga_engine.h"
#include "_manga/core/ui_scale.h"
#include "_manga/image/image_view.h"
#include "_manga/layer/manga_settings.h"
#include "_manga/pixel/pixel.h"
#include "_manga/raster/line_draw.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"

#include <QColorDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

// The base of the text numbers: 2680 is the title, 2681 and 2682 are the two row labels.
const int kGeneralOnionSettings = 2680;

// A label and the swatch of the colour index, then a stretch.
void addColorRow(QHBoxLayout* row, int text, WidgetOnionColor* swatch)
{
    row->addWidget(new QLabel(DialogOnionColor::generalText(text)), 2);
    row->addWidget(swatch, 1);
    row->addStretch();
}

// Does nothing when there is no main window or no current canvas.
void redrawCurrentCanvas()
{
    CWindowHost* window = windowHost();
    if (WidgetCanvas* canvas = window != nullptr ? window->currentCanvas() : nullptr)
        canvas->updateLayout();
}

} // namespace

// Assigning to the result changes the setting itself. An index other than 0 selects the next
// frame's colour.
uint32_t& onionColor(int index)
{
    vask::CMangaSettings* settings = vask::GetMangaEngine()->GetSettings();
    return index == 0 ? settings->m_onionColorPrev : settings->m_onionColorNext;
}

// The swatches start without a parent widget; the layout they are added to gives them one, which
// then owns them.
DialogOnionColor::DialogOnionColor(QWidget* parent)
    : OptionDialog(parent), m_previous(new WidgetOnionColor(nullptr, this)), m_next(new WidgetOnionColor(nullptr, this))
{
    m_previous->setColorIndex(0);
    m_next->setColorIndex(1);
    addColorRow(addRow(), 1, m_previous);
    addColorRow(addRow(), 2, m_next);
    m_top->addStretch();
    addOkCancelRow();
    installLayout(generalText(0), QSize(vask::ScaleUI(220), vask::ScaleUI(130)));
}

QString DialogOnionColor::generalText(int n)
{
    return textGeneral(kGeneralOnionSettings + n);
}

WidgetOnionColor::WidgetOnionColor(QWidget* parent, DialogOnionColor* dialog) : QWidget(parent), m_dialog(dialog)
{
    setCursor(Qt::PointingHandCursor);
}

QSize WidgetOnionColor::sizeHint() const
{
    return QSize(vask::ScaleUI(24), vask::ScaleUI(24));
}

void WidgetOnionColor::paintEvent(QPaintEvent*)
{
    vask::CImageView image(width(), height());
    image.Fill(vask::TPixel32{onionColor(m_colorIndex)});
    vask::DrawRectOutline<vask::CImageView>(image, 0, 0, width(), height(), vask::GetAccentColor(), 255);
    // The second frame lies one pixel inside the first: in a 24 x 24 swatch it starts at (1, 1)
    // and is 22 x 22, which separates the accent frame from the colour.
    vask::DrawRectOutline<vask::CImageView>(image, 1, 1, width() - 2, height() - 2, vask::TPixel32{0xFFFFFFFFu},
                                            255);
    QPainter painter(this);
    image.DrawAt(&painter, 0, 0);
}

void WidgetOnionColor::mousePressEvent(QMouseEvent*)
{
    std::unique_ptr<QColorDialog> chooser(new QColorDialog);
    // fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
    chooser->setCurrentColor(QColor::fromRgba(onionColor(m_colorIndex)));
    if (chooser->exec() != QDialog::Accepted)
        return;
    // Takes effect before the dialog is accepted; only runOnionColorDialog can undo it.
    onionColor(m_colorIndex) = chooser->selectedColor().rgba();
    repaint();
    redrawCurrentCanvas();
}

void WidgetOnionColor::showEvent(QShowEvent*) {}

void WidgetOnionColor::resizeEvent(QResizeEvent*) {}

void runOnionColorDialog()
{
    // Copied by value before the dialog runs, because the swatches overwrite the settings while it
    // is open.
    const uint32_t previous = onionColor(0);
    const uint32_t next = onionColor(1);
    std::unique_ptr<DialogOnionColor> dialog(new DialogOnionColor);
    if (dialog->exec() == QDialog::Accepted)
        return;
    onionColor(0) = previous;
    onionColor(1) = next;
    // The canvas may still show colours tried in the dialog, so it is drawn again after they are
    // put back.
    redrawCurrentCanvas();
}
