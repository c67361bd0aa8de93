#pragma once
// Renames a file within its directory on a POSIX system, never replacing an
// existing file: renameat2 with RENAME_NOREPLACE; where the file system lacks
// that flag, link + unlink, or a placeholder reserved under the new name.

#include "renamer/file_renamer.h"

#include <QByteArray>

#include <cerrno>

#include <sys/stat.h>

namespace qm {

// The calls the renamer makes inside one directory, as the system makes them
// (-1 and errno on failure). Tests stand in for file systems this machine
// lacks (no rename flag, no hard links, names that ignore case).
class DirectoryCalls
{
public:
    virtual ~DirectoryCalls() = default;
    virtual int renameNoReplace(int dirFd, const char *from, const char *to);
    // May replace what is at to.
    virtual int renameReplacing(int dirFd, const char *from, const char *to);
    virtual int link(int dirFd, const char *from, const char *to);
    virtual int unlink(int dirFd, const char *name, bool directory);
    virtual int lstat(int dirFd, const char *name, struct ::stat *st);
    // Creates an empty file (or directory) that did not exist: fails with
    // EEXIST exactly when the name is taken.
    virtual int createExclusive(int dirFd, const char *name, bool directory);
    // Whether the directory holds an entry of exactly this name, byte for
    // byte, as reading the directory shows it (no lookup, which may fold case).
    virtual bool hasExactEntry(int dirFd, const char *name);

    static DirectoryCalls &system();
};

class PosixFileRenamer : public FileRenamer
{
public:
    explicit PosixFileRenamer(DirectoryCalls &calls = DirectoryCalls::system()) : m_calls(calls) {}

    // A leaf that is empty, "." or "..", or that holds a separator or NUL, is
    // refused (52).
    Result<void> rename(const QString &directory, const QString &from, const QString &to) override;
    // Within a batch the last directory stays open between renames.
    void beginBatch() override;
    void endBatch() override;
    ~PosixFileRenamer() override;

    // The failure reported for a system error number.
    static Failure failureForErrno(int error);

    // The replacement-free fallback on its own, for file systems without the
    // flag: hard-links newLeaf to oldLeaf inside the directory dirFd, then
    // removes oldLeaf; without hard links (and for a directory), reserves
    // newLeaf and renames over the reservation. Public for tests.
    static Result<void> renameByLink(int dirFd, const QByteArray &oldLeaf, const QByteArray &newLeaf,
                                     DirectoryCalls &calls = DirectoryCalls::system());

private:
    Result<void> renameNoReplace(int dirFd, const QByteArray &oldLeaf, const QByteArray &newLeaf);
    Result<void> renameCaseOnly(int dirFd, const QByteArray &oldLeaf, const QByteArray &newLeaf);

    DirectoryCalls &m_calls;
    bool m_inBatch = false;
    QByteArray m_openDirectory;
    int m_directoryFd = -1;
};

} // namespace qm
