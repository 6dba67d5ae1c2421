#include "_manga/core/xml_access.h"

#include "_manga/core/text_encoding.h"

#include <tinyxml.h>

namespace vask {

namespace {

TiXmlElement* FirstChild(const TiXmlNode* node, const char* name)
{
    return node ? const_cast<TiXmlElement*>(node->FirstChildElement(name)) : nullptr;
}

TiXmlElement* NextSibling(const TiXmlElement* element, const char* name)
{
    return const_cast<TiXmlElement*>(element->NextSiblingElement(name));
}

} // namespace

int XmlCountChildren(const TiXmlNode* node, const char* name)
{
    int count = 0;
    for (const TiXmlElement* child = FirstChild(node, name); child; child = NextSibling(child, name))
        ++count;
    return count;
}

TiXmlElement* XmlGetChild(const TiXmlNode* node, const char* name, int index)
{
    if (index < 0)
        return nullptr;
    TiXmlElement* child = FirstChild(node, name);
    for (int i = 0; child && i < index; ++i)
        child = NextSibling(child, name);
    return child;
}

TiXmlElement* XmlGetLastChild(const TiXmlNode* node, const char* name)
{
    return XmlGetChild(node, name, XmlCountChildren(node, name) - 1);
}

TiXmlElement* XmlFindChildByAttr(const TiXmlNode* node, const char* name, const char* attribute,
                                 const std::string& value)
{
    for (TiXmlElement* child = FirstChild(node, name); child; child = NextSibling(child, name)) {
        const char* text = child->Attribute(attribute);
        if (text && value == text)
            return child;
    }
    return nullptr;
}

std::string XmlGetAttr(const TiXmlElement* element, const char* attribute)
{
    const char* text = element ? element->Attribute(attribute) : nullptr;
    return text ? std::string(text) : std::string();
}

WString XmlGetAttrW(const TiXmlElement* element, const char* attribute)
{
    return Utf8ToWString(XmlGetAttr(element, attribute));
}

void XmlSetAttrW(TiXmlElement* element, const char* attribute, const WString& value)
{
    if (element)
        element->SetAttribute(attribute, WStringToUtf8(value).c_str());
}

} // namespace vask
