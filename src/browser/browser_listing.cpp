#include "browser/browser_listing.h"

#include <algorithm>
#include <utility>

namespace qm {

bool isHiddenName(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

void sortNamesForDisplay(QStringList &names)
{
    // Fold every name once instead of at each of the n log n comparisons.
    QList<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (QString &n : names)
        keyed.append({n.toCaseFolded(), std::move(n)});
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        if (const int c = a.first.compare(b.first); c != 0)
            return c < 0;
        return a.second < b.second;
    });
    for (qsizetype i = 0; i < keyed.size(); ++i)
        names[i] = std::move(keyed[i].second);
}

QStringList filesToShow(const DirectoryEntries &entries, const FilePattern &pattern)
{
    QStringList out;
    out.reserve(entries.files.size());
    for (const QString &name : entries.files) {
        if (!isHiddenName(name) && pattern.matches(name))
            out.append(name);
    }
    sortNamesForDisplay(out);
    return out;
}

QStringList matchingNames(const QStringList &sorted, const FilePattern &pattern)
{
    if (pattern.matchesEverything())
        return sorted;
    QStringList out;
    for (const QString &name : sorted) {
        if (pattern.matches(name))
            out.append(name);
    }
    return out;
}

QStringList directoriesToShow(const DirectoryEntries &entries)
{
    QStringList out;
    out.reserve(entries.directories.size());
    for (const QString &name : entries.directories) {
        if (!isHiddenName(name))
            out.append(name);
    }
    sortNamesForDisplay(out);
    return out;
}

QString joinPath(const QString &directory, const QString &name)
{
    if (directory.endsWith(QLatin1Char('/')))
        return directory + name;
    return directory + QLatin1Char('/') + name;
}

QStringList pathChain(const QString &path)
{
    QStringList chain{QStringLiteral("/")};
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        chain.append(current);
    }
    return chain;
}

} // namespace qm
