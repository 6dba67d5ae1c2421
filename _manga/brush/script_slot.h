// The brush-script state of one symmetry copy: its Lua state, whether the
// script loaded, what the script drew during the current call and since the
// last area update, and its log lines. Owns the Lua state: moving hands it
// on, destruction closes it.
#pragma once

#include "_manga/core/dirty_region.h"
#include "_manga/core/rect.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct lua_State;

namespace vask {

struct TBrushScriptSlot {
    TBrushScriptSlot() = default;
    TBrushScriptSlot(TBrushScriptSlot&& other) noexcept;
    TBrushScriptSlot& operator=(TBrushScriptSlot&& other) noexcept;
    TBrushScriptSlot(const TBrushScriptSlot&) = delete;
    TBrushScriptSlot& operator=(const TBrushScriptSlot&) = delete;
    ~TBrushScriptSlot();

    // Closes the Lua state and clears the loaded flag.
    void Reset();
    // Appends one log line; false, with nothing appended, once the log holds
    // a million lines or 64 MiB.
    bool AppendLog(const char* text, size_t length);
    void ClearLog();

    lua_State* m_lua = nullptr;
    uint8_t m_loaded = 0;
    // What the script drew during the current "main" call.
    TRect m_bounds;
    // Cells the script drew since the last area update.
    CDirtyRegion m_region;
    std::vector<std::string> m_log;
    // The bytes of the log lines.
    size_t m_logBytes = 0;
};

} // namespace vask
