#pragma once
// What the batch check and the numbering orders read of the disk: the names
// a directory holds, whether it ignores case, whether a name is taken as the
// file system looks it up, and the size and age of a file. The real adapter reads
// the file system (platform/posix_directory_probe.h); tests hand in fakes.

#include "renamer/rename_plan.h"

#include <QSet>
#include <QString>

#include <optional>

namespace qm {

class DirectoryProbe
{
public:
    virtual ~DirectoryProbe() = default;
    // Every name in the directory, hidden ones and directories included,
    // and whether the file system there ignores case (as it answers, not as
    // its type suggests); nothing when it cannot be read.
    virtual std::optional<DirectoryListing> list(const QString &directory) = 0;
    // Whether a lookup of leaf in directory finds an entry, whatever its
    // listed name (another case, a short alias).
    virtual bool holds(const QString &directory, const QString &leaf) = 0;
    // Nothing when the file cannot be read.
    virtual std::optional<FileFacts> facts(const QString &path) = 0;
};

// The names of every directory of the selection, each read once. A
// directory that cannot be read counts as holding nothing: the rename's own
// refusal to replace stays the guard there.
DirectoryNames readDirectoryNames(DirectoryProbe &probe, const SelectionList &selection);
// Facts per entry index, for the orders by date and by size.
QList<FileFacts> readFacts(DirectoryProbe &probe, const SelectionList &selection);

class DateTakenCache;

// What the settings need read of the entries: the facts (for the orders by
// date and size), the dates as the clock read them, the dates taken.
struct FactsNeeded
{
    bool facts = false;
    bool modified = false;
    bool taken = false;
};
FactsNeeded factsNeeded(const RenameSettings &settings);

// Reads into facts what needed asks for and facts lacks: nothing twice for
// one selection, so that the preview reads each file once however often
// the settings change. Without dates, no date taken is read (each picture
// then counts by its date modified).
void readEntryFacts(EntryFacts &facts, DirectoryProbe &probe, DateTakenCache *dates, const SelectionList &selection,
                    FactsNeeded needed);

} // namespace qm
