#pragma once
// The document as the list window's logic sees it: plain text whose line
// breaks are CR LF (two characters), positions counted in that text, the
// selection and its font. The rich-text control implements it; tests use a
// fake. Implementations call notifyChange() after every change of content
// and notifySelChange() after every move of the selection or caret.
// Before notifyChange() they may describe the change with setChangeHint(), so
// that the undo history can record a keystroke without reading the whole text.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace qm {

// One change of content in CR LF counts: the text after it is the text before
// with `removed` characters at `position` replaced by `inserted`. `serial` is
// the changeSerial() of the change it describes.
struct DocumentChange
{
    std::uint64_t serial = 0;
    int position = 0;
    int removed = 0;
    QString inserted;
};

class DocumentBuffer
{
public:
    virtual ~DocumentBuffer() = default;

    // Plain text with CR LF line breaks, and its length in the same count.
    virtual QString text() const = 0;
    virtual int textLength() const = 0;

    // Setting the start collapses the selection to a caret there; both are
    // clamped into the text.
    virtual int selStart() const = 0;
    virtual void setSelStart(int position) = 0;
    virtual int selLength() const = 0;
    virtual void setSelLength(int length) = 0;
    // Setting replaces the selection (one change); a CR LF pair, a lone CR or
    // a lone LF each become one line break. The caret ends after the text.
    virtual QString selText() const = 0;
    virtual void setSelText(const QString &text) = 0;

    // The selection's font; an empty optional means the selection mixes
    // several values. Setting applies to the selection, or to what is typed
    // next when nothing is selected.
    virtual std::optional<QString> selFontName() const = 0;
    virtual void setSelFontName(const QString &name) = 0;
    virtual std::optional<double> selFontSize() const = 0; // points
    virtual void setSelFontSize(double points) = 0;
    virtual std::optional<bool> selBold() const = 0;
    virtual void setSelBold(bool on) = 0;
    virtual std::optional<bool> selItalic() const = 0;
    virtual void setSelItalic(bool on) = 0;
    virtual std::optional<bool> selUnderline() const = 0;
    virtual void setSelUnderline(bool on) = 0;
    virtual std::optional<bool> selStrikethrough() const = 0;
    virtual void setSelStrikethrough(bool on) = 0;
    virtual std::optional<std::uint32_t> selColor() const = 0; // 0xRRGGBB
    virtual void setSelColor(std::uint32_t rgb) = 0;

    // Locked: the user cannot type, but code can still change the text.
    virtual bool isLocked() const = 0;
    virtual void setLocked(bool locked) = 0;

    // Hides or shows the selection highlight; the selection itself stays.
    virtual void hideSelection(bool hide) = 0;
    virtual bool isSelectionHidden() const = 0;

    // The change being reported, when the implementation can tell it
    // cheaply; read it in the change handler: it is let go after it (a
    // large insertion's text is not kept twice). A hint whose serial is not
    // changeSerial() describes an older change.
    const std::optional<DocumentChange> &lastChange() const { return m_lastChange; }
    // Counts the change events reported so far.
    std::uint64_t changeSerial() const { return m_changeSerial; }

    // Handlers of the change and selection-change events.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    void setSelChangeHandler(std::function<void()> handler) { m_onSelChange = std::move(handler); }

protected:
    // Describes the change that the next notifyChange() reports.
    void setChangeHint(int position, int removed, QString inserted)
    {
        m_lastChange = DocumentChange{m_changeSerial + 1, position, removed, std::move(inserted)};
    }
    void notifyChange()
    {
        ++m_changeSerial;
        if (m_onChange)
            m_onChange();
        if (m_lastChange && m_lastChange->serial == m_changeSerial)
            m_lastChange.reset();
    }
    void notifySelChange() const
    {
        if (m_onSelChange)
            m_onSelChange();
    }

private:
    std::function<void()> m_onChange;
    std::function<void()> m_onSelChange;
    std::optional<DocumentChange> m_lastChange;
    std::uint64_t m_changeSerial = 0;
};

} // namespace qm
