#include "canvas_window/dialog_canvas_resize.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/engine/offscreen_render.h"
#include "_manga/core/rect.h"
#include "_manga/core/ui_scale.h"
#include "_manga/document/manga_doc.h"
#include "_manga/raster/line_draw.h"
#include "_manga/undo/manga_undo.h"
#include "host/debug_log.h"
#include "host/update_flags.h"
#include "dialogs/size_units.h"
#include "host/window_host.h"
#include "text/text_tables.h"
#include "canvas_window/widget_canvas.h"
#include "canvas_window/widget_central.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const int kResizeWidthCaption = 10;
const int kResizeHeightCaption = 11;
const int kResizeTitle = 13;
const int kResizeDeleteCropped = 16;
const int kCentreAnchor = 4;
const int kPreviewSide = 200;

// The part of a free length the anchor puts before the outline: none, half or all.
int anchorShift(int anchorPart, int free)
{
    return anchorPart == 0 ? 0 : (anchorPart == 1 ? free / 2 : free);
}

} // namespace

WidgetResizeImage::WidgetResizeImage() : m_view(vask::ScaleUI(kPreviewSide), vask::ScaleUI(kPreviewSide))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize WidgetResizeImage::sizeHint() const
{
    return QSize(vask::ScaleUI(kPreviewSide), vask::ScaleUI(kPreviewSide));
}

void WidgetResizeImage::setDocument(vask::CMangaDoc* doc)
{
    m_doc = doc;
    m_docWidth = doc->GetWidth();
    m_docHeight = doc->GetHeight();
    const vask::TRect fit = vask::GetFitAspectRect(m_view.m_width, m_view.m_height, m_docWidth, m_docHeight);
    if (!m_thumb.Resize(fit.w, fit.h))
        return;
    m_scaleX = static_cast<double>(m_thumb.m_width) / m_docWidth;
    m_scaleY = static_cast<double>(m_thumb.m_height) / m_docHeight;
    vask::RenderDocumentImage(*doc, m_thumb);
}

void WidgetResizeImage::setOutline(int anchor, int width, int height)
{
    m_anchor = anchor;
    m_outlineWidth = width;
    m_outlineHeight = height;
}

const vask::CImage32& WidgetResizeImage::thumbnailOf(int width, int height)
{
    if (width == m_thumb.m_width && height == m_thumb.m_height)
        return m_thumb;
    if ((m_smallThumb.m_width != width || m_smallThumb.m_height != height) && m_doc != nullptr &&
        m_smallThumb.Resize(width, height))
        vask::RenderDocumentImage(*m_doc, m_smallThumb);
    return m_smallThumb;
}

void WidgetResizeImage::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    m_view.FillChecker(vask::TPixel32{0xFFE0E0E0u}, vask::TPixel32{0x00C0C0C0u}, 8);
    // The new canvas in document pixels, from the document's top left.
    const int outX = anchorShift(m_anchor % 3, m_docWidth - m_outlineWidth);
    const int outY = anchorShift(m_anchor / 3, m_docHeight - m_outlineHeight);
    // The document and the new canvas together, fitted into the view: the
    // thumbnail's own scale while the new canvas lies inside the document.
    const int left = std::min(0, outX);
    const int top = std::min(0, outY);
    const int spanW = std::max(m_docWidth, outX + m_outlineWidth) - left;
    const int spanH = std::max(m_docHeight, outY + m_outlineHeight) - top;
    double scaleX = m_scaleX;
    double scaleY = m_scaleY;
    if (spanW > m_docWidth || spanH > m_docHeight) {
        const double shrink = std::min(static_cast<double>(m_docWidth) / spanW,
                                       static_cast<double>(m_docHeight) / spanH);
        scaleX *= shrink;
        scaleY *= shrink;
    }
    const vask::CImage32& thumb = thumbnailOf(std::max(1, static_cast<int>(m_docWidth * scaleX + 0.5)),
                                              std::max(1, static_cast<int>(m_docHeight * scaleY + 0.5)));
    const int originX = (m_view.m_width - static_cast<int>(spanW * scaleX + 0.5)) / 2 -
                        static_cast<int>(left * scaleX - 0.5);
    const int originY = (m_view.m_height - static_cast<int>(spanH * scaleY + 0.5)) / 2 -
                        static_cast<int>(top * scaleY - 0.5);
    m_view.CopyAt(originX, originY, thumb);
    const int g = static_cast<int>(m_outlineWidth * scaleX + 0.5);
    const int h = static_cast<int>(m_outlineHeight * scaleY + 0.5);
    const int x = originX + static_cast<int>(std::floor(outX * scaleX + 0.5));
    const int y = originY + static_cast<int>(std::floor(outY * scaleY + 0.5));
    vask::DrawRectOutline(m_view, x, y, g, h, vask::TPixel32{0xFFFF0000u}, 128);
    if (g - 2 > 0 && h - 2 > 0)
        vask::DrawRectOutline(m_view, x + 1, y + 1, g - 2, h - 2, vask::TPixel32{0xFFFFFFFFu}, 128);
    QPainter painter(this);
    m_view.DrawAt(&painter, 0, 0);
}

void WidgetResizeImage::resizeEvent(QResizeEvent* event)
{
    Q_UNUSED(event);
}

DialogCanvasResize::DialogCanvasResize(QWidget* parent)
    : OptionDialog(parent), m_preview(new WidgetResizeImage), m_editWidth(new QLineEdit),
      m_comboWidthUnit(new QComboBox), m_editHeight(new QLineEdit), m_comboHeightUnit(new QComboBox),
      m_checkDelete(new QCheckBox(textCanvasSize(kResizeDeleteCropped)))
{
    addRow()->addWidget(m_preview);
    QHBoxLayout* anchorRow = nullptr;
    for (int i = 0; i < 9; ++i) {
        if (i % 3 == 0)
            anchorRow = addRow();
        m_anchors[i] = new QRadioButton(textCanvasSize(i));
        m_anchors[i]->setFocusPolicy(Qt::NoFocus);
        anchorRow->addWidget(m_anchors[i]);
    }
    m_checkDelete->setChecked(true);
    m_top->addWidget(m_checkDelete);
    AddSizeFieldRow(addRow(), textCanvasSize(kResizeWidthCaption), m_editWidth, m_comboWidthUnit, this);
    AddSizeFieldRow(addRow(), textCanvasSize(kResizeHeightCaption), m_editHeight, m_comboHeightUnit, this);
    addOkCancelRow();
    installLayout(textCanvasSize(kResizeTitle));
    connect(m_editWidth, SIGNAL(textEdited(QString)), this, SLOT(onEditWidth(QString)));
    connect(m_editHeight, SIGNAL(textEdited(QString)), this, SLOT(onEditHeight(QString)));
    connect(m_comboWidthUnit, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboWidthUnit(int)));
    connect(m_comboHeightUnit, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboHeightUnit(int)));
    for (QRadioButton* anchor : m_anchors)
        connect(anchor, SIGNAL(clicked()), this, SLOT(onRadioChange()));
}

int DialogCanvasResize::currentDpi()
{
    WidgetCanvas* canvas = windowHost() != nullptr ? windowHost()->currentCanvas() : nullptr;
    return canvas != nullptr ? canvas->mangaCanvas()->GetDoc()->GetDpi() : 600;
}

void DialogCanvasResize::setOriginalSize(int width, int height)
{
    setWidthText(width);
    setHeightText(height);
    m_anchors[kCentreAnchor]->setChecked(true);
    m_preview->setOutline(kCentreAnchor, width, height);
}

void DialogCanvasResize::setSize(int width, int height)
{
    if (width > 0 && height > 0)
        setOriginalSize(width, height);
}

void DialogCanvasResize::setWidthText(int width)
{
    m_editWidth->setText(QString::number(width));
    m_oldWidth = m_width = width;
}

void DialogCanvasResize::setHeightText(int height)
{
    m_editHeight->setText(QString::number(height));
    m_oldHeight = m_height = height;
}

int DialogCanvasResize::getWidth() const
{
    return ReadSizeField(m_editWidth, m_comboWidthUnit->currentIndex(), m_oldWidth, currentDpi());
}

int DialogCanvasResize::getHeight() const
{
    return ReadSizeField(m_editHeight, m_comboHeightUnit->currentIndex(), m_oldHeight, currentDpi());
}

int DialogCanvasResize::getAnchor() const
{
    for (int i = 0; i < 9; ++i) {
        if (m_anchors[i]->isChecked())
            return i;
    }
    return kCentreAnchor;
}

bool DialogCanvasResize::isDeleteCropped() const
{
    return m_checkDelete->isChecked();
}

void DialogCanvasResize::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_editWidth->setFocus(Qt::OtherFocusReason);
    m_editWidth->selectAll();
}

void DialogCanvasResize::updatePreview()
{
    m_preview->setOutline(getAnchor(), getWidth(), getHeight());
    m_preview->update();
}

void DialogCanvasResize::onEditWidth(const QString& text)
{
    Q_UNUSED(text);
    m_width = getWidth();
    updatePreview();
}

void DialogCanvasResize::onEditHeight(const QString& text)
{
    Q_UNUSED(text);
    m_height = getHeight();
    updatePreview();
}

void DialogCanvasResize::onComboWidthUnit(int unit)
{
    ShowSizeField(m_editWidth, unit, m_width, m_oldWidth, currentDpi());
}

void DialogCanvasResize::onComboHeightUnit(int unit)
{
    ShowSizeField(m_editHeight, unit, m_height, m_oldHeight, currentDpi());
}

void DialogCanvasResize::onRadioChange()
{
    updatePreview();
}

bool DialogCanvasResize::run(WidgetCanvas* canvas)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    vask::CMangaDoc* doc = manga->GetDoc();
    std::unique_ptr<DialogCanvasResize> dialog(new DialogCanvasResize(canvas));
    dialog->setSize(doc->GetWidth(), doc->GetHeight());
    dialog->m_preview->setDocument(doc);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const int width = dialog->getWidth();
    const int height = dialog->getHeight();
    const bool crop = dialog->isDeleteCropped();
    if (width == doc->GetWidth() && height == doc->GetHeight() && !(crop && doc->IsLayerOutsideCanvas()))
        return false;
    benchBegin();
    const bool recorded = manga->GetHolder()->GetUndo()->PushAll(*doc, nullptr, std::string());
    benchEnd(QStringLiteral("Resize (Push Undo): "));
    if (!recorded) {
        canvas->warnIfShortOfMemory();
        return false;
    }
    beginProcessing();
    benchBegin();
    doc->ResizeCanvas(width, height, dialog->getAnchor(), crop, reportProgress);
    benchEnd(QStringLiteral("Resize (Execute): "));
    endProcessing();
    manga->GetView()->CenterDocument();
    canvas->updateLayout();
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::LAYER_R);
    return true;
}
