#include "rtf_fields.h"

#include <QList>
#include <QStringView>

namespace qm {

namespace {

// Equation fields nest their elements in parentheses; no real one is
// deeper than this, and a damaged one must not recurse without end.
constexpr int kMaxEquationDepth = 32;

bool isLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Reads an equation: \o overstrikes its arguments (a ruby puts its reading
// in a \s\up script over the base), \s raises or lowers them; every other
// element shows its arguments' text. Scripts over a base are dropped, so a
// reading guide shows its base text, as the text of the line does. The
// field's format switches (\* jc2 \* "Font:..." \* hps11, which a reading
// guide carries before its equation) say how it looks, not what it says.
class Equation
{
public:
    explicit Equation(QStringView text) : m_s(text) {}

    QString read()
    {
        QString out;
        while (m_pos < m_s.size())
            out += sequence(0, false).text;
        return out.trimmed();
    }

private:
    struct Piece
    {
        QString text;
        bool script = false;
    };

    // Text up to the end of an argument (',' or ')' inside an element).
    // Parentheses that open no element pair up inside it: "(b)" in an
    // argument is text, and its ')' ends nothing.
    Piece sequence(int depth, bool inArguments)
    {
        Piece piece;
        bool onlyScripts = false;
        bool first = true;
        int open = 0;
        while (m_pos < m_s.size()) {
            const QChar c = m_s.at(m_pos);
            if (inArguments && open == 0 && (c == u',' || c == u')'))
                break;
            if (c != u'\\') {
                if (c == u'(')
                    ++open;
                else if (c == u')' && open > 0)
                    --open;
                piece.text += c;
                ++m_pos;
                first = false;
                onlyScripts = false;
                continue;
            }
            ++m_pos;
            if (m_pos < m_s.size() && m_s.at(m_pos) == u'*') {
                ++m_pos;
                formatSwitch();
                continue;
            }
            if (m_pos < m_s.size() && !isLetter(m_s.at(m_pos))) {
                piece.text += m_s.at(m_pos++); // \( \, \) \\ are the characters
                first = false;
                onlyScripts = false;
                continue;
            }
            const Piece element = this->element(depth);
            piece.text += element.text;
            onlyScripts = (first || onlyScripts) && element.script;
            first = false;
        }
        piece.script = onlyScripts;
        return piece;
    }

    // A format switch's argument after \*: a quoted text or one word.
    void formatSwitch()
    {
        while (m_pos < m_s.size() && m_s.at(m_pos).isSpace())
            ++m_pos;
        if (m_pos < m_s.size() && m_s.at(m_pos) == u'"') {
            const qsizetype end = m_s.indexOf(u'"', m_pos + 1);
            m_pos = end < 0 ? m_s.size() : end + 1;
            return;
        }
        while (m_pos < m_s.size() && !m_s.at(m_pos).isSpace() && m_s.at(m_pos) != u'\\')
            ++m_pos;
    }

    QString switchName()
    {
        QString name;
        while (m_pos < m_s.size() && isLetter(m_s.at(m_pos)))
            name += m_s.at(m_pos++).toLower();
        // A switch's number (\up 11, \ai2) and the blanks after it.
        while (m_pos < m_s.size() && (m_s.at(m_pos) == u' ' || m_s.at(m_pos).isDigit() || m_s.at(m_pos) == u'-'))
            ++m_pos;
        return name;
    }

    // An element: its switch and options, then its arguments in parentheses.
    Piece element(int depth)
    {
        const QString kind = switchName();
        // Options of the element follow as further switches.
        while (m_pos + 1 < m_s.size() && m_s.at(m_pos) == u'\\' && isLetter(m_s.at(m_pos + 1))) {
            ++m_pos;
            switchName();
        }
        Piece result;
        result.script = kind == u"s";
        if (m_pos >= m_s.size() || m_s.at(m_pos) != u'(')
            return result;
        ++m_pos;
        if (depth >= kMaxEquationDepth) {
            // Too deep to take apart: the rest as it stands.
            result.text = m_s.sliced(m_pos).toString();
            m_pos = m_s.size();
            return result;
        }
        QList<Piece> arguments;
        while (true) {
            arguments.append(sequence(depth + 1, true));
            if (m_pos >= m_s.size())
                break;
            const QChar c = m_s.at(m_pos++);
            if (c == u')')
                break;
        }
        bool allScripts = true;
        for (const Piece &a : std::as_const(arguments))
            allScripts = allScripts && a.script;
        for (const Piece &a : std::as_const(arguments)) {
            if (kind == u"o" && a.script && !allScripts)
                continue; // the reading over a base
            if (kind == u"f" && !result.text.isEmpty())
                result.text += u'/';
            result.text += a.text;
        }
        return result;
    }

    QStringView m_s;
    qsizetype m_pos = 0;
};

FieldText symbolField(QStringView rest)
{
    FieldText out;
    rest = rest.trimmed();
    qsizetype i = 0;
    while (i < rest.size() && !rest.at(i).isSpace() && rest.at(i) != u'\\')
        ++i;
    const QString number = rest.first(i).toString();
    bool ok = false;
    uint code = number.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? number.mid(2).toUInt(&ok, 16)
                                                                           : number.toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0x10FFFF)
        return out;
    bool shiftJis = false;
    while (i < rest.size()) {
        if (rest.at(i) != u'\\') {
            ++i;
            continue;
        }
        ++i;
        const QChar sw = i < rest.size() ? rest.at(i).toLower() : QChar();
        ++i;
        if (sw == u'u') {
            out.unicode = true;
        } else if (sw == u'j') {
            shiftJis = true;
        } else if (sw == u'f') {
            while (i < rest.size() && rest.at(i).isSpace())
                ++i;
            qsizetype end;
            if (i < rest.size() && rest.at(i) == u'"') {
                end = rest.indexOf(u'"', ++i);
                if (end < 0)
                    end = rest.size();
                out.fontName = rest.sliced(i, end - i).trimmed().toString();
                i = end + 1;
            } else {
                end = i;
                while (end < rest.size() && !rest.at(end).isSpace() && rest.at(end) != u'\\')
                    ++end;
                out.fontName = rest.sliced(i, end - i).toString();
                i = end;
            }
        }
    }
    if (shiftJis && code > 0xFF)
        return out; // a double-byte code needs the font's Japanese page: not shown
    const char32_t c = code;
    out.text = QString::fromUcs4(&c, 1);
    out.symbol = true;
    return out;
}

} // namespace

FieldText fieldTextWithoutResult(const QString &instruction)
{
    const QStringView s = QStringView(instruction).trimmed();
    qsizetype i = 0;
    while (i < s.size() && isLetter(s.at(i)))
        ++i;
    const QStringView kind = s.first(i);
    if (kind.compare(QLatin1String("EQ"), Qt::CaseInsensitive) == 0)
    {
        FieldText out;
        out.text = Equation(s.sliced(i)).read();
        return out;
    }
    if (kind.compare(QLatin1String("SYMBOL"), Qt::CaseInsensitive) == 0)
        return symbolField(s.sliced(i));
    return {};
}

} // namespace qm
