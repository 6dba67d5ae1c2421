// Tile streams: the payload format of layer pixels and masks in a project
// file. Every integer is unsigned 32-bit little-endian:
//   record count n; the tile size T (128), present only when n > 0;
//   n records: column, row, codec (0 zlib, 1 snappy), length L, L bytes of
//   the compressed tile, zero bytes up to the next multiple of 4.
// A tile's bytes are its 128 rows as the flat images hold them in memory.
// Written are the present tiles and the absent tiles of a non-zero value
// (filled out to a whole tile); absent tiles of value 0 never are. Records
// are in row-major tile order, also when large images are encoded on the
// parallel-for; readers do not depend on the record order.
// One instance per tiled format (CImageTile1, 8, 16, 32, 64).
#pragma once

#include <cstdint>
#include <vector>

namespace vask {

enum : uint32_t {
    kTileStreamTileSize = 128,  // the tile size written
    kTileRecordHeaderSize = 16, // column, row, codec, length
};

enum TTileCodec : uint32_t {
    TILE_CODEC_ZLIB = 0,
    TILE_CODEC_SNAPPY = 1,
};

class CFile;

// The zlib records of an earlier payload, by tile, for a writer that keeps
// the compressed bytes of a tile whose record inflates to exactly the
// tile's bytes again instead of compressing it anew. The payload is the
// caller's and must outlive the index.
class CTileStreamReuse {
public:
    // Indexes the payload's records for a grid of tilesX x tilesY tiles of
    // 128 pixels. Indexing stops at the first record that does not parse;
    // records of another tile size, codec or place outside the grid are
    // left out. The tiles left out are compressed anew.
    void Index(const uint8_t* data, int64_t size, int32_t tilesX, int32_t tilesY);
    // Whether tile n's record inflates, through scratch (capacity bytes, more
    // than length), to exactly the length bytes at pixels; bytes and
    // compressedLength then name the record's compressed bytes.
    bool Find(int32_t n, const uint8_t* pixels, int length, uint8_t* scratch, int capacity, const uint8_t*& bytes,
              int& compressedLength) const;

private:
    struct TRecord {
        const uint8_t* m_bytes = nullptr;
        int m_length = 0;
    };
    std::vector<TRecord> m_records; // by tile number; null bytes: none
};

// Writes one tile-stream payload at the file's position: serially, or on the
// parallel-for when there are about 4 MiB of raw tiles per worker (the
// workers write the file in turn while the others encode). zlib when
// zlib is true, else snappy. With zlib, a present tile that reuse finds
// keeps its earlier record's bytes. False when a tile cannot be compressed,
// memory runs out or a write fails.
template <class TTile>
bool WriteTileStream(const TTile& image, CFile& file, bool zlib, const CTileStreamReuse* reuse = nullptr);

// The serial form: records in row-major tile order.
template <class TTile>
bool WriteTileStreamSerial(const TTile& image, CFile& file, bool zlib, const CTileStreamReuse* reuse = nullptr);

// Decodes a payload into the image, sized by the caller. Each decoded tile
// is optimised (a uniform tile becomes its value; 32 and 64 bits: alpha-0
// pixels become 0). A tile size T other than 128 (1..2048) is decoded as
// T x T blocks placed at (x T, y T), the image optimised afterwards. False
// at the first record it rejects (short payload, record past the end, tile
// outside the grid, a tile larger than its size, a damaged snappy block, T
// out of range, no memory); tiles decoded before it stay. A damaged zlib
// stream or an unknown codec leaves its tile as it was and decoding goes on,
// but the result is then false too: true means every tile was read.
template <class TTile>
bool ReadTileStream(TTile& image, const uint8_t* data, int64_t size);

// Work done once beside a decode (the next payload's read): by one of the
// workers while the others decode, or on the calling thread when the decode
// does not go parallel.
struct TBesideWork {
    void (*m_run)(void* data) = nullptr;
    void* m_data = nullptr;
};

// ReadTileStream, running beside (when it has work) exactly once.
template <class TTile>
bool ReadTileStreamBeside(TTile& image, const uint8_t* data, int64_t size, const TBesideWork& beside);

} // namespace vask
