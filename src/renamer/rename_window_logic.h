#pragma once
// The rules of the rename window below its widgets: the selection list
// (SELECT, UNSELECT, already selected, Clear), the command states that
// follow it, the new-name, start-number and extension fields, and RENAME,
// which it runs as the engine's host. The window passes its events here
// and implements the port over its controls.

#include "renamer/command_states.h"
#include "renamer/rename_engine.h"
#include "renamer/rename_question_boxes.h"
#include "renamer/selection_entry.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qm {

class DateTakenCache;
class DirectoryProbe;
class FileRenamer;
class MessageBoxes;
class MousePointer;
class RenameJournal;

// The controls whose state or text the rules set, under their control names.
enum class RenameControl {
    Command3, // RENAME
    Command4, // Clear the list
    clear,    // the menu item "New"
    Option3,  // the index options
    Option4,
    Option5,
    Option6,
    Text4,    // own start number
    Label2,   // "New extension?"
    Text2,    // new extension
    Text3,    // ENTER NEW FILENAME
};

class RenameWindowPort
{
public:
    virtual ~RenameWindowPort() = default;
    virtual void setEnabled(RenameControl control, bool on) = 0;
    // The field's text, as if typed (its change handler runs).
    virtual void setText(RenameControl field, const QString &text) = 0;
    // The caret into the field, once the option that chose it is done.
    virtual void focusAfterChoice(RenameControl field) = 0;
    virtual void focusNewNameField() = 0;
    // The selection list List2: rows added at its end, or all rows anew.
    virtual void appendSelectionRows(const QStringList &rows) = 0;
    virtual void setSelectionRows(const QStringList &rows) = 0;
    // The selection has changed: what shows it besides List2 follows.
    virtual void selectionChanged() = 0;
    // The file list re-reads its directory.
    virtual void refreshFileBrowser() = 0;
};

struct RenameWindowPorts
{
    RenameWindowPort &window;
    MessageBoxes &boxes;
    MousePointer &pointer;
    FileRenamer &renamer;
    DirectoryProbe *probe = nullptr;    // none: RENAME runs unchecked
    RenameJournal *journal = nullptr;   // none: nothing is journaled
    DateTakenCache *dates = nullptr;    // none: no picture's date taken is read
    QString executableName;             // the title of the missing-name message
};

class RenameWindowLogic : public RenameHost
{
public:
    explicit RenameWindowLogic(const RenameWindowPorts &ports);
    RenameWindowLogic(const RenameWindowLogic &) = delete;
    RenameWindowLogic &operator=(const RenameWindowLogic &) = delete;

    // The command states of the window as it loads.
    void load();

    const SelectionList &selection() const { return m_selection; }
    bool AlreadySelected(const QString &name) const { return m_selection.AlreadySelected(name); }

    // SELECT (or a double click in the file list): the highlighted rows of
    // the file list's names, in its directory, that are not selected yet.
    void SelectFiles(const QString &directory, const QStringList &names, const QList<int> &highlightedRows);
    // UNSELECT: the highlighted rows of the selection list.
    void UnselectEntries(const QList<int> &highlightedRows);
    void ClearSelection() override;
    // RENAME with the settings the fields hold now.
    RenameOutcome RenameSelection(const RenameSettings &settings);

    // The fields and options.
    void newNameChanged(const QString &text);     // Text3
    void startNumberChanged(const QString &text); // Text4
    void keepExtensionChosen();                   // Option1, "Yes"
    void newExtensionChosen();                    // Option2, "No"
    void ownStartChosen();                        // Option6

    // RenameHost
    void setWaitPointer() override;
    void restorePointer() override;
    void refreshFileBrowser() override;
    void focusNewNameField() override;

private:
    // The one place that sets RENAME, "Clear the list" and "New".
    void updateCommandStates(SelectionCommand command, qsizetype entriesBefore);
    QStringList rowsOf(int first) const;

    RenameWindowPorts m_ports;
    RenameQuestionBoxes m_questions;
    SelectionList m_selection;
    CommandStates m_commandStates;
};

} // namespace qm
