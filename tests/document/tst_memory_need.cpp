// The figures the document judges its memory by, against what Qt's text
// storage really maps: never less than it takes (a load judged to fit must
// not make Qt's allocation fail), and not so much more that a load that
// fits is refused.

#include "common/mapped_memory.h"
#include "document/memory_need.h"

#include <QGuiApplication>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>


using namespace qm;

class TestMemoryNeed : public QObject
{
    Q_OBJECT

private slots:
    void storageGrowsAsQtsDoes_data();
    void storageGrowsAsQtsDoes();
    void arraysDoubleOnlyWhenFull_data();
    void arraysDoubleOnlyWhenFull();
    void openingCostsAtLeastItsReading();
    void unknownHeadroomFits();
};

void TestMemoryNeed::storageGrowsAsQtsDoes_data()
{
    QTest::addColumn<int>("paragraphs");
    QTest::addColumn<int>("length");   // characters a paragraph
    QTest::addColumn<bool>("formats"); // every other paragraph bold: a fragment more
    QTest::newRow("a million short names") << 1000000 << 30 << false;
    QTest::newRow("long lines") << 4000 << 10000 << false;
    QTest::newRow("names in two formats") << 600000 << 30 << true;
    QTest::newRow("empty paragraphs") << 2000000 << 0 << false;
}

void TestMemoryNeed::storageGrowsAsQtsDoes()
{
    QFETCH(int, paragraphs);
    QFETCH(int, length);
    QFETCH(bool, formats);
    const QString line(length, QLatin1Char('x'));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);

    const qint64 before = qm::test::mappedBytes();
    qint64 took = 0;
    memory::TextStorage added;
    {
        QTextDocument doc;
        doc.setUndoRedoEnabled(false);
        QTextCursor cursor(&doc);
        cursor.beginEditBlock();
        for (int i = 0; i < paragraphs; ++i) {
            if (i > 0)
                cursor.insertBlock();
            if (!line.isEmpty())
                cursor.insertText(line, formats && i % 2 ? bold : QTextCharFormat());
        }
        cursor.endEditBlock();
        took = qm::test::mappedBytes() - before;
        added = {doc.characterCount(), doc.blockCount(), doc.blockCount() + (length > 0 ? paragraphs : 0)};
    }
    const qint64 judged = memory::storageGrowth({1, 1, 1}, 0, added);
    // What malloc keeps for itself besides the arrays.
    const qint64 slack = qint64(16) << 20;
    QVERIFY2(took <= judged + slack,
             qPrintable(QStringLiteral("took %1 MiB, judged %2 MiB").arg(took >> 20).arg(judged >> 20)));
    QVERIFY2(judged <= 2 * took + slack,
             qPrintable(QStringLiteral("took %1 MiB, judged %2 MiB").arg(took >> 20).arg(judged >> 20)));
}

void TestMemoryNeed::arraysDoubleOnlyWhenFull_data()
{
    QTest::addColumn<qint64>("characters"); // held now, no removals
    QTest::addColumn<qint64>("buffered");
    QTest::addColumn<qint64>("added");
    QTest::addColumn<qint64>("growth");
    const qint64 mib = qint64(1) << 20;
    // 32 MiB of text is 16 Mi characters in a buffer of 32 MiB.
    QTest::newRow("room left in the buffer") << 10 * mib << qint64(0) << 4 * mib << qint64(0);
    QTest::newRow("the buffer fills: it doubles") << 12 * mib << qint64(0) << 8 * mib << 32 * mib;
    QTest::newRow("twice over") << 12 * mib << qint64(0) << 40 * mib << 128 * mib - 32 * mib;
    // Text removed may still fill the buffer, and after a compaction its
    // capacity is only what it held.
    QTest::newRow("removed text fills it too") << 8 * mib << 6 * mib << 4 * mib << 64 * mib - 16 * mib;
}

void TestMemoryNeed::arraysDoubleOnlyWhenFull()
{
    QFETCH(qint64, characters);
    QFETCH(qint64, buffered);
    QFETCH(qint64, added);
    QFETCH(qint64, growth);
    QCOMPARE(memory::storageGrowth({characters, 0, 0}, buffered, {added, 0, 0}), growth);
    // Fragments and paragraphs that went are reused before their arrays grow.
    QCOMPARE(memory::storageGrowth({0, 1000, 1000}, 0, {0, 24, 24}), qint64(0));
}

void TestMemoryNeed::openingCostsAtLeastItsReading()
{
    QByteArray start;
    while (start.size() < (1 << 16))
        start += "/home/user/photos/img_000001.jpg\n";
    const qint64 size = qint64(100) << 20;
    const qint64 need = memory::toOpen(size, start);
    // Measured for such a file: 1.4 GiB with the undo history's copy.
    QVERIFY(need >= size * 12);
    QVERIFY(need <= size * 20);
    // One long line costs less than short ones; replacing text costs more.
    QVERIFY(memory::toOpen(size, QByteArray(1 << 16, 'x')) < need);
    QVERIFY(memory::toOpen(size, start, size) > need);
}

void TestMemoryNeed::unknownHeadroomFits()
{
    QVERIFY(memory::fits(std::nullopt, qint64(1) << 50));
    QVERIFY(memory::fits(memory::withMargin(1000), 1000));
    QVERIFY(!memory::fits(memory::withMargin(1000) - 1, 1000));
    QVERIFY(memory::withMargin(0) >= memory::kFixedMargin);
}

QTEST_MAIN(TestMemoryNeed)
#include "tst_memory_need.moc"
