#pragma once
// Shared by the project XML tests: elements printed as text and parsed from
// text through the bounded parse the readers of files use.
#include "_manga/core/xml_access.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

namespace vask {

inline std::string PrintElement(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    printer.SetIndent("");
    printer.SetLineBreak("");
    element.Accept(&printer);
    return printer.CStr();
}

// The document of an XML text; a failed parse fails the test.
inline std::unique_ptr<TiXmlDocument> ParseXml(const std::string& text)
{
    std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument());
    EXPECT_TRUE(XmlParseBounded(*doc, text)) << text;
    return doc;
}

} // namespace vask
