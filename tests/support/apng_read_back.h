#pragma once
// What Pillow and apngdis read from an animated PNG that the program wrote
// (tests/_manga/format/apng_fixtures/read_apng.py), and the expected frame
// bytes in the same RGBA hex form.
#include "_manga/image/image.h"
#include "tests/support/script_json.h"

#include <QByteArray>
#include <QString>

namespace vask {

// The script's JSON; an empty object when it could not run.
inline QJsonObject ReadApngBack(const WString& path)
{
    return ReadScriptJson("tests/_manga/format/apng_fixtures/read_apng.py", path);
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
