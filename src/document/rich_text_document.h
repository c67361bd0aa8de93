#pragma once
// The list window's document without its widget: a QTextDocument holding the
// text and its runs of formats, presented as plain text with CR LF line
// breaks and counted that way (a paragraph break is two characters), with one
// selection, the selection's font, a locked state and a hideable highlight.
// It is content only: writers read it (DocumentContent) and a store fills it
// from a file (DocumentLoadTarget); its files are the store's.
// Views (RichTextBox) show it and mirror its selection; it works without one.

#include "document/document_buffer.h"
#include "document/document_content.h"
#include "document/document_load_target.h"
#include "document/memory_headroom.h"
#include "document/memory_need.h"
#include "rtf/rtf_document.h"

#include <QFont>
#include <QObject>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>
#include <vector>

namespace qm {

class RichTextDocument : public QObject, public DocumentBuffer, public DocumentContent, public DocumentLoadTarget
{
    Q_OBJECT

public:
    explicit RichTextDocument(QObject *parent = nullptr);
    ~RichTextDocument() override;

    QString text() const override;
    int textLength() const override;

    int selStart() const override;
    void setSelStart(int position) override;
    int selLength() const override;
    void setSelLength(int length) override;
    QString selText() const override;
    void setSelText(const QString &text) override;

    std::optional<QString> selFontName() const override;
    void setSelFontName(const QString &name) override;
    std::optional<double> selFontSize() const override;
    void setSelFontSize(double points) override;
    std::optional<bool> selBold() const override;
    void setSelBold(bool on) override;
    std::optional<bool> selItalic() const override;
    void setSelItalic(bool on) override;
    std::optional<bool> selUnderline() const override;
    void setSelUnderline(bool on) override;
    std::optional<bool> selStrikethrough() const override;
    void setSelStrikethrough(bool on) override;
    std::optional<std::uint32_t> selColor() const override;
    void setSelColor(std::uint32_t rgb) override;

    bool isLocked() const override { return m_locked; }
    void setLocked(bool locked) override;

    void hideSelection(bool hide) override;
    bool isSelectionHidden() const override { return m_selectionHidden; }

    // The font of text without a font of its own, and the colour that the
    // automatic colour shows in (the view's text colour).
    QFont defaultFont() const { return m_doc.defaultFont(); }
    void setDefaultFont(const QFont &font);
    std::uint32_t automaticColor() const { return m_automaticColor; }
    void setAutomaticColor(std::uint32_t rgb) { m_automaticColor = rgb & 0xFFFFFFu; }

    // Where large loads and insertions learn, before each step, whether it
    // fits; without it they go in unchecked. It must outlive the document.
    void setMemory(const MemoryHeadroom *memory) { m_memory = memory; }

    // DocumentContent: what writers read.
    QString defaultFontName() const override;
    bool forEachParagraph(const ParagraphVisit &visit) const override;
    void forEachFormat(const FormatVisit &visit) const override;
    bool forEachRun(const ParagraphStart &paragraph, const RunVisit &run) const override;

    // DocumentLoadTarget: what an open fills. The progress goes to the step
    // report as a Load, the notices to the notice.
    qint64 replacedLength() const override;
    int plainTextHalfPoints() const override;
    bool reportLoading(qint64 done, qint64 total) override;
    LoadEnd replaceWithLoaded(const RtfDocument &model, const Progress &progress) override;
    void loadEnded() override;
    void tell(const QString &notice) override;

    // The content as the RTF model and back; setting is one change.
    RtfDocument toRtfDocument() const;
    void setRtfDocument(const RtfDocument &document);

    // Position mapping between the CR LF plain text and the QTextDocument.
    // A plain position inside a CR LF pair goes to the break's start, or
    // with roundUp to the next paragraph.
    int plainPosition(int documentPosition) const;
    int documentPosition(int plainPosition, bool roundUp = false) const;

    // The text and its formats, for views, the page formatter and printing.
    const QTextDocument &textDocument() const { return m_doc; }
    // The selection in the QTextDocument's own positions.
    const QTextCursor &cursor() const { return m_cursor; }

    // A run of more than this many characters without a blank (a paragraph
    // of one long name or an encoded blob) is laid out by breaking anywhere:
    // looking for a word boundary in it costs the rest of the run per line.
    static constexpr int kLongRun = 2000;
    // The document holds such a run, or did since it was last replaced or
    // emptied; views then break lines anywhere.
    bool hasLongRuns() const { return m_longRuns; }

    // Large insertions and loads go in by steps of this many characters,
    // each of which can be taken back: a step report may cancel between
    // them, and a step that would not fit in memory is not begun, leaving
    // the document as it was.
    static constexpr qsizetype kStepCharacters = 1 << 19;
    // An insertion of more than this many characters (a paste) is checked
    // against the memory before it goes in, even when it is one step.
    static constexpr qsizetype kCheckedCharacters = 1 << 16;
    // Called between the steps with what is done of the total; false
    // cancels, and the document stays as it was (no change event). Once the
    // work is over, done or not, it is called with done equal to total.
    enum class StepKind { Insert, Load };
    using StepReport = std::function<bool(StepKind kind, qint64 done, qint64 total)>;
    void setStepReport(StepReport report) { m_stepReport = std::move(report); }
    // Tells the user why a load or an insertion did not happen.
    using Notice = std::function<void(const QString &text)>;
    void setNotice(Notice notice) { m_notice = std::move(notice); }

    // ---- for views ----
    // Gives the document the layout a view draws with; the old one goes.
    // No change event: the content stays the same.
    void setLayout(QAbstractTextDocumentLayout *layout);
    QTextDocument &textDocumentForView() { return m_doc; }
    // The view's caret or selection moved (or its typing format changed):
    // the document's selection follows it.
    void followViewCursor(const QTextCursor &viewCursor);

signals:
    // After every change of content: typed, pasted, set by code or loaded.
    void changed();
    // After every move of the selection or the caret.
    void selChanged();
    // The selection was set by code; views show it (and scroll to it).
    void cursorSet();
    void lockedChanged(bool locked);
    void selectionHiddenChanged(bool hidden);
    // hasLongRuns() changed; sent before the text that changes it goes in.
    void longRunsChanged(bool on);
    // Views let go of the QTextDocument before it goes.
    void aboutToBeDestroyed();

private:
    void onContentsChange(int position, int removed, int added);
    void onContentsChanged();
    void onCursorMoved();
    template <typename T, typename Extract>
    std::optional<T> uniform(Extract extract) const;
    void mergeFormat(const QTextCharFormat &format);
    void setCursor(const QTextCursor &cursor);
    // How the steps of an edit ended.
    enum class StepsEnd { Complete, Cancelled, OutOfMemory };
    StepsEnd replaceContent(const RtfDocument &source);

    // ---- stepped edits: a large insertion, a large load ----
    void insertInSteps(const QString &inserted);
    StepsEnd replaceInSteps(const RtfDocument &source, const std::vector<QTextCharFormat> &formats,
                            bool longRunsBefore);
    // The selection and typing format before an edit, to go back to.
    struct CaretBefore
    {
        int anchor = 0;
        int position = 0;
        QTextCharFormat typing;
    };
    CaretBefore caretBefore() const;
    // withTyping: the typing format too (the document was empty).
    void restoreCaret(const CaretBefore &caret, bool withTyping);
    // A stepped edit that went through is one change, its hint made by makeHint.
    template <typename MakeHint>
    void endCompleteSteps(const QTextCursor &caret, MakeHint makeHint);
    StepsEnd insertTextInSteps(QTextCursor &cursor, const QString &inserted, bool replacing, bool wasEmpty);
    // Takes the text between start and end out again, and puts back what it
    // replaced; false when memory ran out on the way.
    bool takeBackInsertion(int start, int end, bool wasEmpty, const QTextDocumentFragment *replaced);
    // The new text after the old, in its paragraphs, reported step by step.
    // oldPlain: the plain length of the text the new one replaces.
    StepsEnd appendInSteps(const RtfDocument &source, const std::vector<QTextCharFormat> &formats, bool hadContent,
                           qint64 oldPlain);
    bool reportLoadStep(qint64 done, qint64 total);
    // After a cancelled load: the new text out again; false when memory ran out.
    bool removeAppended(bool hadContent, int oldEnd);
    void removeOldContent(int oldEnd);
    void endBulk();
    void reportEnd(StepKind kind, qint64 total);
    void tellOutOfMemory();
    // ---- memory ----
    // What Qt's storage holds now (its fragments counted once per content).
    memory::TextStorage storageNow() const;
    // Whether adding `rest` to the storage as it stands, and then `finish`
    // (what the edit's end or its taking back needs), fits.
    bool fitsInMemory(const memory::TextStorage &rest, qint64 finish) const;
    bool fitsInMemory(const memory::TextStorage &now, const memory::TextStorage &rest, qint64 finish) const;
    // The most the text buffer may hold once `added` more characters are in:
    // the live text, what was removed since it was last emptied, the added.
    qint64 bufferAfter(qint64 added) const;
    void setLongRuns(bool on);
    // Notes a long run in text, or in the paragraph around position when it
    // is long enough to hold one.
    void noteRuns(QStringView text);
    void noteRunsAround(int position);
    // Edits made here report their change once, after the caret is placed.
    void beginOwnEdit();
    void endOwnEdit();

    const MemoryHeadroom *m_memory = nullptr;
    QTextDocument m_doc;
    // Characters removed from the storage since it was last emptied: its
    // buffer may still hold them (it is compacted only when nearly full).
    qint64 m_removedSinceClear = 0;
    // The storage's fragments for one state of the content.
    mutable struct
    {
        std::uint64_t revision = ~std::uint64_t(0);
        qint64 count = 0;
    } m_fragments;
    QTextCursor m_cursor;
    bool m_locked = false;
    bool m_selectionHidden = false;
    std::uint32_t m_automaticColor = 0;
    bool m_relayout = false;
    bool m_longRuns = false;
    // Inside a stepped edit: its change is described once, at its end.
    bool m_bulk = false;
    StepReport m_stepReport;
    // The part of an opening's progress that putting the text in takes.
    std::optional<Progress> m_loadShare;
    Notice m_notice;

    int m_lastSelStart = 0;
    int m_lastSelLength = 0;
    bool m_ownEdit = false;
    bool m_changedDuringOwnEdit = false;
    // The change being collected for the next change event: its hint, and
    // how many raw changes it took (more than one gives no hint).
    int m_rawChanges = 0;
    std::optional<DocumentChange> m_pendingHint;
    int m_blockCount = 1;
    // The last position mapped, so that reading the caret after a keystroke
    // costs nothing; valid for one state of the content.
    std::uint64_t m_contentRevision = 0;
    mutable struct
    {
        std::uint64_t revision = ~std::uint64_t(0);
        int document = 0;
        int plain = 0;
    } m_mapped;
    // textLength() for one state of the content.
    mutable struct
    {
        std::uint64_t revision = ~std::uint64_t(0);
        int plain = 0;
    } m_length;
};

} // namespace qm
