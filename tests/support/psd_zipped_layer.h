#pragma once
// A small PSD file whose one zipped layer is far larger than its document,
// for the memory test of the layered import and its benchmark.
#include "tests/support/psd_bytes.h"

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vask {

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
    CPsdBytes records;
    records.U16(1).U32(0).U32(0).U32(static_cast<uint32_t>(side)).U32(static_cast<uint32_t>(side)).U16(3);
    for (uint32_t id = 0; id < 3; ++id)
        records.U16(id).U32(static_cast<uint32_t>(2 + channel.size()));
    records.Text("8BIMnorm").U8(255).U8(0).U8(8).U8(0).Section(CPsdBytes().U32(0).U32(0).U32(0).Get());
    for (int32_t id = 0; id < 3; ++id)
        records.U16(2).Bytes(channel);
    std::string info = records.Get();
    if (info.size() % 2 != 0)
        info += '\0';
    return Header(64, 64, 3, 3) + CPsdBytes().U32(0).U32(0).Get() +
           CPsdBytes().Section(CPsdBytes().Section(info).U32(0).Get()).Get() + RawMerged(64, 64, 3, 0);
}

} // namespace vask
