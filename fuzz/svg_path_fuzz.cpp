// Feeds arbitrary bytes to the SVG path-data parser, then flattens, measures
// and fits whatever it built. Whatever the bytes, nothing may crash or throw,
// a failed parse is only a false result, and flattening stays bounded per
// segment (segments with non-finite control values add nothing).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "_manga/core/curve_path.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A flattened segment adds at most this many points (the step cap), plus the
// start point of its polyline.
constexpr size_t kMaxPointsPerSegment = 16384 + 1;

void CheckFlattened(const vask::CPath& path)
{
    std::vector<std::vector<vask::TPointD>> polylines;
    path.GetPolylines(polylines);
    size_t total = 0;
    for (const auto& polyline : polylines)
        total += polyline.size();
    Check(total <= static_cast<size_t>(path.GetSegmentCount()) * kMaxPointsPerSegment);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    vask::CPath path;
    path.SetSvgPath(text);
    CheckFlattened(path);

    int segment = -1;
    double t = -1.0;
    const double distance = path.GetNearestPoint(1.0, 2.0, segment, t);
    Check(segment >= 0 && (segment < path.GetSegmentCount() || path.GetSegmentCount() == 0));
    Check(!(distance < 0.0));

    path.FitTo(0.0, 0.0, 1.0, 1.0);
    CheckFlattened(path);
    path.Center();
    CheckFlattened(path);
    return 0;
}
