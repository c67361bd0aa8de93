#include "browser/browser_file_model.h"

#include "browser/browser_listing.h"
#include "shell/visible_text.h"

namespace qm {

FileListModel::FileListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

void FileListModel::setListing(DirectoryEntries entries)
{
    beginResetModel();
    m_withheld = false;
    m_all = std::move(entries.files);
    m_all.removeIf(isHiddenName);
    sortNamesForDisplay(m_all);
    filter();
    endResetModel();
}

void FileListModel::clearListing()
{
    beginResetModel();
    m_withheld = false;
    m_all.clear();
    m_shown.clear();
    endResetModel();
}

void FileListModel::setPattern(const FilePattern &pattern)
{
    beginResetModel();
    m_pattern = pattern;
    filter();
    endResetModel();
}

const QStringList &FileListModel::names() const
{
    static const QStringList none;
    return m_withheld ? none : m_shown;
}

void FileListModel::setWithheld(bool withheld)
{
    if (withheld == m_withheld)
        return;
    beginResetModel();
    m_withheld = withheld;
    endResetModel();
}

void FileListModel::filter()
{
    m_shown = matchingNames(m_all, m_pattern);
}

int FileListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || m_withheld ? 0 : int(m_shown.size());
}

QVariant FileListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || m_withheld || index.row() >= m_shown.size())
        return {};
    // One row per name: a line feed in a name shows as \n, never as a break.
    return escapedControlCharacters(m_shown.at(index.row()));
}

Qt::ItemFlags FileListModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

} // namespace qm
