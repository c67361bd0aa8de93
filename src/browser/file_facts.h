#pragma once
// What can be known of a file beside its name, and which of it a caller
// asks for. Reading a fact costs a system call per file, so a caller names
// the facts it will show and nothing else is read: a list of names alone
// reads none.

#include <QFlags>
#include <QtGlobal>

namespace qm {

enum class FileFact : quint8 {
    Size = 0x01,     // bytes
    Modified = 0x02, // the time of the last change of the content
    Type = 0x04,     // regular file, directory, link or other
    Mode = 0x08,     // the permission bits
    Owner = 0x10,    // the user and group ids
};
Q_DECLARE_FLAGS(FileFactSet, FileFact)
Q_DECLARE_OPERATORS_FOR_FLAGS(FileFactSet)

// The file itself, never what a symbolic link points to.
enum class FileType : quint8 {
    Unknown,
    Regular,
    Directory,
    SymbolicLink,
    Other, // a device, a pipe, a socket
};

struct FileFacts
{
    qint64 size = -1;
    qint64 modified = 0; // ms since the epoch
    // Which of the facts were read; a file gone since it was listed has none.
    FileFactSet known;
    FileType type = FileType::Unknown;
    quint16 mode = 0;  // the permission bits, 07777 at most
    quint32 owner = 0; // user id
    quint32 group = 0; // group id

    bool has(FileFact fact) const { return known.testFlag(fact); }
};

} // namespace qm
