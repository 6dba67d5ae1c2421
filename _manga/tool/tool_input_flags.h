// The update flags the tool input reports to the main window (several
// steps of one call OR them together).
#pragma once

#include <cstdint>

namespace vask {

const uint32_t kToolFlagLayer = 0x1;
const uint32_t kToolFlagObject = 0x2;
const uint32_t kToolFlagBrushControl = 0x4;
const uint32_t kToolFlagNavi = 0x10;
const uint32_t kToolFlagNaviRedraw = 0x20;
const uint32_t kToolFlagObjectRedraw = 0x80;
const uint32_t kToolFlagChild = 0x100;
const uint32_t kToolFlagChildRedraw = 0x200;
const uint32_t kToolFlagBrushList = 0x400;
const uint32_t kToolFlagLayerRedraw = 0x800;
const uint32_t kToolFlagTool = 0x2000;

} // namespace vask
