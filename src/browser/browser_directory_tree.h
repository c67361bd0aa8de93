#pragma once
// The directory tree of a browser: "/" at the top, the directories down to the
// one shown opened, every directory read (again) when it is opened or moved to.
//
// Directories are read off the window's thread (browser/directory_read.h):
// a move whose read does not come within a moment is under way (the tree
// shows the busy pointer, movingChanged tells the file list) and ends when
// it comes; a later move, or going back to the directory shown, drops it.

#include "browser/directory_lister.h"

#include <QTreeWidget>

#include <map>
#include <memory>
#include <optional>

namespace qm {

class DirectoryRead;

class DirectoryTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DirectoryTree(QWidget *parent = nullptr);
    ~DirectoryTree() override;

    void setLister(DirectoryLister *lister);
    // The directory shown: the last one moved to.
    QString path() const { return m_path; }
    // Moves the tree to path (absolute). Fails, changing nothing, when the
    // directory cannot be read; true when it moved, or when the move is
    // under way (a refusal then comes later, and changes nothing either).
    bool setPath(const QString &path);
    // The same, but a directory that cannot be read gives way to the
    // nearest one above it that can.
    bool setPathOrAbove(const QString &path);
    // Reads the directories again, keeping the path when it can still be read.
    void refresh();
    // A move waits for its read; where to.
    bool isMoving() const { return m_move != nullptr; }
    QString movingTo() const;
    // The entries of path as the tree read them when it moved there, for a
    // slot of pathChanged that would read them again; given out once, and
    // only while pathChanged is being emitted.
    std::optional<DirectoryEntries> takeListing(const QString &path);

signals:
    void pathChanged(const QString &path);
    // A move began to wait for its read (true), or ended (false): moved,
    // refused or dropped.
    void movingChanged(bool moving);

protected:
    // The highlight always stays on the current row, whatever the mouse or
    // a refused move did to the selection.
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    enum class OnRefusal { Stay, GoUp };
    struct Move;

    QTreeWidgetItem *rootItem();
    // The row of path, as far as the tree has it; none when it has not.
    QTreeWidgetItem *findItem(const QString &path);
    QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name);
    // An item's subdirectories from the move's reads, the first time it is
    // needed; an item no read covers stays unread.
    void loadChildren(QTreeWidgetItem *item);
    // The directories above path whose rows the tree has not read yet.
    QStringList unreadAbove(const QString &path);
    void syncChildren(QTreeWidgetItem *item, const std::optional<DirectoryEntries> &entries);
    bool moveTo(const QString &path, bool scroll, OnRefusal onRefusal);
    // The move's read is there: moves, or refuses.
    bool arrive(const QString &path, bool scroll, OnRefusal onRefusal, DirectoryRead &read);
    void moveRead();
    void dropMove();
    void showCurrent(bool scroll);
    // The highlight back on the directory shown, after a refused move.
    void returnToShown();
    // Opened by the user: read again, as directories may have come or gone.
    void openedByUser(QTreeWidgetItem *item);
    void openingRead(const QString &path);
    void dropReads();
    void showBusy();
    void userMoved(QTreeWidgetItem *item);
    void keepHighlightOnCurrent();

    DirectoryLister *m_lister = nullptr;
    QString m_path;
    std::unique_ptr<Move> m_move;
    // The entries read by the move arriving, by path (nothing: unreadable).
    std::map<QString, std::optional<DirectoryEntries>> m_listings;
    // Rows opened by the user whose reads are under way, by path.
    std::map<QString, std::unique_ptr<DirectoryRead>> m_openings;
};

} // namespace qm
