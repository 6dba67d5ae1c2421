#include "_manga/gradient/gradient.h"

#include <tinyxml.h>

#include "_manga/core/xml_access.h"
#include "_manga/image/gradient_render.h"
#include "_manga/pixel/pixel.h"
#include "_manga/pixel/span_painter_common.h"

namespace vask {

namespace {

const char* const kPartNames[] = {"Prop", "PropSrc", "Controls", "ControlsSrc"};
const char* const kImportFileNameAttr = "importFileName";

} // namespace

CGradient::CGradient() = default;

void CGradient::ReadXml(const TiXmlElement* element)
{
    if (!element)
        return;
    for (int i = 0; i < kPartCount; ++i) {
        const TiXmlElement* child = XmlGetChild(element, kPartNames[i], 0);
        if (child)
            m_parts[i] = std::make_shared<const TiXmlElement>(*child);
    }
    if (const char* name = element->Attribute(kImportFileNameAttr)) {
        m_hasImportFileName = true;
        m_importFileName = name;
    }
}

void CGradient::WriteXml(TiXmlElement* element) const
{
    if (!element)
        return;
    for (const std::shared_ptr<const TiXmlElement>& part : m_parts) {
        if (part)
            element->InsertEndChild(*part);
    }
    if (m_hasImportFileName)
        element->SetAttribute(kImportFileNameAttr, m_importFileName.c_str());
}

void CGradient::MakeTable32(std::vector<uint32_t>& table, uint32_t fore, uint32_t) const
{
    table.assign(kGradientTableSize, fore);
}

void CGradient::MakeTable64(std::vector<uint64_t>& table, uint32_t fore, uint32_t) const
{
    table.assign(kGradientTableSize, LoadPixel64(ToPixel64(TPixel32{fore})));
}

} // namespace vask
