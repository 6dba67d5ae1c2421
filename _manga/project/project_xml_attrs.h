// Attribute reads and child building shared by the element readers and
// writers of the project XML. Numbers are read with the casts of lexical.h:
// an absent or empty attribute gives 0, anything that is not wholly a
// finite number throws boost::bad_lexical_cast.
#pragma once

#include <cstdint>

class TiXmlElement;

namespace vask {

bool XmlHasAttr(const TiXmlElement& element, const char* name);
// The value is exactly "true".
bool XmlIsTrue(const TiXmlElement& element, const char* name);
double XmlGetReal(const TiXmlElement& element, const char* name);
int32_t XmlGetInt(const TiXmlElement& element, const char* name);
// The real value truncated toward zero, held to the int32 range.
int32_t XmlGetTruncated(const TiXmlElement& element, const char* name);
// The low byte of the integer value (0 when absent).
uint32_t XmlGetColorByte(const TiXmlElement& element, const char* name);
// The value's hexadecimal digits as an opaque 0xAARRGGBB colour; opaque
// black when absent.
uint32_t XmlGetOpaqueColor(const TiXmlElement& element, const char* name);
// A new empty child element appended to parent.
TiXmlElement& XmlAppendChild(TiXmlElement& parent, const char* name);

} // namespace vask
