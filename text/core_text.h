#pragma once

#include "_manga/core/wstring.h"

// The engine's way to the user-interface texts: wide strings, unit for unit
// the text-table answer in the current UI language (UILanguage).

// The engine's text table: default names of layers, folders and shape
// objects (0-12), the tool hints of the status line (13-36) and the reasons a
// PSD file is refused: its depth or colour mode (37-41, "%1" the depth or the
// mode's number), its layer count (42, "%1" the count, "%2" the most), a
// layer's memory (43, "%1" the layer's name, "%2" the megabytes) and its
// data's compression (44, "%1" its number). The shape names 6-10 and 12 are English in every language;
// id 11 holds no text.
vask::WString textCore(int id);

// What the engine asks for its texts: textCore of the same id.
vask::WString GetMessageText(int id);

// The name of a layer blend mode as the brush list shows it. Only the modes
// that the blend lists offer have one: pass-through (0), inverse (6), linear
// dodge (16) and values outside 0..24 give an empty string.
vask::WString GetBlendModeText(int mode);
