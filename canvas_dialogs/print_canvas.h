// Printing the document of a canvas window on the system's default printer
// (else the first one there is): the flattened document, fitted to the paper
// or at the document's resolution with a zoom, after "Print" is confirmed.
// Without a printer the document is printed into a PDF file instead. A
// transform in progress, which has cut its pixels out of the layers, is
// applied before the document is drawn.
#pragma once

#include <QRect>
#include <QSize>

class QImage;
class QPrinter;
class QWidget;
class WidgetCanvas;

// A printer's page in its device pixels: the whole paper, the part of it the
// printer prints on (from the paper's corner) and the resolution.
struct TPrintPage {
    QSize paper;
    QRect printable;
    int dpi = 0;
};

TPrintPage PrintPageOf(const QPrinter& printer);

// Where a picture of the size goes on the page, in device pixels from the
// printable area's corner (the painter's origin): mode 0 fitted to the
// printable area and centred in it; mode 1 at printer dpi / document dpi x
// zoom / 100, centred in it. Empty when the zoom or the document's
// resolution is 0 or less or the picture would have no size.
QRect PrintTargetRect(const TPrintPage& page, const QSize& picture, int docDpi, int mode, int zoom);

// The picture drawn into the target on one page of the printer; an empty
// target leaves the page blank. False when the printer cannot be painted on.
bool PrintPicture(QPrinter& printer, const QImage& picture, const QRect& target);

// Asks "Print" for the canvas's document, its preview showing the printable
// area, and prints it on the printer; a printer that cannot be painted on
// is reported.
void PrintCanvasOn(QPrinter& printer, WidgetCanvas* canvas);

// Asks for a PDF file, the dialog's title saying that no printer is
// installed, proposing the document's name in the folder the last one went
// to, and prints the canvas's document into it (SavePdfImage): one page of
// the document's exact size at its resolution holding its pixels. A file
// that cannot be written leaves any old file as it was and is reported over
// the parent.
void PrintCanvasToPdf(QWidget* parent, WidgetCanvas* canvas);

// Finds the printer and prints the canvas's document on it; without a
// printer, into a PDF file.
void PrintCanvas(QWidget* parent, WidgetCanvas* canvas);
