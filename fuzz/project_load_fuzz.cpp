// Feeds arbitrary bytes as a project file to the whole loader: verification,
// the full load with pixels into a fresh document, and the simple load.
// Whatever the bytes, nothing may crash, hang, throw or allocate without
// bound, and a file that verifies also loads.
#include <cstdint>
#include <cstdlib>

#include "_manga/document/manga_doc.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_xml.h"
#include "fuzz/fuzz_gui_app.h"
#include "fuzz/fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_support::StartQuietGuiApplication();
    static const fuzz_support::CScratchFile project("qm-project-load-fuzz");
    project.Fill(data, size);

    const bool verified = vask::VerifyProject(project.Path());
    {
        vask::TDocEnv env;
        vask::CMangaDoc doc(&env);
        vask::TProjectLoadInfo info;
        info.m_loadPixels = true;
        const bool loaded = vask::LoadProject(doc, project.Path(), nullptr, info, nullptr);
        if (verified && !loaded)
            std::abort();
        if (loaded && doc.GetLayerCount() < 1)
            std::abort();
    }
    vask::TDocEnv env;
    vask::CMangaDoc doc(&env);
    vask::LoadProjectSimple(doc, project.Path());
    return 0;
}
