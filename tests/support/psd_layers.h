#pragma once
// Layered PSD files built byte by byte: layer records with their channel
// data in every compression, patterned layers, and a small document whose
// one zipped layer is far larger than it.
#include "_manga/core/zlib_block.h"
#include "_manga/format/psd_channel.h"
#include "tests/support/psd_bytes.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vask {

// A layer record: its edges (top, left, bottom, right), each channel's id
// and the bytes stored after its compression field, and when not empty each
// channel's compression.
struct TLayerRecord {
    int32_t m_edges[4];
    std::vector<std::pair<int32_t, std::string>> m_channels;
    std::string m_name = std::string();
    std::vector<uint32_t> m_compressions = std::vector<uint32_t>();
};

// The layer and mask section of the records, the channels of each in the
// layer's compressions or else in compression.
inline std::string LayerSection(const std::vector<TLayerRecord>& layers, uint32_t compression = 0)
{
    CPsdBytes records;
    records.U16(static_cast<uint32_t>(layers.size()));
    for (const TLayerRecord& layer : layers) {
        for (int32_t edge : layer.m_edges)
            records.U32(static_cast<uint32_t>(edge));
        records.U16(static_cast<uint32_t>(layer.m_channels.size()));
        for (const auto& channel : layer.m_channels)
            records.U16(static_cast<uint32_t>(channel.first)).U32(static_cast<uint32_t>(2 + channel.second.size()));
        records.Text("8BIMnorm").U8(255).U8(0).U8(8).U8(0);
        std::string name = CPsdBytes().U8(static_cast<uint32_t>(layer.m_name.size())).Bytes(layer.m_name).Get();
        name.resize((name.size() + 3) / 4 * 4, '\0');
        records.Section(CPsdBytes().U32(0).U32(0).Bytes(name).Get());
    }
    for (const TLayerRecord& layer : layers)
        for (size_t k = 0; k < layer.m_channels.size(); ++k)
            records.U16(k < layer.m_compressions.size() ? layer.m_compressions[k] : compression)
                .Bytes(layer.m_channels[k].second);
    std::string info = records.Get();
    if (info.size() % 2 != 0)
        info += '\0';
    return CPsdBytes().Section(CPsdBytes().Section(info).U32(0).Get()).Get();
}

// The samples of one channel of a w x h rectangle, stored in the
// compression: 0 raw, 1 PackBits with its row counts, 2 zip, 3 zip with
// prediction.
// An empty text when zlib fails.
inline std::string StoreChannel(const std::vector<uint8_t>& samples, int32_t w, int32_t h, uint32_t compression)
{
    std::vector<uint8_t> bytes = samples;
    if (compression == 1) {
        CPsdBytes counts;
        std::string rows;
        for (int32_t y = 0; y < h; ++y) {
            std::vector<uint8_t> packed;
            PackBitsEncodeRow(std::vector<uint8_t>(samples.begin() + y * w, samples.begin() + (y + 1) * w), packed);
            counts.U16(static_cast<uint32_t>(packed.size()));
            rows.append(packed.begin(), packed.end());
        }
        return counts.Get() + rows;
    }
    for (int32_t y = 0; compression == 3 && y < h; ++y)
        for (int32_t x = w - 1; x > 0; --x)
            bytes[static_cast<size_t>(y * w + x)] =
                static_cast<uint8_t>(samples[static_cast<size_t>(y * w + x)] - samples[static_cast<size_t>(y * w + x - 1)]);
    if (compression == 0)
        return std::string(bytes.begin(), bytes.end());
    std::string stream(bytes.size() + 1024, '\0');
    int length = 0;
    if (!CompressZlib(bytes.data(), static_cast<int>(bytes.size()), &stream[0], length,
                      static_cast<int>(stream.size())))
        return std::string();
    stream.resize(static_cast<size_t>(length));
    return stream;
}

// A merged image of w x h whose channels each hold one of the values: its
// compression field, then the channels stored one after another as one
// channel of h rows per value.
inline std::string StoredMerged(int32_t w, int32_t h, const std::vector<uint8_t>& values, uint32_t compression)
{
    std::vector<uint8_t> samples;
    for (const uint8_t value : values)
        samples.insert(samples.end(), static_cast<size_t>(w) * h, value);
    const int32_t rows = h * static_cast<int32_t>(values.size());
    return CPsdBytes().U16(compression).Bytes(StoreChannel(samples, w, rows, compression)).Get();
}

// A layer of the rectangle whose channels (ids) hold sample(id, x, y) at
// each document position.
template <class TSample>
TLayerRecord PatternLayer(int32_t left, int32_t top, int32_t w, int32_t h, const std::vector<int32_t>& ids,
                          uint32_t compression, TSample sample)
{
    TLayerRecord layer{{top, left, top + h, left + w}, {}};
    for (const int32_t id : ids) {
        std::vector<uint8_t> samples(static_cast<size_t>(w) * h);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                samples[static_cast<size_t>(y) * w + x] = sample(id, left + x, top + y);
        layer.m_channels.emplace_back(id, StoreChannel(samples, w, h, compression));
    }
    return layer;
}

// Rows copies of the row as one zlib stream, deflated a row at a time; empty
// when zlib fails.
inline std::string DeflatedRows(const std::vector<Bytef>& row, int32_t rows)
{
    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_COMPRESSION) != Z_OK)
        return std::string();
    std::vector<Bytef> buffer(1 << 16);
    std::string out;
    int flush = Z_NO_FLUSH;
    int result = Z_OK;
    while (flush != Z_FINISH && result != Z_STREAM_ERROR) {
        flush = --rows == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = const_cast<Bytef*>(row.data());
        stream.avail_in = static_cast<uInt>(row.size());
        do {
            stream.next_out = buffer.data();
            stream.avail_out = static_cast<uInt>(buffer.size());
            result = deflate(&stream, flush);
            out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : std::string();
}

// The zlib stream of one channel of side x side zero samples.
inline std::string ZippedBlackChannel(int32_t side)
{
    return DeflatedRows(std::vector<Bytef>(static_cast<size_t>(side), 0), side);
}

// A 64 x 64 RGB document holding one opaque black layer of side x side at
// (0, 0) whose three channels are each the zlib stream channel, and a black
// raw merged image.
inline std::string ZippedLayerFile(int32_t side, const std::string& channel)
{
    const TLayerRecord layer{{0, 0, side, side}, {{0, channel}, {1, channel}, {2, channel}}};
    return Header(64, 64, 3, 3) + CPsdBytes().U32(0).U32(0).Get() + LayerSection({layer}, 2) +
           RawMerged(64, 64, 3, 0);
}

} // namespace vask
