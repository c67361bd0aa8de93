#include "document/rich_text_document.h"

#include "document/line_breaks.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QAbstractTextDocumentLayout>
#include <QSet>
#include <QTextBlock>
#include <QTextDocumentFragment>

#include <cmath>
#include <new>

namespace qm {

namespace {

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

RichTextDocument::RichTextDocument(QObject *parent) : QObject(parent), m_cursor(&m_doc)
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
        if (inserted.size() > kCheckedCharacters) {
            const qint64 lines = inserted.count(u'\n');
            if (!fitsInMemory(storageNow(), {inserted.size(), lines, 2 * lines + 2},
                              memory::recordedChange(inserted.size() + lines))) {
                tellOutOfMemory();
                return;
            }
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
    const StepsEnd end = insertTextInSteps(cursor, inserted, replacing, wasEmpty);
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
                                                               bool replacing, bool wasEmpty)
{
    const qsizetype total = inserted.size();
    const qint64 lines = inserted.count(u'\n');
    // Its end needs the change's copies once it is complete, or, taken back
    // out of a document with other text, the compaction of the buffer.
    const qint64 finish = std::max(memory::recordedChange(total + lines),
                                   wasEmpty ? 0 : bufferAfter(total) * memory::kBytesPerCharacter);
    // The fragments counted once; every line adds at most two, every step
    // two more where it splits the text it goes into.
    memory::TextStorage now = storageNow();
    qint64 linesDone = 0;
    const auto restFits = [&](qsizetype done) {
        now.characters = m_doc.characterCount();
        now.paragraphs = m_doc.blockCount();
        const qint64 linesLeft = lines - linesDone;
        return fitsInMemory(now, {total - done, linesLeft, 2 * linesLeft + 2}, finish);
    };
    try {
        if (!restFits(0))
            return StepsEnd::OutOfMemory;
        if (replacing) {
            const EditBlock block(cursor);
            cursor.removeSelectedText();
        }
        qsizetype done = 0;
        while (done < total) {
            qsizetype n = std::min<qsizetype>(kStepCharacters, total - done);
            if (done + n < total && inserted.at(done + n - 1).isHighSurrogate())
                --n;
            const QString step = inserted.mid(done, n);
            const qint64 stepLines = step.count(u'\n');
            {
                const EditBlock block(cursor);
                cursor.insertText(step);
            }
            done += n;
            linesDone += stepLines;
            now.fragments += 2 * stepLines + 2;
            if (done < total && m_stepReport && !m_stepReport(StepKind::Insert, done, total))
                return StepsEnd::Cancelled;
            // The next step is begun only when the rest fits.
            if (done < total && !restFits(done))
                return StepsEnd::OutOfMemory;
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
            m_removedSinceClear = 0;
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
    m_removedSinceClear += std::max(0, removed);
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

// ---- memory ----

memory::TextStorage RichTextDocument::storageNow() const
{
    if (m_fragments.revision != m_contentRevision) {
        qint64 count = 0;
        for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
            ++count; // the paragraph break, a fragment of its own
            for (auto it = block.begin(); !it.atEnd(); ++it)
                ++count;
        }
        m_fragments = {m_contentRevision, count};
    }
    return {m_doc.characterCount(), m_doc.blockCount(), m_fragments.count};
}

qint64 RichTextDocument::bufferAfter(qint64 added) const
{
    return m_doc.characterCount() + m_removedSinceClear + added;
}

bool RichTextDocument::fitsInMemory(const memory::TextStorage &rest, qint64 finish) const
{
    return fitsInMemory(storageNow(), rest, finish);
}

bool RichTextDocument::fitsInMemory(const memory::TextStorage &now, const memory::TextStorage &rest,
                                    qint64 finish) const
{
    if (!m_memory)
        return true;
    const qint64 need = memory::storageGrowth(now, m_removedSinceClear, rest) + finish;
    return memory::fits(m_memory->headroom(), need);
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

RichTextDocument::StepsEnd RichTextDocument::replaceContent(const RtfDocument &source)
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
    return StepsEnd::Complete;
}

void RichTextDocument::setRtfDocument(const RtfDocument &source)
{
    try {
        replaceContent(source);
    } catch (const std::bad_alloc &) {
        tellOutOfMemory();
    }
}

RichTextDocument::StepsEnd RichTextDocument::replaceInSteps(const RtfDocument &source,
                                                            const std::vector<QTextCharFormat> &formats,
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
    const StepsEnd end = appendInSteps(source, formats, hadContent, plainRemoved);
    if (end != StepsEnd::Complete) {
        const bool removed = removeAppended(hadContent, oldEnd);
        endBulk();
        restoreCaret(caret, !hadContent);
        setLongRuns(longRunsBefore);
        reportEnd(StepKind::Load, source.text().size());
        if (end == StepsEnd::OutOfMemory || !removed)
            tellOutOfMemory();
        return end;
    }
    if (hadContent)
        removeOldContent(oldEnd);
    reportEnd(StepKind::Load, source.text().size());
    endCompleteSteps(QTextCursor(&m_doc), [&] { return DocumentChange{0, 0, plainRemoved, source.plainText()}; });
    return StepsEnd::Complete;
}

RichTextDocument::StepsEnd RichTextDocument::appendInSteps(const RtfDocument &source,
                                                           const std::vector<QTextCharFormat> &formats, bool hadContent,
                                                           qint64 oldPlain)
{
    const QTextBlockFormat blockFormat;
    const QTextCharFormat breakFormat;
    bool complete = true;
    bool outOfMemory = false;

    // What it adds: every paragraph a break and a fragment for it, and a
    // fragment for every piece (at most one a paragraph and one a run).
    const qint64 paragraphs = source.paragraphCount();
    const qint64 pieces = paragraphs + source.runCount();
    const qint64 characters = source.text().size() + paragraphs;
    // Its end: the change's copies, and with old text to remove, the
    // compaction of the buffer that held both and the history's copy of
    // the old text (taking it back compacts the same buffer, for less).
    qint64 finish = memory::recordedChange(source.text().size() + 2 * (paragraphs - 1));
    if (hadContent)
        finish += bufferAfter(characters) * memory::kBytesPerCharacter + oldPlain * memory::kBytesPerCharacter;
    memory::TextStorage now = storageNow();
    qint64 paragraphsDone = 0;
    qint64 piecesDone = 0;
    qint64 charactersDone = 0;
    const auto restFits = [&] {
        now.characters = m_doc.characterCount();
        now.paragraphs = m_doc.blockCount();
        const qint64 paragraphsLeft = paragraphs - paragraphsDone;
        return fitsInMemory(now, {characters - charactersDone, paragraphsLeft, paragraphsLeft + pieces - piecesDone},
                            finish);
    };
    if (!restFits())
        return StepsEnd::OutOfMemory;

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
                if (complete && paragraph > 0) {
                    cursor.insertBlock(blockFormat, breakFormat);
                    ++paragraphsDone;
                    ++charactersDone;
                    ++now.fragments;
                }
            },
            [&](QStringView text, int format) {
                if (!complete)
                    return;
                insertPiece(cursor, text, formats[size_t(format)]);
                done += text.size();
                charactersDone += text.size();
                ++piecesDone;
                ++now.fragments;
                sinceReport += text.size();
                if (sinceReport >= kStepCharacters && done < total) {
                    sinceReport = 0;
                    cursor.endEditBlock();
                    blockOpen = false;
                    // The next step is begun only when the rest fits, as
                    // the report (which may paint) has left the memory.
                    complete = reportLoadStep(done, total);
                    outOfMemory = complete && !restFits();
                    complete = complete && !outOfMemory;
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
    if (outOfMemory)
        return StepsEnd::OutOfMemory;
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
            m_removedSinceClear = 0;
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

// ---- content ----

QString RichTextDocument::defaultFontName() const
{
    return m_doc.defaultFont().family();
}

bool RichTextDocument::forEachParagraph(const ParagraphVisit &visit) const
{
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        if (!visit(block.text()))
            return false;
    }
    return true;
}

void RichTextDocument::forEachFormat(const FormatVisit &visit) const
{
    const QFont base = m_doc.defaultFont();
    // When every character format the document has ever made looks alike
    // (a list as the program writes it), that look is the one its runs use,
    // if it has any text: no walk over the paragraphs.
    {
        const QList<QTextFormat> all = m_doc.allFormats();
        std::optional<RunFormat> look;
        bool alike = true;
        for (const QTextFormat &format : all) {
            if (!format.isCharFormat())
                continue;
            const RunFormat mine = rtfFormatOf(format.toCharFormat(), base);
            if (!look)
                look = mine;
            else if (*look != mine) {
                alike = false;
                break;
            }
        }
        if (alike) {
            if (look && m_doc.characterCount() > m_doc.blockCount()) {
                for (qsizetype key = 0; key < all.size(); ++key) {
                    if (all.at(key).isCharFormat())
                        visit(int(key), *look);
                }
            }
            return;
        }
    }
    // Otherwise each format is looked at once, in the order of the text.
    QSet<int> seen;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int key = fragment.charFormatIndex();
            if (!seen.contains(key)) {
                seen.insert(key);
                visit(key, rtfFormatOf(fragment.charFormat(), base));
            }
        }
    }
}

bool RichTextDocument::forEachRun(const ParagraphStart &paragraph, const RunVisit &run) const
{
    const QFont base = m_doc.defaultFont();
    QHash<int, RunFormat> formats;
    qsizetype index = 0;
    for (QTextBlock block = m_doc.begin(); block.isValid(); block = block.next(), ++index) {
        if (!paragraph(index))
            return false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int key = fragment.charFormatIndex();
            auto format = formats.constFind(key);
            if (format == formats.constEnd())
                format = formats.insert(key, rtfFormatOf(fragment.charFormat(), base));
            if (!run(fragment.text(), key, *format))
                return false;
        }
    }
    return true;
}

// ---- loading ----

qint64 RichTextDocument::replacedLength() const
{
    return textLength();
}

int RichTextDocument::plainTextHalfPoints() const
{
    return int(std::lround(m_doc.defaultFont().pointSizeF() * 2));
}

bool RichTextDocument::reportLoading(qint64 done, qint64 total)
{
    return !m_stepReport || m_stepReport(StepKind::Load, done, total);
}

DocumentLoadTarget::LoadEnd RichTextDocument::replaceWithLoaded(const RtfDocument &model, const Progress &progress)
{
    m_loadShare = progress;
    StepsEnd end = StepsEnd::OutOfMemory;
    try {
        end = replaceContent(model);
    } catch (...) {
        m_loadShare.reset();
        throw;
    }
    m_loadShare.reset();
    switch (end) {
    case StepsEnd::Complete: return LoadEnd::Complete;
    case StepsEnd::Cancelled: return LoadEnd::Cancelled;
    case StepsEnd::OutOfMemory: break;
    }
    return LoadEnd::OutOfMemory;
}

void RichTextDocument::loadEnded()
{
    reportEnd(StepKind::Load, 1);
}

void RichTextDocument::tell(const QString &notice)
{
    if (m_notice)
        m_notice(notice);
}

} // namespace qm
