/*
 * Keeps a ready-drawn image of the swatch and only copies it to the screen when painting, so a
 * change of mode, colour or size shows after updateImage() and a repaint. A click runs the colour
 * dialog modally and takes over its colour if it is accepted.
 */
#include "canvas_dialogs/widget_bg.h"

#include "_manga/image/image_view.h"
#include "_manga/raster/line_draw.h"
#include "canvas_dialogs/dialog_bg_color.h"
#include "canvas_dialogs/widget_new_standard.h"
#include "panels/widget_color_bg.h"
#include "panels/widget_rgb_code.h"

#include <QCursor>
#include <QPainter>

namespace {

constexpr uint32_t kCheckerWhite = 0xFFFFFFFFu;
constexpr uint32_t kCheckerGrey = 0xFFE0E0E0u;
// Cells of 8 pixels: the checker period spans two cells.
constexpr int32_t kCheckerPeriod = 16;
constexpr uint32_t kFrameColor = 0xFF202020u;
constexpr uint8_t kOpaque = 255;

// The code field's callback is a plain function without a context argument, so it finds the
// running dialog here. Null except during mousePressEvent().
DialogBgColor* g_colorDialog = nullptr;

} // namespace

DialogBgColor* WidgetBG::colorDialog()
{
    return g_colorDialog;
}

void repaintBgColorPicker()
{
    if (g_colorDialog != nullptr)
        g_colorDialog->colorBG()->repaint();
}

WidgetBG::WidgetBG(QWidget* parent) : QWidget(parent), m_image(new vask::CImageView)
{
    setCursor(Qt::PointingHandCursor);
}

WidgetBG::~WidgetBG() = default;

void WidgetBG::setBG(int mode, uint32_t color)
{
    m_mode = mode;
    m_color = color;
    updateImage();
}

void WidgetBG::updateImage()
{
    // A widget of 120 by 60 gives a 60 by 60 image: right and bottom are 59, and the sides run
    // from 1 to 58 because the horizontal lines already cover the corners.
    const int32_t w = width() / 2;
    const int32_t h = height();
    m_image->Resize(w, h);
    if (m_mode == kModeTransparent)
        m_image->FillChecker(vask::TPixel32{kCheckerWhite}, vask::TPixel32{kCheckerGrey}, kCheckerPeriod);
    else if (m_mode == kModeColor)
        m_image->Fill(vask::TPixel32{m_color});
    const int32_t right = w < 2 ? 1 : w - 1;
    const int32_t bottom = h < 2 ? 1 : h - 1;
    const int32_t lastSide = h < 2 ? 0 : h - 2;
    const vask::TPixel32 frame{kFrameColor};
    vask::DrawLine<vask::CImageView>(*m_image, 0, 0, right, 0, frame, kOpaque);
    vask::DrawLine<vask::CImageView>(*m_image, 0, bottom, right, bottom, frame, kOpaque);
    vask::DrawLine<vask::CImageView>(*m_image, 0, 1, 0, lastSide, frame, kOpaque);
    vask::DrawLine<vask::CImageView>(*m_image, right, 1, right, lastSide, frame, kOpaque);
}

void WidgetBG::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_image->DrawAt(&painter, 0, 0);
}

void WidgetBG::showEvent(QShowEvent*)
{
    updateImage();
    repaint();
}

void WidgetBG::mousePressEvent(QMouseEvent*)
{
    auto* dialog = new DialogBgColor(nullptr);
    g_colorDialog = dialog;
    dialog->setColor(m_color);
    WidgetRGBCode* code = dialog->rgbCode();
    code->m_mode = 1;
    code->m_picker = &dialog->colorBG()->m_picker;
    code->m_callback = &repaintBgColorPicker;
    // exec() returns when the dialog closes, and the callback can run until then. The colour has
    // to be read before the delete, and g_colorDialog is cleared first so that it never points to
    // a deleted dialog. Cancelling leaves mode and colour alone.
    if (dialog->exec() == QDialog::Accepted) {
        m_mode = kModeColor;
        m_color = dialog->colorBG()->m_picker.GetColor();
        setNewStandardBGIndex(kModeColor);
        updateImage();
        repaint();
    }
    g_colorDialog = nullptr;
    delete dialog;
}
