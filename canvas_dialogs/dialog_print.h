// "Print": fitted to the paper or at the document's resolution with a zoom
// in percent, with a preview of the page. Centred on the main window at
// every show.
#pragma once

#include "_manga/image/image.h"
#include "dialogs/option_dialog.h"

#include <QRect>

class QComboBox;
class WidgetImage32;

class DialogPrint : public OptionDialog
{
    Q_OBJECT

public:
    // page: the paper in device pixels (right and bottom inclusive);
    // printerDpi: the printer's resolution.
    DialogPrint(const QRect& page, int printerDpi, QWidget* parent = nullptr);

    // The zoom text as a decimal integer, 0 when it is none.
    int getZoom() const;
    // Draws the page and the current canvas's document as they would print.
    void updatePreview();

    WidgetImage32* m_preview;
    // 0 "Print to Fit Paper", 1 "Use Image Resolution".
    QComboBox* m_mode;
    QComboBox* m_zoom;

public Q_SLOTS:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void onComboSelect(int index);
    void onComboZoomChange(const QString& text);

private:
    QRect m_page;
    int m_printerDpi;
    vask::CImage32 m_image;
};
