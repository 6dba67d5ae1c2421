// Feeds arbitrary bytes through the bounded XML parse and reads every
// gradient element it holds (the root itself, "Gradient" children of the
// root and of its "Gradients") as the gradient files and brushes do. Each
// gradient renders both colour tables, which must come out whole, and is
// written back; what it writes reads back and writes the same text again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <tinyxml.h>
#include <vector>

#include "_manga/core/xml_access.h"
#include "_manga/gradient/gradient_xml.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

std::string WriteGradient(const vask::CGradient& gradient)
{
    TiXmlElement element("Gradient");
    vask::WriteGradientXml(gradient, &element);
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.Str();
}

vask::CGradient ReadWritten(const std::string& text)
{
    TiXmlDocument doc;
    Check(vask::XmlParseBounded(doc, text));
    vask::CGradient gradient;
    vask::ReadGradientXml(gradient, doc.RootElement());
    return gradient;
}

void Exercise(const TiXmlElement* element)
{
    vask::CGradient gradient;
    vask::ReadGradientXml(gradient, element);
    Check(gradient.GetStopCount() <= vask::kMaxGradientStops);
    std::vector<uint32_t> table32;
    gradient.MakeTable32(table32, 0xFF102030u, 0xFFF0E0D0u);
    std::vector<uint64_t> table64(17, 0);
    gradient.MakeTable64(table64, 0xFF102030u, 0xFFF0E0D0u);
    Check(table32.size() == 65536 && table64.size() == 65536);

    const std::string once = WriteGradient(ReadWritten(WriteGradient(gradient)));
    Check(WriteGradient(ReadWritten(once)) == once);
}

std::vector<const TiXmlElement*> FindGradients(const TiXmlDocument& doc)
{
    std::vector<const TiXmlElement*> found;
    const TiXmlElement* root = doc.RootElement();
    if (!root)
        return found;
    found.push_back(root);
    const TiXmlElement* lists[] = {root, vask::XmlGetChild(root, "Gradients", 0)};
    for (const TiXmlElement* list : lists) {
        for (int i = 0; i < 8; ++i) {
            if (const TiXmlElement* element = vask::XmlGetChild(list, "Gradient", i))
                found.push_back(element);
        }
    }
    return found;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TiXmlDocument doc;
    if (!vask::XmlParseBounded(doc, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    for (const TiXmlElement* element : FindGradients(doc))
        Exercise(element);
    return 0;
}
