#pragma once
// The rich-text control of the list window: a QTextEdit that presents its
// content as plain text with CR LF line breaks and counts every position that
// way (a paragraph break is two characters), with the selection's font, a
// locked state, a hideable selection highlight, and RTF and plain-text files.

#include "listing/document_buffer.h"
#include "listing/document_files.h"
#include "listing/rtf_document.h"

#include <QPalette>
#include <QTextEdit>

namespace qm {

class RichTextBox : public QTextEdit, public DocumentBuffer
{
    Q_OBJECT

public:
    enum class SaveMode { RichText = 0, PlainText = 1 };

    explicit RichTextBox(QWidget *parent = nullptr);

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

    bool isLocked() const override;
    void setLocked(bool locked) override;

    void hideSelection(bool hide) override;
    bool isSelectionHidden() const override;

    // Replaces the whole content with the file: RTF when it starts like RTF,
    // otherwise its text. One change event. On failure the content stays and
    // *error (when given) says why. The disk is reached through files.
    // Positions are int, and one byte of a file may become two of them (LF to
    // CR LF): a larger file cannot be a document and is refused unread.
    static constexpr qint64 kMaxDocumentFileBytes = 0x7FFFFFFF / 2;
    // *droppedContent (when given): the file held content the box does not keep.
    bool loadFile(DocumentFiles &files, const QString &path, QString *error = nullptr,
                  bool *droppedContent = nullptr);
    // Writes the content as RTF or as UTF-8 plain text with CR LF, replacing
    // the file only once the new one is complete.
    bool saveFile(DocumentFiles &files, const QString &path, SaveMode mode = SaveMode::RichText,
                  QString *error = nullptr);

    // The content as the RTF model and back; setting is one change.
    RtfDocument toRtfDocument() const;
    void setRtfDocument(const RtfDocument &document);

    // Position mapping between the CR LF plain text and the QTextDocument.
    // A plain position inside a CR LF pair goes to the break's start, or
    // with roundUp to the next paragraph.
    int plainPosition(int documentPosition) const;
    int documentPosition(int plainPosition, bool roundUp = false) const;

signals:
    // After every change of content: typed, pasted, set by code or loaded.
    void changed();
    // After every move of the selection or the caret.
    void selChanged();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    // The selection as it leaves for other programs (drag, the X11 selection).
    QMimeData *createMimeDataFromSelection() const override;

private:
    void onContentsChange(int position, int removed, int added);
    void onContentsChanged();
    void onCursorMoved();
    template <typename T, typename Extract>
    std::optional<T> uniform(Extract extract) const;
    void mergeFormat(const QTextCharFormat &format);
    // Edits made here report their change once, after the caret is placed.
    void beginOwnEdit();
    void endOwnEdit();

    int m_lastSelStart = 0;
    int m_lastSelLength = 0;
    bool m_selectionHidden = false;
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
    QPalette m_shownPalette;
};

} // namespace qm
