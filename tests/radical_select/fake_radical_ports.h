#pragma once
// Fakes for the Radical Select logic: a directory lister served from memory
// in a fixed order, a clock the test moves, frmsearch's controls and the
// list window's scratch box and document.

#include "browser/directory_lister.h"
#include "browser/tree_reader.h"
#include "listing/scratch_buffer.h"
#include "radical_select/radical_select_port.h"
#include "shell/mouse_pointer.h"

#include <QHash>
#include <QSemaphore>

#include <atomic>

#include <functional>

namespace qm::test {

// Directories in memory; one not there cannot be read. Names come back in
// the order given, which is no sorted order. The walk reads it from its own
// thread: set everything up before a walk, read it after.
class MemoryLister : public DirectoryLister
{
public:
    QHash<QString, DirectoryEntries> tree;
    QStringList listed;
    std::function<void()> onList;  // called at every listing
    // A listing of stallAt waits until released (at most 10 s, so that a
    // test cannot hang), as on a mount that does not answer.
    QString stallAt;
    QSemaphore stalled;  // released once the stalled listing waits
    QSemaphore release;
    std::atomic<int> readersAlive{0};

    std::optional<DirectoryEntries> list(const QString &directory) override
    {
        listed << directory;
        if (onList)
            onList();
        if (directory == stallAt) {
            stalled.release();
            release.tryAcquire(1, 10000);
        }
        const auto it = tree.constFind(directory);
        if (it == tree.constEnd())
            return std::nullopt;
        return *it;
    }
    // Files in memory have no facts.
    void readFacts(QList<ListedFile> &rows, FileFactSet) override
    {
        for (ListedFile &row : rows)
            row.facts = FileFacts{};
    }
    QStringList drives() override { return {QStringLiteral("/")}; }
    QString driveOf(const QString &) override { return QStringLiteral("/"); }

    // Readers that say when the walk that holds them is gone.
    std::unique_ptr<TreeReader> treeReader() override
    {
        struct Counted : PathTreeReader
        {
            std::atomic<int> &alive;
            Counted(DirectoryLister &lister, std::atomic<int> &a) : PathTreeReader(lister), alive(a) { ++alive; }
            ~Counted() override { --alive; }
        };
        return std::make_unique<Counted>(*this, readersAlive);
    }
};

class LoggingPointer : public MousePointer
{
public:
    QStringList log;  // "wait", "restore"
    void saveCurrent() override { log << QStringLiteral("save"); }
    void setWait() override { log << QStringLiteral("wait"); }
    void restore() override { log << QStringLiteral("restore"); }
};

class FakeClock : public ElapsedClock
{
public:
    std::atomic<double> now{1000};  // moved by listings on the walk's thread
    double milliseconds() const override { return now; }
};

class FakeSearchWindow : public SearchWindowPort
{
public:
    QString start;
    QStringList statusTexts;
    bool progressShown = false;
    std::int64_t progressMaximum = -1;
    QList<std::int64_t> progressValues;
    int eventRuns = 0;
    int closes = 0;
    std::function<void()> onEvents;

    QString startDirectory() const override { return start; }
    void setStatusText(const QString &text) override { statusTexts << text; }
    void showProgress() override { progressShown = true; }
    void setProgressMaximum(std::int64_t maximum) override { progressMaximum = maximum; }
    void setProgressValue(std::int64_t value) override { progressValues << value; }
    void processEvents() override
    {
        ++eventRuns;
        if (onEvents)
            onEvents();
    }
    void close() override { ++closes; }
};

// The list window's scratch box, and a document that takes the block
// transfer as the list window's logic does: the scratch box's whole text
// over the document's selection, one change.
class FakeListLink : public ListWindowLink
{
public:
    QString dir = QStringLiteral("/");
    QStringList directoriesSet;
    ScratchBuffer scratchBox;
    ScratchBuffer document;
    int documentChanges = 0;
    int transfers = 0;

    FakeListLink() { document.setChangeHandler([this] { ++documentChanges; }); }
    QString directory() const override { return dir; }
    void setDirectory(const QString &path) override { directoriesSet << path; }
    void setScratchText(const QString &text) override
    {
        scratchBox.setSelStart(0);
        scratchBox.setSelLength(scratchBox.textLength());
        scratchBox.setSelText(text);
    }
    // A transfer taken back (memory ran out): the document stays as it was.
    bool takeBack = false;
    // A long transfer goes in so many steps, each reported; onStep runs
    // before step i is reported.
    int steps = 0;
    std::function<void(int)> onStep;
    QList<std::pair<std::int64_t, std::int64_t>> reported;
    bool blockTransfer(const TransferSteps &report) override
    {
        ++transfers;
        bool calledOff = false;
        for (int i = 1; i <= steps && !calledOff; ++i) {
            if (onStep)
                onStep(i);
            reported.append({i, steps});
            calledOff = !report(i, steps);
        }
        if (takeBack || calledOff) {
            scratchBox.setSelStart(0);
            scratchBox.setSelLength(scratchBox.textLength());
            scratchBox.setSelText(QString());
            return false;
        }
        scratchBox.setSelStart(0);
        scratchBox.setSelLength(scratchBox.textLength());
        document.setSelText(scratchBox.selText());
        scratchBox.setSelText(QString());
        return true;
    }
};

} // namespace qm::test
