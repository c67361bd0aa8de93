#pragma once
// The rows of the new-names preview: every selection entry in numbering
// order, with its directory, its name now, the name RENAME would give it and
// what would stop that rename. The names come from planNewNames, the marks
// from the batch check: the run's own routines.

#include "renamer/directory_probe.h"
#include "renamer/rename_plan.h"
#include "renamer/selection_entry.h"

#include <QAbstractTableModel>

#include <memory>

namespace qm {

class NewNamesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { NumberColumn, DirectoryColumn, NameNowColumn, NewNameColumn, CheckColumn, ColumnCount };

    // dates: where the pictures' dates taken come from (none: each picture
    // counts by its date modified).
    NewNamesModel(DirectoryProbe *probe, DateTakenCache *dates, QObject *parent = nullptr);
    ~NewNamesModel() override;

    // A new selection: its directories and facts are read again.
    void setSelection(const SelectionList &selection, const RenameSettings &settings);
    // Other settings for the same selection: only the names are computed again.
    void setSettings(const RenameSettings &settings);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The entry shown in row (rows follow the numbering order).
    int entryAt(int row) const { return m_order.at(row); }
    QString newNameAt(int row) const;
    RowProblem problemAt(int row) const;
    // The names as planned; a failure when the numbering failed (an empty
    // or overflowing start number): then the rows show no new names.
    const Result<NamePlan> &plan() const { return m_plan; }
    int problemCount() const { return m_check.problemCount; }

private:
    void recompute();

    DirectoryProbe *m_probe;
    DateTakenCache *m_dates;
    SelectionList m_selection;
    RenameSettings m_settings;
    DirectoryNames m_names;
    EntryFacts m_facts;
    std::unique_ptr<BatchIndex> m_index;
    NameParts m_parts;
    QList<int> m_order;
    Result<NamePlan> m_plan = NamePlan{};
    BatchCheck m_check;
};

} // namespace qm
