// Walking TinyXml trees the way every format reader does: count the child
// elements of one name, fetch the i-th of them, read attributes as text.
// Element names compare exactly; text, comments and declarations are skipped.
// A null node or element is accepted and reads as empty.
#pragma once

#include <string>
#include <vector>

#include "_manga/core/wstring.h"

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

namespace vask {

// The largest XML text XmlParseBounded takes by default, and the deepest element nesting.
constexpr size_t kMaxXmlTextBytes = 16u << 20;
constexpr int kMaxXmlDepth = 64;

// Parses text (up to its first 0 byte) into doc. False, before TinyXml
// sees the text, for a text above maxBytes, for elements nested
// deeper than kMaxXmlDepth (TinyXml parses recursively), for a multi-byte
// UTF-8 lead byte without as many continuation bytes as it announces and
// for a byte-order mark after the start (TinyXml steps over such bytes,
// whatever they are, even the end of the text); otherwise false when
// TinyXml reports an error. Every XML text from a file goes through here.
bool XmlParseBounded(TiXmlDocument& doc, const std::string& text, size_t maxBytes = kMaxXmlTextBytes);
// XmlParseBounded over the whole file at path; false also for a file that
// is missing, empty, unreadable or longer than maxBytes (not read then).
bool XmlParseFile(TiXmlDocument& doc, const WString& path, size_t maxBytes = kMaxXmlTextBytes);
// The document as the program's XML files hold it: four blanks of
// indentation per level and "\n" line breaks.
std::string XmlPrintDocument(const TiXmlDocument& doc);

int XmlCountChildren(const TiXmlNode* node, const char* name);
// Every child element of that name, in order, found in one walk: a loop
// over a file's elements takes them from here, as fetching the index-th
// anew for each would walk a file of many elements over and over.
std::vector<const TiXmlElement*> XmlChildren(const TiXmlNode* node, const char* name);
// The index-th child element of that name (0-based), or null.
TiXmlElement* XmlGetChild(const TiXmlNode* node, const char* name, int index);
TiXmlElement* XmlGetLastChild(const TiXmlNode* node, const char* name);
// The first child element of that name whose attribute equals value byte for byte.
TiXmlElement* XmlFindChildByAttr(const TiXmlNode* node, const char* name, const char* attribute,
                                 const std::string& value);

// The attribute's value; empty when it is absent.
std::string XmlGetAttr(const TiXmlElement* element, const char* attribute);
WString XmlGetAttrW(const TiXmlElement* element, const char* attribute);
// Adds or replaces the attribute with the UTF-8 form of value, cut at its
// first 0 and without U+FEFF, U+FFFE and U+FFFF, which no XML text read
// through XmlParseBounded may hold.
void XmlSetAttrW(TiXmlElement* element, const char* attribute, const WString& value);
// Adds or replaces the attribute with the text, or with a number or boolean
// as the lexical casts write it ("%d", 6 significant digits, "true"/"false").
void XmlSetAttrText(TiXmlElement& element, const char* attribute, const std::string& text);
void XmlSetAttrInt(TiXmlElement& element, const char* attribute, int value);
void XmlSetAttrReal(TiXmlElement& element, const char* attribute, double value);
void XmlSetAttrBool(TiXmlElement& element, const char* attribute, bool value);

} // namespace vask
