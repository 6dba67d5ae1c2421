// Layered PSD import: ImportPsd of a 20-layer 3000 x 4000 PackBits file that
// Magick++ wrote, beside Magick++ reading all of its layers from the same file.
// Each layer holds colour ramps over most of the canvas and is transparent
// elsewhere, so both the packed runs and the literal stretches are decoded.
// Twenty layers pass the pixel-cache limits of Debian's ImageMagick policy,
// so the peer runs with a policy of its own that raises them.
#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_import.h"
#include "_manga/layer/manga_settings.h"

#include <Magick++.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace {

using namespace vask;

const int32_t kWidth = 3000;
const int32_t kHeight = 4000;
const int32_t kLayers = 20;

// RGBA bytes of layer k: ramps, opaque inside a band that moves with k.
std::vector<uint8_t> LayerPixels(int32_t k)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * kHeight * 4);
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            uint8_t* p = &pixels[(static_cast<size_t>(y) * kWidth + x) * 4];
            const bool inside = x > 50 * k && x < kWidth - 40 * k && y > 60 * k;
            p[0] = static_cast<uint8_t>((x >> 3) + 11 * k);
            p[1] = static_cast<uint8_t>((y >> 4) + 7 * k);
            p[2] = static_cast<uint8_t>(((x ^ y) >> 5) * 3);
            p[3] = inside ? 255 : 0;
        }
    }
    return pixels;
}

// A policy folder whose limits hold every layer in memory.
void RaiseMagickLimits()
{
    const std::string folder = WStringToUtf8(GetTempFolder()) + "psd_bench_magick";
    MakeFolder(Utf8ToWString(folder));
    std::ofstream policy(folder + "/policy.xml");
    policy << "<policymap>\n"
              "  <policy domain=\"resource\" name=\"memory\" value=\"8GiB\"/>\n"
              "  <policy domain=\"resource\" name=\"map\" value=\"8GiB\"/>\n"
              "  <policy domain=\"resource\" name=\"disk\" value=\"16GiB\"/>\n"
              "  <policy domain=\"resource\" name=\"area\" value=\"2GP\"/>\n"
              "</policymap>\n";
    policy.close();
    setenv("MAGICK_CONFIGURE_PATH", folder.c_str(), 1);
}

struct TPsdFile {
    std::string m_path;

    TPsdFile()
    {
        RaiseMagickLimits();
        Magick::InitializeMagick(nullptr);
        m_path = WStringToUtf8(GetTempFolder()) + "psd_bench_20_layers.psd";
        std::list<Magick::Image> layers;
        Magick::Image merged(Magick::Geometry(kWidth, kHeight), Magick::Color("white"));
        layers.push_back(merged);
        for (int32_t k = 0; k < kLayers; ++k) {
            const std::vector<uint8_t> pixels = LayerPixels(k);
            Magick::Image layer(kWidth, kHeight, "RGBA", Magick::CharPixel, pixels.data());
            layer.label("layer " + std::to_string(k));
            layers.push_back(layer);
        }
        for (Magick::Image& image : layers) {
            image.depth(8);
            image.compressType(Magick::RLECompression);
        }
        Magick::writeImages(layers.begin(), layers.end(), m_path);
    }
    ~TPsdFile() { RemoveFile(Utf8ToWString(m_path)); }
};

const TPsdFile& File()
{
    static TPsdFile s_file;
    return s_file;
}

void ImportVask(benchmark::State& state)
{
    const WString path = Utf8ToWString(File().m_path);
    for (auto _ : state) {
        CMangaSettings settings;
        CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
        TPsdImportOptions options;
        const bool imported = ImportPsd(path, doc, options, nullptr);
        if (!imported || !options.m_valid || doc.GetLayerCount() != kLayers)
            state.SkipWithError("the import failed");
        benchmark::DoNotOptimize(doc.GetLayerCount());
    }
}

void ImportMagick(benchmark::State& state)
{
    const std::string& path = File().m_path;
    for (auto _ : state) {
        std::list<Magick::Image> images;
        Magick::readImages(&images, path);
        if (images.size() != kLayers + 1)
            state.SkipWithError("Magick++ did not read every layer");
        benchmark::DoNotOptimize(images.size());
    }
}

BENCHMARK(ImportVask)->Name("psd_import/vask/20x3000x4000")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ImportMagick)
    ->Name("psd_import/imagemagick/20x3000x4000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
