#include "browser/browser_directory_tree.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include "browser/browser_listing.h"
#include "browser/directory_lister.h"

#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QSet>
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
    // No caption stands beside it: screen readers get a name of its own.
    setAccessibleName(str(sid::AccessibleDirectories));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // Deep paths stay readable in a narrow tree.
    setIndentation(12);
    // Opened by the user: read again, as directories may have come or gone.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) { reloadChildren(item); });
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
    const QString dir = itemPath(item);
    // The directory the tree is moving to has just been read.
    syncChildren(item, (m_listing && dir == m_listingPath) ? m_listing : m_lister->list(dir));
}

void DirectoryTree::reloadChildren(QTreeWidgetItem *item)
{
    if (!m_lister)
        return;
    const QString dir = itemPath(item);
    syncChildren(item, (m_listing && dir == m_listingPath) ? m_listing : m_lister->list(dir));
}

void DirectoryTree::syncChildren(QTreeWidgetItem *item, const std::optional<DirectoryEntries> &entries)
{
    item->setData(0, kLoadedRole, true);
    const QString dir = itemPath(item);
    const QStringList names = entries ? directoriesToShow(*entries) : QStringList();
    const QSet<QString> wanted(names.cbegin(), names.cend());
    const QSignalBlocker block(this);
    // Rows are changed in place, never taken out and put back, so that the
    // rows below keep their opened state. A directory gone from the disk
    // goes, unless the shown path runs through it.
    QHash<QString, QTreeWidgetItem *> kept;
    for (int i = item->childCount() - 1; i >= 0; --i) {
        QTreeWidgetItem *child = item->child(i);
        const QString path = itemPath(child);
        const bool onShownPath = m_path == path || m_path.startsWith(path + QLatin1Char('/'));
        if (wanted.contains(child->text(0)) || onShownPath)
            kept.insert(child->text(0), child);
        else
            delete item->takeChild(i);
    }
    // Both lists are in display order: a new directory goes in before the
    // first kept row that follows it.
    int at = 0;
    for (const QString &name : names) {
        if (QTreeWidgetItem *existing = kept.value(name)) {
            const int index = item->indexOfChild(existing);
            if (index >= at)
                at = index + 1;
            continue;
        }
        item->insertChild(at++, makeItem(name, joinPath(dir, name)));
    }
    item->setChildIndicatorPolicy(item->childCount() == 0 ? QTreeWidgetItem::DontShowIndicatorWhenChildless
                                                          : QTreeWidgetItem::ShowIndicator);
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
    return moveTo(path, true);
}

bool DirectoryTree::moveTo(const QString &path, bool scroll)
{
    if (!m_lister)
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    // One read: it tells whether the directory can be read, gives its
    // subdirectories and, through takeListing, the file list's names.
    m_listing = m_lister->list(clean);
    if (!m_listing)
        return false;
    m_listingPath = clean;
    const bool changed = clean != m_path;
    m_path = clean;
    showCurrent(scroll);
    if (changed)
        emit pathChanged(m_path);
    m_listing.reset();
    m_listingPath.clear();
    return true;
}

std::optional<DirectoryEntries> DirectoryTree::takeListing(const QString &path)
{
    if (!m_listing || path != m_listingPath)
        return std::nullopt;
    std::optional<DirectoryEntries> out = std::move(m_listing);
    m_listing.reset();
    return out;
}

void DirectoryTree::showCurrent(bool scroll)
{
    const QSignalBlocker block(this);
    QTreeWidgetItem *item = rootItem();
    const QStringList chain = pathChain(m_path);
    for (qsizetype i = 1; i < chain.size(); ++i) {
        loadChildren(item);
        item->setExpanded(true);
        item = childNamed(item, chain.at(i).section(QLatin1Char('/'), -1));
    }
    // The directory moved to was just read: its subdirectories as they are now.
    reloadChildren(item);
    item->setExpanded(true);
    setCurrentItem(item);
    // Never inside a mouse press: the view would then apply the press to
    // the row that scrolled under the pointer.
    if (scroll)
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
    // The row was clicked or reached by a key, so it is in view already.
    if (!moveTo(target, false))
        showCurrent(false);  // back to the directory still shown
}

void DirectoryTree::keepHighlightOnCurrent()
{
    QTreeWidgetItem *current = currentItem();
    if (!current)
        return;
    const QList<QTreeWidgetItem *> selected = selectedItems();
    if (selected.size() == 1 && selected.first() == current)
        return;
    selectionModel()->select(currentIndex(), QItemSelectionModel::ClearAndSelect);
}

void DirectoryTree::mousePressEvent(QMouseEvent *event)
{
    QTreeWidget::mousePressEvent(event);
    keepHighlightOnCurrent();
}

void DirectoryTree::mouseMoveEvent(QMouseEvent *event)
{
    QTreeWidget::mouseMoveEvent(event);
    keepHighlightOnCurrent();
}

void DirectoryTree::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeWidget::mouseReleaseEvent(event);
    keepHighlightOnCurrent();
}

void DirectoryTree::keyPressEvent(QKeyEvent *event)
{
    QTreeWidget::keyPressEvent(event);
    keepHighlightOnCurrent();
}

} // namespace qm
