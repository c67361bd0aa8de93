// The batch checked before the first rename: the new names of the preview
// and of the run, the problems found, the question, the safe order and the
// skipping, on imagined files and on real ones.

#include "fake_directory_probe.h"
#include "fake_file_renamer.h"
#include "fake_rename_host.h"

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
    RenameEngine engine{host, boxes, renamer, &probe};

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
    void noConflictRunsAsBefore();
    void fileAppearingAfterTheCheckIsNotReplaced();
    void realShiftAndSwapKeepEveryFile();
    void failureInACycleLeavesNoTemporaryName();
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

    const NamePlan plan = planNewNames(run.selection, settings,
                                       numberingOrder(run.selection, order, readFacts(run.probe, run.selection)));
    QVERIFY(!plan.failure);
    QList<QPair<QString, QString>> expected;
    for (const int i : plan.order)
        expected.append({kDir + "/" + names.at(i), kDir + "/" + plan.newNames.at(i)});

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
    const NamePlan plan = planNewNames(run.selection, settings,
                                       numberingOrder(run.selection, NumberingOrder::Selected, {}));
    const BatchCheck check = checkBatch(run.selection, plan, readDirectoryNames(run.probe, run.selection));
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
        QCOMPARE(run.renamer.requests.first(), qMakePair(kDir + "/file5.txt", kDir + "/file6.txt"));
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
    RenameEngine engine{host, boxes, renamer, &probe};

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
        std::optional<Failure> rename(const QString &from, const QString &to) override
        {
            if (++calls == 2)
                return Failure{70, 0, QStringLiteral("Permission denied")};
            return FakeFileRenamer::rename(from, to);
        }
        int calls = 0;
    };
    SelectionList selection;
    test::FakeRenameHost host{&selection};
    test::LoggingMessageBoxes boxes{host.log};
    RefusingSecond renamer;
    test::FakeDirectoryProbe probe{renamer};
    RenameEngine engine{host, boxes, renamer, &probe};
    renamer.existing = {kDir + "/x2.t", kDir + "/x1.t"};
    QVERIFY(selection.append(kDir, "x2.t"));
    QVERIFY(selection.append(kDir, "x1.t"));
    boxes.chosen = {SafeOrder};
    engine.RenameSelection(selection, settingsOf("x", IndexScheme::OwnStart, "1"));
    QVERIFY(host.log.contains("box:Error 70"));
    QCOMPARE(renamer.existing, (QSet<QString>{kDir + "/x2.t", kDir + "/x1.t"}));
    QCOMPARE(renamer.calls, 3);  // aside, the refused one, back
    QCOMPARE(renamer.requests.last().first, renamer.requests.first().second);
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
    const NamePlan plan = planNewNames(run.selection, settingsOf("x"), positions);
    QCOMPARE(plan.newNames.at(positions.first()), QStringLiteral("x0001.") + numbered.first());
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
