#include "listing/rich_text_box.h"

#include "listing/rtf_reader.h"
#include "listing/rtf_writer.h"
#include "shell/text_bytes.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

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

RichTextBox::RichTextBox(QWidget *parent)
    : QTextEdit(parent)
{
    // No undo history in the control: QTextEdit's would step through its own
    // document, not the CR LF plain text that every position here counts in.
    setUndoRedoEnabled(false);
    setAcceptRichText(false);
    m_shownPalette = palette();
    connect(document(), &QTextDocument::contentsChange, this, &RichTextBox::onContentsChange);
    connect(document(), &QTextDocument::contentsChanged, this, &RichTextBox::onContentsChanged);
    connect(this, &QTextEdit::cursorPositionChanged, this, &RichTextBox::onCursorMoved);
    connect(this, &QTextEdit::selectionChanged, this, &RichTextBox::onCursorMoved);
}

// ---- positions ----

int RichTextBox::plainPosition(int documentPosition) const
{
    // The cached position was in range for this content, so an equal one
    // needs no clamping (and no characterCount(), which walks the document).
    if (m_mapped.revision == m_contentRevision && m_mapped.document == documentPosition)
        return m_mapped.plain;
    const QTextDocument *doc = document();
    const int last = doc->characterCount() - 1;
    const int p = std::clamp(documentPosition, 0, std::max(0, last));
    if (m_mapped.revision == m_contentRevision && m_mapped.document == p)
        return m_mapped.plain;
    // Every paragraph break before p counts one character more.
    const int plain = p + doc->findBlock(p).blockNumber();
    m_mapped = {m_contentRevision, p, plain};
    return plain;
}

int RichTextBox::documentPosition(int plain, bool roundUp) const
{
    const QTextDocument *doc = document();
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

QString RichTextBox::text() const
{
    return withCrLf(document()->toRawText(), document()->blockCount());
}

int RichTextBox::textLength() const
{
    // The document sums its fragments on every characterCount(), a walk
    // that grows with the document; the change handler has the count already.
    if (m_length.revision == m_contentRevision)
        return m_length.plain;
    const QTextDocument *doc = document();
    m_length = {m_contentRevision, (doc->characterCount() - 1) + (doc->blockCount() - 1)};
    return m_length.plain;
}

int RichTextBox::selStart() const
{
    return plainPosition(textCursor().selectionStart());
}

void RichTextBox::setSelStart(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(documentPosition(position));
    setTextCursor(cursor);
}

int RichTextBox::selLength() const
{
    const QTextCursor cursor = textCursor();
    return plainPosition(cursor.selectionEnd()) - plainPosition(cursor.selectionStart());
}

void RichTextBox::setSelLength(int length)
{
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = documentPosition(plainPosition(start) + std::max(0, length), true);
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

QString RichTextBox::selText() const
{
    const QString selected = textCursor().selectedText();
    return withCrLf(selected, selected.count(QChar(kParagraphSeparator)));
}

void RichTextBox::setSelText(const QString &text)
{
    QTextCursor cursor = textCursor();
    // Nothing replaced by nothing is no change, and reports none.
    if (text.isEmpty() && !cursor.hasSelection())
        return;
    // One edit block: removing the selection and inserting are one change,
    // reported once the caret stands after the inserted text.
    beginOwnEdit();
    cursor.beginEditBlock();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    cursor.insertText(normalizedBreaks(text));
    cursor.endEditBlock();
    setTextCursor(cursor);
    endOwnEdit();
}

void RichTextBox::beginOwnEdit()
{
    m_ownEdit = true;
    m_changedDuringOwnEdit = false;
}

void RichTextBox::endOwnEdit()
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
std::optional<T> RichTextBox::uniform(Extract extract) const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return extract(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    std::optional<T> value;
    bool seen = false;
    for (QTextBlock block = document()->findBlock(start); block.isValid() && block.position() < end;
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

void RichTextBox::mergeFormat(const QTextCharFormat &format)
{
    mergeCurrentCharFormat(format);
}

std::optional<QString> RichTextBox::selFontName() const
{
    const QFont base = document()->defaultFont();
    return uniform<QString>([&](const QTextCharFormat &f) { return attributesOf(f, base).family; });
}

void RichTextBox::setSelFontName(const QString &name)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{name});
    mergeFormat(format);
}

std::optional<double> RichTextBox::selFontSize() const
{
    const QFont base = document()->defaultFont();
    return uniform<double>([&](const QTextCharFormat &f) { return attributesOf(f, base).points; });
}

void RichTextBox::setSelFontSize(double points)
{
    if (!(points > 0) || !std::isfinite(points))
        return;
    QTextCharFormat format;
    format.setFontPointSize(points);
    mergeFormat(format);
}

std::optional<bool> RichTextBox::selBold() const
{
    const QFont base = document()->defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).bold; });
}

void RichTextBox::setSelBold(bool on)
{
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    mergeFormat(format);
}

std::optional<bool> RichTextBox::selItalic() const
{
    const QFont base = document()->defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).italic; });
}

void RichTextBox::setSelItalic(bool on)
{
    QTextCharFormat format;
    format.setFontItalic(on);
    mergeFormat(format);
}

std::optional<bool> RichTextBox::selUnderline() const
{
    const QFont base = document()->defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).underline; });
}

void RichTextBox::setSelUnderline(bool on)
{
    QTextCharFormat format;
    format.setFontUnderline(on);
    mergeFormat(format);
}

std::optional<bool> RichTextBox::selStrikethrough() const
{
    const QFont base = document()->defaultFont();
    return uniform<bool>([&](const QTextCharFormat &f) { return attributesOf(f, base).strikethrough; });
}

void RichTextBox::setSelStrikethrough(bool on)
{
    QTextCharFormat format;
    format.setFontStrikeOut(on);
    mergeFormat(format);
}

std::optional<std::uint32_t> RichTextBox::selColor() const
{
    const QFont base = document()->defaultFont();
    const std::uint32_t text = palette().color(QPalette::Text).rgb() & 0xFFFFFFu;
    return uniform<std::uint32_t>([&](const QTextCharFormat &f) { return attributesOf(f, base).color.value_or(text); });
}

void RichTextBox::setSelColor(std::uint32_t rgb)
{
    QTextCharFormat format;
    format.setForeground(QColor(QRgb(0xFF000000u | (rgb & 0xFFFFFFu))));
    mergeFormat(format);
}

// ---- locked, highlight ----

bool RichTextBox::isLocked() const
{
    return isReadOnly();
}

void RichTextBox::setLocked(bool locked)
{
    setReadOnly(locked);
    // Locked still lets the user move the caret and select.
    setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                   : Qt::TextEditorInteraction);
}

void RichTextBox::hideSelection(bool hide)
{
    if (hide == m_selectionHidden)
        return;
    if (hide) {
        m_shownPalette = palette();
        QPalette hidden = m_shownPalette;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            hidden.setColor(group, QPalette::Highlight, m_shownPalette.color(group, QPalette::Base));
            hidden.setColor(group, QPalette::HighlightedText, m_shownPalette.color(group, QPalette::Text));
        }
        setPalette(hidden);
    } else {
        setPalette(m_shownPalette);
    }
    m_selectionHidden = hide;
}

bool RichTextBox::isSelectionHidden() const
{
    return m_selectionHidden;
}

// ---- events ----

// The document reports changes in its own positions, where a paragraph break
// is one character; the hint counts CR LF as two. The blocks that went away
// tell how many breaks the removed range held.
void RichTextBox::onContentsChange(int position, int removed, int added)
{
    ++m_rawChanges;
    ++m_contentRevision;
    const QTextDocument *doc = document();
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
    const int caret = textCursor().position();
    if (caret >= position && caret <= position + added && !textCursor().hasSelection()) {
        const int offset = caret - position;
        const int breaks = int(QStringView(raw).left(offset).count(QChar(kParagraphSeparator)));
        m_mapped = {m_contentRevision, caret, plainStart + offset + breaks};
    }
}

void RichTextBox::onContentsChanged()
{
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

void RichTextBox::onCursorMoved()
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

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // A line break typed with a modifier is a paragraph break like any other,
    // so that every break in the text is one CR LF.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
        if (!isReadOnly()) {
            setSelText(QStringLiteral("\n"));
            ensureCursorVisible();
        }
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // The clipboard and drops give plain text only.
    if (isReadOnly() || !source->hasText())
        return;
    setSelText(source->text());
    ensureCursorVisible();
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // Other programs take text, not the bytes of a name that was not UTF-8.
    QMimeData *data = QTextEdit::createMimeDataFromSelection();
    if (data && data->hasText())
        data->setText(shownText(data->text()));
    if (data && data->hasHtml())
        data->setHtml(shownText(data->html()));
    return data;
}

// ---- model ----

RtfDocument RichTextBox::toRtfDocument() const
{
    RtfDocument out;
    const QFont base = document()->defaultFont();
    // The document keeps few distinct formats: map each once.
    QHash<int, RtfCharFormat> formats;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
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

} // namespace

void RichTextBox::setRtfDocument(const RtfDocument &source)
{
    std::vector<QTextCharFormat> formats;
    formats.reserve(size_t(source.formats().size()));
    for (const RtfCharFormat &f : source.formats())
        formats.push_back(textFormatOf(f));

    QTextCursor cursor(document());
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
            // A line break inside a paragraph becomes a paragraph break here,
            // so that every break of the plain text is one CR LF; the cursor
            // makes each CR LF, CR, LF or separator one break in the run's format.
            QString piece = text.toString();
            if (piece.contains(QChar(kLineSeparator)))
                piece.replace(QChar(kLineSeparator), QChar(kParagraphSeparator));
            cursor.insertText(piece, formats[size_t(format)]);
        });
    cursor.endEditBlock();
    setTextCursor(QTextCursor(document()));
    endOwnEdit();
}

// ---- files ----

bool RichTextBox::loadFile(DocumentFiles &files, const QString &path, QString *error, bool *droppedContent)
{
    const std::unique_ptr<QFileDevice> file = files.openForReading(path, kMaxDocumentFileBytes, error);
    if (!file)
        return false;
    RtfReader::Result result = RtfReader::read(file.get());
    if (file->error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("Cannot read \"%1\": %2").arg(path, file->errorString());
        return false;
    }
    if (!result.wasRtf) {
        // Text without formatting shows in the box's own font and size.
        const int halfPoints = int(std::lround(document()->defaultFont().pointSizeF() * 2));
        result.document.transformFormats([&](RtfCharFormat format) {
            format.halfPoints = halfPoints > 0 ? halfPoints : 24;
            return format;
        });
    }
    setRtfDocument(result.document);
    if (droppedContent)
        *droppedContent = result.droppedContent;
    return true;
}

bool RichTextBox::saveFile(DocumentFiles &files, const QString &path, SaveMode mode, QString *error)
{
    QByteArray bytes;
    if (mode == SaveMode::PlainText)
        bytes = encodeKeepingBytes(text());  // a name's bytes that were not UTF-8 go back as they were
    else
        bytes = RtfWriter::write(toRtfDocument(), document()->defaultFont().family());
    return files.writeAtomically(path, bytes, error);
}

} // namespace qm
