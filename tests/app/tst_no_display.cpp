// Started with no display to open, the program says that it needs one, in
// the user's language, and ends with the status its manual page gives for
// that; not with Qt's advice to reinstall it and abort()'s status 134.

#include "common/languages.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using qm::Language;

namespace {

// The status the manual page's EXIT STATUS section gives for a missing
// display, or -1 when it gives none.
int manualStatusForNoDisplay()
{
    // With QM_SOURCE_DIR unset the path starts at /packaging, the open normally fails, and the -1
    // makes the test fail instead of skipping.
    QFile page(qEnvironmentVariable("QM_SOURCE_DIR") + QStringLiteral("/packaging/quillmark.1"));
    if (!page.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    const QString text = QString::fromUtf8(page.readAll());
    const qsizetype start = text.indexOf(QLatin1String(".SH EXIT STATUS"));
    if (start < 0)
        return -1;
    // The search starts one past the heading and looks for the next .SH at the start of a line.
    // When this is the last section, end is -1 and mid() takes the rest of the page.
    const qsizetype end = text.indexOf(QLatin1String("\n.SH"), start + 1);
    const QString section = text.mid(start, end < 0 ? -1 : end - start);
    // "<number> when no graphical display ..."
    static const QRegularExpression entry(QStringLiteral("(\\d+) when [^;.]*display"));
    // The class [^;.] keeps number and "display" within one clause: in "1 when a file is
    // unreadable; 3 when no graphical display" the semicolon stops the match from 1, so 3 is
    // captured.
    const QRegularExpressionMatch match = entry.match(section);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// English leaves the switch and gets "C", as would a Language value without a case here.
const char *localeOf(Language language)
{
    switch (language) {
    case Language::German: return "de_DE.UTF-8";
    case Language::Spanish: return "es_ES.UTF-8";
    case Language::Portuguese: return "pt_BR.UTF-8";
    case Language::Swedish: return "sv_SE.UTF-8";
    case Language::English: break;
    }
    return "C";
}

// A display number no X server of this machine answers on.
const char *const kAbsentDisplay = ":64999";

} // namespace

class TestNoDisplay : public QObject
{
    Q_OBJECT
private slots:
    void saysADisplayIsNeeded_data();
    void saysADisplayIsNeeded();
};

void TestNoDisplay::saysADisplayIsNeeded_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM, empty: unset
    QTest::addColumn<QString>("display");   // DISPLAY, empty: unset
    for (const qm::test::NamedLanguage &l : qm::test::kLanguages) {
        QTest::addRow("%s, nothing set", l.name) << l.language << QString() << QString();
        QTest::addRow("%s, xcb", l.name) << l.language << QStringLiteral("xcb") << QString();
    }
    QTest::newRow("en, xcb on a display that is not there")
        << Language::English << QStringLiteral("xcb") << QString::fromLatin1(kAbsentDisplay);
    QTest::newRow("de, a display that is not there")
        << Language::German << QString() << QString::fromLatin1(kAbsentDisplay);
}

void TestNoDisplay::saysADisplayIsNeeded()
{
    QFETCH(Language, language);
    QFETCH(QString, platform);
    QFETCH(QString, display);

    const int status = manualStatusForNoDisplay();
    QVERIFY2(status > 0 && status != 134, "the manual page gives no status for a missing display");
    // Adding 1 skips the colon, so the socket looked for is X64999. If it existed, a server might
    // answer and the rows naming this display would prove nothing.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(QLatin1String(kAbsentDisplay + 1))));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The rest of the environment is inherited, so whatever could lead to a real display or
    // platform must go first; an empty column then really means unset.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANG", "LC_MESSAGES"})
        environment.remove(QLatin1String(name));
    if (!platform.isEmpty())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    // LC_ALL takes precedence over LANG and the other LC_ variables, so it alone sets the locale.
    environment.insert(QStringLiteral("LC_ALL"), QLatin1String(localeOf(language)));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QM_PROGRAM), {});
    QVERIFY(program.waitForStarted());
    if (!program.waitForFinished(30000)) {
        // kill() only asks for the end; the second wait lets the process be reaped before QProcess
        // is destroyed.
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not end");
    }
    const QString err = QString::fromUtf8(program.readAllStandardError());
    // This comes before the status check because exitCode() is only meaningful after a normal
    // exit; abort() ends in CrashExit.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == status, qPrintable(QStringLiteral("status %1: %2").arg(program.exitCode()).arg(err)));
    const QString message = qm::StringTable(language).text(qm::sid::NoDisplay);
    // An empty text would let a bare newline pass the comparison below.
    QVERIFY(!message.isEmpty());
    // The match is exact, so any additional line on stderr, such as a Qt warning, fails the row.
    QCOMPARE(err, message + QLatin1Char('\n'));
    QVERIFY(program.readAllStandardOutput().isEmpty());
}

// The guiless main creates a QCoreApplication, so the test itself runs without a display.
QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
