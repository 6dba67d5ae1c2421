/*
 * Shows how the current canvas's document will lie on the paper, either fitted or at its own
 * resolution with a zoom. Changes of mode or zoom text end in updatePreview, which rebuilds the
 * whole 250 x 250 picture: checkerboard, white paper, document, then the paper's outline. The
 * document is drawn by one of two helpers, depending on whether it is reduced or magnified.
 */
#include "canvas_dialogs/dialog_print.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/maths.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/rect.h"
#include "_manga/document/manga_doc.h"
#include "_manga/image/blt.h"
#include "_manga/raster/line_draw.h"
#include "_manga/resample/transform_image.h"
#include "canvas_window/current_canvas.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "controls/small_widgets.h"
#include "canvas_window/widget_canvas.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace {

constexpr int kPrintTitle = 0;
constexpr int kPrintFit = 1;
constexpr int kPrintResolution = 2;
constexpr int kPrintScale = 3;
constexpr int32_t kPreviewSize = 250;
constexpr int32_t kPreviewCentre = kPreviewSize / 2;

// The document scaled into a w x h picture centred on the preview.
void drawDocumentReduced(vask::CImage32& preview, vask::CMangaDoc& doc, int32_t w, int32_t h)
{
    vask::CImage32 picture;
    // A strongly reduced document can truncate to a width or height of 0, and then nothing is
    // drawn.
    if (w <= 0 || h <= 0 || !picture.Resize(w, h))
        return;
    vask::RenderDocumentImage(doc, picture);
    // A 200 x 100 picture gets its corner at (25, 75), as the centre is at 125.
    vask::CopyAt(preview, kPreviewCentre - w / 2, kPreviewCentre - h / 2, picture);
}

// The document at its own size drawn magnified by scale about the centre.
void drawDocumentMagnified(vask::CImage32& preview, vask::CMangaDoc& doc, long double scale)
{
    vask::CImage32 picture;
    if (!picture.Resize(doc.GetWidth(), doc.GetHeight()))
        return;
    vask::RenderDocumentImage(doc, picture);
    // Example: a 100 x 80 document at scale 2 gives w = 200, h = 160, halfW = 100 and halfH = 80,
    // so its corner lies at (25, 45) and the source point is (49.5, 39.5). The 0.5 taken off moves
    // from pixel edges to pixel centres.
    const int32_t w = vask::TruncToInt32(double(doc.GetWidth() * scale));
    const int32_t h = vask::TruncToInt32(double(doc.GetHeight() * scale));
    const int32_t halfW = vask::TruncToInt32(double(doc.GetWidth() * scale * 0.5L));
    const int32_t halfH = vask::TruncToInt32(double(doc.GetHeight() * scale * 0.5L));
    // The source point at the preview's centre puts the picture's corner
    // at (centre - halfW, centre - halfH).
    vask::TransformImage(preview, picture, 0.0, double(scale), 0, nullptr, kPreviewCentre - halfW,
                         kPreviewCentre - halfH, w, h, double(halfW / scale) - 0.5, double(halfH / scale) - 0.5, 0.0,
                         0.0);
}

} // namespace

DialogPrint::DialogPrint(const QRect& page, int printerDpi, QWidget* parent)
    : OptionDialog(parent),
      m_preview(new WidgetImage32(nullptr)),
      m_mode(new QComboBox),
      m_zoom(new QComboBox),
      m_page(page),
      m_printerDpi(printerDpi)
{
    m_preview->setFixedSize(kPreviewSize, kPreviewSize);
    m_mode->addItem(textPrint(kPrintFit));
    m_mode->addItem(textPrint(kPrintResolution));
    m_zoom->setEditable(true);
    // Without this the combo box would complete typed text from its list, so that typing 1 could
    // turn into 100.
    m_zoom->setCompleter(nullptr);
    for (const char* zoom : {"50", "100", "200", "400"})
        m_zoom->addItem(QLatin1String(zoom));
    // Needed because the combo box selects its first item, 50, by itself.
    m_zoom->setEditText(QStringLiteral("100"));
    // Matches the starting mode, fit to paper, in which the zoom has no effect.
    m_zoom->setEnabled(false);
    m_top->addWidget(m_preview);
    addRow()->addWidget(m_mode);
    QHBoxLayout* zoom = addRow();
    zoom->addWidget(new QLabel(textPrint(kPrintScale)), 1);
    zoom->addWidget(m_zoom);
    zoom->addWidget(new QLabel(QStringLiteral("%")));
    addOkCancelRow();
    installLayout(textPrint(kPrintTitle));
    // Connected after the lists are filled, so that filling them does not redraw the preview; the
    // constructor draws it once at the end.
    connect(m_mode, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboSelect(int)));
    connect(m_zoom, SIGNAL(editTextChanged(QString)), this, SLOT(onComboZoomChange(QString)));
    updatePreview();
}

// Text that is not a whole number, such as "12.5" or an empty field, gives 0, and the preview then
// shows blank paper in resolution mode.
int DialogPrint::getZoom() const
{
    return m_zoom->currentText().toInt(nullptr, 10);
}

void DialogPrint::updatePreview()
{
    WidgetCanvas* canvas = currentMainCanvas();
    // Without a current canvas the preview keeps whatever it showed before.
    if (canvas == nullptr || !m_image.Resize(kPreviewSize, kPreviewSize))
        return;
    vask::CMangaDoc& doc = *canvas->mangaCanvas()->GetDoc();
    m_image.FillChecker(vask::TPixel32{0xFFF0F0F0u}, vask::TPixel32{0xFFE0E0E0u}, 8);
    vask::TRect paper;
    // Only the size is used from here, as x and y are replaced below to centre the paper. A page
    // of 2000 x 4000 becomes 125 x 250 at (63, 0).
    vask::FitAspectSize(kPreviewSize, kPreviewSize, m_page.width(), m_page.height(), paper);
    paper.x = kPreviewCentre - paper.w / 2;
    paper.y = kPreviewCentre - paper.h / 2;
    m_image.BlendRect(paper.x, paper.y, paper.w, paper.h, vask::TPixel32{0xFFFFFFFFu}, 255);
    if (m_mode->currentIndex() == 0) {
        vask::TRect fitted;
        vask::FitAspectSize(paper.w, paper.h, doc.GetWidth(), doc.GetHeight(), fitted);
        drawDocumentReduced(m_image, doc, fitted.w, fitted.h);
    } else if (getZoom() > 0 && doc.GetDpi() > 0 && m_page.width() > 0) {
        // Printer dots per document pixel, times preview pixels per printer dot, times the zoom.
        // With a 600 dpi printer, a 300 dpi document, a page 2500 dots wide shown 125 pixels wide
        // and 100 %, this is 2 * 0.05 = 0.1, so 1000 document pixels take 100 preview pixels.
        const long double scale = (static_cast<long double>(m_printerDpi) / doc.GetDpi()) *
                                  (static_cast<long double>(paper.w) / m_page.width()) * (getZoom() / 100.0L);
        // Up to 1 the document is rendered straight at its reduced size; above that it is rendered
        // at full size and then enlarged.
        if (scale <= 1.0L)
            drawDocumentReduced(m_image, doc, vask::TruncToInt32(double(doc.GetWidth() * scale)),
                                vask::TruncToInt32(double(doc.GetHeight() * scale)));
        else
            drawDocumentMagnified(m_image, doc, scale);
    }
    // Drawn after the document, so the paper's edge stays visible where the document covers or
    // exceeds it.
    vask::DrawRectOutline(m_image, paper.x, paper.y, paper.w, paper.h, vask::TPixel32{0xFF000000u}, 128);
    m_preview->setImage(&m_image);
    m_preview->repaint();
}

// Calls QDialog's handler rather than OptionDialog's, then centres the dialog anew at each show.
void DialogPrint::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    vask::MoveToCenter(this, windowHostWidget());
}

void DialogPrint::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
}

void DialogPrint::onComboSelect(int)
{
    m_zoom->setEnabled(m_mode->currentIndex() == 1);
    updatePreview();
}

void DialogPrint::onComboZoomChange(const QString&)
{
    updatePreview();
}
