/*
 * Renders brush copies on one background thread: Post queues them, Run draws them in order and
 * TakeResults empties the finished list. The queue, the results and both flags are shared under
 * m_mutex, which Run releases while it draws. Drawing holds the brush image mutex instead, so this
 * code never holds both locks at once.
 */
#include "panels/brush_thumb_worker.h"

#include "_manga/document/brush_preview.h"

#include <QMutex>
#include <QMutexLocker>

#include <chrono>

namespace vask {

QMutex& BrushThumbMutex()
{
    static QMutex mutex;
    return mutex;
}

// m_thread is declared last in the class, so every member Run uses is constructed before the
// thread starts.
BrushThumbWorker::BrushThumbWorker() : m_thread([this] { Run(); }) {}

BrushThumbWorker::~BrushThumbWorker()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void BrushThumbWorker::Post(const CBrushInfo& brush, uint32_t serial, int32_t width, int32_t height)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (TJob& job : m_queue) {
            if (job.m_brush.GetId() == brush.GetId()) {
                // The replaced job keeps its place in line. No wake-up is needed, since the queue
                // was already non-empty.
                job = TJob{brush, serial, width, height};
                return;
            }
        }
        m_queue.push_back(TJob{brush, serial, width, height});
    }
    m_wake.notify_one();
}

std::vector<TBrushThumbResult> BrushThumbWorker::TakeResults()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<TBrushThumbResult> results;
    results.swap(m_results);
    return results;
}

bool BrushThumbWorker::WaitIdle(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_queue.empty() && !m_busy; });
}

void BrushThumbWorker::Run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            break;
        const TJob job = m_queue.front();
        m_queue.pop_front();
        // Set before the lock is released; otherwise WaitIdle would see an empty queue and report
        // idle during the last render.
        m_busy = true;
        lock.unlock();
        TBrushThumbResult result = Render(job);
        lock.lock();
        m_results.push_back(std::move(result));
        m_busy = false;
        if (m_queue.empty())
            m_idle.notify_all();
    }
    m_busy = false;
    m_idle.notify_all();
}

TBrushThumbResult BrushThumbWorker::Render(const TJob& job)
{
    TBrushThumbResult result;
    result.m_id = job.m_brush.GetId();
    result.m_serial = job.m_serial;
    result.m_image.reset(new CImage32(job.m_width, job.m_height));
    std::string error;
    {
        QMutexLocker lock(&BrushThumbMutex());
        error = DrawBrushThumbnail(&job.m_brush, *result.m_image, 0);
    }
    if (!error.empty()) {
        result.m_failed = true;
        result.m_image->Fill(TPixel32{0});
    }
    return result;
}

} // namespace vask
