/*
 * Converts a comic guide to and from the attributes of one XML element, doing nothing for a null
 * element. Numbers and flags are stored as text and units by name, through the GetComicUnitName
 * and GetComicUnitFromName pair. The writer sets every attribute, so the reader's defaults matter
 * only for elements that lack some.
 */
#include "_manga/project/comic_guide_xml.h"

#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/document/comic_guide.h"

#include <tinyxml.h>

#include <string>

namespace vask {

void WriteComicGuideXml(const TComicGuide& guide, TiXmlElement* element)
{
    if (element == nullptr)
        return;
    TiXmlElement& e = *element;
    // The flags are numbers in the guide: any nonzero value is written as true and comes back as
    // 1.
    XmlSetAttrBool(e, "visible", guide.m_visible != 0);
    XmlSetAttrInt(e, "dpi", guide.m_dpi);
    XmlSetAttrBool(e, "spread", guide.m_spread != 0);
    // The attribute name differs from the field's; the reader looks up the same word, so both must
    // change together.
    XmlSetAttrReal(e, "nuritashi", guide.m_bleed);
    XmlSetAttrReal(e, "spineWidth", guide.m_spineWidth);
    XmlSetAttrReal(e, "outerWidth", guide.m_outerWidth);
    XmlSetAttrReal(e, "outerHeight", guide.m_outerHeight);
    XmlSetAttrReal(e, "innerWidth", guide.m_innerWidth);
    XmlSetAttrReal(e, "innerHeight", guide.m_innerHeight);
    XmlSetAttrText(e, "outerWidthUnit", GetComicUnitName(guide.m_outerWidthUnit));
    XmlSetAttrText(e, "outerHeightUnit", GetComicUnitName(guide.m_outerHeightUnit));
    XmlSetAttrText(e, "innerWidthUnit", GetComicUnitName(guide.m_innerWidthUnit));
    XmlSetAttrText(e, "innerHeightUnit", GetComicUnitName(guide.m_innerHeightUnit));
}

void ReadComicGuideXml(TComicGuide& guide, const TiXmlElement* element)
{
    if (element == nullptr)
        return;
    const std::string visible = XmlGetAttr(element, "visible");
    const std::string dpi = XmlGetAttr(element, "dpi");
    const std::string spread = XmlGetAttr(element, "spread");
    const std::string bleed = XmlGetAttr(element, "nuritashi");
    const std::string spine = XmlGetAttr(element, "spineWidth");
    const std::string outerWidth = XmlGetAttr(element, "outerWidth");
    const std::string outerHeight = XmlGetAttr(element, "outerHeight");
    const std::string innerWidth = XmlGetAttr(element, "innerWidth");
    const std::string innerHeight = XmlGetAttr(element, "innerHeight");
    // Conversion runs in this order, so a bad "spineWidth" leaves visibility, dpi, spread and
    // bleed new, while the spine, all sizes and all units keep their old values.
    guide.m_visible = StrToBool(visible, false) ? 1 : 0;
    guide.m_dpi = StrToIntDef(dpi, 0);
    guide.m_spread = StrToBool(spread, false) ? 1 : 0;
    // The default replaces only an absent or empty text; a stored 0 stays 0 and does not turn into
    // 0.3.
    guide.m_bleed = StrToDoubleDef(bleed, 0.3);
    guide.m_spineWidth = StrToDoubleDef(spine, 0.0);
    guide.m_outerWidth = StrToDoubleDef(outerWidth, 2.0);
    guide.m_outerHeight = StrToDoubleDef(outerHeight, 2.0);
    guide.m_innerWidth = StrToDoubleDef(innerWidth, 1.0);
    guide.m_innerHeight = StrToDoubleDef(innerHeight, 1.0);
    // Units are read apart from their sizes, so an element with "outerWidth" but no unit takes
    // that number as px.
    guide.m_outerWidthUnit = GetComicUnitFromName(XmlGetAttr(element, "outerWidthUnit"));
    guide.m_outerHeightUnit = GetComicUnitFromName(XmlGetAttr(element, "outerHeightUnit"));
    guide.m_innerWidthUnit = GetComicUnitFromName(XmlGetAttr(element, "innerWidthUnit"));
    guide.m_innerHeightUnit = GetComicUnitFromName(XmlGetAttr(element, "innerHeightUnit"));
}

} // namespace vask
