// A colour gradient as a value that brushes carry. For now it keeps the XML
// of the gradient it was read from, so that a read and a write give the same
// element back, and its colour tables hold the fore colour throughout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

namespace vask {

class CGradient {
public:
    CGradient();

    // Keeps copies of the children "Prop", "PropSrc", "Controls" and
    // "ControlsSrc" and of the attribute "importFileName"; what is missing
    // leaves the part held before.
    void ReadXml(const TiXmlElement* element);
    // Writes back the children and the attribute that are held.
    void WriteXml(TiXmlElement* element) const;

    // kGradientTableSize colours 0xAARRGGBB / 64-bit pixels (16-bit channels B, G, R, A
    // from the low end), each the fore colour.
    void MakeTable32(std::vector<uint32_t>& table, uint32_t fore, uint32_t back) const;
    void MakeTable64(std::vector<uint64_t>& table, uint32_t fore, uint32_t back) const;

private:
    static constexpr int kPartCount = 4;

    // Copies of the children as read; never changed once read, so copies of
    // the gradient share them.
    std::shared_ptr<const TiXmlElement> m_parts[kPartCount];
    bool m_hasImportFileName = false;
    std::string m_importFileName;
};

} // namespace vask
