// The thread that renders the brush list's stroke thumbnails. The list's
// cache hands it copies of brush records (never the live list) together
// with the edit serial the copy was taken at, and collects the finished
// images from the GUI thread; the worker never touches the list itself.
// Each render holds the process-wide brush image lock.
#pragma once

#include "_manga/brush/brush_info.h"
#include "_manga/image/image.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class QMutex;

namespace vask {

// Held while a thumbnail renders and while a brush's images are loaded into
// the brush environment.
QMutex& BrushThumbMutex();

struct TBrushThumbResult {
    int32_t m_id = -1;
    uint32_t m_serial = 0;
    // A program brush whose script reported an error: the image is empty.
    bool m_failed = false;
    std::unique_ptr<CImage32> m_image;
};

class BrushThumbWorker {
public:
    BrushThumbWorker();
    // Drops the queued renders and waits for the running one.
    ~BrushThumbWorker();
    BrushThumbWorker(const BrushThumbWorker&) = delete;
    BrushThumbWorker& operator=(const BrushThumbWorker&) = delete;

    // Queues a render of a copy of the brush into a width x height image; a
    // queued render of the same brush id that has not started is replaced.
    void Post(const CBrushInfo& brush, uint32_t serial, int32_t width, int32_t height);
    // The renders finished since the last call, oldest first.
    std::vector<TBrushThumbResult> TakeResults();
    // Waits until nothing is queued or running; false after timeoutMs.
    bool WaitIdle(int timeoutMs);

private:
    struct TJob {
        CBrushInfo m_brush;
        uint32_t m_serial;
        int32_t m_width;
        int32_t m_height;
    };

    void Run();
    static TBrushThumbResult Render(const TJob& job);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<TJob> m_queue;
    std::vector<TBrushThumbResult> m_results;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace vask
