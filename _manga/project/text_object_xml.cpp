/*
 * Turns a text record into attributes and "Line" children of a project XML element and back, with
 * the same attribute names in both directions. Writing goes straight through the fields, with
 * helpers that choose the alignment word and leave out an edge without width. Reading takes the
 * font, words and flags first, then the edge colours, then the numbers, whose failure is caught
 * within their group so that the lines are still read.
 */
#include "_manga/project/text_object_xml.h"

#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/project/project_xml_attrs.h"
#include "_manga/text_render/text_info.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include <string>

namespace vask {

namespace {

std::string GetTextAlignName(int32_t align)
{
    if (align == 1)
        return "center";
    if (align == 2)
        return "bottom";
    return "top";
}

// 1 "center", 2 "bottom" or "right"; the current value for any other word.
int32_t GetTextAlignFromName(const std::string& name, int32_t current)
{
    if (name == "center")
        return 1;
    if (name == "bottom" || name == "right")
        return 2;
    return current;
}

// An edge of width 0 or less sets neither attribute, so its colour is not stored either. The mask
// drops the top eight bits to keep the colour at six hex digits: 0xFF336699 becomes 336699.
void WriteEdge(TiXmlElement& element, const char* widthName, const char* colorName, int32_t width, uint32_t color)
{
    if (width <= 0)
        return;
    XmlSetAttrInt(element, widthName, width);
    XmlSetAttrText(element, colorName, UIntToHex(color & 0xFFFFFFu, 6));
}

void ReadEdgeColor(const TiXmlElement& element, const char* name, uint32_t& color)
{
    if (!XmlGetAttr(&element, name).empty())
        color = XmlGetOpaqueColor(element, name);
}

// The optional numbers are read only when present; a malformed one throws
// before anything is stored.
void ReadOptionalDouble(const TiXmlElement& element, const char* name, double& value)
{
    const std::string text = XmlGetAttr(&element, name);
    if (!text.empty())
        value = StrToDouble(text);
}

void ReadOptionalInt(const TiXmlElement& element, const char* name, int32_t& value)
{
    const std::string text = XmlGetAttr(&element, name);
    if (!text.empty())
        value = StrToInt(text);
}

// In this order; the first malformed number ends the group.
void ReadTextNumbers(const TiXmlElement& element, CTextInfo& text)
{
    // Each field is assigned after its conversion, so a throw leaves the failing field alone too.
    // With cs "12", cm "x" and lm "3" only m_charSize changes; both margins, the rotation and both
    // edge widths keep their values.
    try {
        text.m_charSize = StrToDouble(XmlGetAttr(&element, "cs"));
        text.m_charMargin = StrToDouble(XmlGetAttr(&element, "cm"));
        text.m_lineMargin = StrToDouble(XmlGetAttr(&element, "lm"));
        ReadOptionalDouble(element, "rotRad", text.m_rotRad);
        ReadOptionalInt(element, "edgePixel", text.m_edgePixel[0]);
        ReadOptionalInt(element, "edgePixel2", text.m_edgePixel[1]);
    } catch (const boost::bad_lexical_cast&) {
    }
}

} // namespace

void WriteTextObject(TiXmlElement* element, const CTextInfo& text)
{
    if (element == nullptr)
        return;
    TiXmlElement& e = *element;
    XmlSetAttrText(e, "type", "text");
    XmlSetAttrW(element, "font", text.m_fontName);
    // Any unit but 1 is stored as points; for pixels the second call replaces this value.
    XmlSetAttrText(e, "unit", "pt");
    if (text.m_unit == 1)
        XmlSetAttrText(e, "unit", "pixel");
    XmlSetAttrReal(e, "cs", text.m_charSize);
    XmlSetAttrReal(e, "lm", text.m_lineMargin);
    XmlSetAttrReal(e, "cm", text.m_charMargin);
    XmlSetAttrBool(e, "column", text.m_column);
    XmlSetAttrBool(e, "bold", text.m_bold);
    XmlSetAttrBool(e, "italic", text.m_italic);
    XmlSetAttrBool(e, "strike", text.m_strike);
    XmlSetAttrBool(e, "under", text.m_under);
    XmlSetAttrText(e, "align", GetTextAlignName(text.m_align));
    XmlSetAttrReal(e, "rotRad", text.m_rotRad);
    WriteEdge(e, "edgePixel", "edgeColor", text.m_edgePixel[0], text.m_edgeColor[0]);
    WriteEdge(e, "edgePixel2", "edgeColor2", text.m_edgePixel[1], text.m_edgeColor[1]);
    for (int32_t i = 0; i < text.GetLineCount(); ++i) {
        TiXmlElement line("Line");
        XmlSetAttrW(&line, "text", text.GetLine(i));
        // InsertEndChild adds a copy, so the local element may end with each turn of the loop.
        e.InsertEndChild(line);
    }
}

void ReadTextObject(const TiXmlElement* element, CTextInfo& text)
{
    if (element == nullptr)
        return;
    const TiXmlElement& e = *element;
    text.SetFont(XmlGetAttrW(element, "font"), 0);
    const std::string unit = XmlGetAttr(element, "unit");
    if (unit == "pt")
        text.m_unit = 0;
    else if (unit == "pixel")
        text.m_unit = 1;
    // Unlike unit and align, the flags are assigned whether or not the attribute is there, so
    // their earlier values do not survive.
    text.m_column = StrToBool(XmlGetAttr(element, "column"));
    text.m_bold = StrToBool(XmlGetAttr(element, "bold"));
    text.m_italic = StrToBool(XmlGetAttr(element, "italic"));
    text.m_strike = StrToBool(XmlGetAttr(element, "strike"));
    text.m_under = StrToBool(XmlGetAttr(element, "under"));
    text.m_align = GetTextAlignFromName(XmlGetAttr(element, "align"), text.m_align);
    ReadEdgeColor(e, "edgeColor", text.m_edgeColor[0]);
    ReadEdgeColor(e, "edgeColor2", text.m_edgeColor[1]);
    ReadTextNumbers(e, text);
    // Only "Line" children are visited, in document order, so children of other names do not
    // disturb the text.
    for (const TiXmlElement* line = e.FirstChildElement("Line"); line; line = line->NextSiblingElement("Line"))
        text.AddLine(XmlGetAttrW(line, "text"));
}

} // namespace vask
