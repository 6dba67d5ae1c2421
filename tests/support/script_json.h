#pragma once
// Runs a Python script of the source tree on a file and parses the JSON it
// prints, for tests that read the program's output files back with
// independent decoders.
#include "_manga/core/text_encoding.h"
#include "_manga/core/wstring.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace vask {

// /usr/bin/python3 <source dir>/<script> '<path>'; an empty object when the
// script could not run or failed.
inline QJsonObject ReadScriptJson(const std::string& script, const WString& path)
{
    const char* source = std::getenv("QM_SOURCE_DIR");
    const std::string command =
        "/usr/bin/python3 " + std::string(source ? source : ".") + "/" + script + " '" + WStringToUtf8(path) + "'";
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
