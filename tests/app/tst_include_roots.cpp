// The tree's dependencies, read from the sources and from the build's own
// compile commands: platform headers are included only by the platform and
// the program, each folder includes only from the folders it may use (the
// table below), the folders depend on one another one way only, and each
// target's include path holds only the folders it links, one root each.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <functional>

namespace {

const QString kPlatform = QStringLiteral("platform");
const QString kApp = QStringLiteral("app");

struct IncludeLine
{
    QString file;    // relative to src/
    int line = 0;
    QString folder;  // the folder the file lies in
    QString target;  // the folder its include names
    QString header;  // what it includes: "shell/text_bytes.h"
};

// What each folder of src/ may include from other folders: a folder's name
// allows all its headers, "folder/file.h" that header alone. From the bottom
// up: the RTF codec uses only the shell's text that keeps bytes; the
// document uses the codec; printing lays out the document; the list window
// uses the document, printing, the browser and the system information, and
// opens Radical Select only through the opener the program hands it. Only
// the platform's adapters and the program see the platform.
const QHash<QString, QStringList> &mayInclude()
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("resources"), {}},
        {QStringLiteral("shell"), {QStringLiteral("resources")}},
        {QStringLiteral("rtf"), {QStringLiteral("shell/text_bytes.h")}},
        {QStringLiteral("browser"), {QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("sysinfo"), {QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("document"), {QStringLiteral("rtf"), QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("printing"), {QStringLiteral("document"), QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("renamer"),
         {QStringLiteral("browser"), QStringLiteral("sysinfo"), QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("radical_select"),
         {QStringLiteral("browser"), QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("listing"),
         {QStringLiteral("document"), QStringLiteral("printing"), QStringLiteral("browser"), QStringLiteral("sysinfo"),
          QStringLiteral("radical_select/radical_select_opener.h"), QStringLiteral("radical_select/radical_select_port.h"),
          QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("platform"),
         {QStringLiteral("listing"), QStringLiteral("radical_select"), QStringLiteral("renamer"),
          QStringLiteral("printing"), QStringLiteral("document"), QStringLiteral("rtf"), QStringLiteral("browser"),
          QStringLiteral("sysinfo"), QStringLiteral("shell"), QStringLiteral("resources")}},
        {QStringLiteral("app"),
         {QStringLiteral("platform"), QStringLiteral("listing"), QStringLiteral("radical_select"),
          QStringLiteral("renamer"), QStringLiteral("printing"), QStringLiteral("document"), QStringLiteral("rtf"),
          QStringLiteral("browser"), QStringLiteral("sysinfo"), QStringLiteral("shell"), QStringLiteral("resources")}},
    };
    return table;
}

bool allowed(const IncludeLine &inc)
{
    const QStringList &may = mayInclude().value(inc.folder);
    return may.contains(inc.target) || may.contains(inc.header);
}

QString sourceDir() { return QDir::cleanPath(qEnvironmentVariable("QM_SOURCE_DIR")); }
QString binaryDir() { return QDir::cleanPath(qEnvironmentVariable("QM_BINARY_DIR")); }
QString srcDir() { return sourceDir() + QStringLiteral("/src"); }

QSet<QString> srcFolders()
{
    const QStringList names = QDir(srcDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(names.begin(), names.end());
}

// Every #include in src/ that names one of src/'s folders.
QList<IncludeLine> folderIncludes()
{
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"](([A-Za-z0-9_]+)/[^>\"]+)"));
    const QSet<QString> folders = srcFolders();
    QList<IncludeLine> out;
    QDirIterator it(srcDir(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(srcDir()).relativeFilePath(path);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int number = 0;
        while (!f.atEnd()) {
            const QString line = QString::fromUtf8(f.readLine());
            ++number;
            const QRegularExpressionMatch m = include.match(line);
            if (m.hasMatch() && folders.contains(m.captured(2)))
                out.append({relative, number, relative.section(u'/', 0, 0), m.captured(2), m.captured(1)});
        }
    }
    return out;
}

// A path through the folders' include graph back to where it started, or
// an empty list when there is none.
QStringList findCycle(const QHash<QString, QSet<QString>> &edges)
{
    enum class Mark { None, OnPath, Done };
    QHash<QString, Mark> mark;
    QStringList path;
    std::function<bool(const QString &)> visit = [&](const QString &node) {
        mark[node] = Mark::OnPath;
        path << node;
        QStringList next(edges.value(node).begin(), edges.value(node).end());
        next.sort();
        for (const QString &to : next) {
            if (mark.value(to) == Mark::OnPath) {
                path = path.mid(path.indexOf(to));
                path << to;
                return true;
            }
            if (mark.value(to) == Mark::None && visit(to))
                return true;
        }
        mark[node] = Mark::Done;
        path.removeLast();
        return false;
    };
    QStringList nodes(edges.keyBegin(), edges.keyEnd());
    nodes.sort();
    for (const QString &node : nodes) {
        if (mark.value(node) == Mark::None && visit(node))
            return path;
    }
    return {};
}

struct CompileCommand
{
    QString file;             // absolute, cleaned
    QStringList includeDirs;  // absolute, cleaned
};

// The build's compile_commands.json, with each command's include directories.
QList<CompileCommand> compileCommands(QString *error)
{
    QFile f(binaryDir() + QStringLiteral("/compile_commands.json"));
    if (!f.open(QIODevice::ReadOnly)) {
        *error = f.fileName() + QStringLiteral(": ") + f.errorString();
        return {};
    }
    QList<CompileCommand> out;
    const QJsonArray entries = QJsonDocument::fromJson(f.readAll()).array();
    for (const QJsonValue &v : entries) {
        const QJsonObject entry = v.toObject();
        const QDir directory(entry.value(QStringLiteral("directory")).toString());
        QStringList args;
        if (entry.contains(QStringLiteral("arguments"))) {
            for (const QJsonValue &a : entry.value(QStringLiteral("arguments")).toArray())
                args << a.toString();
        } else {
            args = QProcess::splitCommand(entry.value(QStringLiteral("command")).toString());
        }
        CompileCommand command;
        command.file = QDir::cleanPath(directory.absoluteFilePath(entry.value(QStringLiteral("file")).toString()));
        static const QStringList kFlags = {QStringLiteral("-I"), QStringLiteral("-isystem"), QStringLiteral("-iquote"),
                                           QStringLiteral("-idirafter")};
        for (qsizetype i = 0; i < args.size(); ++i) {
            for (const QString &flag : kFlags) {
                QString dir;
                if (args[i] == flag && i + 1 < args.size())
                    dir = args[++i];
                else if (args[i].startsWith(flag) && args[i].size() > flag.size())
                    dir = args[i].mid(flag.size());
                else
                    continue;
                command.includeDirs << QDir::cleanPath(directory.absoluteFilePath(dir));
                break;
            }
        }
        out << command;
    }
    return out;
}

} // namespace

class TestIncludeRoots : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void platformHeadersOnlyInPlatformAndApp();
    void foldersIncludeOnlyWhatTheyMayUse();
    void foldersDependOneWay();
    void eachTargetSeesOnlyTheFoldersItLinks();
};

void TestIncludeRoots::initTestCase()
{
    QVERIFY2(QFileInfo(srcDir() + QStringLiteral("/listing")).isDir(), qPrintable(srcDir()));
    QVERIFY2(QFileInfo(binaryDir()).isDir(), qPrintable(binaryDir()));
}

void TestIncludeRoots::platformHeadersOnlyInPlatformAndApp()
{
    QStringList wrong;
    bool appSeen = false;
    for (const IncludeLine &inc : folderIncludes()) {
        if (inc.target != kPlatform)
            continue;
        if (inc.folder == kApp)
            appSeen = true;
        else if (inc.folder != kPlatform)
            wrong << QStringLiteral("%1:%2").arg(inc.file).arg(inc.line);
    }
    // The program includes the platform: the scan reads real include lines.
    QVERIFY(appSeen);
    QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("platform headers included in ") + wrong.join(u' ')));
}

void TestIncludeRoots::foldersIncludeOnlyWhatTheyMayUse()
{
    // Every folder of src/ has its row, and the rows name real folders and
    // never lead round in a circle.
    const QSet<QString> folders = srcFolders();
    QHash<QString, QSet<QString>> edges;
    for (const QString &folder : folders) {
        QVERIFY2(mayInclude().contains(folder), qPrintable(folder + QStringLiteral(" has no row in mayInclude()")));
        for (const QString &entry : mayInclude().value(folder)) {
            const QString target = entry.section(u'/', 0, 0);
            QVERIFY2(folders.contains(target) && target != folder, qPrintable(folder + QStringLiteral(": ") + entry));
            edges[folder].insert(target);
        }
    }
    const QStringList circle = findCycle(edges);
    QVERIFY2(circle.isEmpty(), qPrintable(QStringLiteral("the table goes round: ") + circle.join(QStringLiteral(" -> "))));

    QStringList wrong;
    bool narrowSeen = false;
    for (const IncludeLine &inc : folderIncludes()) {
        if (inc.folder == inc.target)
            continue;
        if (!mayInclude().value(inc.folder).contains(inc.target) && allowed(inc))
            narrowSeen = true;
        if (!allowed(inc))
            wrong << QStringLiteral("%1:%2: %3 may not include %4").arg(inc.file).arg(inc.line).arg(inc.folder, inc.header);
    }
    // The scan reads real include lines: the list window's one header of
    // Radical Select is among them.
    QVERIFY(narrowSeen);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void TestIncludeRoots::foldersDependOneWay()
{
    QHash<QString, QSet<QString>> edges;
    QHash<QString, QString> example;  // "from>to": where the edge comes from
    for (const IncludeLine &inc : folderIncludes()) {
        if (inc.folder == inc.target)
            continue;
        edges[inc.folder].insert(inc.target);
        example.insert(inc.folder + u'>' + inc.target, QStringLiteral("%1:%2").arg(inc.file).arg(inc.line));
    }
    QVERIFY(edges.value(QStringLiteral("listing")).contains(QStringLiteral("shell")));
    const QStringList cycle = findCycle(edges);
    QStringList where;
    for (qsizetype i = 0; i + 1 < cycle.size(); ++i)
        where << example.value(cycle[i] + u'>' + cycle[i + 1]);
    QVERIFY2(cycle.isEmpty(), qPrintable(cycle.join(QStringLiteral(" -> ")) + QStringLiteral(" (")
                                         + where.join(QStringLiteral(", ")) + u')'));
}

void TestIncludeRoots::eachTargetSeesOnlyTheFoldersItLinks()
{
    QString error;
    const QList<CompileCommand> commands = compileCommands(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const QString src = srcDir();
    const QString roots = binaryDir() + QStringLiteral("/include_roots");
    const QString platformRoot = roots + u'/' + kPlatform;
    QStringList wrong;
    QSet<QString> seen;
    const auto fault = [&](const CompileCommand &c, const QString &what) {
        if (wrong.size() < 20)
            wrong << QDir(sourceDir()).relativeFilePath(c.file) + QStringLiteral(": ") + what;
    };
    for (const CompileCommand &c : commands) {
        for (const QString &dir : c.includeDirs) {
            // src/ itself, a folder in it or a directory above it would show
            // every folder to every target.
            if (dir == src || dir.startsWith(src + u'/') || src.startsWith(dir + u'/'))
                fault(c, QStringLiteral("includes from ") + dir);
            if (!dir.startsWith(roots + u'/'))
                continue;
            const QString name = QFileInfo(dir).fileName();
            const QStringList held = QDir(dir).entryList(QDir::AllEntries | QDir::System | QDir::Hidden
                                                         | QDir::NoDotAndDotDot);
            const QFileInfo link(dir + u'/' + name);
            if (held != QStringList{name} || !link.isSymLink()
                || link.canonicalFilePath() != QFileInfo(src + u'/' + name).canonicalFilePath())
                fault(c, dir + QStringLiteral(" holds more than its folder"));
        }
        if (!c.file.startsWith(src + u'/'))
            continue;
        const QString folder = QDir(src).relativeFilePath(c.file).section(u'/', 0, 0);
        seen.insert(QDir(src).relativeFilePath(c.file));
        if (folder != kPlatform && folder != kApp && c.includeDirs.contains(platformRoot))
            fault(c, QStringLiteral("sees the platform's headers"));
        if (folder != kApp && !c.includeDirs.contains(roots + u'/' + folder))
            fault(c, QStringLiteral("does not see its own folder through its root"));
    }
    // The commands cover the windows that once reached for the platform.
    QVERIFY(seen.contains(QStringLiteral("listing/aber_picture_view.cpp")));
    QVERIFY(seen.contains(QStringLiteral("radical_select/frmsearch.cpp")));
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestIncludeRoots)
#include "tst_include_roots.moc"
