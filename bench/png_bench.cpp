// Still PNG export of a flattened 3000 x 3000 comic page (white paper, black
// line art, flat colour areas):
// - SavePng, the program's own writer (filter None, zlib's default level,
//   through a new file forced to the disk, read back and renamed);
// - libpng writing the same rows at zlib's default level with filter None
//   (the same work) and with its adaptive filters;
// - QImage::save as PNG.
// Each run reports the file size in bytes beside its time.
#include "_manga/core/file.h"
#include "_manga/image/qt_bridge.h"
#include "_manga/core/text_encoding.h"
#include "_manga/format/apng_writer.h"
#include "_manga/image/image.h"

#include <QImage>

#include <benchmark/benchmark.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kSide = 3000;

// White paper with panels of flat colour, their black borders and strokes.
const CImage32& Page()
{
    static CImage32 s_page;
    if (s_page.GetWidth() == kSide)
        return s_page;
    s_page.Resize(kSide, kSide);
    s_page.Fill(TPixel32{0xFFFFFFFFu});
    const uint32_t flats[] = {0xFFF2D0B4u, 0xFF8FB7E0u, 0xFFE8E0A0u, 0xFFB0D8B0u};
    for (int32_t panel = 0; panel < 6; ++panel) {
        const int32_t x0 = 100 + (panel % 2) * 1420;
        const int32_t y0 = 100 + (panel / 2) * 950;
        s_page.FillRect(x0, y0, 1380, 900, TPixel32{0xFF000000u});
        s_page.FillRect(x0 + 6, y0 + 6, 1368, 888, TPixel32{0xFFFFFFFFu});
        s_page.FillRect(x0 + 200, y0 + 300, 700, 500, TPixel32{flats[panel % 4]});
        for (int32_t k = 0; k < 40; ++k) {
            const double phase = 0.37 * k + panel;
            for (int32_t x = x0 + 20; x < x0 + 1360; ++x) {
                const int32_t y = y0 + 450 + static_cast<int32_t>(380 * std::sin(phase + x * 0.004 * (1 + k % 3)));
                s_page.FillRect(x, y, 1, 3, TPixel32{0xFF000000u});
            }
        }
    }
    return s_page;
}

std::string OutputPath(const char* name)
{
    return WStringToUtf8(GetTempFolder()) + "png_bench_" + name + ".png";
}

void SetBytes(benchmark::State& state, const std::string& path)
{
    state.counters["bytes"] = static_cast<double>(GetFileLength(Utf8ToWString(path)));
    RemoveFile(Utf8ToWString(path));
}

void SaveVask(benchmark::State& state)
{
    const CImage32& page = Page();
    const std::string path = OutputPath("vask");
    for (auto _ : state) {
        if (!SavePng(Utf8ToWString(path), page))
            state.SkipWithError("SavePng failed");
    }
    SetBytes(state, path);
}

// libpng straight from the image's B, G, R, A rows.
bool SaveLibpng(const std::string& path, const CImage32& page, int filters)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(page.GetWidth()), static_cast<png_uint_32>(page.GetHeight()), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, filters);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    png_set_bgr(png);
    CImage32& rows = const_cast<CImage32&>(page);
    for (int32_t y = 0; y < page.GetHeight(); ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(rows.RowPtr(-1, y)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

void SaveLibpngNone(benchmark::State& state)
{
    const CImage32& page = Page();
    const std::string path = OutputPath("libpng_none");
    for (auto _ : state) {
        if (!SaveLibpng(path, page, PNG_FILTER_NONE))
            state.SkipWithError("libpng failed");
    }
    SetBytes(state, path);
}

void SaveLibpngAdaptive(benchmark::State& state)
{
    const CImage32& page = Page();
    const std::string path = OutputPath("libpng_adaptive");
    for (auto _ : state) {
        if (!SaveLibpng(path, page, PNG_ALL_FILTERS))
            state.SkipWithError("libpng failed");
    }
    SetBytes(state, path);
}

void SaveQt(benchmark::State& state)
{
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    ImageToQImage(Page(), image, 72);
    const std::string path = OutputPath("qt");
    for (auto _ : state) {
        if (!image.save(QString::fromStdString(path), "PNG"))
            state.SkipWithError("QImage::save failed");
    }
    SetBytes(state, path);
}

} // namespace

BENCHMARK(SaveVask)->Name("SavePng/vask")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveLibpngNone)->Name("SavePng/libpng_none")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveLibpngAdaptive)->Name("SavePng/libpng_adaptive")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SaveQt)->Name("SavePng/qt")->Unit(benchmark::kMillisecond)->Iterations(3);
