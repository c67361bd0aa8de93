// The batch checked before the first rename: the new names of the preview
// and of the run, the problems found, the question, the safe order and the
// skipping, on imagined files and on real ones.

#include "fake_directory_probe.h"
#include "fake_file_renamer.h"
#include "fake_rename_host.h"
#include "fake_rename_questions.h"

#include "common/fat_mount.h"
#include "common/test_tree.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_file_renamer.h"
#include "renamer/rename_engine.h"
#include "renamer/rename_plan.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace qm;

Q_DECLARE_METATYPE(qm::IndexScheme)
Q_DECLARE_METATYPE(qm::NumberingOrder)
Q_DECLARE_METATYPE(qm::RowProblem)
Q_DECLARE_METATYPE(qm::ConflictChoice)
Q_DECLARE_METATYPE(qm::RenameOutcome::End)

namespace {

const QString kDir = QStringLiteral("/data/photos");
enum Choice { SafeOrder = 0, Skip = 1, CancelButton = 2, Closed = -1 };

RenameSettings settingsOf(const QString &name, IndexScheme scheme = IndexScheme::Index0001,
                          const QString &start = QString(), bool keep = true, const QString &extension = QString())
{
    RenameSettings s;
    s.NewName = name;
    s.Scheme = scheme;
    s.StartText = start;
    s.KeepExtension = keep;
    s.NewExtension = extension;
    return s;
}

// One engine with a probe over the same imagined disk.
struct Run
{
    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::LoggingMessageBoxes boxes{host.log};
    test::FakeFileRenamer renamer;
    test::FakeDirectoryProbe probe{renamer};
    RenameQuestionBoxes questions{boxes, test::testExecutableName()};
    RenameEngine engine{host, questions, renamer, &probe};

    void files(const QStringList &names)
    {
        for (const QString &n : names)
            renamer.existing.insert(kDir + QLatin1Char('/') + n);
    }
    void select(const QStringList &names)
    {
        for (const QString &n : names)
            QVERIFY(selection.append(kDir, n));
    }
    QStringList onDisk() const
    {
        QStringList out;
        for (const QString &p : renamer.existing)
            out << p.mid(kDir.size() + 1);
        out.sort();
        return out;
    }
};

QStringList numbered(const QString &pattern, int from, int to)
{
    QStringList out;
    for (int k = from; k <= to; ++k)
        out << pattern.arg(k);
    return out;
}

// Real files: name -> content.
using Files = QMap<QString, QByteArray>;

Files read(const QDir &dir)
{
    Files out;
    for (const QString &n : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile f(dir.filePath(n));
        if (f.open(QIODevice::ReadOnly))
            out.insert(n, f.readAll());
    }
    return out;
}

} // namespace

class TestBatchCheck : public QObject
{
    Q_OBJECT

private slots:
    void previewNamesAreTheRunsNames_data();
    void previewNamesAreTheRunsNames();
    void problemsFound_data();
    void problemsFound();
    void existingTargetAsksBeforeAnyRename_data();
    void existingTargetAsksBeforeAnyRename();
    void shiftBatch_data();
    void shiftBatch();
    void questionsAsTypedValues_data();
    void questionsAsTypedValues();
    void noConflictRunsAsBefore();
    void fileAppearingAfterTheCheckIsNotReplaced();
    void realShiftAndSwapKeepEveryFile();
    void failureInACycleLeavesNoTemporaryName();
    void nameTakenInOtherLetters_data();
    void nameTakenInOtherLetters();
    void nameTakenInOtherLettersOnFat();
    void numberingOrders_data();
    void numberingOrders();
    void namesWithNumbers_data();
    void namesWithNumbers();
};

void TestBatchCheck::previewNamesAreTheRunsNames_data()
{
    QTest::addColumn<RenameSettings>("settings");
    QTest::addColumn<NumberingOrder>("order");
    QTest::newRow("0001 keep") << settingsOf("Holiday") << NumberingOrder::Selected;
    QTest::newRow("01 new ext") << settingsOf("Holiday", IndexScheme::Index01, {}, false, "png") << NumberingOrder::Selected;
    QTest::newRow("001 by name") << settingsOf("T", IndexScheme::Index001) << NumberingOrder::ByName;
    QTest::newRow("star keep") << settingsOf("*") << NumberingOrder::Selected;
    QTest::newRow("star new ext") << settingsOf("*", IndexScheme::Index0001, {}, false, "png") << NumberingOrder::Selected;
    QTest::newRow("own 0098") << settingsOf("Trip", IndexScheme::OwnStart, "0098") << NumberingOrder::ByName;
    QTest::newRow("own 7 by size") << settingsOf("Trip", IndexScheme::OwnStart, "7") << NumberingOrder::BySize;
    QTest::newRow("own -3 by date") << settingsOf("n", IndexScheme::OwnStart, "-3", false, "") << NumberingOrder::ByModified;
}

// What the preview shows is what RENAME asks the file system for, entry by
// entry and in the same order.
void TestBatchCheck::previewNamesAreTheRunsNames()
{
    QFETCH(RenameSettings, settings);
    QFETCH(NumberingOrder, order);
    settings.Order = order;
    Run run;
    const QStringList names{"beach.jpg", "Sun.Set.JPG", "README", "file10.txt", "file2.txt"};
    run.files(names);
    run.select(names);
    const qint64 sizes[] = {500, 100, 300, 200, 400};
    const qint64 dates[] = {5, 1, 4, 2, 3};
    for (int i = 0; i < names.size(); ++i)
        run.probe.factsByPath.insert(kDir + "/" + names.at(i), FileFacts{sizes[i], dates[i]});

    const Result<NamePlan> plan = planNewNames(run.selection, settings,
                                               numberingOrder(run.selection, order, readFacts(run.probe, run.selection)));
    QVERIFY(plan);
    QList<test::RenameRequest> expected;
    for (const int i : plan->order)
        expected.append({kDir, names.at(i), plan->newNames.at(i)});

    run.engine.RenameSelection(run.selection, settings);
    QCOMPARE(run.renamer.requests, expected);
    QVERIFY(run.host.log.contains("box:Stop"));
}

void TestBatchCheck::problemsFound_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<RenameSettings>("settings");
    QTest::addColumn<QList<RowProblem>>("problems");
    QTest::addColumn<QList<int>>("conflicts");

    using P = RowProblem;
    QTest::newRow("none") << QStringList{"a.jpg", "b.jpg"} << QStringList{"a.jpg", "b.jpg"} << settingsOf("x")
                          << QList<P>{P::None, P::None} << QList<int>{};
    QTest::newRow("two to one name") << QStringList{"a.txt", "a.jpg", "c.txt"} << QStringList{"a.txt", "a.jpg", "c.txt"}
                                     << settingsOf("*", IndexScheme::Index0001, {}, false, "png")
                                     << QList<P>{P::None, P::SameNewName, P::None} << QList<int>{1};
    QTest::newRow("exists") << QStringList{"a.jpg", "b.jpg", "c.jpg", "x0002.jpg"} << QStringList{"a.jpg", "b.jpg", "c.jpg"}
                            << settingsOf("x") << QList<P>{P::None, P::NameExists, P::None} << QList<int>{1};
    QTest::newRow("invalid") << QStringList{"a"} << QStringList{"a"} << settingsOf("sub/x")
                             << QList<P>{P::InvalidName} << QList<int>{0};
    QTest::newRow("empty star name") << QStringList{".profile"} << QStringList{".profile"}
                                     << settingsOf("*", IndexScheme::Index0001, {}, false, "")
                                     << QList<P>{P::InvalidName} << QList<int>{0};
    QTest::newRow("too long") << QStringList{"a.txt"} << QStringList{"a.txt"} << settingsOf(QString(252, 'n'))
                              << QList<P>{P::NameTooLong} << QList<int>{0};
    // b waits for x0001.jpg, whose entry moves away only later.
    QTest::newRow("waits for later") << QStringList{"b.jpg", "x0001.jpg"} << QStringList{"b.jpg", "x0001.jpg"}
                                     << settingsOf("x") << QList<P>{P::None, P::None} << QList<int>{0};
    // x0001.jpg cannot go (x0002.jpg exists): b, waiting for it, cannot either.
    QTest::newRow("blocked chain") << QStringList{"b.jpg", "x0001.jpg", "x0002.jpg"}
                                   << QStringList{"b.jpg", "x0001.jpg"} << settingsOf("x")
                                   << QList<P>{P::NameExists, P::NameExists} << QList<int>{0, 1};
    // A name that stays holds its place against an entry numbered before it.
    QTest::newRow("onto a name that stays") << QStringList{"a.png", "a.jpg"} << QStringList{"a.jpg", "a.png"}
                                            << settingsOf("*", IndexScheme::Index0001, {}, false, "png")
                                            << QList<P>{P::SameNewName, P::None} << QList<int>{0};
}

void TestBatchCheck::problemsFound()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, selected);
    QFETCH(RenameSettings, settings);
    QFETCH(QList<RowProblem>, problems);
    QFETCH(QList<int>, conflicts);
    Run run;
    run.files(onDisk);
    run.select(selected);
    const Result<NamePlan> plan = planNewNames(run.selection, settings,
                                               numberingOrder(run.selection, NumberingOrder::Selected, {}));
    QVERIFY(plan);
    const BatchCheck check = checkBatch(run.selection, *plan, readDirectoryNames(run.probe, run.selection));
    QCOMPARE(check.problem, problems);
    QCOMPARE(check.conflicts, conflicts);

    // The run agrees: with conflicts it asks before touching anything.
    run.boxes.chosen = {CancelButton};
    run.engine.RenameSelection(run.selection, settings);
    const bool asked = std::any_of(run.boxes.shown.cbegin(), run.boxes.shown.cend(),
                                   [](const test::ShownBox &b) { return !b.choices.isEmpty(); });
    QCOMPARE(asked, !conflicts.isEmpty());
    if (!conflicts.isEmpty()) {
        QVERIFY(run.renamer.requests.isEmpty());
        QVERIFY(run.selection.isEmpty());
    }
}

void TestBatchCheck::existingTargetAsksBeforeAnyRename_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("keptMessage");
    const QStringList untouched{"a.jpg", "b.jpg", "c.jpg", "x0002.jpg"};
    const QStringList around{"b.jpg", "x0001.jpg", "x0002.jpg", "x0003.jpg"};
    QTest::newRow("safe order") << int(SafeOrder) << around << true;
    QTest::newRow("skip") << int(Skip) << around << true;
    QTest::newRow("cancel") << int(CancelButton) << untouched << false;
    QTest::newRow("closed") << int(Closed) << untouched << false;
}

void TestBatchCheck::existingTargetAsksBeforeAnyRename()
{
    QFETCH(int, choice);
    QFETCH(QStringList, after);
    QFETCH(bool, keptMessage);
    Run run;
    run.files({"a.jpg", "b.jpg", "c.jpg", "x0002.jpg"});
    run.select({"a.jpg", "b.jpg", "c.jpg"});
    run.boxes.chosen = {choice};
    run.engine.RenameSelection(run.selection, settingsOf("x"));

    // Confirmation first, then the question naming the one conflict.
    QCOMPARE(run.boxes.shown.size() >= 2, true);
    const test::ShownBox &question = run.boxes.shown.at(1);
    QCOMPARE(question.title, str(sid::ConflictsTitle));
    QCOMPARE(question.choices, (QStringList{str(sid::SafeOrder), str(sid::SkipConflicts), str(sid::Cancel)}));
    QVERIFY(question.text.startsWith(str(sid::ConflictsHeading, {1, 3})));
    QVERIFY2(question.text.startsWith(QLatin1String("1 of the 3 files cannot")), qPrintable(question.text));
    QVERIFY(question.text.contains("b.jpg \u2192 x0002.jpg: " + str(sid::ProblemNameExists)));
    QVERIFY(!question.text.contains("a.jpg"));

    QCOMPARE(run.onDisk(), after);
    QVERIFY(run.selection.isEmpty());
    const bool sawKept = std::any_of(run.boxes.shown.cbegin(), run.boxes.shown.cend(), [](const test::ShownBox &b) {
        // One file, said as one.
        return b.text.startsWith(QLatin1String("1 file kept its name:")) && b.text.contains("b.jpg");
    });
    QCOMPARE(sawKept, keptMessage);
    QVERIFY(!run.host.log.contains("box:Error 58"));
}

void TestBatchCheck::shiftBatch_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("safe order") << int(SafeOrder) << numbered("file%1.txt", 2, 6);
    // Each waits for the next, which is numbered later: only the last is free.
    QTest::newRow("skip") << int(Skip) << (numbered("file%1.txt", 1, 4) << "file6.txt");
}

void TestBatchCheck::shiftBatch()
{
    QFETCH(int, choice);
    QFETCH(QStringList, after);
    Run run;
    run.files(numbered("file%1.txt", 1, 5));
    run.select(numbered("file%1.txt", 1, 5));
    run.boxes.chosen = {choice};
    run.engine.RenameSelection(run.selection, settingsOf("file", IndexScheme::OwnStart, "2"));
    QCOMPARE(run.onDisk(), after);
    QVERIFY(run.host.log.contains("box:Stop"));
    // Never a request onto a name that was taken at the time.
    QVERIFY(!run.host.log.contains("box:Error 58"));
    if (choice == SafeOrder)
        QCOMPARE(run.renamer.requests.first(), (test::RenameRequest{kDir, "file5.txt", "file6.txt"}));
}

void TestBatchCheck::questionsAsTypedValues_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<RenameSettings>("settings");
    QTest::addColumn<ConflictChoice>("choice");
    QTest::addColumn<QList<NamedEntry>>("conflicts");
    QTest::addColumn<int>("problemCount");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<RenameOutcome::End>("end");
    QTest::addColumn<int>("renamed");
    QTest::addColumn<QList<NamedEntry>>("leftOut");

    using P = RowProblem;
    const QStringList five = numbered("file%1.txt", 1, 5);
    const RenameSettings shift = settingsOf("file", IndexScheme::OwnStart, "2");
    QList<NamedEntry> waiting;
    for (int k = 1; k <= 4; ++k)
        waiting.append({kDir, QStringLiteral("file%1.txt").arg(k), QStringLiteral("file%1.txt").arg(k + 1), P::None});
    QTest::newRow("shift in a safe order") << five << five << shift << ConflictChoice::SafeOrder << waiting << 0
                                           << numbered("file%1.txt", 2, 6) << RenameOutcome::End::Completed << 5
                                           << QList<NamedEntry>{};
    QTest::newRow("shift skipping") << five << five << shift << ConflictChoice::Skip << waiting << 0
                                    << (numbered("file%1.txt", 1, 4) << "file6.txt") << RenameOutcome::End::Completed
                                    << 1 << waiting;
    QTest::newRow("shift cancelled") << five << five << shift << ConflictChoice::Cancel << waiting << 0 << five
                                     << RenameOutcome::End::Cancelled << 0 << QList<NamedEntry>{};

    const QStringList taken{"a.jpg", "b.jpg", "c.jpg", "x0002.jpg"};
    const QList<NamedEntry> exists{{kDir, "b.jpg", "x0002.jpg", P::NameExists}};
    QTest::newRow("existing name in a safe order")
        << taken << QStringList{"a.jpg", "b.jpg", "c.jpg"} << settingsOf("x") << ConflictChoice::SafeOrder << exists << 1
        << QStringList{"b.jpg", "x0001.jpg", "x0002.jpg", "x0003.jpg"} << RenameOutcome::End::Completed << 2 << exists;
}

// The questions as a caller without a window meets them: typed values with
// every conflict (not the first few a box names), and an outcome to report.
void TestBatchCheck::questionsAsTypedValues()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, selected);
    QFETCH(RenameSettings, settings);
    QFETCH(ConflictChoice, choice);
    QFETCH(QList<NamedEntry>, conflicts);
    QFETCH(int, problemCount);
    QFETCH(QStringList, after);
    QFETCH(RenameOutcome::End, end);
    QFETCH(int, renamed);
    QFETCH(QList<NamedEntry>, leftOut);

    Run run;
    run.files(onDisk);
    run.select(selected);
    test::ScriptedQuestions questions;
    questions.conflictChoice = choice;
    RenameEngine engine{run.host, questions, run.renamer, &run.probe};
    const RenameOutcome outcome = engine.RenameSelection(run.selection, settings);

    const bool completed = end == RenameOutcome::End::Completed;
    QCOMPARE(questions.asked, completed ? QStringList({"confirm", "conflicts", "completed"})
                                        : QStringList({"confirm", "conflicts"}));
    QCOMPARE(questions.confirmedEntries, int(selected.size()));
    QVERIFY(questions.conflicts);
    QCOMPARE(questions.conflicts->entries, int(selected.size()));
    QCOMPARE(questions.conflicts->conflicts, conflicts);
    QCOMPARE(questions.conflicts->problemCount, problemCount);
    if (completed) {
        QCOMPARE(questions.completed->renamed, renamed);
        QCOMPARE(questions.completed->leftOut, leftOut);
    }
    QCOMPARE(run.onDisk(), after);
    QCOMPARE(outcome.end, end);
    QCOMPARE(outcome.renamed, renamed);
    QCOMPARE(outcome.leftOut, int(leftOut.size()));
    // No box: nothing here is a window's.
    QVERIFY(run.boxes.shown.isEmpty());
    QVERIFY(run.selection.isEmpty());
}

void TestBatchCheck::noConflictRunsAsBefore()
{
    Run run;
    run.files({"a.jpg", "b.jpg"});
    run.select({"a.jpg", "b.jpg"});
    run.engine.RenameSelection(run.selection, settingsOf("x"));
    QCOMPARE(run.host.log, (QStringList{"wait", "restore", "wait", "restore", "box:Rename?", "wait", "restore",
                                         "wait", "restore", "box:Stop", "refresh", "clear"}));
    QCOMPARE(run.onDisk(), (QStringList{"x0001.jpg", "x0002.jpg"}));
    QCOMPARE(run.probe.directoryReads, 1);
}

// The check saw a free name; the file system's refusal still holds.
void TestBatchCheck::fileAppearingAfterTheCheckIsNotReplaced()
{
    Run run;
    run.files({"a.jpg", "b.jpg", "x0002.jpg"});
    run.probe.hidden.insert(kDir + "/x0002.jpg");
    run.select({"a.jpg", "b.jpg"});
    run.engine.RenameSelection(run.selection, settingsOf("x"));
    QVERIFY(run.host.log.contains("box:Error 58"));
    QCOMPARE(run.onDisk(), (QStringList{"b.jpg", "x0001.jpg", "x0002.jpg"}));
}

// On real files: a shift and a swap in safe order lose no content and leave
// no temporary name behind.
void TestBatchCheck::realShiftAndSwapKeepEveryFile()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QDir dir(tmp.path());
    Files before;
    for (int k = 1; k <= 5; ++k)
        before.insert(QStringLiteral("file%1.txt").arg(k), QByteArray::number(k * 1111));
    before.insert("x2.t", "two");
    before.insert("x1.t", "one");
    QVERIFY(test::makeTree(tmp.path(), before.keys(), [&](const QString &name) { return before.value(name); }));

    PosixFileRenamer renamer;
    PosixDirectoryProbe probe;
    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::LoggingMessageBoxes boxes{host.log};
    RenameQuestionBoxes questions{boxes, test::testExecutableName()};
    RenameEngine engine{host, questions, renamer, &probe};

    for (const QString &n : numbered("file%1.txt", 1, 5))
        QVERIFY(selection.append(tmp.path(), n));
    boxes.chosen = {SafeOrder};
    engine.RenameSelection(selection, settingsOf("file", IndexScheme::OwnStart, "2"));
    QVERIFY(host.log.contains("box:Stop"));

    QVERIFY(selection.append(tmp.path(), "x2.t"));
    QVERIFY(selection.append(tmp.path(), "x1.t"));
    boxes.chosen = {SafeOrder};
    engine.RenameSelection(selection, settingsOf("x", IndexScheme::OwnStart, "1"));

    Files expected;
    for (int k = 1; k <= 5; ++k)
        expected.insert(QStringLiteral("file%1.txt").arg(k + 1), QByteArray::number(k * 1111));
    expected.insert("x1.t", "two");
    expected.insert("x2.t", "one");
    QCOMPARE(read(dir), expected);
    QVERIFY(!host.log.contains("box:Error 58"));
}

// The file system refuses the second step of a swap: the file already set
// aside goes back to its own name; none stays under the temporary one.
void TestBatchCheck::failureInACycleLeavesNoTemporaryName()
{
    class RefusingSecond : public test::FakeFileRenamer
    {
    public:
        Result<void> rename(const QString &directory, const QString &from, const QString &to) override
        {
            if (++calls == 2)
                return Failure{70, 0, QStringLiteral("Permission denied")};
            return FakeFileRenamer::rename(directory, from, to);
        }
        int calls = 0;
    };
    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::LoggingMessageBoxes boxes{host.log};
    RefusingSecond renamer;
    test::FakeDirectoryProbe probe{renamer};
    RenameQuestionBoxes questions{boxes, test::testExecutableName()};
    RenameEngine engine{host, questions, renamer, &probe};
    renamer.existing = {kDir + "/x2.t", kDir + "/x1.t"};
    QVERIFY(selection.append(kDir, "x2.t"));
    QVERIFY(selection.append(kDir, "x1.t"));
    boxes.chosen = {SafeOrder};
    engine.RenameSelection(selection, settingsOf("x", IndexScheme::OwnStart, "1"));
    QVERIFY(host.log.contains("box:Error 70"));
    QCOMPARE(renamer.existing, (QSet<QString>{kDir + "/x2.t", kDir + "/x1.t"}));
    QCOMPARE(renamer.calls, 3);  // aside, the refused one, back
    QCOMPARE(renamer.requests.last().from, renamer.requests.first().to);
}

void TestBatchCheck::nameTakenInOtherLetters_data()
{
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<RenameSettings>("settings");
    QTest::addColumn<bool>("ignoresCase");
    QTest::addColumn<QStringList>("aliases");   // names a lookup finds, unlisted
    QTest::addColumn<QString>("lookup");        // "disk", "nothing found", or "letters" alone
    QTest::addColumn<QList<RowProblem>>("problems");
    QTest::addColumn<QList<int>>("waitsFor");

    using P = RowProblem;
    const RenameSettings x = settingsOf("x");
    for (const char *lookup : {"disk", "letters"}) {
        const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, %s", name, lookup); };
        row("another file in capitals") << QStringList{"a.jpg", "X0001.JPG"} << QStringList{"a.jpg"} << x << true
                                        << QStringList{} << lookup << QList<P>{P::NameExists} << QList<int>{-1};
        row("the same where case counts") << QStringList{"a.jpg", "X0001.JPG"} << QStringList{"a.jpg"} << x << false
                                          << QStringList{} << lookup << QList<P>{P::None} << QList<int>{-1};
        // Its own name in other letters: the renamer's case-only step.
        row("own name in other letters") << QStringList{"X0001.jpg"} << QStringList{"X0001.jpg"} << x << true
                                         << QStringList{} << lookup << QList<P>{P::None} << QList<int>{-1};
        // b waits for X0001.JPG, which moves away to x0002.jpg first.
        row("another entry in capitals") << QStringList{"b.jpg", "X0001.JPG"} << QStringList{"b.jpg", "X0001.JPG"}
                                         << x << true << QStringList{} << lookup << QList<P>{P::None, P::None}
                                         << QList<int>{1, -1};
        row("two new names alike but for case")
            << QStringList{"a.txt", "a.TXT"} << QStringList{"a.txt", "a.TXT"}
            << settingsOf("*", IndexScheme::Index0001, {}, false, "PNG") << true << QStringList{} << lookup
            << QList<P>{P::None, P::SameNewName} << QList<int>{-1, -1};
        // A.PNG only changes its letters; a.jpg cannot have its name.
        row("onto a name that stays, in other letters")
            << QStringList{"A.PNG", "a.jpg"} << QStringList{"a.jpg", "A.PNG"}
            << settingsOf("*", IndexScheme::Index0001, {}, false, "png") << true << QStringList{} << lookup
            << QList<P>{P::SameNewName, P::None} << QList<int>{-1, -1};
    }
    // Found by no listed name, a short alias of another file: only the file
    // system knows.
    QTest::newRow("short alias, disk") << QStringList{"a.jpg", "LONGNAME.JPG"} << QStringList{"a.jpg"} << x << true
                                       << QStringList{"x0001.jpg"} << "disk" << QList<P>{P::NameExists}
                                       << QList<int>{-1};
    QTest::newRow("short alias, letters") << QStringList{"a.jpg", "LONGNAME.JPG"} << QStringList{"a.jpg"} << x
                                          << true << QStringList{"x0001.jpg"} << "letters" << QList<P>{P::None}
                                          << QList<int>{-1};
    // Alike to the letters, yet the file system finds nothing there (it
    // folds no accented letter): free.
    QTest::newRow("letters alike, nothing found")
        << QStringList{"a.jpg", "\u00c9T\u00c90001.JPG"} << QStringList{"a.jpg"}
        << settingsOf("\u00e9t\u00e9", IndexScheme::Index0001, {}, false, "jpg") << true << QStringList{}
        << "nothing found" << QList<P>{P::None} << QList<int>{-1};
}

// Where the directory ignores case, a new name that another file holds in
// other letters is taken; the file system says so where it is asked (the
// run), the letters alone where it is not (the preview).
void TestBatchCheck::nameTakenInOtherLetters()
{
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, selected);
    QFETCH(RenameSettings, settings);
    QFETCH(bool, ignoresCase);
    QFETCH(QStringList, aliases);
    QFETCH(QString, lookup);
    QFETCH(QList<RowProblem>, problems);
    QFETCH(QList<int>, waitsFor);
    Run run;
    run.files(onDisk);
    run.select(selected);
    if (ignoresCase)
        run.probe.ignoringCase.insert(kDir);
    for (const QString &a : aliases)
        run.probe.aliases.insert(kDir + "/" + a);
    NameLookup ask;
    if (lookup == QLatin1String("disk"))
        ask = [&](const QString &directory, const QString &leaf) { return run.probe.holds(directory, leaf); };
    else if (lookup == QLatin1String("nothing found"))
        ask = [](const QString &, const QString &) { return false; };
    const Result<NamePlan> plan = planNewNames(run.selection, settings,
                                               numberingOrder(run.selection, NumberingOrder::Selected, {}));
    QVERIFY(plan);
    const BatchCheck check = checkBatch(run.selection, *plan, readDirectoryNames(run.probe, run.selection), ask);
    QCOMPARE(check.problem, problems);
    QCOMPARE(check.waitsFor, waitsFor);
    // Where case counts, nothing is asked: the listing says it all.
    if (!ignoresCase)
        QVERIFY(run.probe.lookups.isEmpty());
}

// On a FAT file system (through FUSE): a.jpg to x0001.jpg beside X0001.JPG
// is found before the first rename, named in the question, and skipped; no
// rename meets the taken name.
void TestBatchCheck::nameTakenInOtherLettersOnFat()
{
    test::FatMount fat;
    if (!fat.mounted())
        QSKIP(qPrintable(fat.why()));
    const QDir dir(fat.path());
    const Files before{{"X0001.JPG", "big"}, {"a.jpg", "a"}, {"b.jpg", "b"}};
    QVERIFY(test::makeTree(dir.path(), before.keys(), [&](const QString &name) { return before.value(name); }));

    PosixFileRenamer renamer;
    PosixDirectoryProbe probe;
    QVERIFY(probe.list(dir.path())->ignoresCase);
    QTemporaryDir ext4;
    QVERIFY(test::makeTree(ext4.path(), {"Mixed.Case"}, [](const QString &) { return QByteArray(); }));
    QVERIFY(!probe.list(ext4.path())->ignoresCase);

    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::LoggingMessageBoxes boxes{host.log};
    RenameQuestionBoxes questions{boxes, test::testExecutableName()};
    RenameEngine engine{host, questions, renamer, &probe};
    QVERIFY(selection.append(dir.path(), "a.jpg"));
    QVERIFY(selection.append(dir.path(), "b.jpg"));
    boxes.chosen = {Skip};
    engine.RenameSelection(selection, settingsOf("x"));

    QVERIFY(!host.log.contains("box:Error 58"));
    QCOMPARE(boxes.shown.size(), 4);  // confirmation, conflicts, completed, kept their names
    QCOMPARE(boxes.shown.at(1).title, str(sid::ConflictsTitle));
    QVERIFY(boxes.shown.at(1).text.startsWith(str(sid::ConflictsHeading, {1, 2})));
    QVERIFY2(boxes.shown.at(1).text.contains("a.jpg \u2192 x0001.jpg: " + str(sid::ProblemNameExists)),
             qPrintable(boxes.shown.at(1).text));
    QCOMPARE(read(dir), (Files{{"X0001.JPG", "big"}, {"a.jpg", "a"}, {"x0002.jpg", "b"}}));

    // Its own name in other letters is no conflict: the run changes the case.
    QVERIFY(selection.append(dir.path(), "X0001.JPG"));
    boxes.shown.clear();
    engine.RenameSelection(selection, settingsOf("x", IndexScheme::Index0001, {}, false, "jpg"));
    QCOMPARE(boxes.shown.size(), 2);
    QCOMPARE(boxes.shown.last().title, QStringLiteral("Stop"));
    QCOMPARE(read(dir), (Files{{"x0001.jpg", "big"}, {"a.jpg", "a"}, {"x0002.jpg", "b"}}));
}

void TestBatchCheck::numberingOrders_data()
{
    QTest::addColumn<NumberingOrder>("order");
    QTest::addColumn<QStringList>("numbered");
    QTest::newRow("selected") << NumberingOrder::Selected << QStringList{"b10", "a", "b2", "c"};
    QTest::newRow("name") << NumberingOrder::ByName << QStringList{"a", "b2", "b10", "c"};
    QTest::newRow("modified") << NumberingOrder::ByModified << QStringList{"c", "b2", "b10", "a"};
    // Equal sizes keep the order selected.
    QTest::newRow("size") << NumberingOrder::BySize << QStringList{"a", "c", "b10", "b2"};
}

void TestBatchCheck::numberingOrders()
{
    QFETCH(NumberingOrder, order);
    QFETCH(QStringList, numbered);
    Run run;
    run.select({"b10", "a", "b2", "c"});
    const QList<FileFacts> facts{{30, 300}, {10, 400}, {50, 200}, {10, 100}};
    const QList<int> positions = numberingOrder(run.selection, order, facts);
    QStringList names;
    for (const int i : positions)
        names << run.selection.at(i).FileName;
    QCOMPARE(names, numbered);

    // The numbers follow the order: the first in it is 0001.
    const Result<NamePlan> plan = planNewNames(run.selection, settingsOf("x"), positions);
    QCOMPARE(plan->newNames.at(positions.first()), QStringLiteral("x0001.") + numbered.first());
}

void TestBatchCheck::namesWithNumbers_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("less");
    QTest::newRow("2 before 10") << "file2.txt" << "file10.txt" << true;
    QTest::newRow("10 after 9") << "file10" << "file9" << false;
    QTest::newRow("zeros") << "img007" << "img10" << true;
    QTest::newRow("letters ignore case") << "Apple" << "banana" << true;
    QTest::newRow("prefix first") << "file" << "file1" << true;
    QTest::newRow("equal") << "x1" << "x1" << false;
    QTest::newRow("long numbers") << "a123456789012345678901" << "a123456789012345678902" << true;
}

void TestBatchCheck::namesWithNumbers()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, less);
    QCOMPARE(lessByNameWithNumbers(a, b), less);
    if (less)
        QVERIFY(!lessByNameWithNumbers(b, a));
}

QTEST_GUILESS_MAIN(TestBatchCheck)
#include "tst_batch_check.moc"
