#include "browser/browser_directory_tree.h"

#include "browser/browser_listing.h"
#include "browser/directory_lister.h"

#include <QDir>
#include <QHeaderView>
#include <QSignalBlocker>

namespace qm {

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;

QString itemPath(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

QTreeWidgetItem *makeItem(const QString &label, const QString &path)
{
    auto *item = new QTreeWidgetItem(QStringList{label});
    item->setData(0, kPathRole, path);
    item->setData(0, kLoadedRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}
} // namespace

DirectoryTree::DirectoryTree(QWidget *parent)
    : QTreeWidget(parent)
{
    setColumnCount(1);
    header()->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // Deep paths stay readable in a narrow tree.
    setIndentation(12);
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { loadChildren(item); });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { userMoved(current); });
}

void DirectoryTree::setLister(DirectoryLister *lister)
{
    m_lister = lister;
    const QSignalBlocker block(this);
    clear();
}

QTreeWidgetItem *DirectoryTree::rootItem()
{
    if (topLevelItemCount() == 0)
        addTopLevelItem(makeItem(QStringLiteral("/"), QStringLiteral("/")));
    return topLevelItem(0);
}

void DirectoryTree::loadChildren(QTreeWidgetItem *item)
{
    if (!m_lister || item->data(0, kLoadedRole).toBool())
        return;
    item->setData(0, kLoadedRole, true);
    const QString dir = itemPath(item);
    const auto entries = m_lister->list(dir);
    QList<QTreeWidgetItem *> children;
    if (entries) {
        for (const QString &name : directoriesToShow(*entries))
            children.append(makeItem(name, joinPath(dir, name)));
    }
    const QSignalBlocker block(this);
    item->addChildren(children);
    if (item->childCount() == 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem *DirectoryTree::childNamed(QTreeWidgetItem *parent, const QString &name)
{
    loadChildren(parent);
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    }
    // A hidden directory, or one below a directory that cannot be listed:
    // it is shown because it is on the path.
    QTreeWidgetItem *item = makeItem(name, joinPath(itemPath(parent), name));
    const QSignalBlocker block(this);
    parent->addChild(item);
    parent->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

bool DirectoryTree::setPath(const QString &path)
{
    if (!m_lister)
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (!m_lister->list(clean))
        return false;
    const bool changed = clean != m_path;
    m_path = clean;
    showCurrent();
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void DirectoryTree::showCurrent()
{
    const QSignalBlocker block(this);
    QTreeWidgetItem *item = rootItem();
    const QStringList chain = pathChain(m_path);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        loadChildren(item);
        item->setExpanded(true);
        item = childNamed(item, chain.at(i).section(QLatin1Char('/'), -1));
    }
    loadChildren(item);
    item->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
}

void DirectoryTree::refresh()
{
    const QString keep = m_path;
    {
        const QSignalBlocker block(this);
        clear();
    }
    m_path.clear();
    QString target = keep;
    // Go up until a directory can be read again.
    while (!target.isEmpty() && !setPath(target)) {
        if (target == QLatin1String("/"))
            return;
        target = QDir::cleanPath(target + QStringLiteral("/.."));
    }
}

void DirectoryTree::userMoved(QTreeWidgetItem *item)
{
    const QString target = itemPath(item);
    if (target.isEmpty() || target == m_path)
        return;
    if (!setPath(target))
        showCurrent();  // back to the directory still shown
}

} // namespace qm
