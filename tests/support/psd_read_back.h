#pragma once
// What psd-tools and ImageMagick read from a PSD file that the exports wrote
// (tests/_manga/format/psd_fixtures/read_export.py), for the export tests.
#include "_manga/core/text_encoding.h"
#include "_manga/core/wstring.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vask {

// The script's JSON; an empty object when it could not run.
inline QJsonObject ReadPsdBack(const WString& path)
{
    const char* source = std::getenv("QM_SOURCE_DIR");
    const std::string command = "/usr/bin/python3 " + std::string(source ? source : ".") +
                                "/tests/_manga/format/psd_fixtures/read_export.py '" + WStringToUtf8(path) + "'";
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

} // namespace vask
