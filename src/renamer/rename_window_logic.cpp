/*
 * Carries out what the rename window's controls ask for, reaching the window, the boxes and the
 * pointer through ports. Each change to the selection notes the entry count, alters m_selection,
 * sends rows to the window and then derives the command states from the counts before and after.
 * RenameSelection hands the selection to an engine made for that one run, along with m_questions.
 * The other methods react to the option fields or pass pointer, focus and refresh requests on.
 */
#include "renamer/rename_window_logic.h"

#include "renamer/start_number.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"
#include "shell/visible_text.h"

namespace qm {

namespace {

// The texts the rules show that are not in the string table.
namespace text {
const QString onlyNumbers = QStringLiteral("Only numbers in this field");
const QString startReplacement = QStringLiteral("0000");
const QString selectionFull = QStringLiteral(
    "The list of files to rename is full: it holds at most 32767 files.\r"
    "The other highlighted files were not added.");
const QString keepNameMarker = QStringLiteral("*");
} // namespace text

} // namespace

RenameWindowLogic::RenameWindowLogic(const RenameWindowPorts &ports)
    : m_ports(ports), m_questions(ports.boxes, ports.executableName)
{
}

void RenameWindowLogic::load()
{
    updateCommandStates(SelectionCommand::Load, 0);
}

// Rows follow the selection's order: with 5 entries, a first of 3 gives those at 3 and 4, and a
// first equal to the size gives an empty list.
QStringList RenameWindowLogic::rowsOf(int first) const
{
    QStringList rows;
    rows.reserve(m_selection.size() - first);
    // One row per name, as the file list shows it.
    for (int i = first; i < m_selection.size(); ++i)
        rows.append(escapedControlCharacters(m_selection.at(i).FileName));
    return rows;
}

void RenameWindowLogic::SelectFiles(const QString &directory, const QStringList &names,
                                    const QList<int> &highlightedRows)
{
    const int entriesBefore = m_selection.size();
    setWaitPointer();
    int refused = 0;
    // Each row must be a valid index into names. A refused entry does not end the loop, so the
    // rows after it are still tried.
    for (const int row : highlightedRows) {
        const QString &name = names.at(row);
        if (m_selection.AlreadySelected(name))
            continue;
        if (!m_selection.append(directory, name))
            ++refused; // the list is full
    }
    const bool added = m_selection.size() > entriesBefore;
    // Only the new rows are sent: when 10 entries have become 12, rowsOf(10) gives the entries at
    // 10 and 11.
    if (added)
        m_ports.window.appendSelectionRows(rowsOf(entriesBefore));
    updateCommandStates(SelectionCommand::Select, entriesBefore);
    if (added)
        m_ports.window.selectionChanged();
    restorePointer();

    // The message waits until the pointer is restored, so that the wait pointer is not left
    // showing while the box is open.
    if (refused > 0)
        m_ports.boxes.show(text::selectionFull, MsgButtons::Ok, MsgIcon::Information, applicationTitle());
}

void RenameWindowLogic::UnselectEntries(const QList<int> &highlightedRows)
{
    if (m_selection.isEmpty())
        return;
    const int entriesBefore = m_selection.size();
    setWaitPointer();
    m_selection.removeRows(highlightedRows);
    // Removing entries shifts the ones behind them, so the window gets the whole list again, not
    // just a difference.
    m_ports.window.setSelectionRows(rowsOf(0));
    m_ports.window.selectionChanged();
    restorePointer();
    updateCommandStates(SelectionCommand::Unselect, entriesBefore);
}

void RenameWindowLogic::ClearSelection()
{
    const int entriesBefore = m_selection.size();
    m_selection.clear();
    m_ports.window.setSelectionRows({});
    updateCommandStates(SelectionCommand::Clear, entriesBefore);
    m_ports.window.selectionChanged();
}

RenameOutcome RenameWindowLogic::RenameSelection(const RenameSettings &settings)
{
    RenameEngine engine(*this, m_questions, m_ports.renamer, m_ports.probe, m_ports.journal, m_ports.dates);
    return engine.RenameSelection(m_selection, settings);
}

void RenameWindowLogic::updateCommandStates(SelectionCommand command, qsizetype entriesBefore)
{
    // The new states depend on the old ones as well as on both counts, so a caller has to take
    // entriesBefore before it changes m_selection and call this afterwards.
    m_commandStates = commandStatesAfter(command, m_commandStates, entriesBefore, m_selection.size());
    m_ports.window.setEnabled(RenameControl::Command3, m_commandStates.rename);
    m_ports.window.setEnabled(RenameControl::Command4, m_commandStates.clearList);
    m_ports.window.setEnabled(RenameControl::clear, m_commandStates.newList);
}

void RenameWindowLogic::newNameChanged(const QString &text)
{
    // "*" keeps every name, which uses no index: the index options and the
    // start field go grey; any other text brings all five back.
    const bool enable = text != text::keepNameMarker;
    for (const RenameControl control : {RenameControl::Option3, RenameControl::Option4, RenameControl::Option5,
                                        RenameControl::Option6, RenameControl::Text4})
        m_ports.window.setEnabled(control, enable);
}

void RenameWindowLogic::startNumberChanged(const QString &text)
{
    // Empty text passes without a message, so the field can be cleared before another number is
    // typed.
    if (text.isEmpty() || convertStartNumber(text))
        return;
    m_ports.boxes.show(text::onlyNumbers, MsgButtons::Ok, MsgIcon::None, applicationTitle());
    m_ports.window.setText(RenameControl::Text4, text::startReplacement);
}

void RenameWindowLogic::keepExtensionChosen()
{
    // The text typed so far is dropped here; newExtensionChosen enables the field again but does
    // not bring it back.
    m_ports.window.setText(RenameControl::Text2, QString());
    m_ports.window.setEnabled(RenameControl::Text2, false);
    m_ports.window.setEnabled(RenameControl::Label2, false);
}

void RenameWindowLogic::newExtensionChosen()
{
    m_ports.window.setEnabled(RenameControl::Label2, true);
    m_ports.window.setEnabled(RenameControl::Text2, true);
    // The focus comes after the enabling, since a disabled control does not take it.
    m_ports.window.focusAfterChoice(RenameControl::Text2);
}

void RenameWindowLogic::ownStartChosen()
{
    m_ports.window.setEnabled(RenameControl::Text4, true);
    m_ports.window.focusAfterChoice(RenameControl::Text4);
}

void RenameWindowLogic::setWaitPointer()
{
    m_ports.pointer.setWait();
}

void RenameWindowLogic::restorePointer()
{
    m_ports.pointer.restore();
}

void RenameWindowLogic::refreshFileBrowser()
{
    m_ports.window.refreshFileBrowser();
}

void RenameWindowLogic::focusNewNameField()
{
    m_ports.window.focusNewNameField();
}

} // namespace qm
