#pragma once
// One batch's journal file: what it holds, written and read back, and the
// looks at the disk its writer and its undo share. Inside the platform
// layer only: PosixRenameJournal keeps the files, journal_replay.h undoes
// them.
//
// The file, one line each, names percent-encoded:
//   quillmark rename journal 2
//   state running             (8 characters: running, complete, partly, undone)
//   time 1700000000           (when the run began, seconds since 1970)
//   files 3                   (the files the run renames, each once)
//   renamed 0000000003        (10 digits, set when the run ends)
//   d /the/directory          (every directory of the run once)
//   - 0 2049 1234 1 from to   (a step: its mark, its directory's index, the
//                              file's device and inode, whether the new
//                              name was free, the two names)
// The journals of format 1 (the program's single last-rename file) lack the
// files and renamed lines; they are read all the same.

#include "platform/posix_file_renamer.h"
#include "renamer/rename_history.h"
#include "renamer/rename_journal.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>

#include <optional>
#include <variant>

namespace qm::journal {

// The marks of a step.
inline constexpr char kPending = '-'; // not renamed (or renamed back)
inline constexpr char kStarted = '~'; // its rename began
inline constexpr char kDone = '+';

// The state words, each of kStateWordLength characters so that it is
// changed in place.
inline constexpr char kRunning[] = "running ";
inline constexpr char kComplete[] = "complete";
inline constexpr char kPartly[] = "partly  ";
inline constexpr char kUndone[] = "undone  ";
inline constexpr qsizetype kStateWordLength = 8;
inline constexpr int kRenamedDigits = 10;

inline constexpr int kFormat = 2;

// FAT keeps times to two seconds: a placeholder made in the run's first
// second may look older than the journal by that much.
inline constexpr qint64 kClockSlack = 2;

struct Identity
{
    quint64 dev = 0;
    quint64 ino = 0;
    bool known() const { return dev != 0 || ino != 0; }
    friend bool operator==(const Identity &, const Identity &) = default;
};

// What is under one name now.
struct Found
{
    bool exists = false;
    Identity id;
    bool emptyRegular = false;
    qint64 changed = 0; // ctime, seconds
};

Found look(DirectoryCalls &calls, int dirFd, const QByteArray &leaf);

inline bool sameFile(const Found &f, const Identity &id)
{
    return f.exists && f.id == id;
}

// One directory as it was when it was read.
struct Listing
{
    int fd = -1;
    quint64 dev = 0;
    QHash<QByteArray, quint64> inodes;
    // Whether readdir's inode numbers are those lstat gives here (not so on
    // every FUSE file system); where not, each file is looked at alone.
    bool inodesTrusted = false;
    bool listed = false; // the directory could be read (it may be write-only)

    Identity identityOf(DirectoryCalls &calls, const QByteArray &leaf) const;
    // Whether the listing shows the file id under leaf; false where it cannot tell.
    bool shows(const QByteArray &leaf, const Identity &id) const
    {
        if (!inodesTrusted || id.dev != dev)
            return false;
        const auto it = inodes.constFind(leaf);
        return it != inodes.cend() && it.value() == id.ino;
    }
};

// The caller closes the listing's descriptor (-1 when the directory cannot
// be opened at all).
Listing readListing(DirectoryCalls &calls, const QByteArray &path);

struct Step
{
    int directory = 0;
    Identity id;
    bool targetFree = false; // the new name was free when the step was planned
    // The step moves on a file an earlier step of the run moved (off a
    // temporary name): it is not a file of its own.
    bool continues = false;
    qsizetype previous = -1; // where it continues: the step that made its from
    QByteArray from, to;
    char status = kPending;
    qsizetype offset = 0; // of its mark in the file
};

struct Journal
{
    int format = kFormat;
    QByteArray state;
    qsizetype stateOffset = 0;
    qint64 time = 0;
    int files = -1; // -1: the file does not say (format 1)
    int renamed = -1;
    qsizetype renamedOffset = -1; // -1: none (format 1)
    QList<QByteArray> directories;
    QList<Step> steps;

    // The files of the run, each once; how many have been renamed by the marks.
    int fileCount() const;
    int renamedByMarks() const;
};

struct Unreadable
{
    HistoryFaultKind kind = HistoryFaultKind::Damaged;
    QString detail; // which line, or the format, or the system's reason
};

std::variant<Journal, Unreadable> parseJournal(QByteArrayView text);
// The heading of a journal file, read up to its first step (a journal
// without its steps); a system error is Unreadable with the system's reason.
std::variant<Journal, Unreadable> readHeading(int fd);

// The journal as begin() writes it, and where its marks are.
struct JournalText
{
    QByteArray text;
    qsizetype stateOffset = 0;
    qsizetype renamedOffset = 0;
    QList<qsizetype> stepOffsets; // of each step's mark
    // Each step that moves a file off its own name onto another: done, the
    // file counts as renamed.
    QList<bool> movesFile;
};

// The planned steps with the identity of every file, each directory read
// once; time: now, seconds since 1970.
JournalText journalText(DirectoryCalls &calls, const QList<JournalStep> &steps, qint64 time);

// The steps of a run that did not finish that the disk shows done (the
// marks cannot say it for the step the run was killed in).
QList<bool> doneOnDisk(DirectoryCalls &calls, const Journal &j);

bool writeAll(int fd, QByteArrayView data);
// The whole file from a descriptor at offset 0; nothing on failure (errno set).
std::optional<QByteArray> readAll(int fd);

} // namespace qm::journal
