// test-labels: threads
// The layered PSD import inflates a layer's zip channels on the workers, a
// band of rows at a time, while the band before goes into the layer: on any
// number of worker threads the pixels are those of the same samples stored
// raw, and a stream damaged in any band fails the import.
#include "_manga/core/file.h"
#include "_manga/document/manga_doc.h"
#include "_manga/format/psd_import.h"
#include "_manga/layer/manga_layer.h"
#include "tests/support/doc_fingerprint.h"
#include "tests/support/file_bytes.h"
#include "tests/support/psd_layers.h"
#include "tests/support/thread_setting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vask;

namespace {

// Colours and transparency that change from pixel to pixel.
uint8_t Sample(int32_t id, int32_t x, int32_t y)
{
    if (id == -1)
        return static_cast<uint8_t>((x / 29 + y / 17) % 4 == 0 ? 0 : 96 + (x * 3 + y) % 160);
    return static_cast<uint8_t>(x * (5 + id) + y * (11 - id) + (x ^ y) / 7);
}

// The layer's samples of every channel, stored in each channel's compression.
TLayerRecord Layer(int32_t left, int32_t top, int32_t w, int32_t h, const std::vector<int32_t>& ids,
                   const std::vector<uint32_t>& compressions)
{
    TLayerRecord layer{{top, left, top + h, left + w}, {}};
    for (size_t k = 0; k < ids.size(); ++k) {
        std::vector<uint8_t> samples(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                samples[static_cast<size_t>(y) * w + x] = Sample(ids[k], left + x, top + y);
        layer.m_channels.emplace_back(ids[k], StoreChannel(samples, w, h, compressions[k]));
    }
    layer.m_compressions = compressions;
    return layer;
}

std::string File(uint32_t mode, const TLayerRecord& layer)
{
    const uint32_t channels = mode == 3 ? 3 : mode == 4 ? 4 : 1;
    return Header(300, 200, channels, mode) + CPsdBytes().U32(0).U32(0).Get() + LayerSection({layer}) +
           RawMerged(300, 200, static_cast<int32_t>(channels), 0);
}

// The import of the file on the worker threads: the layer's offset and
// pixels, or "refused" when the import fails or leaves the file invalid.
std::string ImportPrint(const std::string& file, int threads)
{
    const WString path = GetTempFolder() + u"psd_import_threads.psd";
    if (!PutFileBytes(path, file))
        return "not written";
    CThreadSetting setting(threads);
    CMangaDoc doc(nullptr, nullptr, nullptr, nullptr);
    TPsdImportOptions options;
    const bool imported = ImportPsd(path, doc, options, nullptr) && options.m_valid && doc.GetLayerCount() == 1;
    RemoveFile(path);
    if (!imported)
        return "refused";
    const CMangaLayer& layer = *doc.GetLayer(0);
    return std::to_string(layer.GetOfsX()) + "," + std::to_string(layer.GetOfsY()) + " " +
           PixelPrint(layer.m_image32);
}

} // namespace

// Layers of several bands with a short last one (128 rows of a narrow
// layer, 64 of a wide one, 32 and one of one 30000 pixels wide), zip with and
// without prediction beside raw and PackBits channels, one pixel wide, and
// the five channels of CMYK, on one, two and four worker threads.
TEST(PsdImportThreads, ZipChannelsGiveTheRawPixelsOnAnyThreadCount)
{
    struct TCase {
        const char* what;
        uint32_t mode;
        int32_t left, top, w, h;
        std::vector<int32_t> ids;
        std::vector<uint32_t> compressions;
    } cases[] = {
        {"rgb and transparency, zip", 3, -150, -100, 700, 450, {0, 1, 2, -1}, {2, 2, 2, 2}},
        {"rgb, zip with prediction, wide", 3, -4000, 10, 9000, 300, {0, 1, 2}, {3, 3, 3}},
        {"transparency first, mixed", 3, 20, -40, 260, 333, {-1, 0, 1, 2}, {3, 0, 2, 1}},
        {"grey and transparency, zip", 1, -30, 0, 400, 131, {0, -1}, {2, 3}},
        {"one pixel wide", 3, 7, -3, 1, 300, {0, 1, 2, -1}, {3, 2, 3, 2}},
        {"30000 wide", 3, -100, 20, 30000, 33, {0, 1, 2}, {2, 3, 2}},
        {"cmyk, zip", 4, 0, 0, 300, 200, {0, 1, 2, 3, -1}, {2, 3, 2, 3, 2}},
    };
    for (const TCase& c : cases) {
        const std::string raw =
            ImportPrint(File(c.mode, Layer(c.left, c.top, c.w, c.h, c.ids, std::vector<uint32_t>(c.ids.size(), 0))), 1);
        ASSERT_NE("refused", raw) << c.what;
        const std::string file = File(c.mode, Layer(c.left, c.top, c.w, c.h, c.ids, c.compressions));
        for (const int threads : {1, 2, 4})
            EXPECT_EQ(raw, ImportPrint(file, threads)) << c.what << " on " << threads << " threads";
    }
}

// A zip channel after others that is cut three quarters of the way (in a
// later band of its four), or whose checksum is wrong, fails the import on
// any thread count; one whose stored bytes go on after the stream's end
// imports.
TEST(PsdImportThreads, DamagedZipChannelFailsInAnyBand)
{
    const TLayerRecord good = Layer(0, 0, 300, 400, {0, 1, 2}, {2, 2, 2});
    const std::string& blue = good.m_channels[2].second;
    struct TCase {
        const char* what;
        std::string blue;
        bool imports;
    } cases[] = {
        {"cut short", blue.substr(0, blue.size() * 3 / 4), false},
        {"wrong checksum", blue.substr(0, blue.size() - 1) + static_cast<char>(blue.back() ^ 1), false},
        {"bytes after the stream", blue + std::string(9, '\x7f'), true},
    };
    for (const TCase& c : cases) {
        TLayerRecord layer = good;
        layer.m_channels[2].second = c.blue;
        for (const int threads : {1, 4})
            EXPECT_EQ(c.imports, ImportPrint(File(3, layer), threads) != "refused")
                << c.what << " on " << threads << " threads";
    }
}
