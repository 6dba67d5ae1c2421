// What the three effect-line dialogs share to show and apply their lines:
// the preview into the view's filter preview of the current layer at the
// preview scale, and the apply through an 8-bit coverage image of the
// document filled with the foreground colour as one undo step.
#pragma once

#include "_manga/core/geometry_d.h"

#include <QString>

#include <functional>

class WidgetCanvas;

// The scale of the view's preview level for the zoom: 1 above 0.5, else the
// power of two s with s / 2 < zoom <= s, down to 1/1024 (1 below that).
double effectLinePreviewScale(double zoom);

// fill builds the record's values (and seeds the generator) and returns the
// centre of the lines in document pixels (unused by the parallel lines).
template <class TRecord>
using TLineFill = std::function<vask::TPointD(TRecord&)>;

// Restarts the current layer's preview and draws the lines into it.
template <class TRecord>
void previewEffectLines(WidgetCanvas* canvas, const TLineFill<TRecord>& fill);
// The lines into the current layer inside the selection, one undo step with
// an empty caption; a non-empty label writes its timing line.
template <class TRecord>
void applyEffectLines(WidgetCanvas* canvas, const TLineFill<TRecord>& fill, const QString& benchLabel);
