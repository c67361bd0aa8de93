#include "renamer/history_commands.h"

#include "renamer/last_batch_commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/visible_text.h"

#include <QDateTime>
#include <QStringBuilder>

#include <algorithm>
#include <optional>
#include <type_traits>

namespace qm {

namespace {

const QChar kLineBreak = QChar(13);

int renamedAgain(const UndoCheck &c)
{
    return int(std::count_if(c.staying.cbegin(), c.staying.cend(),
                             [](const NotUndone &n) { return n.why == UndoFailure::RenamedAgain; }));
}

// What to undo first: the nearest of the later batches.
QString undoFirstText(const UndoCheck &c)
{
    return c.renamedAgainBy.isEmpty() ? QString()
                                      : str(sid::RenamedAgainFirst, {renamedAgain(c), c.renamedAgainBy.first()});
}

// What f gives, with the wait pointer shown meanwhile; a failure is told
// in a box and gives nothing.
template <typename F>
auto waitingFor(MousePointer &pointer, MessageBoxes &boxes, const QString &title, F f)
{
    pointer.setWait();
    auto result = f();
    pointer.restore();
    using Value = std::remove_cvref_t<decltype(*result)>;
    if (!result) {
        boxes.show(result.error().text(), MsgButtons::Ok, MsgIcon::Information, title);
        return std::optional<Value>();
    }
    return std::optional<Value>(std::move(*result));
}

} // namespace

QString whenText(qint64 time)
{
    return QDateTime::fromSecsSinceEpoch(time).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString foldersText(const QStringList &folders)
{
    if (folders.isEmpty())
        return QString();
    const QString first = escapedControlCharacters(folders.first());
    if (folders.size() == 1)
        return first;
    return first % QStringLiteral(" (") % str(sid::AndMoreFolders, {folders.size() - 1}) % QLatin1Char(')');
}

QString canUndoText(const HistoryBatch &batch, const std::optional<Result<UndoCheck>> &check)
{
    switch (batch.state) {
    case BatchState::Undone: return str(sid::StateUndone);
    case BatchState::InUse: return str(sid::StateInUse);
    default: break;
    }
    if (!check)
        return str(sid::Checking);
    if (!*check) {
        switch (check->error().stringId) {
        case sid::BatchUndoneAlready: return str(sid::StateUndone);
        case sid::BatchInUse: return str(sid::StateInUse);
        default: return str(sid::CanUndoNothing);
        }
    }
    const UndoCheck &c = **check;
    QString can;
    if (c.renameBack == 0)
        can = str(sid::CanUndoNothing);
    else if (c.renameBack >= c.files)
        can = str(sid::CanUndoAll);
    else
        can = str(sid::CanUndoPart, {c.renameBack, c.files});
    return batch.state == BatchState::Unfinished ? str(sid::StateUnfinished) % QStringLiteral(": ") % can : can;
}

QString batchDetail(const HistoryBatch &batch, const std::optional<Result<UndoCheck>> &check)
{
    QString text
        = str(sid::BatchHeading, {batch.number, batch.files}).arg(whenText(batch.time), foldersText(batch.folders));
    if (batch.state == BatchState::Unfinished)
        text += kLineBreak % str(sid::StateUnfinished);
    else if (batch.state == BatchState::PartlyUndone)
        text += kLineBreak % str(sid::StatePartlyUndone);
    if (batch.state == BatchState::Undone || batch.state == BatchState::InUse || !check)
        return text % kLineBreak % canUndoText(batch, check);
    if (!*check)
        return text % kLineBreak % check->error().text();
    const UndoCheck &c = **check;
    if (c.renameBack == 0)
        text += kLineBreak % str(sid::WouldUndoNothing);
    else if (c.renameBack >= c.files)
        text += kLineBreak % str(sid::WouldUndoAll, {c.renameBack});
    else
        text += kLineBreak % str(sid::WouldUndoPart, {c.renameBack, c.files});
    if (!c.renamedAgainBy.isEmpty())
        text += kLineBreak % undoFirstText(c);
    return text;
}

QString faultText(const HistoryFault &fault)
{
    const QString file = escapedControlCharacters(fault.file);
    switch (fault.kind) {
    case HistoryFaultKind::Damaged: return str(sid::FaultDamaged).arg(file, fault.detail);
    case HistoryFaultKind::Newer: return str(sid::FaultNewer).arg(file, fault.detail);
    case HistoryFaultKind::Unreadable: return str(sid::FaultUnreadable).arg(file, fault.detail);
    }
    return QString();
}

BatchUndone UndoBatchCommand(BatchHistory &history, qint64 batch, MessageBoxes &boxes, MousePointer &pointer)
{
    const QString title = str(sid::HistoryTitle);
    // The disk as it is now, not as it was when the list was made.
    const std::optional<UndoCheck> checked = waitingFor(pointer, boxes, title, [&] { return history.check(batch); });
    if (!checked)
        return {};
    const UndoCheck &c = *checked;
    const qint64 undoFirst = c.renamedAgainBy.isEmpty() ? 0 : c.renamedAgainBy.first();
    if (c.renameBack == 0) {
        QString text = str(sid::NothingToRenameBack, {batch}) % kLineBreak % describeNotUndone(c.staying);
        if (undoFirst != 0)
            text += undoFirstText(c);
        boxes.show(text, MsgButtons::Ok, MsgIcon::Exclamation, title);
        return {false, undoFirst};
    }
    if (undoFirst != 0) {
        // Undoing this one first would leave the later batch's files where
        // its own undo can no longer put them: it is asked for first.
        const QString question = str(sid::RenamedAgainQuestion, {renamedAgain(c), batch, undoFirst}) % kLineBreak
                               % str(sid::RenameBackTheOthers, {c.renameBack});
        if (boxes.show(question, MsgButtons::YesNoDefaultNo, MsgIcon::Question, title) != MsgAnswer::Yes)
            return {false, undoFirst};
    } else {
        QString question = str(sid::BatchUndoQuestion, {c.renameBack, batch});
        if (!c.staying.isEmpty())
            question += kLineBreak % str(sid::WouldStay) % kLineBreak % describeNotUndone(c.staying);
        if (boxes.show(question, MsgButtons::OkCancel, MsgIcon::Question, title) != MsgAnswer::Ok)
            return {};
    }
    const std::optional<UndoReport> undone = waitingFor(pointer, boxes, title, [&] { return history.undo(batch); });
    if (!undone)
        return {};
    reportUndo(*undone, boxes, title);
    return {true, 0};
}

} // namespace qm
