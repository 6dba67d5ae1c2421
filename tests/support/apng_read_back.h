#pragma once
// What Pillow and apngdis read from an animated PNG that the program wrote
// (tests/_manga/format/apng_fixtures/read_apng.py), and the expected frame
// bytes in the same RGBA hex form.
#include "_manga/core/text_encoding.h"
#include "_manga/core/wstring.h"
#include "_manga/image/image.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vask {

// The script's JSON; an empty object when it could not run.
inline QJsonObject ReadApngBack(const WString& path)
{
    const char* source = std::getenv("QM_SOURCE_DIR");
    const std::string command = "/usr/bin/python3 " + std::string(source ? source : ".") +
                                "/tests/_manga/format/apng_fixtures/read_apng.py '" + WStringToUtf8(path) + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return QJsonObject();
    QByteArray output;
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0)
        output.append(chunk, static_cast<int>(n));
    if (pclose(pipe) != 0)
        return QJsonObject();
    return QJsonDocument::fromJson(output).object();
}

// The image's pixels as R, G, B, A bytes in hex, row after row.
inline QString ImageRgbaHex(const CImage32& image)
{
    QByteArray bytes;
    for (int32_t y = 0; y < image.GetHeight(); ++y) {
        for (int32_t x = 0; x < image.GetWidth(); ++x) {
            const uint32_t v = image.GetPixel(x, y).m_v;
            bytes.append(static_cast<char>(v >> 16));
            bytes.append(static_cast<char>(v >> 8));
            bytes.append(static_cast<char>(v));
            bytes.append(static_cast<char>(v >> 24));
        }
    }
    return QString::fromLatin1(bytes.toHex());
}

} // namespace vask
