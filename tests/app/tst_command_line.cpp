// The program's command line: --help and --version answer and end without a
// display to connect to; anything else it does not know ends with status 2.

#include "common/portuguese_forms.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void helpSpeaksTheLanguage_data();
    void helpSpeaksTheLanguage();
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

struct Answer
{
    int status = -1;
    QString out;
    QString err;
};

Answer run(const QStringList &arguments, const QString &locale)
{
    QProcess program;
    program.setProcessEnvironment(withoutDisplay(QString(), locale));
    program.start(QStringLiteral(QM_PROGRAM), arguments);
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    return {program.exitCode(), QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

// The words of an answer, without what is the same in every language: the
// program's path, the option names and the argument given back.
QStringList wordsOf(const QString &answer, const QStringList &arguments)
{
    QString text = answer;
    text.replace(QStringLiteral(QM_PROGRAM), QStringLiteral("\n"));
    for (const QString &argument : arguments) {
        text.replace(argument, QStringLiteral("\n"));
        text.replace(QString(argument).remove(QRegularExpression(QStringLiteral("^-+"))), QStringLiteral("\n"));
    }
    text.replace(QRegularExpression(QStringLiteral("(^|\\s|')-{1,2}[A-Za-z?][A-Za-z=0-9]*,?")), QStringLiteral("\n"));
    QStringList words;
    for (const QString &part : text.split(QRegularExpression(QStringLiteral("\\n|\\s{2,}|'|\"|«|»|”")))) {
        const QString trimmed = part.trimmed();
        if (trimmed.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}"))))
            words << trimmed;
    }
    return words;
}

} // namespace

void TestCommandLine::helpSpeaksTheLanguage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("locale");
    const char *const locales[] = {"de_DE.UTF-8", "es_ES.UTF-8", "es_AR.UTF-8", "pt_BR.UTF-8", "pt_PT.UTF-8",
                                   "sv_SE.UTF-8"};
    const QList<QStringList> answers = {{"--help"}, {"--bogus"}, {"--version=2"}, {"notes.txt"}};
    for (const char *locale : locales) {
        for (const QStringList &arguments : answers)
            QTest::addRow("%s %s", qPrintable(arguments.join(u' ')), locale) << arguments << QString::fromLatin1(locale);
    }
}

// Every word that --help or a refusal shows in English is shown in the
// language of the locale instead: Qt's parts ("Usage:", "Options:") as well
// as ours.
void TestCommandLine::helpSpeaksTheLanguage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, locale);
    const Answer english = run(arguments, QStringLiteral("C"));
    const Answer translated = run(arguments, locale);
    QVERIFY(english.status >= 0 && translated.status >= 0);
    QCOMPARE(translated.status, english.status);
    const QStringList englishWords = wordsOf(english.out + english.err, arguments);
    QVERIFY2(englishWords.size() >= 3, qPrintable(englishWords.join(u'|')));
    const QString answer = translated.out + translated.err;
    QStringList left;
    for (const QString &words : englishWords) {
        if (answer.contains(words))
            left << words;
    }
    QVERIFY2(left.isEmpty(), qPrintable(QStringLiteral("in English: \"%1\" in\n%2").arg(left.join(QStringLiteral("\", \"")), answer)));
    if (locale.startsWith(QLatin1String("pt")))
        QVERIFY2(qm::test::europeanPortugueseIn(answer).isEmpty(), qPrintable(answer));
}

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
