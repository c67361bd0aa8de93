#include "renamer/name_recipe.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringBuilder>

#include <array>
#include <cmath>
#include <utility>

namespace qm {

namespace {

constexpr int kMaxWidth = 12;
constexpr qint64 kMaxStart = 999'999'999;
constexpr qint64 kMaxStep = 999'999;
constexpr int kMaxGroup = 99;
const QString kDefaultDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kFormatName = QStringLiteral("quillmark-rename-recipe");

// The names of the enumerations in the text form, in their order.
template <typename E, size_t N>
struct Names
{
    std::array<std::pair<E, const char *>, N> items;
    QString nameOf(E value) const
    {
        for (const auto &[v, n] : items) {
            if (v == value)
                return QString::fromLatin1(n);
        }
        return QString();
    }
    std::optional<E> valueOf(const QString &name) const
    {
        for (const auto &[v, n] : items) {
            if (name == QLatin1String(n))
                return v;
        }
        return std::nullopt;
    }
};

const Names<NamePart, 3> partNames{
    {{{NamePart::Name, "name"}, {NamePart::Extension, "extension"}, {NamePart::Both, "both"}}}};
const Names<FindMode, 2> findModeNames{
    {{{FindMode::Plain, "plain"}, {FindMode::RegularExpression, "regular-expression"}}}};
const Names<LetterCase, 5> caseNames{{{{LetterCase::Unchanged, "unchanged"},
                                       {LetterCase::Lower, "lower"},
                                       {LetterCase::Upper, "upper"},
                                       {LetterCase::Title, "title"},
                                       {LetterCase::FirstLetter, "first-letter"}}}};
const Names<NumberingOrder, 5> orderNames{{{{NumberingOrder::Selected, "selected"},
                                            {NumberingOrder::ByName, "name"},
                                            {NumberingOrder::ByModified, "modified"},
                                            {NumberingOrder::BySize, "size"},
                                            {NumberingOrder::ByTaken, "taken"}}}};

void appendCounter(QString &out, qint64 value, int width)
{
    if (value < 0)
        out += QLatin1Char('-');
    quint64 v = value < 0 ? quint64(-value) : quint64(value);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v > 0);
    for (int pad = n; pad < width; ++pad)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

bool isWordPart(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c) || c == U'\'' || c == U'\u2019';
}

RecipeError templateError(RecipeError::Kind kind, qsizetype position, const QString &detail = QString())
{
    return RecipeError{RecipeError::Field::Template, kind, int(position), detail};
}

// A token's name and options: "counter" and "width=3"; options is null
// when the token has no colon.
struct TokenText
{
    QString name;
    QString options;
    bool hasOptions = false;
    qsizetype optionsAt = 0;
    qsizetype end = 0; // just after the closing brace
};

// The token that starts at the "{" at open; nothing when no "}" closes it.
// Within a date's format, braces in single quotes belong to the format.
std::optional<TokenText> readToken(const QString &t, qsizetype open)
{
    TokenText token;
    qsizetype i = open + 1;
    while (i < t.size() && t.at(i) != QLatin1Char('}') && t.at(i) != QLatin1Char(':'))
        ++i;
    token.name = t.mid(open + 1, i - open - 1);
    if (i >= t.size())
        return std::nullopt;
    if (t.at(i) == QLatin1Char('}')) {
        token.end = i + 1;
        return token;
    }
    token.hasOptions = true;
    token.optionsAt = ++i;
    bool quoted = false;
    while (i < t.size() && (quoted || t.at(i) != QLatin1Char('}'))) {
        if (t.at(i) == QLatin1Char('\''))
            quoted = !quoted;
        ++i;
    }
    if (i >= t.size())
        return std::nullopt;
    token.options = t.mid(token.optionsAt, i - token.optionsAt);
    token.end = i + 1;
    return token;
}

} // namespace

QString folderNameOf(const QString &directory)
{
    qsizetype end = directory.size();
    while (end > 0 && directory.at(end - 1) == QLatin1Char('/'))
        --end;
    const qsizetype slash = directory.lastIndexOf(QLatin1Char('/'), end - 1);
    return directory.mid(slash + 1, end - slash - 1);
}

qsizetype extensionStart(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot <= 0 ? name.size() : dot;
}

QString changeCase(const QString &text, LetterCase letterCase)
{
    switch (letterCase) {
    case LetterCase::Unchanged: return text;
    case LetterCase::Lower: return text.toLower();
    case LetterCase::Upper: return text.toUpper();
    case LetterCase::Title:
    case LetterCase::FirstLetter: break;
    }
    QList<uint> points = text.toLower().toUcs4();
    bool inWord = false;
    bool capitalized = false;
    for (uint &c : points) {
        const char32_t cp = c;
        if (QChar::isLetter(cp) && !inWord && !(letterCase == LetterCase::FirstLetter && capitalized)) {
            c = QChar::toTitleCase(cp);
            capitalized = true;
        }
        inWord = isWordPart(cp);
    }
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

QByteArray NameRecipe::toText() const
{
    QJsonObject o;
    o.insert(QStringLiteral("format"), kFormatName);
    o.insert(QStringLiteral("version"), kRecipeTextVersion);
    o.insert(QStringLiteral("template"), nameTemplate);
    o.insert(QStringLiteral("find"), find);
    o.insert(QStringLiteral("replace"), replace);
    o.insert(QStringLiteral("find-mode"), findModeNames.nameOf(findMode));
    o.insert(QStringLiteral("match-case"), matchCase);
    o.insert(QStringLiteral("find-in"), partNames.nameOf(findIn));
    o.insert(QStringLiteral("case"), caseNames.nameOf(letterCase));
    o.insert(QStringLiteral("case-in"), partNames.nameOf(caseIn));
    o.insert(QStringLiteral("order"), orderNames.nameOf(order));
    return QJsonDocument(o).toJson(QJsonDocument::Indented);
}

RecipeText recipeFromText(const QByteArray &text)
{
    const auto damaged = [](const QString &detail) {
        return RecipeText{std::nullopt, RecipeTextProblem{RecipeTextProblem::Kind::Damaged, 0, detail}};
    };
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return damaged(QStringLiteral("not JSON at byte %1: %2").arg(parseError.offset).arg(parseError.errorString()));
    if (!doc.isObject())
        return damaged(QStringLiteral("not a JSON object"));
    const QJsonObject o = doc.object();
    if (o.value(QStringLiteral("format")).toString() != kFormatName)
        return damaged(QStringLiteral("\"format\" is not \"%1\"").arg(kFormatName));
    const QJsonValue versionValue = o.value(QStringLiteral("version"));
    const double version = versionValue.toDouble(-1);
    if (!versionValue.isDouble() || version < 1 || version != std::floor(version) || version > 1e6)
        return damaged(QStringLiteral("\"version\" is not a whole number from 1"));
    if (version > kRecipeTextVersion) {
        return RecipeText{std::nullopt,
                          RecipeTextProblem{RecipeTextProblem::Kind::NewerVersion, int(version), QString()}};
    }

    NameRecipe r;
    QString wrong;
    const auto readText = [&](const char *key, QString &into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        if (!v.isString())
            wrong = QString::fromLatin1(key);
        else
            into = v.toString();
    };
    const auto readEnum = [&](const char *key, const auto &names, auto &into) {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return;
        const auto value = names.valueOf(v.toString());
        if (!v.isString() || !value)
            wrong = QString::fromLatin1(key);
        else
            into = *value;
    };
    readText("template", r.nameTemplate);
    readText("find", r.find);
    readText("replace", r.replace);
    readEnum("find-mode", findModeNames, r.findMode);
    readEnum("find-in", partNames, r.findIn);
    readEnum("case", caseNames, r.letterCase);
    readEnum("case-in", partNames, r.caseIn);
    readEnum("order", orderNames, r.order);
    if (const QJsonValue v = o.value(QStringLiteral("match-case")); !v.isUndefined()) {
        if (!v.isBool())
            wrong = QStringLiteral("match-case");
        else
            r.matchCase = v.toBool();
    }
    if (!wrong.isEmpty())
        return damaged(QStringLiteral("\"%1\" holds no value it can have").arg(wrong));
    return RecipeText{r, std::nullopt};
}

RecipeCompilation CompiledRecipe::compile(const NameRecipe &recipe)
{
    CompiledRecipe compiled(recipe);
    QList<RecipeError> errors;
    compiled.compileTemplate(errors);
    compiled.compileFind(errors);
    if (!errors.isEmpty())
        return RecipeCompilation{std::nullopt, errors};
    return RecipeCompilation{std::move(compiled), {}};
}

void CompiledRecipe::compileTemplate(QList<RecipeError> &errors)
{
    using Kind = RecipeError::Kind;
    const QString &t = m_recipe.nameTemplate;
    if (t.isEmpty()) {
        m_pieces = {Piece(Token::Name), Piece(Token::Extension)};
        return;
    }
    QString text;
    const auto flushText = [&] {
        if (!text.isEmpty())
            m_pieces.append(Piece(Token::Text, std::exchange(text, QString())));
    };
    qsizetype i = 0;
    while (i < t.size()) {
        const QChar c = t.at(i);
        const bool doubled = i + 1 < t.size() && t.at(i + 1) == c;
        if (c == QLatin1Char('}')) {
            if (!doubled) {
                errors.append(templateError(Kind::StrayClosingBrace, i));
                return;
            }
            text += c;
            i += 2;
            continue;
        }
        if (c != QLatin1Char('{')) {
            text += c;
            ++i;
            continue;
        }
        if (doubled) {
            text += c;
            i += 2;
            continue;
        }
        const std::optional<TokenText> token = readToken(t, i);
        if (!token) {
            errors.append(templateError(Kind::UnclosedToken, i));
            return;
        }
        const QString name = token->name.trimmed().toLower();
        Piece piece;
        if (name.isEmpty()) {
            errors.append(templateError(Kind::EmptyToken, i));
            return;
        }
        if (name == QLatin1String("name") || name == QLatin1String("ext") || name == QLatin1String("folder")) {
            piece.token = name == QLatin1String("name") ? Token::Name
                        : name == QLatin1String("ext")  ? Token::Extension
                                                        : Token::Folder;
            if (token->hasOptions) {
                errors.append(templateError(Kind::TakesNoOptions, i, name));
                return;
            }
        } else if (name == QLatin1String("modified") || name == QLatin1String("taken")) {
            piece.token = name == QLatin1String("modified") ? Token::Modified : Token::Taken;
            piece.date = DateFormat(token->options.isEmpty() ? kDefaultDateFormat : token->options);
            (piece.token == Token::Modified ? m_needsModified : m_needsTaken) = true;
        } else if (name == QLatin1String("counter")) {
            piece.token = Token::Counter;
            qsizetype at = token->optionsAt;
            const QStringList options = token->hasOptions ? token->options.split(QLatin1Char(',')) : QStringList();
            for (const QString &option : options) {
                const qsizetype optionAt = at;
                at += option.size() + 1;
                if (option.trimmed().isEmpty())
                    continue;
                const qsizetype equals = option.indexOf(QLatin1Char('='));
                const QString key = option.left(equals).trimmed().toLower();
                struct Limit
                {
                    const char *key;
                    qint64 low, high;
                };
                static constexpr Limit limits[] = {
                    {"width", 1, kMaxWidth}, {"start", -kMaxStart, kMaxStart}, {"step", -kMaxStep, kMaxStep}};
                const Limit *limit = nullptr;
                for (const Limit &l : limits) {
                    if (key == QLatin1String(l.key))
                        limit = &l;
                }
                if (equals < 0 || !limit) {
                    errors.append(templateError(Kind::UnknownOption, optionAt, option.trimmed()));
                    return;
                }
                bool ok = false;
                const QString valueText = option.mid(equals + 1).trimmed();
                const qint64 value = valueText.toLongLong(&ok);
                if (!ok) {
                    errors.append(templateError(Kind::BadNumber, optionAt, key));
                    return;
                }
                if (value < limit->low || value > limit->high) {
                    RecipeError e = templateError(Kind::NumberOutOfRange, optionAt, key);
                    e.low = limit->low;
                    e.high = limit->high;
                    errors.append(e);
                    return;
                }
                if (key == QLatin1String("width"))
                    piece.width = int(value);
                else if (key == QLatin1String("start"))
                    piece.start = value;
                else
                    piece.step = value;
            }
        } else {
            errors.append(templateError(Kind::UnknownToken, i, token->name.trimmed()));
            return;
        }
        flushText();
        m_pieces.append(piece);
        i = token->end;
    }
    flushText();
}

void CompiledRecipe::compileFind(QList<RecipeError> &errors)
{
    m_finds = !m_recipe.find.isEmpty();
    if (!m_finds || m_recipe.findMode == FindMode::Plain)
        return;
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (!m_recipe.matchCase)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_expression = QRegularExpression(m_recipe.find, options);
    if (!m_expression.isValid()) {
        errors.append(RecipeError{RecipeError::Field::Find, RecipeError::Kind::BadExpression,
                                  int(m_expression.patternErrorOffset()), m_expression.errorString()});
        return;
    }
    m_expression.optimize();

    const QString &r = m_recipe.replace;
    const int groups = m_expression.captureCount();
    QString text;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (r.at(i) != QLatin1Char('\\')) {
            text += r.at(i);
            continue;
        }
        if (i + 1 < r.size() && r.at(i + 1) == QLatin1Char('\\')) {
            text += QLatin1Char('\\');
            ++i;
            continue;
        }
        if (i + 1 >= r.size() || !r.at(i + 1).isDigit() || r.at(i + 1).digitValue() < 0) {
            errors.append(RecipeError{RecipeError::Field::Replace, RecipeError::Kind::BadBackslash, int(i), QString()});
            return;
        }
        int group = r.at(i + 1).digitValue();
        qsizetype end = i + 2;
        if (end < r.size() && r.at(end).isDigit() && r.at(end).digitValue() >= 0)
            group = group * 10 + r.at(end++).digitValue();
        if (group > groups || group > kMaxGroup) {
            RecipeError e{RecipeError::Field::Replace, RecipeError::Kind::NoSuchGroup, int(i), QString::number(group)};
            e.high = groups;
            errors.append(e);
            return;
        }
        if (!text.isEmpty())
            m_replacement.append(Replacement{-1, std::exchange(text, QString())});
        m_replacement.append(Replacement{group, QString()});
        i = end - 1;
    }
    if (!text.isEmpty())
        m_replacement.append(Replacement{-1, text});
}

QString CompiledRecipe::replaced(const QString &part) const
{
    if (m_recipe.findMode == FindMode::Plain) {
        QString out = part;
        return out.replace(m_recipe.find, m_recipe.replace,
                           m_recipe.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive);
    }
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = m_expression.globalMatch(part);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(part).sliced(last, m.capturedStart() - last);
        for (const Replacement &r : m_replacement)
            out += r.group < 0 ? QStringView(r.text) : m.capturedView(r.group);
        last = m.capturedEnd();
    }
    if (last == 0 && out.isEmpty())
        return part;
    out += QStringView(part).sliced(last);
    return out;
}

QString CompiledRecipe::newName(const RecipeEntry &e, qsizetype position) const
{
    const qsizetype dot = extensionStart(e.fileName);
    QString name;
    name.reserve(e.fileName.size() + 32);
    for (const Piece &p : m_pieces) {
        switch (p.token) {
        case Token::Text: name += p.text; break;
        case Token::Name: name += QStringView(e.fileName).first(dot); break;
        case Token::Extension: name += QStringView(e.fileName).sliced(dot); break;
        case Token::Folder: name += e.folder.isNull() ? folderNameOf(e.directory) : e.folder; break;
        case Token::Counter: appendCounter(name, p.start + position * p.step, p.width); break;
        case Token::Modified:
            if (e.modified.isValid())
                p.date.appendTo(name, e.modified);
            break;
        case Token::Taken: {
            const CivilTime &when = e.taken.isValid() ? e.taken : e.modified;
            if (when.isValid())
                p.date.appendTo(name, when);
            break;
        }
        }
    }

    // Each step works on the part of the name as the step before left it.
    const auto onPart = [&name](NamePart part, const auto &change) {
        const qsizetype at = extensionStart(name);
        switch (part) {
        case NamePart::Both: name = change(name); break;
        case NamePart::Name: name = change(name.first(at)) + name.sliced(at); break;
        case NamePart::Extension:
            if (at < name.size())
                name = name.first(at + 1) + change(name.sliced(at + 1));
            break;
        }
    };
    if (m_finds)
        onPart(m_recipe.findIn, [this](const QString &part) { return replaced(part); });
    if (m_recipe.letterCase != LetterCase::Unchanged)
        onPart(m_recipe.caseIn, [this](const QString &part) { return changeCase(part, m_recipe.letterCase); });
    return name;
}

} // namespace qm
