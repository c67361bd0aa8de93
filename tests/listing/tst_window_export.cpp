// File > Export... from the list window, offscreen, with real files: the
// format the dialog's type or the name's ending chooses, the save's rules
// for what an export writes over, the command's state; and what outside
// readers make of the files: LibreOffice's cells of the CSV, an HTML5
// parser's and a checker's view of the page.

#include "browser/browser_file_list.h"
#include "common/fake_list_window_services.h"
#include "common/test_tree.h"
#include "document/csv_writer.h"
#include "document/model_content.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/document_file_commands.h"
#include "listing/list_window_logic.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/display.h"
#include "shell/text_bytes.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tool the tests need; under CI its absence fails the test.
#define REQUIRE_TOOL(found, what)                                                                                      \
    do {                                                                                                               \
        if (!(found)) {                                                                                                \
            if (qEnvironmentVariableIsSet("CI"))                                                                       \
                QFAIL(what " is not installed; scripts/setup --test installs it");                                     \
            QSKIP(what " is not installed");                                                                           \
        }                                                                                                              \
    } while (false)

// The names on disk the readers must give back, each with the text of its
// cell: the name as the list shows it, with what the CSV does to it.
struct ListedName
{
    QByteArray onDisk;
    QString csvCell;  // as a spreadsheet shows it
    QString htmlCell; // as the page gives it back
};

QList<ListedName> awkwardNames()
{
    return {
        {"a,b.txt", QStringLiteral("a,b.txt"), QStringLiteral("a,b.txt")},
        {"say \"hi\".txt", QStringLiteral("say \"hi\".txt"), QStringLiteral("say \"hi\".txt")},
        // The list writes a line feed as \n, so the name stays one line.
        {"new\nline.txt", QStringLiteral("new\\nline.txt"), QStringLiteral("new\\nline.txt")},
        {"cr\rname.txt", QStringLiteral("cr\\rname.txt"), QStringLiteral("cr\\rname.txt")},
        {"caf\xE9.txt", QStringLiteral("caf\\xe9.txt"), QStringLiteral("caf\\xe9.txt")},
        {" lead and trail .txt", QStringLiteral(" lead and trail .txt"), QStringLiteral(" lead and trail .txt")},
        {"<b>&amp;<i>.txt", QStringLiteral("<b>&amp;<i>.txt"), QStringLiteral("<b>&amp;<i>.txt")},
        {"=1+1", QStringLiteral("'=1+1"), QStringLiteral("=1+1")},
        {"na\xC3\xAFve \xF0\x9F\x98\x80.txt", QString::fromUtf8("na\xC3\xAFve \xF0\x9F\x98\x80.txt"),
         QString::fromUtf8("na\xC3\xAFve \xF0\x9F\x98\x80.txt")},
        {"back\\slash.txt", QStringLiteral("back\\\\slash.txt"), QStringLiteral("back\\\\slash.txt")},
    };
}

// The cells of the first sheet of a flat ODF spreadsheet, row by row; empty
// cells at the end of a row are left out.
QList<QStringList> readFlatOds(const QByteArray &xml)
{
    QList<QStringList> rows;
    QXmlStreamReader r(xml);
    int depth = 0; // inside a cell's paragraph
    bool inTable = false;
    QString cell;
    int repeat = 1;
    bool firstParagraph = true;
    while (!r.atEnd()) {
        r.readNext();
        const QStringView name = r.qualifiedName();
        if (r.isStartElement()) {
            if (name == u"table:table") {
                if (inTable)
                    break; // the first sheet only
                inTable = true;
            } else if (name == u"table:table-row") {
                rows.append(QStringList());
            } else if (name == u"table:table-cell" || name == u"table:covered-table-cell") {
                cell.clear();
                firstParagraph = true;
                repeat = std::max(1, r.attributes().value(QLatin1String("table:number-columns-repeated")).toInt());
            } else if (name == u"text:p") {
                if (!firstParagraph)
                    cell += QLatin1Char('\n');
                firstParagraph = false;
                ++depth;
            } else if (depth > 0 && name == u"text:s") {
                cell += QString(std::max(1, r.attributes().value(QLatin1String("text:c")).toInt()), QLatin1Char(' '));
            } else if (depth > 0 && name == u"text:tab") {
                cell += QLatin1Char('\t');
            } else if (depth > 0 && name == u"text:line-break") {
                cell += QLatin1Char('\n');
            }
        } else if (r.isEndElement()) {
            if (name == u"text:p") {
                --depth;
            } else if ((name == u"table:table-cell" || name == u"table:covered-table-cell") && !rows.isEmpty()) {
                for (int i = 0; i < std::min(repeat, 1000); ++i)
                    rows.last().append(cell);
            } else if (name == u"table:table-row" && !rows.isEmpty()) {
                while (!rows.last().isEmpty() && rows.last().last().isEmpty())
                    rows.last().removeLast();
            }
        } else if (r.isCharacters() && depth > 0) {
            cell += r.text();
        }
    }
    while (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();
    return rows;
}

// LibreOffice's reading of a CSV file as a user opens it: comma-separated,
// quoted with ", in UTF-8 (what its import dialog is set to for the file),
// converted to a flat spreadsheet; its rows of cells, or why not.
struct Spreadsheet
{
    QList<QStringList> rows;
    QString failure;
};

Spreadsheet libreOfficeCells(const QString &soffice, const QString &csv, const QString &outDir)
{
    QTemporaryDir profile;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice,
            {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
             QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--infilter=CSV:44,34,76,1"),
             QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), outDir, csv});
    // The first start of a fresh profile takes a while.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        return {{}, QStringLiteral("soffice did not finish")};
    }
    const QString fods = outDir + QLatin1Char('/') + QFileInfo(csv).completeBaseName() + QStringLiteral(".fods");
    const QByteArray xml = readAll(fods);
    if (xml.isEmpty())
        return {{}, QStringLiteral("soffice wrote nothing: ") + QString::fromLocal8Bit(p.readAll())};
    return {readFlatOds(xml), QString()};
}

// A python3 that has html5lib (Debian's python3-html5lib), or nothing.
QString pythonWithHtml5lib()
{
    QStringList candidates;
    for (const QString &name : {QStringLiteral("python3")}) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty())
            candidates << found;
    }
    candidates << QStringLiteral("/usr/bin/python3");
    for (const QString &python : std::as_const(candidates)) {
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral("import html5lib")});
        if (p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0)
            return python;
    }
    return QString();
}

// The page as a strict HTML5 parser reads it: the first parse error stops
// it. What it gives back: the page's language, title, caption, how many
// tables, and each row's cells with whether they are heading cells.
const char *const kReadPage = R"(
import json, sys, html5lib
parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
try:
    with open(sys.argv[1], 'rb') as f:
        tree = parser.parse(f)
except Exception as e:
    print(json.dumps({'error': '%s: %s' % (type(e).__name__, e), 'errors': [str(x) for x in parser.errors]}))
    sys.exit(0)
text = lambda e: ''.join(e.itertext()) if e is not None else None
rows = [[[c.tag, text(c)] for c in tr if c.tag in ('td', 'th')] for tr in tree.iter('tr')]
head = tree.find('head')
print(json.dumps({
    'encoding': parser.documentEncoding,
    'lang': tree.get('lang'),
    'title': text(tree.find('head/title')),
    'caption': text(tree.find('.//caption')),
    'tables': len(tree.findall('.//table')),
    'styles': len(tree.findall('.//style')) + len([e for e in tree.iter() if e.get('style') is not None]),
    'rows': rows,
}))
)";

QJsonObject readPage(const QString &python, const QString &page)
{
    QProcess p;
    p.start(python, {QStringLiteral("-c"), QString::fromUtf8(kReadPage), page});
    if (!p.waitForFinished(60000))
        return {{QStringLiteral("error"), QStringLiteral("python3 did not finish")}};
    const QJsonDocument doc = QJsonDocument::fromJson(p.readAllStandardOutput());
    if (!doc.isObject())
        return {{QStringLiteral("error"), QString::fromLocal8Bit(p.readAllStandardError())}};
    return doc.object();
}

} // namespace

class ExportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportWrites_data();
    void exportWrites();
    void dialogAsksAndProposes();
    void saveRulesApply_data();
    void saveRulesApply();
    void overAnOpenedFileThatHeldMore();
    void enabledAsSaveIs();
    void exportInTheLanguage_data();
    void exportInTheLanguage();

    void csvOpensInLibreOffice();
    void csvFieldsWithBreaksInLibreOffice();
    void pageParsesAndGivesBackEveryName();

private:
    std::unique_ptr<aber> makeWindow();
    // The document with one line per name, through Add to List; names are
    // bytes on disk.
    void fill(aber &w, const QList<QByteArray> &names);
    // The awkward names listed, lines of the user's own typed in before
    // them, exported through the window to file as the type filterIndex.
    void exportAwkwardNames(const QString &ownLines, const QString &file, int filterIndex);
    QString path(const QString &name) const { return m_out->filePath(name); }

    std::unique_ptr<FakeListWindowServices> m_fakes;
    std::unique_ptr<QTemporaryDir> m_tmp; // listed by the window
    std::unique_ptr<QTemporaryDir> m_out; // the exports
    QString m_startDir;
    // Files made by their bytes: QTemporaryDir cannot remove a name that is
    // not UTF-8.
    QList<QByteArray> m_made;
};

void ExportTest::initTestCase()
{
    setProgramLanguage(Language::English);
    m_startDir = QDir::currentPath();
}

void ExportTest::init()
{
    m_fakes = std::make_unique<FakeListWindowServices>();
    m_tmp = std::make_unique<QTemporaryDir>();
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid() && m_out->isValid());
    setDisplayClass(DisplayClass::None);
}

void ExportTest::cleanup()
{
    for (const QByteArray &made : std::as_const(m_made))
        ::unlink(made.constData());
    m_made.clear();
    QDir::setCurrent(m_startDir);
    setProgramLanguage(Language::English);
}

std::unique_ptr<aber> ExportTest::makeWindow()
{
    QDir::setCurrent(m_tmp->path());
    auto w = std::make_unique<aber>(m_fakes->services());
    w->show();
    return w;
}

void ExportTest::fill(aber &w, const QList<QByteArray> &names)
{
    const QByteArray directory = QFile::encodeName(m_tmp->path());
    for (const QByteArray &name : names) {
        const int fd = ::open((directory + '/' + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        QVERIFY2(fd >= 0, name.constData());
        ::close(fd);
        m_made << directory + '/' + name;
    }
    w.File1->refresh();
    w.logic().directoryChanged(); // Add to List follows the files now listed
    w.File1->highlightAll();
    w.Command1->click();
    QCOMPARE(w.RichTextBox2->text().count(QStringLiteral("\r\n")), names.size());
}

void ExportTest::exportAwkwardNames(const QString &ownLines, const QString &file, int filterIndex)
{
    QList<QByteArray> onDisk;
    for (const ListedName &n : awkwardNames())
        onDisk << n.onDisk;
    auto w = makeWindow();
    fill(*w, onDisk);
    w->RichTextBox2->setSelStart(0);
    w->RichTextBox2->setSelText(ownLines);
    m_fakes->fileDialogs.exportAnswers = {ExportChoice{file, filterIndex}};
    w->mnuExport->trigger();
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    QVERIFY(QFileInfo(file).size() > 0);
}

// The dialog's type decides, unless the name ends as the other type does.
void ExportTest::exportWrites_data()
{
    QTest::addColumn<QString>("name");    // chosen in the dialog; empty: cancelled
    QTest::addColumn<int>("filterIndex"); // 1 CSV, 2 HTML
    QTest::addColumn<QString>("written"); // "csv", "html" or "nothing"
    QTest::newRow("CSV") << "list.csv" << 1 << "csv";
    QTest::newRow("HTML") << "list.html" << 2 << "html";
    QTest::newRow("an .htm name is a page") << "list.htm" << 1 << "html";
    QTest::newRow("a .CSV name under the page's type") << "list.CSV" << 2 << "csv";
    QTest::newRow("another ending: the type decides") << "list.txt" << 2 << "html";
    QTest::newRow("cancelled") << "" << 1 << "nothing";
}

void ExportTest::exportWrites()
{
    QFETCH(QString, name);
    QFETCH(int, filterIndex);
    QFETCH(QString, written);
    auto w = makeWindow();
    fill(*w, {"a.txt", "b \xC3\xA9.txt"});
    const QString target = path(name.isEmpty() ? QStringLiteral("none.csv") : name);
    m_fakes->fileDialogs.exportAnswers = {name.isEmpty()
                                              ? std::optional<ExportChoice>()
                                              : std::optional<ExportChoice>(ExportChoice{target, filterIndex})};
    w->mnuExport->trigger();

    QCOMPARE(m_fakes->fileDialogs.exportRequests.size(), 1);
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    const QByteArray bytes = readAll(target);
    if (written == QLatin1String("csv")) {
        QCOMPARE(bytes, QByteArray("\xEF\xBB\xBF"
                                   "a.txt\r\nb \xC3\xA9.txt\r\n"));
    } else if (written == QLatin1String("html")) {
        QVERIFY(bytes.startsWith("<!DOCTYPE html>"));
        QVERIFY(bytes.contains("<tr><td>a.txt</td></tr>\n<tr><td>b \xC3\xA9.txt</td></tr>\n"));
        // The print header's facts, from its clock.
        QVERIFY(bytes.contains("<caption>Time= 12:34:56  Date= 01.02.2003</caption>"));
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
    // Nothing else was left beside it (no half-written temporary file).
    const QStringList left = QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left, written == QLatin1String("nothing") ? QStringList() : QStringList{QFileInfo(target).fileName()});
    // The document is as it was.
    QCOMPARE(w->RichTextBox2->text(), QString::fromUtf8("a.txt\r\nb \xC3\xA9.txt\r\n"));
}

// The dialog: its types, the name it proposes (the one saved
// last with the type's ending, then the one exported to last) and the type
// chosen last; an empty list asks nothing and says so, as Save does.
void ExportTest::dialogAsksAndProposes()
{
    auto w = makeWindow();
    w->mnuExport->setEnabled(true);
    w->mnuExport->trigger();
    QVERIFY(m_fakes->fileDialogs.exportRequests.isEmpty());
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text, QStringLiteral("Your list is empty."));
    QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("Nothing to save"));
    QCOMPARE(w->focusWidget(), w->findChild<QWidget *>(QStringLiteral("Drive1")));
    m_fakes->boxes.shown.clear();

    fill(*w, {"a.txt"});
    m_fakes->fileDialogs.exportAnswers = {std::nullopt};
    w->mnuExport->trigger();
    m_fakes->fileDialogs.saveAnswers = {path(QStringLiteral("saved.rtf"))};
    w->savess->trigger();
    m_fakes->fileDialogs.exportAnswers = {ExportChoice{path(QStringLiteral("page.html")), 2}};
    w->mnuExport->trigger();
    m_fakes->fileDialogs.exportAnswers = {std::nullopt};
    w->mnuExport->trigger();
    m_fakes->fileDialogs.saveAnswers = {std::nullopt};
    w->savess->trigger();

    const QList<FileDialogRequest> &asked = m_fakes->fileDialogs.exportRequests;
    QCOMPARE(asked.size(), 3);
    for (const FileDialogRequest &r : asked) {
        QCOMPARE(r.filter, QStringLiteral("CSV for spreadsheets (*.csv)|*.csv|Web page (*.html)|*.html;*.htm"));
        QCOMPARE(r.flags, DocumentFileDialogs::kOverwritePrompt | DocumentFileDialogs::kHideReadOnly);
    }
    QCOMPARE(asked.at(0).fileName, QString());
    QCOMPARE(asked.at(0).filterIndex, 1);
    QCOMPARE(asked.at(1).fileName, path(QStringLiteral("saved.csv")));
    QCOMPARE(asked.at(2).fileName, path(QStringLiteral("page.html")));
    QCOMPARE(asked.at(2).filterIndex, 2);
    // Save goes on proposing its own name.
    QCOMPARE(m_fakes->fileDialogs.saveRequests.last().fileName, path(QStringLiteral("saved.rtf")));
    QVERIFY(m_fakes->boxes.shown.isEmpty());
}

// What an export writes over: as Save, only a regular file, a read-only one
// on an explicit Yes, and a failed write leaves the old file.
void ExportTest::saveRulesApply_data()
{
    QTest::addColumn<QByteArray>("make"); // what stands at the name
    QTest::addColumn<int>("answer");      // to the question asked; -1: none asked
    QTest::addColumn<int>("message");     // string id of the box shown; 0: none
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a folder") << QByteArray("dir") << -1 << sid::SaveNotAFile << false;
    QTest::newRow("a FIFO") << QByteArray("fifo") << -1 << sid::SaveNotAFile << false;
    QTest::newRow("a dangling link") << QByteArray("dangling") << -1 << sid::SaveNotAFile << false;
    QTest::newRow("read-only, No") << QByteArray("readonly") << int(MsgAnswer::No) << sid::SaveReadOnlyQuestion
                                   << false;
    QTest::newRow("read-only, Yes") << QByteArray("readonly") << int(MsgAnswer::Yes) << sid::SaveReadOnlyQuestion
                                    << true;
    QTest::newRow("a folder that does not exist") << QByteArray("missing") << -1 << sid::ExportFailed << false;
    QTest::newRow("a regular file") << QByteArray("file") << -1 << 0 << true;
}

void ExportTest::saveRulesApply()
{
    QFETCH(QByteArray, make);
    QFETCH(int, answer);
    QFETCH(int, message);
    QFETCH(bool, replaced);
    QString target = path(QStringLiteral("list.csv"));
    const QByteArray name = QFile::encodeName(target);
    if (make == "dir") {
        QVERIFY(QDir(m_out->path()).mkdir(QStringLiteral("list.csv")));
    } else if (make == "fifo") {
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    } else if (make == "dangling") {
        QCOMPARE(::symlink("nowhere.csv", name.constData()), 0);
    } else if (make == "readonly") {
        writeFile(target, "old");
        QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner));
    } else if (make == "missing") {
        target = path(QStringLiteral("missing/list.csv"));
    } else {
        writeFile(target, "old");
    }
    struct stat before
    {
    };
    const bool existed = ::lstat(name.constData(), &before) == 0;

    auto w = makeWindow();
    fill(*w, {"a.txt"});
    m_fakes->fileDialogs.exportAnswers = {ExportChoice{target, 1}};
    if (answer >= 0)
        m_fakes->boxes.answers = {MsgAnswer(answer)};
    w->mnuExport->trigger();

    if (message == 0) {
        QVERIFY(m_fakes->boxes.shown.isEmpty());
    } else {
        QCOMPARE(m_fakes->boxes.shown.size(), 1);
        const QString shown = m_fakes->boxes.shown.first().text;
        QVERIFY2(shown.startsWith(str(message).section(QStringLiteral("%1"), 0, 0)), qPrintable(shown));
        if (message == sid::SaveReadOnlyQuestion)
            QCOMPARE(m_fakes->boxes.shown.first().buttons, MsgButtons::YesNoDefaultNo);
    }
    if (replaced) {
        QCOMPARE(readAll(target), QByteArray("\xEF\xBB\xBF"
                                             "a.txt\r\n"));
    } else if (existed) {
        struct stat after
        {
        };
        QCOMPARE(::lstat(name.constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_mode, before.st_mode);
        if (S_ISREG(before.st_mode))
            QCOMPARE(readAll(target), QByteArray("old"));
    } else {
        QVERIFY(!QFileInfo::exists(target));
    }
}

// An export over the file just opened, which held pictures the document
// does not keep, asks first, as Save does; No keeps the file.
void ExportTest::overAnOpenedFileThatHeldMore()
{
    const QString opened = path(QStringLiteral("opened.rtf"));
    const QByteArray rich = "{\\rtf1\\ansi\\pard\\qc centred\\par{\\pict\\pngblip 89504e47}\\par}";
    writeFile(opened, rich);
    auto w = makeWindow();
    m_fakes->fileDialogs.openAnswers = {OpenChoice{opened, false}};
    w->openss->trigger();
    QVERIFY(!w->RichTextBox2->text().isEmpty());
    w->savess->setEnabled(true);
    m_fakes->fileDialogs.exportAnswers = {ExportChoice{opened, 1}, ExportChoice{opened, 1}};
    m_fakes->boxes.answers = {MsgAnswer::No, MsgAnswer::Yes};
    w->mnuExport->trigger();
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().title, str(sid::ContentWouldBeLost));
    QCOMPARE(readAll(opened), rich);
    w->mnuExport->trigger();
    QCOMPARE(m_fakes->boxes.shown.size(), 2);
    QVERIFY(readAll(opened).startsWith("\xEF\xBB\xBF"
                                       "centred"));
}

// Enabled whenever Save is, through loading, listing and clearing; in
// picture view it does nothing, as Save.
void ExportTest::enabledAsSaveIs()
{
    auto w = makeWindow();
    QVERIFY(!w->savess->isEnabled());
    QVERIFY(!w->mnuExport->isEnabled());
    fill(*w, {"a.txt"});
    QVERIFY(w->savess->isEnabled());
    QVERIFY(w->mnuExport->isEnabled());
    w->Command3->click();
    QCOMPARE(w->mnuExport->isEnabled(), w->savess->isEnabled());
    w->cmdUndo->click();
    QVERIFY(!w->RichTextBox2->text().isEmpty());
    QCOMPARE(w->mnuExport->isEnabled(), w->savess->isEnabled());
    QVERIFY(w->mnuExport->isEnabled());

    // In the File menu, after Save As.
    const QList<QAction *> file = w->File->actions();
    QCOMPARE(file.indexOf(w->mnuExport), file.indexOf(w->savess) + 1);

    w->Check1->setChecked(true);
    QVERIFY(w->pictureView());
    m_fakes->fileDialogs.exportAnswers = {ExportChoice{path(QStringLiteral("list.csv")), 1}};
    w->mnuExport->trigger();
    QVERIFY(m_fakes->fileDialogs.exportRequests.isEmpty());
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("list.csv"))));
}

// The entry, the dialog's texts and the page's title and language in each
// language.
void ExportTest::exportInTheLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QByteArray>("title");
    QTest::newRow("English") << int(Language::English) << "&Export..." << QByteArray("en") << QByteArray("File list");
    QTest::newRow("German") << int(Language::German) << "&Exportieren..." << QByteArray("de")
                            << QByteArray("Dateiliste");
    QTest::newRow("Spanish") << int(Language::Spanish) << "&Exportar..." << QByteArray("es")
                             << QByteArray("Lista de archivos");
    QTest::newRow("Portuguese") << int(Language::Portuguese) << "&Exportar..." << QByteArray("pt-BR")
                                << QByteArray("Lista de arquivos");
    QTest::newRow("Swedish") << int(Language::Swedish) << "&Exportera..." << QByteArray("sv") << QByteArray("Fillista");
}

void ExportTest::exportInTheLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, entry);
    QFETCH(QByteArray, lang);
    QFETCH(QByteArray, title);
    setProgramLanguage(Language(language));
    auto w = makeWindow();
    QCOMPARE(w->mnuExport->text(), entry);
    fill(*w, {"a.txt"});
    const QString page = path(QStringLiteral("list.html"));
    m_fakes->fileDialogs.exportAnswers = {ExportChoice{page, 2}};
    w->mnuExport->trigger();
    const FileDialogRequest request = m_fakes->fileDialogs.exportRequests.value(0);
    QVERIFY(request.filter.startsWith(str(sid::ExportCsvFilter) + QLatin1Char('|')));
    const QByteArray bytes = readAll(page);
    QVERIFY2(bytes.contains("<html lang=\"" + lang + "\">"), bytes.left(200).constData());
    QVERIFY2(bytes.contains("<title>" + title + "</title>"), bytes.left(200).constData());
}

// Names with commas, quotes, line breaks, blanks, markup and bytes that are
// not UTF-8, listed from the disk, a line of the user's own with columns,
// exported through the window: LibreOffice puts every field in a cell of
// its own, each as the list shows it.
void ExportTest::csvOpensInLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    REQUIRE_TOOL(!soffice.isEmpty(), "soffice (libreoffice-calc-nogui)");
    const QList<ListedName> names = awkwardNames();
    // A heading and a row in columns, typed in at the start.
    const QString csv = path(QStringLiteral("list.csv"));
    exportAwkwardNames(QStringLiteral("Name\tSize\tNote\r\nx,y.txt\t12\t \"quoted\" \r\n"), csv, 1);
    QVERIFY(readAll(csv).startsWith("\xEF\xBB\xBF"));

    const Spreadsheet sheet = libreOfficeCells(soffice, csv, path(QStringLiteral("lo")));
    QVERIFY2(sheet.failure.isEmpty(), qPrintable(sheet.failure));
    QCOMPARE(sheet.rows.size(), 2 + names.size());
    QCOMPARE(sheet.rows.at(0), (QStringList{"Name", "Size", "Note"}));
    QCOMPARE(sheet.rows.at(1), (QStringList{"x,y.txt", "12", " \"quoted\" "}));
    QStringList cells;
    for (qsizetype i = 2; i < sheet.rows.size(); ++i) {
        QCOMPARE(sheet.rows.at(i).size(), 1);
        cells << sheet.rows.at(i).first();
    }
    QStringList expected;
    for (const ListedName &n : names)
        expected << n.csvCell;
    cells.sort();
    expected.sort();
    QCOMPARE(cells, expected);
}

// Fields that hold real line breaks (a command line's rows may) stay one
// cell: quoted, as LibreOffice reads them.
void ExportTest::csvFieldsWithBreaksInLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    REQUIRE_TOOL(!soffice.isEmpty(), "soffice (libreoffice-calc-nogui)");
    RtfDocument doc;
    doc.append(QStringLiteral("two\rlines\tcomma, and \"quote\""), {});
    doc.newParagraph();
    doc.append(QStringLiteral("\t\tlast"), {});
    const QString csv = path(QStringLiteral("breaks.csv"));
    QFile file(csv);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(CsvWriter().write(ModelContent(doc, {}), file));
    file.close();
    const Spreadsheet sheet = libreOfficeCells(soffice, csv, path(QStringLiteral("lo")));
    QVERIFY2(sheet.failure.isEmpty(), qPrintable(sheet.failure));
    QCOMPARE(sheet.rows.size(), 2);
    QCOMPARE(sheet.rows.at(0).size(), 2);
    // LibreOffice keeps a CR inside a cell as a line break of the cell.
    QCOMPARE(sheet.rows.at(0).at(0).split(QRegularExpression(QStringLiteral("[\r\n]+"))),
             (QStringList{"two", "lines"}));
    QCOMPARE(sheet.rows.at(0).at(1), QStringLiteral("comma, and \"quote\""));
    QCOMPARE(sheet.rows.at(1), (QStringList{"", "", "last"}));
}

// The page of the same list: a strict HTML5 parser reads it without a
// single error, finds one table with the print header's facts as its
// caption and no style, and every name in a cell of its own; HTML Tidy
// finds nothing to warn about.
void ExportTest::pageParsesAndGivesBackEveryName()
{
    const QString python = pythonWithHtml5lib();
    REQUIRE_TOOL(!python.isEmpty(), "python3-html5lib");
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    REQUIRE_TOOL(!tidy.isEmpty(), "tidy");
    const QList<ListedName> names = awkwardNames();
    // Characters no page may hold, in the user's own line.
    const QString page = path(QStringLiteral("list.html"));
    exportAwkwardNames(QStringLiteral("bell\u0007 c1\u0085 non\uFFFF\tnext\r\n"), page, 2);

    const QJsonObject read = readPage(python, page);
    QVERIFY2(!read.contains(QStringLiteral("error")), qPrintable(QJsonDocument(read).toJson(QJsonDocument::Compact)));
    QCOMPARE(read.value(QStringLiteral("encoding")).toString(), QStringLiteral("utf-8"));
    QCOMPARE(read.value(QStringLiteral("lang")).toString(), QStringLiteral("en"));
    QCOMPARE(read.value(QStringLiteral("title")).toString(), QStringLiteral("File list"));
    QCOMPARE(read.value(QStringLiteral("tables")).toInt(), 1);
    QCOMPARE(read.value(QStringLiteral("styles")).toInt(), 0);
    QCOMPARE(read.value(QStringLiteral("caption")).toString(), QStringLiteral("Time= 12:34:56  Date= 01.02.2003"));
    const QJsonArray rows = read.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.size(), 1 + names.size());
    const auto cell = [](const QJsonValue &row, int i) { return row.toArray().at(i).toArray(); };
    QCOMPARE(rows.at(0).toArray().size(), 2);
    QCOMPARE(cell(rows.at(0), 0).at(1).toString(), QStringLiteral("bell\\x07 c1\\u0085 non\\uffff"));
    QCOMPARE(cell(rows.at(0), 1).at(1).toString(), QStringLiteral("next"));
    QStringList cells;
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QCOMPARE(rows.at(i).toArray().size(), 1);
        QCOMPARE(cell(rows.at(i), 0).at(0).toString(), QStringLiteral("td"));
        cells << cell(rows.at(i), 0).at(1).toString();
    }
    QStringList expected;
    for (const ListedName &n : names)
        expected << n.htmlCell;
    cells.sort();
    expected.sort();
    QCOMPARE(cells, expected);

    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"), QStringLiteral("-utf8"), page});
    QVERIFY(check.waitForFinished(60000));
    const QByteArray said = check.readAll();
    QVERIFY2(check.exitCode() == 0 && said.trimmed().isEmpty(), said.constData());
}

QTEST_MAIN(ExportTest)
#include "tst_window_export.moc"
