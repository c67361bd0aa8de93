#pragma once
// The document as the list window's logic sees it: plain text whose line
// breaks are CR LF (two characters), positions counted in that text, the
// selection and its font. The rich-text control implements it; tests use a
// fake. Implementations call notifyChange() after every change of content
// and notifySelChange() after every move of the selection or caret.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace qm {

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

    // Handlers of the change and selection-change events.
    void setChangeHandler(std::function<void()> handler) { m_onChange = std::move(handler); }
    void setSelChangeHandler(std::function<void()> handler) { m_onSelChange = std::move(handler); }

protected:
    void notifyChange() const
    {
        if (m_onChange)
            m_onChange();
    }
    void notifySelChange() const
    {
        if (m_onSelChange)
            m_onSelChange();
    }

private:
    std::function<void()> m_onChange;
    std::function<void()> m_onSelChange;
};

} // namespace qm
