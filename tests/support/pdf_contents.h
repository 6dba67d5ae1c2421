#pragma once
// What a PDF file of pictures holds, read the plain way our files and Qt's
// are written (uncompressed objects, one dictionary each): the page boxes and
// every image with its filter and, for a Flate stream, its decoded bytes.
#include "_manga/core/zlib_block.h"


#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace vask {

struct TPdfImage {
    int width = 0;
    int height = 0;
    std::string colorSpace; // "DeviceRGB", "DeviceGray", ...
    std::string filter;     // "FlateDecode", "DCTDecode", "" for none
    std::vector<uint8_t> samples; // decoded, for a Flate stream
};

struct TPdfContents {
    std::vector<std::vector<double>> pages; // each page's MediaBox
    std::vector<TPdfImage> images;
};

// The value of "/Name value" inside a dictionary text, "" when absent.
inline std::string PdfEntry(const std::string& dictionary, const std::string& name)
{
    std::smatch match;
    const std::regex entry("/" + name + "\\s*(/?\\w+(\\s+0\\s+R)?)");
    return std::regex_search(dictionary, match, entry) ? match[1].str() : std::string();
}

// A stream length given directly or as "N 0 R".
inline size_t PdfLength(const std::string& bytes, const std::string& value)
{
    if (value.find('R') == std::string::npos)
        return static_cast<size_t>(std::strtoull(value.c_str(), nullptr, 10));
    const std::string object = value.substr(0, value.find(' ')) + " 0 obj";
    const size_t at = bytes.find("\n" + object);
    return at == std::string::npos ? 0
                                   : static_cast<size_t>(std::strtoull(bytes.c_str() + at + object.size() + 1,
                                                                       nullptr, 10));
}

// The stream's bytes when they inflate to exactly size bytes, else none.
inline std::vector<uint8_t> PdfInflate(const std::string& data, size_t size)
{
    std::vector<uint8_t> out(size);
    int length = 0;
    if (!UncompressZlib(data.data(), static_cast<int>(data.size()), out.data(), length, static_cast<int>(size)) ||
        static_cast<size_t>(length) != size)
        out.clear();
    return out;
}

inline TPdfContents ReadPdfContents(const std::string& bytes)
{
    TPdfContents contents;
    const std::regex box("/MediaBox\\s*\\[([^\\]]*)\\]");
    for (std::sregex_iterator it(bytes.begin(), bytes.end(), box), end; it != end; ++it) {
        std::vector<double> numbers;
        const std::string text = (*it)[1].str();
        for (const char* p = text.c_str(); *p != 0;) {
            char* next = nullptr;
            const double value = std::strtod(p, &next);
            if (next == p)
                break;
            numbers.push_back(value);
            p = next;
        }
        contents.pages.push_back(numbers);
    }
    for (size_t at = bytes.find("/Subtype /Image"); at != std::string::npos;
         at = bytes.find("/Subtype /Image", at + 1)) {
        const size_t begin = bytes.rfind("<<", at);
        const size_t stream = bytes.find("stream", at);
        if (begin == std::string::npos || stream == std::string::npos)
            break;
        const std::string dictionary = bytes.substr(begin, stream - begin);
        TPdfImage image;
        image.width = std::atoi(PdfEntry(dictionary, "Width").c_str());
        image.height = std::atoi(PdfEntry(dictionary, "Height").c_str());
        image.colorSpace = PdfEntry(dictionary, "ColorSpace");
        image.filter = PdfEntry(dictionary, "Filter");
        if (!image.colorSpace.empty())
            image.colorSpace.erase(0, 1);
        if (!image.filter.empty())
            image.filter.erase(0, 1);
        size_t data = stream + 6;
        data += bytes.compare(data, 2, "\r\n") == 0 ? 2 : 1;
        const size_t length = PdfLength(bytes, PdfEntry(dictionary, "Length"));
        const size_t channels = image.colorSpace == "DeviceGray" ? 1 : 3;
        if (image.filter == "FlateDecode" && data + length <= bytes.size())
            image.samples = PdfInflate(bytes.substr(data, length),
                                       static_cast<size_t>(image.width) * image.height * channels);
        contents.images.push_back(image);
    }
    return contents;
}

} // namespace vask
