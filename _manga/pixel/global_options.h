// Process-wide options the engine and the user interface read everywhere: a
// few switches, the brush resource folders and the theme colours of the
// custom-drawn lists, previews and the canvas surround. Plain globals, written
// from the GUI thread and read without a lock; the brush-dirty switch, read
// on canvas threads, is atomic, and the brush folders, read by the thumbnail
// worker, are guarded by a mutex.
#pragma once

#include "_manga/pixel/pixel.h"
#include "_manga/core/wstring.h"

namespace vask {

class CDirtyRegion;

// ---- switches ----

// Debug layer display (Help menu), off at start.
bool IsDebugLayer();
void SetDebugLayer(bool on);

// Brush-dirty repainting: repaint a large, sparse changed region by its
// individual rectangles. Off at start; the application context switches it on.
bool IsBrushDirty();
// Returns the value stored.
bool SetBrushDirty(bool on);
// False when brush-dirty repainting is off; true when it is on and checkSize
// is false; otherwise true only for a region whose bounds cover more than
// 16383 pixels and whose coverage is 50 percent or less.
bool IsBrushDirtyFor(const CDirtyRegion& region, bool checkSize);

// Dark window style; selects the dark theme colours.
bool IsDarkTheme();
void SetDarkTheme(bool on);

// Gamma-space mixing of painting and of compositing; nothing switches them on.
bool IsGammaPaint();
bool IsGammaComposite();

// ---- brush resource folders (each ends in "/" when set) ----

WString GetBrushBitmapFolder();
void SetBrushBitmapFolder(const WString& folder);
// The alternate folders stay empty.
WString GetBrushBitmapFolder2();
WString GetBrushScriptFolder();
void SetBrushScriptFolder(const WString& folder);
WString GetBrushTextureFolder();
void SetBrushTextureFolder(const WString& folder);
WString GetBrushTextureFolder2();

// Where a brush's bitmap, texture or script file is read from: the folder
// followed by the name. The names come from brush records and brush files, so
// only their file-name part counts (whatever follows the last "/" or "\"): a
// name cannot leave the brush folders. A name whose file-name part is empty,
// "." or ".." gives an empty path.
WString GetBrushBitmapPath(const WString& name, bool alternateFolder);
// The same for a folder the caller names (a brush file's tip and texture folders).
WString JoinBrushFolder(const WString& folder, const WString& name);
WString GetBrushTexturePath(const WString& name, bool alternateFolder);
// As above with the script folder; while that folder is empty (the brush panel
// empties it to try a script file the user chose) the name is used unchanged.
WString GetBrushScriptPath(const WString& name);

// ---- the monitor's ICC profile file (empty until the application finds one) ----

WString GetMonitorProfilePath();
void SetMonitorProfilePath(const WString& path);

// ---- theme colours: the light value, or the dark one under the dark style ----

TPixel32 GetListBgColor();
TPixel32 GetListTextColor();
TPixel32 GetListLineColor();
TPixel32 GetCanvasSurroundColor();
TPixel32 GetSizePreviewBgColor();
TPixel32 GetSizePreviewLineColor();
TPixel32 GetSizePreviewTextColor();
TPixel32 GetPreviewInkColor();
TPixel32 GetPreviewBgColor();
TPixel32 GetSwatchBgColor();
TPixel32 GetSwatchFrameColor();

} // namespace vask
