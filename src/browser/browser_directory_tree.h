#pragma once
// The directory tree of a browser: "/" at the top, the directories down to the
// one shown opened, every directory read (again) when it is opened or moved to.

#include "browser/directory_lister.h"

#include <QTreeWidget>

#include <optional>

namespace qm {

class DirectoryTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DirectoryTree(QWidget *parent = nullptr);

    void setLister(DirectoryLister *lister);
    QString path() const { return m_path; }
    // Moves the tree to path (absolute). Fails, changing nothing, when the
    // directory cannot be read.
    bool setPath(const QString &path);
    // Reads the directories again, keeping the path when it can still be read.
    void refresh();
    // The entries of path as the tree read them when it moved there, for a
    // slot of pathChanged that would read them again; given out once, and
    // only while pathChanged is being emitted.
    std::optional<DirectoryEntries> takeListing(const QString &path);

signals:
    void pathChanged(const QString &path);

protected:
    // The highlight always stays on the current row, whatever the mouse or
    // a refused move did to the selection.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QTreeWidgetItem *rootItem();
    QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name);
    // Reads an item's subdirectories the first time it is needed.
    void loadChildren(QTreeWidgetItem *item);
    // Reads them again, adding what is new and dropping what has gone.
    void reloadChildren(QTreeWidgetItem *item);
    void syncChildren(QTreeWidgetItem *item, const std::optional<DirectoryEntries> &entries);
    bool moveTo(const QString &path, bool scroll);
    void showCurrent(bool scroll);
    void userMoved(QTreeWidgetItem *item);
    void keepHighlightOnCurrent();

    DirectoryLister *m_lister = nullptr;
    QString m_path;
    // The entries read by the move in progress, and whose they are.
    std::optional<DirectoryEntries> m_listing;
    QString m_listingPath;
};

} // namespace qm
