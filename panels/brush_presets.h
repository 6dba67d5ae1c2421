// The built-in brushes: the default brush set of brush files delivered in
// the "brush_preset" folder, the 41 preset kinds built in code, the seven
// default erasers, and the texture projects every start installs into the
// settings folder. The brush panel calls these for its lists.
#pragma once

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
// other kind leaves the reset brush.
void makePresetBrush(vask::CBrushInfo& brush, int kind);

// The 100 file names of the default brush set, in list order.
const QStringList& defaultBrushFiles();
// The folder holding the default set (ending in "/"): "brush_preset" beside
// the program, else the one in the installed data folders; the one beside
// the program when neither exists.
QString brushPresetFolder();

// Appends the brushes of the default set's files in the folder (see
// brushPresetFolder), named from the text table; the 41 preset kinds when
// the list is still empty afterwards.
void appendDefaultBrushSet(std::vector<vask::CBrushInfo>& brushes, const QString& folder);
// Appends the preset kinds 0..40 in order.
void appendPresetBrushes(std::vector<vask::CBrushInfo>& brushes);
// Appends the seven default erasers.
void appendDefaultErasers(std::vector<vask::CBrushInfo>& erasers);
// Both lists replaced by the built-in ones (the default set from
// brushPresetFolder); groups are left alone.
void restoreBuiltInBrushes(std::vector<vask::CBrushInfo>& brushes, std::vector<vask::CBrushInfo>& erasers);

// A bitmap brush of a tip image (a resource or file), copied into the brush
// bitmap folder under its file name unless a file of that name is there.
// False, the brush untouched, when the image does not exist.
bool makeBitmapBrushFromFile(vask::CBrushInfo& brush, const QString& path);
// A script brush of a script file, copied into the brush script folder the
// same way, with the script's parameters. False, the brush untouched, when
// the script does not exist.
bool makeScriptBrushFromFile(vask::CBrushInfo& brush, const QString& path, const QString& name);
// Copies the file into the brush texture folder under its file name unless
// a file of that name is there.
bool copyToTextureFolder(const QString& path);
// The preset canvases (texture projects) into the brush texture folder.
void installPresetCanvases();
