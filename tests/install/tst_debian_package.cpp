// The Debian package as `cpack -G DEB` makes it from the build tree: its
// fields, its files, dependencies that cover every library the program
// links, and lintian without errors. Nothing is installed on this machine.

#include "installed_files.h"
#include "tool_check.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace qm::test;

namespace {

struct Run {
    int exitCode = -1;
    QByteArray output; // standard output only
    QByteArray errors;
};

Run run(const QString &program, const QStringList &arguments, const QString &directory = {})
{
    QProcess process;
    if (!directory.isEmpty())
        process.setWorkingDirectory(directory);
    process.start(program, arguments);
    Run result;
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        result.errors = program.toUtf8() + " did not finish";
        return result;
    }
    result.output = process.readAllStandardOutput();
    result.errors = process.readAllStandardError();
    if (process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

// The package names of a Depends field, without versions or alternatives'
// bars: "a (>= 1), b | c" gives a, b, c.
QSet<QString> packageNames(const QString &depends)
{
    QSet<QString> names;
    for (const QString &part : depends.split(QRegularExpression(QStringLiteral("[,|]")), Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char(':'), 0, 0);
        if (!name.isEmpty())
            names.insert(name);
    }
    return names;
}

// The package that installed path. With /lib a link to /usr/lib, the loader
// may name a file by the other spelling than the one dpkg has recorded.
QString owningPackage(const QString &path)
{
    QStringList spellings{path, QFileInfo(path).canonicalFilePath()};
    for (const QString &p : QStringList(spellings)) {
        if (p.startsWith(QLatin1String("/usr/")))
            spellings << p.mid(4);
        else
            spellings << QStringLiteral("/usr") + p;
    }
    for (const QString &p : spellings) {
        QProcess dpkg;
        dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-S"), p});
        if (dpkg.waitForFinished() && dpkg.exitStatus() == QProcess::NormalExit && dpkg.exitCode() == 0)
            return QString::fromUtf8(dpkg.readAllStandardOutput()).section(QLatin1Char(':'), 0, 0).trimmed();
    }
    return {};
}

} // namespace

class TestDebianPackage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void controlFields_data();
    void controlFields();
    void holdsTheInstalledFilesUnderUsr();
    void programIsStripped();
    void dependsOnThePackageOfEveryLinkedLibrary();
    void lintianFindsNoError();

private:
    QString field(const QString &name);

    QTemporaryDir m_out;
    QString m_deb;
    QString m_unpacked;
};

void TestDebianPackage::initTestCase()
{
    const QString build = qEnvironmentVariable("QM_BINARY_DIR");
    if (build.isEmpty())
        QSKIP("run through ctest, which tells where the build tree is");
    QM_REQUIRE_TOOLS(QStringLiteral("dpkg-deb"), QStringLiteral("dpkg-shlibdeps"), QStringLiteral("dpkg"),
                     QStringLiteral("file"), QStringLiteral("readelf"), QStringLiteral("ldd"),
                     QStringLiteral("lintian"));
    QVERIFY(m_out.isValid());

    // -B keeps cpack's own staging and the package out of the build tree.
    const Run cpack = run(QStringLiteral(QM_CPACK_COMMAND),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                           build + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), m_out.path()});
    QVERIFY2(cpack.exitCode == 0, (cpack.output + cpack.errors).constData());
    const QStringList debs = QDir(m_out.path()).entryList({QStringLiteral("quillmark_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_deb = m_out.filePath(debs.first());

    m_unpacked = m_out.filePath(QStringLiteral("unpacked"));
    const Run extract = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), m_deb, m_unpacked});
    QVERIFY2(extract.exitCode == 0, extract.errors.constData());
}

QString TestDebianPackage::field(const QString &name)
{
    const Run r = run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), m_deb, name});
    return r.exitCode == 0 ? QString::fromUtf8(r.output).trimmed() : QString();
}

void TestDebianPackage::controlFields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    const Run arch = run(QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")});
    QTest::newRow("Package") << QStringLiteral("Package") << QStringLiteral("quillmark");
    QTest::newRow("Version") << QStringLiteral("Version") << QStringLiteral(QM_PROJECT_VERSION);
    QTest::newRow("Architecture") << QStringLiteral("Architecture") << QString::fromUtf8(arch.output).trimmed();
    QTest::newRow("Section") << QStringLiteral("Section") << QStringLiteral("utils");
    QTest::newRow("Priority") << QStringLiteral("Priority") << QStringLiteral("optional");
}

void TestDebianPackage::controlFields()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(field(name), expected);
}

void TestDebianPackage::holdsTheInstalledFilesUnderUsr()
{
    const QString usr = m_unpacked + QStringLiteral("/usr");
    QStringList found;
    QDirIterator it(m_unpacked, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(usr).relativeFilePath(it.next());
    found.sort();
    QCOMPARE(found, installedFiles());
}

void TestDebianPackage::programIsStripped()
{
    const Run sections = run(QStringLiteral("readelf"), {QStringLiteral("-S"), QStringLiteral("-W"),
                                                         m_unpacked + QStringLiteral("/usr/bin/quillmark")});
    QCOMPARE(sections.exitCode, 0);
    QVERIFY(sections.output.contains(".text"));
    QVERIFY2(!sections.output.contains(".debug_info") && !sections.output.contains(".symtab"),
             "the packaged program still has its debugging symbols");
}

// What the program needs at run time, found the way the dynamic loader
// finds it: each NEEDED library, and the package that holds it, must be in
// Depends (dpkg-shlibdeps does this; a hand-written list would go stale).
void TestDebianPackage::dependsOnThePackageOfEveryLinkedLibrary()
{
    const QSet<QString> depends = packageNames(field(QStringLiteral("Depends")));
    QVERIFY2(depends.contains(QStringLiteral("libqt6widgets6")), qPrintable(field(QStringLiteral("Depends"))));
    // The pictures' dates taken are read by exiv2 at run time.
    QVERIFY2(depends.contains(QStringLiteral("libexiv2-27")), qPrintable(field(QStringLiteral("Depends"))));

    const QString program = m_unpacked + QStringLiteral("/usr/bin/quillmark");
    const Run dynamic = run(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("-W"), program});
    QCOMPARE(dynamic.exitCode, 0);
    static const QRegularExpression neededLine(QStringLiteral(R"(\(NEEDED\).*\[(.+)\])"));
    QStringList needed;
    for (const QString &line : QString::fromUtf8(dynamic.output).split(QLatin1Char('\n'))) {
        if (const auto m = neededLine.match(line); m.hasMatch())
            needed << m.captured(1);
    }
    QVERIFY(needed.contains(QStringLiteral("libQt6Core.so.6")));

    // Where the loader finds each of them on this machine.
    const Run ldd = run(QStringLiteral("ldd"), {program});
    QCOMPARE(ldd.exitCode, 0);
    static const QRegularExpression resolvedLine(QStringLiteral(R"(^\s*(\S+) => (/\S+))"));
    // The dynamic loader itself is named by its path alone.
    static const QRegularExpression loaderLine(QStringLiteral(R"(^\s*(/\S+/([^/\s]+)) \(0x)"));
    QMap<QString, QString> resolved;
    for (const QString &line : QString::fromUtf8(ldd.output).split(QLatin1Char('\n'))) {
        if (const auto m = resolvedLine.match(line); m.hasMatch())
            resolved.insert(m.captured(1), m.captured(2));
        else if (const auto l = loaderLine.match(line); l.hasMatch())
            resolved.insert(l.captured(2), l.captured(1));
    }

    for (const QString &library : needed) {
        const QString path = resolved.value(library);
        QVERIFY2(!path.isEmpty(), qPrintable(library + QStringLiteral(" is not found by the loader")));
        const QString package = owningPackage(path);
        QVERIFY2(!package.isEmpty(), qPrintable(path + QStringLiteral(" belongs to no package")));
        QVERIFY2(depends.contains(package),
                 qPrintable(library + QStringLiteral(" comes from ") + package + QStringLiteral(", which Depends lacks")));
    }
}

void TestDebianPackage::lintianFindsNoError()
{
    const Run lintian = run(QStringLiteral("lintian"), {QStringLiteral("--no-cfg"), m_deb});
    QStringList errors;
    for (const QString &line : QString::fromUtf8(lintian.output).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("E: ")))
            errors << line;
    }
    QVERIFY2(errors.isEmpty(), qPrintable(errors.join(QLatin1Char('\n'))));
    // Exit 2 is lintian's own failure (it could not check the package).
    QVERIFY2(lintian.exitCode == 0 || lintian.exitCode == 1, lintian.errors.constData());
    if (!lintian.output.trimmed().isEmpty())
        qInfo("lintian:\n%s", lintian.output.trimmed().constData());
}

QTEST_GUILESS_MAIN(TestDebianPackage)
#include "tst_debian_package.moc"
