// PSD files of a 20-layer 3000 x 4000 document whose layers hold colour ramps
// over most of the canvas and are transparent elsewhere, so both packed runs
// and literal stretches are coded:
// - import: ImportPsd of the PackBits file Magick++ wrote, beside Magick++
//   reading all of its layers from the same file;
// - layered export: ExportPsd (PackBits) of the imported document, beside
//   Magick++ writing the same 20 layers and their composite as PSD;
// - flat CMYK export: ExportPsdFlat of it through the colour manager's
//   profiles, beside Magick++ converting the composite with the same
//   profiles and writing it as a raw CMYK PSD.
// Only the writing is timed; documents and images are made before.
// Twenty layers pass the pixel-cache limits of Debian's ImageMagick policy,
// so the peer runs with a policy of its own that raises them.
#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_export.h"
#include "_manga/format/psd_export_cmyk.h"
#include "_manga/format/psd_import.h"
#include "_manga/layer/manga_settings.h"

// Magick++ includes the assert header inside its own namespace; included
// here first, the assert macro the benchmark header uses stays global.
#include <cassert>

#include <Magick++.h>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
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

const char kRgbProfile[] = "/usr/share/color/icc/colord/sRGB.icc";
const char kCmykProfile[] = "/usr/share/color/icc/ghostscript/default_cmyk.icc";

std::string ExportPath()
{
    return WStringToUtf8(GetTempFolder()) + "psd_bench_export.psd";
}

// The document ImportPsd makes of the Magick++ file.
bool ImportDocument(CMangaDoc& doc)
{
    TPsdImportOptions options;
    return ImportPsd(Utf8ToWString(File().m_path), doc, options, nullptr) && options.m_valid &&
           doc.GetLayerCount() == kLayers;
}

void ExportVask(benchmark::State& state)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    if (!ImportDocument(doc))
        state.SkipWithError("the import failed");
    const WString path = Utf8ToWString(ExportPath());
    for (auto _ : state) {
        if (!ExportPsd(path, doc, TPsdExportOptions(), nullptr, nullptr, nullptr))
            state.SkipWithError("the export failed");
    }
    RemoveFile(path);
}

// The composite and the layers of the file, outside the timing.
std::list<Magick::Image> ReadMagickLayers(benchmark::State& state)
{
    std::list<Magick::Image> images;
    Magick::readImages(&images, File().m_path);
    if (images.size() != kLayers + 1) {
        state.SkipWithError("Magick++ did not read every layer");
        images.clear();
    }
    return images;
}

void ExportMagick(benchmark::State& state)
{
    std::list<Magick::Image> images = ReadMagickLayers(state);
    for (Magick::Image& image : images)
        image.compressType(Magick::RLECompression);
    const std::string path = ExportPath();
    for (auto _ : state)
        Magick::writeImages(images.begin(), images.end(), path);
    RemoveFile(Utf8ToWString(path));
}

std::vector<uint8_t> ProfileBytes(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ExportFlatVask(benchmark::State& state)
{
    CMangaSettings settings;
    CMangaDoc doc(nullptr, nullptr, nullptr, &settings);
    const std::vector<uint8_t> rgb = ProfileBytes(kRgbProfile);
    const std::vector<uint8_t> cmyk = ProfileBytes(kCmykProfile);
    CColorManager* colours = doc.GetColorManager();
    if (!ImportDocument(doc) || colours == nullptr || !colours->LoadRgbProfile(rgb.data(), rgb.size()) ||
        !colours->LoadCmykProfile(cmyk.data(), cmyk.size())) {
        state.SkipWithError("no document or no profiles");
        return;
    }
    colours->SetEnabled(true);
    colours->SetCmykView(true);
    colours->ResetTransforms();
    const WString path = Utf8ToWString(ExportPath());
    for (auto _ : state) {
        if (!ExportPsdFlat(path, doc, nullptr, nullptr, nullptr))
            state.SkipWithError("the export failed");
    }
    RemoveFile(path);
}

void ExportFlatMagick(benchmark::State& state)
{
    std::list<Magick::Image> images = ReadMagickLayers(state);
    if (images.empty())
        return;
    // The layers flattened over white, as the flat export does.
    Magick::Image composite;
    images.pop_front();
    for (Magick::Image& image : images)
        image.backgroundColor(Magick::Color("white"));
    Magick::flattenImages(&composite, images.begin(), images.end());
    images.clear();
    const std::vector<uint8_t> rgb = ProfileBytes(kRgbProfile);
    const std::vector<uint8_t> cmyk = ProfileBytes(kCmykProfile);
    const std::string path = ExportPath();
    for (auto _ : state) {
        Magick::Image image = composite;
        image.profile("ICC", Magick::Blob(rgb.data(), rgb.size()));
        image.profile("ICC", Magick::Blob(cmyk.data(), cmyk.size()));
        image.compressType(Magick::NoCompression);
        image.write(path);
    }
    RemoveFile(Utf8ToWString(path));
}

BENCHMARK(ImportVask)->Name("psd_import/vask/20x3000x4000")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ImportMagick)
    ->Name("psd_import/imagemagick/20x3000x4000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

BENCHMARK(ExportVask)->Name("psd_export/vask/20x3000x4000")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(ExportMagick)
    ->Name("psd_export/imagemagick/20x3000x4000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(ExportFlatVask)
    ->Name("psd_export_cmyk/vask/3000x4000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(ExportFlatMagick)
    ->Name("psd_export_cmyk/imagemagick/3000x4000")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

} // namespace
