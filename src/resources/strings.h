#pragma once
// The localized string table: every caption, hint and most messages by id.

#include <QHash>
#include <QList>
#include <QString>

#include <initializer_list>

namespace qm {

enum class Language { English, German, Spanish, Portuguese, Swedish };

// The text set that serves a locale name such as "de_DE.UTF-8"; anything
// without a text set of its own gets English.
Language languageForLocale(const QString &locale);

// The language's tag as documents name it ("en", "pt-BR": the program's
// Portuguese is Brazilian).
QString languageTag(Language language);

// The language of the user's locale: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty decides.
Language languageFromEnvironment();
// The locale name that decides it (empty when none of them is set).
QString localeNameFromEnvironment();

// Windows language ids (1033, 1031, 1034, ...) share text sets: the three
// Spanish ids one, the two Portuguese ids another.
Language languageForLanguageId(int languageId);

// Whether a count takes the singular form in the language: 1 in English,
// German, Spanish and Swedish; 0 and 1 in the program's Portuguese, which is
// Brazilian.
bool countsAsOne(Language language, qint64 count);

// A text that counts, with its forms chosen and its counts put in. In the
// tables such a text writes each choice as {N:singular|plural}, decided by
// the count of %N: "%1 {1:file|files} kept {1:its name|their names}:".
// counts are %1, %2 and so on, written as plain digits.
QString withCounts(const QString &text, Language language, const QList<qint64> &counts);

// A caption as the user reads it: its access-key marks ("&File" marks F
// for Alt+F) taken out, and "&&" read as one "&".
QString withoutAccessKeys(const QString &caption);

class StringTable
{
public:
    explicit StringTable(Language language);

    Language language() const { return m_language; }
    bool contains(int id) const { return m_texts.contains(id); }
    // The text of id; an id the table lacks is a programming error and gives
    // an empty text.
    QString text(int id) const { return m_texts.value(id); }
    // A text that counts (see withCounts).
    QString text(int id, std::initializer_list<qint64> counts) const
    {
        return withCounts(text(id), m_language, QList<qint64>(counts));
    }

    // The text of id with its access-key mark, for a menu ("&File"); the
    // same as text where the table marks none.
    QString caption(int id) const { return m_captions.value(id, m_texts.value(id)); }
    QList<int> ids() const;

private:
    Language m_language;
    QHash<int, QString> m_texts;
    QHash<int, QString> m_captions;  // only the texts that hold a mark
};

// The table of the running program, in the language of the user's locale
// (decided at first use).
const StringTable &strings();
// Switches the program's table; for tests and nothing else.
void setProgramLanguage(Language language);

// Shorthand used by every window: the text of id in the program's language.
inline QString str(int id) { return strings().text(id); }
// A message that counts, with its counts: str(sid::KeptTheirNames, {n}).
inline QString str(int id, std::initializer_list<qint64> counts) { return strings().text(id, counts); }

// The same for a menu's title or entry: with its access key.
inline QString menuText(int id) { return strings().caption(id); }

} // namespace qm
