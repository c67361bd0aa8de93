#include "browser/browser_listing.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace qm {

bool isHiddenName(const QString &name)
{
    return name.startsWith(QLatin1Char('.'));
}

namespace {

// A name's sort key. The first code units of its case-folded text sit in the
// key itself, so that most compares touch no other memory (the names of a
// large directory are spread over the heap); the rest is compared in the
// text: ASCII names folding A to Z on the fly, others in a folded copy.
constexpr int kInline = 16;

struct SortKey
{
    char16_t head[kInline];
    const char16_t *text;
    qsizetype size;
    bool lowerOnTheFly;
    qsizetype index;  // into the names, for the exact compare and the move
};

inline char16_t lowered(char16_t c, bool lower)
{
    return (lower && c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// The case-folded texts compared by code unit, as QString::compare does.
int compareFolded(const SortKey &a, const SortKey &b)
{
    const qsizetype n = std::min(a.size, b.size);
    const qsizetype inHead = std::min<qsizetype>(n, kInline);
    for (qsizetype i = 0; i < inHead; ++i) {
        if (a.head[i] != b.head[i])
            return a.head[i] < b.head[i] ? -1 : 1;
    }
    for (qsizetype i = inHead; i < n; ++i) {
        const char16_t x = lowered(a.text[i], a.lowerOnTheFly);
        const char16_t y = lowered(b.text[i], b.lowerOnTheFly);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size == b.size ? 0 : (a.size < b.size ? -1 : 1);
}

bool isAscii(const char16_t *p, qsizetype n)
{
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0xFF80FF80FF80FF80ULL)
            return false;
    }
    for (; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void sortNamesForDisplay(QStringList &names)
{
    // Folding every name into a copy costs more than the sort itself for long
    // names; only names beyond ASCII, whose folding is not lowering, get one.
    QStringList folded;
    QList<SortKey> keys(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &n = names.at(i);
        SortKey &k = keys[i];
        k.text = reinterpret_cast<const char16_t *>(n.constData());
        k.size = n.size();
        k.lowerOnTheFly = isAscii(k.text, k.size);
        k.index = i;
        if (!k.lowerOnTheFly) {
            folded.append(n.toCaseFolded());
            k.text = reinterpret_cast<const char16_t *>(folded.constLast().constData());
            k.size = folded.constLast().size();
        }
        for (int j = 0; j < kInline; ++j)
            k.head[j] = j < k.size ? lowered(k.text[j], k.lowerOnTheFly) : u'\0';
    }
    std::sort(keys.begin(), keys.end(), [&names](const SortKey &a, const SortKey &b) {
        if (const int c = compareFolded(a, b); c != 0)
            return c < 0;
        return names.at(a.index) < names.at(b.index);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (const SortKey &k : keys)
        sorted.append(std::move(names[k.index]));
    names = std::move(sorted);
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
