#include "platform/qt_instance_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace qm;

namespace {

QString helperPath()
{
    return QDir(QString::fromLocal8Bit(qgetenv("QM_BINARY_DIR"))).filePath(
        QStringLiteral("tests/shell/shell_instance_helper"));
}

// Waits until the process has printed a line that starts with prefix; all
// its output so far is collected in seen.
bool waitForLine(QProcess &process, const QString &prefix, QString &seen, int timeoutMs = 15000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        seen += QString::fromLocal8Bit(process.readAllStandardOutput());
        for (const QString &line : seen.split(QLatin1Char('\n')))
            if (line.startsWith(prefix))
                return true;
        if (process.state() == QProcess::NotRunning)
            return false;
        process.waitForReadyRead(100);
    }
    return false;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void secondCopyActivatesTheFirstAndEnds();
    void staleSocketOfCrashedCopyIsTakenOver();
    void copiesStartedTogetherLeaveOne();
    void defaultNameIsPerUser();

private:
    void start(QProcess &process);
    QTemporaryDir m_dir;
    QString m_name;
};

void TestSingleInstance::initTestCase()
{
    QVERIFY2(QFileInfo::exists(helperPath()), qPrintable(helperPath()));
    QVERIFY(m_dir.isValid());
    m_name = m_dir.filePath(QStringLiteral("guard.sock"));
}

void TestSingleInstance::start(QProcess &process)
{
    process.setProgram(helperPath());
    process.setArguments({m_name});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    QVERIFY(process.waitForStarted());
}

void TestSingleInstance::secondCopyActivatesTheFirstAndEnds()
{
    QProcess first;
    start(first);
    QString firstOut;
    QVERIFY2(waitForLine(first, QStringLiteral("READY"), firstOut), qPrintable(firstOut));
    QVERIFY(firstOut.contains(QLatin1String("READY\n")));

    QProcess second;
    start(second);
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    const QString secondOut = QString::fromLocal8Bit(second.readAllStandardOutput());
    QCOMPARE(secondOut, QStringLiteral("BOX Quillmark 3|The program is already in use!|Ok\nENDED\n"));

    QVERIFY2(waitForLine(first, QStringLiteral("ACTIVATED"), firstOut), qPrintable(firstOut));
    QVERIFY(firstOut.contains(QLatin1String("ACTIVATED FirstCopyWindow")));
    QCOMPARE(first.state(), QProcess::Running);

    // A third start is turned away just the same.
    QProcess third;
    start(third);
    QVERIFY(third.waitForFinished(15000));
    QVERIFY(QString::fromLocal8Bit(third.readAllStandardOutput()).endsWith(QLatin1String("ENDED\n")));
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(15000));
}

void TestSingleInstance::staleSocketOfCrashedCopyIsTakenOver()
{
    QProcess crashed;
    start(crashed);
    QString out;
    QVERIFY2(waitForLine(crashed, QStringLiteral("READY"), out), qPrintable(out));
    crashed.kill();
    QVERIFY(crashed.waitForFinished(15000));
    QVERIFY2(QFileInfo::exists(m_name), "a killed copy leaves its socket behind");

    QProcess next;
    start(next);
    QString nextOut;
    QVERIFY2(waitForLine(next, QStringLiteral("READY"), nextOut), qPrintable(nextOut));
    QVERIFY(nextOut.contains(QLatin1String("READY\n")));

    QProcess later;
    start(later);
    QVERIFY(later.waitForFinished(15000));
    QVERIFY(QString::fromLocal8Bit(later.readAllStandardOutput()).contains(QLatin1String("already in use")));
    QVERIFY(waitForLine(next, QStringLiteral("ACTIVATED"), nextOut));

    next.terminate();
    QVERIFY(next.waitForFinished(15000));
}

void TestSingleInstance::copiesStartedTogetherLeaveOne()
{
    // Several rounds, each on a fresh name: every time exactly one copy stays.
    for (int round = 0; round < 5; ++round) {
        const QString name = m_dir.filePath(QStringLiteral("together-%1.sock").arg(round));
        QProcess a, b;
        for (QProcess *p : {&a, &b}) {
            p->setProgram(helperPath());
            p->setArguments({name});
        }
        a.start();
        b.start();
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && a.state() == QProcess::Running && b.state() == QProcess::Running)
            QTest::qWait(20);
        QProcess &ended = a.state() == QProcess::NotRunning ? a : b;
        QProcess &stayed = &ended == &a ? b : a;
        QCOMPARE(ended.state(), QProcess::NotRunning);
        QString endedOut = QString::fromLocal8Bit(ended.readAllStandardOutput());
        QVERIFY2(endedOut.endsWith(QLatin1String("ENDED\n")), qPrintable(endedOut));
        QString stayedOut;
        QVERIFY2(waitForLine(stayed, QStringLiteral("READY"), stayedOut), qPrintable(stayedOut));
        QCOMPARE(stayed.state(), QProcess::Running);
        stayed.terminate();
        QVERIFY(stayed.waitForFinished(15000));
    }
}

void TestSingleInstance::defaultNameIsPerUser()
{
    const QString name = QtInstanceGuard::defaultServerName();
    QVERIFY(QFileInfo(name).fileName().contains(QString::number(geteuid())));
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        QCOMPARE(QFileInfo(name).absolutePath(), QDir(QString::fromLocal8Bit(runtime)).absolutePath());
    else
        QCOMPARE(QFileInfo(name).absolutePath(), QDir(QDir::tempPath()).absolutePath());
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
