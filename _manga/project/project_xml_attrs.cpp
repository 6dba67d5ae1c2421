/*
 * The readers fetch an attribute's text through XmlGetAttr and convert or compare it; nothing is
 * caught here, so a failed conversion reaches the caller.
 */
#include "_manga/project/project_xml_attrs.h"

#include "_manga/core/lexical.h"
#include "_manga/core/maths.h"
#include "_manga/core/xml_access.h"

#include <tinyxml.h>

namespace vask {

bool XmlHasAttr(const TiXmlElement& element, const char* name)
{
    // Tells an absent attribute from an empty one, which the number readers both take as 0.
    return element.Attribute(name) != nullptr;
}

bool XmlIsTrue(const TiXmlElement& element, const char* name)
{
    return XmlGetAttr(&element, name) == "true";
}

double XmlGetReal(const TiXmlElement& element, const char* name)
{
    return StrToDouble(XmlGetAttr(&element, name));
}

int32_t XmlGetInt(const TiXmlElement& element, const char* name)
{
    return StrToInt(XmlGetAttr(&element, name));
}

int32_t XmlGetTruncated(const TiXmlElement& element, const char* name)
{
    // "-3.7" gives -3, where XmlGetInt would throw.
    return TruncToInt32(XmlGetReal(element, name));
}

uint32_t XmlGetColorByte(const TiXmlElement& element, const char* name)
{
    // Wraps instead of clamping: 256 gives 0, -1 gives 255.
    return static_cast<uint32_t>(XmlGetInt(element, name)) & 255u;
}

uint32_t XmlGetOpaqueColor(const TiXmlElement& element, const char* name)
{
    // Overrides a stored alpha: "80FF0000" gives 0xFFFF0000.
    return ParseHex(XmlGetAttr(&element, name)) | 0xFF000000u;
}

TiXmlElement& XmlAppendChild(TiXmlElement& parent, const char* name)
{
    // The parent takes ownership, so the reference is valid only while the parent keeps the child.
    return *parent.LinkEndChild(new TiXmlElement(name))->ToElement();
}

} // namespace vask
