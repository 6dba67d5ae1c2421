/*
 * Moves gradients between memory and XML files, either as a whole list or one at a time. Reading
 * loads the bytes under a size limit, parses them into a TinyXML document and hands each
 * "Gradient" element to ReadGradientXml; writing builds a document, prints it to a string and
 * passes it to SaveFileReplacing in one piece. Both save functions work on copies, so a failed
 * write does not alter the caller's gradients.
 */
#include "_manga/gradient/gradient_file.h"

#include <tinyxml.h>

#include "_manga/core/file.h"
#include "_manga/core/file_path.h"
#include "_manga/core/xml_access.h"
#include "_manga/gradient/gradient_xml.h"

namespace vask {

namespace {

// The file's bytes; false for a missing, empty or oversized file.
bool ReadGradientFileBytes(const WString& path, std::string& text)
{
    // The length is checked before loading, so an oversized file is not read into memory. A file
    // of exactly the limit still passes.
    if (GetFileLength(path) > static_cast<int64_t>(kMaxXmlTextBytes))
        return false;
    CMemBlock block;
    if (!block.LoadFile(path))
        return false;
    text.assign(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetSize()));
    return true;
}

// The declaration and an empty "Root".
TiXmlElement* StartGradientDocument(TiXmlDocument& doc)
{
    doc.InsertEndChild(TiXmlDeclaration("1.0", "UTF-8", ""));
    // InsertEndChild stores a copy and returns a pointer to it; that copy, owned by the document,
    // is the one to fill.
    return doc.InsertEndChild(TiXmlElement("Root"))->ToElement();
}

void AppendGradientElement(const CGradient& gradient, TiXmlElement* parent)
{
    TiXmlElement element("Gradient");
    WriteGradientXml(gradient, &element);
    // The parent receives a clone, so the element must be complete before this call.
    parent->InsertEndChild(element);
}

std::string PrintGradientDocument(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return printer.Str();
}

// A gradient that never had a saved copy gets the working one.
void GiveSavedCopy(CGradient& gradient)
{
    if (gradient.m_hasSource)
        return;
    gradient.Commit();
    gradient.m_hasSource = true;
}

// Moves an unreadable file out of the way under a name of its own; that
// name, or empty when the file could not be moved.
WString KeepUnreadableFile(const WString& path)
{
    const WString aside = MakeUniqueFileName(path + u".unreadable");
    // An empty name means no free name was found, and the rename is not tried.
    if (aside.empty() || RenameFile(path, aside))
        return aside;
    // After a failed move nothing may stay behind under the new name.
    RemoveFile(aside);
    return WString();
}

} // namespace

bool LoadGradientList(const WString& path, std::vector<CGradient>& list, WString* keptAs)
{
    if (!FileExists(path))
        return true;
    list.clear();
    std::string text;
    // Owns the nodes that `gradients` and the loop below point into, so it has to outlive them.
    TiXmlDocument doc;
    const TiXmlElement* gradients = nullptr;
    if (ReadGradientFileBytes(path, text) && XmlParseBounded(doc, text))
        gradients = XmlGetChild(XmlGetChild(&doc, "Root", 0), "Gradients", 0);
    // A "Gradients" element without children is valid: it gives an empty list and true.
    if (!gradients) {
        const WString aside = KeepUnreadableFile(path);
        if (keptAs)
            *keptAs = aside;
        return false;
    }
    for (const TiXmlElement* element = XmlGetChild(gradients, "Gradient", 0); element;
         element = element->NextSiblingElement("Gradient")) {
        // A fresh object for each element, because ReadGradientXml leaves parts without an element
        // as they were.
        CGradient gradient;
        ReadGradientXml(gradient, element);
        list.push_back(gradient);
    }
    return true;
}

bool SaveGradientList(const WString& path, std::vector<CGradient>& list)
{
    TiXmlDocument doc;
    TiXmlElement* gradients = StartGradientDocument(doc)->InsertEndChild(TiXmlElement("Gradients"))->ToElement();
    for (const CGradient& gradient : list) {
        CGradient saved = gradient;
        GiveSavedCopy(saved);
        AppendGradientElement(saved, gradients);
    }
    if (!SaveFileReplacing(path, PrintGradientDocument(doc)))
        return false;
    // Done only after the file is written, so that a failure leaves the list as it was.
    for (CGradient& gradient : list)
        GiveSavedCopy(gradient);
    return true;
}

bool ReadGradientFileText(const std::string& text, CGradient& gradient)
{
    TiXmlDocument doc;
    if (!XmlParseBounded(doc, text))
        return false;
    const TiXmlElement* element = XmlGetChild(XmlGetChild(&doc, "Root", 0), "Gradient", 0);
    if (!element)
        return false;
    ReadGradientXml(gradient, element);
    // The working state becomes the saved one, whatever saved part the file held. On the false
    // returns above, the caller's gradient has not been touched.
    gradient.Commit();
    return true;
}

bool LoadGradientFile(const WString& path, std::vector<CGradient>& list, int index)
{
    std::string text;
    CGradient gradient;
    if (!ReadGradientFileBytes(path, text) || !ReadGradientFileText(text, gradient))
        return false;
    gradient.m_importFileName = GetFileName(path);
    // With three gradients, 0 to 3 are positions (3 being the end), while -1 and 4 append.
    const bool inside = index >= 0 && index <= static_cast<int>(list.size());
    list.insert(inside ? list.begin() + index : list.end(), gradient);
    return true;
}

bool SaveGradientFile(const WString& path, const CGradient& gradient)
{
    CGradient saved = gradient;
    GiveSavedCopy(saved);
    // WriteGradientXml leaves out an empty import name, so the attribute does not appear in the
    // file.
    saved.m_importFileName.clear();
    TiXmlDocument doc;
    AppendGradientElement(saved, StartGradientDocument(doc));
    return SaveFileReplacing(path, PrintGradientDocument(doc));
}

} // namespace vask
