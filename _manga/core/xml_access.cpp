#include "_manga/core/xml_access.h"

#include "_manga/core/file.h"
#include "_manga/core/lexical.h"
#include "_manga/core/text_encoding.h"

#include <cctype>
#include <cstring>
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

// Walks a text the way TinyXml reads its structure (comments, CDATA,
// declarations, unknown tags, element tags with quoted and unquoted
// attribute values) and finds the deepest element nesting it would reach.
// Where TinyXml would stop with an error, the walk stops too.
class CXmlDepthScanner {
public:
    explicit CXmlDepthScanner(const std::string& text) : m_text(text) {}

    // False when the nesting exceeds kMaxXmlDepth.
    bool Scan()
    {
        while (m_ok && m_pos < m_text.size()) {
            const size_t open = m_text.find('<', m_pos);
            if (open == std::string::npos)
                break;
            m_pos = open;
            ScanMarkup();
        }
        return m_depth <= kMaxXmlDepth;
    }

private:
    bool At(const char* token, bool ignoreCase = false) const
    {
        const size_t n = std::strlen(token);
        if (m_text.size() - m_pos < n)
            return false;
        if (!ignoreCase)
            return m_text.compare(m_pos, n, token) == 0;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(m_text[m_pos + i])) != token[i])
                return false;
        }
        return true;
    }

    unsigned char Peek(size_t offset = 0) const
    {
        return m_pos + offset < m_text.size() ? static_cast<unsigned char>(m_text[m_pos + offset]) : 0;
    }

    static bool IsSpace(unsigned char c) { return c != 0 && (std::isspace(c) || c == '\n' || c == '\r'); }
    static bool IsNameStart(unsigned char c) { return c >= 127 || std::isalpha(c) || c == '_'; }
    static bool IsNameChar(unsigned char c)
    {
        return c >= 127 || std::isalnum(c) || c == '_' || c == '-' || c == '.' || c == ':';
    }

    void SkipSpace()
    {
        while (IsSpace(Peek()))
            ++m_pos;
    }

    // Past the opening token, then past the next occurrence of the closing
    // token, or to the end of the text.
    void SkipPast(const char* open, const char* close)
    {
        const size_t found = m_text.find(close, m_pos + std::strlen(open));
        m_pos = found == std::string::npos ? m_text.size() : found + std::strlen(close);
    }

    void ScanMarkup()
    {
        if (At("</")) {
            if (m_depth > 0)
                --m_depth;
            SkipPast("</", ">");
        } else if (At("<?xml", true)) {
            ScanDeclaration();
        } else if (At("<!--")) {
            SkipPast("<!--", "-->");
        } else if (At("<![CDATA[")) {
            SkipPast("<![CDATA[", "]]>");
        } else if (At("<!") || !IsNameStart(Peek(1))) {
            SkipPast("<", ">");
        } else {
            ScanElementTag();
        }
    }

    void ScanDeclaration()
    {
        m_pos += 5;
        while (m_ok && m_pos < m_text.size()) {
            if (Peek() == '>') {
                ++m_pos;
                return;
            }
            SkipSpace();
            if (At("version", true) || At("encoding", true) || At("standalone", true)) {
                ScanAttribute();
            } else {
                while (Peek() != 0 && Peek() != '>' && !IsSpace(Peek()))
                    ++m_pos;
            }
        }
        m_ok = false;
    }

    void ScanElementTag()
    {
        ++m_pos;
        ReadName();
        while (m_ok) {
            SkipSpace();
            const unsigned char c = Peek();
            if (c == 0) {
                m_ok = false;
            } else if (c == '/') {
                m_ok = Peek(1) == '>';
                m_pos += 2;
                return;
            } else if (c == '>') {
                ++m_pos;
                if (++m_depth > kMaxXmlDepth)
                    m_ok = false;
                return;
            } else {
                ScanAttribute();
            }
        }
    }

    void ReadName()
    {
        if (!IsNameStart(Peek())) {
            m_ok = false;
            return;
        }
        while (IsNameChar(Peek()))
            ++m_pos;
    }

    void ScanAttribute()
    {
        ReadName();
        SkipSpace();
        if (!m_ok || Peek() != '=') {
            m_ok = false;
            return;
        }
        ++m_pos;
        SkipSpace();
        const unsigned char quote = Peek();
        if (quote == '"' || quote == '\'') {
            const size_t end = m_text.find(static_cast<char>(quote), m_pos + 1);
            m_ok = end != std::string::npos && end + 1 < m_text.size();
            m_pos = end == std::string::npos ? m_text.size() : end + 1;
            return;
        }
        while (Peek() != 0 && !IsSpace(Peek()) && Peek() != '/' && Peek() != '>') {
            if (Peek() == '"' || Peek() == '\'') {
                m_ok = false;
                return;
            }
            ++m_pos;
        }
        m_ok = Peek() != 0;
    }

    const std::string& m_text;
    size_t m_pos = 0;
    int m_depth = 0;
    // False once TinyXml would have stopped with an error.
    bool m_ok = true;
};

// The length TinyXml gives a UTF-8 sequence by its lead byte.
size_t GetUtf8Length(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    return lead >= 0xF0 && lead <= 0xF4 ? 4 : 1;
}

// The byte-order mark and the two sequences TinyXml skips as white space
// in UTF-8 texts (elsewhere it does not, so they are taken only at the start).
bool IsSkippedMark(const std::string& text, size_t i)
{
    return text.compare(i, 3, "\xEF\xBB\xBF") == 0 || text.compare(i, 3, "\xEF\xBF\xBE") == 0 ||
           text.compare(i, 3, "\xEF\xBF\xBF") == 0;
}

// Every lead byte of a UTF-8 sequence is followed by as many continuation
// bytes as it announces (TinyXml steps over that many bytes, whatever they
// are), and no mark that TinyXml may skip as white space stands after the start.
bool HasWholeUtf8Sequences(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = GetUtf8Length(static_cast<unsigned char>(text[i]));
        if (length > text.size() - i || (i > 0 && IsSkippedMark(text, i)))
            return false;
        for (size_t k = 1; k < length; ++k) {
            if (static_cast<unsigned char>(text[i + k]) < 0x80)
                return false;
        }
        i += length;
    }
    return true;
}

} // namespace

bool XmlParseBounded(TiXmlDocument& doc, const std::string& text, size_t maxBytes)
{
    doc.Clear();
    if (text.size() > maxBytes)
        return false;
    // A copy only when a 0 byte cuts the text short.
    const size_t end = text.find('\0');
    const std::string cut = end == std::string::npos ? std::string() : text.substr(0, end);
    const std::string& parsed = end == std::string::npos ? text : cut;
    if (!HasWholeUtf8Sequences(parsed))
        return false;
    if (!CXmlDepthScanner(parsed).Scan())
        return false;
    doc.Parse(parsed.c_str());
    return !doc.Error();
}

bool XmlParseFile(TiXmlDocument& doc, const WString& path, size_t maxBytes)
{
    doc.Clear();
    CMemBlock bytes;
    if (GetFileLength(path) > static_cast<int64_t>(maxBytes) || !bytes.LoadFile(path))
        return false;
    return XmlParseBounded(
        doc, std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<size_t>(bytes.GetSize())),
        maxBytes);
}

std::string XmlPrintDocument(const TiXmlDocument& doc)
{
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc.Accept(&printer);
    return printer.Str();
}

int XmlCountChildren(const TiXmlNode* node, const char* name)
{
    int count = 0;
    for (const TiXmlElement* child = FirstChild(node, name); child; child = NextSibling(child, name))
        ++count;
    return count;
}

std::vector<const TiXmlElement*> XmlChildren(const TiXmlNode* node, const char* name)
{
    std::vector<const TiXmlElement*> children;
    for (const TiXmlElement* child = FirstChild(node, name); child; child = NextSibling(child, name))
        children.push_back(child);
    return children;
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
    if (!element)
        return;
    // TinyXml skips these three as white space wherever they stand (and
    // XmlParseBounded refuses them after the start): a file holding one
    // would not read back.
    WString kept;
    for (WChar unit : value) {
        if (unit != 0xFEFF && unit != 0xFFFE && unit != 0xFFFF)
            kept += unit;
    }
    element->SetAttribute(attribute, WStringToUtf8(kept).c_str());
}

void XmlSetAttrText(TiXmlElement& element, const char* attribute, const std::string& text)
{
    element.SetAttribute(attribute, text.c_str());
}

void XmlSetAttrInt(TiXmlElement& element, const char* attribute, int value)
{
    XmlSetAttrText(element, attribute, IntToStr(value));
}

void XmlSetAttrReal(TiXmlElement& element, const char* attribute, double value)
{
    XmlSetAttrText(element, attribute, DoubleToStr(value));
}

void XmlSetAttrBool(TiXmlElement& element, const char* attribute, bool value)
{
    XmlSetAttrText(element, attribute, BoolToStr(value));
}

} // namespace vask
