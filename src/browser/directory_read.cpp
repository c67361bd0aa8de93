#include "browser/directory_read.h"

#include <QMetaObject>
#include <QObject>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qm {

DirectoryLister::EntriesReader DirectoryLister::entriesReader()
{
    return [this](const QString &directory) { return list(directory); };
}

struct DirectoryRead::Shared
{
    std::mutex lock;
    std::condition_variable ended;
    bool finished = false;
    std::vector<std::optional<DirectoryEntries>> entries;
    // Set while the read is wanted; the thread posts its end there.
    QObject *receiver = nullptr;
    // Only on the reading window's thread: taken by wait(), so done is not
    // to run.
    bool taken = false;
};

DirectoryRead::DirectoryRead(DirectoryLister &lister, QStringList directories, std::function<void()> done)
    : m_shared(std::make_shared<Shared>())
    , m_directories(std::move(directories))
    , m_receiver(std::make_unique<QObject>())
{
    m_shared->receiver = m_receiver.get();
    // The thread holds what it reads with and what it reads into, and
    // nothing of the window: dropped, it ends on its own.
    std::thread([shared = m_shared, read = lister.entriesReader(), directories = m_directories,
                 done = std::move(done)]() mutable {
        std::vector<std::optional<DirectoryEntries>> entries;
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
    }).detach();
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
    const std::lock_guard lock(m_shared->lock);
    if (!m_shared->finished || i < 0 || size_t(i) >= m_shared->entries.size())
        return std::nullopt;
    std::optional<DirectoryEntries> out = std::move(m_shared->entries[size_t(i)]);
    m_shared->entries[size_t(i)].reset();
    return out;
}

} // namespace qm
