/*
 * Puts a "VL" root around the shared reader and writer of vector objects, so that a layer's
 * objects can live in an XML file of their own. Both directions pass no container and an empty
 * prefix, so no bitmap entries are written or looked up.
 */
#include "_manga/project/vector_list_file.h"

#include "_manga/core/file.h"
#include "_manga/core/xml_access.h"
#include "_manga/project/project_container.h"
#include "_manga/project/vector_objects_xml.h"

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

namespace vask {

bool WriteVectorListXml(int32_t w, int32_t h, CMangaLayer& layer, TiXmlDocument& document)
{
    document.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement* root = new TiXmlElement("VL");
    // The size is only recorded; ReadVectorListXml does not look at it.
    XmlSetAttrInt(*root, "w", w);
    XmlSetAttrInt(*root, "h", h);
    // The document owns root from here on and deletes it.
    document.LinkEndChild(root);
    return WriteVectorObjects(layer, root, nullptr, std::string());
}

bool SaveVectorListFile(int32_t w, int32_t h, CMangaLayer& layer, const WString& path)
{
    TiXmlDocument document;
    WriteVectorListXml(w, h, layer, document);
    return SaveFileReplacing(path, XmlPrintDocument(document));
}

bool ReadVectorListXml(CMangaLayer& layer, const TiXmlDocument& document, CFontList* fonts, TProgressFunc progress)
{
    const TiXmlElement* root = XmlGetChild(&document, "VL", 0);
    if (root == nullptr)
        return false;
    try {
        return ReadVectorObjects(layer, root, nullptr, std::string(), fonts, progress);
    } catch (const boost::bad_lexical_cast&) {
        return false;
    }
}

bool LoadVectorListFile(CMangaLayer& layer, const WString& path, CFontList* fonts, TProgressFunc progress)
{
    TiXmlDocument document;
    // The layer is not touched unless the whole file has parsed.
    return XmlParseFile(document, path, kMaxProjectXmlBytes) && ReadVectorListXml(layer, document, fonts, progress);
}

} // namespace vask
