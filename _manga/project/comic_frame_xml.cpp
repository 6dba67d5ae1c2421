/*
 * Copies comic paper measurements between a TComicPaper and one XML element; a null element makes
 * either direction do nothing.
 */
#include "_manga/project/comic_frame_xml.h"

#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/layer/vector_prop.h"
#include "_manga/project/project_xml_attrs.h"

#include <tinyxml.h>

namespace vask {

void WriteComicFrame(TiXmlElement* element, const TComicPaper& paper)
{
    if (element == nullptr)
        return;
    TiXmlElement& e = *element;
    // The names must match those in ReadComicFrame: a renamed attribute would read back as 0 or
    // false without any error.
    XmlSetAttrReal(e, "innerWidth", paper.m_innerWidth);
    XmlSetAttrReal(e, "innerHeight", paper.m_innerHeight);
    XmlSetAttrReal(e, "outerWidth", paper.m_outerWidth);
    XmlSetAttrReal(e, "outerHeight", paper.m_outerHeight);
    XmlSetAttrReal(e, "cutSize", paper.m_cutSize);
    XmlSetAttrBool(e, "open", paper.m_open);
    XmlSetAttrReal(e, "openOffset", paper.m_openOffset);
}

void ReadComicFrame(const TiXmlElement* element, TComicPaper& paper)
{
    if (element == nullptr)
        return;
    // Fields are assigned one at a time: a bad "cutSize" leaves four new sizes beside the old cut
    // size, flag and offset. A caller that needs all or nothing should read into a copy.
    paper.m_innerWidth = XmlGetReal(*element, "innerWidth");
    paper.m_innerHeight = XmlGetReal(*element, "innerHeight");
    paper.m_outerWidth = XmlGetReal(*element, "outerWidth");
    paper.m_outerHeight = XmlGetReal(*element, "outerHeight");
    paper.m_cutSize = XmlGetReal(*element, "cutSize");
    paper.m_open = StrToBool(XmlGetAttr(element, "open"), false);
    paper.m_openOffset = XmlGetReal(*element, "openOffset");
}

} // namespace vask
