#pragma once
// The text of a list of files, one line per row: the one formatter behind
// Add to List and Radical Select. A line is the name, or with the path the
// directory, one separator and the name ("/" and "a.txt" give "/a.txt"),
// written as the file list shows names (control characters escaped, so
// that a name holding a line feed stays one line), and a line feed.
//
// The lines of one directory share their beginning: a caller that writes
// many files of a directory makes it once (linePrefix) and appends each
// name to it, which is what keeps a walk of a million files from making a
// string per file.

#include "browser/file_facts.h"
#include "browser/listed_file.h"
#include "shell/visible_text.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace qm {

class ListingFormat
{
public:
    explicit ListingFormat(bool includePath) : m_includePath(includePath) {}

    bool includesPath() const { return m_includePath; }
    // The facts the lines show: what a lister is asked to read for them.
    // The names-only list shows none, so nothing beyond the names is read.
    FileFactSet factsShown() const { return {}; }

    // What the lines of directory's files begin with: the directory as
    // shown and its one separator, or nothing without the path.
    QString linePrefix(const QString &directory) const;

    // The line of name, a file of the directory that prefix was made for,
    // and its line feed, onto out.
    void appendLine(QString &out, QStringView prefix, QStringView name) const
    {
        if (needsEscapes(name)) {
            appendLine(out, prefix, escapedControlCharacters(name.toString()), Escaped{});
            return;
        }
        appendLine(out, prefix, name, Escaped{});
    }

    // The text of rows, each row's line in their order.
    QString text(const QList<ListedFile> &rows) const;

private:
    struct Escaped
    {
    };
    // name is already as shown: one growth of out, then plain copies.
    static void appendLine(QString &out, QStringView prefix, QStringView name, Escaped)
    {
        const qsizetype at = out.size();
        out.resize(at + prefix.size() + name.size() + 1);
        QChar *to = out.data() + at;
        std::copy_n(prefix.data(), prefix.size(), to);
        to += prefix.size();
        std::copy_n(name.data(), name.size(), to);
        to[name.size()] = QLatin1Char('\n');
    }

    bool m_includePath;
};

} // namespace qm
