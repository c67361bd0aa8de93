#include "browser/file_pattern.h"

#include <QStringList>

namespace qm {

namespace {
constexpr char32_t kAnyOne = U'?';

// Whether segment (which may hold "?") matches name at position pos.
bool segmentAt(const std::u32string &segment, const std::u32string &name, size_t pos)
{
    if (pos + segment.size() > name.size())
        return false;
    for (size_t i = 0; i < segment.size(); ++i) {
        if (segment[i] != kAnyOne && segment[i] != name[pos + i])
            return false;
    }
    return true;
}
} // namespace

std::u32string foldForMatching(const QString &text)
{
    std::u32string out;
    foldForMatching(text, out);
    return out;
}

void foldForMatching(const QString &text, std::u32string &out)
{
    out.clear();
    const auto *s = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    qsizetype ascii = 0;
    while (ascii < n && s[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        // Most names: folding ASCII is lowering A to Z, without a folded copy.
        out.resize(size_t(n));
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = s[i];
            out[size_t(i)] = (c >= u'A' && c <= u'Z') ? char32_t(c + 32) : char32_t(c);
        }
        return;
    }
    const QString folded = text.toCaseFolded();
    out.reserve(folded.size());
    for (qsizetype i = 0; i < folded.size(); ++i) {
        const QChar c = folded.at(i);
        if (c.isHighSurrogate() && i + 1 < folded.size() && folded.at(i + 1).isLowSurrogate()) {
            out.push_back(QChar::surrogateToUcs4(c, folded.at(i + 1)));
            ++i;
        } else {
            out.push_back(c.unicode());
        }
    }
}

FilePattern::FilePattern(const QString &text)
    : m_text(text)
{
    const QStringList pieces = text.split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        // Blanks around a part are typing slips ("*.doc; *.txt"), not part of the pattern.
        const QString trimmed = piece.trimmed();
        if (trimmed.isEmpty())
            continue;
        Part part;
        part.folded = foldForMatching(trimmed);
        part.hasStar = part.folded.find(U'*') != std::u32string::npos;
        part.matchesEverything = trimmed == QLatin1String("*.*") || trimmed == QLatin1String("*");
        m_matchesEverything = m_matchesEverything || part.matchesEverything;
        std::u32string current;
        for (char32_t c : part.folded) {
            if (c == U'*') {
                part.segments.append(current);
                current.clear();
            } else {
                current.push_back(c);
            }
        }
        part.segments.append(current);
        m_parts.append(std::move(part));
    }
}

// Without backtracking: the first run must start the name, the last must end
// it, and each run between stars is taken at its leftmost place after the
// previous one. Taking the leftmost place never loses a match, so each run is
// looked for once and the cost stays linear in the name for a given pattern.
bool FilePattern::matchPart(const Part &part, const std::u32string &name)
{
    if (part.matchesEverything)
        return true;
    if (!part.hasStar)
        return part.folded.size() == name.size() && segmentAt(part.folded, name, 0);

    const QList<std::u32string> &seg = part.segments;
    const std::u32string &first = seg.first();
    const std::u32string &last = seg.last();
    if (first.size() + last.size() > name.size())
        return false;
    if (!segmentAt(first, name, 0) || !segmentAt(last, name, name.size() - last.size()))
        return false;

    size_t pos = first.size();
    const size_t end = name.size() - last.size();
    for (qsizetype s = 1; s + 1 < seg.size(); ++s) {
        const std::u32string &middle = seg.at(s);
        if (middle.empty())
            continue;
        bool found = false;
        while (pos + middle.size() <= end) {
            if (segmentAt(middle, name, pos)) {
                found = true;
                break;
            }
            ++pos;
        }
        if (!found)
            return false;
        pos += middle.size();
    }
    return true;
}

bool FilePattern::matches(const QString &fileName) const
{
    if (m_matchesEverything)
        return true;
    if (m_parts.isEmpty())
        return false;
    thread_local std::u32string name;
    foldForMatching(fileName, name);
    for (const Part &part : m_parts) {
        if (matchPart(part, name))
            return true;
    }
    return false;
}

} // namespace qm
