#pragma once
// A browser sent to a directory has it at once when the read comes within
// the moment its window waits; a longer read comes through the event loop.
// The benchmarks run the loop until the browser has settled.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace qm::bench {

inline bool browserSettled(const DirectoryTree &tree, const FileListBox &files)
{
    return !tree.isMoving() && !files.isWaiting();
}

// False when it has not settled within timeoutMs.
inline bool waitForBrowser(const DirectoryTree &tree, const FileListBox &files, double timeoutMs = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!browserSettled(tree, files)) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.elapsed() > timeoutMs)
            return false;
    }
    return true;
}

} // namespace qm::bench
