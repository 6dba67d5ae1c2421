// Report texts of the profiling tables, of a canvas's brush stroke and of its
// memory use, for the benchmark log, the debug and benchmark windows and the
// engine benchmarks; and the resets that clear one report's slots before the
// next measurement. The reports only read.
#pragma once

#include "_manga/core/wstring.h"

#include <cstdint>
#include <vector>

namespace vask {

class CMangaCanvas;

typedef std::vector<WString> TReportLines;

// Slots 0..10 and the whole per-thread table.
void ResetProfileTimers();
// Slots 11..15, 16..22, 34..38, 23..33.
void ResetBrushProfileTimers();
// Slots 44..52.
void ResetFillProfileTimers();
// Slots 66..68, then 69..74.
void ResetPolygonProfileTimers();
// Slots 75..80.
void ResetEditDrawProfileTimers();
// Slots 81..86.
void ResetLayerProfileTimers();

// "UV: ..." (slots 1..10 and their total without rm1, rm2 and rm count) and
// "DL: ..." (the per-thread slots 0..8).
TReportLines GetViewBenchLines();
TReportLines GetFillBenchLines();
TReportLines GetTransformBenchLines();
TReportLines GetPolygonBenchLines();
TReportLines GetEditDrawBenchLines();
TReportLines GetLayerBenchLines();
// Stroke timings, dab counts, the view's last stroke and the brush engine's
// dab list, and the script log of the first script slot (emptied).
TReportLines GetBrushBenchLines(CMangaCanvas& canvas);

// "[L] ..  [V] ..  [VC] used/capacity MB  [U] ..".
WString GetCanvasMemoryText(CMangaCanvas& canvas);
// Each layer's memory with the total, then each undo and redo record.
TReportLines GetCanvasMemoryLines(CMangaCanvas& canvas);

// "999 B", "1 KB" .. "999 KB", "1.0 MB" ...
WString FormatByteSize(int64_t size);

} // namespace vask
