// A text record (font, unit, sizes, style flags, alignment, rotation, the two
// edges and the lines) as the attributes and "Line" children of an element
// of the project XML: a text layer's "Layer" element or a text object's "S"
// element, to which the callers add attributes of their own.
#pragma once

class TiXmlElement;

namespace vask {

class CTextInfo;

// Sets "type" = "text" and the record's attributes (an attribute already
// there keeps its place and takes the new value), then appends one "Line"
// per text line after the element's other children.
void WriteTextObject(TiXmlElement* element, const CTextInfo& text);
// Fills the record from the attributes and appends the element's lines to
// it (the line list is not cleared). Never fails: unknown "unit" and
// "align" words leave those fields alone, and a number that does not parse
// leaves it and the numbers read after it as they were.
void ReadTextObject(const TiXmlElement* element, CTextInfo& text);

} // namespace vask
