#include "browser/listing_format.h"

namespace qm {

QString ListingFormat::linePrefix(const QString &directory) const
{
    if (!m_includePath)
        return QString();
    // A directory at the root already ends with the separator.
    if (directory.endsWith(QLatin1Char('/')))
        return escapedControlCharacters(directory);
    return escapedControlCharacters(directory + QLatin1Char('/'));
}

QString ListingFormat::text(const QList<ListedFile> &rows) const
{
    // The rows of one directory share their directory's text: its prefix is
    // made once for the run of them.
    const QString *directory = nullptr;
    QString prefix;
    const auto prefixOf = [&](const ListedFile &row) -> const QString & {
        if (!directory || (directory->constData() != row.directory.constData() && *directory != row.directory)) {
            directory = &row.directory;
            prefix = linePrefix(row.directory);
        }
        return prefix;
    };
    qsizetype length = 0;
    for (const ListedFile &row : rows)
        length += prefixOf(row).size() + row.name.size() + 1;
    QString out;
    out.reserve(length); // exact unless a name needs escapes
    directory = nullptr;
    for (const ListedFile &row : rows)
        appendLine(out, prefixOf(row), row.name);
    return out;
}

} // namespace qm
