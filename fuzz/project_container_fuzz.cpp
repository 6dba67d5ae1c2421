// Feeds arbitrary bytes as a project file to the container readers. Whatever
// the bytes, nothing may crash; unpacking and reading the XML part agree,
// hand out the same XML bytes, and bound the parts by the header's lengths;
// the whole-file check passes exactly when the lengths sum to the file size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/project/project_container.h"
#include "fuzz/fuzz_scratch_file.h"

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

uint32_t WordAt(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::vector<char> ReadWhole(const vask::WString& path)
{
    std::ifstream in(vask::WStringToUtf8(path), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile project("qm-project-fuzz");
    (void)quiet;
    project.Fill(data, size);

    vask::WString xmlPath;
    int64_t binStart = -1;
    int64_t binEnd = -1;
    const bool unpacked = vask::UnpackProject(project.Path(), xmlPath, binStart, binEnd);
    Check(!xmlPath.empty());
    std::vector<char> unpackedXml = ReadWhole(xmlPath);
    vask::RemoveFile(xmlPath);

    std::vector<char> xml;
    int64_t start = -1;
    int64_t end = -1;
    const bool read = vask::ReadProjectXmlPart(project.Path(), xml, start, end);
    Check(read == unpacked);
    if (read) {
        const uint32_t xmlLength = WordAt(data + 12);
        Check(start == binStart && end == binEnd && start == 20 + static_cast<int64_t>(xmlLength));
        Check(end == start + WordAt(data + 16) && start <= static_cast<int64_t>(size));
        Check(xml.size() == xmlLength + size_t{1} && xml.back() == '\0');
        unpackedXml.push_back('\0');
        Check(unpackedXml == xml);
        Check(std::memcmp(xml.data(), data + 20, xmlLength) == 0);
    }
    const bool whole = size >= 20 && 20 + static_cast<int64_t>(WordAt(data + 12)) + WordAt(data + 16) ==
                                         static_cast<int64_t>(size);
    Check(vask::CheckProjectFile(project.Path()) == whole);
    return 0;
}
