#pragma once
// What a save would write over: the kinds of entry a document may replace
// (nothing yet, or a regular file) and those it must not (a FIFO, a device,
// a link that leads nowhere), looked at before anything is written.

#include <QString>

namespace qm {

enum class SaveTargetKind {
    Missing,          // nothing of that name: a new file
    Regular,          // a regular file, or a link that leads to one
    Directory,
    DanglingLink,     // a symbolic link to nothing
    LinkLoop,         // links that lead back to themselves
    Fifo,
    CharacterDevice,
    BlockDevice,
    Socket,
    Unreadable,       // cannot be looked at (no rights on the way to it)
};

struct SaveTarget
{
    SaveTargetKind kind = SaveTargetKind::Missing;
    bool throughLink = false;  // reached through a symbolic link
    bool readOnly = false;     // a regular file without write permission
};

// Whether a document may be written there at all.
inline bool isWritableKind(SaveTargetKind kind)
{
    return kind == SaveTargetKind::Missing || kind == SaveTargetKind::Regular;
}

// What the entry is, for the message that refuses it: "a FIFO (named pipe)",
// "a symbolic link to a character device", in the program's language.
QString describeSaveTarget(const SaveTarget &target);

} // namespace qm
