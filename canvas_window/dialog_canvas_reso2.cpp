/*
 * Runs a dialog for a document's size and resolution and applies the accepted values. runDialog
 * fills the fields from the document, waits for the dialog, then compares the results with the old
 * values and calls applyResolution when only the dpi differs, or applySize when the width or
 * height does. While the user types, m_width and m_height hold the current size in pixels, and
 * m_oldWidth and m_oldHeight stay the reference for relative units and for the proportions. Both
 * apply steps are virtual, so a derived dialog can reuse the same run with other effects.
 */
#include "canvas_window/dialog_canvas_reso2.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_doc_holder.h"
#include "_manga/canvas/manga_view.h"
#include "_manga/core/wait_cursor.h"
#include "_manga/document/manga_doc.h"
#include "_manga/edit/canvas_ops.h"
#include "_manga/undo/manga_undo.h"
#include "host/app_context.h"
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
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <memory>
#include <string>

namespace {

// Indices for textImageSize; they choose captions and have no link to the unit indices of the
// combo boxes.
const int kImageWidthCaption = 0;
const int kImageHeightCaption = 1;
const int kImageConstrain = 4;
const int kImageTitle = 5;

void refreshPanels()
{
    if (windowHost() != nullptr)
        windowHost()->mangaUpdate(UpdateFlags::NAVI_R | UpdateFlags::LAYER_R);
}

QString benchMs(int64_t ms)
{
    return QString::number(ms) + QStringLiteral(" [ms]");
}

} // namespace

DialogCanvasReso2::DialogCanvasReso2(QWidget* parent)
    : OptionDialog(parent), m_editWidth(new QLineEdit), m_comboWidthUnit(new QComboBox), m_editHeight(new QLineEdit),
      m_comboHeightUnit(new QComboBox), m_editDpi(new QLineEdit),
      m_checkConstrain(new QCheckBox(textImageSize(kImageConstrain)))
{
    AddSizeFieldRow(addRow(), textImageSize(kImageWidthCaption), m_editWidth, m_comboWidthUnit, this);
    AddSizeFieldRow(addRow(), textImageSize(kImageHeightCaption), m_editHeight, m_comboHeightUnit, this);
    QHBoxLayout* dpiRow = addRow();
    dpiRow->addStretch(1);
    dpiRow->addWidget(m_editDpi, 1);
    dpiRow->addWidget(new QLabel(QStringLiteral("dpi")), 1);
    m_checkConstrain->setChecked(true);
    addRow()->addWidget(m_checkConstrain);
    addOkCancelRow();
    installLayout(textImageSize(kImageTitle));
    // textEdited is emitted for typing but not for setText, so filling the fields from code, as
    // setWidthText does, never starts the proportional fitting.
    connect(m_editWidth, SIGNAL(textEdited(QString)), this, SLOT(onEditWidth(QString)));
    connect(m_editHeight, SIGNAL(textEdited(QString)), this, SLOT(onEditHeight(QString)));
    connect(m_comboWidthUnit, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboWidthUnit(int)));
    connect(m_comboHeightUnit, SIGNAL(currentIndexChanged(int)), this, SLOT(onComboHeightUnit(int)));
}

void DialogCanvasReso2::setValues(int width, int height, int dpi)
{
    // A size that is not positive leaves everything as it was, the resolution included.
    if (width <= 0 || height <= 0)
        return;
    setWidthText(width);
    setHeightText(height);
    m_editDpi->setText(QString::number(dpi));
    // This becomes the fallback of getResolution when the dpi field holds no usable number.
    m_oldDpi = dpi;
}

void DialogCanvasReso2::setWidthText(int width)
{
    m_editWidth->setText(QString::number(width));
    m_oldWidth = m_width = width;
}

void DialogCanvasReso2::setHeightText(int height)
{
    m_editHeight->setText(QString::number(height));
    m_oldHeight = m_height = height;
}

int DialogCanvasReso2::getWidth() const
{
    // The old width is passed as the reference for a relative unit, and the resolution typed in
    // the dialog, not the document's, converts lengths to pixels.
    return ReadSizeField(m_editWidth, m_comboWidthUnit->currentIndex(), m_oldWidth, getResolution());
}

int DialogCanvasReso2::getHeight() const
{
    return ReadSizeField(m_editHeight, m_comboHeightUnit->currentIndex(), m_oldHeight, getResolution());
}

int DialogCanvasReso2::getResolution() const
{
    bool ok = false;
    const int dpi = m_editDpi->text().toInt(&ok, 10);
    // With an old value of 600, "350" gives 350, while an empty field, "0", "-5" or "72.5" gives
    // 600.
    return ok && dpi > 0 ? dpi : m_oldDpi;
}

void DialogCanvasReso2::fitHeightToWidth()
{
    // m_width has to be up to date before this call. The result is kept in m_height, so that a
    // later change of the height unit shows the fitted size.
    m_height = FitSizeField(m_editWidth, m_comboWidthUnit->currentIndex(), m_width, m_oldWidth, m_editHeight,
                            m_comboHeightUnit->currentIndex(), m_oldHeight, getResolution());
}

void DialogCanvasReso2::fitWidthToHeight()
{
    m_width = FitSizeField(m_editHeight, m_comboHeightUnit->currentIndex(), m_height, m_oldHeight, m_editWidth,
                           m_comboWidthUnit->currentIndex(), m_oldWidth, getResolution());
}

void DialogCanvasReso2::showEvent(QShowEvent* event)
{
    OptionDialog::showEvent(event);
    m_editWidth->setFocus(Qt::OtherFocusReason);
    m_editWidth->selectAll();
}

void DialogCanvasReso2::onEditWidth(const QString& text)
{
    Q_UNUSED(text);
    // The pixel width is taken from the text first, because fitHeightToWidth works from m_width.
    m_width = getWidth();
    if (m_checkConstrain->isChecked())
        fitHeightToWidth();
}

void DialogCanvasReso2::onEditHeight(const QString& text)
{
    Q_UNUSED(text);
    m_height = getHeight();
    if (m_checkConstrain->isChecked())
        fitWidthToHeight();
}

void DialogCanvasReso2::onComboWidthUnit(int unit)
{
    // The size comes from m_width and not from the field: the combo box already has the new unit
    // while the text is still a number in the old one, so getWidth would misread it here.
    ShowSizeField(m_editWidth, unit, m_width, m_oldWidth, getResolution());
}

void DialogCanvasReso2::onComboHeightUnit(int unit)
{
    ShowSizeField(m_editHeight, unit, m_height, m_oldHeight, getResolution());
}

bool DialogCanvasReso2::run(WidgetCanvas* canvas)
{
    return runDialog(new DialogCanvasReso2(canvas), canvas);
}

bool DialogCanvasReso2::runDialog(DialogCanvasReso2* created, WidgetCanvas* canvas)
{
    // Takes ownership of the dialog, so it is deleted on each return path even though it also has
    // a Qt parent.
    std::unique_ptr<DialogCanvasReso2> dialog(created);
    vask::CMangaDoc* doc = canvas->mangaCanvas()->GetDoc();
    const int oldWidth = doc->GetWidth();
    const int oldHeight = doc->GetHeight();
    const int oldDpi = doc->GetDpi();
    dialog->setValues(oldWidth, oldHeight, oldDpi);
    if (dialog->exec() != QDialog::Accepted)
        return false;
    const int width = dialog->getWidth();
    const int height = dialog->getHeight();
    const int dpi = dialog->getResolution();
    const vask::TCursorHandle cursor = vask::BeginWaitCursor();
    const bool sameSize = width == oldWidth && height == oldHeight;
    // For a document of 2000 x 3000 at 600 dpi, accepting the same three values ends here with
    // false, 2000 x 3000 at 350 takes applyResolution, and 1000 x 1500 takes applySize whatever
    // the dpi is. The wait cursor is already on, so this exit has to end it too.
    if (sameSize && dpi == oldDpi) {
        vask::EndWaitCursor(cursor);
        return false;
    }
    // Stays true after a change of size; only applyResolution can turn the panel refresh off.
    bool panels = true;
    if (sameSize)
        panels = dialog->applyResolution(canvas, oldDpi, dpi);
    else
        dialog->applySize(canvas, width, height, dpi);
    canvas->updateLayout();
    if (panels)
        refreshPanels();
    AppContext::instance()->updateStatus();
    vask::EndWaitCursor(cursor);
    return true;
}

vask::CMangaDoc* DialogCanvasReso2::pushResolution(WidgetCanvas* canvas, int oldDpi, int dpi)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    // The undo entry gets both values, and applyResolution sets the new one on the returned
    // document only after this push.
    manga->GetHolder()->GetUndo()->PushDpi(oldDpi, dpi, std::string());
    return manga->GetDoc();
}

bool DialogCanvasReso2::applyResolution(WidgetCanvas* canvas, int oldDpi, int dpi)
{
    pushResolution(canvas, oldDpi, dpi)->SetDpiAndRefresh(dpi);
    return true;
}

void DialogCanvasReso2::applySize(WidgetCanvas* canvas, int width, int height, int dpi)
{
    vask::CMangaCanvas* manga = canvas->mangaCanvas();
    int64_t undoMs = 0;
    int64_t executeMs = 0;
    beginProcessing();
    // The new dpi goes along with the size, so a change of both is one operation and
    // pushResolution is not used. The two time variables are reported in the log lines below.
    vask::ChangeResolution(manga->GetEdit(), width, height, dpi, undoMs, executeMs, reportProgress);
    endProcessing();
    benchLog(QStringLiteral("Resolution (Push Undo): ") + benchMs(undoMs));
    benchLog(QStringLiteral("Resolution (Execute): ") + benchMs(executeMs));
    // The document's size has changed, so the view is centred on it again before runDialog updates
    // the layout.
    manga->GetView()->CenterDocument();
}
