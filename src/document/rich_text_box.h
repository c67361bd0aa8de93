#pragma once
// The rich-text control of the list window: a view over a RichTextDocument.
// It lays out only the paragraphs it shows (QPlainTextEdit's document
// layout, which keeps every character format), mirrors the document's
// selection, lock and highlight, and hands what the user types, pastes or
// drops to the document. The text, its positions, its formats and its files
// are the document's.

#include "document/rich_text_document.h"

#include <QPalette>
#include <QPlainTextEdit>

#include <memory>

namespace qm {

class RichTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    // A view over its own new document.
    explicit RichTextBox(QWidget *parent = nullptr);
    // A view over document, which must outlive the view or tell it
    // (aboutToBeDestroyed) before it goes.
    explicit RichTextBox(RichTextDocument &document, QWidget *parent = nullptr);
    ~RichTextBox() override;

    RichTextDocument &content() { return *m_document; }
    const RichTextDocument &content() const { return *m_document; }

    // The control's properties, as its document has them.
    QString text() const { return m_document->text(); }
    int textLength() const { return m_document->textLength(); }
    int selStart() const { return m_document->selStart(); }
    void setSelStart(int position) { m_document->setSelStart(position); }
    int selLength() const { return m_document->selLength(); }
    void setSelLength(int length) { m_document->setSelLength(length); }
    QString selText() const { return m_document->selText(); }
    void setSelText(const QString &text) { m_document->setSelText(text); }
    bool isLocked() const { return m_document->isLocked(); }
    void setLocked(bool locked) { m_document->setLocked(locked); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    void changeEvent(QEvent *event) override;
    // The selection as it leaves for other programs (drag, the X11 selection).
    QMimeData *createMimeDataFromSelection() const override;

private:
    void attach(RichTextDocument &document);
    void detach();
    void showDocumentCursor();
    void viewCursorMoved();
    void applyLock(bool locked);
    void applyHiddenSelection(bool hidden);
    void applyLongRuns(bool on);

    std::unique_ptr<RichTextDocument> m_ownDocument;
    RichTextDocument *m_document = nullptr;
    QList<QMetaObject::Connection> m_connections;
    bool m_showingDocumentCursor = false;
    bool m_applyingPalette = false;
    QPalette m_shownPalette;
};

} // namespace qm
