#include "document/rich_text_box.h"

#include "shell/text_bytes.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextDocumentLayout>

namespace qm {

RichTextBox::RichTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
    , m_ownDocument(std::make_unique<RichTextDocument>())
{
    attach(*m_ownDocument);
}

RichTextBox::RichTextBox(RichTextDocument &document, QWidget *parent)
    : QPlainTextEdit(parent)
{
    attach(document);
}

RichTextBox::~RichTextBox()
{
    detach();
}

void RichTextBox::attach(RichTextDocument &document)
{
    m_document = &document;
    // The edit's layout lays out a paragraph when it is shown, not before:
    // the cost of a change follows the screen, not the document's length.
    QTextDocument &text = document.textDocumentForView();
    document.setLayout(new QPlainTextDocumentLayout(&text));
    setDocument(&text);
    setUndoRedoEnabled(false);
    m_shownPalette = palette();
    document.setDefaultFont(font());
    document.setAutomaticColor(palette().color(QPalette::Text).rgb());
    applyLock(document.isLocked());
    applyHiddenSelection(document.isSelectionHidden());
    applyLongRuns(document.hasLongRuns());
    showDocumentCursor();

    m_connections = {
        connect(&document, &RichTextDocument::cursorSet, this, &RichTextBox::showDocumentCursor),
        connect(&document, &RichTextDocument::lockedChanged, this, &RichTextBox::applyLock),
        connect(&document, &RichTextDocument::selectionHiddenChanged, this, &RichTextBox::applyHiddenSelection),
        connect(&document, &RichTextDocument::longRunsChanged, this, &RichTextBox::applyLongRuns),
        connect(&document, &RichTextDocument::aboutToBeDestroyed, this, &RichTextBox::detach),
        connect(this, &QPlainTextEdit::cursorPositionChanged, this, &RichTextBox::viewCursorMoved),
        connect(this, &QPlainTextEdit::selectionChanged, this, &RichTextBox::viewCursorMoved),
    };
}

void RichTextBox::detach()
{
    if (!m_document)
        return;
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_document = nullptr;
    // The edit takes a document of its own again; the old one keeps its
    // layout, which lays out nothing while no view asks.
    setDocument(nullptr);
}

void RichTextBox::showDocumentCursor()
{
    if (!m_document)
        return;
    m_showingDocumentCursor = true;
    setTextCursor(m_document->cursor());
    m_showingDocumentCursor = false;
}

void RichTextBox::viewCursorMoved()
{
    if (m_showingDocumentCursor || !m_document)
        return;
    m_document->followViewCursor(textCursor());
}

void RichTextBox::applyLock(bool locked)
{
    setReadOnly(locked);
    // Locked still lets the user move the caret and select.
    setTextInteractionFlags(locked ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                   : Qt::TextEditorInteraction);
}

void RichTextBox::applyLongRuns(bool on)
{
    // Breaking at word boundaries where there are any, else anywhere, looks
    // for a boundary through the rest of a long run on every line.
    setWordWrapMode(on ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void RichTextBox::applyHiddenSelection(bool hide)
{
    m_applyingPalette = true;
    if (hide) {
        QPalette hidden = m_shownPalette;
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            hidden.setColor(group, QPalette::Highlight, m_shownPalette.color(group, QPalette::Base));
            hidden.setColor(group, QPalette::HighlightedText, m_shownPalette.color(group, QPalette::Text));
        }
        setPalette(hidden);
    } else {
        setPalette(m_shownPalette);
    }
    m_applyingPalette = false;
}

void RichTextBox::changeEvent(QEvent *event)
{
    QPlainTextEdit::changeEvent(event);
    if (!m_document)
        return;
    if (event->type() == QEvent::FontChange)
        m_document->setDefaultFont(font());
    if (event->type() == QEvent::PaletteChange && !m_applyingPalette) {
        m_shownPalette = palette();
        m_document->setAutomaticColor(palette().color(QPalette::Text).rgb());
    }
}

void RichTextBox::keyPressEvent(QKeyEvent *event)
{
    // A line break typed with a modifier is a paragraph break like any other,
    // so that every break in the text is one CR LF.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier) {
        if (!isReadOnly() && m_document) {
            m_document->followViewCursor(textCursor());
            m_document->setSelText(QStringLiteral("\n"));
            ensureCursorVisible();
        }
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return !isReadOnly() && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    // The clipboard and drops give plain text only, at the view's caret.
    if (isReadOnly() || !source->hasText() || !m_document)
        return;
    m_document->followViewCursor(textCursor());
    m_document->setSelText(source->text());
    ensureCursorVisible();
}

QMimeData *RichTextBox::createMimeDataFromSelection() const
{
    // Other programs take text, not the bytes of a name that was not UTF-8.
    QMimeData *data = QPlainTextEdit::createMimeDataFromSelection();
    if (data && data->hasText())
        data->setText(shownText(data->text()));
    if (data && data->hasHtml())
        data->setHtml(shownText(data->html()));
    return data;
}

} // namespace qm
