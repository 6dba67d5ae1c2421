/*
 * Keeps owners, told apart by address alone, in order of arrival behind one mutex; the front entry
 * is the one whose turn it is. Leaving wakes the waiters, and each checks again whether it has
 * reached the front.
 */
#include "_manga/engine/drawing_turns.h"

#include <algorithm>

namespace vask {

void CDrawingTurns::Join(const void* owner)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (std::find(m_line.begin(), m_line.end(), owner) == m_line.end())
        m_line.push_back(owner);
}

void CDrawingTurns::Leave(const void* owner)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_line.erase(std::remove(m_line.begin(), m_line.end(), owner), m_line.end());
    }
    // Wakes all, because a single wake could reach a waiter that is not the new front and would
    // only sleep again.
    m_changed.notify_all();
}

bool CDrawingTurns::HasOthers(const void* owner) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::any_of(m_line.begin(), m_line.end(), [owner](const void* other) { return other != owner; });
}

bool CDrawingTurns::IsWaiting(const void* owner) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find(m_line.begin(), m_line.end(), owner);
    return found != m_line.end() && found != m_line.begin();
}

bool CDrawingTurns::WaitForTurn(const void* owner, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // An empty line or an owner that never joined runs into the timeout and gives false.
    return m_changed.wait_for(lock, timeout, [&] { return !m_line.empty() && m_line.front() == owner; });
}

} // namespace vask
