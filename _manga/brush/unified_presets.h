// Ready-made unified brushes: each rewrites a brush completely into a
// unified brush of one kind (the brush preset dialog offers the first five,
// the stroke benchmark draws with the last). The name stays "NONAME" for the
// caller to replace.
#pragma once

namespace vask {

class CBrushInfo;

// The common start: the brush reset, made unified (no parameters, no
// textures), its header and blocks reset, block 0's opacity on pressure.
void MakeUnifiedBase(CBrushInfo& brush);
void MakeUnifiedColorMix(CBrushInfo& brush);
void MakeUnifiedMarker(CBrushInfo& brush);
void MakeUnifiedMarkerMix(CBrushInfo& brush);
void MakeUnifiedSmudge(CBrushInfo& brush);
void MakeUnifiedBlur(CBrushInfo& brush);
void MakeUnifiedBenchmark(CBrushInfo& brush);

} // namespace vask
