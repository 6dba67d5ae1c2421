// Helpers of the brush editor's pages and the brush control panel: the
// captions of a brush's numbered parameter rows by brush type, and the
// texture list filled from the brush texture folder.
#pragma once

#include "_manga/brush/brush_info.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;

// Nine caption labels, one per parameter row.
constexpr int kBrushParamCaptions = 9;

// Overwrites the captions (and tooltips) that say what the parameters do
// for the brush's type; other slots, and every slot of types without a
// table, keep what the caller set. Null labels are skipped.
void setBrushParamCaptions(const vask::CBrushInfo& brush, QLabel* const captions[kBrushParamCaptions]);

// Rebuilds the combo box and the names beside it from the brush texture
// folder: first "---" with the empty name, then every PNG file (by name)
// and project file (by the layer name after languagePrefix, else after
// "en:"), in the folder's order.
void fillTextureList(QStringList& names, QComboBox* combo, const QString& languagePrefix);
