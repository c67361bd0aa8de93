#pragma once
// Fakes the rename window tests hand in: a counting mouse pointer, a help
// viewer that records its calls, and a directory lister that serves some
// directories from memory and passes the others to the real disk.

#include <QSemaphore>

#include "browser/directory_read.h"
#include "platform/posix_directory_lister.h"
#include "shell/help_viewer.h"
#include "shell/mouse_pointer.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>
#include <mutex>

namespace qm::test {

// The window tests look at a browser right after they move it: each read is
// waited for as long as a loaded machine may take, so that what a test sees
// does not hang on the machine's load. The tests of reads that outlast the
// wait set the program's own.
inline const bool kWindowTestsWaitForReads = (setReadWaitMs(10000), true);

class CountingPointer : public MousePointer
{
public:
    int saves = 0, waits = 0, restores = 0;
    void saveCurrent() override { ++saves; }
    void setWait() override { ++waits; }
    void restore() override { ++restores; }
};

class RecordingHelpViewer : public HelpViewer
{
public:
    QStringList paths;
    QList<QWidget *> owners;
    void showContents(const QString &path, QWidget *owner) override
    {
        paths << path;
        owners << owner;
    }
};

// Directories are read on threads of their own: the lists are set up on the
// test's thread between reads, and looked at after them.
class ScriptedLister : public DirectoryLister
{
public:
    QStringList driveList{QStringLiteral("/")};
    QHash<QString, DirectoryEntries> memory;  // served without the disk
    QSet<QString> unreadable;                 // directories that fail to open
    // Directories on a stalled mount: reading one waits (a bounded while, so
    // a test cannot hang) and is recorded.
    QSet<QString> stalled;
    QStringList stalledReads;

    std::optional<DirectoryEntries> list(const QString &directory) override
    {
        std::unique_lock lock(*m_lock);
        for (const QString &d : stalled) {
            if (directory == d || directory.startsWith(d + QLatin1Char('/'))) {
                stalledReads << directory;
                lock.unlock();
                QSemaphore never;
                never.tryAcquire(1, 3000);
                return std::nullopt;
            }
        }
        for (const QString &u : unreadable) {
            if (directory == u || directory.startsWith(u + QLatin1Char('/')))
                return std::nullopt;
        }
        if (memory.contains(directory))
            return memory.value(directory);
        return m_disk.list(directory);
    }
    void readFacts(QList<ListedFile> &rows, FileFactSet facts) override { m_disk.readFacts(rows, facts); }
    QStringList drives() override { return driveList; }
    QString driveOf(const QString &path) override
    {
        QString best = QStringLiteral("/");
        for (const QString &d : driveList) {
            if ((path == d || path.startsWith(d + QLatin1Char('/'))) && d.size() > best.size())
                best = d;
        }
        return best;
    }

private:
    PosixDirectoryLister m_disk;
    std::unique_ptr<std::mutex> m_lock = std::make_unique<std::mutex>(); // movable, as the tests reset the fake
};

} // namespace qm::test
