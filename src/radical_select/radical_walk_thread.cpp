#include "radical_select/radical_walk_thread.h"

#include "radical_select/radical_walk.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace qm {

struct RadicalWalkThread::Shared
{
    explicit Shared(DirectoryLister &lister) : walk(lister) {}
    RadicalWalk walk;
    std::atomic<bool> abandoned{false};
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
};

RadicalWalkThread::RadicalWalkThread(DirectoryLister &lister, const QString &startDirectory)
    : m_shared(std::make_shared<Shared>(lister))
{
    m_shared->walk.begin(startDirectory);
    // The thread holds the walk too: abandoned, it frees it when it ends.
    m_thread = std::thread([shared = m_shared] {
        while (!shared->walk.finished() && !shared->abandoned.load(std::memory_order_relaxed))
            shared->walk.step();
        if (shared->abandoned)
            shared->walk.clear();
        {
            const std::lock_guard lock(shared->lock);
            shared->finished = true;
        }
        shared->ended.notify_all();
    });
}

RadicalWalkThread::~RadicalWalkThread()
{
    abandon();
}

bool RadicalWalkThread::waitUntilFinished(double ms)
{
    std::unique_lock lock(m_shared->lock);
    const bool done = m_shared->ended.wait_for(lock, std::chrono::duration<double, std::milli>(ms),
                                               [this] { return m_shared->finished; });
    lock.unlock();
    if (done && m_thread.joinable())
        m_thread.join();  // it has nothing left to do
    return done;
}

QString RadicalWalkThread::currentDirectory() const
{
    return m_shared ? m_shared->walk.currentDirectory() : QString();
}

RadicalWalk &RadicalWalkThread::walk()
{
    return m_shared->walk;
}

void RadicalWalkThread::abandon()
{
    if (!m_shared)
        return;
    m_shared->abandoned = true;
    if (m_thread.joinable())
        m_thread.detach();
    m_shared.reset();
}

} // namespace qm
