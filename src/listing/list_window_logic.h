#pragma once
// The rules of the list window below its widgets: undo and redo of the
// document, the command state refresh, the Edit commands, the key and mouse
// rules, the font dialog, the listing builder, Clear List, the file-list and
// option commands and the file type commands. The window passes its events
// here and implements the ports; every routine first applies the
// picture-mode guard (nothing happens in picture view) where the window's
// behaviour asks for it.

#include "document/document_buffer.h"
#include "document/undo_history.h"
#include "listing/list_filters.h"
#include "listing/list_window_port.h"

#include <QPoint>
#include <Qt>

#include <cstdint>
#include <optional>

namespace qm {

class MousePointer;

// Exactly Ctrl held (not with Shift, Alt or Meta): the document never sees
// the key, so it has no Ctrl shortcuts of its own.
bool isDocumentKeyDiscarded(Qt::KeyboardModifiers modifiers);

struct ListWindowPorts
{
    DocumentBuffer &document; // RichTextBox2
    DocumentBuffer &scratch;  // RichTextBox3
    ListWindowPort &window;
    FileListPort &files;
    ClipboardPort &clipboard;
    FontDialogPort &fontDialog;
    MousePointer &pointer;
};

class ListWindowLogic
{
public:
    // Takes over the document's change and selection-change handlers.
    explicit ListWindowLogic(const ListWindowPorts &ports);
    ListWindowLogic(const ListWindowLogic &) = delete;
    ListWindowLogic &operator=(const ListWindowLogic &) = delete;

    // ---- load ----
    // The enabled states of the window description; for the constructor of
    // the window, before its load code.
    void applyCreationStates();
    // Load steps 4, 7 and 8, in order; the window sets its captions (step 5)
    // and Label5 (step 6) in between or before, which touch no state here.
    // Ends with one snapshot of the empty document.
    void loadStep4();
    void loadStep7();
    void loadStep8();

    // ---- document events (wired by the constructor) ----
    void documentChanged();
    void documentSelectionChanged();
    // Key-down: true when the key is to be discarded.
    bool documentKeyDown(Qt::KeyboardModifiers modifiers) const;
    void documentMouseUp(Qt::MouseButton button, QPoint globalPosition);

    // ---- undo and redo ----
    void undo();
    void redo();
    void UpdateUndoButtons();
    void checker2();
    // How often checker2 has computed its states: once at the end of a
    // command however often the command's changes asked for it.
    int checker2Runs() const { return m_checker2Runs; }
    // After a file is opened: the snapshot of the loaded text becomes the
    // history's first, so that the load is no step to undo, nothing before
    // it is undone into the loaded text, and the next change is measured
    // from the loaded text.
    void startHistoryAtLoad();

    bool RecordUndo() const { return m_recordUndo; }
    UndoHistoryView UndoList() const { return m_history.undoList(); }
    UndoHistoryView RedoList() const { return m_history.redoList(); }
    const UndoHistory &history() const { return m_history; }

    // ---- Edit menu ----
    void copy();
    void cut();
    void deleteSelection();
    void paste();
    void selectAllText();
    void fontDialog();
    // The state the font dialog keeps between showings.
    const FontDialogState &fontDialogState() const { return m_fontState; }

    // ---- listing and the browser ----
    void addToList();          // Command1, double-click in File1
    void blockTransfer();      // RichTextBox3 into the document
    void clearList();          // Command3, ccll, toolbar "c"
    void selectAllFiles();     // selectss
    void deselectAllFiles();   // click on the window background
    void directoryChanged();   // Dir1 change, after the file list has its path
    void toggleIncludePath();  // pathz
    void toggleStatusBar();    // statusbar
    void runFilter(const ListFilterCommand &command);

private:
    // A command's enabled states: the routines set them in m_states while
    // the outermost command runs, and it hands the window the result once.
    // The change callbacks a command sets off only mark which of the refresh
    // routines are due; those run once, in order, as the command ends.
    class StateScope
    {
    public:
        explicit StateScope(ListWindowLogic &logic) : m_logic(logic) { ++m_logic.m_commandDepth; }
        ~StateScope()
        {
            if (--m_logic.m_commandDepth == 0)
                m_logic.finishCommand();
        }
        StateScope(const StateScope &) = delete;
        StateScope &operator=(const StateScope &) = delete;

    private:
        ListWindowLogic &m_logic;
    };
    struct DueRefresh
    {
        bool undoButtons = false;
        bool selection = false;
        bool checker = false;
    };

    bool pictureView() const { return m_ports.window.pictureView(); }
    ListControlStates &states();
    void enable(ListControl control, bool on);
    bool enabled(ListControl control) { return states().enabled(control); }
    void finishCommand();
    void computeUndoButtons();
    void computeSelectionStates();
    void computeChecker2();
    void takeSnapshot();
    // After undo or redo has put s back: selected when it is more than one
    // character and not a line break, otherwise the caret after it.
    void placeRestored(int start, const QString &s);

    ListWindowPorts m_ports;
    UndoHistory m_history;
    bool m_recordUndo = false;
    // The document's change serial that the newest snapshot was taken at,
    // while nothing else has changed the document or the newest snapshot.
    std::optional<std::uint64_t> m_inStepAt;
    FontDialogState m_fontState;

    int m_commandDepth = 0;
    bool m_statesRead = false;   // m_states holds the window's, this command
    ListControlStates m_states;
    ListControlStates m_touched; // the controls this command has set
    DueRefresh m_due;
    int m_checker2Runs = 0;
};

} // namespace qm
