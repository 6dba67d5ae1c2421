// The sample scripts of the brush-script editor's sample menu and the
// template it loads into an empty editor.
#pragma once

#include <QString>

// Kinds 0..7 are samples 1..8.
constexpr int kBsSampleCount = 8;
// The smallest working script: one black pixel per dab.
constexpr int kBsTemplate = 999;

// The script text of a kind, every line ended by one line feed; empty for
// an unknown kind.
QString brushScriptSample(int kind);
// The general-text id of a sample's menu entry and name.
int brushScriptSampleTextId(int kind);
