// The built-in brushes: the default brush set of brush files delivered in
// the "brush_preset" folder, the 41 preset kinds built in code, the seven
// default erasers, and the texture projects every start installs into the
// settings folder. The brush panel calls these for its lists.
#pragma once

#include "controls/unsaved_files.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vask {
class CBrushInfo;
}

// Preset kinds are 0 .. kPresetBrushKinds - 1.
constexpr int kPresetBrushKinds = 41;

// The shown name of a preset kind; empty for any other kind.
QString presetBrushName(int kind);
// Resets the brush to a default one and fills it as the preset kind; any
// other kind leaves the reset brush. False, the brush untouched, when the
// kind's tip or script could not be copied into its brush folder (the
// refusal noted in refused, see copyToTextureFolder).
bool makePresetBrush(vask::CBrushInfo& brush, int kind, TUnsavedFiles& refused);

// The 100 file names of the default brush set, in list order.
const QStringList& defaultBrushFiles();
// The folder holding the default set (ending in "/"): "brush_preset" beside
// the program, else the one in the installed data folders; the one beside
// the program when neither exists.
QString brushPresetFolder();

// Appends the brushes of the default set's files in the folder (see
// brushPresetFolder), named from the text table; the preset kinds when the
// list is still empty afterwards. A brush folder that could not take a
// file's tip, texture or script is noted in refused once (its path and the
// reason), the brushes it refused left out.
void appendDefaultBrushSet(std::vector<vask::CBrushInfo>& brushes, const QString& folder, TUnsavedFiles& refused);
// Appends the preset kinds 0..40 in order, but for those makePresetBrush
// refuses.
void appendPresetBrushes(std::vector<vask::CBrushInfo>& brushes, TUnsavedFiles& refused);
// Appends the seven default erasers.
void appendDefaultErasers(std::vector<vask::CBrushInfo>& erasers);
// Both lists replaced by the built-in ones (the default set from
// brushPresetFolder); groups are left alone.
void restoreBuiltInBrushes(std::vector<vask::CBrushInfo>& brushes, std::vector<vask::CBrushInfo>& erasers,
                           TUnsavedFiles& refused);

// A bitmap brush of a tip image (a resource or file), copied into the brush
// bitmap folder under its file name unless a file of that name is there.
// False, the brush untouched, when the image does not exist or could not be
// copied (see copyToTextureFolder).
bool makeBitmapBrushFromFile(vask::CBrushInfo& brush, const QString& path, TUnsavedFiles& refused);
// A script brush of a script file, copied into the brush script folder the
// same way, with the script's parameters. False, the brush untouched, when
// the script does not exist or could not be copied.
bool makeScriptBrushFromFile(vask::CBrushInfo& brush, const QString& path, const QString& name,
                             TUnsavedFiles& refused);
// Copies the file into the brush texture folder under its file name unless
// a file of that name is there. The copy is written beside its place and
// renamed into it: a failed one leaves nothing there, is noted in refused
// (the target path and the reason) and gives false, as does a missing
// source or an unset folder (noting nothing).
bool copyToTextureFolder(const QString& path, TUnsavedFiles& refused);
// The preset canvases (texture projects) into the brush texture folder.
void installPresetCanvases(TUnsavedFiles& refused);
