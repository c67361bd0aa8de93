#pragma once
// File name patterns as the browsers use them: several patterns joined by
// ";", "*" for any run of characters, "?" for any one character, letter case
// ignored. "*.*" matches every name, also one without a dot.

#include <QList>
#include <QString>

#include <string>

namespace qm {

class FilePattern
{
public:
    // An empty text (or one of only ";" and blanks) matches nothing.
    explicit FilePattern(const QString &text = QString());

    const QString &text() const { return m_text; }
    bool matches(const QString &fileName) const;
    // True when some part is "*.*" or "*": no name needs to be looked at.
    bool matchesEverything() const { return m_matchesEverything; }

private:
    // One part, case-folded and split at its "*": the runs between the stars.
    struct Part
    {
        std::u32string folded;  // the whole part; exact compare when it has no "*"
        QList<std::u32string> segments;
        bool hasStar = false;
        bool matchesEverything = false;
    };

    static bool matchPart(const Part &part, const std::u32string &name);

    QString m_text;
    QList<Part> m_parts;
    bool m_matchesEverything = false;
};

// Case folding into code points; a lone surrogate (from an undecodable byte)
// stays one code point of its own.
std::u32string foldForMatching(const QString &text);
// The same into out, reusing its storage: a list filtered by typing folds
// every name once per key.
void foldForMatching(const QString &text, std::u32string &out);

} // namespace qm
