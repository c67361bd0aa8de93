#include "browser/browser_file_list.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include "browser/browser_file_model.h"

#include <QItemSelectionModel>

#include <algorithm>

namespace qm {

FileListBox::FileListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new FileListModel(this))
{
    setModel(m_model);
    // No caption stands beside it: screen readers get a name of its own.
    setAccessibleName(str(sid::AccessibleFiles));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the same height: the view lays out 200,000 names without
    // measuring each.
    setUniformItemSizes(true);
}

void FileListBox::setLister(DirectoryLister *lister)
{
    m_lister = lister;
    refresh();
}

void FileListBox::setPath(const QString &path, std::optional<DirectoryEntries> listing)
{
    if (path == m_path)
        return;
    m_path = path;
    fill(std::move(listing));
}

QString FileListBox::pattern() const
{
    return m_model->pattern().text();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_model->setPattern(FilePattern(pattern));
    emit refilled();
}

void FileListBox::refresh()
{
    fill(std::nullopt);
}

void FileListBox::fill(std::optional<DirectoryEntries> listing)
{
    if (!listing && m_lister && !m_path.isEmpty())
        listing = m_lister->list(m_path);
    if (listing)
        m_model->setListing(std::move(*listing));
    else
        m_model->clearListing();
    emit refilled();
}

const QStringList &FileListBox::names() const
{
    return m_model->names();
}

int FileListBox::count() const
{
    return m_model->rowCount();
}

QList<int> FileListBox::highlightedRows() const
{
    // From the selection's ranges: asking every row would cost a search of
    // the ranges per row.
    QList<int> rows;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange &range : selection) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

bool FileListBox::isHighlighted(int row) const
{
    return row >= 0 && row < count() && selectionModel()->isRowSelected(row, QModelIndex());
}

void FileListBox::setHighlighted(int row, bool highlighted)
{
    if (row < 0 || row >= count())
        return;
    selectionModel()->select(m_model->index(row, 0),
                             highlighted ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void FileListBox::highlightAll()
{
    if (count() == 0)
        return;
    // One range for every row, whatever the count.
    const QItemSelection all(m_model->index(0, 0), m_model->index(count() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Select);
}

void FileListBox::highlightRow(int row)
{
    setHighlighted(row, true);
}

void FileListBox::clearHighlight()
{
    selectionModel()->clearSelection();
}

QRect FileListBox::rowRect(int row) const
{
    return visualRect(m_model->index(row, 0));
}

} // namespace qm
