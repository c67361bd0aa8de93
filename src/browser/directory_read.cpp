#include "browser/directory_read.h"

#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

namespace {

// The threads that read, each kept a while for the next read once idle: a
// read then allocates its names where the reads before freed theirs (the
// C library's heap keeps one arena per thread), instead of in a fresh
// thread's arena, and the memory of many reads is not spread over many
// arenas. A thread that waits on a disk that does not answer is not idle,
// so the next read gets another.
class Readers
{
public:
    static Readers &instance()
    {
        // Never destroyed: an idle thread may still wait on it as the
        // program ends.
        static Readers *readers = new Readers;
        return *readers;
    }

    void run(std::function<void()> job)
    {
        const std::lock_guard lock(m_lock);
        m_jobs.push_back(std::move(job));
        // Every job waiting has an idle thread of its own to wake, so that no
        // read ever waits behind one that a disk holds up.
        if (qsizetype(m_jobs.size()) <= m_idle)
            m_work.notify_one();
        else
            std::thread([this] { serve(); }).detach();
    }

private:
    static constexpr std::chrono::seconds kKeptIdle{30};

    void serve()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            ++m_idle;
            const bool got = m_work.wait_for(lock, kKeptIdle, [this] { return !m_jobs.empty(); });
            --m_idle;
            if (!got)
                return;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr; // what it holds goes before the thread waits again
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_work;
    std::deque<std::function<void()>> m_jobs;
    qsizetype m_idle = 0; // threads waiting for a job
};

std::atomic<int> g_readWaitMs{kReadWaitMs};

} // namespace

int readWaitMs()
{
    return g_readWaitMs.load(std::memory_order_relaxed);
}

void setReadWaitMs(int ms)
{
    g_readWaitMs.store(ms, std::memory_order_relaxed);
}

DirectoryLister::EntriesReader DirectoryLister::entriesReader()
{
    return [this](const QString &directory) -> EntriesMaker { return [entries = list(directory)] { return entries; }; };
}

struct DirectoryRead::Shared
{
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    std::vector<DirectoryLister::EntriesMaker> entries;
    // Set while the read is wanted; the thread posts its end there.
    QObject *receiver = nullptr;
    // Only on the reading window's thread: taken by wait(), so done is not
    // to run.
    bool taken = false;
};

DirectoryRead::DirectoryRead(DirectoryLister &lister, QStringList directories, std::function<void()> done)
    : m_shared(std::make_shared<Shared>()), m_directories(std::move(directories)),
      m_receiver(std::make_unique<QObject>())
{
    m_shared->receiver = m_receiver.get();
    // The thread holds what it reads with and what it reads into, and
    // nothing of the window: dropped, the read ends on its own.
    Readers::instance().run([shared = m_shared, read = lister.entriesReader(), directories = m_directories,
                             done = std::move(done)]() mutable {
        std::vector<DirectoryLister::EntriesMaker> entries;
        entries.reserve(size_t(directories.size()));
        for (const QString &directory : std::as_const(directories))
            entries.push_back(read(directory));
        const std::lock_guard lock(shared->lock);
        shared->entries = std::move(entries);
        shared->finished = true;
        shared->ended.notify_all();
        // Under the lock: a read dropped meanwhile has no receiver any more.
        if (shared->receiver) {
            QMetaObject::invokeMethod(
                shared->receiver,
                [shared, done = std::move(done)] {
                    if (!shared->taken)
                        done();
                },
                Qt::QueuedConnection);
        }
    });
}

DirectoryRead::~DirectoryRead()
{
    {
        const std::lock_guard lock(m_shared->lock);
        m_shared->receiver = nullptr;
    }
    // Takes a post not yet delivered with it.
    m_receiver.reset();
}

bool DirectoryRead::wait(int ms)
{
    std::unique_lock lock(m_shared->lock);
    if (!m_shared->ended.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_shared->finished; }))
        return false;
    m_shared->taken = true;
    return true;
}

bool DirectoryRead::finished() const
{
    const std::lock_guard lock(m_shared->lock);
    return m_shared->finished;
}

std::optional<DirectoryEntries> DirectoryRead::take(qsizetype i)
{
    DirectoryLister::EntriesMaker make;
    {
        const std::lock_guard lock(m_shared->lock);
        if (!m_shared->finished || i < 0 || size_t(i) >= m_shared->entries.size())
            return std::nullopt;
        std::swap(make, m_shared->entries[size_t(i)]);
    }
    // Here, on the window's thread.
    return make ? make() : std::nullopt;
}

} // namespace qm
