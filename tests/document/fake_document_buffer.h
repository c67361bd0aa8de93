#pragma once
// A document buffer in memory for tests of the logic that works on the list
// window's document (undo and redo, the listing builder). It keeps the same
// contract as the rich-text control: CR LF breaks counted as two characters,
// positions inside a break snapped, one change per SelText, the caret after
// the inserted text, a selection-change event only when the selection moved.
// tst_document_buffer_contract checks it against the real control.

#include "document/document_buffer.h"

#include <QList>
#include <QString>

#include <algorithm>

namespace qm {

// The character format of the fake; the defaults are the list window's.
struct FakeDocumentFormat
{
    QString fontName = QStringLiteral("Arial");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::uint32_t color = 0;
    friend bool operator==(const FakeDocumentFormat &, const FakeDocumentFormat &) = default;
};

class FakeDocumentBuffer : public DocumentBuffer
{
public:
    using Format = FakeDocumentFormat;

    explicit FakeDocumentBuffer(const Format &base = Format()) : m_base(base) {}

    int changeCount = 0;
    int selChangeCount = 0;
    // Off: the fake reports changes without describing them, as a control
    // that cannot tell would.
    bool giveHints = true;

    // Replaces the whole text as a file load does: one change, caret at 0.
    void load(const QString &text)
    {
        m_text = withCrLf(text);
        m_formats = QList<Format>(m_text.size(), m_base);
        m_start = 0;
        m_length = 0;
        m_pending.reset();
        ++changeCount;
        notifyChange();
        moved();
    }

    QString text() const override { return m_text; }
    int textLength() const override { return int(m_text.size()); }

    int selStart() const override { return m_start; }
    void setSelStart(int position) override
    {
        m_start = snapDown(std::clamp(position, 0, textLength()));
        m_length = 0;
        m_pending.reset();
        moved();
    }
    int selLength() const override { return m_length; }
    void setSelLength(int length) override
    {
        const int end = snapUp(std::clamp(m_start + std::max(0, length), m_start, textLength()));
        m_length = end - m_start;
        m_pending.reset();
        moved();
    }
    QString selText() const override { return m_text.mid(m_start, m_length); }
    void setSelText(const QString &text) override
    {
        const QString inserted = withCrLf(text);
        if (inserted.isEmpty() && m_length == 0)
            return; // as the control: nothing replaced by nothing is no change
        const Format format = m_pending.value_or(caretFormat());
        const int position = m_start;
        const int removed = m_length;
        m_text.replace(m_start, m_length, inserted);
        m_formats.remove(m_start, m_length);
        m_formats.insert(m_start, inserted.size(), format);
        m_start += int(inserted.size());
        m_length = 0;
        ++changeCount;
        if (giveHints)
            setChangeHint(position, removed, inserted);
        notifyChange();
        moved();
    }

    std::optional<QString> selFontName() const override { return uniform(&Format::fontName); }
    void setSelFontName(const QString &name) override { apply(&Format::fontName, name); }
    std::optional<double> selFontSize() const override { return uniform(&Format::size); }
    void setSelFontSize(double points) override
    {
        if (points > 0)
            apply(&Format::size, points);
    }
    std::optional<bool> selBold() const override { return uniform(&Format::bold); }
    void setSelBold(bool on) override { apply(&Format::bold, on); }
    std::optional<bool> selItalic() const override { return uniform(&Format::italic); }
    void setSelItalic(bool on) override { apply(&Format::italic, on); }
    std::optional<bool> selUnderline() const override { return uniform(&Format::underline); }
    void setSelUnderline(bool on) override { apply(&Format::underline, on); }
    std::optional<bool> selStrikethrough() const override { return uniform(&Format::strikethrough); }
    void setSelStrikethrough(bool on) override { apply(&Format::strikethrough, on); }
    std::optional<std::uint32_t> selColor() const override { return uniform(&Format::color); }
    void setSelColor(std::uint32_t rgb) override { apply(&Format::color, rgb & 0xFFFFFFu); }

    bool isLocked() const override { return m_locked; }
    void setLocked(bool locked) override { m_locked = locked; }
    void hideSelection(bool hide) override { m_hidden = hide; }
    bool isSelectionHidden() const override { return m_hidden; }

private:
    static QString withCrLf(const QString &text)
    {
        QString out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (c == u'\r' || c == u'\n' || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QLatin1String("\r\n");
            else
                out += c;
        }
        return out;
    }
    bool insideBreak(int p) const
    {
        return p > 0 && p < textLength() && m_text.at(p - 1) == u'\r' && m_text.at(p) == u'\n';
    }
    int snapDown(int p) const { return insideBreak(p) ? p - 1 : p; }
    int snapUp(int p) const { return insideBreak(p) ? p + 1 : p; }
    bool isBreak(int i) const { return m_text.at(i) == u'\r' || m_text.at(i) == u'\n'; }

    // As the control: the character before the caret, or the one after it at
    // the start of a non-empty line.
    Format caretFormat() const { return formatAt(m_start); }
    Format formatAt(int p) const
    {
        const bool lineStart = p == 0 || isBreak(p - 1);
        if (lineStart && p < textLength() && !isBreak(p))
            return m_formats.at(p);
        if (!lineStart)
            return m_formats.at(p - 1);
        return m_base;
    }

    template <typename T>
    std::optional<T> uniform(T Format::*field) const
    {
        if (m_length == 0)
            return m_pending.value_or(caretFormat()).*field;
        std::optional<T> value;
        for (int i = m_start; i < m_start + m_length; ++i) {
            if (isBreak(i))
                continue;
            const T v = m_formats.at(i).*field;
            if (!value)
                value = v;
            else if (*value != v)
                return std::nullopt;
        }
        // Only breaks selected: the format at the caret, which is the
        // selection's end.
        return value ? value : std::optional<T>(formatAt(m_start + m_length).*field);
    }

    template <typename T>
    void apply(T Format::*field, const T &value)
    {
        if (m_length == 0) {
            Format f = m_pending.value_or(caretFormat());
            f.*field = value;
            m_pending = f;
            return;
        }
        bool changed = false;
        for (int i = m_start; i < m_start + m_length; ++i) {
            if (!isBreak(i)) {
                changed = changed || !(m_formats[i].*field == value);
                m_formats[i].*field = value;
            }
        }
        if (changed) {
            ++changeCount;
            if (giveHints)
                setChangeHint(m_start, m_length, m_text.mid(m_start, m_length));
            notifyChange();
        }
    }

    void moved()
    {
        if (m_start == m_lastStart && m_length == m_lastLength)
            return;
        m_lastStart = m_start;
        m_lastLength = m_length;
        ++selChangeCount;
        notifySelChange();
    }

    Format m_base;
    QString m_text;
    QList<Format> m_formats; // one per character of m_text
    std::optional<Format> m_pending; // the caret's format for what is typed next
    int m_start = 0;
    int m_length = 0;
    int m_lastStart = 0;
    int m_lastLength = 0;
    bool m_locked = false;
    bool m_hidden = false;
};

} // namespace qm
