// The program's command line: --help and --version answer and end without a
// display to connect to; anything else it does not know ends with status 2.

#include <QProcess>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
};

namespace {

// No display of any kind: a program that reached for one would abort.
QProcessEnvironment withoutDisplay(const QString &platform, const QString &locale)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

} // namespace

void TestCommandLine::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QString>("locale");

    const QString version = QStringLiteral("quillmark " QM_PROJECT_VERSION "\n");
    const QString usage = QStringLiteral("Usage: ");
    QTest::newRow("--version") << QStringList{"--version"} << QString() << 0 << version << QString() << QStringLiteral("C");
    QTest::newRow("--version on xcb") << QStringList{"--version"} << "xcb" << 0 << version << QString() << QStringLiteral("C");
    QTest::newRow("-v") << QStringList{"-v"} << QString() << 0 << version << QString() << QStringLiteral("C");
    QTest::newRow("--help") << QStringList{"--help"} << QString() << 0 << usage << QString() << QStringLiteral("C");
    QTest::newRow("--help-all is not offered") << QStringList{"--help-all"} << QString() << 2 << QString()
                                               << "Unknown option 'help-all'." << QStringLiteral("C");
    QTest::newRow("help in German") << QStringList{"--help"} << QString() << 0 << "Aufruf: " << QString()
                                    << QStringLiteral("de_DE.UTF-8");
    QTest::newRow("refusal in Swedish") << QStringList{"a", "b"} << QString() << 2 << QString()
                                        << "Quillmark tar inga filnamn: a b" << QStringLiteral("sv_SE.UTF-8");
    QTest::newRow("-h on xcb") << QStringList{"-h"} << "xcb" << 0 << usage << QString() << QStringLiteral("C");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << QString() << 2 << QString()
                                    << "Unknown option 'frobnicate'." << QStringLiteral("C");
    QTest::newRow("unknown short option") << QStringList{"-x"} << QString() << 2 << QString() << "'x'" << QStringLiteral("C");
    QTest::newRow("a file name") << QStringList{"notes.txt"} << QString() << 2 << QString()
                                 << "Quillmark takes no file names: notes.txt" << QStringLiteral("C");
    QTest::newRow("help wins over a file name") << QStringList{"notes.txt", "--help"} << QString() << 0
                                                << usage << QString() << QStringLiteral("C");
}

void TestCommandLine::answers()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, platform);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QString, locale);

    QProcess program;
    program.setProcessEnvironment(withoutDisplay(platform, locale));
    program.start(QStringLiteral(QM_PROGRAM), arguments);
    QVERIFY(program.waitForStarted());
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end: it waits for something");
    }
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == status, qPrintable(QStringLiteral("status %1, err: %2").arg(program.exitCode()).arg(stdErr)));

    if (status == 0) {
        QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    } else {
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
    }
    // Help, and every refusal, say what is accepted.
    const QString help = status == 0 ? stdOut : stdErr;
    if (out != QStringLiteral("quillmark " QM_PROJECT_VERSION "\n")) {
        QVERIFY2(help.contains(QLatin1String("--help")) && help.contains(QLatin1String("--version")), qPrintable(help));
        const bool english = locale == QLatin1String("C");
        QVERIFY2(help.contains(QLatin1String(english ? "Renames files in one run" : "-h, --help")), qPrintable(help));
        QVERIFY2(english || !help.contains(QLatin1String("Renames files")), qPrintable(help));
        // Qt's own options are accepted but not offered.
        QVERIFY(!help.contains(QLatin1String("platform")));
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
