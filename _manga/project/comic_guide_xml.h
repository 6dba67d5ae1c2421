// The document's comic guide as the attributes of the project XML element
// "ComicGuide": visibility, resolution, spread, bleed, spine and the outer
// and inner sizes with their units ("px", "cm", "inch").
#pragma once

class TiXmlElement;

namespace vask {

struct TComicGuide;

// Sets the thirteen attributes, every one of them, in the format's order.
void WriteComicGuideXml(const TComicGuide& guide, TiXmlElement* element);
// Sets the thirteen fields from the attributes, an absent or empty one
// giving the reading default (hidden, dpi 0, no spread, bleed 0.3, spine 0,
// outer 2 x 2, inner 1 x 1, px); the configured flag is left alone. A
// number that does not parse throws boost::bad_lexical_cast, the fields
// converted before it keeping their new values.
void ReadComicGuideXml(TComicGuide& guide, const TiXmlElement* element);

} // namespace vask
