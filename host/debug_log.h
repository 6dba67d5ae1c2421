// The writers of the "Debug Log" and "Benchmark Log" windows and the
// millisecond stopwatch of timings. With the windows absent (normal use)
// every writer does nothing. A writer called on another thread queues its
// write on the GUI thread, which makes it, in order, when its event loop next
// runs; the stopwatch is GUI thread only.
#pragma once

#include <QString>

// "[n] text" and an empty line, n counting the lines written so far; only
// while the Debug Log window is shown with "Add Log" checked.
void debugLog(const QString& text);
// The same, gated by "Add WM Log"; numbered from the same counter.
void debugWmLog(const QString& text);
// Sets status label 0..8 of the Debug Log window, also while it is hidden;
// other indexes are ignored.
void setDebugLabel(int index, const QString& text);
// name + ": " + ms + " ms -> " + 1000 / ms + " fps" into a status label.
void setDebugTimeLabel(int index, const QString& name, unsigned ms);

// Appends one line to the Benchmark Log window while it is shown.
void benchLog(const QString& text);
// Starts the one process-wide stopwatch; returns its start tick.
unsigned benchBegin();
// label + elapsed milliseconds + " [ms]" to the Benchmark Log; elapsed also
// through the pointer when it is not null.
void benchEndMs(const QString& label, int* elapsed);
void benchEnd(const QString& label);
