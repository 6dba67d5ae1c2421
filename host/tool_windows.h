// The singleton tool windows of the main window: the brush-script editor, the
// animation playback window and the debug and benchmark windows. Each is
// created on first use with the main window as parent and then kept; Qt frees
// it with the main window. "Visible" means the window exists and is shown.
#pragma once

class DialogBS;
class DialogBench;
class DialogDebug;
class DialogOnionPlay;

DialogBS* brushScriptEditor();
bool isBrushScriptEditorVisible();

DialogOnionPlay* onionPlayWindow();
// Makes the playback window when it does not exist yet.
DialogOnionPlay* createOnionPlayWindow();
bool isOnionPlayWindowVisible();

DialogDebug* debugLogWindow();
// Creates the "Debug Log" window when it does not exist, then shows it.
void showDebugLog();
bool isDebugLogVisible();
bool isDebug2WindowVisible();

DialogBench* benchLogWindow();
// Creates the "Benchmark Log" window when it does not exist, then shows it.
void showBenchLog();
bool isBenchLogVisible();
