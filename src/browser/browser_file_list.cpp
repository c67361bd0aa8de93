#include "browser/browser_file_list.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include "browser/browser_file_model.h"
#include "browser/directory_read.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace qm {

FileListBox::FileListBox(QWidget *parent)
    : QListView(parent)
    , m_model(new FileListModel(this))
{
    setModel(m_model);
    // No caption stands beside it: screen readers get a name of its own.
    setAccessibleName(str(sid::AccessibleFiles));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Every row has the same height: the view lays out 200,000 names without
    // measuring each.
    setUniformItemSizes(true);
}

FileListBox::~FileListBox() = default;

void FileListBox::setLister(DirectoryLister *lister)
{
    m_read.reset();
    m_lister = lister;
    refresh();
}

void FileListBox::setPath(const QString &path, std::optional<DirectoryEntries> listing)
{
    if (path == m_path)
        return;
    m_path = path;
    fill(std::move(listing));
}

QString FileListBox::pattern() const
{
    return m_model->pattern().text();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_keptHighlight.clear(); // other rows now
    m_model->setPattern(FilePattern(pattern));
    emit refilled();
}

void FileListBox::refresh()
{
    fill(std::nullopt);
}

void FileListBox::fill(std::optional<DirectoryEntries> listing)
{
    // A newer filling drops a read still under way.
    m_read.reset();
    if (!listing && m_lister && !m_path.isEmpty()) {
        auto read = std::make_unique<DirectoryRead>(*m_lister, QStringList{m_path}, [this] { showRead(); });
        if (!read->wait(readWaitMs())) {
            m_read = std::move(read);
            showWaiting();
            emit refilled();
            return;
        }
        listing = read->take(0);
    }
    showListing(std::move(listing));
}

void FileListBox::showListing(std::optional<DirectoryEntries> listing)
{
    m_browserWaits = false;
    m_keptHighlight.clear(); // new rows, highlighted afresh
    if (listing)
        m_model->setListing(std::move(*listing));
    else
        m_model->clearListing();
    showWaiting();
    emit refilled();
}

void FileListBox::showRead()
{
    const std::unique_ptr<DirectoryRead> read = std::move(m_read);
    showListing(read->take(0));
}

void FileListBox::setWaiting(bool waiting)
{
    if (waiting == m_browserWaits)
        return;
    m_browserWaits = waiting;
    showWaiting();
    emit refilled();
}

bool FileListBox::isWaiting() const
{
    return m_browserWaits || m_read;
}

void FileListBox::showWaiting()
{
    const bool waiting = isWaiting();
    if (waiting != m_model->withheld()) {
        // The highlighting goes with the rows and comes back with them, as
        // a move refused at once leaves it.
        if (waiting) {
            m_keptHighlight.clear();
            for (const QItemSelectionRange &range : selectionModel()->selection())
                m_keptHighlight.append({range.top(), range.bottom()});
        }
        m_model->setWithheld(waiting);
        if (!waiting) {
            QItemSelection kept;
            for (const auto &[top, bottom] : std::as_const(m_keptHighlight))
                kept.select(m_model->index(top, 0), m_model->index(bottom, 0));
            selectionModel()->select(kept, QItemSelectionModel::Select);
        }
    }
    if (!waiting)
        m_keptHighlight.clear();
    if (waiting)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

const QStringList &FileListBox::names() const
{
    return m_model->names();
}

int FileListBox::count() const
{
    return m_model->rowCount();
}

QList<int> FileListBox::highlightedRows() const
{
    // From the selection's ranges: asking every row would cost a search of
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

QList<ListedFile> FileListBox::highlightedFiles(FileFactSet facts) const
{
    return listedFiles(m_path, names(), highlightedRows(), facts, m_lister);
}

bool FileListBox::isHighlighted(int row) const
{
    return row >= 0 && row < count() && selectionModel()->isRowSelected(row, QModelIndex());
}

void FileListBox::setHighlighted(int row, bool highlighted)
{
    if (row < 0 || row >= count())
        return;
    selectionModel()->select(m_model->index(row, 0),
                             highlighted ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

void FileListBox::highlightAll()
{
    if (count() == 0)
        return;
    // One range for every row, whatever the count.
    const QItemSelection all(m_model->index(0, 0), m_model->index(count() - 1, 0));
    selectionModel()->select(all, QItemSelectionModel::Select);
}

void FileListBox::highlightRow(int row)
{
    setHighlighted(row, true);
}

void FileListBox::clearHighlight()
{
    selectionModel()->clearSelection();
}

namespace {

// The first row of a selection in the order its ranges were made, as the
// first of its indexes would be.
QModelIndex firstOf(const QItemSelection &selection)
{
    for (const QItemSelectionRange &range : selection) {
        if (range.isValid() && !range.isEmpty())
            return range.topLeft();
    }
    return QModelIndex();
}

} // namespace

void FileListBox::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (QAccessible::isActive()) {
        const auto tell = [this](const QModelIndex &index, QAccessible::Event kind) {
            if (!index.isValid())
                return;
            QAccessibleEvent event(this, kind);
            event.setChild(index.row());
            QAccessible::updateAccessibility(&event);
        };
        tell(firstOf(selected), QAccessible::SelectionAdd);
        tell(firstOf(deselected), QAccessible::SelectionRemove);
    }
    // Past the list view's own handler, which would list them.
    QAbstractItemView::selectionChanged(selected, deselected);
}

void FileListBox::focusInEvent(QFocusEvent *event)
{
    // Coming in from the keyboard, the focus shows on a row at once: the
    // first highlighted one, else the first row. It is only made current,
    // so the highlighting stays as it was until the user moves or chooses.
    const bool hadCurrent = currentIndex().isValid();
    QListView::focusInEvent(event);
    m_unchosenRow = -1;
    if (hadCurrent || event->reason() == Qt::MouseFocusReason || count() == 0)
        return;
    int first = -1;
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        if (first < 0 || range.top() < first)
            first = range.top();
    }
    if (first < 0)
        m_unchosenRow = first = 0;
    selectionModel()->setCurrentIndex(m_model->index(first, 0), QItemSelectionModel::NoUpdate);
}

void FileListBox::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current.row() != m_unchosenRow)
        m_unchosenRow = -1;
    QListView::currentChanged(current, previous);
}

void FileListBox::keyPressEvent(QKeyEvent *event)
{
    // The first row the focus came to stands for "none chosen yet": the
    // first Up or Down chooses it, as it would from no row, instead of
    // moving past a row the user never took.
    const bool arrow = (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (arrow && m_unchosenRow >= 0 && currentIndex().row() == m_unchosenRow && !isHighlighted(m_unchosenRow)) {
        const QSignalBlocker quiet(selectionModel());
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    QListView::keyPressEvent(event);
}

QRect FileListBox::rowRect(int row) const
{
    return visualRect(m_model->index(row, 0));
}

} // namespace qm
