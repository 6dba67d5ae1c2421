// The options every project writer takes, and the error code it hands back:
// which layer pixel entries are written, how their tiles are compressed,
// where the binary part goes, and where progress is reported.
#pragma once

#include "_manga/core/progress.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vask {

class CChunkWriter;

// Error codes of a failed save; 0 is none.
enum TProjectSaveError : uint32_t {
    PROJECT_SAVE_OK = 0,
    PROJECT_SAVE_PACK_FAILED = 100,      // packing, flushing or renaming the target failed
    PROJECT_SAVE_VERIFY_FAILED = 200,    // the packed file failed verification
    PROJECT_SAVE_BIN_OPEN_FAILED = 300,  // the binary part file could not be opened
    PROJECT_SAVE_BIN_CLOSE_FAILED = 301, // closing the binary part file reported a failed write
    PROJECT_SAVE_XML_WRITE_FAILED = 302, // the XML part file could not be written
    PROJECT_SAVE_PIXELS_FAILED = 500,    // an entry of the binary part could not be written
};

// Callers build a fresh record for each save; the record owns nothing.
struct TProjectSaveInfo {
    // zlib, every layer's pixels, error 0, no writer, no progress.
    TProjectSaveInfo();
    explicit TProjectSaveInfo(TProgressFunc progress);
    TProjectSaveInfo(bool zlibTiles, TProgressFunc progress);

    bool m_zlibTiles;          // tiles compressed with zlib, else with snappy (auto-save)
    bool m_writePixels;        // false: no layer pixel entry is written
    bool m_onlyModified;       // pixel entries only of layers that need saving
    uint32_t m_error;          // a TProjectSaveError, set only on failure
    CChunkWriter* m_binWriter; // binary part writer opened by the caller, or null
    TProgressFunc m_progress;  // one report per layer, may be null
    // The CRC-32 of the pixel entries the caller adds to the binary part
    // itself, by entry name, for their elements' "binCrc".
    std::map<std::string, uint32_t> m_keptCrcs;
    // The earlier payload of a pixel entry, by its name in this save, whose
    // unchanged tiles are kept as they were compressed (CTileStreamReuse);
    // false, or no function, for none.
    std::function<bool(const std::string& name, std::vector<uint8_t>& payload)> m_previousPayload;
    std::string m_saveId;      // out: the save identifier the XML got
};

} // namespace vask
