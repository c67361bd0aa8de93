#pragma once
// "Rename History...": the batches the journal keeps, newest first, with
// when each ran, in which folder, how many files it renamed and whether it
// can still be undone; "Undo Batch" undoes the chosen one. The list comes
// from the journals' headings at once; whether each batch can be undone
// needs a look at its files and at the later batches, and comes row by row
// from a thread of its own.

#include "renamer/rename_history.h"
#include "shell/layout_table.h"

#include <QDialog>

#include <atomic>
#include <map>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QThread;
class QTreeWidget;

namespace qm {

class MessageBoxes;
class MousePointer;

class frmRenameHistory : public QDialog
{
    Q_OBJECT
public:
    frmRenameHistory(BatchHistory &history, MessageBoxes &boxes, MousePointer &pointer, QWidget *parent = nullptr);
    ~frmRenameHistory() override;

    static const WindowLayout &windowLayout();
    // The window's client size for a display class, in twips.
    static QSize clientTwipsFor(DisplayClass displayClass);

    enum Column { NumberColumn, WhenColumn, FolderColumn, FilesColumn, CanUndoColumn, ColumnCount };

    // Whether an undo renamed files, so that the rename window re-reads its directory.
    bool touchedDisk() const { return m_touchedDisk; }
    // Whether every batch of the list has its check.
    bool checksDone() const { return m_checksDone; }
    // The batch of the chosen row; 0 when none is chosen.
    qint64 chosenBatch() const;
    void chooseBatch(qint64 batch);

    QTreeWidget *tblBatches = nullptr;
    QLabel *lblDetail = nullptr;
    QLabel *lblFaults = nullptr;
    QPushButton *cmdUndoBatch = nullptr;
    QPushButton *cmdClose = nullptr;

signals:
    void batchChecked(qint64 batch);
    void checksFinished();

private:
    // The list read again, the chosen batch kept where it is still there.
    void reload(qint64 choose);
    void startChecks();
    void stopChecks();
    void checked(const CheckedBatch &result);
    void showChosen();
    void undoChosen();
    const HistoryBatch *batchAt(int row) const;

    BatchHistory &m_history;
    MessageBoxes &m_boxes;
    MousePointer &m_pointer;
    HistoryListing m_listing;
    std::map<qint64, Result<UndoCheck>> m_checks;
    QThread *m_thread = nullptr;
    std::shared_ptr<std::atomic_bool> m_stop;
    bool m_checksDone = false;
    bool m_touchedDisk = false;
};

} // namespace qm
