/*
 * Turns a brush list into an XML tree and back through TinyXML. Saving builds the sections under
 * one "Root" and hands the printed text to SaveFileSafely. Loading checks the file size before
 * parsing, then reads the layout version, because ReadBrushXml needs it for each brush. Groups are
 * read after the brushes, and only then are the brushes' group indices checked, since the check
 * needs the final group count. A section that is absent leaves the caller's data for that section
 * in place.
 */
#include "_manga/brush/brush_list.h"

#include <boost/lexical_cast.hpp>
#include <string>
#include <tinyxml.h>

#include "_manga/brush/brush_info.h"
#include "_manga/brush/brush_xml.h"
#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/safe_save.h"
#include "_manga/core/xml_access.h"

namespace vask {

namespace {

TiXmlElement MakeBrushesElement(const std::vector<CBrushInfo>& brushes)
{
    // InsertEndChild stores a copy of the node it gets, so these elements can live on the stack
    // and must be filled in before they are inserted.
    TiXmlElement list("Brushes");
    for (const CBrushInfo& brush : brushes) {
        TiXmlElement element("Brush");
        WriteBrushXml(&element, brush, true, true);
        list.InsertEndChild(element);
    }
    return list;
}

TiXmlElement MakeGroupsElement(const std::vector<TBrushGroup>& groups)
{
    TiXmlElement list("Groups");
    for (const TBrushGroup& group : groups) {
        TiXmlElement element("Group");
        XmlSetAttrW(&element, "name", group.m_name);
        XmlSetAttrBool(element, "expand", group.m_expand);
        list.InsertEndChild(element);
    }
    return list;
}

// 0 without a "Version" element or a "ver" that is not an integer.
int ReadLayoutVersion(const TiXmlElement& root)
{
    try {
        return StrToIntDef(XmlGetAttr(XmlGetChild(&root, "Version", 0), "ver"), 0);
    } catch (const boost::bad_lexical_cast&) {
        return 0;
    }
}

// Replaces the brushes when there is a "Brushes" element; true when a brush
// was read whole.
bool ReadBrushes(const TiXmlElement& root, int version, std::vector<CBrushInfo>& brushes)
{
    const TiXmlElement* list = XmlGetChild(&root, "Brushes", 0);
    if (!list)
        return false;
    // Cleared only once the section is known to exist. An empty "Brushes" element therefore
    // empties the list, and the result is still false.
    brushes.clear();
    bool anyRead = false;
    const TiXmlElement* element = XmlGetChild(list, "Brush", 0);
    // Brushes that failed to read count towards the limit too, because each one takes its place in
    // the vector before it is read.
    for (; element && static_cast<int>(brushes.size()) < kMaxListBrushes;
         element = element->NextSiblingElement("Brush")) {
        brushes.emplace_back();
        // ReadBrushXml stands left of the || so that it runs for every element. With the operands
        // swapped, the first success would skip the reading of all later brushes.
        anyRead = ReadBrushXml(element, brushes.back(), true, version) || anyRead;
    }
    return anyRead;
}

void ReadGroups(const TiXmlElement& root, std::vector<TBrushGroup>& groups)
{
    const TiXmlElement* list = XmlGetChild(&root, "Groups", 0);
    if (!list)
        return;
    groups.clear();
    for (const TiXmlElement* element = XmlGetChild(list, "Group", 0); element;
         element = element->NextSiblingElement("Group")) {
        TBrushGroup group;
        // Any text but exactly "true" reads as collapsed.
        group.m_expand = XmlGetAttr(element, "expand") == "true";
        group.m_name = XmlGetAttrW(element, "name");
        groups.push_back(group);
    }
}

void DropUnknownGroups(std::vector<CBrushInfo>& brushes, size_t groupCount)
{
    for (CBrushInfo& brush : brushes) {
        // With 3 groups the indices -1 to 2 stay, while 3 and -2 become -1. With no groups every
        // brush ends at -1.
        if (brush.m_group < -1 || brush.m_group >= static_cast<int64_t>(groupCount))
            brush.m_group = -1;
    }
}

// A malformed number ends the reading with what was read before it.
void ReadActive(const TiXmlElement& root, int& activeIndex, int& scrollPos)
{
    const TiXmlElement* active = XmlGetChild(&root, "Active", 0);
    if (!active)
        return;
    try {
        // The index is stored before the scroll position is parsed, so a malformed "scrollPos"
        // does not lose it.
        activeIndex = StrToIntDef(XmlGetAttr(active, "index"), 0);
        scrollPos = StrToIntDef(XmlGetAttr(active, "scrollPos"), 0);
    } catch (const boost::bad_lexical_cast&) {
    }
}

} // namespace

bool WriteBrushList(const WString& path, const std::vector<CBrushInfo>& brushes,
                    const std::vector<TBrushGroup>& groups, int activeIndex, int scrollPos)
{
    TiXmlDocument doc;
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    TiXmlElement root("Root");
    root.InsertEndChild(MakeBrushesElement(brushes));
    root.InsertEndChild(MakeGroupsElement(groups));
    TiXmlElement active("Active");
    XmlSetAttrInt(active, "index", activeIndex);
    XmlSetAttrInt(active, "scrollPos", scrollPos);
    root.InsertEndChild(active);
    TiXmlElement version("Version");
    // ReadBrushList passes this number on to ReadBrushXml, so it must describe the layout that
    // WriteBrushXml has just written.
    XmlSetAttrInt(version, "ver", kBrushLayoutVersion);
    root.InsertEndChild(version);
    doc.InsertEndChild(root);
    const std::string text = XmlPrintDocument(doc);
    return SaveFileSafely(path, text.data(), text.size());
}

bool ReadBrushList(const WString& path, std::vector<CBrushInfo>& brushes, std::vector<TBrushGroup>& groups,
                   int& activeIndex, int& scrollPos)
{
    // Set before anything can fail, so a failed load also reports index 0; scrollPos keeps the
    // caller's value then.
    activeIndex = 0;
    CMemBlock file;
    // The order matters: the length is tested before LoadFile, so a file over the limit is not
    // loaded into memory.
    if (!FileExists(path) || GetFileLength(path) > static_cast<int64_t>(kMaxXmlTextBytes) || !file.LoadFile(path))
        return false;
    TiXmlDocument doc;
    if (!XmlParseBounded(doc, std::string(reinterpret_cast<const char*>(file.GetData()), file.GetSize())))
        return false;
    // The pointer leads into doc, which has to stay alive until the last section is read.
    const TiXmlElement* root = XmlGetChild(&doc, "Root", 0);
    if (!root)
        return false;
    const bool anyRead = ReadBrushes(*root, ReadLayoutVersion(*root), brushes);
    ReadGroups(*root, groups);
    DropUnknownGroups(brushes, groups.size());
    ReadActive(*root, activeIndex, scrollPos);
    // With no brushes the index is 0 as well, so callers must check the list before using it.
    if (activeIndex < 0 || activeIndex >= static_cast<int64_t>(brushes.size()))
        activeIndex = 0;
    return anyRead;
}

} // namespace vask
