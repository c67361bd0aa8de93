#pragma once
// A history of batches held in memory, for the windows' table tests: a few
// batches with a check of each, and no disk behind them. The history's own
// tests use the real journal on real files.

#include "renamer/rename_history.h"
#include "resources/string_ids.h"

#include <QDateTime>

namespace qm::test {

class FakeBatchHistory : public BatchHistory
{
public:
    HistoryListing listing;
    QList<CheckedBatch> checked;
    QList<qint64> undone;

    // Three batches: one that undoes whole, one whose files a later batch
    // renamed again, one undone; and a damaged file beside them.
    static FakeBatchHistory typical()
    {
        FakeBatchHistory h;
        const qint64 t = QDateTime(QDate(2024, 5, 1), QTime(14, 3)).toSecsSinceEpoch();
        h.listing.batches = {
            {3, t + 600, {QStringLiteral("/home/user/Pictures/Holiday 2024")}, 30, BatchState::Complete},
            {2,
             t + 300,
             {QStringLiteral("/home/user/Pictures"), QStringLiteral("/home/user/Music")},
             12,
             BatchState::Complete},
            {1, t, {QStringLiteral("/home/user/Documents")}, 4, BatchState::Undone},
        };
        h.listing.faults = {{QStringLiteral("/home/user/.local/state/quillmark/rename-history/batch-00000000"),
                             HistoryFaultKind::Damaged, QStringLiteral("line 7: not a step of a run")}};
        UndoCheck whole{3, 30, 30, {}, {}};
        UndoCheck part{2, 12, 9, {}, {3}};
        for (int i = 0; i < 3; ++i)
            part.staying.append(
                {QStringLiteral("f%1.jpg").arg(i), QStringLiteral("g%1.jpg").arg(i), UndoFailure::RenamedAgain, {}, 3});
        h.checked = {{3, whole}, {2, part}, {1, Failure{0, sid::BatchUndoneAlready, QString()}}};
        return h;
    }

    HistoryListing batches() override { return listing; }
    std::unique_ptr<UndoChecks> checks(const HistoryListing &) override { return std::make_unique<Walk>(checked); }
    Result<UndoCheck> check(qint64 batch) override
    {
        for (const CheckedBatch &c : std::as_const(checked)) {
            if (c.batch == batch)
                return c.check;
        }
        return Failure{53, sid::BatchNotInHistory, QString()};
    }
    Result<UndoReport> undo(qint64 batch) override
    {
        undone.append(batch);
        return UndoReport{};
    }

private:
    class Walk : public UndoChecks
    {
    public:
        explicit Walk(QList<CheckedBatch> checks) : m_checks(std::move(checks)) {}
        std::optional<CheckedBatch> next() override
        {
            if (m_checks.isEmpty())
                return std::nullopt;
            return m_checks.takeFirst();
        }

    private:
        QList<CheckedBatch> m_checks;
    };
};

} // namespace qm::test
