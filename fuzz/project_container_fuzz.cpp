// Feeds arbitrary bytes as a project file to the container readers. Whatever
// the bytes, nothing may crash; the XML part read is the file's bytes at its
// place, and the parts are bound by the header's lengths; the whole-file
// check passes exactly when the lengths sum to the file size.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = (qInstallMessageHandler(fuzz_support::QuietQtMessages), true);
    static const fuzz_support::CScratchFile project("qm-project-fuzz");
    (void)quiet;
    project.Fill(data, size);

    std::string xml;
    int64_t start = -1;
    int64_t end = -1;
    if (vask::ReadProjectXmlPart(project.Path(), xml, start, end)) {
        const uint32_t xmlLength = WordAt(data + 12);
        Check(start == 20 + static_cast<int64_t>(xmlLength));
        Check(end == start + WordAt(data + 16) && start <= static_cast<int64_t>(size));
        Check(xml.size() == xmlLength);
        Check(std::memcmp(xml.data(), data + 20, xmlLength) == 0);
    }
    const bool whole = size >= 20 && 20 + static_cast<int64_t>(WordAt(data + 12)) + WordAt(data + 16) ==
                                         static_cast<int64_t>(size);
    Check(vask::CheckProjectFile(project.Path()) == whole);
    return 0;
}
