#include "document/rich_text_document.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"
#include "shell/error_numbers.h"
#include "shell/text_bytes.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <cmath>
#include <new>

namespace qm {

namespace {

constexpr char16_t kParagraphSeparator = 0x2029;
constexpr char16_t kLineSeparator = 0x2028;

// Text handed to the document: every CR LF, CR, LF or separator becomes the
// one line feed that QTextCursor turns into a paragraph break.
QString normalizedBreaks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c == u'\r') {
            if (i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            out += u'\n';
        } else if (c == kLineSeparator || c == kParagraphSeparator) {
            out += u'\n';
        } else {
            out += QChar(c);
        }
    }
    return out;
}

// The document's separators as CR LF.
QString withCrLf(const QString &raw, qsizetype breaks)
{
    QString out;
    out.reserve(raw.size() + breaks);
    qsizetype start = 0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char16_t c = raw.at(i).unicode();
        if (c == kParagraphSeparator || c == kLineSeparator || c == u'\n') {
            out.append(QStringView(raw).sliced(start, i - start));
            out += QLatin1String("\r\n");
            start = i + 1;
        }
    }
    out.append(QStringView(raw).sliced(start));
    return out;
}

QString familyOf(const QTextCharFormat &format, const QFont &fallback)
{
    const QVariant families = format.property(QTextFormat::FontFamilies);
    if (families.isValid()) {
        const QStringList list = families.toStringList();
        if (!list.isEmpty() && !list.first().isEmpty())
            return list.first();
    }
    return fallback.family();
}

// What a piece of text looks like, each attribute taken from the text's
// format where it sets one and from the document's font where it does not.
// The selection's getters and the RTF model read the same attributes.
struct TextAttributes
{
    QString family;
    double points = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    std::optional<std::uint32_t> color; // empty: the automatic colour
};

TextAttributes attributesOf(const QTextCharFormat &f, const QFont &base)
{
    TextAttributes a;
    a.family = familyOf(f, base);
    a.points = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize() : base.pointSizeF();
    a.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold : base.bold();
    a.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : base.italic();
    a.underline = f.hasProperty(QTextFormat::TextUnderlineStyle) || f.hasProperty(QTextFormat::FontUnderline)
                      ? f.fontUnderline()
                      : base.underline();
    a.strikethrough = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : base.strikeOut();
    if (f.foreground().style() != Qt::NoBrush)
        a.color = f.foreground().color().rgb() & 0xFFFFFFu;
    return a;
}

// A run's format in the model; the document's own family is no font name.
RtfCharFormat rtfFormatOf(const QTextCharFormat &f, const QFont &base)
{
    const TextAttributes a = attributesOf(f, base);
    RtfCharFormat format;
    format.fontName = a.family == base.family() ? QString() : a.family;
    format.halfPoints = a.points > 0 ? int(std::lround(a.points * 2)) : 24;
    format.bold = a.bold;
    format.italic = a.italic;
    format.underline = a.underline;
    format.strikethrough = a.strikethrough;
    format.color = a.color;
    return format;
}

} // namespace

namespace {

// The layout of a document that no view shows: it lays nothing out, and it
// is there because the document reports changes of content only to a layout.
class UnshownLayout : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
    void draw(QPainter *, const PaintContext &) override {}
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }
    void documentChanged(int, int, int) override {}
};

} // namespace

RichTextDocument::RichTextDocument(DocumentFiles *files, QObject *parent)
    : QObject(parent)
    , m_files(files)
    , m_cursor(&m_doc)
{
    // No undo history in the QTextDocument: it would step through its own
    // positions, not the CR LF plain text that every position here counts in.
    m_doc.setUndoRedoEnabled(false);
    setLayout(new UnshownLayout(&m_doc));
    connect(&m_doc, &QTextDocument::contentsChange, this, &RichTextDocument::onContentsChange);
    connect(&m_doc, &QTextDocument::contentsChanged, this, &RichTextDocument::onContentsChanged);
}

RichTextDocument::~RichTextDocument()
{
    emit aboutToBeDestroyed();
}

void RichTextDocument::setLayout(QAbstractTextDocumentLayout *layout)
{
    // Setting a layout reports the whole content as changed; it is not.
    m_relayout = true;
    m_doc.setDocumentLayout(layout);
    m_relayout = false;
}

void RichTextDocument::setDefaultFont(const QFont &font)
{
    m_doc.setDefaultFont(font);
}

void RichTextDocument::setCursor(const QTextCursor &cursor)
{
    m_cursor = cursor;
    emit cursorSet();
    onCursorMoved();
}

namespace {

// Whether the text holds more than limit characters in a row without a blank
// or a line break.
bool holdsLongRun(QStringView text, int limit)
{
    int run = 0;
    for (QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else if (++run > limit) {
            return true;
        }
    }
    return false;
}

} // namespace

void RichTextDocument::setLongRuns(bool on)
{
    if (on == m_longRuns)
        return;
    m_longRuns = on;
    emit longRunsChanged(on);
}

void RichTextDocument::noteRuns(QStringView text)
{
    if (!m_longRuns && text.size() > kLongRun && holdsLongRun(text, kLongRun))
        setLongRuns(true);
}

void RichTextDocument::noteRunsAround(int position)
{
    if (m_longRuns)
        return;
    const QTextBlock block = m_doc.findBlock(position);
    if (block.isValid() && block.length() > kLongRun)
        noteRuns(block.text());
}

void RichTextDocument::followViewCursor(const QTextCursor &viewCursor)
{
    if (viewCursor.document() != &m_doc)
        return;
    m_cursor = viewCursor;
    onCursorMoved();
}

// ---- positions ----

int RichTextDocument::plainPosition(int documentPosition) const
{
    // The cached position was in range for this content, so an equal one
    // needs no clamping (and no characterCount(), which walks the document).
    if (m_mapped.revision == m_contentRevision && m_mapped.document == documentPosition)
        return m_mapped.plain;
    const QTextDocument *doc = &m_doc;
    const int last = doc->characterCount() - 1;
    const int p = std::clamp(documentPosition, 0, std::max(0, last));
    if (m_mapped.revision == m_contentRevision && m_mapped.document == p)
        return m_mapped.plain;
    // Every paragraph break before p counts one character more.
    const int plain = p + doc->findBlock(p).blockNumber();
    m_mapped = {m_contentRevision, p, plain};
    return plain;
}

int RichTextDocument::documentPosition(int plain, bool roundUp) const
{
    const QTextDocument *doc = &m_doc;
    if (plain <= 0)
        return 0;
    if (plain >= textLength())
        return doc->characterCount() - 1;
    // The last block whose plain start (position + number) is at or before
    // the position; block positions grow with their number.
    int lo = 0;
    int hi = doc->blockCount() - 1;
    while (lo < hi) {
        const int mid = lo + (hi - lo + 1) / 2;
        if (doc->findBlockByNumber(mid).position() + mid <= plain)
            lo = mid;
        else
            hi = mid - 1;
    }
    const QTextBlock block = doc->findBlockByNumber(lo);
    const int offset = plain - (block.position() + lo);
    const int textLength = block.length() - 1;
    if (offset <= textLength)
        return block.position() + offset;
    // Between the CR and the LF of a break.
    return roundUp ? block.position() + block.length() : block.position() + textLength;
}

// ---- text and selection ----

QString RichTextDocument::text() const
{
    return withCrLf(m_doc.toRawText(), m_doc.blockCount());
}

int RichTextDocument::textLength() const
{
    // The document sums its fragments on every characterCount(), a walk
    // that grows with the document; the change handler has the count already.
    if (m_length.revision == m_contentRevision)
        return m_length.plain;
    const QTextDocument *doc = &m_doc;
    m_length = {m_contentRevision, (doc->characterCount() - 1) + (doc->blockCount() - 1)};
    return m_length.plain;
}

int RichTextDocument::selStart() const
{
    return plainPosition(m_cursor.selectionStart());
}

void RichTextDocument::setSelStart(int position)
{
    QTextCursor cursor = m_cursor;
    cursor.setPosition(documentPosition(position));
    setCursor(cursor);
}

int RichTextDocument::selLength() const
{
    const QTextCursor cursor = m_cursor;
    return plainPosition(cursor.selectionEnd()) - plainPosition(cursor.selectionStart());
}

void RichTextDocument::setSelLength(int length)
{
    QTextCursor cursor = m_cursor;
    const int start = cursor.selectionStart();
    const int end = documentPosition(plainPosition(start) + std::max(0, length), true);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setCursor(cursor);
}

QString RichTextDocument::selText() const
{
    const QString selected = m_cursor.selectedText();
    return withCrLf(selected, selected.count(QChar(kParagraphSeparator)));
}

void RichTextDocument::setSelText(const QString &text)
{
    // Nothing replaced by nothing is no change, and reports none.
    if (text.isEmpty() && !m_cursor.hasSelection())
        return;
    try {
        // Views learn of a long run before they lay it out.
        const QString inserted = normalizedBreaks(text);
        noteRuns(inserted);
        noteRunsAround(m_cursor.selectionStart());
        if (inserted.size() > kStepCharacters) {
            insertInSteps(inserted);
            return;
        }
        QTextCursor cursor = m_cursor;
        // One edit block: removing the selection and inserting are one
        // change, reported once the caret stands after the inserted text.
        beginOwnEdit();
        cursor.beginEditBlock();
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        cursor.insertText(inserted);
        cursor.endEditBlock();
        setCursor(cursor);
        endOwnEdit();
    } catch (const std::bad_alloc &) {
        // Only the copy with normalised breaks is made before the document
        // changes; a large text goes in by steps, each of which is undone.
        tellOutOfMemory();
    }
}

void RichTextDocument::tellOutOfMemory()
{
    if (m_notice)
        m_notice(str(sid::DocumentOutOfMemory));
}

namespace {

// An edit block that closes however its scope is left.
class EditBlock
{
public:
    explicit EditBlock(QTextCursor &cursor) : m_cursor(cursor) { m_cursor.beginEditBlock(); }
    ~EditBlock() { m_cursor.endEditBlock(); }
    EditBlock(const EditBlock &) = delete;
    EditBlock &operator=(const EditBlock &) = delete;

private:
    QTextCursor &m_cursor;
};

} // namespace

void RichTextDocument::reportEnd(StepKind kind, qint64 total)
{
    // The last report says the work is over, whichever way it ended.
    if (m_stepReport)
        m_stepReport(kind, std::max<qint64>(total, 1), std::max<qint64>(total, 1));
}

void RichTextDocument::endBulk()
{
    m_bulk = false;
    m_ownEdit = false;
    m_changedDuringOwnEdit = false;
    m_rawChanges = 0;
    m_pendingHint.reset();
}

void RichTextDocument::insertInSteps(const QString &inserted)
{
    const int plainStart = selStart();
    const int plainRemoved = selLength();
    const CaretBefore caret = caretBefore();
    QTextCursor cursor = m_cursor;
    const int start = cursor.selectionStart();
    // What the text replaces, with its formats, in case the user cancels.
    const QTextDocumentFragment replaced = cursor.selection();
    const bool replacing = cursor.hasSelection();
    const bool wasEmpty = m_doc.characterCount() <= 1;

    beginOwnEdit();
    m_bulk = true;
    const StepsEnd end = insertTextInSteps(cursor, inserted, replacing);
    if (end != StepsEnd::Complete) {
        // Back to the text and selection as they were: no change to report.
        const bool takenBack = takeBackInsertion(start, cursor.position(), wasEmpty, replacing ? &replaced : nullptr);
        endBulk();
        restoreCaret(caret, wasEmpty);
        if (m_doc.characterCount() <= 1)
            setLongRuns(false);
        reportEnd(StepKind::Insert, inserted.size());
        if (end == StepsEnd::OutOfMemory || !takenBack)
            tellOutOfMemory();
        return;
    }
    reportEnd(StepKind::Insert, inserted.size());
    endCompleteSteps(cursor, [&] {
        return DocumentChange{0, plainStart, plainRemoved, withCrLf(inserted, inserted.count(u'\n'))};
    });
}

RichTextDocument::CaretBefore RichTextDocument::caretBefore() const
{
    return CaretBefore{m_cursor.anchor(), m_cursor.position(), m_cursor.charFormat()};
}

void RichTextDocument::restoreCaret(const CaretBefore &caret, bool withTyping)
{
    QTextCursor restored(&m_doc);
    restored.setPosition(std::min(caret.anchor, m_doc.characterCount() - 1));
    restored.setPosition(std::min(caret.position, m_doc.characterCount() - 1), QTextCursor::KeepAnchor);
    if (withTyping)
        restored.setCharFormat(caret.typing);
    setCursor(restored);
}

template <typename MakeHint>
void RichTextDocument::endCompleteSteps(const QTextCursor &caret, MakeHint makeHint)
{
    m_bulk = false;
    m_rawChanges = 1;
    try {
        m_pendingHint = makeHint();
    } catch (const std::bad_alloc &) {
        m_rawChanges = 2; // no hint: the change is found by comparing texts
    }
    setCursor(caret);
    endOwnEdit();
}

RichTextDocument::StepsEnd RichTextDocument::insertTextInSteps(QTextCursor &cursor, const QString &inserted,
                                                               bool replacing)
{
    try {
        if (replacing) {
            const EditBlock block(cursor);
            cursor.removeSelectedText();
        }
        const qsizetype total = inserted.size();
        qsizetype done = 0;
        while (done < total) {
            qsizetype n = std::min<qsizetype>(kStepCharacters, total - done);
            if (done + n < total && inserted.at(done + n - 1).isHighSurrogate())
                --n;
            {
                const EditBlock block(cursor);
                cursor.insertText(inserted.mid(done, n));
            }
            done += n;
            if (done < total && m_stepReport && !m_stepReport(StepKind::Insert, done, total))
                return StepsEnd::Cancelled;
        }
    } catch (const std::bad_alloc &) {
        return StepsEnd::OutOfMemory;
    }
    return StepsEnd::Complete;
}

bool RichTextDocument::takeBackInsertion(int start, int end, bool wasEmpty, const QTextDocumentFragment *replaced)
{
    try {
        if (wasEmpty) {
            // Much faster than removing a million paragraphs one by one.
            m_doc.clear();
        } else {
            QTextCursor back(&m_doc);
            back.setPosition(start);
            back.setPosition(end, QTextCursor::KeepAnchor);
            const EditBlock block(back);
            back.removeSelectedText();
            if (replaced)
                back.insertFragment(*replaced);
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void RichTextDocument::beginOwnEdit()
{
    m_ownEdit = true;
    m_changedDuringOwnEdit = false;
}

void RichTextDocument::endOwnEdit()
{
    m_ownEdit = false;
    if (m_changedDuringOwnEdit) {
        m_changedDuringOwnEdit = false;
        onContentsChanged();
    } else {
        onCursorMoved();
    }
}

// ---- selection font ----

template <typename T, typename Extract>
std::optional<T> RichTextDocument::uniform(Extract extract) const
{
    const QTextCursor cursor = m_cursor;
    if (!cursor.hasSelection())
        return extract(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<T> value;
    bool seen = false;
    for (QTextBlock block = m_doc.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            const T v = extract(fragment.charFormat());
            if (!seen) {
                value = v;
                seen = true;
            } else if (*value != v) {
                return std::nullopt;
            }
        }
    }
    if (!seen) // only paragraph breaks selected
        return extract(cursor.charFormat());
    return value;
}

void RichTextDocument::mergeFormat(const QTextCharFormat &format)
{
    // As a text control merges: into the selection (a change of content),
    // or with nothing selected into what is typed next.
    m_cursor.mergeCharFormat(format);
    emit cursorSet();
}

std::optional<QString> RichTextDocument::selFontName() const
{
    const QFont base = m_doc.defaultFont();
    return uniform<QString>([&](const QTextCharFormat &f) { return attributesOf(f, base).family; });
}

void RichTextDocument::setSelFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    mergeFormat(format);
}

std::optional<double> RichTextDocument::selFontSize() const
{
    const QFont base = m_doc.defaultFont();
    return uniform<double>([&](const QTextCharFormat &f) { return attributesOf(f, base).points; });
}

void RichTextDocument::setSelFontSize(double points)
{
    if (!(points > 0) || !std::isfinite(points))
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

std::optional<bool> RichTextDocument::selBold() const
{
    const QFont base = m_doc.defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).bold; });
}

void RichTextDocument::setSelBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

std::optional<bool> RichTextDocument::selItalic() const
{
    const QFont base = m_doc.defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).italic; });
}

void RichTextDocument::setSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeFormat(format);
}

std::optional<bool> RichTextDocument::selUnderline() const
{
    const QFont base = m_doc.defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).underline; });
}

void RichTextDocument::setSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeFormat(format);
}

std::optional<bool> RichTextDocument::selStrikethrough() const
{
    const QFont base = m_doc.defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).strikethrough; });
}

void RichTextDocument::setSelStrikethrough(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    mergeFormat(format);
}

std::optional<std::uint32_t> RichTextDocument::selColor() const
{
    const QFont base = m_doc.defaultFont();
    const std::uint32_t text = m_automaticColor;
    return uniform<std::uint32_t>([&](const QTextCharFormat &f) { return attributesOf(f, base).color.value_or(text); });
}

void RichTextDocument::setSelColor(std::uint32_t rgb)
{
    QTextCharFormat format;
    format.setForeground(QColor(QRgb(0xFF000000u | (rgb & 0xFFFFFFu))));
    mergeFormat(format);
}

// ---- locked, highlight ----

void RichTextDocument::setLocked(bool locked)
{
    if (locked == m_locked)
        return;
    m_locked = locked;
    emit lockedChanged(locked);
}

void RichTextDocument::hideSelection(bool hide)
{
    if (hide == m_selectionHidden)
        return;
    m_selectionHidden = hide;
    emit selectionHiddenChanged(hide);
}

// ---- events ----

// The document reports changes in its own positions, where a paragraph break
// is one character; the hint counts CR LF as two. The blocks that went away
// tell how many breaks the removed range held.
void RichTextDocument::onContentsChange(int position, int removed, int added)
{
    if (m_relayout)
        return;
    if (m_bulk) {
        // One step of a stepped edit: the counts follow; its runs were
        // looked at before, and its hint is made at its end.
        ++m_rawChanges;
        ++m_contentRevision;
        m_blockCount = m_doc.blockCount();
        m_length = {m_contentRevision, (m_doc.characterCount() - 1) + m_blockCount - 1};
        return;
    }
    if (m_doc.characterCount() <= 1)
        setLongRuns(false);
    else
        noteRunsAround(position);
    ++m_rawChanges;
    ++m_contentRevision;
    const QTextDocument *doc = &m_doc;
    const int blocksBefore = m_blockCount;
    m_blockCount = doc->blockCount();
    // The document counts its closing paragraph mark into some changes
    // (the first insertion into an empty document): that mark is no text.
    const int usable = doc->characterCount() - 1;
    m_length = {m_contentRevision, usable + m_blockCount - 1};
    const int excess = std::max(0, position + added - usable);
    added -= excess;
    removed -= excess;
    if (m_rawChanges > 1 || position < 0 || added < 0 || removed < 0) {
        m_pendingHint.reset();
        return;
    }
    QTextCursor range(const_cast<QTextDocument *>(doc));
    range.setPosition(position);
    range.setPosition(position + added, QTextCursor::KeepAnchor);
    const QString raw = range.selectedText();
    const qsizetype insertedBreaks = raw.count(QChar(kParagraphSeparator));
    const int removedBreaks = int(blocksBefore - m_blockCount + insertedBreaks);
    if (removedBreaks < 0 || removedBreaks > removed) {
        m_pendingHint.reset();
        return;
    }
    const int plainStart = plainPosition(position);
    m_pendingHint = DocumentChange{0, plainStart, removed + removedBreaks, withCrLf(raw, insertedBreaks)};
    // A caret inside or after the inserted text (a keystroke) is mapped from
    // the change's start without another search of the document.
    const int caret = m_cursor.position();
    if (caret >= position && caret <= position + added && !m_cursor.hasSelection()) {
        const int offset = caret - position;
        const int breaks = int(QStringView(raw).left(offset).count(QChar(kParagraphSeparator)));
        m_mapped = {m_contentRevision, caret, plainStart + offset + breaks};
    }
}

void RichTextDocument::onContentsChanged()
{
    if (m_relayout)
        return;
    if (m_ownEdit) {
        m_changedDuringOwnEdit = true;
        return;
    }
    if (m_rawChanges == 1 && m_pendingHint)
        setChangeHint(m_pendingHint->position, m_pendingHint->removed, std::move(m_pendingHint->inserted));
    m_rawChanges = 0;
    m_pendingHint.reset();
    emit changed();
    notifyChange();
    onCursorMoved();
}

void RichTextDocument::onCursorMoved()
{
    if (m_ownEdit)
        return; // reported when the edit is complete
    const int start = selStart();
    const int length = selLength();
    if (start == m_lastSelStart && length == m_lastSelLength)
        return;
    m_lastSelStart = start;
    m_lastSelLength = length;
    emit selChanged();
    notifySelChange();
}

// ---- model ----

RtfDocument RichTextDocument::toRtfDocument() const
{
    RtfDocument out;
    const QFont base = m_doc.defaultFont();
    // The document keeps few distinct formats: map each once.
    QHash<int, RtfCharFormat> formats;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        if (block != m_doc.begin())
            out.newParagraph();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            auto format = formats.constFind(fragment.charFormatIndex());
            if (format == formats.constEnd())
                format = formats.insert(fragment.charFormatIndex(), rtfFormatOf(fragment.charFormat(), base));
            out.append(fragment.text(), *format);
        }
    }
    return out;
}

namespace {

QTextCharFormat textFormatOf(const RtfCharFormat &f)
{
    QTextCharFormat format;
    if (!f.fontName.isEmpty())
        format.setFontFamilies(QStringList{f.fontName});
    format.setFontPointSize(f.halfPoints / 2.0);
    format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic);
    format.setFontUnderline(f.underline);
    format.setFontStrikeOut(f.strikethrough);
    if (f.color)
        format.setForeground(QColor(QRgb(0xFF000000u | *f.color)));
    return format;
}

// A line break inside a paragraph becomes a paragraph break here, so that
// every break of the plain text is one CR LF; the cursor makes each CR LF,
// CR, LF or separator one break in the run's format.
inline void insertPiece(QTextCursor &cursor, QStringView text, const QTextCharFormat &format)
{
    QString piece = text.toString();
    if (piece.contains(QChar(kLineSeparator)))
        piece.replace(QChar(kLineSeparator), QChar(kParagraphSeparator));
    cursor.insertText(piece, format);
}

} // namespace

bool RichTextDocument::replaceContent(const RtfDocument &source)
{
    std::vector<QTextCharFormat> formats;
    formats.reserve(size_t(source.formats().size()));
    for (const RtfCharFormat &f : source.formats())
        formats.push_back(textFormatOf(f));

    // The new text decides how views break its lines, before they see it.
    bool longRuns = false;
    int run = 0;
    source.forEachPiece([&](qsizetype) { run = 0; },
                        [&](QStringView text, int) {
                            for (qsizetype i = 0; i < text.size() && !longRuns; ++i) {
                                run = text[i].isSpace() ? 0 : run + 1;
                                longRuns = run > kLongRun;
                            }
                        });
    const bool longRunsBefore = m_longRuns;
    setLongRuns(longRuns);
    if (source.text().size() > kStepCharacters)
        return replaceInSteps(source, formats, longRunsBefore);

    QTextCursor cursor(&m_doc);
    beginOwnEdit();
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.setBlockCharFormat(QTextCharFormat());
    cursor.setCharFormat(QTextCharFormat());
    // The document's own undo is off (see the constructor) and its layout
    // waits for the end of the edit block, so the load costs what the
    // document's piece table costs per paragraph.
    const QTextBlockFormat blockFormat;
    const QTextCharFormat breakFormat;
    source.forEachPiece(
        [&](qsizetype paragraph) {
            if (paragraph > 0)
                cursor.insertBlock(blockFormat, breakFormat);
        },
        [&](QStringView text, int format) {
            insertPiece(cursor, text, formats[size_t(format)]);
        });
    cursor.endEditBlock();
    setCursor(QTextCursor(&m_doc));
    endOwnEdit();
    return true;
}

void RichTextDocument::setRtfDocument(const RtfDocument &source)
{
    try {
        replaceContent(source);
    } catch (const std::bad_alloc &) {
        tellOutOfMemory();
    }
}

bool RichTextDocument::replaceInSteps(const RtfDocument &source, const std::vector<QTextCharFormat> &formats,
                                      bool longRunsBefore)
{
    // The new text goes in after the old one, which goes only once the new
    // text is complete: a cancelled or failed load leaves the old document.
    const int plainRemoved = textLength();
    const CaretBefore caret = caretBefore();
    const bool hadContent = m_doc.characterCount() > 1 || m_doc.blockCount() > 1;
    const int oldEnd = m_doc.characterCount() - 1;

    beginOwnEdit();
    m_bulk = true;
    const StepsEnd end = appendInSteps(source, formats, hadContent);
    if (end != StepsEnd::Complete) {
        const bool removed = removeAppended(hadContent, oldEnd);
        endBulk();
        restoreCaret(caret, !hadContent);
        setLongRuns(longRunsBefore);
        reportEnd(StepKind::Load, source.text().size());
        if (end == StepsEnd::OutOfMemory || !removed)
            tellOutOfMemory();
        return false;
    }
    if (hadContent)
        removeOldContent(oldEnd);
    reportEnd(StepKind::Load, source.text().size());
    endCompleteSteps(QTextCursor(&m_doc), [&] { return DocumentChange{0, 0, plainRemoved, source.plainText()}; });
    return true;
}

RichTextDocument::StepsEnd RichTextDocument::appendInSteps(const RtfDocument &source,
                                                           const std::vector<QTextCharFormat> &formats,
                                                           bool hadContent)
{
    const QTextBlockFormat blockFormat;
    const QTextCharFormat breakFormat;
    bool complete = true;
    QTextCursor cursor(&m_doc);
    cursor.movePosition(QTextCursor::End);
    // The edit block is closed while the step report runs (it may let a
    // view paint); an exception may come with it open or closed.
    bool blockOpen = false;
    try {
        cursor.beginEditBlock();
        blockOpen = true;
        if (hadContent)
            cursor.insertBlock(blockFormat, breakFormat);
        else {
            cursor.setBlockCharFormat(QTextCharFormat());
            cursor.setCharFormat(QTextCharFormat());
        }
        const qsizetype total = source.text().size();
        qsizetype done = 0;
        qsizetype sinceReport = 0;
        source.forEachPiece(
            [&](qsizetype paragraph) {
                if (complete && paragraph > 0)
                    cursor.insertBlock(blockFormat, breakFormat);
            },
            [&](QStringView text, int format) {
                if (!complete)
                    return;
                insertPiece(cursor, text, formats[size_t(format)]);
                done += text.size();
                sinceReport += text.size();
                if (sinceReport >= kStepCharacters && done < total) {
                    sinceReport = 0;
                    cursor.endEditBlock();
                    blockOpen = false;
                    complete = reportLoadStep(done, total);
                    cursor.beginEditBlock();
                    blockOpen = true;
                }
            });
        blockOpen = false;
        cursor.endEditBlock();
    } catch (const std::bad_alloc &) {
        if (blockOpen)
            cursor.endEditBlock();
        return StepsEnd::OutOfMemory;
    }
    return complete ? StepsEnd::Complete : StepsEnd::Cancelled;
}

bool RichTextDocument::reportLoadStep(qint64 done, qint64 total)
{
    // Within a load from a file, putting the text in is only its share.
    const qint64 shown = m_loadShare ? m_loadShare->before + done * m_loadShare->span / total : done;
    return !m_stepReport || m_stepReport(StepKind::Load, shown, m_loadShare ? m_loadShare->whole : total);
}

bool RichTextDocument::removeAppended(bool hadContent, int oldEnd)
{
    try {
        if (hadContent) {
            QTextCursor range(&m_doc);
            range.setPosition(oldEnd);
            range.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
            range.removeSelectedText();
        } else {
            m_doc.clear();
        }
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

void RichTextDocument::removeOldContent(int oldEnd)
{
    // The old text and the break after it; the first paragraph left takes
    // the formats of a new document's.
    QTextCursor range(&m_doc);
    range.setPosition(0);
    range.setPosition(oldEnd + 1, QTextCursor::KeepAnchor);
    range.beginEditBlock();
    range.removeSelectedText();
    range.setBlockFormat(QTextBlockFormat());
    range.setBlockCharFormat(QTextCharFormat());
    range.endEditBlock();
}

// ---- files ----

namespace {

// The file as the reader reads it, a few megabytes at a time: every step is
// reported, and a report that says stop ends the reading.
class ReportingReader : public QIODevice
{
public:
    static constexpr qint64 kStepBytes = 4 << 20;
    ReportingReader(QIODevice &source, std::function<bool(qint64)> report)
        : m_source(source), m_report(std::move(report))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_source.size(); }
    bool seek(qint64 position) override { return QIODevice::seek(position) && m_source.seek(position); }
    bool cancelled() const { return m_cancelled; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // As much as asked for, as a file gives it, in reported steps.
        qint64 got = 0;
        while (got < maxSize && !m_cancelled) {
            const qint64 n = m_source.read(data + got, std::min(maxSize - got, kStepBytes));
            if (n < 0)
                return got > 0 ? got : -1;
            if (n == 0)
                break;
            got += n;
            m_done += n;
            if (m_done - m_reported >= kStepBytes && m_done < size()) {
                m_reported = m_done;
                m_cancelled = !m_report(m_done);
            }
        }
        if (m_cancelled && got == 0)
            return -1;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_source;
    std::function<bool(qint64)> m_report;
    qint64 m_done = 0;
    qint64 m_reported = 0;
    bool m_cancelled = false;
};

} // namespace

Result<LoadedFile> RichTextDocument::loadFile(DocumentFiles &files, const QString &path)
{
    Result<std::unique_ptr<QFileDevice>> opened = files.openForReading(path, kMaxDocumentFileBytes);
    if (!opened)
        return opened.error();
    const std::unique_ptr<QFileDevice> file = std::move(*opened);
    const auto cancelled = [&] {
        return Failure{0, 0, QStringLiteral("The opening of \"%1\" was cancelled.").arg(path)};
    };
    // Refused before it is read when the document it makes cannot fit; only
    // its start is looked at, for the length of its lines.
    if (const std::optional<qint64> available = files.availableMemory();
        available && memoryToOpen(file->size(), file->peek(1 << 16)) > *available) {
        const Failure tooLarge{0, sid::DocumentTooLargeForMemory, {}};
        if (m_notice)
            m_notice(tooLarge.text());
        return tooLarge;
    }
    try {
        // Read through a device that reports the first half of the progress
        // and stops the reading when the user cancels.
        ReportingReader reading(*file, [this, size = std::max<qint64>(1, file->size())](qint64 done) {
            return !m_stepReport || m_stepReport(StepKind::Load, std::min(done, size), 2 * size);
        });
        RtfReader::Result result = RtfReader::read(&reading);
        if (reading.cancelled()) {
            reportEnd(StepKind::Load, 1);
            return cancelled();
        }
        if (file->error() != QFileDevice::NoError) {
            reportEnd(StepKind::Load, 1);
            return Failure{err::PathFileAccess, 0,
                           QStringLiteral("Cannot read \"%1\": %2").arg(path, file->errorString())};
        }
        if (!result.wasRtf) {
            // Text without formatting shows in the document's own font and size.
            const int halfPoints = int(std::lround(m_doc.defaultFont().pointSizeF() * 2));
            result.document.transformFormats([&](RtfCharFormat format) {
                format.halfPoints = halfPoints > 0 ? halfPoints : 24;
                return format;
            });
        }
        // Putting the text in is the second half of the opening's progress.
        const qint64 characters = std::max<qint64>(1, result.document.text().size());
        m_loadShare = LoadShare{characters, characters, 2 * characters};
        const bool replaced = replaceContent(result.document);
        m_loadShare.reset();
        reportEnd(StepKind::Load, 1);
        if (!replaced)
            return cancelled();
        return LoadedFile{result.droppedContent};
    } catch (const std::bad_alloc &) {
        // The reader's model goes with the exception; the document is as it was.
        m_loadShare.reset();
        reportEnd(StepKind::Load, 1);
        tellOutOfMemory();
        return Failure{0, sid::DocumentOutOfMemory, {}};
    }
}

qint64 RichTextDocument::memoryToOpen(qint64 fileSize, const QByteArray &start)
{
    constexpr qint64 perCharacter = 3 * 2;
    constexpr qint64 perParagraph = 450;
    const qint64 breaks = std::max(start.count('\n'), start.count("\\par"));
    const qint64 paragraphs = start.isEmpty() ? 1 : 1 + breaks * fileSize / start.size();
    return fileSize * perCharacter + paragraphs * perParagraph;
}

Result<void> RichTextDocument::saveFile(DocumentFiles &files, const QString &path, SaveMode mode) const
{
    if (mode == SaveMode::RichText) {
        const RtfDocument model = toRtfDocument();
        const QString font = m_doc.defaultFont().family();
        return files.writeAtomically(path, [&](QIODevice &device) { return RtfWriter::write(model, &device, font); });
    }
    // Paragraph by paragraph, about a megabyte at a time.
    return files.writeAtomically(
        path,
        [&](QIODevice &device) {
            QByteArray out;
            bool ok = true;
            for (QTextBlock block = m_doc.begin(); block.isValid() && ok; block = block.next()) {
                if (block != m_doc.begin())
                    out += "\r\n";
                const QString raw = block.text();
                // A name's bytes that were not UTF-8 go back as they were.
                out += encodeKeepingBytes(withCrLf(raw, raw.count(QChar(kLineSeparator))));
                if (out.size() > (1 << 20)) {
                    ok = device.write(out) == out.size();
                    out.clear();
                }
            }
            return ok && device.write(out) == out.size();
        });
}

// Without files nothing reaches the disk, and the message says no more than
// that the save or the open failed.
Result<void> RichTextDocument::save(const QString &path, SaveFormat format)
{
    if (!m_files)
        return Failure{err::PathFileAccess, 0, {}};
    if (format == SaveFormat::None)
        return Failure{err::BadFileName, 0, {}};
    return saveFile(*m_files, path, format == SaveFormat::PlainText ? SaveMode::PlainText : SaveMode::RichText);
}

Result<LoadedFile> RichTextDocument::load(const QString &path)
{
    if (!m_files)
        return Failure{err::PathFileAccess, 0, {}};
    return loadFile(*m_files, path);
}

SaveTarget RichTextDocument::inspect(const QString &path)
{
    return m_files ? m_files->inspectSaveTarget(path) : SaveTarget{};
}

} // namespace qm
