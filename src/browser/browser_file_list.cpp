#include "browser/browser_file_list.h"

#include "browser/browser_listing.h"
#include "browser/directory_lister.h"

#include <QItemSelectionModel>
#include <QSignalBlocker>

namespace qm {

FileListBox::FileListBox(QWidget *parent)
    : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Every row has the same height: lets the view lay out 30,000 names at once.
    setUniformItemSizes(true);
    setLayoutMode(QListView::Batched);
    setBatchSize(2000);
}

void FileListBox::setLister(DirectoryLister *lister)
{
    m_lister = lister;
    refresh();
}

void FileListBox::setPath(const QString &path)
{
    if (path == m_path)
        return;
    m_path = path;
    refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = FilePattern(pattern);
    refresh();
}

void FileListBox::refresh()
{
    m_names.clear();
    if (m_lister && !m_path.isEmpty()) {
        if (const auto entries = m_lister->list(m_path))
            m_names = filesToShow(*entries, m_pattern);
    }
    {
        const QSignalBlocker block(this);
        setUpdatesEnabled(false);
        clear();
        addItems(m_names);
        setUpdatesEnabled(true);
    }
    emit refilled();
}

QList<int> FileListBox::highlightedRows() const
{
    // From the selection's ranges: asking every item would cost a search of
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

void FileListBox::highlightAll()
{
    if (count() == 0)
        return;
    const QItemSelection all(model()->index(0, 0), model()->index(count() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Select);
}

void FileListBox::highlightRow(int row)
{
    if (row < 0 || row >= count())
        return;
    selectionModel()->select(model()->index(row, 0), QItemSelectionModel::Select);
}

void FileListBox::clearHighlight()
{
    selectionModel()->clearSelection();
}

} // namespace qm
