// The chunked text must read exactly as one QString edited the same way,
// whatever the chunk size: edits inside a chunk, across chunk boundaries,
// ones that empty chunks, overfill them or empty the whole text.

#include "document/chunked_text.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qm;

class TestChunkedText : public QObject
{
    Q_OBJECT

private slots:
    void matchesOneString_data();
    void matchesOneString();
    void commonEnds_data();
    void commonEnds();
    void keystrokeStaysInOneChunk();
};

void TestChunkedText::matchesOneString_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<quint32>("seed");
    for (int limit : {1, 2, 3, 4, 7, 64, ChunkedText::kDefaultChunkLimit})
        for (quint32 seed : {1u, 5u, 42u})
            QTest::addRow("limit %d seed %u", limit, seed) << limit << seed;
}

void TestChunkedText::matchesOneString()
{
    QFETCH(int, limit);
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    QString start;
    for (int i = int(rng.bounded(40)); i > 0; --i)
        start += QChar(u'a' + int(rng.bounded(26)));
    ChunkedText text(start, limit);
    QString naive = start;
    for (int step = 0; step < 2000; ++step) {
        const int n = int(naive.size());
        // Positions and counts past the ends are clamped, as the naive side does.
        int pos = int(rng.bounded(n + 3)) - 1;
        int count = rng.bounded(5) == 0 ? int(rng.bounded(n + 2)) : int(rng.bounded(4));
        QString inserted;
        const int kind = int(rng.bounded(10));
        const int insertLength = kind == 0 ? int(rng.bounded(3 * limit + 3)) : kind < 6 ? 1 : int(rng.bounded(3));
        for (int i = 0; i < insertLength; ++i)
            inserted += QChar(u'A' + int(rng.bounded(26)));
        text.replace(pos, count, inserted);
        pos = std::clamp(pos, 0, n);
        count = std::clamp(count, 0, n - pos);
        naive.replace(pos, count, inserted);

        QCOMPARE(text.length(), int(naive.size()));
        const int a = int(rng.bounded(int(naive.size()) + 2)) - 1;
        const int b = int(rng.bounded(int(naive.size()) + 2));
        QCOMPARE(text.mid(a, b), naive.mid(std::max(0, a), b));
        if (step % 50 == 0)
            QCOMPARE(text.toString(), naive);
    }
    QCOMPARE(text.toString(), naive);
    // A copy is independent of the original.
    ChunkedText copy = text;
    copy.replace(0, copy.length(), u"z");
    QCOMPARE(copy.toString(), QStringLiteral("z"));
    QCOMPARE(text.toString(), naive);
}

void TestChunkedText::commonEnds_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("held");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("prefix");
    QTest::addColumn<int>("suffix");
    for (int limit : {1, 3, ChunkedText::kDefaultChunkLimit}) {
        QTest::addRow("same %d", limit) << limit << "abcdef" << "abcdef" << 6 << 0;
        QTest::addRow("insert middle %d", limit) << limit << "abcdef" << "abcXdef" << 3 << 3;
        QTest::addRow("remove middle %d", limit) << limit << "abcXdef" << "abcdef" << 3 << 3;
        QTest::addRow("repeated letters %d", limit) << limit << "aaaa" << "aaaaa" << 4 << 0;
        QTest::addRow("nothing in common %d", limit) << limit << "abc" << "xyz" << 0 << 0;
        QTest::addRow("empty held %d", limit) << limit << "" << "abc" << 0 << 0;
        QTest::addRow("empty other %d", limit) << limit << "abc" << "" << 0 << 0;
        QTest::addRow("end only %d", limit) << limit << "xbc" << "ybc" << 0 << 2;
    }
}

void TestChunkedText::commonEnds()
{
    QFETCH(int, limit);
    QFETCH(QString, held);
    QFETCH(QString, other);
    QFETCH(int, prefix);
    QFETCH(int, suffix);
    const ChunkedText text(held, limit);
    const int p = text.commonPrefix(other);
    QCOMPARE(p, prefix);
    QCOMPARE(text.commonSuffix(other, std::min(int(held.size()), int(other.size())) - p), suffix);
}

void TestChunkedText::keystrokeStaysInOneChunk()
{
    // A long text is many chunks; typing and deleting inside one of them
    // neither cuts nor joins chunks until it overfills.
    const QString start(100000, u'a');
    ChunkedText text(start);
    const int chunks = text.chunkCount();
    QVERIFY(chunks > 20);
    for (int i = 0; i < 100; ++i)
        text.replace(50000 + i, 0, u"x");
    for (int i = 0; i < 50; ++i)
        text.replace(50000, 1, {});
    QCOMPARE(text.chunkCount(), chunks);
    QCOMPARE(text.toString(), QString(start).insert(50000, QString(50, u'x')));
    // The spare room stays small: the text with well under a tenth more.
    QVERIFY(text.memoryBytes() < qsizetype(text.length()) * 2 * 11 / 10);
}

QTEST_APPLESS_MAIN(TestChunkedText)
#include "tst_chunked_text.moc"
