#include "renamer/last_batch_commands.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QStringBuilder>

#include <algorithm>

namespace qm {

namespace {

const QChar kLineBreak = QChar(13);
constexpr int kNamedFiles = 8;

QString reasonOf(const NotUndone &n)
{
    switch (n.why) {
    case UndoFailure::OldNameTaken: return str(sid::UndoOldNameTaken);
    case UndoFailure::OtherFileThere: return str(sid::UndoOtherFileThere);
    case UndoFailure::FileGone: return str(sid::UndoFileGone);
    case UndoFailure::RenameFailed: return str(sid::UndoRefused).arg(n.detail);
    case UndoFailure::AsideNamesTaken: return str(sid::UndoAsideNamesTaken);
    }
    return QString();
}

void report(const UndoReport &r, MessageBoxes &boxes)
{
    QString text = str(sid::RenamedBack, {r.renamedBack});
    if (!r.notUndone.isEmpty())
        text += kLineBreak % str(sid::LeftAsTheyAre) % kLineBreak % describeNotUndone(r.notUndone);
    boxes.show(text, MsgButtons::Ok, r.notUndone.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation,
               str(sid::UndoLastRename));
}

} // namespace

QString describeNotUndone(const QList<NotUndone> &left)
{
    QString out;
    const int named = std::min<int>(kNamedFiles, int(left.size()));
    for (int k = 0; k < named; ++k) {
        const NotUndone &n = left.at(k);
        out += n.name % QStringLiteral(" \u2192 ") % n.wanted % QStringLiteral(": ") % reasonOf(n) % kLineBreak;
    }
    if (left.size() > named)
        out += str(sid::AndMore).arg(left.size() - named) % kLineBreak;
    return out;
}

bool UndoLastRename(LastBatch &batch, MessageBoxes &boxes, MousePointer &pointer)
{
    const std::optional<LastBatchState> state = batch.state();
    if (!state || state->steps == 0) {
        boxes.show(str(sid::NothingToUndo), MsgButtons::Ok, MsgIcon::Information, str(sid::UndoLastRename));
        return false;
    }
    if (boxes.show(str(sid::UndoQuestion, {state->steps}), MsgButtons::OkCancel, MsgIcon::Question,
                   str(sid::UndoLastRename)) != MsgAnswer::Ok)
        return false;
    pointer.setWait();
    const UndoReport undone = batch.undo();
    pointer.restore();
    report(undone, boxes);
    return true;
}

bool OfferRecoveryOfUnfinishedRun(LastBatch &batch, MessageBoxes &boxes)
{
    const std::optional<LastBatchState> state = batch.state();
    if (!state || !state->unfinished)
        return false;
    const QString question = str(sid::UnfinishedRun, {state->done, state->steps}) % kLineBreak
                           % str(sid::UnfinishedRunQuestion);
    if (boxes.show(question, MsgButtons::YesNo, MsgIcon::Question, str(sid::UndoLastRename)) == MsgAnswer::Yes) {
        report(batch.undo(), boxes);
    } else {
        const UndoReport kept = batch.keep();
        if (!kept.notUndone.isEmpty())
            report(kept, boxes);
    }
    return true;
}

} // namespace qm
