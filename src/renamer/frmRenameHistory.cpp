/*
 * Reads the journal listing, shows one row for each batch and lets a worker thread fill in the
 * undo checks while the window stays usable. reload() is the hub: it stops the running walk, reads
 * the listing, fills the tree, chooses a row and starts a new walk. Rows stand in the order of
 * m_listing.batches, so a row's index finds its batch. Results reach the window's thread as queued
 * calls to checked(), which keeps them in m_checks for showChosen(). stopChecks() has to come
 * before anything else that uses the history.
 */
#include "renamer/frmRenameHistory.h"

#include "renamer/history_commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/visible_text.h"
#include "shell/window_placement.h"

#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>

namespace qm {

namespace {

// The journal files that cannot be read, named under the list; the others counted.
constexpr qsizetype kFaultsShown = 2;

// Message texts break lines with CR; a label with a line feed.
QString labelText(QString text)
{
    // Each CR is replaced on its own, so a CR LF pair would come out as two line feeds.
    return text.replace(QChar(13), QChar(10));
}

} // namespace

const WindowLayout &frmRenameHistory::windowLayout()
{
    // Built once, on the first call. The widths go with clientTwipsFor(): the list ends at 120 +
    // 10860 = 10980 of 11100 twips, which leaves the same 120 on the right as on the left; 8880 of
    // 9000 and 13980 of 14100 do likewise. Change both together.
    static const WindowLayout layout{
        .window = QStringLiteral("frmRenameHistory"),
        .controls = {
            {.name = "tblBatches", .design = {120, 120, 10860, 4950}, .at640 = {.width = 8760, .height = 3150},
             .at1024 = {.width = 13860, .height = 6750}},
            {.name = "lblDetail", .design = {120, 5160, 10860, 900}, .at640 = {.top = 3360, .width = 8760, .height = 840},
             .at1024 = {.top = 6990, .width = 13860, .height = 960}},
            {.name = "lblFaults", .design = {120, 6120, 10860, 660}, .at640 = {.top = 4260, .width = 8760, .height = 900},
             .at1024 = {.top = 8040, .width = 13860, .height = 720}},
            {.name = "cmdUndoBatch", .design = {7260, 6900, 1800, 390}, .at640 = {.left = 5160, .top = 5280},
             .at1024 = {.left = 10260, .top = 8970, .height = 420}},
            {.name = "cmdClose", .design = {9180, 6900, 1800, 390}, .at640 = {.left = 7080, .top = 5280},
             .at1024 = {.left = 12180, .top = 8970, .height = 420}},
        },
    };
    return layout;
}

QSize frmRenameHistory::clientTwipsFor(DisplayClass displayClass)
{
    switch (displayClass) {
    case DisplayClass::Screen640: return {9000, 5850};
    case DisplayClass::Screen1024: return {14100, 9600};
    default: return {11100, 7500};
    }
}

// The history, boxes and pointer are kept as references and must outlive the window. The controls
// have to exist before the layout is applied, and the connections before reload() chooses a row.
// With an empty list checksFinished is emitted in here, before a caller can connect; checksDone()
// tells it afterwards.
frmRenameHistory::frmRenameHistory(BatchHistory &history, MessageBoxes &boxes, MousePointer &pointer, QWidget *parent)
    : QDialog(parent), m_history(history), m_boxes(boxes), m_pointer(pointer)
{
    setObjectName(QStringLiteral("frmRenameHistory"));
    setWindowTitle(str(sid::HistoryTitle));
    setModal(true);
    setFont(designFont());

    tblBatches = createNamed<QTreeWidget>(this, "tblBatches");
    lblDetail = createNamed<QLabel>(this, "lblDetail");
    lblFaults = createNamed<QLabel>(this, "lblFaults");
    cmdUndoBatch = createNamed<QPushButton>(this, "cmdUndoBatch", strings().caption(sid::UndoBatch));
    cmdClose = createNamed<QPushButton>(this, "cmdClose", strings().caption(sid::MenuClose));

    tblBatches->setColumnCount(ColumnCount);
    tblBatches->setHeaderLabels({str(sid::ColumnNumber), str(sid::ColumnWhen), str(sid::ColumnFolder),
                                 str(sid::ColumnFiles), str(sid::ColumnCanUndo)});
    tblBatches->setAccessibleName(str(sid::HistoryTitle));
    tblBatches->setRootIsDecorated(false);
    tblBatches->setUniformRowHeights(true);
    tblBatches->setAllColumnsShowFocus(true);
    tblBatches->setSelectionMode(QAbstractItemView::SingleSelection);
    tblBatches->setTextElideMode(Qt::ElideMiddle);
    // The last column gets what the four shares below leave: they add up to 0.78, so about 0.22 of
    // the width.
    tblBatches->header()->setStretchLastSection(true);
    tblBatches->header()->setSectionsMovable(false);
    // Names from the disk are shown as text, never as markup.
    for (QLabel *label : {lblDetail, lblFaults}) {
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    lblDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setTabOrder(tblBatches, cmdUndoBatch);
    setTabOrder(cmdUndoBatch, cmdClose);

    // Close ends the dialog as Esc does, even after an undo; the caller learns of changed files
    // from touchedDisk(), not from the dialog's result.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdUndoBatch, &QPushButton::clicked, this, &frmRenameHistory::undoChosen);
    connect(tblBatches, &QTreeWidget::currentItemChanged, this, &frmRenameHistory::showChosen);

    const DisplayClass displayClass = qm::displayClass();
    setUpWindow(this, windowLayout(), displayClass);
    setClientSizeTwips(this, clientTwipsFor(displayClass));
    // The list has its size from the layout; the frame takes a few pixels.
    shareColumns(tblBatches->header(), tblBatches->width() - 4, {0.07, 0.2, 0.41, 0.1});
    fitButtonCaptions(this);
    placeCentred(this, clientTwipsFor(displayClass));

    reload(0);
    tblBatches->setFocus();
}

frmRenameHistory::~frmRenameHistory()
{
    // The worker's function uses this window, so it must have ended before the members go.
    stopChecks();
}

void frmRenameHistory::reload(qint64 choose)
{
    stopChecks();
    m_checks.clear();
    m_listing = m_history.batches();
    tblBatches->clear();
    QList<QTreeWidgetItem *> rows;
    rows.reserve(m_listing.batches.size());
    // One row for each batch, none skipped or sorted: batchAt() relies on equal positions.
    for (const HistoryBatch &b : std::as_const(m_listing.batches)) {
        auto *row = new QTreeWidgetItem;
        row->setText(NumberColumn, QString::number(b.number));
        row->setText(WhenColumn, whenText(b.time));
        row->setText(FolderColumn, foldersText(b.folders));
        row->setText(FilesColumn, QString::number(b.files));
        row->setTextAlignment(NumberColumn, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(FilesColumn, Qt::AlignRight | Qt::AlignVCenter);
        // No check is known yet; checked() writes this cell again when the result comes.
        row->setText(CanUndoColumn, canUndoText(b, std::nullopt));
        row->setData(NumberColumn, Qt::UserRole, b.number);
        rows.append(row);
    }
    tblBatches->addTopLevelItems(rows);

    // The files are all in the history's directory: their names say enough.
    QStringList faults;
    if (m_listing.failure)
        faults << labelText(m_listing.failure->text());
    // first() must not be asked for more than there is, hence the minimum. With 5 faults two are
    // named and the line after them counts 3.
    for (const HistoryFault &f :
         std::as_const(m_listing.faults).first(std::min<qsizetype>(kFaultsShown, m_listing.faults.size())))
        faults << faultText({QFileInfo(f.file).fileName(), f.kind, f.detail});
    if (m_listing.faults.size() > kFaultsShown)
        faults << str(sid::AndMore).arg(m_listing.faults.size() - kFaultsShown);
    lblFaults->setText(faults.join(QLatin1Char('\n')));

    // A batch that is gone, or 0, matches no row; the first row is then chosen instead.
    chooseBatch(choose);
    if (!tblBatches->currentItem() && !rows.isEmpty())
        tblBatches->setCurrentItem(rows.first());
    // An empty list gives no row to choose, so this call is what shows the empty text and disables
    // the button.
    showChosen();
    startChecks();
}

void frmRenameHistory::startChecks()
{
    m_checksDone = m_listing.batches.isEmpty();
    if (m_checksDone) {
        emit checksFinished();
        return;
    }
    // The walk reads the journals and the directories and touches nothing;
    // the window waits for it (stopChecks) before it lets anything else
    // use the history.
    std::shared_ptr<UndoChecks> walk(m_history.checks(m_listing));
    // A new flag for each walk: the thread and its finished handler hold their own share of it, so
    // a stopped walk still sees true after the next one has replaced m_stop.
    m_stop = std::make_shared<std::atomic_bool>(false);
    m_thread = QThread::create([this, walk, stop = m_stop] {
        while (!stop->load()) {
            std::optional<CheckedBatch> result = walk->next();
            if (!result)
                break;
            // Widgets may be touched only on the window's thread, so the result is queued there.
            // The call must not block: stopChecks() waits for this thread on the window's, and the
            // two would wait for each other.
            QMetaObject::invokeMethod(
                this, [this, c = std::move(*result)] { checked(c); }, Qt::QueuedConnection);
        }
    });
    // Queued to the same object as the results, so checksFinished comes after the last
    // batchChecked. The handler can still be delivered after stopChecks(), hence its look at the
    // flag.
    connect(
        m_thread, &QThread::finished, this,
        [this, stop = m_stop] {
            if (stop->load())
                return;
            m_checksDone = true;
            emit checksFinished();
        },
        Qt::QueuedConnection);
    m_thread->start(QThread::LowPriority);
}

// Returns once the thread has ended. The flag is read only between batches, so the wait can last
// as long as one check. A walk that has already finished is cleaned up here too.
void frmRenameHistory::stopChecks()
{
    if (!m_thread)
        return;
    m_stop->store(true);
    // A QThread must not be deleted while it runs.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_checksDone = false;
}

void frmRenameHistory::checked(const CheckedBatch &result)
{
    // Stored first, because showChosen() below reads it from m_checks.
    m_checks.insert_or_assign(result.batch, result.check);
    for (int r = 0; r < tblBatches->topLevelItemCount(); ++r) {
        const HistoryBatch *b = batchAt(r);
        if (b && b->number == result.batch)
            tblBatches->topLevelItem(r)->setText(CanUndoColumn, canUndoText(*b, result.check));
    }
    if (chosenBatch() == result.batch)
        showChosen();
    emit batchChecked(result.batch);
}

// Null for a row outside the list, such as the -1 that stands for no current item. The pointer
// goes into m_listing and holds only until the next reload().
const HistoryBatch *frmRenameHistory::batchAt(int row) const
{
    return row >= 0 && row < m_listing.batches.size() ? &m_listing.batches.at(row) : nullptr;
}

qint64 frmRenameHistory::chosenBatch() const
{
    const HistoryBatch *b = batchAt(tblBatches->indexOfTopLevelItem(tblBatches->currentItem()));
    return b ? b->number : 0;
}

void frmRenameHistory::chooseBatch(qint64 batch)
{
    for (int r = 0; r < tblBatches->topLevelItemCount(); ++r) {
        // Not tested for null: the tree and m_listing must be in step when this is called.
        if (batchAt(r)->number == batch) {
            tblBatches->setCurrentItem(tblBatches->topLevelItem(r));
            tblBatches->scrollToItem(tblBatches->topLevelItem(r));
        }
    }
}

void frmRenameHistory::showChosen()
{
    const HistoryBatch *b = batchAt(tblBatches->indexOfTopLevelItem(tblBatches->currentItem()));
    if (!b) {
        lblDetail->setText(m_listing.batches.isEmpty() ? str(sid::HistoryEmpty) : QString());
        cmdUndoBatch->setEnabled(false);
        return;
    }
    const auto found = m_checks.find(b->number);
    // Nothing found means not checked yet, which is different from a check that failed;
    // batchDetail() gets the two apart.
    const std::optional<Result<UndoCheck>> check = found == m_checks.end()
                                                     ? std::nullopt
                                                     : std::optional<Result<UndoCheck>>(found->second);
    lblDetail->setText(labelText(batchDetail(*b, check)));
    // Only the batch's state counts here, not its check, so the button can be used before the walk
    // reaches the batch.
    cmdUndoBatch->setEnabled(b->state != BatchState::Undone && b->state != BatchState::InUse);
}

// The list is read and checked anew whatever the command returns. If batch 5 is chosen and
// undoFirst is 7, row 7 is the current one afterwards.
void frmRenameHistory::undoChosen()
{
    const qint64 batch = chosenBatch();
    if (batch == 0)
        return;
    // Nothing else reads the history while the undo changes it.
    stopChecks();
    const BatchUndone undone = UndoBatchCommand(m_history, batch, m_boxes, m_pointer);
    // Once true it stays true, so a later undo that changes nothing does not hide an earlier one
    // that did.
    m_touchedDisk = m_touchedDisk || undone.touchedDisk;
    // Where a later batch is to be undone first, it is the one chosen now.
    reload(undone.undoFirst != 0 ? undone.undoFirst : batch);
}

} // namespace qm
