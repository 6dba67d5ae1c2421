// Runs arbitrary text as a program brush's script: the slot is prepared from
// the text, a short stroke calls "main" for its dabs on a small layer (of a
// depth picked by the input's length) and the stroke end calls "last".
// Whatever the script does, nothing may crash, hang past the time limit or
// leave memory behind, and the engine must stay usable. The runs get a
// fifth of the standard limit, so that a unit that spends its stroke's whole
// budget stays well under a second and a slow unit shows work the limits
// do not see.
#include <cstdint>
#include <cstdlib>

#include "_manga/brush/brush_engine.h"
#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/brush/script_sandbox.h"
#include "_manga/brush/script_time_limit.h"
#include "_manga/brush/stroke_buffer.h"
#include "_manga/brush/stroke_color.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

constexpr int32_t kSize = 96;

struct TLayers {
    TLayers()
        : m_layer64(kSize, kSize), m_copy64(kSize, kSize), m_layer32(kSize, kSize), m_copy32(kSize, kSize),
          m_layer8(kSize, kSize), m_copy8(kSize, kSize), m_layer1(kSize, kSize), m_copy1(kSize, kSize),
          m_mask(kSize, kSize)
    {
        m_buffer.Resize(kSize, kSize);
        m_mask.FillRect(0, 0, kSize / 2, kSize, vask::TPixel8{255});
    }

    void Bind(vask::CBrushEngine& engine, vask::CBrushInfo& brush, size_t pick)
    {
        vask::CImageTile8* mask = pick & 8 ? &m_mask : nullptr;
        engine.SetEraseMode(pick & 16 ? 1 : 0);
        switch (pick % 4) {
        case 0:
            engine.SetTarget64(nullptr, &m_layer64, &m_copy64, mask, &m_buffer, &brush);
            break;
        case 1:
            engine.SetTarget32(nullptr, &m_layer32, &m_copy32, mask, &m_buffer, &brush);
            break;
        case 2:
            engine.SetTarget8(nullptr, &m_layer8, &m_copy8, mask, &m_buffer, &brush);
            break;
        default:
            engine.SetTarget1(nullptr, &m_layer1, &m_copy1, mask, &m_buffer, &brush);
            break;
        }
    }

    vask::CStrokeBuffer m_buffer;
    vask::CImageTile64 m_layer64, m_copy64;
    vask::CImageTile32 m_layer32, m_copy32;
    vask::CImageTile8 m_layer8, m_copy8;
    vask::CImageTile1 m_layer1, m_copy1;
    vask::CImageTile8 m_mask;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static fuzz_support::CScratchFile file("brush-script");
    vask::SetThreadScriptTimeLimit(vask::CBrushScriptLimits::kTimeLimitMs / 5);
    file.Fill(data, size);
    TLayers layers;
    vask::CBrushInfo brush;
    brush.SetTypeProgram();
    brush.m_params.m_scriptFile = file.Path();
    vask::CPenStroke stroke;
    stroke.SetBrush(&brush);
    stroke.AddSample(vask::TPenSample(10.0, 10.0, 1.0));
    stroke.AddSample(vask::TPenSample(40.0, 30.0, 0.5));
    vask::CBrushEngine engine;
    layers.Bind(engine, brush, size);
    engine.SetDrawType(vask::kBrushProgram);
    vask::TStrokeColor color(brush);
    vask::TRect rect;
    vask::CDirtyRegion region(kSize, kSize, 128);
    engine.DrawStroke(stroke, color, rect, region);
    engine.EndStroke(stroke, color, 40.0, 30.0, 0.5);
    engine.DestroyScriptSlots();
    if (engine.GetScriptLimits().GetMemoryUsed() != 0)
        std::abort();
    return 0;
}
