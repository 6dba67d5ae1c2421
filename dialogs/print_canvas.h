// Printing the document of a canvas window. Not built yet: the call is only
// recorded.
#pragma once

class QWidget;
class WidgetCanvas;

struct PrintCanvasCall {
    QWidget* parent = nullptr;
    WidgetCanvas* canvas = nullptr;
    int count = 0;
};

inline PrintCanvasCall& lastPrintCanvasCall()
{
    static PrintCanvasCall call;
    return call;
}

// Asks for printing and prints the composite of the canvas's document.
inline void PrintCanvas(QWidget* parent, WidgetCanvas* canvas)
{
    PrintCanvasCall& call = lastPrintCanvasCall();
    call.parent = parent;
    call.canvas = canvas;
    ++call.count;
}
