#include "renamer/directory_probe.h"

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

} // namespace qm
