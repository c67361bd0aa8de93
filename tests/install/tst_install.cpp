// `cmake --install` into a staging folder (prefix /usr, as the package has
// it): the files land where a desktop looks for them, they validate, and the
// installed program, started from there, finds its help and its pictures.

#include "common/image_match.h"
#include "common/portuguese_forms.h"
#include "installed_files.h"
#include "tool_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm::test;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray output;
};

Run run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 60000)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.output = "did not finish: " + process.readAll();
        return result;
    }
    result.output = process.readAll();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The keys of the [Desktop Entry] group (QSettings would take ";" for the
// start of a comment).
QMap<QString, QString> desktopEntryKeys(const QByteArray &file)
{
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QByteArray &raw : file.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inGroup = line == QLatin1String("[Desktop Entry]");
        else if (inGroup && line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.section(QLatin1Char('='), 0, 0).trimmed(), line.section(QLatin1Char('='), 1).trimmed());
    }
    return keys;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installsEveryFileAndNothingElse();
    void installedFilesComeFromTheSourceTree_data();
    void installedFilesComeFromTheSourceTree();
    void desktopEntry();
    void metainfo();
    void licence();
    void installedProgramFindsItsHelpAndPictures();

private:
    QString m_source;
    QString m_build;
    QTemporaryDir m_stage;
    QString m_prefix; // m_stage + /usr
};

void TestInstall::initTestCase()
{
    m_source = qEnvironmentVariable("QM_SOURCE_DIR");
    m_build = qEnvironmentVariable("QM_BINARY_DIR");
    if (m_source.isEmpty() || m_build.isEmpty())
        QSKIP("run through ctest, which tells where the trees are");
    QVERIFY(m_stage.isValid());
    m_prefix = m_stage.filePath(QStringLiteral("usr"));

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), m_stage.path());
    const Run install = run(QStringLiteral(QM_CMAKE_COMMAND),
                            {QStringLiteral("--install"), m_build, QStringLiteral("--prefix"), QStringLiteral("/usr")},
                            environment);
    QVERIFY2(install.exitCode == 0, install.output.constData());
}

void TestInstall::installsEveryFileAndNothingElse()
{
    QStringList found;
    QDirIterator it(m_prefix, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(m_prefix).relativeFilePath(it.next());
    found.sort();
    QCOMPARE(found, installedFiles());
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/bin/quillmark")).isExecutable());
    QVERIFY(QFileInfo(m_prefix + QStringLiteral("/libexec/quillmark/quillmark-wmf-player")).isExecutable());
}

void TestInstall::installedFilesComeFromTheSourceTree_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("iconSize"); // 0: not an icon
    QTest::newRow("help") << QStringLiteral("share/quillmark/Quillmark.html")
                          << QStringLiteral("src/resources/help/Quillmark.html") << 0;
    QTest::newRow("menu entry") << QStringLiteral("share/applications/org.quillmark.Quillmark.desktop")
                                << QStringLiteral("packaging/org.quillmark.Quillmark.desktop") << 0;
    QTest::newRow("copyright") << QStringLiteral("share/doc/quillmark/copyright")
                               << QStringLiteral("packaging/copyright") << 0;
    for (int size : iconSizes) {
        QTest::addRow("icon %d", size) << iconPath(size)
                                       << QStringLiteral("src/resources/pictures/icon/%1.png").arg(size) << size;
    }
}

void TestInstall::installedFilesComeFromTheSourceTree()
{
    QFETCH(QString, installed);
    QFETCH(QString, source);
    QFETCH(int, iconSize);
    const QByteArray expected = contentOf(m_source + QLatin1Char('/') + source);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(contentOf(m_prefix + QLatin1Char('/') + installed), expected);
    if (iconSize > 0)
        QCOMPARE(QImage(m_prefix + QLatin1Char('/') + installed).size(), QSize(iconSize, iconSize));
}

void TestInstall::desktopEntry()
{
    const QString path = m_prefix + QStringLiteral("/share/applications/org.quillmark.Quillmark.desktop");
    const QMap<QString, QString> entry = desktopEntryKeys(contentOf(path));
    QCOMPARE(entry.value(QStringLiteral("Type")), QStringLiteral("Application"));
    QCOMPARE(entry.value(QStringLiteral("Exec")), QStringLiteral("quillmark"));
    QCOMPARE(entry.value(QStringLiteral("Icon")), QStringLiteral("quillmark"));
    // X11 docks match windows to the entry by their WM_CLASS, which Qt
    // takes from the application name ("quillmark", set in main.cpp).
    QCOMPARE(entry.value(QStringLiteral("StartupWMClass")), QStringLiteral("quillmark"));
    const QStringList categories = entry.value(QStringLiteral("Categories")).split(QLatin1Char(';'));
    QVERIFY2(categories.contains(QStringLiteral("Utility")) && categories.contains(QStringLiteral("FileTools")),
             qPrintable(entry.value(QStringLiteral("Categories"))));

    // Every visible text in the program's other languages.
    for (const char *key : {"Name", "GenericName", "Comment"}) {
        for (const char *language : {"de", "es", "pt", "sv"}) {
            const QString localized = QStringLiteral("%1[%2]").arg(QLatin1String(key), QLatin1String(language));
            QVERIFY2(!entry.value(localized).isEmpty(), qPrintable(localized));
        }
    }
    QCOMPARE(entry.value(QStringLiteral("GenericName[de]")), QStringLiteral("Dateien umbenennen"));
    // Its Portuguese is the program's: Brazilian.
    for (const char *key : {"GenericName[pt]", "Comment[pt]"})
        QVERIFY2(qm::test::europeanPortugueseIn(entry.value(QLatin1String(key))).isEmpty(), key);

    QM_REQUIRE_TOOLS(QStringLiteral("desktop-file-validate"));
    const Run validate = run(QStringLiteral("desktop-file-validate"), {path});
    QVERIFY2(validate.exitCode == 0 && validate.output.trimmed().isEmpty(), validate.output.constData());
}

void TestInstall::metainfo()
{
    const QString path = m_prefix + QStringLiteral("/share/metainfo/org.quillmark.Quillmark.metainfo.xml");
    const QByteArray xml = contentOf(path);
    QVERIFY(xml.contains("<id>org.quillmark.Quillmark</id>"));
    QVERIFY(xml.contains("<launchable type=\"desktop-id\">org.quillmark.Quillmark.desktop</launchable>"));
    QVERIFY(xml.contains("<release version=\"" QM_PROJECT_VERSION "\""));
    QVERIFY(xml.contains("<screenshot type=\"default\">"));
    QVERIFY2(!xml.contains('@'), "a configure variable was left unreplaced");
    QVERIFY(xml.contains("<metadata_license>CC0-1.0</metadata_license>"));
    QVERIFY(xml.contains("<project_license>GPL-3.0-or-later</project_license>"));
    QVERIFY(xml.contains("<developer id=\"org.quillmark\">"));
    for (const char *language : {"de", "es", "pt", "sv"}) {
        QVERIFY2(xml.contains("<name xml:lang=\"" + QByteArray(language) + "\">"), language);
        QVERIFY2(xml.contains("<summary xml:lang=\"" + QByteArray(language) + "\">"), language);
    }
    for (const QByteArray &line : xml.split('\n')) {
        if (line.contains("xml:lang=\"pt\""))
            QVERIFY2(qm::test::europeanPortugueseIn(QString::fromUtf8(line)).isEmpty(), line.constData());
    }

    QM_REQUIRE_TOOLS(QStringLiteral("appstreamcli"));
    // --no-net: the screenshot's address is checked for form, not fetched.
    const Run validate = run(QStringLiteral("appstreamcli"),
                             {QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net"),
                              QStringLiteral("--no-color"), path});
    QVERIFY2(validate.exitCode == 0, validate.output.constData());
    // No warning or error even when pedantic (infos and pedantic notes may stay).
    for (const QByteArray &line : validate.output.split('\n'))
        QVERIFY2(!line.startsWith("W:") && !line.startsWith("E:"), validate.output.constData());
}

void TestInstall::licence()
{
    const QByteArray copyright = contentOf(m_prefix + QStringLiteral("/share/doc/quillmark/copyright"));
    QVERIFY(copyright.contains("Files: *\nCopyright: 2026 The Quillmark developers\nLicense: GPL-3+\n"));
    QVERIFY(copyright.contains("/usr/share/common-licenses/GPL-3"));
    QVERIFY(!copyright.contains("all-rights-reserved"));
    // The source carries the licence's own text.
    const QByteArray copying = contentOf(m_source + QStringLiteral("/COPYING"));
    QVERIFY(copying.contains("GNU GENERAL PUBLIC LICENSE\n                       Version 3, 29 June 2007"));
    QVERIFY(copying.contains("END OF TERMS AND CONDITIONS"));
}

// The installed program runs with the probe library loaded: it clicks from
// the splash to the rename window's help and writes down what it saw.
void TestInstall::installedProgramFindsItsHelpAndPictures()
{
    QTemporaryDir out;
    QTemporaryDir home;
    QVERIFY(out.isValid() && home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // One of the program's screen sizes (the offscreen screen is 800 x 800
    // unless told otherwise, which the splash turns away).
    QFile screens(out.filePath(QStringLiteral("screens.json")));
    QVERIFY(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [{"name": "probe", "x": 0, "y": 0, "width": 800, "height": 600,
                      "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    screens.close();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QM_INSTALL_PROBE));
    environment.insert(QStringLiteral("QM_PROBE_OUT"), out.path());
    // A home and runtime folder of its own: no other copy of the program
    // (or another test) answers its single-instance check.
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    const Run program = run(m_prefix + QStringLiteral("/bin/quillmark"), {}, environment, 40000);
    const QByteArray report = contentOf(out.filePath(QStringLiteral("report.txt")));
    const QByteArray why = "report:\n" + report + "\nprogram output:\n" + program.output;
    QVERIFY2(program.exitCode == 0, why.constData());
    const QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.endsWith(QStringLiteral("done")), why.constData());

    // The splash's pictures, compiled into the program.
    QVERIFY2(lines.contains(QStringLiteral("picture Image1 200x353")), why.constData());
    QVERIFY2(lines.contains(QStringLiteral("picture Image3 209x34")), why.constData());

    // The help from the installed place; nothing lies beside the program.
    QVERIFY2(lines.contains(QStringLiteral("help directory ") + m_prefix + QStringLiteral("/share/quillmark")),
             why.constData());
    QVERIFY2(lines.contains(QStringLiteral("help title Quillmark Help")), why.constData());

    // The window shows the icons the desktop has from the icon theme, and
    // names the menu entry it belongs to.
    QVERIFY2(lines.contains(QStringLiteral("desktop file org.quillmark.Quillmark")), why.constData());
    for (int size : iconSizes) {
        QVERIFY2(lines.contains(QStringLiteral("icon %1").arg(size)), why.constData());
        const QImage shown(out.filePath(QStringLiteral("icon-%1.png").arg(size)));
        const QImage installed(m_prefix + QLatin1Char('/') + iconPath(size));
        QVERIFY(!installed.isNull());
        QM_COMPARE_IMAGES(shown, installed);
    }
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
