/*
 * Drives the auto-save state step by step with a clock set by hand, and checks the step codes and
 * the files that result. A change has to be seen by one step, which arms the timer, before a later
 * step can start a pass. A pass then runs one step at a time and leaves an XML part and a binary
 * part, which PackAutoSave joins into the project file that the tests load or verify. PassAt turns
 * the codes into text, so "0112" reads as started, two layers, complete. Two tests do their work
 * in a child process, because it has to run short of memory or be killed.
 */
#include "_manga/core/chunk.h"
#include "_manga/core/file.h"
#include "_manga/core/safe_save.h"
#include "_manga/project/auto_save.h"
#include "_manga/project/project_file.h"
#include "_manga/undo/manga_undo.h"
#include "tests/_manga/project/project_doc_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/wait_until.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vask {
namespace {

// Time in milliseconds as the auto-save state sees it. AutoSaveClock is a plain function and can
// capture nothing, so the value is global and has to be set back to 0 before a test or case
// starts.
uint32_t g_autoSaveNow = 0;

uint32_t AutoSaveClock()
{
    return g_autoSaveNow;
}

class AutoSave : public ::testing::Test {
protected:
    AutoSave()
    {
        g_autoSaveNow = 0;
        m_state.reset(new CAutoSaveState(AutoSaveClock));
    }

    // A change noticed by the undo history and the document.
    void Change()
    {
        // Both marks matter: the push moves the undo serial, by which a new state is told from one
        // already saved, and the flag is what a manual save clears to call off a pending pass.
        m_undo.PushDpi(600, 300, "Resolution");
        m_project.m_doc.SetModified();
    }

    int StepAt(uint32_t now)
    {
        g_autoSaveNow = now;
        return m_state->Step(m_project.m_doc, m_undo, m_xml, m_bin, false);
    }

    // Runs a whole pass from its first step at now; the steps' results.
    std::string PassAt(uint32_t now)
    {
        std::string codes;
        // The bound of 100 keeps a state that never finishes from hanging the test. An idle result
        // also ends the loop, so a pass that does not start shows up as a wrong string, not as a
        // long wait.
        for (int i = 0; i < 100; ++i) {
            const int code = StepAt(now);
            codes += static_cast<char>('0' + code);
            if (code == AUTO_SAVE_COMPLETE || code >= AUTO_SAVE_IDLE)
                break;
        }
        return codes;
    }

    void AddPaintedLayers(int count)
    {
        // Width and colour depend on the index (60 wide with 0xFF000100, then 61 wide with
        // 0xFF000200), so layers that were swapped or written twice would fail the pixel
        // comparison.
        for (int i = 0; i < count; ++i)
            m_project.Add(4)->m_image32.FillRect(0, 0, 60 + i, 40, TPixel32{0xFF000000u | (0x100u << i)});
    }

    // The declaration order counts: the undo history takes the address of the document, and the
    // three paths come from the folder, so those members must be built first. The state is created
    // in the constructor's body, after all of them.
    CFixedProjectClock m_clock;
    CProjectFolder m_folder;
    TProjectDoc m_project{200, 150};
    CMangaUndo m_undo{&m_project.m_doc};
    std::unique_ptr<CAutoSaveState> m_state;
    WString m_xml = m_folder.Path("auto_save.kzq");
    WString m_bin = m_folder.Path("auto_save.kzqbin");
    WString m_target = m_folder.Path("auto_save.kzp");
};

TEST_F(AutoSave, PassWaitsForTheChangeDelayAndAQuietSpell)
{
    AddPaintedLayers(2);
    Change();
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(1000)); // arms the timer
    // Two waits have to be over. The timer armed at 1000 runs out at 61000, but the touch at 58000
    // asks for 5000 of quiet, so 62999 is still idle and 63000 starts the pass.
    g_autoSaveNow = 58000;
    m_state->Touch();
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(60999));
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(61000));
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(62999));
    EXPECT_EQ("0112", PassAt(63000));
    EXPECT_EQ(-1, m_state->GetNextLayer());
    // With no change since the finished pass, no amount of waiting starts another.
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(200000));

    ASSERT_TRUE(PackAutoSave(m_xml, m_bin, m_target));
    TLoadedProject loaded(m_target);
    ASSERT_TRUE(loaded.m_opened);
    EXPECT_TRUE(loaded.m_load.m_missingLayers.empty());
    ExpectSamePixels(m_project.m_doc.GetLayer(1)->m_image32, loaded.m_doc.GetLayer(1)->m_image32);
}

TEST_F(AutoSave, TheUndoSerialTellsTheState)
{
    AddPaintedLayers(2);
    Change();
    StepAt(0);
    EXPECT_EQ("0112", PassAt(70000));
    // 128 commits bring the ring's write index back where it was; the serial
    // still differs.
    for (int i = 0; i < CMangaUndo::kSlots; ++i)
        m_undo.PushDpi(300, 600, "Resolution");
    // Only arms the timer, which then runs out at 130001; the step at 140000 is past that. The
    // commits alone are enough here, without a second SetModified.
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(70001));
    EXPECT_EQ(AUTO_SAVE_STARTED, StepAt(140000));
    EXPECT_EQ(AUTO_SAVE_LAYER, StepAt(140000));
    EXPECT_EQ(1, m_state->GetNextLayer());
    // An undo during the pass starts it again from the first layer.
    ASSERT_NE(nullptr, m_undo.TakeUndo(&m_project.m_doc));
    EXPECT_EQ(AUTO_SAVE_STARTED, StepAt(140000));
    EXPECT_EQ(0, m_state->GetNextLayer());
    EXPECT_EQ("112", PassAt(140000));
}

TEST_F(AutoSave, EmptyDocumentTakesTwoStepsAndAManualSaveStopsThePass)
{
    Change();
    StepAt(0);
    // Without layers the pass goes from its first step straight to completion, and the two parts
    // still pack into a project that verifies.
    EXPECT_EQ("02", PassAt(60000));
    ASSERT_TRUE(PackAutoSave(m_xml, m_bin, m_target));
    EXPECT_TRUE(VerifyProject(m_target));

    Change();
    StepAt(60001);
    // Stands for a manual save. The undo serial still differs from the one last auto-saved, and
    // 200000 is far beyond the minute counted from 60001, yet no pass may start.
    m_project.m_doc.ClearModified();
    m_state->ResetTimer();
    EXPECT_EQ(AUTO_SAVE_IDLE, StepAt(200000));
}

// In a child limited to a few megabytes more than it maps, mid-pass.
void StepUnderMemoryLimit(CAutoSaveState& state, CMangaDoc& doc, CMangaUndo& undo, const WString& xml,
                          const WString& bin)
{
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1)
            pages = 0;
        std::fclose(f);
    }
    // RLIMIT_AS counts the whole address space, so the cap has to start from what is already
    // mapped. With 50000 pages it is 204800000 + 8388608 = 213188608 bytes.
    const rlim_t limit = pages * 4096u + 8u * 1024u * 1024u;
    const struct rlimit cap = {limit, limit};
    if (setrlimit(RLIMIT_AS, &cap) != 0)
        std::_Exit(2);
    // The first step must report the failure and the second must be idle although the change is
    // still unsaved. Exit code 0 means both held, 1 that one did not, and 2 that the limit could
    // not be set.
    const bool failed = state.Step(doc, undo, xml, bin, false) == AUTO_SAVE_FAILED && state.IsFailed();
    const bool inert = state.Step(doc, undo, xml, bin, false) == AUTO_SAVE_IDLE;
    std::_Exit(failed && inert ? 0 : 1);
}

TEST_F(AutoSave, FailedMemoryTestTurnsAutoSaveOff)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "sanitizers reserve more address space than the limit allows";
#endif
    AddPaintedLayers(1);
    Change();
    StepAt(0);
    EXPECT_EQ(AUTO_SAVE_STARTED, StepAt(60000));
    // In this style the child runs the test again from its start up to the EXPECT_EXIT, so it
    // rebuilds the same half-done pass. The limit is set in the child alone and leaves the other
    // tests their memory.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StepUnderMemoryLimit(*m_state, m_project.m_doc, m_undo, m_xml, m_bin),
                ::testing::ExitedWithCode(0), "");
}

// A disk that cannot take a layer's entries or the XML part drops the pass
// but leaves auto-save on: the next pass waits its minute again and, with
// room on the disk, is written whole.
TEST_F(AutoSave, APartTheDiskCannotTakeDropsOnlyThatPass)
{
    struct Case {
        const char* what;
        bool noisyLayer;
        const char* codes;
    } const cases[] = {
        {"a layer larger than the room", true, "05"},
        {"the XML part", false, "0115"},
    };
    for (const Case& c : cases) {
        TProjectDoc project(200, 150);
        CMangaUndo undo(&project.m_doc);
        g_autoSaveNow = 0;
        CAutoSaveState state(AutoSaveClock);
        for (int i = 0; i < 2; ++i)
            project.Add(4)->m_image32.FillRect(0, 0, 60 + i, 40, TPixel32{0xFF102030u});
        if (c.noisyLayer) {
            CImageTile32& image = project.m_doc.GetLayer(0)->m_image32;
            // Pseudo-random colours hardly compress, so this layer outgrows the limit, while flat
            // rectangles fit. The shift by 8 leaves 24 bits, which keeps the alpha byte at 0xFF.
            uint32_t seed = 12345;
            for (int32_t y = 0; y < 150; ++y)
                for (int32_t x = 0; x < 200; ++x)
                    image.SetPixel(x, y, TPixel32{0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8)});
        }
        undo.PushDpi(600, 300, "Resolution");
        project.m_doc.SetModified();
        // Each case has its own document, history and state, so the fixture's StepAt, bound to
        // m_state, cannot be used. The part files are shared, and the second case writes over
        // those of the first.
        const auto stepAt = [&](uint32_t now) {
            g_autoSaveNow = now;
            return state.Step(project.m_doc, undo, m_xml, m_bin, false);
        };
        stepAt(0);
        std::string codes;
        {
            // The limit ends with this block, so the retry below has room again.
            const CFileSizeLimit limit(64);
            ASSERT_TRUE(limit.IsSet());
            for (int i = 0; i < 10 && (codes.empty() || codes.back() < '2'); ++i)
                codes += static_cast<char>('0' + stepAt(60000));
        }
        EXPECT_EQ(c.codes, codes) << c.what;
        EXPECT_FALSE(state.IsFailed()) << c.what;
        EXPECT_EQ(-1, state.GetNextLayer()) << c.what;
        EXPECT_EQ(AUTO_SAVE_IDLE, stepAt(60000)) << c.what << ": the next pass waits its minute";
        // The wait is counted from the failure at 60000, so 119999 is one millisecond short and
        // 120000 starts the pass.
        EXPECT_EQ(AUTO_SAVE_IDLE, stepAt(119999)) << c.what;
        std::string next;
        for (int i = 0; i < 10 && (next.empty() || next.back() < '2'); ++i)
            next += static_cast<char>('0' + stepAt(120000));
        EXPECT_EQ("0112", next) << c.what;
        ASSERT_TRUE(PackAutoSave(m_xml, m_bin, m_target)) << c.what;
        EXPECT_TRUE(VerifyProject(m_target)) << c.what;
    }
}

TEST_F(AutoSave, KilledPackLeavesThePreviousAutoSave)
{
    AddPaintedLayers(1);
    Change();
    StepAt(0);
    ASSERT_EQ("012", PassAt(60000));
    ASSERT_TRUE(PackAutoSave(m_xml, m_bin, m_target));
    const TBytes previous = ReadFileBytes(m_target);
    // A larger binary part, so that the pack is caught while it writes.
    {
        CFile bin;
        ASSERT_TRUE(bin.OpenAppend(m_bin));
        TBytes filler;
        // The temporary string lives until the end of the full expression, so its data stays valid
        // during the call. The 16 MiB are stored without compression and really have to be
        // written.
        ASSERT_TRUE(AppendStoredChunk(filler, std::string(16 << 20, 'x').data(), 16 << 20, "filler"));
        ASSERT_TRUE(bin.Write(filler.data(), static_cast<int>(filler.size())));
    }
    const std::string temporary = WStringToUtf8(m_target) + ".tmp";
    const pid_t pid = fork();
    if (pid == 0) {
        // Held at the rename, so that the kill always comes before it.
        SetSaveFaultHook([](const WString&) -> bool {
            for (;;)
                pause();
        });
        // The hook never returns, so this exit is reached only if the pack ends before the rename;
        // WIFSIGNALED below would then be false.
        std::_Exit(PackAutoSave(m_xml, m_bin, m_target) ? 0 : 1);
    }
    // Killed as soon as the new file beside the target holds bytes.
    const bool caught = WaitUntil([&temporary] {
        struct stat info;
        return ::stat(temporary.c_str(), &info) == 0 && info.st_size > 0;
    });
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(caught);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(previous, ReadFileBytes(m_target));
    EXPECT_TRUE(VerifyProject(m_target));
    // Uninterrupted, the pack replaces it.
    RemoveFile(Utf8ToWString(temporary));
    ASSERT_TRUE(PackAutoSave(m_xml, m_bin, m_target));
    EXPECT_NE(previous, ReadFileBytes(m_target));
}

TEST_F(AutoSave, PathRecordReadsBack)
{
    const WString record = m_folder.Path("auto_save_path.xml");
    EXPECT_EQ(u"Untitled", ReadAutoSavePath(record));
    // Accents, CJK characters, quotes, an ampersand and angle brackets need both UTF-8 and XML
    // escaping to survive the round trip.
    const WString path = u"/home/\u00e9t\u00e9/\u6f2b\u753b page \"1\" & <2>.kzp";
    ASSERT_TRUE(WriteAutoSavePath(record, path));
    EXPECT_EQ(path, ReadAutoSavePath(record));
    const TBytes bytes = ReadFileBytes(record);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(0u, text.find("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>")) << text;
    // An unclosed element or a root of another name gives the same fallback as a record that was
    // never written.
    for (const char* body : {"<Ostrel path=\"x\"", "<Other path=\"x\"/>", ""}) {
        WriteFileBytes(record, TBytes(body, body + std::strlen(body)));
        EXPECT_EQ(u"Untitled", ReadAutoSavePath(record)) << body;
    }
    const char* bare = "<Ostrel/>";
    WriteFileBytes(record, TBytes(bare, bare + std::strlen(bare)));
    EXPECT_EQ(u"", ReadAutoSavePath(record));
}

} // namespace
} // namespace vask
