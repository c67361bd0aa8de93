// The tree's dependencies, read from the sources and from the build's own
// compile commands: platform headers are included only by the platform and
// the program, the folders depend on one another one way only, and each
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
};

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
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([A-Za-z0-9_]+)/"));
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
            if (m.hasMatch() && folders.contains(m.captured(1)))
                out.append({relative, number, relative.section(u'/', 0, 0), m.captured(1)});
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
