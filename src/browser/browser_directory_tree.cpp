#include "browser/browser_directory_tree.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include "browser/browser_listing.h"
#include "browser/directory_lister.h"
#include "browser/directory_read.h"
#include "shell/visible_text.h"

#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QSignalBlocker>

namespace qm {

namespace {
constexpr int kPathRole = Qt::UserRole;
constexpr int kLoadedRole = Qt::UserRole + 1;
// The name as the disk has it; the row shows it with line breaks escaped.
constexpr int kNameRole = Qt::UserRole + 2;

QString itemPath(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kPathRole).toString() : QString();
}

QString itemName(const QTreeWidgetItem *item)
{
    return item->data(0, kNameRole).toString();
}

// The child of parent named name, as far as the tree has it; none when it
// has not (or there is no parent).
QTreeWidgetItem *childWithName(QTreeWidgetItem *parent, const QString &name)
{
    for (int i = 0; parent && i < parent->childCount(); ++i) {
        if (itemName(parent->child(i)) == name)
            return parent->child(i);
    }
    return nullptr;
}

// The last name of a path of pathChain.
QString lastName(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

QTreeWidgetItem *makeItem(const QString &name, const QString &path)
{
    auto *item = new QTreeWidgetItem(QStringList{escapedControlCharacters(name)});
    item->setData(0, kNameRole, name);
    item->setData(0, kPathRole, path);
    item->setData(0, kLoadedRole, false);
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}
} // namespace

struct DirectoryTree::Move
{
    QString path;
    bool scroll;
    OnRefusal onRefusal;
    std::unique_ptr<DirectoryRead> read;
};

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
    connect(this, &QTreeWidget::itemExpanded, this, &DirectoryTree::openedByUser);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *current, QTreeWidgetItem *) { userMoved(current); });
}

DirectoryTree::~DirectoryTree() = default;

void DirectoryTree::setLister(DirectoryLister *lister)
{
    dropReads();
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

QTreeWidgetItem *DirectoryTree::findItem(const QString &path)
{
    if (topLevelItemCount() == 0)
        return nullptr;
    QTreeWidgetItem *item = topLevelItem(0);
    const QStringList chain = pathChain(path);
    for (qsizetype i = 1; i < chain.size() && item; ++i)
        item = childWithName(item, lastName(chain.at(i)));
    return item;
}

void DirectoryTree::loadChildren(QTreeWidgetItem *item)
{
    if (item->data(0, kLoadedRole).toBool())
        return;
    // Never read here, on the window's thread: the move read what it needs.
    const auto read = m_listings.find(itemPath(item));
    if (read != m_listings.end())
        syncChildren(item, read->second);
}

QStringList DirectoryTree::unreadAbove(const QString &path)
{
    QStringList unread;
    const QStringList chain = pathChain(path);
    QTreeWidgetItem *item = topLevelItemCount() == 0 ? nullptr : topLevelItem(0);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        if (!item || !item->data(0, kLoadedRole).toBool())
            unread.append(chain.at(i));
        item = childWithName(item, lastName(chain.at(i + 1)));
    }
    return unread;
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
        if (wanted.contains(itemName(child)) || onShownPath)
            kept.insert(itemName(child), child);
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
    if (QTreeWidgetItem *child = childWithName(parent, name))
        return child;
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
    return moveTo(path, true, OnRefusal::Stay);
}

bool DirectoryTree::setPathOrAbove(const QString &path)
{
    return moveTo(path, true, OnRefusal::GoUp);
}

QString DirectoryTree::movingTo() const
{
    return m_move ? m_move->path : QString();
}

bool DirectoryTree::moveTo(const QString &path, bool scroll, OnRefusal onRefusal)
{
    if (!m_lister)
        return false;
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (m_move && m_move->path == clean)
        return true; // on its way already
    // One read: it tells whether the directory can be read, gives its
    // subdirectories and, through takeListing, the file list's names; with
    // it the rows above that the tree has not read yet.
    QStringList directories{clean};
    directories += unreadAbove(clean);
    auto read = std::make_unique<DirectoryRead>(*m_lister, directories, [this] { moveRead(); });
    const bool wasMoving = m_move != nullptr;
    if (!read->wait(readWaitMs())) {
        // A move still under way gives way to this one.
        m_move = std::make_unique<Move>(Move{clean, scroll, onRefusal, std::move(read)});
        showBusy();
        if (!wasMoving)
            emit movingChanged(true);
        return true;
    }
    m_move.reset();
    const bool moved = arrive(clean, scroll, onRefusal, *read);
    if (wasMoving && !m_move) {
        showBusy();
        emit movingChanged(false);
    }
    return moved;
}

void DirectoryTree::moveRead()
{
    if (!m_move)
        return;
    const std::unique_ptr<Move> move = std::move(m_move);
    arrive(move->path, move->scroll, move->onRefusal, *move->read);
    // Refused upwards, the tree may be on its way again.
    if (!m_move) {
        showBusy();
        emit movingChanged(false);
    }
}

void DirectoryTree::dropMove()
{
    if (!m_move)
        return;
    m_move.reset();
    returnToShown();
    showBusy();
    emit movingChanged(false);
}

bool DirectoryTree::arrive(const QString &path, bool scroll, OnRefusal onRefusal, DirectoryRead &read)
{
    std::optional<DirectoryEntries> entries = read.take(0);
    if (!entries) {
        if (onRefusal == OnRefusal::GoUp && path != QLatin1String("/"))
            return moveTo(QDir::cleanPath(path + QStringLiteral("/..")), scroll, onRefusal);
        returnToShown();
        return false;
    }
    for (qsizetype i = 1; i < read.directories().size(); ++i)
        m_listings[read.directories().at(i)] = read.take(i);
    m_listings[path] = std::move(entries);
    const bool changed = path != m_path;
    m_path = path;
    showCurrent(scroll);
    if (changed)
        emit pathChanged(m_path);
    m_listings.clear();
    return true;
}

std::optional<DirectoryEntries> DirectoryTree::takeListing(const QString &path)
{
    const auto found = m_listings.find(path);
    if (found == m_listings.end() || !found->second)
        return std::nullopt;
    std::optional<DirectoryEntries> out = std::move(found->second);
    m_listings.erase(found);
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
        item = childNamed(item, lastName(chain.at(i)));
    }
    // The directory moved to was just read: its subdirectories as they are now.
    const auto read = m_listings.find(m_path);
    if (read != m_listings.end())
        syncChildren(item, read->second);
    item->setExpanded(true);
    setCurrentItem(item);
    // Never inside a mouse press: the view would then apply the press to
    // the row that scrolled under the pointer.
    if (scroll)
        scrollToItem(item);
}

void DirectoryTree::returnToShown()
{
    const QSignalBlocker block(this);
    setCurrentItem(m_path.isEmpty() ? nullptr : findItem(m_path));
}

void DirectoryTree::openedByUser(QTreeWidgetItem *item)
{
    if (!m_lister)
        return;
    const QString dir = itemPath(item);
    if (m_openings.count(dir))
        return; // on its way already
    auto read = std::make_unique<DirectoryRead>(*m_lister, QStringList{dir}, [this, dir] { openingRead(dir); });
    if (read->wait(readWaitMs())) {
        syncChildren(item, read->take(0));
        return;
    }
    // The row shows what it held until the read comes.
    m_openings[dir] = std::move(read);
    showBusy();
}

void DirectoryTree::openingRead(const QString &path)
{
    const auto found = m_openings.find(path);
    if (found == m_openings.end())
        return;
    const std::unique_ptr<DirectoryRead> read = std::move(found->second);
    m_openings.erase(found);
    if (QTreeWidgetItem *item = findItem(path))
        syncChildren(item, read->take(0));
    showBusy();
}

void DirectoryTree::dropReads()
{
    const bool wasMoving = m_move != nullptr;
    m_move.reset();
    m_openings.clear();
    showBusy();
    if (wasMoving)
        emit movingChanged(false);
}

void DirectoryTree::showBusy()
{
    if (m_move || !m_openings.empty())
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void DirectoryTree::refresh()
{
    dropReads();
    const QString keep = m_path;
    {
        const QSignalBlocker block(this);
        clear();
    }
    m_path.clear();
    // Up until a directory can be read again.
    if (!keep.isEmpty())
        setPathOrAbove(keep);
}

void DirectoryTree::userMoved(QTreeWidgetItem *item)
{
    const QString target = itemPath(item);
    if (target.isEmpty())
        return;
    if (target == m_path) {
        // Back on the directory shown: a move under way is given up.
        dropMove();
        return;
    }
    // The row was clicked or reached by a key, so it is in view already.
    moveTo(target, false, OnRefusal::Stay);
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
