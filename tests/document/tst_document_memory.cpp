// Large loads and insertions under a real address-space limit: each runs in
// document_memory_child under prlimit --as, several times, since where the
// allocator puts things varies from run to run. What fits goes in whole;
// what does not is refused, or stopped between two steps, with the document
// as it was and the out-of-memory message; nothing crashes.

#include "common/test_tree.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kRuns = 3;
// The limit: what the child maps once started, and this much more.
constexpr qint64 kRoom = qint64(700) << 20;
// What "something else" takes once the first step is in: most of the room.
constexpr int kEatMiB = int(kRoom >> 20) * 4 / 5;

struct Run
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray out;
};

} // namespace

class TestDocumentMemory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void withinTheLimit_data();
    void withinTheLimit();

private:
    Run child(const QStringList &arguments, qint64 limit) const;
    // Listed names, as the list window writes them, to size bytes.
    void writeNames(const QString &path, qint64 size) const;

    QString m_child;
    QString m_prlimit;
    QTemporaryDir m_dir;
    qint64 m_limit = 0;
    qint64 m_largest = 0; // the largest file an open begins under the limit
};

Run TestDocumentMemory::child(const QStringList &arguments, qint64 limit) const
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (limit > 0)
        process.start(m_prlimit,
                      QStringList{QStringLiteral("--as=%1").arg(limit), QStringLiteral("--"), m_child} + arguments);
    else
        process.start(m_child, arguments);
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitStatus(), process.exitCode(), process.readAllStandardOutput().trimmed()};
}

void TestDocumentMemory::writeNames(const QString &path, qint64 size) const
{
    QByteArray text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i)
        text += "/home/user/photos/2023/img_" + QByteArray::number(i).rightJustified(6, '0') + ".jpg\n";
    text.truncate(text.lastIndexOf('\n', size - 1) + 1);
    qm::test::writeFile(path, text);
}

void TestDocumentMemory::initTestCase()
{
    m_prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    if (m_prlimit.isEmpty())
        QSKIP("prlimit (util-linux) is not installed");
    m_child = QString::fromLocal8Bit(qgetenv("QM_BINARY_DIR"))
            + QStringLiteral("/tests/document/document_memory_child");
    QVERIFY2(QFile::exists(m_child), qPrintable(m_child));
    QVERIFY(m_dir.isValid());

    const Run base = child({QStringLiteral("base")}, 0);
    QCOMPARE(base.code, 0);
    m_limit = base.out.toLongLong() + kRoom;
    QVERIFY(m_limit > kRoom);

    // What the guard lets in under the limit, for a sample of such a file.
    const QString sample = m_dir.filePath(QStringLiteral("sample.txt"));
    writeNames(sample, 1 << 16);
    const Run largest = child({QStringLiteral("largest"), sample}, m_limit);
    QCOMPARE(largest.status, QProcess::NormalExit);
    QCOMPARE(largest.code, 0);
    m_largest = largest.out.toLongLong();
    // Not so careful that a third of the room is all it lets in.
    QVERIFY2(m_largest > kRoom / 30, largest.out.constData());
    writeNames(m_dir.filePath(QStringLiteral("below.txt")), m_largest * 95 / 100);
    writeNames(m_dir.filePath(QStringLiteral("above.txt")), m_largest * 105 / 100);
    writeNames(m_dir.filePath(QStringLiteral("twice.txt")), m_largest * 2);
}

void TestDocumentMemory::withinTheLimit_data()
{
    QTest::addColumn<QString>("mode"); // load FILE, or insert MIB of names
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("eatMiB"); // taken by something else after the first step
    QTest::addColumn<int>("code");   // 0 whole, 3 refused or stopped
    const QString load = QStringLiteral("load");
    QTest::newRow("open just below what fits: whole") << load << m_dir.filePath("below.txt") << 0 << 0;
    QTest::newRow("open just above: refused") << load << m_dir.filePath("above.txt") << 0 << 3;
    // Read and held as the reader's model, it would not fit into Qt's
    // storage: without the guard, the crash of the report.
    QTest::newRow("open twice what fits: refused") << load << m_dir.filePath("twice.txt") << 0 << 3;
    // The open begins, then the memory goes elsewhere: it stops between
    // two steps before Qt's storage would run out.
    QTest::newRow("memory taken while it opens: stopped") << load << m_dir.filePath("below.txt") << kEatMiB << 3;

    // The transfer of Add to List or Radical Select, in steps: it has no
    // file to judge by beforehand, so its first step decides. The text to
    // insert is held twice before it goes in (as given, and with its breaks
    // made one kind): half of what a file may be fits.
    const QString insert = QStringLiteral("insert");
    const int fits = std::max(1, int(m_largest / 2 >> 20));
    QTest::newRow("insert what fits: whole") << insert << QString::number(fits) << 0 << 0;
    QTest::newRow("insert three times as much: refused") << insert << QString::number(3 * fits) << 0 << 3;
    QTest::newRow("memory taken while it goes in: stopped") << insert << QString::number(fits) << kEatMiB << 3;
}

void TestDocumentMemory::withinTheLimit()
{
    QFETCH(QString, mode);
    QFETCH(QString, what);
    QFETCH(int, eatMiB);
    QFETCH(int, code);
    QStringList arguments{mode, what};
    if (eatMiB > 0)
        arguments << QStringLiteral("--eat") << QString::number(eatMiB);
    for (int i = 0; i < kRuns; ++i) {
        const Run run = child(arguments, m_limit);
        QVERIFY2(run.status == QProcess::NormalExit, qPrintable(QStringLiteral("run %1 crashed").arg(i)));
        QVERIFY2(run.code == code,
                 qPrintable(QStringLiteral("run %1: %2 (%3)").arg(i).arg(run.code).arg(QString::fromUtf8(run.out))));
    }
}

QTEST_GUILESS_MAIN(TestDocumentMemory)
#include "tst_document_memory.moc"
