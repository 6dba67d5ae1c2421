#include "_manga/project/comic_frame_xml.h"

#include "_manga/core/lexical.h"
#include "_manga/core/xml_access.h"
#include "_manga/layer/vector_prop.h"

#include <tinyxml.h>

namespace vask {

void WriteComicFrame(TiXmlElement* element, const TComicPaper& paper)
{
    if (element == nullptr)
        return;
    TiXmlElement& e = *element;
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
    paper.m_innerWidth = StrToDouble(XmlGetAttr(element, "innerWidth"));
    paper.m_innerHeight = StrToDouble(XmlGetAttr(element, "innerHeight"));
    paper.m_outerWidth = StrToDouble(XmlGetAttr(element, "outerWidth"));
    paper.m_outerHeight = StrToDouble(XmlGetAttr(element, "outerHeight"));
    paper.m_cutSize = StrToDouble(XmlGetAttr(element, "cutSize"));
    paper.m_open = StrToBool(XmlGetAttr(element, "open"), false);
    paper.m_openOffset = StrToDouble(XmlGetAttr(element, "openOffset"));
}

} // namespace vask
