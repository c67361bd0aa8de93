// The WMF player as the picture loader starts it: its arguments, a WMF on
// standard input and PNG on standard output, its exit status for what it
// refuses, and the limits it plays under.

#include "common/wmf_player_path.h"
#include "listing/picture_fixtures.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>

using namespace qm::test;

namespace {

struct Played
{
    int exitCode = -1;
    QByteArray out;
};

Played play(const QStringList &arguments, const QByteArray &input)
{
    QProcess p;
    p.start(wmfPlayerPath(), arguments);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(20000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

// A limit of /proc/PID/limits: its soft value, as written there.
QByteArray limit(qint64 pid, const char *name)
{
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(26).simplified().split(' ').value(0);
    }
    return {};
}

} // namespace

class TestWmfPlayer : public QObject
{
    Q_OBJECT
private slots:
    void drawsPng();
    void refuses_data();
    void refuses();
    void playsWithinItsLimits();
};

void TestWmfPlayer::drawsPng()
{
    const Played placed = play({QStringLiteral("192"), QStringLiteral("96")}, wmfPicture(2880, 1440, 1440));
    QCOMPARE(placed.exitCode, 0);
    QCOMPARE(QImage::fromData(placed.out, "PNG").size(), QSize(192, 96));
    // Without a stated size, at the size of what it draws: 96 x 48 units,
    // pixels at 96 DPI, 192 x 96 at 192 DPI (and the pen's pixel around).
    const QByteArray bare = wmfOf({{0x041B, {68, 106, 20, 10}}}, false);
    const Played drawn = play({QStringLiteral("--drawn"), QStringLiteral("192"), QStringLiteral("192")}, bare);
    QCOMPARE(drawn.exitCode, 0);
    const QSize size = QImage::fromData(drawn.out, "PNG").size();
    QVERIFY2(std::abs(size.width() - 192) <= 4 && std::abs(size.height() - 96) <= 4,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
}

void TestWmfPlayer::refuses_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    const QByteArray wmf = wmfPicture(1440, 1440, 1440);
    QTest::newRow("no arguments") << QStringList{} << wmf << 2;
    QTest::newRow("width 0") << QStringList{"0", "96"} << wmf << 2;
    QTest::newRow("width not a number") << QStringList{"96px", "96"} << wmf << 2;
    QTest::newRow("wider than 16 bits") << QStringList{"40000", "96"} << wmf << 2;
    QTest::newRow("drawn without resolution") << QStringList{"--drawn", "96"} << wmf << 2;
    QTest::newRow("not a WMF") << QStringList{"96", "96"} << bmpPicture(8, 8) << 1;
    QTest::newRow("nothing") << QStringList{"96", "96"} << QByteArray() << 1;
    QTest::newRow("cut short") << QStringList{"96", "96"} << wmf.left(wmf.size() - 6) << 1;
    // A size stated for a file that states one: the drawn size is for the others.
    QTest::newRow("drawn, but sized") << QStringList{"--drawn", "96", "96"} << wmf << 1;
}

void TestWmfPlayer::refuses()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    const Played p = play(arguments, input);
    QCOMPARE(p.exitCode, exitCode);
    QVERIFY(p.out.isEmpty());
}

void TestWmfPlayer::playsWithinItsLimits()
{
    // Waiting for its input, the player has limited its processor time
    // and its address space already.
    QProcess p;
    p.start(wmfPlayerPath(), {QStringLiteral("100"), QStringLiteral("100")});
    QVERIFY(p.waitForStarted());
    QTRY_COMPARE(limit(p.processId(), "Max cpu time"), QByteArray("6"));
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer builds run the player without its address-space limit");
#endif
    QTRY_VERIFY(limit(p.processId(), "Max address space") != "unlimited");
    const QByteArray addressSpace = limit(p.processId(), "Max address space");
    QVERIFY2(addressSpace != "unlimited" && addressSpace.toLongLong() > 0, addressSpace.constData());
    // Below a gigabyte and a half for a picture of 100 x 100 pixels.
    QVERIFY(addressSpace.toLongLong() < (qint64(3) << 29));
    p.write(wmfPicture(1440, 1440, 1440));
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(20000));
    QCOMPARE(p.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestWmfPlayer)
#include "tst_wmf_player.moc"
