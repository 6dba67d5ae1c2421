// The engine's brush-script slots: preparing a slot (a fresh sandboxed Lua
// state running the brush's script file), releasing them, and the one-off
// calls that read a script's description or try it.
#include "_manga/brush/brush_engine.h"

#include "_manga/brush/brush_info.h"
#include "_manga/brush/pen_stroke.h"
#include "_manga/core/file.h"
#include "_manga/pixel/global_options.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

namespace vask {

namespace {

// CallParam indexes this from zero, so index 2 calls param3. Raising kMaxBrushParams without
// adding names here would leave null pointers at the end.
const char* const kParamFunctions[kMaxBrushParams] = {"param1", "param2", "param3", "param4", "param5",
                                                      "param6", "param7", "param8", "param9", "param10"};

// The file's text; empty for a missing, empty or unreadable file.
std::string ReadScriptText(const WString& path)
{
    CMemBlock block;
    if (!block.LoadFile(path))
        return std::string();
    return std::string(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
}

// Clamps into lo..hi; NaN gives lo.
double ClampScriptNumber(double value, double lo, double hi)
{
    // Written as a negated >= because comparisons with NaN are false: a plain value < lo test
    // would let NaN through, and std::min would then return it.
    if (!(value >= lo))
        return lo;
    return std::min(value, hi);
}

} // namespace

// Runs before copy 0 is loaded and after a one-off call. m_scriptState.m_error is left alone, so a
// message from CallScriptOnce can still be read once the slots are gone.
void CBrushEngine::DestroyScriptSlots()
{
    for (TBrushScriptSlot& slot : m_scripts)
        slot.Reset();
    m_scriptState.m_image64.reset();
    m_scriptState.m_image32.reset();
    m_scriptState.m_image8.reset();
    m_scriptState.m_image1.reset();
    // Another engine may have become current in the meantime, and its registration must survive
    // this cleanup.
    if (GetCurrentBrushEngine() == this)
        SetCurrentBrushEngine(nullptr);
}

// The colour and mask images the target needs, and the document-sized coverage image.
void CBrushEngine::CreateScriptImages()
{
    const int32_t width = GetTargetWidth();
    const int32_t height = GetTargetHeight();
    const bool selection = m_target.m_mask != nullptr;
    // m_protectAlpha alone asks for the colour image but not the mask image, so a kTarget8 or
    // kTarget1 target then gets neither.
    const bool wantColor = selection || m_protectAlpha != 0 || m_eraseMode != 0;
    const bool wantMask = selection || m_eraseMode != 0;
    if (m_targetKind == kTarget32 && wantColor)
        m_scriptState.m_image32 = std::make_unique<CImageTile32>(width, height);
    if (m_targetKind == kTarget64 && wantColor)
        m_scriptState.m_image64 = std::make_unique<CImageTile64>(width, height);
    if (m_targetKind == kTarget8 && wantMask)
        m_scriptState.m_image8 = std::make_unique<CImageTile8>(width, height);
    if (m_targetKind == kTarget1 && wantMask)
        m_scriptState.m_image1 = std::make_unique<CImageTile1>(width, height);
    const CMangaDoc* doc = m_target.m_doc;
    m_scriptState.m_coverage8 = std::make_unique<CImageTile8>(doc != nullptr ? doc->GetWidth() : width,
                                                              doc != nullptr ? doc->GetHeight() : height);
}

void CBrushEngine::PrepareScript(CPenStroke& stroke)
{
    // Only copy 0 starts the budget, so later copies load under the same one. It must start before
    // LoadScriptSlot, which already runs script code.
    if (m_currentCopy == 0)
        m_scriptLimits.BeginBudget();
    LoadScriptSlot(stroke);
}

// Copy 0 must come first: it drops all slots and sets up the state the copies share, while a later
// copy replaces just its own slot. Loading copy 0 again discards the others.
void CBrushEngine::LoadScriptSlot(CPenStroke& stroke)
{
    const int32_t copy = m_currentCopy;
    if (copy < 0 || copy >= GetScriptSlotCount())
        return;
    const CBrushInfo* brush = stroke.GetBrush();
    if (copy == 0) {
        DestroyScriptSlots();
        // Has to follow DestroyScriptSlots, which clears the registration when this engine is the
        // current one.
        SetCurrentBrushEngine(this);
        m_scriptState.m_width = 1.0;
        m_scriptState.m_widthMax = 1.0;
        m_scriptState.m_widthMin = 0.5;
        m_scriptState.m_opacity = 1.0;
        if (brush != nullptr)
            std::copy_n(brush->m_params.m_value, kMaxBrushParams, m_scriptState.m_params);
        CreateScriptImages();
    }
    TBrushScriptSlot& slot = GetScriptSlot(copy);
    slot.Reset();
    slot.ClearLog();
    slot.m_region.Init(GetTargetWidth(), GetTargetHeight(), 128, true);
    m_scriptState.m_error.clear();
    slot.m_lua = NewBrushScriptState(m_scriptLimits, m_scriptState.m_error);
    const WString path = brush != nullptr ? GetBrushScriptPath(brush->m_params.m_scriptFile) : WString();
    if (slot.m_lua == nullptr || path.empty())
        return;
    // m_loaded is set only once the script text has run successfully, and CallScriptOnce checks it
    // before calling into the state.
    if (RunBrushScriptText(slot.m_lua, ReadScriptText(path), m_scriptState.m_error))
        slot.m_loaded = 1;
}

// Loads the script as copy 0, makes one call and tears everything down, so slots prepared earlier
// are lost. Callers read call.m_results after the Lua state is gone, so the results must not point
// into it.
TScriptCallResult CBrushEngine::CallScriptOnce(CPenStroke& stroke, TScriptCall& call, std::string& error)
{
    m_currentCopy = 0;
    LoadScriptSlot(stroke);
    TBrushScriptSlot& slot = GetScriptSlot(0);
    // A script that did not load has its message recorded already.
    const TScriptCallResult result = slot.m_loaded != 0 ? CallBrushScript(slot.m_lua, call, error) : kScriptFailed;
    // Running out of time or memory is recorded whatever the call.
    if (slot.m_loaded != 0 && result == kScriptFailed && m_scriptLimits.WasStopped() &&
        &error != &m_scriptState.m_error)
        m_scriptState.m_error = error;
    DestroyScriptSlots();
    return result;
}

// Success means only that main ran; its result is not looked at.
bool CBrushEngine::CallMain(CPenStroke& stroke)
{
    TScriptCall call;
    call.m_name = "main";
    call.SetArgs({0.0, 0.0, 1.0});
    call.m_resultCount = 1;
    return CallScriptOnce(stroke, call, m_scriptState.m_error) == kScriptRan;
}

bool CBrushEngine::CallParam(CPenStroke& stroke, int32_t index, WString& name, int32_t& minimum,
                             int32_t& maximum, int32_t& value)
{
    TScriptCall call;
    call.m_name = kParamFunctions[index >= 0 && index < kMaxBrushParams ? index : 0];
    call.m_resultCount = 4;
    // Keeps an ordinary failure of the param call out of m_scriptState.m_error; load errors and
    // limit stops are still recorded there.
    std::string ignored;
    if (CallScriptOnce(stroke, call, ignored) != kScriptRan || !call.m_results[0].HasText())
        return false;
    name = Utf8ToWString(call.m_results[0].m_text);
    minimum = ScriptInteger(call.m_results[1].m_number);
    maximum = ScriptInteger(call.m_results[2].m_number);
    value = ScriptInteger(call.m_results[3].m_number);
    // Swapping comes before limiting: a script returning 150 and -5 becomes -5..150 and then
    // 0..100. Limiting first would leave both numbers as they are and the swap would yield
    // -5..150.
    if (maximum < minimum)
        std::swap(minimum, maximum);
    minimum = std::max(minimum, 0);
    maximum = std::min(maximum, 100);
    return true;
}

bool CBrushEngine::CallUseBase(CPenStroke& stroke, bool& useBase)
{
    TScriptCall call;
    call.m_name = "use_base";
    call.m_resultCount = 1;
    if (CallScriptOnce(stroke, call, m_scriptState.m_error) != kScriptRan)
        return false;
    useBase = call.m_results[0].m_truth;
    return true;
}

bool CBrushEngine::CallDefaultSize(CPenStroke& stroke, double& size, double& minRatio)
{
    TScriptCall call;
    call.m_name = "default_size";
    call.m_resultCount = 2;
    if (CallScriptOnce(stroke, call, m_scriptState.m_error) != kScriptRan)
        return false;
    // Out-of-range answers are pulled in rather than refused: a size of 5000 becomes 2000, and a
    // ratio of 1.5 becomes 1.
    size = ClampScriptNumber(call.m_results[0].m_number, 0.1, 2000.0);
    minRatio = ClampScriptNumber(call.m_results[1].m_number, 0.0, 1.0);
    return true;
}

bool CBrushEngine::CallDefaultName(CPenStroke& stroke, WString& name)
{
    TScriptCall call;
    call.m_name = "default_name";
    call.m_resultCount = 1;
    if (CallScriptOnce(stroke, call, m_scriptState.m_error) != kScriptRan || !call.m_results[0].HasText())
        return false;
    name = Utf8ToWString(call.m_results[0].m_text);
    return true;
}

} // namespace vask
