#pragma once
// A Radical Select walk on a thread of its own, so that the window paints
// and Cancel acts at once even while a directory read stalls (a network or
// FUSE mount that does not answer). The window's thread waits on it in
// short slices and runs its events between them.

#include <QString>

#include <memory>
#include <thread>

namespace qm {

class DirectoryLister;
class RadicalWalk;

class RadicalWalkThread
{
public:
    // Starts walking startDirectory at once. The lister is asked for a tree
    // reader here, on the caller's thread, and not touched again.
    RadicalWalkThread(DirectoryLister &lister, const QString &startDirectory);
    // Abandons a walk still running.
    ~RadicalWalkThread();
    RadicalWalkThread(const RadicalWalkThread &) = delete;
    RadicalWalkThread &operator=(const RadicalWalkThread &) = delete;

    // Waits at most ms for the walk to end; true once it has.
    bool waitUntilFinished(double ms);
    // The directory being listed, as its path on disk.
    QString currentDirectory() const;
    // The finished walk (only after waitUntilFinished gave true).
    RadicalWalk &walk();

    // Gives the walk up and returns at once: a listing under way ends on its
    // own, then the thread stops and frees what it found; nothing of it is
    // used. Also true of a walk abandoned by the destructor.
    void abandon();

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::thread m_thread;
};

} // namespace qm
