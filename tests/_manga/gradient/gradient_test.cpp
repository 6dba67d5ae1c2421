#include "_manga/gradient/gradient.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace vask {
namespace {

std::string Print(const TiXmlElement& element)
{
    TiXmlPrinter printer;
    element.Accept(&printer);
    return printer.CStr();
}

TiXmlElement MakeGradientElement()
{
    TiXmlElement grad("uGrad");
    grad.SetAttribute("importFileName", "sky.kzg");
    const char* const names[] = {"Prop", "PropSrc", "Controls", "ControlsSrc"};
    for (const char* name : names) {
        TiXmlElement child(name);
        child.SetAttribute("name", std::string(name) + "-value");
        TiXmlElement stop("Stop");
        stop.SetAttribute("pos", "0.5");
        child.InsertEndChild(stop);
        grad.InsertEndChild(child);
    }
    return grad;
}

TEST(Gradient, ReadAndWriteGiveTheElementBack)
{
    const TiXmlElement source = MakeGradientElement();
    CGradient gradient;
    gradient.ReadXml(&source);
    const CGradient copy = gradient;
    TiXmlElement written("uGrad");
    copy.WriteXml(&written);
    EXPECT_EQ(Print(source), Print(written));
}

TEST(Gradient, MissingPartsKeepWhatWasRead)
{
    const TiXmlElement source = MakeGradientElement();
    CGradient gradient;
    gradient.ReadXml(&source);
    TiXmlElement partial("uGrad");
    TiXmlElement prop("Prop");
    prop.SetAttribute("name", "other");
    partial.InsertEndChild(prop);
    gradient.ReadXml(&partial);
    gradient.ReadXml(nullptr);
    TiXmlElement written("uGrad");
    gradient.WriteXml(&written);
    EXPECT_EQ(std::string("other"), written.FirstChildElement("Prop")->Attribute("name"));
    EXPECT_NE(nullptr, written.FirstChildElement("ControlsSrc"));
    EXPECT_EQ(std::string("sky.kzg"), written.Attribute("importFileName"));

    TiXmlElement empty("uGrad");
    CGradient().WriteXml(&empty);
    EXPECT_EQ(nullptr, empty.FirstChildElement());
    EXPECT_EQ(nullptr, empty.Attribute("importFileName"));
}

TEST(Gradient, TablesHoldTheForeColour)
{
    const CGradient gradient;
    std::vector<uint32_t> table32;
    gradient.MakeTable32(table32, 0x80FF4010u, 0xFF000000u);
    ASSERT_EQ(65536u, table32.size());
    EXPECT_EQ(0x80FF4010u, table32[0]);
    EXPECT_EQ(0x80FF4010u, table32[65535]);
    std::vector<uint64_t> table64(3, 0);
    gradient.MakeTable64(table64, 0x80FF4010u, 0xFF000000u);
    ASSERT_EQ(65536u, table64.size());
    EXPECT_EQ(0x8080FFFF40401010ull, table64[12345]);
}

} // namespace
} // namespace vask
