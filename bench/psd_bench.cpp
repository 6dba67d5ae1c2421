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
// - zipped layer: ImportPsd of a 64 x 64 document holding one opaque black
//   16000 x 16000 or 32000 x 32000 layer whose three channels are zipped,
//   on one worker thread or eight, with the growth of the peak resident
//   memory the import causes; beside it zlib's own uncompress of the same
//   three channel streams into a buffer made before, the floor of the import.
// Only the writing is timed; documents and images are made before.
// Twenty layers pass the pixel-cache limits of Debian's ImageMagick policy,
// so the peer runs with a policy of its own that raises them.
#include "_manga/core/file.h"
#include "_manga/core/maths.h"
#include "_manga/core/parallel.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_export.h"
#include "_manga/format/psd_export_cmyk.h"
#include "_manga/format/psd_import.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/manga_settings.h"
#include "tests/support/psd_layers.h"

// Magick++ includes the assert header inside its own namespace; included
// here first, the assert macro the benchmark header uses stays global.
#include <cassert>

#include <Magick++.h>

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <list>
#include <map>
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

// The zipped layer file of the side, written once, and its channel stream.
struct TZippedLayer {
    std::string m_path;
    std::string m_channel;

    ~TZippedLayer()
    {
        if (!m_path.empty())
            RemoveFile(Utf8ToWString(m_path));
    }
};

const TZippedLayer& ZippedLayer(int32_t side)
{
    static std::map<int32_t, TZippedLayer> s_files;
    TZippedLayer& file = s_files[side];
    if (file.m_path.empty()) {
        file.m_channel = ZippedBlackChannel(side);
        file.m_path = WStringToUtf8(GetTempFolder()) + "psd_bench_zipped_" + std::to_string(side) + ".psd";
        std::ofstream(file.m_path, std::ios::binary) << ZippedLayerFile(side, file.m_channel);
    }
    return file;
}

// The resident memory figure of the key in /proc/self/status, in bytes.
int64_t StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key && status >> word)
            return std::atoll(word.c_str()) * 1024;
    return -1;
}

// Sets the peak resident memory back to what is resident now.
void ResetPeakMemory()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Arguments: the layer's side and the worker threads.
void ImportZippedVask(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const WString path = Utf8ToWString(ZippedLayer(side).m_path);
    const bool multi = IsMultiThread();
    const int threads = GetThreadCount();
    SetMultiThread(state.range(1) > 1);
    SetThreadCount(static_cast<int>(state.range(1)));
    int64_t growth = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ResetPeakMemory();
        const int64_t before = StatusBytes("VmRSS:");
        state.ResumeTiming();
        CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
        TPsdImportOptions options;
        if (!ImportPsd(path, doc, options, nullptr) || !options.m_valid || doc.GetLayerCount() != 1 ||
            doc.GetLayer(0)->m_image32.m_width != side)
            state.SkipWithError("the import failed");
        state.PauseTiming();
        growth = std::max(growth, StatusBytes("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_growth_MB"] = static_cast<double>(growth) / (1 << 20);
    SetThreadCount(threads);
    SetMultiThread(multi);
}

// zlib's uncompress of the file's three channel streams, one after the
// other, into one buffer of a channel's samples.
void UncompressZippedZlib(benchmark::State& state)
{
    const int32_t side = static_cast<int32_t>(state.range(0));
    const std::string& channel = ZippedLayer(side).m_channel;
    std::vector<Bytef> samples(static_cast<size_t>(side) * side, 1);
    for (auto _ : state) {
        for (int32_t id = 0; id < 3; ++id) {
            uLongf length = static_cast<uLongf>(samples.size());
            if (uncompress(samples.data(), &length, reinterpret_cast<const Bytef*>(channel.data()),
                           static_cast<uLong>(channel.size())) != Z_OK ||
                length != samples.size())
                state.SkipWithError("uncompress failed");
        }
        benchmark::DoNotOptimize(samples.data());
    }
}

BENCHMARK(ImportZippedVask)
    ->Name("psd_import_zip/vask")
    ->ArgNames({"side", "threads"})
    ->Args({16000, 1})
    ->Args({16000, 8})
    ->Args({32000, 1})
    ->Args({32000, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(UncompressZippedZlib)
    ->Name("psd_import_zip/zlib_uncompress")
    ->ArgNames({"side"})
    ->Arg(16000)
    ->Arg(32000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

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
