#pragma once
// What the browsers need of the disk: the entries of one directory and the
// drives (mount points). The real adapter reads the file system; tests hand
// in fakes.

#include "browser/listed_file.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class TreeReader;

struct DirectoryEntries
{
    // Names without directory, in no particular order, "." and ".." left out.
    // list() counts a symbolic link to a directory as a directory (the
    // browser opens it through the link); listEach() never follows a link,
    // so that a walk cannot loop: there a link to a directory is a file.
    QStringList directories;
    QStringList files;
};

// Takes the entries of one directory as they are read. A name is valid only
// during the call; the same rules as for DirectoryEntries hold.
class DirectoryEntrySink
{
public:
    virtual ~DirectoryEntrySink() = default;
    virtual void directory(QStringView name) = 0;
    virtual void file(QStringView name) = 0;
};

class DirectoryLister
{
public:
    virtual ~DirectoryLister() = default;
    // Nothing when the directory cannot be read (missing, no rights, no
    // medium). Called from threads of their own (browser/directory_read.h),
    // more than one at a time.
    virtual std::optional<DirectoryEntries> list(const QString &directory) = 0;
    // list() in two steps, for a read off the window's thread. The reader
    // asks the disk, on a thread that a disk that does not answer may hold
    // up, and that may keep it after the lister is gone; the maker it gives
    // back makes the entries on the window's thread, so that the many small
    // allocations of a large directory's names are made in the heap of the
    // thread that keeps and frees them. By default the reader calls this
    // lister's list(), which must then outlive it.
    using EntriesMaker = std::function<std::optional<DirectoryEntries>()>;
    using EntriesReader = std::function<EntriesMaker(const QString &directory)>;
    virtual EntriesReader entriesReader();
    // The facts asked for of each row's file (its directory and name), into
    // its facts, never through a symbolic link: facts.known says which could
    // be read, none for a file gone since it was listed. Rows of one
    // directory one after another are read together.
    virtual void readFacts(QList<ListedFile> &rows, FileFactSet facts) = 0;
    // The entries one by one, in the order the listing gives them, no link
    // followed; false when the directory cannot be read. A walk over a whole tree uses it so
    // that it keeps no list, and no string, per entry.
    virtual bool listEach(const QString &directory, DirectoryEntrySink &sink)
    {
        const std::optional<DirectoryEntries> entries = list(directory);
        if (!entries)
            return false;
        for (const QString &name : entries->directories)
            sink.directory(name);
        for (const QString &name : entries->files)
            sink.file(name);
        return true;
    }
    // A reader of whole trees for one walk (browser/tree_reader.h); by
    // default it goes by paths through listEach.
    virtual std::unique_ptr<TreeReader> treeReader();
    // The mount points of the real file systems, "/" first.
    virtual QStringList drives() = 0;
    // The drive that holds path.
    virtual QString driveOf(const QString &path) = 0;
};

} // namespace qm
