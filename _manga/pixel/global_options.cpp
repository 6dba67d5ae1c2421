/*
 * Keeps the option values in file-local globals and hands them out by value. Strings that can
 * change are copied while their mutex is held, so a caller never sees one half written and may
 * keep its copy for as long as it likes. The path builders go through those getters and reduce the
 * given name to its last component before joining. Theme colours are picked on each call, so a
 * style change shows at the next read.
 */
#include "_manga/pixel/global_options.h"

#include "_manga/core/dirty_region.h"

#include <atomic>
#include <cstdint>
#include <mutex>

namespace vask {

namespace {

// Regions whose bounds cover no more pixels than this repaint as one rectangle.
const int64_t kBrushDirtyMinArea = 16383;
const int32_t kBrushDirtyMaxCoverage = 50;

bool g_debugLayer = false;
// Written by a menu on the GUI thread, read by the area update on a canvas thread.
std::atomic<bool> g_brushDirty{false};
bool g_darkTheme = false;
const bool g_gammaPaint = false;
const bool g_gammaComposite = false;

// The folders are read by the brush thumbnail worker while the brush panel
// changes them (it empties the script folder to try a script file).
std::mutex g_folderMutex;
WString g_brushBitmapFolder;
// Const, so its getter can copy it without taking the folder mutex.
const WString g_brushBitmapFolder2;
WString g_brushScriptFolder;
WString g_brushTextureFolder;
const WString g_brushTextureFolder2;

// Set once at start on the GUI thread; read by canvas displays and imports.
std::mutex g_monitorProfileMutex;
WString g_monitorProfilePath;

// The part after the last "/" or "\"; empty when that is empty, "." or "..".
WString SafeFileName(const WString& name)
{
    // Either separator ends the folder part, so "a\b/tip.png" gives "tip.png"; a name that ends in
    // a separator gives an empty part.
    const size_t separator = name.find_last_of(u"/\\");
    const WString file = separator == WString::npos ? name : name.substr(separator + 1);
    // These two contain no separator and would pass the cut above, yet they name folders.
    if (file == u"." || file == u"..") {
        return WString();
    }
    return file;
}

TPixel32 Themed(uint32_t light, uint32_t dark)
{
    return TPixel32{g_darkTheme ? dark : light};
}

} // namespace

bool IsDebugLayer()
{
    return g_debugLayer;
}

void SetDebugLayer(bool on)
{
    g_debugLayer = on;
}

bool IsBrushDirty()
{
    // Relaxed order is enough because the flag publishes no other data; a reader may just see a
    // change a little late.
    return g_brushDirty.load(std::memory_order_relaxed);
}

bool SetBrushDirty(bool on)
{
    g_brushDirty.store(on, std::memory_order_relaxed);
    return on;
}

bool IsBrushDirtyFor(const CDirtyRegion& region, bool checkSize)
{
    if (!IsBrushDirty()) {
        return false;
    }
    if (!checkSize) {
        return true;
    }
    const TRect bounds = region.GetBounds();
    // Widened before multiplying so that large bounds cannot overflow 32 bits. Bounds of 127 x 129
    // give 16383 and fail the test below, 128 x 128 give 16384 and pass; the coverage is asked for
    // only after the area has passed.
    const int64_t area = static_cast<int64_t>(bounds.w) * bounds.h;
    return area > kBrushDirtyMinArea && region.GetCoveragePercent() <= kBrushDirtyMaxCoverage;
}

bool IsDarkTheme()
{
    return g_darkTheme;
}

void SetDarkTheme(bool on)
{
    g_darkTheme = on;
}

bool IsGammaPaint()
{
    return g_gammaPaint;
}

bool IsGammaComposite()
{
    return g_gammaComposite;
}

WString GetBrushBitmapFolder()
{
    // The return value is copied before the lock is released, so a setter on another thread cannot
    // change the string during the copy.
    std::lock_guard<std::mutex> lock(g_folderMutex);
    return g_brushBitmapFolder;
}

void SetBrushBitmapFolder(const WString& folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_brushBitmapFolder = folder;
}

WString GetBrushBitmapFolder2()
{
    return g_brushBitmapFolder2;
}

WString GetBrushScriptFolder()
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    return g_brushScriptFolder;
}

void SetBrushScriptFolder(const WString& folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_brushScriptFolder = folder;
}

WString GetBrushTextureFolder()
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    return g_brushTextureFolder;
}

void SetBrushTextureFolder(const WString& folder)
{
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_brushTextureFolder = folder;
}

WString GetBrushTextureFolder2()
{
    return g_brushTextureFolder2;
}

WString GetMonitorProfilePath()
{
    std::lock_guard<std::mutex> lock(g_monitorProfileMutex);
    return g_monitorProfilePath;
}

void SetMonitorProfilePath(const WString& path)
{
    std::lock_guard<std::mutex> lock(g_monitorProfileMutex);
    g_monitorProfilePath = path;
}

WString JoinBrushFolder(const WString& folder, const WString& name)
{
    const WString file = SafeFileName(name);
    // No separator is inserted, so the folder must already end in one: "pens/" and "x/tip.png"
    // give "pens/tip.png". An unusable name gives an empty path and not the bare folder.
    return file.empty() ? WString() : folder + file;
}

WString GetBrushBitmapPath(const WString& name, bool alternateFolder)
{
    // The getter takes the folder mutex itself and has released it before the join. That mutex is
    // not recursive, so holding it around this call would deadlock.
    return JoinBrushFolder(alternateFolder ? g_brushBitmapFolder2 : GetBrushBitmapFolder(), name);
}

WString GetBrushTexturePath(const WString& name, bool alternateFolder)
{
    return JoinBrushFolder(alternateFolder ? g_brushTextureFolder2 : GetBrushTextureFolder(), name);
}

WString GetBrushScriptPath(const WString& name)
{
    // The folder is read once, so the emptiness test and the join see the same value even if
    // another thread sets it in between.
    const WString folder = GetBrushScriptFolder();
    return folder.empty() ? name : JoinBrushFolder(folder, name);
}

TPixel32 GetListBgColor()
{
    return Themed(0xFFFFFFFFu, 0xFF5C5C5Cu);
}

TPixel32 GetListTextColor()
{
    return Themed(0xFF000000u, 0xFFFFFFFFu);
}

TPixel32 GetListLineColor()
{
    return Themed(0xFF808080u, 0xFF4A4747u);
}

TPixel32 GetCanvasSurroundColor()
{
    return Themed(0xFF707070u, 0xFF383838u);
}

TPixel32 GetSizePreviewBgColor()
{
    return Themed(0xFFFFFFFFu, 0xFF505050u);
}

TPixel32 GetSizePreviewLineColor()
{
    // Under the dark style these lines are lighter than their background 505050, whereas the list
    // lines (4A4747) are darker than theirs (5C5C5C).
    return Themed(0xFF808080u, 0xFFA0A0A0u);
}

TPixel32 GetSizePreviewTextColor()
{
    return Themed(0xFF000000u, 0xFF707070u);
}

TPixel32 GetPreviewInkColor()
{
    // Ink and background swap brightness between the styles, so a preview has to read both under
    // the same style to stay legible.
    return Themed(0xFF000000u, 0xFFC0C0C0u);
}

TPixel32 GetPreviewBgColor()
{
    return Themed(0xFFFFFFFFu, 0xFF202020u);
}

TPixel32 GetSwatchBgColor()
{
    return Themed(0xFFFFFFFFu, 0xFF585858u);
}

TPixel32 GetSwatchFrameColor()
{
    return Themed(0xFFE8E8E8u, 0xFF404040u);
}

} // namespace vask
