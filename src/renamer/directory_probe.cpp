#include "renamer/directory_probe.h"

#include "renamer/name_recipe.h"
#include "renamer/picture_dates.h"

#include <QStringBuilder>

namespace qm {

DirectoryNames readDirectoryNames(DirectoryProbe &probe, const SelectionList &selection)
{
    DirectoryNames result;
    for (const SelectionEntry &e : selection.entries()) {
        if (result.contains(e.Directory))
            continue;
        result.insert(e.Directory, probe.list(e.Directory).value_or(DirectoryListing{}));
    }
    return result;
}

QList<FileFacts> readFacts(DirectoryProbe &probe, const SelectionList &selection)
{
    QList<FileFacts> facts;
    facts.reserve(selection.size());
    for (const SelectionEntry &e : selection.entries())
        facts.append(probe.facts(e.Directory % QLatin1Char('/') % e.FileName).value_or(FileFacts{}));
    return facts;
}

FactsNeeded factsNeeded(const RenameSettings &settings)
{
    FactsNeeded needed;
    const NumberingOrder order = settings.Order;
    needed.taken = order == NumberingOrder::ByTaken || (settings.Recipe && settings.Recipe->needsTaken());
    needed.modified = needed.taken || (settings.Recipe && settings.Recipe->needsModified());
    needed.facts = needed.modified || order == NumberingOrder::ByModified || order == NumberingOrder::BySize;
    return needed;
}

void readEntryFacts(EntryFacts &facts, DirectoryProbe &probe, DateTakenCache *dates, const SelectionList &selection,
                    FactsNeeded needed)
{
    const int count = selection.size();
    if (needed.facts && facts.facts.size() != count)
        facts.facts = readFacts(probe, selection);
    // A file that could not be read has no date.
    const auto known = [&facts](int i) { return facts.facts.at(i).size >= 0; };
    if (needed.modified && facts.modified.size() != count) {
        facts.modified.resize(count);
        LocalClock clock;
        for (int i = 0; i < count; ++i) {
            if (known(i))
                facts.modified[i] = clock.civil(facts.facts.at(i).modified);
        }
    }
    if (needed.taken && dates && facts.taken.size() != count) {
        facts.taken.resize(count);
        for (int i = 0; i < count; ++i) {
            const SelectionEntry &e = selection.at(i);
            if (known(i)) {
                facts.taken[i] = dates->dateTaken(e.Directory % QLatin1Char('/') % e.FileName,
                                                  facts.facts.at(i).modified, facts.facts.at(i).size);
            }
        }
    }
}

} // namespace qm
