#pragma once
// Directories read on a thread of their own, so that a window never waits
// on a disk that does not answer (a network or FUSE mount whose server has
// stopped). The window's thread waits a moment for the read, less than a
// user notices, and takes the entries at once when they are there; else it
// goes on, shows the read as under way and takes them when they come. A
// read no longer wanted is dropped: its thread ends when the disk answers,
// and nothing of it is used.

#include "browser/directory_lister.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace qm {

// How long a window's thread waits for a read before it shows it under way:
// about what a local directory of 200,000 files takes, and below what a
// user takes for a hang.
inline constexpr int kReadWaitMs = 100;
// The wait the browsers use: kReadWaitMs unless set otherwise. Tests that
// look at a browser right after they move it wait as long as a loaded
// machine may take to read a small directory.
int readWaitMs();
void setReadWaitMs(int ms);

class DirectoryRead
{
public:
    // Starts reading directories, one after the other. Unless the read was
    // taken by wait() or dropped first, done runs once all are read, on the
    // thread that made the read, from its event loop.
    DirectoryRead(DirectoryLister &lister, QStringList directories, std::function<void()> done);
    // Drops the read.
    ~DirectoryRead();
    DirectoryRead(const DirectoryRead &) = delete;
    DirectoryRead &operator=(const DirectoryRead &) = delete;

    const QStringList &directories() const { return m_directories; }
    // Waits at most ms; true once everything is read, and then done will
    // not run: the caller takes the entries now.
    bool wait(int ms);
    bool finished() const;
    // The entries of directories()[i], once finished, made on the calling
    // thread from what the read got; nothing for one that cannot be read.
    // Given once: asked again, nothing.
    std::optional<DirectoryEntries> take(qsizetype i);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    QStringList m_directories;
    // Where the thread posts its end; gone with the read, and with it a
    // post not yet delivered.
    std::unique_ptr<QObject> m_receiver;
};

} // namespace qm
