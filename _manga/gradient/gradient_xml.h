// The XML form of a gradient: the children "Prop", "PropSrc", "Controls" and
// "ControlsSrc" and the attribute "importFileName" of a parent element (a
// "Gradient" of the gradient files, a brush's "uGrad").
#pragma once

#include <vector>

#include "_manga/gradient/gradient.h"

class TiXmlElement;

namespace vask {

// At most this many "Control" children are read into one stop list.
constexpr int kMaxGradientStops = 1024;

// Fills the gradient from the element's content; a missing child leaves that
// part as it was. Unrecognised, malformed or non-finite values read as their
// defaults. A null element changes nothing.
void ReadGradientXml(CGradient& gradient, const TiXmlElement* element);
void ReadGradientProp(TGradientProp& prop, const TiXmlElement* element);
// Replaces the stops with the element's "Control" children, in document order.
void ReadGradientStops(std::vector<TGradientStop>& stops, const TiXmlElement* element);

// Appends the four children to the element and sets "importFileName" when
// the gradient has one.
void WriteGradientXml(const CGradient& gradient, TiXmlElement* element);
void WriteGradientProp(const TGradientProp& prop, TiXmlElement* element);
void WriteGradientStops(const std::vector<TGradientStop>& stops, TiXmlElement* element);

} // namespace vask
