#pragma once
// The rows of a file list: one directory's listing, hidden files left out and
// sorted once, and the part of it that the pattern matches. A new pattern
// filters the names in memory; only a new listing comes from the disk.

#include "browser/directory_lister.h"
#include "browser/file_pattern.h"

#include <QAbstractListModel>
#include <QStringList>

namespace qm {

class FileListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    explicit FileListModel(QObject *parent = nullptr);

    // Takes a directory's entries (moved in, so the names are not copied).
    void setListing(DirectoryEntries entries);
    void clearListing();
    const FilePattern &pattern() const { return m_pattern; }
    void setPattern(const FilePattern &pattern);

    // The names the pattern matches, in row order; none while withheld.
    const QStringList &names() const;
    // Withheld, the model has no rows and keeps its listing back (while the
    // browser waits for another directory); given back, it shows it again.
    void setWithheld(bool withheld);
    bool withheld() const { return m_withheld; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void filter();

    QStringList m_all;    // every file to show under "*.*", sorted
    QStringList m_shown;  // shares m_all's text; is m_all itself when all match
    FilePattern m_pattern{QStringLiteral("*.*")};
    bool m_withheld = false;
};

} // namespace qm
