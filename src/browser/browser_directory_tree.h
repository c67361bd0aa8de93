#pragma once
// The directory tree of a browser: "/" at the top, the directories down to the
// one shown opened, every other directory read when it is opened.

#include <QTreeWidget>

namespace qm {

class DirectoryLister;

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

signals:
    void pathChanged(const QString &path);

private:
    QTreeWidgetItem *rootItem();
    QTreeWidgetItem *childNamed(QTreeWidgetItem *parent, const QString &name);
    void loadChildren(QTreeWidgetItem *item);
    void showCurrent();
    void userMoved(QTreeWidgetItem *item);

    DirectoryLister *m_lister = nullptr;
    QString m_path;
};

} // namespace qm
