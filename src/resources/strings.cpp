#include "resources/strings.h"

#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <memory>

// The table lives in a static library, whose resource object the linker would
// otherwise drop; registering it by hand keeps it in every program that looks
// a text up. Q_INIT_RESOURCE has to stand outside any namespace.
static void registerStringResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(strings);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace qm {

namespace {

QString resourceName(Language language)
{
    switch (language) {
    case Language::German: return QStringLiteral(":/strings/de.txt");
    case Language::Spanish: return QStringLiteral(":/strings/es.txt");
    case Language::Portuguese: return QStringLiteral(":/strings/pt.txt");
    case Language::Swedish: return QStringLiteral(":/strings/sv.txt");
    case Language::English: break;
    }
    return QStringLiteral(":/strings/en.txt");
}

std::unique_ptr<StringTable> &programTable()
{
    static std::unique_ptr<StringTable> table;
    return table;
}

} // namespace

Language languageForLocale(const QString &locale)
{
    const QString lang = locale.section(QLatin1Char('_'), 0, 0)
                             .section(QLatin1Char('.'), 0, 0)
                             .section(QLatin1Char('@'), 0, 0)
                             .toLower();
    if (lang == QLatin1String("de")) return Language::German;
    if (lang == QLatin1String("es")) return Language::Spanish;
    if (lang == QLatin1String("pt")) return Language::Portuguese;
    if (lang == QLatin1String("sv")) return Language::Swedish;
    return Language::English;
}

QString languageTag(Language language)
{
    switch (language) {
    case Language::English: break;
    case Language::German: return QStringLiteral("de");
    case Language::Spanish: return QStringLiteral("es");
    case Language::Portuguese: return QStringLiteral("pt-BR");
    case Language::Swedish: return QStringLiteral("sv");
    }
    return QStringLiteral("en");
}

QString localeNameFromEnvironment()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char *value = std::getenv(name);
        if (value && *value)
            return QString::fromLocal8Bit(value);
    }
    return {};
}

Language languageFromEnvironment()
{
    return languageForLocale(localeNameFromEnvironment());
}

Language languageForLanguageId(int languageId)
{
    switch (languageId) {
    case 1031: return Language::German;
    case 1034: case 3082: case 11274: return Language::Spanish;
    case 1046: case 2070: return Language::Portuguese;
    case 1053: return Language::Swedish;
    default: return Language::English;
    }
}

bool countsAsOne(Language language, qint64 count)
{
    if (language == Language::Portuguese)
        return count == 0 || count == 1;
    return count == 1;
}

QString withCounts(const QString &text, Language language, const QList<qint64> &counts)
{
    // The choices first: a form may hold a count of its own ("%1 files").
    QString chosen;
    chosen.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const qsizetype colon = at + 2;
        const qsizetype close = text.indexOf(QLatin1Char('}'), at);
        const qsizetype bar = text.indexOf(QLatin1Char('|'), at);
        const bool choice = text.at(at) == QLatin1Char('{') && colon < text.size() && text.at(at + 1).isDigit()
                         && text.at(colon) == QLatin1Char(':') && bar > colon && close > bar;
        if (!choice) {
            chosen += text.at(at++);
            continue;
        }
        const qsizetype argument = text.at(at + 1).digitValue();
        const qint64 count = argument >= 1 && argument <= counts.size() ? counts.at(argument - 1) : 0;
        chosen += countsAsOne(language, count) ? text.mid(colon + 1, bar - colon - 1) : text.mid(bar + 1, close - bar - 1);
        at = close + 1;
    }
    // Then the counts, each %N by its own number (a form may leave one out).
    QString out;
    out.reserve(chosen.size());
    for (qsizetype at = 0; at < chosen.size(); ++at) {
        const QChar c = chosen.at(at);
        const int argument = c == QLatin1Char('%') && at + 1 < chosen.size() ? chosen.at(at + 1).digitValue() : -1;
        if (argument >= 1 && argument <= counts.size()) {
            out += QString::number(counts.at(argument - 1));
            ++at;
        } else {
            out += c;
        }
    }
    return out;
}

QString withoutAccessKeys(const QString &caption)
{
    if (!caption.contains(QLatin1Char('&')))
        return caption;
    QString text;
    text.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 == caption.size())
                break;
            ++i;  // the marked character, or the second of "&&"
        }
        text.append(caption.at(i));
    }
    return text;
}

StringTable::StringTable(Language language) : m_language(language)
{
    registerStringResources();
    QFile file(resourceName(language));
    if (!file.open(QIODevice::ReadOnly))
        return;
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        bool ok = false;
        const int id = line.left(tab).toInt(&ok);
        if (!ok)
            continue;
        const QString text = line.mid(tab + 1);
        m_texts.insert(id, withoutAccessKeys(text));
        if (text.contains(QLatin1Char('&')))
            m_captions.insert(id, text);
    }
}

QList<int> StringTable::ids() const
{
    QList<int> result = m_texts.keys();
    std::sort(result.begin(), result.end());
    return result;
}

const StringTable &strings()
{
    auto &table = programTable();
    if (!table)
        table = std::make_unique<StringTable>(languageFromEnvironment());
    return *table;
}

void setProgramLanguage(Language language)
{
    programTable() = std::make_unique<StringTable>(language);
}

} // namespace qm
