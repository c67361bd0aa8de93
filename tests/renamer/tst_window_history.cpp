// "Rename History..." through the rename window's controls, on real files
// with the real journal: batches renamed with RENAME listed with when,
// where, how many and whether each can still be undone, an older batch
// undone after a newer one renamed some of its files, files that cannot be
// read reported, and the empty history.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/fake_rename_window_services.h"
#include "common/test_tree.h"
#include "common/when_modal.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_rename_journal.h"
#include "renamer/frmMain.h"
#include "renamer/frmRenameHistory.h"
#include "renamer/history_commands.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

using namespace qm;

namespace {

using Contents = QMap<QString, QByteArray>;

Contents contentsOf(const QString &dir)
{
    Contents out;
    for (const QString &n : QDir(dir).entryList(QDir::Files)) {
        QFile f(dir + "/" + n);
        out.insert(n, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return out;
}

QStringList column(const frmRenameHistory &w, int c)
{
    QStringList out;
    for (int r = 0; r < w.tblBatches->topLevelItemCount(); ++r)
        out << w.tblBatches->topLevelItem(r)->text(c);
    return out;
}

} // namespace

class HistoryWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void olderBatchUndoneThroughTheWindow();
    void laterBatchChosenWhenAskedForFirst();
    void unreadableJournalsAreShown();
    void emptyHistory();
    void menuEntryNeedsTheJournal();

private:
    // RENAME through the window: the highlighted names (all when empty) get base and an index.
    void renameInWindow(frmMain &w, const QStringList &names, const QString &base);
    // Two batches: p1..p4 -> q1..q4, then q2 and q4 -> r1, r2.
    void twoBatches(frmMain &w);

    std::unique_ptr<test::FakeRenameWindowServices> m_fakes;
    PosixDirectoryProbe m_probe;
    std::unique_ptr<QTemporaryDir> m_work, m_state;
    std::unique_ptr<PosixRenameJournal> m_journal;
};

void HistoryWindowTest::init()
{
    m_fakes = std::make_unique<test::FakeRenameWindowServices>();
    m_work = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    m_journal = std::make_unique<PosixRenameJournal>(m_state->path());
    setDisplayClass(DisplayClass::Screen800);
    QVERIFY(test::makeTree(m_work->path(), {"p1.dat", "p2.dat", "p3.dat", "p4.dat"},
                           [](const QString &n) { return "first " + n.toUtf8(); }));
}

void HistoryWindowTest::cleanup()
{
    m_journal.reset();
    m_work.reset();
    m_state.reset();
    setDisplayClass(DisplayClass::None);
}

void HistoryWindowTest::renameInWindow(frmMain &w, const QStringList &names, const QString &base)
{
    w.refreshFileBrowser();
    w.File1->clearHighlight();
    if (names.isEmpty()) {
        w.File1->highlightAll();
    } else {
        for (int r = 0; r < w.File1->count(); ++r)
            w.File1->setHighlighted(r, names.contains(w.File1->names().at(r)));
    }
    w.SelectFiles();
    w.Text3->clear();
    QTest::keyClicks(w.Text3, base);
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w.Command3->click();
    QVERIFY(w.selection().isEmpty());
}

void HistoryWindowTest::twoBatches(frmMain &w)
{
    w.Dir1->setPath(m_work->path());
    renameInWindow(w, {}, "q");
    renameInWindow(w, {"q0002.dat", "q0004.dat"}, "r");
    QCOMPARE(w.File1->names(), (QStringList{"q0001.dat", "q0003.dat", "r0001.dat", "r0002.dat"}));
}

// The must-show through the window: the second-newest batch chosen and
// undone (Yes to renaming back the files the newer batch left alone),
// checked by the files' contents; the rename window shows the names the
// disk has afterwards.
void HistoryWindowTest::olderBatchUndoneThroughTheWindow()
{
    frmMain w(
        m_fakes->services({.directoryProbe = m_probe, .history = RenameHistory{*m_journal, *m_journal, *m_journal}}));
    twoBatches(w);
    const QString when = whenText(m_journal->batches().batches.first().time);
    QVERIFY(w.mnuHistory->isVisible());
    QCOMPARE(w.mnuHistory->text(), menuText(sid::MenuRenameHistory));

    bool looked = false;
    test::whenModal("qm::frmRenameHistory", [&](QWidget *modal) {
        auto *h = qobject_cast<frmRenameHistory *>(modal);
        QVERIFY(h);
        QCOMPARE(h->windowTitle(), str(sid::HistoryTitle));
        QCOMPARE(column(*h, frmRenameHistory::NumberColumn), (QStringList{"2", "1"}));
        QCOMPARE(column(*h, frmRenameHistory::FolderColumn), (QStringList{m_work->path(), m_work->path()}));
        QCOMPARE(column(*h, frmRenameHistory::FilesColumn), (QStringList{"2", "4"}));
        QCOMPARE(h->tblBatches->topLevelItem(0)->text(frmRenameHistory::WhenColumn), when);
        QTRY_VERIFY(h->checksDone());
        QCOMPARE(column(*h, frmRenameHistory::CanUndoColumn),
                 (QStringList{str(sid::CanUndoAll), str(sid::CanUndoPart, {2, 4})}));
        // The newest is chosen first; the second says what to undo first.
        QCOMPARE(h->chosenBatch(), 2);
        h->tblBatches->setCurrentItem(h->tblBatches->topLevelItem(1));
        QVERIFY(h->lblDetail->text().contains(str(sid::WouldUndoPart, {2, 4})));
        QVERIFY(h->lblDetail->text().contains(str(sid::RenamedAgainFirst, {2, 2})));
        QVERIFY(h->cmdUndoBatch->isEnabled());

        m_fakes->boxes.shown.clear();
        m_fakes->boxes.answers = {MsgAnswer::Yes, MsgAnswer::Ok};
        h->cmdUndoBatch->click();
        QCOMPARE(m_fakes->boxes.shown.size(), 2);
        QCOMPARE(m_fakes->boxes.shown.at(0).buttons, MsgButtons::YesNoDefaultNo);
        QVERIFY(m_fakes->boxes.shown.at(1).text.startsWith(str(sid::RenamedBack, {2})));
        QCOMPARE(contentsOf(m_work->path()), (Contents{{"p1.dat", "first p1.dat"},
                                                       {"p3.dat", "first p3.dat"},
                                                       {"r0001.dat", "first p2.dat"},
                                                       {"r0002.dat", "first p4.dat"}}));
        // The list again, the batch still chosen, partly undone now.
        QCOMPARE(h->chosenBatch(), 1);
        QTRY_VERIFY(h->checksDone());
        QCOMPARE(column(*h, frmRenameHistory::CanUndoColumn),
                 (QStringList{str(sid::CanUndoAll), str(sid::CanUndoNothing)}));
        QVERIFY(h->lblDetail->text().contains(str(sid::StatePartlyUndone)));
        looked = true;
    });
    w.mnuHistory->trigger();
    QVERIFY(looked);
    // The browser was read again when the history closed.
    QCOMPARE(w.File1->names(), (QStringList{"p1.dat", "p3.dat", "r0001.dat", "r0002.dat"}));
}

// Said no to the older batch's question, the window chooses the later
// batch it named, whose undo then lets the older one go back whole.
void HistoryWindowTest::laterBatchChosenWhenAskedForFirst()
{
    frmMain w(
        m_fakes->services({.directoryProbe = m_probe, .history = RenameHistory{*m_journal, *m_journal, *m_journal}}));
    twoBatches(w);
    frmRenameHistory h(*m_journal, m_fakes->boxes, m_fakes->pointer, &w);
    h.chooseBatch(1);
    m_fakes->boxes.answers = {MsgAnswer::No};
    h.cmdUndoBatch->click();
    QCOMPARE(h.chosenBatch(), 2);
    QVERIFY(!h.touchedDisk());
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    h.cmdUndoBatch->click();
    h.chooseBatch(1);
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    h.cmdUndoBatch->click();
    QVERIFY(h.touchedDisk());
    QCOMPARE(contentsOf(m_work->path()), (Contents{{"p1.dat", "first p1.dat"},
                                                   {"p2.dat", "first p2.dat"},
                                                   {"p3.dat", "first p3.dat"},
                                                   {"p4.dat", "first p4.dat"}}));
    QTRY_VERIFY(h.checksDone());
    QCOMPARE(column(h, frmRenameHistory::CanUndoColumn), (QStringList{str(sid::StateUndone), str(sid::StateUndone)}));
    QVERIFY(!h.cmdUndoBatch->isEnabled());
}

void HistoryWindowTest::unreadableJournalsAreShown()
{
    QVERIFY(QDir().mkpath(m_journal->historyDirectory()));
    const QByteArray newer = "quillmark rename journal 7\n";
    QVERIFY(test::writeFile(m_journal->batchPath(4), newer));
    frmRenameHistory h(*m_journal, m_fakes->boxes, m_fakes->pointer);
    QCOMPARE(h.tblBatches->topLevelItemCount(), 0);
    QCOMPARE(h.lblFaults->text(),
             faultText({"batch-00000004", HistoryFaultKind::Newer, str(sid::JournalFormat).arg(7)}));
    QFile f(m_journal->batchPath(4));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), newer);
}

void HistoryWindowTest::emptyHistory()
{
    frmRenameHistory h(*m_journal, m_fakes->boxes, m_fakes->pointer);
    QVERIFY(h.checksDone());
    QCOMPARE(h.lblDetail->text(), str(sid::HistoryEmpty));
    QVERIFY(!h.cmdUndoBatch->isEnabled());
    QVERIFY(h.lblFaults->text().isEmpty());
    // Nothing was written for it.
    QVERIFY(QDir(m_state->path()).isEmpty());
}

void HistoryWindowTest::menuEntryNeedsTheJournal()
{
    frmMain w(m_fakes->services({.directoryProbe = m_probe}));
    QVERIFY(!w.mnuHistory->isVisible());
    w.showRenameHistory(); // does nothing without a journal
    QVERIFY(!QApplication::activeModalWidget());
}

QTEST_MAIN(HistoryWindowTest)
#include "tst_window_history.moc"
