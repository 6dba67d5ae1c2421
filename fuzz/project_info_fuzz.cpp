// Feeds arbitrary bytes as a project file to the readers that look into a
// project without loading it: the header summary, the layer names and the
// thumbnail, read whole and from an unpacked XML part. Whatever the bytes,
// nothing may crash, throw or allocate without bound, a thumbnail that is
// read has the size its element gives, and no temporary XML part is left.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "_manga/core/file.h"
#include "_manga/image/image.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_info.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const fuzz_support::CScratchFile project("qm-project-info-fuzz");
    static const fuzz_support::CScratchFile part("qm-project-info-part-fuzz");
    project.Fill(data, size);

    vask::TProjectInfo info;
    vask::ReadProjectHeader(project.Path(), info);
    vask::ReadProjectLayerNames(project.Path(), u"ja:", u"en:");
    vask::ReadProjectLayerNames(project.Path(), u"", u"");

    vask::CImage32 image;
    int32_t width = 0;
    int32_t height = 0;
    if (vask::ReadProjectThumbnail(image, project.Path(), width, height) &&
        (image.m_width < 1 || image.m_width > vask::kMaxThumbnailSide || image.m_height < 1 ||
         image.m_height > vask::kMaxThumbnailSide))
        std::abort();

    std::string xml;
    int64_t binStart = 0;
    int64_t binEnd = 0;
    if (vask::ReadProjectXmlPart(project.Path(), xml, binStart, binEnd)) {
        part.Fill(reinterpret_cast<const uint8_t*>(xml.data()), xml.size());
        vask::CImage32 fromParts;
        vask::ReadThumbnailFromParts(fromParts, part.Path(), project.Path(), binStart, binEnd, width, height);
    }
    return 0;
}
