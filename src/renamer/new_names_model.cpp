#include "renamer/new_names_model.h"

#include "renamer/rename_question_boxes.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QBrush>
#include <QColor>

namespace qm {

namespace {
const QColor kProblemBackground(255, 221, 221);
const QColor kProblemText(160, 0, 0);
} // namespace

NewNamesModel::NewNamesModel(DirectoryProbe *probe, DateTakenCache *dates, QObject *parent)
    : QAbstractTableModel(parent), m_probe(probe), m_dates(dates)
{
}

NewNamesModel::~NewNamesModel() = default;

void NewNamesModel::setSelection(const SelectionList &selection, const RenameSettings &settings)
{
    m_selection = selection;
    m_settings = settings;
    m_names = m_probe ? readDirectoryNames(*m_probe, m_selection) : DirectoryNames();
    m_facts = EntryFacts{};
    m_index = std::make_unique<BatchIndex>(m_selection, m_names);
    m_parts = splitNames(m_selection);
    recompute();
}

void NewNamesModel::setSettings(const RenameSettings &settings)
{
    m_settings = settings;
    recompute();
}

void NewNamesModel::recompute()
{
    beginResetModel();
    // Read once per selection: a keystroke in a template reads no file.
    if (m_probe)
        readEntryFacts(m_facts, *m_probe, m_dates, m_selection, factsNeeded(m_settings));
    m_order = numberingOrderOf(m_selection, m_settings.Order, m_facts);
    m_plan = planNewNames(m_selection, m_parts, m_settings, m_order, m_facts);
    m_check = m_index && m_plan ? m_index->check(*m_plan) : BatchCheck{};
    endResetModel();
}

int NewNamesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int NewNamesModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString NewNamesModel::newNameAt(int row) const
{
    return m_plan ? m_plan->newNames.at(entryAt(row)) : QString();
}

RowProblem NewNamesModel::problemAt(int row) const
{
    const int i = entryAt(row);
    return i < m_check.problem.size() ? m_check.problem.at(i) : RowProblem::None;
}

QVariant NewNamesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const int i = entryAt(row);
    const RowProblem problem = problemAt(row);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case NumberColumn: return row + 1;
        case DirectoryColumn: return m_selection.at(i).Directory;
        case NameNowColumn: return m_selection.at(i).FileName;
        case NewNameColumn: return newNameAt(row);
        case CheckColumn:
            if (problem != RowProblem::None)
                return problemText(problem);
            if (i < m_check.waitsFor.size() && m_check.waitsFor.at(i) >= 0)
                return str(sid::WaitsForLaterEntry);
            return {};
        }
        return {};
    case Qt::ToolTipRole:
        // The check column is narrow; its whole text shows on the pointer.
        return index.column() == CheckColumn || index.column() == DirectoryColumn ? data(index, Qt::DisplayRole)
                                                                                   : QVariant();
    case Qt::BackgroundRole:
        return problem != RowProblem::None ? QVariant(QBrush(kProblemBackground)) : QVariant();
    case Qt::ForegroundRole:
        return problem != RowProblem::None && index.column() == CheckColumn ? QVariant(QBrush(kProblemText)) : QVariant();
    case Qt::TextAlignmentRole:
        return index.column() == NumberColumn ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant NewNamesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn: return str(sid::ColumnNumber);
    case DirectoryColumn: return str(sid::ColumnDirectory);
    case NameNowColumn: return str(sid::ColumnNameNow);
    case NewNameColumn: return str(sid::ColumnNewName);
    case CheckColumn: return str(sid::ColumnProblem);
    }
    return {};
}

} // namespace qm
