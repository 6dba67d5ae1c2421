// The host side of brush scripts as the brush engine sees it: the script
// view of an engine (TBrushScriptState), the current engine the host
// functions act on, the values scripts set (dab interval, draw mode) and
// the program-stroke counter.
//
// The current engine and the script values belong to the calling thread, so
// that an engine drawing on a worker thread never reaches another thread's
// engine; the stroke counter is shared by all threads.
//
#pragma once

#include "_manga/core/geometry_d.h"
#include "_manga/core/curve_path.h"
#include "_manga/image/image_tile.h"
#include "_manga/pixel/pixel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct lua_State;

namespace vask {

class CBrushEngine;
class CBrushInfo;

// What the host functions read and write of one engine.
struct TBrushScriptState {
    static constexpr int kParamCount = 10;

    // Unit stroke direction at the current dab, and it turned by +90 degrees.
    double m_dirX = 0.0;
    double m_dirY = 0.0;
    double m_normalX = 0.0;
    double m_normalY = 0.0;
    // Buffers of the polygon and Bezier host functions; they survive strokes.
    std::vector<TPointD> m_polygon;
    CPath m_path;
    TPixel32 m_foreColor;
    TPixel32 m_backColor;
    double m_width = 1.0;
    double m_widthMax = 1.0;
    double m_widthMin = 0.5;
    double m_opacity = 1.0;
    uint8_t m_antiAlias = 1;
    int32_t m_params[kParamCount] = {};
    // Document coordinates; -1, -1 = none.
    double m_baseX = -1.0;
    double m_baseY = -1.0;
    // Scratch images of the drawing functions; null when absent.
    std::unique_ptr<CImageTile64> m_image64;
    std::unique_ptr<CImageTile32> m_image32;
    std::unique_ptr<CImageTile8> m_image8;
    std::unique_ptr<CImageTile1> m_image1;
    std::unique_ptr<CImageTile8> m_coverage8;
    // The Lua message of the last failure.
    std::string m_error;
};

// Makes the engine current on this thread and resets this thread's dab
// interval, draw mode and guide value to 0.
void SetCurrentBrushEngine(CBrushEngine* engine);
// Makes the engine current without touching the script values (before a
// "main" call).
void MakeBrushEngineCurrent(CBrushEngine* engine);
CBrushEngine* GetCurrentBrushEngine();

// 0 = the engine's own dab spacing; else 0.01..1.
double GetScriptInterval();
// Clamped to 0.01..1 (NaN gives 0.01).
void SetScriptInterval(double interval);
// 0 stroke work image, 1 stroke coverage mask, 2 the layer; others draw nothing.
int32_t GetScriptMode();
void SetScriptMode(int32_t mode);
// Stored for scripts; nothing reads it.
int32_t GetScriptGuide();
void SetScriptGuide(int32_t value);
// True while this thread renders a brush preview.
bool IsScriptPreview();
void SetScriptPreview(bool on);

// Strokes begun with a program brush since the program started.
int32_t GetProgramStrokeCount();
void CountProgramStroke();

// The UI language code that "bs_lang" answers ("ja", "zh_Hans", ...; UTF-8):
// set once by the main window at start-up, "en" until then.
void SetScriptLanguageCode(const std::string& code);
std::string GetScriptLanguageCode();

// Registers the 76 bs_* host functions as globals of a new state, in the
// order of GetBrushScriptApiName.
void RegisterBrushScriptApi(lua_State* state);
int32_t GetBrushScriptApiCount();
// The name of host function i (0-based); null outside the table.
const char* GetBrushScriptApiName(int32_t index);

// The integer the host reads from a Lua number: the nearest, ties to even,
// saturated to the int32 range; NaN gives 0.
int32_t ScriptInteger(double value);

// Runs the script's "last"(x, y, pressure): 1 when it ran, 0 when it failed
// (error receives the message), -1 when the script defines no "last".
int32_t CallBrushScriptLast(lua_State* state, double x, double y, double pressure, std::string& error);

// Runs the script's "main"(x, y, pressure): true when it ran; false when it
// failed or is missing (error receives the message).
bool CallBrushScriptMain(lua_State* state, double x, double y, double pressure, std::string& error);

// For a program brush, runs the script its script file names and fills the
// brush's parameter definitions from "param1".."param10" and "use_base", with
// the flags also its "default_size" and "default_name"; returns the error
// text of a failing script, empty otherwise and for other types. A call that
// ran out of time or memory ends the reading with its message.
std::string ReadBrushScriptParams(CBrushInfo& brush, bool applyDefaults, bool readName);

} // namespace vask
