#pragma once
// The file list of a browser: the files of one directory that match the
// pattern, several of which can be highlighted at once. A view over one
// FileListModel: the directory is read when the list moves to it or is
// refreshed, and a new pattern filters the names already read.
//
// Reads run off the window's thread (browser/directory_read.h). While one
// is under way, or while the browser waits for the next directory, the
// list shows no rows, none of the directory it showed passed off as the
// new one's, and the busy pointer.

#include "browser/directory_lister.h"
#include "browser/file_pattern.h"
#include "browser/listed_file.h"

#include <QListView>

#include <memory>
#include <optional>
#include <utility>

namespace qm {

class DirectoryRead;
class FileListModel;

class FileListBox : public QListView
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);
    ~FileListBox() override;

    void setLister(DirectoryLister *lister);
    QString path() const { return m_path; }
    // A new directory refills the list, from listing when the caller has just
    // read it, else from the disk; the same one leaves the list and its
    // highlighting as they are.
    void setPath(const QString &path, std::optional<DirectoryEntries> listing = std::nullopt);
    QString pattern() const;
    // Always refills, from the names already read; the highlighting is lost.
    void setPattern(const QString &pattern);
    // Reads the directory again; the highlighting is lost.
    void refresh();
    // While the browser waits for the next directory: no rows. Given up,
    // the rows of the directory still shown come back.
    void setWaiting(bool waiting);
    // No rows now, for a read under way or the browser's wait.
    bool isWaiting() const;

    // The listed names, in list order.
    const QStringList &names() const;
    int count() const;
    // The rows that are highlighted, in ascending order.
    QList<int> highlightedRows() const;
    // The highlighted files, in list order, as rows of the directory shown,
    // with the facts asked for (none: the names alone, nothing read).
    QList<ListedFile> highlightedFiles(FileFactSet facts) const;
    bool isHighlighted(int row) const;
    void setHighlighted(int row, bool highlighted);
    void highlightAll();
    void highlightRow(int row);
    void clearHighlight();
    // Where a row is drawn, in viewport coordinates.
    QRect rowRect(int row) const;

signals:
    void refilled();

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // The list view tells the accessibility bridge of the first row added to
    // or taken from the highlight by listing every row of the change first:
    // 200,000 indexes for one Ctrl+A. The same events, from the ranges.
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void fill(std::optional<DirectoryEntries> listing);
    void showListing(std::optional<DirectoryEntries> listing);
    void showRead();
    void showWaiting();

    DirectoryLister *m_lister = nullptr;
    FileListModel *m_model;
    QString m_path;
    std::unique_ptr<DirectoryRead> m_read; // the list's own read under way
    bool m_browserWaits = false;
    // The highlighted rows while they are withheld, as ranges.
    QList<std::pair<int, int>> m_keptHighlight;
    // The row the focus showed on as it came, none chosen; -1 once the user
    // has moved or chosen.
    int m_unchosenRow = -1;
};

} // namespace qm
