#pragma once
// Shared by the whole-project tests: a document of every layer kind with a
// mask, materials, vector objects, text, pen strokes, guides, snaps, an RGB
// profile, a comic guide and animation settings; a fixed save clock; hand-
// written project XML packed into a project file.
#include "_manga/ruler/saved_snap.h"
#include "_manga/core/chunk.h"
#include "_manga/core/lexical.h"
#include "_manga/document/color_manager.h"
#include "_manga/document/manga_anime.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/layer_mask.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/layer/material_list.h"
#include "_manga/layer/vector_object.h"
#include "_manga/project/project_container.h"
#include "_manga/project/project_file.h"
#include "_manga/project/project_save_info.h"
#include "_manga/project/project_settings_xml.h"
#include "_manga/project/project_xml.h"
#include "tests/_manga/project/project_test_files.h"
#include "tests/support/pen_layer.h"
#include "tests/support/srgb_profile.h"
#include "tests/support/thread_setting.h"

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vask {

// Every save of a test writes this moment (2026-01-02 03:04:05 UTC).
inline int64_t FixedProjectClock()
{
    return 1767323045;
}

// The fixed clock while the object lives.
class CFixedProjectClock {
public:
    CFixedProjectClock() { SetProjectClock(FixedProjectClock); }
    ~CFixedProjectClock() { SetProjectClock(nullptr); }
    CFixedProjectClock(const CFixedProjectClock&) = delete;
    CFixedProjectClock& operator=(const CFixedProjectClock&) = delete;
};

// Load options reading every layer's pixels.
inline TProjectLoadInfo PixelLoad()
{
    TProjectLoadInfo info;
    info.m_loadPixels = true;
    return info;
}

// A document with its engine parts.
struct TProjectDoc {
    TDocEnv m_env;
    CMangaDoc m_doc{&m_env};

    TProjectDoc(int32_t width, int32_t height) { m_doc.Clear(width, height); }

    CMangaLayer* Add(int32_t kind) { return AddLayerOfKind(m_doc, kind); }
};

// A document opened from a file with every layer's pixels read: m_opened
// tells whether the load succeeded, m_load what it reported.
struct TLoadedProject : TProjectDoc {
    explicit TLoadedProject(const WString& path)
        : TProjectDoc(1, 1), m_opened(LoadProject(m_doc, path, nullptr, m_load, nullptr))
    {
    }

    TProjectLoadInfo m_load = PixelLoad();
    bool m_opened;
};

// The document saved as name in the folder: the file's path, empty when the
// save failed.
inline WString SaveInFolder(const CProjectFolder& folder, CMangaDoc& doc, const char* name)
{
    const WString path = folder.Path(name);
    TProjectSaveInfo info;
    return SaveProject(doc, path, info) ? path : WString();
}

// Layers of kinds 1 to 10 with content, and every document setting.
inline void BuildRichDocument(TProjectDoc& project)
{
    CMangaDoc& doc = project.m_doc;
    for (int32_t kind = 1; kind <= 10; ++kind) {
        CMangaLayer* layer = project.Add(kind);
        layer->SetName(u"kind " + IntToWStr(kind));
        if (layer->IsKind1())
            PaintTestImage(layer->m_image1);
        else if (layer->IsKind8())
            PaintTestImage(layer->m_image8);
        else if (layer->IsKind16())
            PaintTestImage(layer->m_image16);
        else if (layer->IsKind32())
            PaintTestImage(layer->m_image32);
        else if (layer->IsKind64())
            PaintTestImage(layer->m_image64);
    }
    CMangaLayer* colour = doc.GetLayer(3);
    colour->CreateMask(false);
    colour->GetMask()->m_image.FillRect(10, 10, 50, 40, TPixel16{40000});
    colour->GetMask()->SetOfs(3, -2);
    colour->SetMode(3);
    colour->SetUiColor(0xFF10A0C0);
    TMaterialParam frame;
    frame.m_x1 = 80.0;
    frame.m_y1 = 60.0;
    colour->GetMaterials().Add(frame, true, true);
    colour->GetEffect().SetEffect(1);
    colour->GetEffect().SetEdgePx(3);
    CMangaLayer* vector = doc.GetLayer(6);
    doc.InsertVectorObject(vector, -1)->SetRect(20, 30, 100, 50);
    vector->GetVectorList().SetObjectCounter(7);
    CMangaLayer* text = doc.GetLayer(7);
    text->GetText().GetTextObject().AddLine(u"Hello");
    text->GetText().SetOfs(12, 14);
    AddPenStroke(doc.GetLayer(8)->GetStrokes(), {TPointD(10, 10), TPointD(60, 40), TPointD(90, 20)});
    doc.GetLayer(1)->SetParentId(doc.GetLayer(5)->GetId());

    TGuide guide;
    guide.m_direction = 1;
    guide.m_position = 123.5;
    doc.GetGuides().push_back(guide);
    TSavedSnap snap;
    snap.m_kind = SNAP_VANISH;
    snap.m_name = u"two points";
    snap.m_vanish[0] = TPointD(1.5, 2.5);
    snap.m_vanish[1] = TPointD(300, -40);
    snap.m_vanishCount = 2;
    doc.GetSavedSnaps().push_back(snap);
    TSavedSnap curve;
    curve.m_kind = SNAP_CURVE;
    curve.m_ellipse = 1;
    curve.m_curve = {TPointD(1, 2), TPointD(3, 4), TPointD(5.25, 6)};
    doc.GetSavedSnaps().push_back(curve);
    const std::vector<uint8_t> profile = SrgbProfileBytes();
    doc.GetColorManager()->LoadRgbProfile(profile.data(), profile.size());
    doc.GetColorManager()->SetRenderingIntent(2);
    doc.GetComicGuide().m_configured = 1;
    doc.GetComicGuide().m_spread = 1;
    doc.GetAnime()->SetEnabled(true);
    doc.GetAnime()->SetFps(12);
    doc.SetCheckerBG(false);
    doc.SetBackgroundColor(0xFF204060);
    doc.SetDpi(350);
    doc.SetCurrentLayer(4);
}

// Runs body in a child process on one thread; its exit status (-1 when killed).
template <class TBody>
int RunInChild(TBody body, int killAfterUs = -1)
{
    const pid_t pid = fork();
    if (pid == 0) {
        CThreadSetting serial(1);
        std::_Exit(body());
    }
    if (killAfterUs >= 0) {
        usleep(static_cast<useconds_t>(killAfterUs));
        kill(pid, SIGKILL);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The payload bytes of the named entry of a project file, as stored.
inline std::string StoredEntry(const WString& path, const std::string& name)
{
    const TBytes bytes = ReadFileBytes(path);
    CChunkReader reader;
    EXPECT_TRUE(reader.Open(path));
    reader.SetBaseOffset(20 + WordAt(bytes, 12));
    std::vector<TChunkEntry> entries;
    reader.ListChunks(entries, 1000);
    for (const TChunkEntry& entry : entries) {
        if (entry.m_header.GetName() == name)
            return std::string(bytes.begin() + entry.m_payloadOffset,
                               bytes.begin() + entry.m_payloadOffset + entry.m_header.m_storedSize);
    }
    return std::string();
}

// A project file of the XML text and an empty binary part.
inline WString PackXmlProject(const CProjectFolder& folder, const std::string& xml)
{
    const WString xmlPath = folder.Path("hand.kzq");
    WriteFileBytes(xmlPath, TBytes(xml.begin(), xml.end()));
    const WString path = folder.Path("hand.kzp");
    EXPECT_TRUE(PackProject(xmlPath, folder.Path("none.kzqbin"), path));
    return path;
}

} // namespace vask
