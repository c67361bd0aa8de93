#include "listing/list_window_logic.h"

#include "browser/listing_format.h"
#include "shell/mouse_pointer.h"

#include <algorithm>
#include <array>
#include <utility>

namespace qm {

// ---- controls ----

namespace {

struct ControlInfo
{
    ListControl control;
    const char *name;
    int toolbar;
    bool enabledAtCreation;
};

constexpr std::array<ControlInfo, kListControlCount> kControls = {{
    {ListControl::Command1, "Command1", 0, true},
    {ListControl::Command2, "Command2", 0, true},
    {ListControl::Command3, "Command3", 0, true},
    {ListControl::Command5, "Command5", 0, true},
    {ListControl::cmdUndo, "cmdUndo", 0, true},
    {ListControl::cmdRedo, "cmdRedo", 0, true},
    {ListControl::openss, "openss", 0, true},
    {ListControl::savess, "savess", 0, false},
    {ListControl::newss, "newss", 0, false},
    {ListControl::printerss, "printerss", 0, false},
    {ListControl::mnuPrintPreview, "mnuPrintPreview", 0, false},
    {ListControl::mnuUndo, "mnuUndo", 0, true},
    {ListControl::mnuRedo, "mnuRedo", 0, true},
    {ListControl::mnuCopy, "mnuCopy", 0, true},
    {ListControl::mnuCut, "mnuCut", 0, true},
    {ListControl::mnuDelete, "mnuDelete", 0, true},
    {ListControl::mnuPaste, "mnuPaste", 0, true},
    {ListControl::fontss, "fontss", 0, true},
    {ListControl::ccll, "ccll", 0, false},
    {ListControl::mnuSelectAll, "mnuSelectAll", 0, true},
    {ListControl::ToolbarButton1, "", 1, true},
    {ListControl::ToolbarButton2, "", 2, true},
    {ListControl::ToolbarButton3, "", 3, true},
    {ListControl::ToolbarButton4, "", 4, true},
    {ListControl::ToolbarButton5, "", 5, true},
    {ListControl::ToolbarButton6, "", 6, true},
    {ListControl::ToolbarButton7, "", 7, true},
    {ListControl::ToolbarButton8, "", 8, true},
    {ListControl::ToolbarButton9, "", 9, true},
}};

constexpr bool controlsInOrder()
{
    for (int i = 0; i < kListControlCount; ++i)
        if (int(kControls[std::size_t(i)].control) != i)
            return false;
    return true;
}
static_assert(controlsInOrder(), "the control table follows the enum");

const ControlInfo &info(ListControl control)
{
    return kControls[std::size_t(control)];
}

} // namespace

QString listControlName(ListControl control)
{
    return QString::fromLatin1(info(control).name);
}

int toolbarPosition(ListControl control)
{
    return info(control).toolbar;
}

ListControl toolbarButton(int position)
{
    Q_ASSERT(position >= 1 && position <= 9);
    return ListControl(int(ListControl::ToolbarButton1) + std::clamp(position, 1, 9) - 1);
}

bool enabledAtCreation(ListControl control)
{
    return info(control).enabledAtCreation;
}

ListControlStates creationStates()
{
    ListControlStates states;
    for (int i = 0; i < kListControlCount; ++i)
        states.set(ListControl(i), enabledAtCreation(ListControl(i)));
    return states;
}

// ---- pure rules ----

bool isDocumentKeyDiscarded(Qt::KeyboardModifiers modifiers)
{
    const auto held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return held == Qt::ControlModifier;
}

// ---- the logic ----

ListWindowLogic::ListWindowLogic(const ListWindowPorts &ports)
    : m_ports(ports)
{
    m_ports.document.setChangeHandler([this] { documentChanged(); });
    m_ports.document.setSelChangeHandler([this] { documentSelectionChanged(); });
}

// ---- command states ----

ListControlStates &ListWindowLogic::states()
{
    if (!m_statesRead) {
        m_states = m_ports.window.enabledStates();
        m_statesRead = true;
    }
    return m_states;
}

void ListWindowLogic::enable(ListControl control, bool on)
{
    Q_ASSERT(m_commandDepth > 0);
    states().set(control, on);
    m_touched.set(control, true);
}

void ListWindowLogic::finishCommand()
{
    ++m_commandDepth; // the refresh routines set states, and start no command
    const DueRefresh due = std::exchange(m_due, DueRefresh{});
    if (due.undoButtons)
        computeUndoButtons();
    if (due.selection)
        computeSelectionStates();
    if (due.checker)
        computeChecker2();
    if (!m_touched.none()) {
        // Only what this command set: the window keeps any other state that
        // changed while it ran.
        ListControlStates result = m_ports.window.enabledStates();
        for (int i = 0; i < kListControlCount; ++i)
            if (m_touched.enabled(ListControl(i)))
                result.set(ListControl(i), m_states.enabled(ListControl(i)));
        m_ports.window.applyEnabled(result);
    }
    m_touched = ListControlStates();
    m_statesRead = false;
    --m_commandDepth;
}

void ListWindowLogic::applyCreationStates()
{
    const StateScope scope(*this);
    const ListControlStates start = creationStates();
    for (int i = 0; i < kListControlCount; ++i)
        enable(ListControl(i), start.enabled(ListControl(i)));
}

void ListWindowLogic::loadStep4()
{
    const StateScope scope(*this);
    enable(ListControl::Command5, false);
    enable(ListControl::Command3, false);
    enable(ListControl::Command2, false);
}

void ListWindowLogic::loadStep7()
{
    const StateScope scope(*this);
    enable(ListControl::ToolbarButton2, false);
    enable(ListControl::newss, false);
    enable(ListControl::fontss, false);
}

void ListWindowLogic::loadStep8()
{
    const StateScope scope(*this);
    m_recordUndo = true;
    documentChanged();
    documentSelectionChanged();
}

// ---- recording ----

void ListWindowLogic::takeSnapshot()
{
    DocumentBuffer &doc = m_ports.document;
    const int selStart = doc.selStart();
    const int length = doc.textLength();
    // The control's description of the change is used when it is the very
    // next change after the newest snapshot; anything else (an undo, a load,
    // a change made while not recording) is found by comparing whole texts.
    const auto &hint = doc.lastChange();
    const bool usable = m_inStepAt && hint && hint->serial == doc.changeSerial() && *m_inStepAt + 1 == hint->serial;
    if (!usable || !m_history.appendEdit(selStart, length, hint->position, hint->removed, hint->inserted))
        m_history.append(selStart, doc.text());
    m_inStepAt = doc.changeSerial();
}

void ListWindowLogic::documentChanged()
{
    const StateScope scope(*this);
    if (pictureView() || !m_recordUndo)
        return;
    m_history.clearRedo();
    takeSnapshot();
    UpdateUndoButtons();
}

void ListWindowLogic::startHistoryAtLoad()
{
    // The load's change event took the newest snapshot; without one (the
    // load changed nothing that was recorded) the text is taken now.
    DocumentBuffer &doc = m_ports.document;
    const UndoHistoryView undoList = m_history.undoList();
    if (undoList.isEmpty() || undoList.textLen(undoList.count() - 1) != doc.textLength()) {
        m_history.append(doc.selStart(), doc.text());
        m_inStepAt = doc.changeSerial();
    }
    m_history.keepOnlyNewest();
}

// ---- undo and redo ----

void ListWindowLogic::placeRestored(int start, const QString &s)
{
    DocumentBuffer &doc = m_ports.document;
    doc.setSelStart(start);
    if (s != QLatin1String("\r\n") && s.size() > 1)
        doc.setSelLength(int(s.size()));
    else
        doc.setSelStart(doc.selStart() + int(s.size()));
}

void ListWindowLogic::undo()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    DocumentBuffer &doc = m_ports.document;
    const UndoHistoryView undoList = m_history.undoList();
    if (undoList.count() > 1 && m_recordUndo) {
        m_recordUndo = false;
        const int n = undoList.count();
        const int lastLen = undoList.textLen(n - 1);
        const int lastSel = undoList.selStart(n - 1);
        const int prevLen = undoList.textLen(n - 2);
        // The snapshot goes over to RedoList first, so that the one before
        // it is the current text and its characters read at once.
        m_history.moveNewestToRedo();
        m_inStepAt.reset();
        if (prevLen < lastLen) {
            m_ports.window.focusDummy();
            doc.hideSelection(true);
            doc.setSelStart(lastSel - (lastLen - prevLen));
            doc.setSelLength(lastLen - prevLen);
            doc.setSelText(QString());
            doc.hideSelection(false);
        } else {
            // The text got shorter by d (or kept its length, d = 0): the d
            // characters of the one before from last.SelStart on come back.
            const QString s = m_history.newestTextMid(lastSel, prevLen - lastLen);
            doc.setSelStart(lastSel);
            doc.setSelLength(0);
            const std::uint64_t before = doc.changeSerial();
            doc.setSelText(s);
            if (!s.isEmpty() && doc.changeSerial() == before)
                m_history.moveNewestToUndo(); // refused (no memory for it): nothing was undone
            else
                placeRestored(lastSel, s);
        }
    }
    UpdateUndoButtons();
    m_recordUndo = true;
    m_ports.window.focusDocument();
    checker2();
}

void ListWindowLogic::redo()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    DocumentBuffer &doc = m_ports.document;
    if (m_history.redoList().count() >= 1 && m_recordUndo) {
        m_recordUndo = false;
        m_history.moveNewestToUndo();
        m_inStepAt.reset();
        const UndoHistoryView undoList = m_history.undoList();
        const int topLen = undoList.textLen(undoList.count() - 1);
        const int topSel = undoList.selStart(undoList.count() - 1);
        const int current = doc.textLength();
        if (topLen < current) {
            doc.setSelStart(topSel);
            doc.setSelLength(current - topLen);
            doc.setSelText(QString());
        } else {
            // The text grows by d: the d characters of top.Text that end
            // before top.SelStart (from its start when the caret stood
            // nearer the start than d) come back.
            const int d = topLen - current;
            const int from = std::max(0, topSel - d);
            const QString s = m_history.newestTextMid(from, d);
            doc.setSelStart(topSel - int(s.size()));
            doc.setSelLength(0);
            const std::uint64_t before = doc.changeSerial();
            doc.setSelText(s);
            if (!s.isEmpty() && doc.changeSerial() == before)
                m_history.moveNewestToRedo(); // refused (no memory for it): nothing was redone
            else
                placeRestored(topSel - int(s.size()), s);
        }
    }
    UpdateUndoButtons();
    m_recordUndo = true;
    m_ports.window.focusDocument();
    checker2();
}

// The refresh routines' guards hold when they are called; what they set is
// computed as the command ends, from the document as the command left it.
void ListWindowLogic::UpdateUndoButtons()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    m_due.undoButtons = true;
    documentSelectionChanged();
    checker2();
}

void ListWindowLogic::computeUndoButtons()
{
    const bool canUndo = m_history.undoList().count() > 1;
    const bool canRedo = m_history.redoList().count() >= 1;
    enable(ListControl::cmdUndo, canUndo);
    enable(ListControl::cmdRedo, canRedo);
    enable(ListControl::mnuUndo, enabled(ListControl::cmdUndo));
    enable(ListControl::mnuRedo, enabled(ListControl::cmdRedo));
}

void ListWindowLogic::documentSelectionChanged()
{
    const StateScope scope(*this);
    if (pictureView() || !m_recordUndo)
        return;
    m_due.selection = true;
    checker2();
}

void ListWindowLogic::computeSelectionStates()
{
    enable(ListControl::mnuPaste, !m_ports.clipboard.text().isEmpty());
    enable(ListControl::mnuSelectAll, m_ports.document.textLength() > 0);
}

void ListWindowLogic::checker2()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    m_due.checker = true;
}

void ListWindowLogic::computeChecker2()
{
    ++m_checker2Runs;
    const bool text = m_ports.document.textLength() > 0;
    enable(ListControl::ToolbarButton5, enabled(ListControl::cmdUndo));
    enable(ListControl::ToolbarButton6, enabled(ListControl::cmdRedo));
    for (ListControl c : {ListControl::ToolbarButton2, ListControl::ToolbarButton3, ListControl::ToolbarButton4,
                          ListControl::savess, ListControl::printerss, ListControl::mnuPrintPreview, ListControl::newss,
                          ListControl::Command5, ListControl::Command2, ListControl::Command3, ListControl::mnuCut,
                          ListControl::mnuCopy, ListControl::mnuDelete, ListControl::ccll, ListControl::fontss})
        enable(c, text);
    enable(ListControl::Command1, m_ports.files.count() >= 1);
}

// ---- key and mouse ----

bool ListWindowLogic::documentKeyDown(Qt::KeyboardModifiers modifiers) const
{
    if (pictureView())
        return false;
    return isDocumentKeyDiscarded(modifiers);
}

void ListWindowLogic::documentMouseUp(Qt::MouseButton button, QPoint globalPosition)
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    if (button == Qt::RightButton)
        m_ports.window.showEditMenu(globalPosition);
    checker2();
}

// ---- Edit menu ----

void ListWindowLogic::copy()
{
    if (pictureView())
        return;
    // Copying nothing leaves the clipboard as it was.
    const QString selected = m_ports.document.selText();
    if (!selected.isEmpty())
        m_ports.clipboard.setText(selected);
}

void ListWindowLogic::cut()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    const QString selected = m_ports.document.selText();
    if (selected.isEmpty())
        return;
    m_ports.clipboard.setText(selected);
    m_ports.document.setSelText(QString());
}

void ListWindowLogic::deleteSelection()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    if (m_ports.document.selLength() > 0)
        m_ports.document.setSelText(QString());
}

void ListWindowLogic::paste()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    DocumentBuffer &doc = m_ports.document;
    if (doc.selLength() > 0)
        doc.setSelText(QString());
    const QString text = m_ports.clipboard.text();
    if (!text.isEmpty())
        doc.setSelText(text);
}

void ListWindowLogic::selectAllText()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    DocumentBuffer &doc = m_ports.document;
    doc.setSelStart(0);
    doc.setSelLength(doc.textLength());
}

void ListWindowLogic::fontDialog()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    DocumentBuffer &doc = m_ports.document;
    const std::optional<QString> name = doc.selFontName();
    const std::optional<double> size = doc.selFontSize();
    // A selection that mixes fonts or sizes gives the dialog no presets.
    if (name && size) {
        m_fontState.name = *name;
        m_fontState.size = *size;
        // Presets only tick: what the selection lacks stays from last time,
        // except that an empty selection clears bold.
        if (doc.selLength() == 0)
            m_fontState.bold = false;
        else if (doc.selBold().value_or(false))
            m_fontState.bold = true;
        if (doc.selItalic().value_or(false))
            m_fontState.italic = true;
        if (doc.selUnderline().value_or(false))
            m_fontState.underline = true;
        if (doc.selStrikethrough().value_or(false))
            m_fontState.strikethrough = true;
    }
    // The dialog shows the selection's colour, and answers one only when
    // the user chooses it.
    m_fontState.color = doc.selColor();
    const std::optional<FontDialogState> chosen = m_ports.fontDialog.choose(
        m_fontState,
        FontDialogPort::ScreenAndPrinterFonts | FontDialogPort::ExistingFontsOnly | FontDialogPort::Effects);
    if (!chosen)
        return; // cancelled: nothing applied
    m_fontState = *chosen;
    if (!chosen->name.isEmpty())
        doc.setSelFontName(chosen->name);
    if (chosen->size > 0)
        doc.setSelFontSize(chosen->size);
    if (chosen->bold)
        doc.setSelBold(true);
    if (chosen->italic)
        doc.setSelItalic(true);
    if (chosen->underline)
        doc.setSelUnderline(true);
    if (chosen->strikethrough)
        doc.setSelStrikethrough(true);
    if (chosen->color)
        doc.setSelColor(*chosen->color);
}

// ---- listing and the browser ----

void ListWindowLogic::addToList()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    for (ListControl c : {ListControl::savess, ListControl::printerss, ListControl::mnuPrintPreview,
                          ListControl::mnuUndo, ListControl::newss})
        enable(c, true);
    enable(ListControl::mnuRedo, false);
    for (int position = 2; position <= 5; ++position)
        enable(toolbarButton(position), true);
    enable(ListControl::ToolbarButton6, false);
    enable(ListControl::openss, false);

    m_ports.pointer.setWait();
    // The rows first, then their text at once into the scratch box: the box
    // is hidden, so nothing shows the difference, and 30,000 lines stay one
    // edit instead of 30,000.
    const ListingFormat format(m_ports.window.includePath());
    const QList<ListedFile> rows = m_ports.files.selectedFiles(format.factsShown());
    if (!rows.isEmpty()) {
        for (ListControl c : {ListControl::Command5, ListControl::Command3, ListControl::Command2, ListControl::fontss})
            enable(c, true);
        DocumentBuffer &scratch = m_ports.scratch;
        scratch.setSelStart(scratch.textLength());
        scratch.setSelText(format.text(rows));
    }
    blockTransfer();
    m_ports.window.focusDocument();
    m_ports.pointer.restore();
}

void ListWindowLogic::blockTransfer()
{
    const StateScope scope(*this);
    DocumentBuffer &scratch = m_ports.scratch;
    scratch.setSelStart(0);
    scratch.setSelLength(scratch.textLength());
    const QString block = scratch.selText();
    // One change of the document, also when the block is empty: a selected
    // passage gives way to it.
    m_ports.document.setSelText(block);
    scratch.setSelText(QString());
}

void ListWindowLogic::clearList()
{
    const StateScope scope(*this);
    if (pictureView())
        return;
    DocumentBuffer &doc = m_ports.document;
    doc.setSelStart(0);
    doc.setSelLength(doc.textLength());
    enable(ListControl::openss, true);
    deleteSelection();
}

void ListWindowLogic::selectAllFiles()
{
    if (pictureView())
        return;
    m_ports.files.highlightAll();
}

void ListWindowLogic::deselectAllFiles()
{
    if (pictureView())
        return;
    m_ports.files.clearHighlight();
}

void ListWindowLogic::directoryChanged()
{
    const StateScope scope(*this);
    checker2();
}

void ListWindowLogic::toggleIncludePath()
{
    if (pictureView())
        return;
    m_ports.window.setIncludePath(!m_ports.window.includePath());
}

void ListWindowLogic::toggleStatusBar()
{
    if (pictureView())
        return;
    m_ports.window.setStatusBarShown(!m_ports.window.statusBarShown());
}

void ListWindowLogic::runFilter(const ListFilterCommand &filter)
{
    const StateScope scope(*this);
    FileListPort &files = m_ports.files;
    const FilterCommand &command = filter.command;
    // The browser's rule: the pattern, then the highlighting; an empty list
    // has no first entry, and that step is passed over.
    applyFilterCommand(command, files);
    switch (command.selection) {
    case FilterSelection::Nothing:
        return;
    case FilterSelection::AllEntries:
        break;
    case FilterSelection::FirstEntry:
        files.focus();
        if (filter.refreshAfter && !pictureView())
            checker2();
        break;
    }
    enable(ListControl::Command1, files.count() >= 1);
}

} // namespace qm
