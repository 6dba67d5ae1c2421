// The comic manuscript paper of a comic vector object as attributes of its
// "S" element: "innerWidth", "innerHeight", "outerWidth", "outerHeight",
// "cutSize", "open", "openOffset".
#pragma once

class TiXmlElement;

namespace vask {

struct TComicPaper;

// Appends the seven attributes in that order.
void WriteComicFrame(TiXmlElement* element, const TComicPaper& paper);
// An absent size or offset reads 0; "open" is set by exactly "true". A
// present value that is not a number throws boost::bad_lexical_cast, the
// fields read before it keeping their new values.
void ReadComicFrame(const TiXmlElement* element, TComicPaper& paper);

} // namespace vask
