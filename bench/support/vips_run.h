// One libvips peer run: 8-bit pixels in memory through an operation and back
// to memory, the way the filter benchmarks time their libvips peers.
#pragma once

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstddef>

namespace bench_support {

// op(in, &out) returns 0 on success. False, with the state skipped on the
// libvips error, when it fails.
template <class TOp>
bool RunVipsInMemory(benchmark::State& state, const void* pixels, int width, int height, int bands, TOp op)
{
    VipsImage* in = vips_image_new_from_memory(pixels, size_t(width) * size_t(height) * size_t(bands), width, height,
                                               bands, VIPS_FORMAT_UCHAR);
    VipsImage* out = nullptr;
    if (op(in, &out) != 0) {
        state.SkipWithError(vips_error_buffer());
        g_object_unref(in);
        return false;
    }
    size_t size = 0;
    void* result = vips_image_write_to_memory(out, &size);
    benchmark::DoNotOptimize(result);
    g_free(result);
    g_object_unref(out);
    g_object_unref(in);
    return true;
}

} // namespace bench_support
