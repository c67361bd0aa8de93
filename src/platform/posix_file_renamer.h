#pragma once
// Renames a file within its directory on a POSIX system, never replacing an
// existing file: renameat2 with RENAME_NOREPLACE, or link + unlink where the
// file system lacks that flag.

#include "renamer/file_renamer.h"

#include <QByteArray>

#include <cerrno>

namespace qm {

class PosixFileRenamer : public FileRenamer
{
public:
    // Both paths must name entries of the same directory; a new name that is
    // empty, "." or "..", or that would leave the directory, is refused (52).
    std::optional<RenameFailure> rename(const QString &oldPath, const QString &newPath) override;
    // Within a batch the last directory stays open between renames.
    void beginBatch() override;
    void endBatch() override;
    ~PosixFileRenamer() override;

    // The failure reported for a system error number.
    static RenameFailure failureForErrno(int error);

    // The replacement-free fallback on its own: hard-links newLeaf to oldLeaf
    // inside the directory dirFd, then removes oldLeaf. renameError is what
    // renameat2 said before (EINVAL, ENOSYS or EOPNOTSUPP). Public for tests.
    static std::optional<RenameFailure> renameByLink(int dirFd, const QByteArray &oldLeaf,
                                                     const QByteArray &newLeaf,
                                                     int renameError = ENOSYS);

private:
    bool m_inBatch = false;
    QByteArray m_openDirectory;
    int m_directoryFd = -1;
};

} // namespace qm
