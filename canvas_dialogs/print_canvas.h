// Printing the document of a canvas window on the system's default printer
// (else the first one there is): the flattened document, fitted to the paper
// or at the document's resolution with a zoom, after "Print" is confirmed.
// Without a printer the document is printed into a PDF file instead.
#pragma once

class QImage;
class QPrinter;
class QRect;
class QSize;
class QWidget;
class WidgetCanvas;

// Where a picture of the size goes on the printer's page, in device pixels
// from the page origin: mode 0 fitted to the paper and centred; mode 1 at
// printer dpi / document dpi x zoom / 100, centred. Empty when the zoom or
// the document's resolution is 0 or less or the picture would have no size.
QRect PrintTargetRect(const QPrinter& printer, const QSize& picture, int docDpi, int mode, int zoom);

// The picture drawn into the target on one page of the printer; an empty
// target leaves the page blank. False when the printer cannot be painted on.
bool PrintPicture(QPrinter& printer, const QImage& picture, const QRect& target);

// Asks "Print" for the canvas's document and prints it on the printer.
void PrintCanvasOn(QPrinter& printer, WidgetCanvas* canvas);

// Asks for a PDF file (in the folder the last one went to) and prints the
// canvas's document into it: one page of the document's size at its
// resolution, the picture filling it. A file that cannot be written leaves
// any old file as it was and is reported over the parent.
void PrintCanvasToPdf(QWidget* parent, WidgetCanvas* canvas);

// Finds the printer and prints the canvas's document on it; without a
// printer, into a PDF file.
void PrintCanvas(QWidget* parent, WidgetCanvas* canvas);
