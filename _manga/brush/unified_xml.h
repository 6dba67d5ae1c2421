// The unified part of a brush in XML: the header ("uUnified"), a block
// ("uStroke") with its tips ("uTip") and the input controls with their
// "uInput" children. Reading clamps every value as it is read, so a read
// that stops at a malformed number leaves only values in range; a block
// keeps at most kMaxBlockTips tips.
#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

namespace vask {

class TUnifiedBrush;
class TUnifiedTip;
struct TInputControl;

// The most control points read into one input curve; further ones are ignored.
constexpr int kMaxCurvePoints = 256;

// "HSL" for 1, "HCL" for any other model; 1 for exactly "HSL", else 0.
std::string ColorSpaceToName(int32_t model);
int32_t ColorNameToSpace(const std::string& name);

void WriteUnifiedHeaderXml(const TUnifiedBrush& unified, TiXmlElement* element);
void ReadUnifiedHeaderXml(TUnifiedBrush& unified, const TiXmlElement* element);

// Writes the block into a "uStroke" element made by the caller.
void WriteUnifiedBlockXml(const TUnifiedTip& block, TiXmlElement* element);
// Reads a "uStroke" element into a block of a freshly made brush; false at
// the first malformed number (the values read before it stay).
bool ReadUnifiedBlockXml(TUnifiedTip& block, const TiXmlElement* element);

// One "uInput" child per input that is on; false when none is, and the
// caller then leaves the control element out.
bool WriteInputCurvesXml(const TInputControl& control, TiXmlElement* element);
// Switches on the input of every "uInput" child and sets its curve from
// "uPoints"; false at the first malformed number.
bool ReadInputCurvesXml(TInputControl& control, const TiXmlElement* element);

} // namespace vask
