/*
 * Runs a time-lapse recorder on a small document under a clock that the tests move by hand, and
 * checks both the frame held in memory and the file left on disk. A test opens a recorder on the
 * fixture's path, paints, moves the clock and captures; the result of the capture tells whether a
 * frame was taken. The decoding tests copy the recorder's frame after each successful capture and,
 * once Finish has run, compare those copies with what two decoders read from the file.
 */
#include "_manga/engine/time_lapse.h"

#include "_manga/engine/manga_canvas.h"
#include "_manga/engine/manga_engine.h"
#include "_manga/core/file.h"
#include "_manga/core/text_encoding.h"
#include "_manga/document/manga_doc.h"
#include "_manga/layer/manga_layer.h"
#include "_manga/tool/manga_edit.h"
#include "_manga/tool/manga_tools.h"
#include "tests/support/apng_read_back.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/layer_stack.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <cerrno>
#include <memory>
#include <vector>

namespace vask {
namespace {

// The colour expected in the parts of a frame that the scaled document does not cover.
constexpr uint32_t kSurround = 0xFF202020u;

class TimeLapse : public ::testing::Test {
protected:
    TimeLapse()
    {
        // The clock belongs to the CTimeLapse class, not to one recorder, so it is set before a
        // test opens any and taken out again in the destructor.
        CTimeLapse::SetClock(Clock);
        BuildSizedDoc(Doc(), 300, 100, {{1, -1, 4}});
        Doc().SetBackgroundColor(0xFFFFFFFFu);
    }
    ~TimeLapse() override
    {
        CTimeLapse::SetClock(nullptr);
        RemoveFile(m_path);
    }

    CMangaDoc& Doc() { return *m_canvas.GetDoc(); }
    // Paints a square and counts the change, as every edit does (the canvas's
    // snapshot is cached by the change count).
    void Paint(int32_t x, uint32_t colour)
    {
        FillLayerRect32(*Doc().GetLayer(0), x, 10, 20, 20, colour);
        Doc().IncrementChangeCount();
    }
    // The recorders' clock, moved by the tests alone: from 1000 ms on.
    static uint32_t s_now;
    static uint32_t Clock() { return s_now; }
    // Waits out the recorder's frame spacing.
    static void Wait(int ms) { s_now += static_cast<uint32_t>(ms); }

    // Declared before the canvas, which is built from its raw pointer: members are destroyed in
    // reverse order, so the engine outlives the canvas.
    std::unique_ptr<CMangaEngine> m_engine = std::make_unique<CMangaEngine>();
    CMangaCanvas m_canvas{m_engine.get()};
    // The running test's name is part of the path, so two tests of this fixture never write the
    // same file.
    WString m_path = GetTempFolder() + u"time_lapse_test_" +
                     Utf8ToWString(::testing::UnitTest::GetInstance()->current_test_info()->name()) + u".png";
};

// No test sets this back, so it keeps growing from one test to the next in a process. Tests may
// rely on differences in time but not on its value.
uint32_t TimeLapse::s_now = 1000;

TEST_F(TimeLapse, WideDocumentSitsCentredOnTheSurround)
{
    // Scaling 3000 x 1000 to a width of 720 gives a height of 240. Centred in 720 rows, the
    // picture starts at (720 - 240) / 2 = 240 and ends at row 479, so rows 239 and 480 are the
    // first ones outside it.
    BuildSizedDoc(Doc(), 3000, 1000, {{1, -1, 4}});
    Doc().SetBackgroundColor(0xFF336699u);
    Doc().SetCheckerBG(false);
    CTimeLapse recorder;
    ASSERT_TRUE(recorder.Open(m_path, 720, 720, 15, false, false, true));
    // The process clock may have started less than a frame spacing ago.
    Wait(70);
    ASSERT_TRUE(recorder.Capture(m_canvas, 1));
    const CImage32& frame = recorder.GetFrame();
    ASSERT_EQ(frame.GetWidth(), 720);
    ASSERT_EQ(frame.GetHeight(), 720);
    EXPECT_EQ(frame.GetPixel(360, 239).m_v, kSurround);
    EXPECT_EQ(frame.GetPixel(0, 240).m_v, 0xFF336699u);
    EXPECT_EQ(frame.GetPixel(719, 479).m_v, 0xFF336699u);
    EXPECT_EQ(frame.GetPixel(360, 480).m_v, kSurround);
}

TEST_F(TimeLapse, FrameSizesAreClampedAndFailedFilesDoNotRecord)
{
    CTimeLapse recorder;
    // Each side is limited by itself: 0 becomes 1 and 5000 becomes 2048, and Open still succeeds.
    ASSERT_TRUE(recorder.Open(m_path, 0, 5000, 15, false, false, false));
    EXPECT_EQ(recorder.GetFrame().GetWidth(), 1);
    EXPECT_EQ(recorder.GetFrame().GetHeight(), 2048);
    recorder.Finish();

    CTimeLapse broken;
    // The folder does not exist, so the file cannot be created. The recorder must still answer the
    // calls below, with a refusal or a size of 0.
    EXPECT_FALSE(broken.Open(GetTempFolder() + u"no_such_folder_tl/a.png", 720, 720, 15, false, false, false));
    EXPECT_FALSE(broken.IsRecording());
    EXPECT_FALSE(broken.Capture(m_canvas, 1));
    EXPECT_EQ(broken.GetFileSize(), 0);
}

TEST_F(TimeLapse, FramesKeepTheirSpacingAndUnchangedPicturesWriteNothing)
{
    CTimeLapse recorder;
    ASSERT_TRUE(recorder.Open(m_path, 120, 120, 15, false, false, false));
    Wait(70);
    ASSERT_TRUE(recorder.Capture(m_canvas, 1));
    // 1000 / 15 = 66 ms between frames: a change right away waits.
    Paint(0, 0xFFFF0000u);
    EXPECT_FALSE(recorder.Capture(m_canvas, 1));
    Wait(70);
    WString log;
    EXPECT_TRUE(recorder.Tick(m_canvas, &log));
    EXPECT_EQ(log.substr(0, 10), u"Timelapse ");
    EXPECT_NE(log.find(u" [ms] "), WString::npos);
    EXPECT_EQ(log.substr(log.size() - 8), u" [bytes]");
    // Nothing changed: nothing written, however many ticks pass.
    for (int k = 0; k < 3; ++k) {
        // 70 ms is past the 66 ms spacing every time, so the unchanged picture alone must hold
        // these ticks back.
        Wait(70);
        EXPECT_FALSE(recorder.Tick(m_canvas, nullptr));
    }
    // The first capture and the one made by Tick.
    EXPECT_EQ(recorder.GetWriter().GetFramesWritten(), 2);
    // A pen action in progress holds the frame back.
    Paint(100, 0xFF00FF00u);
    // The clock has moved 210 ms since the last frame and the picture has changed, so the busy
    // flag is the one thing left to refuse the capture.
    m_canvas.GetEdit()->SetBusy(true);
    EXPECT_FALSE(recorder.Capture(m_canvas, 1));
    m_canvas.GetEdit()->SetBusy(false);
    // So does a stroke being drawn (perhaps on the canvas's event thread,
    // which owns the document meanwhile).
    m_canvas.GetEdit()->GetTools()->SetStroking(true);
    EXPECT_FALSE(recorder.Capture(m_canvas, 1));
    m_canvas.GetEdit()->GetTools()->SetStroking(false);
    // Nothing is painted and no time passes before this call: the refused captures must have left
    // the change pending.
    EXPECT_TRUE(recorder.Capture(m_canvas, 1));
}

TEST_F(TimeLapse, RecordingDecodesFrameByFrameAndEndsWithALongLastFrame)
{
    std::vector<QString> frames;
    CTimeLapse recorder;
    // At 1000 frames a second the spacing is 1 ms, so each Wait(2) below is enough for a new
    // frame.
    ASSERT_TRUE(recorder.Open(m_path, 90, 60, 1000, false, false, false));
    ASSERT_TRUE(recorder.Capture(m_canvas, 1));
    frames.push_back(ImageRgbaHex(recorder.GetFrame()));
    // The last colour has an alpha of 0x80, so one of the compared frames contains blended pixels.
    const uint32_t colours[] = {0xFFFF0000u, 0xFF00FF00u, 0x800000FFu};
    for (int k = 0; k < 3; ++k) {
        Paint(40 + 80 * k, colours[k]);
        Wait(2);
        ASSERT_TRUE(recorder.Capture(m_canvas, 2)) << k;
        frames.push_back(ImageRgbaHex(recorder.GetFrame()));
    }
    recorder.Finish();
    // The second call must add nothing: the frame count below allows for just one closing frame.
    recorder.Finish();
    // The closing frame shows the last picture again, which makes 1 + 3 + 1 = 5 frames.
    frames.push_back(frames.back());

    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    int frameControls = 0;
    for (const QJsonValue& chunk : back["chunks"].toArray())
        frameControls += chunk.toArray()[0].toString() == "fcTL";
    // The frame count declared in the header must agree with the frame control chunks really
    // present.
    EXPECT_EQ(back["actl"].toArray()[0].toInt(), frameControls);
    EXPECT_EQ(frameControls, 5);
    for (const char* decoder : {"pillow", "apngdis"}) {
        const QJsonArray decoded = back[decoder].toArray();
        ASSERT_EQ(decoded.size(), 5) << decoder;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(decoded[i].toString(), frames[static_cast<size_t>(i)]) << decoder << " " << i;
    }
    const QJsonArray delays = back["delays"].toArray();
    // Frame 1 lasts until the capture 2 ms later; the closing frame is held for a full second.
    EXPECT_NEAR(delays[1].toDouble(), 2.0, 0.01);
    EXPECT_NEAR(delays[4].toDouble(), 1000.0, 0.01);
    EXPECT_GT(recorder.GetFileSize(), 0);
    EXPECT_EQ(recorder.GetEndReport().substr(0, 22), u"Time-lapse End Cache: ");
}

// A frame the disk cannot hold (a file-size cap in its place) ends the
// recording there, the system's reason kept for the window to tell: the file
// keeps the frames recorded before it, complete, and the picture painted
// meanwhile is the document's as before.
TEST_F(TimeLapse, AFrameTheDiskCannotHoldEndsTheRecordingWithTheFramesBeforeIt)
{
    std::vector<QString> frames;
    CTimeLapse recorder;
    ASSERT_TRUE(recorder.Open(m_path, 90, 60, 1000, false, false, false));
    Wait(2);
    ASSERT_TRUE(recorder.Capture(m_canvas, 1));
    frames.push_back(ImageRgbaHex(recorder.GetFrame()));
    Paint(40, 0xFFFF0000u);
    Wait(2);
    ASSERT_TRUE(recorder.Capture(m_canvas, 1));
    frames.push_back(ImageRgbaHex(recorder.GetFrame()));
    Paint(160, 0xFF00FF00u);
    // Read before the failing capture, so that the check after Finish also shows that the capture
    // counted no change of its own.
    const uint32_t changes = Doc().GetChangeCount();
    Wait(2);
    {
        // The 40 bytes left have room for one frame control chunk of 38 bytes, but not for the
        // picture data as well. The block limits the cap object to this one capture.
        const CFileSizeLimit limit(static_cast<rlim_t>(recorder.GetFileSize() + 40));
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(recorder.Capture(m_canvas, 1));
    }
    EXPECT_FALSE(recorder.IsRecording());
    EXPECT_TRUE(recorder.GetWriter().HasWriteFailed());
    EXPECT_EQ(recorder.GetWriter().GetWriteError(), EFBIG);
    Paint(240, 0xFF0000FFu);
    Wait(2);
    // A new change and enough time are not sufficient any more: after a failed write the recorder
    // stays stopped.
    EXPECT_FALSE(recorder.Capture(m_canvas, 1));
    recorder.Finish();
    EXPECT_EQ(Doc().GetChangeCount(), changes + 1);
    // The square painted at x = 160 covers columns 160 to 179 and rows 10 to 29, so this pixel
    // lies inside it.
    EXPECT_EQ(Doc().GetLayer(0)->m_image32.GetPixel(170, 20).m_v, 0xFF00FF00u);

    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    // No closing frame here, unlike a recording that ends normally: the header counts just the two
    // frames that were written whole.
    EXPECT_EQ(back["actl"].toArray()[0].toInt(), 2);
    for (const char* decoder : {"pillow", "apngdis"}) {
        const QJsonArray decoded = back[decoder].toArray();
        ASSERT_EQ(decoded.size(), 2) << decoder;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(decoded[i].toString(), frames[static_cast<size_t>(i)]) << decoder << " " << i;
    }
}

// Two snapshot pixels trading places inside one frame pixel change the
// snapshot but not the frame: no frame control without data is written.
TEST_F(TimeLapse, ChangesThatScalingHidesWriteNoFrame)
{
    BuildSizedDoc(Doc(), 64, 64, {{1, -1, 4}});
    Doc().SetCheckerBG(false);
    CTimeLapse recorder;
    // Each frame pixel stands for 32 x 32 document pixels, so the two 16 x 16 squares below both
    // fall into the top left one.
    ASSERT_TRUE(recorder.Open(m_path, 2, 2, 1000, false, false, false));
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 16, 16, 0xFFFF0000u);
    FillLayerRect32(*Doc().GetLayer(0), 16, 0, 16, 16, 0xFF0000FFu);
    Wait(2);
    ASSERT_TRUE(recorder.Capture(m_canvas, 1));
    FillLayerRect32(*Doc().GetLayer(0), 0, 0, 16, 16, 0xFF0000FFu);
    FillLayerRect32(*Doc().GetLayer(0), 16, 0, 16, 16, 0xFFFF0000u);
    Wait(2);
    EXPECT_FALSE(recorder.Capture(m_canvas, 1));
    EXPECT_EQ(recorder.GetWriter().GetFramesWritten(), 1);
    recorder.Finish();
    const QJsonObject back = ReadApngBack(m_path);
    ASSERT_FALSE(back.isEmpty());
    // The one captured frame and the closing frame that Finish adds.
    EXPECT_EQ(back["actl"].toArray()[0].toInt(), 2);
    EXPECT_EQ(back["apngdis"].toArray().size(), 2);
}

} // namespace
} // namespace vask
