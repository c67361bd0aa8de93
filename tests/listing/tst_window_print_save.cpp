// Saving, opening and printing from the list window, offscreen, with real
// files: the save and open cases as a table, the confirmation dialog, and
// prints into PDF files read back with pdftotext and pdfinfo.

#include "browser/browser_file_list.h"
#include "common/fake_list_window_services.h"
#include "common/languages.h"
#include "common/poppler_tools.h"
#include "common/test_tree.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/document_file_commands.h"
#include "listing/frmPrintConfirm.h"
#include "listing/list_printing.h"
#include "listing/list_window_logic.h"
#include "platform/qt_printer.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/character_device.h"
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <memory>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so a caller that
// must tell the two apart checks the path itself, as save() does with QFileInfo.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The same number after -f and -l limits pdftotext to one page, and the final "-" sends the text
// to standard output. With -layout, what stands at one height on the page comes out as one line of
// text, which is what lets the print tests look for a whole header in a single line.
QString pdfPageText(const QString &pdf, int page)
{
    return run(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// Positions are in points, with y counted from the top of the page. Words that share a yMin stand
// on one line. The order of the members matters, since pdfWords() fills them by position: xMin,
// xMax, yMin, text.
struct Word
{
    double xMin = 0;
    double xMax = 0;
    double yMin = 0;
    QString text;
};

// The words of a page with their horizontal extent in points.
QList<Word> pdfWords(const QString &pdf, int page)
{
    const QString bbox = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                              QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // The captures come in the order of the markup: xMin, yMin, xMax and the text. The text stays
    // as it is in the markup, so an ampersand would still be an entity here; the header words
    // looked for hold none.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    QList<Word> out;
    auto it = word.globalMatch(bbox);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Capture 3 goes before capture 2 because Word declares xMax ahead of yMin. Both are
        // doubles, so a swap would compile and quietly spoil the line grouping and the gaps.
        out.append({m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(), m.captured(4)});
    }
    return out;
}

// The words on the header line, left to right: the line of the first
// "Time=" or "Date=".
QList<Word> headerWords(const QList<Word> &words)
{
    // Stays empty when neither word is on the page, so callers check the size before they index.
    // The first page gives six words, "Time=", its value, "Date=", its value, "Page=" and the
    // number; a later page has no "Time=" pair and gives four.
    QList<Word> line;
    for (const Word &w : words) {
        if (w.text == QLatin1String("Time=") || w.text == QLatin1String("Date=")) {
            for (const Word &other : words) {
                // Less than one point of difference counts as the same line, which absorbs
                // rounding in the box coordinates. The anchor word compares equal to itself and so
                // is part of the result.
                if (std::abs(other.yMin - w.yMin) < 1)
                    line.append(other);
            }
            break;
        }
    }
    // The tests address the words by index, so the order must be that of the paper and not the one
    // in which pdftotext wrote them.
    std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    return line;
}

// The gap between two words in spaces of the printer's font.
double gapInSpaces(const Word &a, const Word &b, double spacePoints)
{
    return (b.xMin - a.xMax) / spacePoints;
}

} // namespace

// Each test row runs between init() and cleanup() with new fakes, new folders and a new printer. A
// test first queues the answers that the fake dialogs and boxes will give, then triggers the
// command on the window, then reads what the fakes recorded and what is on disk. An answer queued
// after the trigger comes too late, because the command has finished by then.
class PrintSaveTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void save_data();
    void save();
    void saveProposesTheNameLastChosen();
    void saveOverWhatIsNotAFile_data();
    void saveOverWhatIsNotAFile();
    void saveOverAReadOnlyFile_data();
    void saveOverAReadOnlyFile();
    void savingOverAFileThatHeldMoreAsks_data();
    void savingOverAFileThatHeldMoreAsks();
    void savingNamesThatAreNotUtf8Asks_data();
    void savingNamesThatAreNotUtf8Asks();
    void undoAfterOpenTakesBackOnlyWhatCameAfter_data();
    void undoAfterOpenTakesBackOnlyWhatCameAfter();
    void open_data();
    void open();
    void readOnlyStaysLocked();
    void undoAfterOpenChangesNothing();
    void closeIsClearList();
    void savedRtfOpensInLibreOffice();
    void namesThatAreNotPlainLines_data();
    void namesThatAreNotPlainLines();
    void failureMessagesInEveryLanguage_data();
    void failureMessagesInEveryLanguage();

    void printOnePageToPdf();
    void printThreePagesToPdf();
    void printWithoutAPrinterFails();
    void printIntoAnExistingPdfOnAFullDisk();
    void printIntoAPdfOnAFullFileSystem();
    void confirmationDialog();
    void confirmationAsksInTheLanguage_data();
    void confirmationAsksInTheLanguage();
    void printButtonAsksMenuAndToolbarDoNot_data();
    void printButtonAsksMenuAndToolbarDoNot();
    void printerSetupEntry();

private:
    // files: where the documents go; the fakes' own when null.
    std::unique_ptr<aber> makeWindow();
    // The document with one line per name, through Add to List.
    void fill(aber &w, const QStringList &names);
    QString path(const QString &name) const { return m_tmp->filePath(name); }
    QString pdf() const { return m_out->filePath(QStringLiteral("print.pdf")); }

    // The window works with services taken from m_fakes and with the bare pointer to m_printer, so
    // both must outlive it. The tests see to that by keeping the window in a local variable, gone
    // before the next init() replaces these members.
    std::unique_ptr<FakeListWindowServices> m_fakes;
    std::unique_ptr<QtPrinterDevice> m_printer;
    std::unique_ptr<QTemporaryDir> m_tmp;  // listed by the window
    std::unique_ptr<QTemporaryDir> m_out;  // the prints
    // The working directory from before the first test; makeWindow() leaves it for m_tmp and
    // cleanup() returns to it.
    QString m_startDir;
};

// English is set once for the whole run, not per test. A test that changes the language therefore
// has to put it back itself, and does so with a scope guard.
void PrintSaveTest::initTestCase()
{
    setProgramLanguage(Language::English);
    m_startDir = QDir::currentPath();
}

// The folders come before the printer because pdf() is a path inside m_out. A failed check here
// returns at once, and Qt Test then does not run the test function.
void PrintSaveTest::init()
{
    m_fakes = std::make_unique<FakeListWindowServices>();
    m_tmp = std::make_unique<QTemporaryDir>();
    m_out = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid() && m_out->isValid());
    m_printer = std::make_unique<QtPrinterDevice>();
    m_printer->setPdfOutput(pdf());
    // confirmationDialog() switches to another display class and does not undo it, so the reset at
    // the start of each test is what keeps that from leaking into the next one.
    setDisplayClass(DisplayClass::None);
}

// Runs after failed tests too. It steps out of the temporary folder before the next init()
// replaces m_tmp and thereby deletes the directory the process was standing in.
void PrintSaveTest::cleanup()
{
    QDir::setCurrent(m_startDir);
}

// The directory is changed first, so that the window is built with m_tmp as the current one. The
// printer is handed over as it is at this moment: a test that wants another device must replace
// m_printer before it calls this.
std::unique_ptr<aber> PrintSaveTest::makeWindow()
{
    QDir::setCurrent(m_tmp->path());
    return std::make_unique<aber>(m_fakes->services({.printer = m_printer.get()}));
}

// Needs a window from makeWindow() and a listed folder without other files: highlightAll() picks
// whatever File1 shows, so a stray file would add a line and break the count at the end. Tests
// therefore keep their save targets in m_out or in subfolders. A failing QCOMPARE here returns
// from this helper only; the calling test goes on, already marked as failed.
void PrintSaveTest::fill(aber &w, const QStringList &names)
{
    for (const QString &n : names)
        writeFile(path(n), QByteArray());
    // The file list has to see the new files before directoryChanged() tells the logic about them,
    // and both must come before the highlight and the click that copies the names.
    w.File1->refresh();
    w.logic().directoryChanged(); // Add to List follows the files now listed
    w.File1->highlightAll();
    w.Command1->click();
    QCOMPARE(w.RichTextBox2->text().count(QStringLiteral("\r\n")), names.size());
}

// ---- save ----

void PrintSaveTest::save_data()
{
    QTest::addColumn<QString>("name");      // typed into the save dialog; empty: cancelled
    QTest::addColumn<bool>("emptyDocument");
    QTest::addColumn<QString>("written");   // "text", "rtf" or "nothing"
    QTest::addColumn<int>("message");       // string id of the box shown, 0 for none, -1 "list empty"
    QTest::newRow(".TXT is plain text") << "list.TXT" << false << "text" << 0;
    QTest::newRow(".txt is plain text") << "list.txt" << false << "text" << 0;
    QTest::newRow(".rtf is rich text") << "list.rtf" << false << "rtf" << 0;
    QTest::newRow(".RTF is rich text") << "list.RTF" << false << "rtf" << 0;
    QTest::newRow(".Txt writes nothing and says so") << "list.Txt" << false << "nothing" << sid::SaveEndingNotSaved;
    QTest::newRow("no ending writes nothing and says so") << "list" << false << "nothing" << sid::SaveEndingNotSaved;
    QTest::newRow("cancelled") << "" << false << "nothing" << 0;
    QTest::newRow("empty document") << "list.rtf" << true << "nothing" << -1;
    QTest::newRow("a directory of that name") << "dir.rtf" << false << "nothing" << sid::SaveNotAFile;
    QTest::newRow("a directory that does not exist") << "missing/list.rtf" << false << "nothing" << sid::SaveFailed;
    // "old" is a further value of the written column: the file must still hold the three bytes
    // that were put there before the save.
    QTest::newRow("no permission, old file kept") << "locked/list.rtf" << false << "old" << sid::SaveFailed;
}

// Both subfolders are made for each row, whichever name the row uses. The row then decides between
// three endings: the list was empty and no dialog came, the dialog was cancelled, or a path was
// chosen and the file and the message are compared.
void PrintSaveTest::save()
{
    QFETCH(QString, name);
    QFETCH(bool, emptyDocument);
    QFETCH(QString, written);
    QFETCH(int, message);
    // The permission bits do not stop root, so the save would succeed and the row would prove
    // nothing.
    if (name.startsWith(QLatin1String("locked/")) && geteuid() == 0)
        QSKIP("root writes into a read-only directory");
    QDir(m_tmp->path()).mkdir(QStringLiteral("dir.rtf"));
    QDir(m_tmp->path()).mkdir(QStringLiteral("locked"));
    writeFile(path(QStringLiteral("locked/list.rtf")), "old");
    // Without write permission no entry can be created, renamed or removed in this folder,
    // although it can still be entered. The old file has to be written before this line.
    QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    auto w = makeWindow();
    w->show();
    if (!emptyDocument)
        fill(*w, {QStringLiteral("a.txt"), QStringLiteral("b \u00e9.txt")});
    const QString target = path(name);
    // No value stands for a cancelled dialog. Both branches are spelled as optionals because the
    // conditional operator needs one common type for them.
    m_fakes->fileDialogs.saveAnswers = {name.isEmpty() ? std::optional<QString>() : std::optional<QString>(target)};
    // click() does nothing on a disabled button, so the command is made reachable in each row, the
    // one with an empty document included.
    w->Command5->setEnabled(true);
    w->Command5->click();
    // The write permission comes back before the first check. A check that fails returns from the
    // test, and the temporary folder could then not be emptied.
    QFile::setPermissions(path(QStringLiteral("locked")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                              | QFileDevice::ExeOwner);

    // The dialog as the command prepares it, unless the list was empty.
    if (message == -1) {
        QVERIFY(m_fakes->fileDialogs.saveRequests.isEmpty());
        QCOMPARE(m_fakes->boxes.shown.size(), 1);
        QCOMPARE(m_fakes->boxes.shown.first().text, QStringLiteral("Your list is empty."));
        QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("Nothing to save"));
        QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::Information);
        // The window's own focusWidget() names the child that has or would get the focus, so the
        // check does not depend on the window being the active one.
        QCOMPARE(w->focusWidget(), w->findChild<QWidget *>(QStringLiteral("Drive1")));
        QVERIFY(!QFileInfo::exists(target));
        return;
    }
    QCOMPARE(m_fakes->fileDialogs.saveRequests.size(), 1);
    const FileDialogRequest request = m_fakes->fileDialogs.saveRequests.first();
    QCOMPARE(request.filter, QStringLiteral("All Files (*.*)|*.*|RTF Files (*.rtf)|*.rtf|TXT Files (*.txt)|*.txt"));
    QCOMPARE(request.filterIndex, 2);
    QCOMPARE(request.flags, 6);

    if (message == 0) {
        QVERIFY(m_fakes->boxes.shown.isEmpty());
    } else {
        QCOMPARE(m_fakes->boxes.shown.size(), 1);
        // Only the part of the string before "%1" is compared, since the rest holds the path and
        // the reason. A string without a placeholder is used whole, as section() then returns all
        // of it.
        QVERIFY2(m_fakes->boxes.shown.first().text.startsWith(str(message).section(QStringLiteral("%1"), 0, 0)),
                 qPrintable(m_fakes->boxes.shown.first().text));
    }
    const QByteArray bytes = readAll(target);
    if (written == QLatin1String("text")) {
        // The é is one character in the window and the two bytes C3 A9 in the file, so the text is
        // saved as UTF-8. Each name ends in CR LF, the last one too.
        QCOMPARE(bytes, QByteArray("a.txt\r\nb \xc3\xa9.txt\r\n"));
    } else if (written == QLatin1String("rtf")) {
        QVERIFY(bytes.startsWith("{\\rtf"));
        QVERIFY(bytes.contains("a.txt"));
    } else if (written == QLatin1String("old")) {
        QCOMPARE(bytes, QByteArray("old"));
    } else if (name == QLatin1String("dir.rtf")) {
        QVERIFY(QFileInfo(target).isDir());
    } else if (!name.isEmpty()) {
        // The cancelled row is left out because its name is empty, and path() then gives no file
        // whose absence could be tested.
        QVERIFY(!QFileInfo::exists(target));
    }
    // Nothing else was left beside it (no half-written temporary file).
    const QStringList left = QDir(m_tmp->path()).entryList(QDir::Files);
    for (const QString &f : left)
        QVERIFY2(f == QLatin1String("a.txt") || f == QStringLiteral("b \u00e9.txt") || f == QFileInfo(target).fileName(),
                 qPrintable(f));
}

// The proposal is followed through three commands: opening old.rtf makes it the first proposal,
// saving as new.rtf makes that the second. The second save comes from the toolbar instead of the
// menu, which shows that both share the remembered name.
void PrintSaveTest::saveProposesTheNameLastChosen()
{
    writeFile(path(QStringLiteral("old.rtf")), "{\\rtf1 old\\par}");
    auto w = makeWindow();
    m_fakes->fileDialogs.openAnswers = {OpenChoice{path(QStringLiteral("old.rtf")), false}};
    w->openss->trigger();
    // The answers are used up in order. The first save is carried out, the second is cancelled, so
    // that one leaves nothing behind but its recorded request.
    m_fakes->fileDialogs.saveAnswers = {path(QStringLiteral("new.rtf")), std::nullopt};
    w->savess->setEnabled(true);
    w->savess->trigger();
    w->toolbarButtonClick(QStringLiteral("b"));
    QCOMPARE(m_fakes->fileDialogs.saveRequests.size(), 2);
    QCOMPARE(m_fakes->fileDialogs.saveRequests.at(0).fileName, path(QStringLiteral("old.rtf")));
    QCOMPARE(m_fakes->fileDialogs.saveRequests.at(1).fileName, path(QStringLiteral("new.rtf")));
    QVERIFY(readAll(path(QStringLiteral("new.rtf"))).contains("old"));
}

// Only a regular file is written over, directly or through a link; anything
// else is refused with a message that names it, and stays as it was.
void PrintSaveTest::saveOverWhatIsNotAFile_data()
{
    QTest::addColumn<QByteArray>("make");   // what stands at list.rtf
    QTest::addColumn<QString>("what");      // named in the refusal; empty: written
    QTest::newRow("dangling link") << QByteArray("dangling") << str(sid::SaveTargetIsDanglingLink);
    QTest::newRow("link loop") << QByteArray("loop") << str(sid::SaveTargetIsLinkLoop);
    QTest::newRow("fifo") << QByteArray("fifo") << str(sid::SaveTargetIsFifo);
    // The description is nested: the text for a link takes the text for a character device as its
    // argument, and the result is later put into the refusal as its second argument.
    QTest::newRow("link to a character device")
        << QByteArray("null") << str(sid::SaveTargetIsLinkTo).arg(str(sid::SaveTargetIsCharacterDevice));
    QTest::newRow("link to a regular file") << QByteArray("file") << QString();
}

void PrintSaveTest::saveOverWhatIsNotAFile()
{
    QFETCH(QByteArray, make);
    QFETCH(QString, what);
    // Beside the listed directory, so that Add to List does not list it.
    const QString target = m_out->filePath(QStringLiteral("list.rtf"));
    const QByteArray name = QFile::encodeName(target);
    // The first link points to a name that does not exist beside it, the second to itself, so
    // following it ends in an error instead of a file. The fifo has no reader: opening it for
    // writing in the ordinary way would block, and the test would hang instead of failing.
    if (make == "dangling")
        QCOMPARE(::symlink("missing.rtf", name.constData()), 0);
    else if (make == "loop")
        QCOMPARE(::symlink("list.rtf", name.constData()), 0);
    else if (make == "fifo")
        QCOMPARE(::mkfifo(name.constData(), 0644), 0);
    else if (make == "null")
        QVERIFY(qm::test::linkToACharacterDevice(m_out->filePath(QStringLiteral("null")), name));
    else if (make == "file") {
        // The real file lies in another folder than the link, so the test can tell a save that
        // went through the link from one that put a new file in the link's place.
        QVERIFY(QDir(m_out->path()).mkdir(QStringLiteral("elsewhere")));
        writeFile(m_out->filePath(QStringLiteral("elsewhere/real.rtf")), "old");
        QCOMPARE(::symlink(QFile::encodeName(m_out->filePath(QStringLiteral("elsewhere/real.rtf"))).constData(),
                           name.constData()),
                 0);
    }
    // lstat looks at the entry itself. stat would follow the links and fail on the dangling one
    // and on the loop.
    struct stat before {};
    QCOMPARE(::lstat(name.constData(), &before), 0);

    auto w = makeWindow();
    w->show();
    fill(*w, {QStringLiteral("a.txt")});
    m_fakes->fileDialogs.saveAnswers = {target};
    w->Command5->setEnabled(true);
    w->Command5->click();

    struct stat after {};
    QCOMPARE(::lstat(name.constData(), &after), 0);
    // The same inode and the same mode mean that the entry was not swapped for a new file. This
    // also covers the row where the save succeeds: the link must survive, and the list must land
    // in the file behind it.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    if (what.isEmpty()) {
        QVERIFY(m_fakes->boxes.shown.isEmpty());
        QVERIFY(readAll(m_out->filePath(QStringLiteral("elsewhere/real.rtf"))).startsWith("{\\rtf"));
        return;
    }
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text, str(sid::SaveNotAFile).arg(target, what));
    QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::Critical);
    // What the link leads to is still what it was.
    struct stat led {};
    if (make == "null") {
        // Here stat is wanted, because it follows the link and reports on the device.
        QCOMPARE(::stat(name.constData(), &led), 0);
        QVERIFY(S_ISCHR(led.st_mode));
    }
}

// A read-only file is replaced only on a second, explicit Yes; Enter is No.
void PrintSaveTest::saveOverAReadOnlyFile_data()
{
    QTest::addColumn<int>("answer");   // -1: the box's default
    QTest::addColumn<bool>("replaced");
    QTest::newRow("default") << -1 << false;
    QTest::newRow("no") << int(MsgAnswer::No) << false;
    QTest::newRow("yes") << int(MsgAnswer::Yes) << true;
}

// The order is question, answer, write. The text, title and buttons of the question are the same
// for each row; the rows differ in what the file holds afterwards.
void PrintSaveTest::saveOverAReadOnlyFile()
{
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString target = m_out->filePath(QStringLiteral("list.txt"));
    writeFile(target, "old");
    QVERIFY(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    auto w = makeWindow();
    w->show();
    fill(*w, {QStringLiteral("a.txt")});
    m_fakes->fileDialogs.saveAnswers = {target};
    // With no answer queued the fake box replies with its default, which is how the first row
    // stands for pressing Enter.
    if (answer >= 0)
        m_fakes->boxes.answers = {MsgAnswer(answer)};
    w->Command5->setEnabled(true);
    w->Command5->click();

    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    const qm::test::ShownBox box = m_fakes->boxes.shown.first();
    QCOMPARE(box.text, str(sid::SaveReadOnlyQuestion).arg(target));
    QCOMPARE(box.title, str(sid::SaveReadOnlyTitle));
    QCOMPARE(box.buttons, MsgButtons::YesNoDefaultNo);
    QCOMPARE(readAll(target), replaced ? QByteArray("a.txt\r\n") : QByteArray("old"));
    // Replaced or not, it stays read-only.
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The mask removes the file type bits: a regular read-only file has mode 0100444, and 0100444
    // & 0777 leaves 0444. Checked after a Yes as well, when the content is new but the permissions
    // must be the old ones.
    QCOMPARE(st.st_mode & 0777, mode_t(0444));
}

// A listed name whose bytes are not UTF-8 ("caf\xe9.txt" on disk): RTF
// cannot keep them, so the save asks first, No keeping the file as it was;
// a text save keeps the bytes and asks nothing.
void PrintSaveTest::savingNamesThatAreNotUtf8Asks_data()
{
    QTest::addColumn<bool>("byteName"); // the list holds the name
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("answer");       // a MsgAnswer, -1: none asked
    QTest::addColumn<QByteArray>("holds"); // in the file afterwards
    QTest::newRow("RTF: No keeps the old file") << true << "list.rtf" << int(MsgAnswer::No) << QByteArray("old");
    QTest::newRow("RTF: Yes saves it with U+FFFD")
        << true << "list.rtf" << int(MsgAnswer::Yes) << QByteArray("caf\\u-3?.txt");
    QTest::newRow("text keeps the bytes, asks nothing") << true << "list.txt" << -1 << QByteArray("caf\xe9.txt\r\n");
    QTest::newRow("names that are UTF-8 ask nothing") << false << "list.rtf" << -1 << QByteArray("caf\\u233?.txt");
}

// The name goes from the disk into the list and from there into a file, so the byte has to survive
// the whole way before the save can decide whether to ask. fill() is not used because it takes its
// names as QString, which would be encoded on the way to the disk.
void PrintSaveTest::savingNamesThatAreNotUtf8Asks()
{
    QFETCH(bool, byteName);
    QFETCH(QString, target);
    QFETCH(int, answer);
    QFETCH(QByteArray, holds);
    const QByteArray name = byteName ? QByteArray("caf\xe9.txt") : QByteArray("caf\xc3\xa9.txt");
    const QByteArray onDisk = QFile::encodeName(m_tmp->path()) + '/' + name;
    // The file is made through the system call with the exact bytes of its name. In the first rows
    // E9 is followed by a dot, which is no valid UTF-8 sequence.
    const int fd = ::open(onDisk.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    const QString saved = m_out->filePath(target);
    writeFile(saved, "old");
    auto w = makeWindow();
    w->show();
    w->File1->refresh();
    w->logic().directoryChanged();
    w->File1->highlightAll();
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text().count(QStringLiteral("\r\n")), 1);
    m_fakes->fileDialogs.saveAnswers = {saved};
    if (answer >= 0)
        m_fakes->boxes.answers = {MsgAnswer(answer)};
    w->Command5->setEnabled(true);
    w->Command5->click();

    if (answer < 0) {
        QVERIFY(m_fakes->boxes.shown.isEmpty());
    } else {
        QCOMPARE(m_fakes->boxes.shown.size(), 1);
        const qm::test::ShownBox box = m_fakes->boxes.shown.first();
        QCOMPARE(box.text, str(sid::SaveChangesNameBytes).arg(QChar(0xFFFD)));
        QCOMPARE(box.title, str(sid::NamesWouldChange));
        QCOMPARE(box.buttons, MsgButtons::YesNoDefaultNo);
        QCOMPARE(box.icon, MsgIcon::Exclamation);
    }
    const QByteArray bytes = readAll(saved);
    // An RTF file has more in it than the name, so finding the expected bytes is enough there. For
    // "old" the whole content must be equal, as otherwise a file that merely contains those
    // letters would pass. The message is cut to 400 bytes.
    QVERIFY2(bytes == holds || (holds != "old" && bytes.contains(holds)), bytes.left(400).constData());
}

// File > Open, then Add to List: Undo takes back the added lines, never the
// loaded text, however large (a stepped load), and nothing before the open.
void PrintSaveTest::undoAfterOpenTakesBackOnlyWhatCameAfter_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("editedBefore"); // the document had a history of its own
    QTest::newRow("a small file") << 3 << false;
    QTest::newRow("a file loaded in steps") << 80000 << false;
    QTest::newRow("after edits of the document before") << 3 << true;
}

// Loads a text, adds one line to it, then goes back and forth over that line. The text after the
// load is the floor that Undo must not go below, and the text after the addition is what Redo must
// restore.
void PrintSaveTest::undoAfterOpenTakesBackOnlyWhatCameAfter()
{
    QFETCH(int, lines);
    QFETCH(bool, editedBefore);
    QByteArray content;
    // A line is 35 characters of path, the number and ".jpg" with a line feed. For 80000 lines
    // that makes 3,588,890 bytes, enough for the row that is to be loaded in steps.
    for (int i = 0; i < lines; ++i)
        content += "/home/anna/photos/2023/holiday/img_" + QByteArray::number(i) + ".jpg\n";
    const QString opened = m_out->filePath(QStringLiteral("names.txt"));
    writeFile(opened, content);
    auto w = makeWindow();
    w->show();
    if (editedBefore) {
        fill(*w, {QStringLiteral("first.txt")});
        QVERIFY(w->cmdUndo->isEnabled());
    }
    m_fakes->fileDialogs.openAnswers = {OpenChoice{opened, false}};
    // The name ends in .txt, so the window asks before it opens the file. The queued Yes answers
    // that question.
    m_fakes->boxes.answers = {MsgAnswer::Yes}; // open it though it is no RTF
    w->openss->setEnabled(true);               // Add to List disabled it
    w->openss->trigger();
    // The document ends its lines in CR LF where the file has LF, so the length to expect is that
    // of the file plus one character for each line.
    const QString loaded = QString::fromLatin1(content).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    QCOMPARE(w->RichTextBox2->textLength(), loaded.size());

    // Add to List at the caret (the start of the loaded text).
    QFile::remove(path(QStringLiteral("first.txt")));
    // The earlier file is gone and this one is alone in the folder, so highlighting the whole list
    // adds exactly one name.
    writeFile(path(QStringLiteral("added.txt")), QByteArray());
    w->File1->refresh();
    w->logic().directoryChanged();
    w->File1->highlightAll();
    w->Command1->click();
    const QString added = w->RichTextBox2->text();
    // "added.txt" has nine characters, and CR LF makes eleven.
    QCOMPARE(added.size(), loaded.size() + 11);

    w->cmdUndo->click();
    QVERIFY(w->RichTextBox2->text() == loaded);
    // The button must be off in the row with earlier edits too: the history from before the open
    // may not be reachable any more.
    QVERIFY(!w->cmdUndo->isEnabled());
    // Undo again changes nothing; Redo brings the lines back.
    w->cmdUndo->setEnabled(true);
    // The button was switched on by force, so this click does reach the command with nothing left
    // to undo. It must neither touch the text nor drop the entry that Redo needs next.
    w->cmdUndo->click();
    QVERIFY(w->RichTextBox2->text() == loaded);
    w->cmdRedo->click();
    QVERIFY(w->RichTextBox2->text() == added);
}

// Opened file, then saves: each save's target and the answer to the
// question if one is expected (Yes 1, No 0, -1 none asked).
void PrintSaveTest::savingOverAFileThatHeldMoreAsks_data()
{
    QTest::addColumn<QByteArray>("opened");
    QTest::addColumn<QStringList>("targets");
    // Runs parallel to the targets: the number at one index belongs to the save at the same index,
    // so both lists need the same length.
    QTest::addColumn<QList<int>>("questions");
    QTest::addColumn<bool>("replaced"); // the opened file holds the list at the end
    // A centred paragraph and a picture, neither of which the plain list can hold. The other file
    // has text and nothing more, so a save over it loses nothing and needs no question.
    const QByteArray rich = "{\\rtf1\\ansi\\pard\\qc centred\\par{\\pict\\pngblip 89504e47}\\par}";
    const QByteArray bare = "{\\rtf1\\ansi bare\\par}";
    QTest::newRow("No keeps the file") << rich << QStringList{"opened.rtf"} << QList<int>{0} << false;
    // After the Yes the file holds the list itself, so the second save has nothing left to lose
    // and goes through silently. After a No, as in the next row, the file is unchanged and the
    // question must come back.
    QTest::newRow("Yes replaces it, once") << rich << QStringList{"opened.rtf", "opened.rtf"} << QList<int>{1, -1} << true;
    QTest::newRow("asked again after No") << rich << QStringList{"opened.rtf", "opened.rtf"} << QList<int>{0, 1} << true;
    QTest::newRow("another name asks nothing") << rich << QStringList{"other.rtf", "other.txt"} << QList<int>{-1, -1} << false;
    QTest::newRow("a file the list holds whole") << bare << QStringList{"opened.rtf"} << QList<int>{-1} << true;
}

void PrintSaveTest::savingOverAFileThatHeldMoreAsks()
{
    QFETCH(QByteArray, opened);
    QFETCH(QStringList, targets);
    QFETCH(QList<int>, questions);
    QFETCH(bool, replaced);
    writeFile(path(QStringLiteral("opened.rtf")), opened);
    auto w = makeWindow();
    m_fakes->fileDialogs.openAnswers = {OpenChoice{path(QStringLiteral("opened.rtf")), false}};
    w->openss->trigger();
    QVERIFY(!w->RichTextBox2->text().isEmpty());
    // Changes the document after the load, and gives the saved files a word by which they can be
    // told from the opened one.
    w->RichTextBox2->setSelText(QStringLiteral("added\r\n"));
    w->savess->setEnabled(true);
    // The recorded boxes are cleared before each save, so the count of one refers to this save and
    // not to the sum so far.
    for (qsizetype i = 0; i < targets.size(); ++i) {
        m_fakes->boxes.shown.clear();
        m_fakes->fileDialogs.saveAnswers = {path(targets.at(i))};
        // In this table 1 is Yes and 0 is No, as in open_data(). The tables that cast a MsgAnswer
        // to int carry that type's own values, so numbers must not be copied between them.
        if (questions.at(i) >= 0)
            m_fakes->boxes.answers = {questions.at(i) ? MsgAnswer::Yes : MsgAnswer::No};
        w->savess->trigger();
        if (questions.at(i) < 0) {
            QVERIFY(m_fakes->boxes.shown.isEmpty());
            continue;
        }
        QCOMPARE(m_fakes->boxes.shown.size(), 1);
        const ShownBox box = m_fakes->boxes.shown.first();
        QCOMPARE(box.text, str(sid::SaveOverLosesContent));
        QCOMPARE(box.title, str(sid::ContentWouldBeLost));
        QCOMPARE(box.buttons, MsgButtons::YesNoDefaultNo);
        QCOMPARE(box.icon, MsgIcon::Exclamation);
    }
    const QByteArray after = readAll(path(QStringLiteral("opened.rtf")));
    QCOMPARE(after.contains("added"), replaced);
    // Without a confirmed save the file must be the same byte for byte; looking for "added" alone
    // would miss a file that was rewritten without it.
    QCOMPARE(after == opened, !replaced);
    // The other targets are written without a question, and must really hold the edited list.
    for (const QString &t : targets)
        if (t != QLatin1String("opened.rtf"))
            QVERIFY(readAll(path(t)).contains("added"));
}

// ---- open ----

void PrintSaveTest::open_data()
{
    QTest::addColumn<QString>("name");       // empty: cancelled
    QTest::addColumn<QByteArray>("content"); // written to the file first; empty: no file
    QTest::addColumn<int>("question");       // -1: not asked; otherwise the answer (Yes 1, No 0)
    QTest::addColumn<QString>("expected");   // the document afterwards; "unchanged"
    QTest::addColumn<QString>("failure");    // in the message that says why it failed; empty: none
    const QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 one\\par two\\par}";
    // Each \par becomes CR LF in the document, so two paragraphs give two complete lines. The font
    // table leaves no text behind.
    QTest::newRow(".RTF without a question") << "LIST.RTF" << rtf << -1 << "one\r\ntwo\r\n" << "";
    QTest::newRow(".rtf without a question") << "list.rtf" << rtf << -1 << "one\r\ntwo\r\n" << "";
    QTest::newRow(".txt asked, Yes shows its text") << "list.txt" << QByteArray("plain\r\nlines\r\n") << 1
                                                    << "plain\r\nlines\r\n" << "";
    QTest::newRow(".txt asked, No") << "list.txt" << QByteArray("plain\r\n") << 0 << "unchanged" << "";
    QTest::newRow("cancelled") << "" << QByteArray() << -1 << "unchanged" << "";
    // What cannot be loaded says why, where the reader knows it.
    QTest::newRow("unreadable: a directory") << "folder.rtf" << QByteArray() << -1 << "unchanged" << "it is a folder";
    QTest::newRow("missing file") << "gone.rtf" << QByteArray() << -1 << "unchanged" << "Cannot open";
    QTest::newRow("a FIFO") << "fifo.rtf" << QByteArray() << -1 << "unchanged" << "it is not a regular file";
    QTest::newRow("/dev/zero through a link") << "zero.rtf" << QByteArray() << -1 << "unchanged"
                                              << "it is not a regular file";
    // This name lacks the .rtf ending, so two boxes follow each other: first the question,
    // answered with Yes, then the failure.
    QTest::newRow("/dev/urandom") << "/dev/urandom" << QByteArray() << 1 << "unchanged" << "it is not a regular file";
}

// The document starts with a known line, so "unchanged" can be compared literally. Each row then
// checks three things: the request made to the dialog, the boxes in their order, and the state of
// the window afterwards.
void PrintSaveTest::open()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, question);
    QFETCH(QString, expected);
    QFETCH(QString, failure);
    // Rows without content write no file. That is what makes gone.rtf missing and leaves the other
    // names free for the folder, the fifo and the link made below.
    if (!content.isEmpty())
        writeFile(path(name), content);
    QDir(m_tmp->path()).mkdir(QStringLiteral("folder.rtf"));
    // Nobody writes into this fifo, and /dev/zero has no end. An open that did not look at the
    // file type first would wait or read forever, so these rows show a failure of that check as a
    // hang.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo.rtf"))).constData(), 0644), 0);
    QCOMPARE(::symlink("/dev/zero", QFile::encodeName(path(QStringLiteral("zero.rtf"))).constData()), 0);
    auto w = makeWindow();
    w->show();
    w->RichTextBox2->setSelText(QStringLiteral("before\r\n"));
    const QString before = w->RichTextBox2->text();
    // Hidden beforehand so that its return marks a successful open. After a failed or cancelled
    // one it must still be hidden.
    w->Command3->hide();
    // absoluteFilePath() returns an absolute name as it is, so "/dev/urandom" is not put below the
    // temporary folder while the plain names are.
    const QString chosen = name.isEmpty() ? QString() : QDir(m_tmp->path()).absoluteFilePath(name);
    m_fakes->fileDialogs.openAnswers = {OpenChoice{chosen, false}};
    if (question >= 0)
        m_fakes->boxes.answers = {question ? MsgAnswer::Yes : MsgAnswer::No};
    w->openss->trigger();

    QCOMPARE(m_fakes->fileDialogs.openRequests.size(), 1);
    QCOMPARE(m_fakes->fileDialogs.openRequests.first().filter,
             QStringLiteral("Rich Text File (*.rtf)|*.rtf|TXT Files (*.txt)|*.txt|All Files (*.*)|*.*"));
    QCOMPARE(m_fakes->fileDialogs.openRequests.first().fileName, QString());
    // Fixed flags: the read-only box shown and unticked.
    QCOMPARE(m_fakes->fileDialogs.openRequests.first().flags, 0);
    if (!failure.isEmpty()) {
        QVERIFY(!m_fakes->boxes.shown.isEmpty());
        // The failure comes last and is taken off the list, so that the checks after this block
        // find just the question, or nothing, exactly as in the rows that succeed.
        const qm::test::ShownBox box = m_fakes->boxes.shown.takeLast();
        // A carriage return separates the headline from the reason. The reason must name the
        // chosen path as well.
        QVERIFY2(box.text.startsWith(str(sid::OpenFailed) + QLatin1Char('\r')), qPrintable(box.text));
        QVERIFY2(box.text.contains(failure), qPrintable(box.text));
        QVERIFY2(box.text.contains(chosen), qPrintable(box.text));
        QCOMPARE(box.icon, MsgIcon::Critical);
    }
    if (question >= 0) {
        QCOMPARE(m_fakes->boxes.shown.size(), 1);
        QCOMPARE(m_fakes->boxes.shown.first().text, QStringLiteral("Do you want to open the file anyway?"));
        QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("This May Not Be A Rich Text File"));
        QCOMPARE(m_fakes->boxes.shown.first().buttons, MsgButtons::YesNo);
        QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::Question);
    } else {
        QVERIFY(m_fakes->boxes.shown.isEmpty());
    }
    if (expected == QLatin1String("unchanged")) {
        QCOMPARE(w->RichTextBox2->text(), before);
        QVERIFY(w->Command3->isHidden());
    } else {
        QCOMPARE(w->RichTextBox2->text(), expected);
        QVERIFY(!w->Command3->isHidden());
        QVERIFY(!w->RichTextBox2->isHidden());
    }
    QVERIFY(!w->RichTextBox2->isLocked());
}

// The messages of a save or an open that failed, whole, in each language:
// the headline from the string table, then why on a line of its own, as
// the system and the reader word it.
void PrintSaveTest::failureMessagesInEveryLanguage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("command"); // "save" or "open"
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("littleMemory");
    // Three rows per language: a save that the system refuses, an open that the reader refuses,
    // and an open that runs out of room.
    for (const auto &l : test::kLanguages) {
        const int language = int(l.language);
        QTest::addRow("%s: save into a missing folder", l.name) << language << "save" << "missing/list.rtf" << false;
        QTest::addRow("%s: open a folder", l.name) << language << "open" << "folder.rtf" << false;
        QTest::addRow("%s: open what memory cannot hold", l.name) << language << "open" << "list.rtf" << true;
    }
}

// Compares the whole list of shown texts, so an additional box, a missing one or another order
// fails as well as a wrong word.
void PrintSaveTest::failureMessagesInEveryLanguage()
{
    QFETCH(int, language);
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(bool, littleMemory);
    setProgramLanguage(Language(language));
    // A failed comparison returns at once. The guard still restores English, so the tests that
    // follow are not thrown off by the language of this one.
    const auto english = qScopeGuard([] { setProgramLanguage(Language::English); });
    QDir(m_tmp->path()).mkdir(QStringLiteral("folder.rtf"));
    if (command == QLatin1String("open"))
        writeFile(path(QStringLiteral("list.rtf")), "{\\rtf1\\ansi one\\par two\\par}");
    // The limit is set before the window is made and before the open command asks how much room
    // there is. At 1000 bytes the two short lines of the file are already too much.
    if (littleMemory)
        m_fakes->memory.room = 1000; // bytes
    auto w = makeWindow();
    w->show();
    const QString target = path(name);
    QStringList expected;
    if (command == QLatin1String("save")) {
        fill(*w, {QStringLiteral("a.txt")});
        m_fakes->fileDialogs.saveAnswers = {target};
        w->Command5->click();
        // The reason is taken from strerror(), so the check follows the wording of the system the
        // test runs on. The sentence around it is the same in each language, while the headline
        // changes with the table.
        expected << str(sid::SaveFailed) + QStringLiteral("\rCannot save \"%1\": %2")
                                                .arg(target, QString::fromLocal8Bit(std::strerror(ENOENT)));
    } else {
        m_fakes->fileDialogs.openAnswers = {OpenChoice{target, false}};
        w->openss->trigger();
        // Running out of memory shows two boxes: the bare message first, then the failed open with
        // that same message as its reason. The folder case shows one.
        if (littleMemory)
            expected << str(sid::DocumentTooLargeForMemory)
                     << str(sid::OpenFailed) + QLatin1Char('\r') + str(sid::DocumentTooLargeForMemory);
        else
            expected << str(sid::OpenFailed) + QStringLiteral("\rCannot read \"%1\": it is a folder").arg(target);
    }
    QStringList shown;
    for (const ShownBox &box : m_fakes->boxes.shown)
        shown << box.text;
    QCOMPARE(shown, expected);
    QCOMPARE(m_fakes->boxes.shown.last().icon, MsgIcon::Critical);
}

// The flag in the open choice is the read-only box of the dialog. Once it has been ticked, the
// lock outlasts clearing the list and even a later open with the box unticked: the new text is
// loaded, but the box stays locked.
void PrintSaveTest::readOnlyStaysLocked()
{
    writeFile(path(QStringLiteral("a.rtf")), "{\\rtf1 a\\par}");
    auto w = makeWindow();
    m_fakes->fileDialogs.openAnswers = {OpenChoice{path(QStringLiteral("a.rtf")), true}};
    w->openss->trigger();
    QVERIFY(w->RichTextBox2->isLocked());
    w->Command3->click();
    QVERIFY(w->RichTextBox2->text().isEmpty());
    QVERIFY(w->RichTextBox2->isLocked());
    m_fakes->fileDialogs.openAnswers = {OpenChoice{path(QStringLiteral("a.rtf")), false}};
    w->openss->trigger();
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("a\r\n"));
    QVERIFY(w->RichTextBox2->isLocked());
}

// The list of undo states has one entry in a new window, and still one after the open, so loading
// replaces the starting point instead of adding a step. The forced click on Undo then finds
// nothing to go back to and switches the button off again.
void PrintSaveTest::undoAfterOpenChangesNothing()
{
    writeFile(path(QStringLiteral("a.rtf")), "{\\rtf1 a\\par b\\par}");
    auto w = makeWindow();
    QCOMPARE(w->logic().UndoList().count(), 1);
    m_fakes->fileDialogs.openAnswers = {OpenChoice{path(QStringLiteral("a.rtf")), false}};
    w->openss->trigger();
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("a\r\nb\r\n"));
    QCOMPARE(w->logic().UndoList().count(), 1);
    w->cmdUndo->setEnabled(true);
    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->text(), QStringLiteral("a\r\nb\r\n"));
    QVERIFY(!w->cmdUndo->isEnabled());
}

// openss is switched off first, so that finding it enabled afterwards is the work of the command
// and not the state it started in. The command also disables newss, as there is nothing left to
// close.
void PrintSaveTest::closeIsClearList()
{
    auto w = makeWindow();
    w->show();
    fill(*w, {QStringLiteral("a.txt")});
    w->openss->setEnabled(false);
    QVERIFY(w->newss->isEnabled());
    w->newss->trigger();
    QVERIFY(w->RichTextBox2->text().isEmpty());
    QVERIFY(w->openss->isEnabled());
    QVERIFY(!w->newss->isEnabled());
}

// What we save, as the word processor reads it: the names, in order.
void PrintSaveTest::savedRtfOpensInLibreOffice()
{
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) {
        // On the build server a missing program counts as a failure, so the test cannot drop out
        // unnoticed; on a developer's machine it is skipped.
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("soffice (libreoffice-writer-nogui) is not installed; scripts/setup --test installs it");
        QSKIP("soffice is not installed");
    }
    auto w = makeWindow();
    w->show();
    // One accented letter and one Cyrillic one, so that the escapes in the saved RTF are read by a
    // program other than our own.
    const QStringList names = {QStringLiteral("alpha.txt"), QStringLiteral("b\u00e9ta \u041f.txt"), QStringLiteral("gamma.txt")};
    fill(*w, names);
    const QString saved = m_out->filePath(QStringLiteral("list.rtf"));
    m_fakes->fileDialogs.saveAnswers = {saved};
    w->Command5->click();
    QVERIFY(readAll(saved).startsWith("{\\rtf"));

    // A profile of its own keeps the conversion apart from a LibreOffice that may be running for
    // the user. With a shared profile the new process would hand its work to the running one.
    QTemporaryDir profile;
    QProcess p;
    // Error output goes into the same stream, so readAll() further down can show whatever the
    // program said when no text came out.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(profile.path()).toString(),
                      QStringLiteral("--headless"), QStringLiteral("--norestore"), QStringLiteral("--convert-to"),
                      QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
                      m_out->filePath(QStringLiteral("lo")), saved});
    // Waits up to four minutes, since a first start has to build the new profile. A process that
    // is still running is killed and waited for, so that it no longer uses the folder when that is
    // deleted.
    if (!p.waitForFinished(240000)) {
        p.kill();
        p.waitForFinished();
        QFAIL("soffice did not finish");
    }
    const QByteArray text = readAll(m_out->filePath(QStringLiteral("lo/list.txt")));
    QVERIFY2(!text.isEmpty(), p.readAll().constData());
    // Drops a byte order mark if there is one, accepts both kinds of line end and ignores the
    // empty piece after the last of them. What remains is one entry per name.
    QStringList got = QString::fromUtf8(text).remove(QChar(0xFEFF)).split(QRegularExpression(QStringLiteral("\r?\n")),
                                                                             Qt::SkipEmptyParts);
    QCOMPARE(got, QStringList(names));
}

// Names holding line breaks or backslashes, and a name whose bytes are not
// UTF-8, from the disk through the file list, Add to List, Undo and Redo
// into a text file: one line per file, each as the file list shows it, and
// the bytes of the name as the disk has them.
void PrintSaveTest::namesThatAreNotPlainLines_data()
{
    QTest::addColumn<bool>("includePath");
    QTest::newRow("names") << false;
    QTest::newRow("with path") << true;
}

void PrintSaveTest::namesThatAreNotPlainLines()
{
    QFETCH(bool, includePath);
    // A backslash, a byte that is not UTF-8, a carriage return and a line feed, given in the order
    // in which the file list sorts them. The checks of the rows and of the saved file rely on that
    // order.
    const QByteArray raw[] = {"back\\slash.txt", "caf\xE9.txt", "cr\rname.txt", "new\nline.txt"};
    // A real line break becomes a backslash and a letter, and a real backslash is doubled. Without
    // the doubling, a name with a backslash followed by n would look the same as one with a line
    // feed. The byte E9 needs no escape in the file.
    const QByteArray shown[] = {"back\\\\slash.txt", "caf\xE9.txt", "cr\\rname.txt", "new\\nline.txt"};
    const QByteArray directory = QFile::encodeName(m_tmp->path());
    for (const QByteArray &name : raw) {
        const int fd = ::open((directory + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    }
    // Removes the files by the same bytes they were made with, also when a check returns early.
    // The guard runs before m_tmp is replaced by the next init().
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray &name : raw)
            ::unlink((directory + '/' + name).constData());
    });

    auto w = makeWindow();
    w->show();
    if (includePath)
        w->pathz->trigger();
    w->File1->refresh();
    w->logic().directoryChanged();
    QCOMPARE(w->File1->count(), 4);
    // The list shows each name on one row, escaped; the byte as U+FFFD on screen.
    QStringList rows;
    for (int row = 0; row < w->File1->count(); ++row)
        rows << w->File1->model()->index(row, 0).data().toString();
    // In the model the stray byte is a lone surrogate, 0xDC00 + 0xE9 = 0xDCE9. No valid name
    // decodes to that, so the byte can be recovered exactly when the list is saved.
    QCOMPARE(rows, (QStringList{"back\\\\slash.txt", QString::fromUtf16(u"caf\xDCE9.txt"), "cr\\rname.txt",
                                "new\\nline.txt"}));
    w->File1->highlightAll();
    w->Command1->click();
    QCOMPARE(w->RichTextBox2->text().count(QStringLiteral("\r\n")), 4);
    // The lines go through the undo history once before they are saved, so a step there that lost
    // the byte or an escape would show in the file.
    w->cmdUndo->click();
    QCOMPARE(w->RichTextBox2->textLength(), 0);
    w->cmdRedo->click();

    const QString saved = m_out->filePath(QStringLiteral("list.txt"));
    m_fakes->fileDialogs.saveAnswers = {saved};
    w->Command5->click();
    QByteArray expected;
    // With the path, a line is the folder, a slash, the escaped name and CR LF. Only the names are
    // escaped here; the folder has none of these characters in it.
    for (const QByteArray &line : shown)
        expected += (includePath ? directory + '/' : QByteArray()) + line + "\r\n";
    QCOMPARE(readAll(saved), expected);
}

// ---- printing ----

void PrintSaveTest::printOnePageToPdf()
{
    // The file itself is read by outside programs, so without them nothing about the layout can be
    // said.
    if (!havePoppler()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("pdftotext and pdfinfo (poppler-utils) are missing; scripts/setup --test installs them");
        QSKIP("poppler-utils is not installed");
    }
    auto w = makeWindow();
    w->show();
    fill(*w, {QStringLiteral("alpha.txt"), QStringLiteral("beta.txt")});
    // The menu entry prints straight away. The time and date expected below are constants, so they
    // come from the fakes and not from the clock of the machine.
    w->printerss->trigger();
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    QCOMPARE(pdfPages(pdf()), 1);
    const QString text = pdfPageText(pdf(), 1);
    const QStringList lines = text.split(QLatin1Char('\n'));
    const auto header = std::find_if(lines.cbegin(), lines.cend(),
                                     [](const QString &l) { return l.contains(QLatin1String("Time=")); });
    QVERIFY2(header != lines.cend(), qPrintable(text));
    // pdftotext joins the runs of spaces; their widths are checked below.
    QCOMPARE(header->simplified(), QStringLiteral("Time= 12:34:56 Date= 01.02.2003 Page= 1"));
    // textWidth() measures in twips, and 20 of them make a point, the unit of the word boxes. A
    // space of 46 twips is thus 2.3 points.
    const double space = m_printer->textWidth(QStringLiteral(" ")) / 20.0;
    const QList<Word> h = headerWords(pdfWords(pdf(), 1));
    // The size is checked before the words are addressed by index: 0 and 1 are the time, 2 and 3
    // the date, 4 and 5 the page.
    QCOMPARE(h.size(), 6);
    QString dump;
    for (const Word &word : h)
        dump += QStringLiteral("%1 [%2,%3] ").arg(word.text).arg(word.xMin).arg(word.xMax);
    QVERIFY2(h.last().text == QLatin1String("1"), qPrintable(dump));
    // "Page=" then the separating space and the sign space before the digit.
    QVERIFY2(std::abs(gapInSpaces(h.at(4), h.at(5), space) - 2) < 0.4, qPrintable(QString::number(gapInSpaces(h.at(4), h.at(5), space))));
    // Five spaces between the date and "Page=", two between the time and "Date=". The tolerance of
    // 0.4 is less than half a space, so one space too many or too few still fails.
    QVERIFY(std::abs(gapInSpaces(h.at(3), h.at(4), space) - 5) < 0.4);
    QVERIFY(std::abs(gapInSpaces(h.at(1), h.at(2), space) - 2) < 0.4);
    // indexOf() gives -1 for a text that is not there. A missing name is thus smaller than the
    // position before it and fails here as well.
    QVERIFY(text.indexOf(QLatin1String("alpha.txt")) > text.indexOf(QLatin1String("Time=")));
    QVERIFY(text.indexOf(QLatin1String("beta.txt")) > text.indexOf(QLatin1String("alpha.txt")));
}

void PrintSaveTest::printThreePagesToPdf()
{
    if (!havePoppler()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("pdftotext and pdfinfo (poppler-utils) are missing; scripts/setup --test installs them");
        QSKIP("poppler-utils is not installed");
    }
    auto w = makeWindow();
    // Letter paper, 8.25-point lines: about 75 to a page; 180 lines make three.
    QStringList body;
    for (int i = 1; i <= 180; ++i)
        body << QStringLiteral("line%1").arg(i, 4, 10, QLatin1Char('0'));
    // Fixes the paper, since the number of lines to a page, and with it the three pages expected,
    // would otherwise follow the default of the machine.
    m_printer->printer().setPageSize(QPageSize(QPageSize::Letter));
    w->RichTextBox2->setSelText(body.join(QStringLiteral("\r\n")));
    w->printerss->setEnabled(true);
    w->printerss->trigger();
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    QCOMPARE(pdfPages(pdf()), 3);

    QStringList seen;
    for (int page = 1; page <= 3; ++page) {
        const QString text = pdfPageText(pdf(), page);
        QStringList headers;
        // One pass over the page does both jobs: it collects the header lines and picks the
        // numbered body lines in reading order. The body lines of all three pages go into one
        // list.
        for (const QString &l : text.split(QLatin1Char('\n'))) {
            if (l.contains(QLatin1String("Page=")))
                headers << l.trimmed();
            static const QRegularExpression bodyLine(QStringLiteral("line\\d{4}"));
            auto it = bodyLine.globalMatch(l);
            while (it.hasNext())
                seen << it.next().captured();
        }
        // One header to a page, neither missing nor repeated further down.
        QCOMPARE(headers.size(), 1);
        const double space = m_printer->textWidth(QStringLiteral(" ")) / 20.0;
        const QList<Word> h = headerWords(pdfWords(pdf(), page));
        // The time stands on the first page alone. The later ones begin with the date, so their
        // words have other indexes and their own gaps.
        if (page == 1) {
            QCOMPARE(headers.first().simplified(), QStringLiteral("Time= 12:34:56 Date= 01.02.2003 Page= 1"));
            QCOMPARE(h.size(), 6);
        } else {
            QVERIFY(!headers.first().contains(QLatin1String("Time=")));
            QCOMPARE(headers.first().simplified(), QStringLiteral("Date= 01.02.2003 Page= %1").arg(page));
            QCOMPARE(h.size(), 4);
            // Four spaces before "Page=", and the sign space before the number.
            QVERIFY(std::abs(gapInSpaces(h.at(1), h.at(2), space) - 4) < 0.4);
            QVERIFY(std::abs(gapInSpaces(h.at(2), h.at(3), space) - 2) < 0.4);
        }
    }
    // Every line once and in order across the pages.
    QCOMPARE(seen, body);

    // The header line starts right of the printed width of 50 spaces: the
    // x of its first word in points from the paper's edge.
    const QList<Word> later = headerWords(pdfWords(pdf(), 2));
    // Page 2 is used because its header begins with "Date=". An empty list would make first()
    // invalid.
    QVERIFY(!later.isEmpty());
    const double dateX = later.first().xMin;
    // The header is placed from the left edge of the printable area, while the word boxes count
    // from the edge of the paper. The left margin has to be added to compare the two.
    const double offsetPoints = m_printer->printer().pageRect(QPrinter::Point).left();
    const double fiftySpaces = m_printer->textWidth(QString(50, QLatin1Char(' '))) / 20.0;
    const double twoSpaces = m_printer->textWidth(QStringLiteral("  ")) / 20.0;
    // More than a point to a space shows that the font gave a usable width. With a width of zero
    // the bounds below would mean little.
    QVERIFY(fiftySpaces > 50);
    QVERIFY2(dateX > offsetPoints + fiftySpaces, qPrintable(QStringLiteral("%1 vs %2").arg(dateX).arg(offsetPoints + fiftySpaces)));
    // Together with the check before it this leaves a narrow strip: right of the fifty spaces, but
    // by less than two more spaces and two points.
    QVERIFY(dateX < offsetPoints + fiftySpaces + twoSpaces + 2);
}

void PrintSaveTest::printWithoutAPrinterFails()
{
    // Replaced before makeWindow(), which passes the pointer on. The new device has no PDF output
    // set, so the print goes to a printer name that does not exist.
    m_printer = std::make_unique<QtPrinterDevice>();
    m_printer->printer().setOutputFormat(QPrinter::NativeFormat);
    m_printer->printer().setPrinterName(QStringLiteral("qm-no-such-printer"));
    auto w = makeWindow();
    w->show();
    fill(*w, {QStringLiteral("a.txt")});
    w->printerss->trigger();
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text,
             QStringLiteral("Your selected deafult printer does not want to work with Quillmark"));
    QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::None);
    QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("Quillmark 3"));
}

// The PDF is written beside and put in place when the job has ended well:
// a disk that fills up part way (here a file size limit, which fails the
// writes as a full disk does) leaves the old PDF as it was.
void PrintSaveTest::printIntoAnExistingPdfOnAFullDisk()
{
    // The first print gives a small, complete PDF as the state to be kept. The second is made much
    // longer and stopped by the limit, and the third repeats it without the limit.
    auto w = makeWindow();
    w->show();
    fill(*w, {QStringLiteral("a.txt")});
    w->printerss->trigger();
    QVERIFY2(m_fakes->boxes.shown.isEmpty(), qPrintable(m_printer->lastError()));
    const QByteArray old = readAll(pdf());
    // A PDF ends in this marker, so its presence shows that the file was written to the end.
    QVERIFY(old.trimmed().endsWith("%%EOF"));

    QString many;
    for (int i = 0; i < 6000; ++i)
        many += QStringLiteral("/a/rather/long/directory/name/file number %1.txt\r\n").arg(i);
    w->RichTextBox2->setSelText(many);
    struct rlimit before {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write fails with EFBIG instead, and the printer can report it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = before;
    // Twice the size of the old file, but at least 64 KiB: 12,000 bytes give 65,536, and 40,000
    // give 80,000. Just the soft limit is lowered, because a process without privileges could not
    // raise the hard one again.
    limited.rlim_cur = rlim_t(std::max<qsizetype>(old.size() * 2, 64 * 1024));
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // The limit and the signal handler are put back right after this call and before any check. A
    // check that returned early would leave the rest of the run with the small limit.
    w->printerss->trigger();
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    // The printer's message, and what the system said.
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(
        m_fakes->boxes.shown.first().text,
        QStringLiteral("Your selected deafult printer does not want to work with Quillmark\rCannot write \"%1\": %2")
            .arg(pdf(), QString::fromLocal8Bit(std::strerror(EFBIG))));
    QCOMPARE(readAll(pdf()), old);
    // Hidden files are listed too, so a partly written file beside the old PDF would be found
    // whatever its name.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(pdf()).fileName()});

    // With room again, the same print replaces it.
    m_fakes->boxes.shown.clear();
    w->printerss->trigger();
    QVERIFY2(m_fakes->boxes.shown.isEmpty(), qPrintable(m_printer->lastError()));
    const QByteArray now = readAll(pdf());
    // The complete PDF is larger than the limit was, which proves that the limit was what stopped
    // the print before.
    QVERIFY(quint64(now.size()) > quint64(limited.rlim_cur));
    QVERIFY(now.trimmed().endsWith("%%EOF"));
}

// A PDF into a file system that fills up: the message says why, in the
// system's words. Made of a tiny tmpfs, which only root may mount.
void PrintSaveTest::printIntoAPdfOnAFullFileSystem()
{
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    // Declared ahead of the guard below, so it is destroyed after it: the file system is unmounted
    // first, and then the empty folder is removed.
    QTemporaryDir mountPoint;
    QVERIFY(mountPoint.isValid());
    const QByteArray at = QFile::encodeName(mountPoint.path());
    if (::mount("tmpfs", at.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0700") != 0)
        QSKIP(qPrintable(
            QStringLiteral("cannot mount a tmpfs here: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // Detaching takes the mount out of the tree even if something in it is still open, so a failed
    // test does not leave it behind.
    const auto unmount = qScopeGuard([&] { ::umount2(at.constData(), MNT_DETACH); });
    const QString target = mountPoint.filePath(QStringLiteral("list.pdf"));
    // Points the printer away from the path init() gave it and into the small file system. This
    // has to happen before the print starts.
    m_printer->setPdfOutput(target);

    auto w = makeWindow();
    w->show();
    QString many;
    for (int i = 0; i < 6000; ++i)
        many += QStringLiteral("/a/rather/long/directory/name/file number %1.txt\r\n").arg(i);
    // 6000 long lines make a PDF well over the 64 KiB that the file system can hold, so the write
    // fails part way and not at the start.
    w->RichTextBox2->setSelText(many);
    w->printerss->trigger();

    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(
        m_fakes->boxes.shown.first().text,
        QStringLiteral("Your selected deafult printer does not want to work with Quillmark\rCannot write \"%1\": %2")
            .arg(target, QString::fromLocal8Bit(std::strerror(ENOSPC))));
    QCOMPARE(m_fakes->boxes.shown.first().icon, MsgIcon::None);
    // Nothing of the job is left behind, and the space is free again.
    QCOMPARE(QDir(mountPoint.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void PrintSaveTest::confirmationAsksInTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("question");
    QTest::newRow("en") << Language::English << "Print?" << "Print to your deafult printer?";
    QTest::newRow("de") << Language::German << "Drucken?" << "Auf Ihrem Standarddrucker drucken?";
    QTest::newRow("es") << Language::Spanish << "¿Imprimir?" << "¿Imprimir en su impresora predeterminada?";
    QTest::newRow("pt") << Language::Portuguese << "Imprimir?" << "Imprimir na sua impressora padrão?";
    QTest::newRow("sv") << Language::Swedish << "Skriv ut?" << "Skriv ut på din standardskrivare?";
}

// The question reads as a question in each language: Spanish opens it with "¿".
void PrintSaveTest::confirmationAsksInTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, title);
    QFETCH(QString, question);
    setProgramLanguage(language);
    const auto english = qScopeGuard([] { setProgramLanguage(Language::English); });
    // The function is empty because Ok is not pressed here. The language has to be set before the
    // dialog is made, as the captions are read without showing it.
    frmPrintConfirm d(std::function<void()>{});
    QCOMPARE(d.windowTitle(), title);
    QCOMPARE(d.Label1->text(), question);
}

// Three dialogs, one for each way out: Escape, Cancel and Ok. Each lives in its own block, so one
// is destroyed before the next is made, while the counter runs on through all of them. That is why
// 1 after the last block means a single print in the whole test.
void PrintSaveTest::confirmationDialog()
{
    // The size and the button positions below belong to this display class. The next init() resets
    // it.
    setDisplayClass(DisplayClass::Screen1024);
    int prints = 0;
    {
        frmPrintConfirm d([&prints] { ++prints; });
        QCOMPARE(d.windowTitle(), QStringLiteral("Print?"));
        QCOMPARE(d.Label1->text(), QStringLiteral("Print to your deafult printer?"));
        QCOMPARE(d.Command1->text(), QStringLiteral("Ok"));
        QCOMPARE(d.Command2->text(), QStringLiteral("Cancel"));
        // The size is given in twips. At 96 dots per inch a pixel has 15 of them, which makes 328
        // by 96 pixels.
        QCOMPARE(d.size(), QSize(twipsToPixelsX(4920), twipsToPixelsY(1440)));
        QCOMPARE(d.Command1->geometry(), QRect(100, 68, 61, 21));
        // Centred: screen minus window, halved.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // One pixel of slack for rounding. On a screen 800 pixels wide, a window of 328 would
        // start at 236.
        QVERIFY(std::abs(d.x() - (screen.width() - d.width()) / 2) <= 1);
        QVERIFY(std::abs(d.y() - (screen.height() - d.height()) / 2) <= 1);
        // Ok first in the tab order.
        QCOMPARE(d.Command1->nextInFocusChain(), static_cast<QWidget *>(d.Command2));
        d.show();
        // The focus can be asked for only when the window is really on the screen, so the test
        // waits for that before it looks and before it sends the key.
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d.Command1));
        QTest::keyClick(&d, Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(prints, 0);
        // Closed: the captions are gone.
        QVERIFY(d.Label1->text().isEmpty());
        QVERIFY(d.windowTitle().isEmpty());
    }
    {
        frmPrintConfirm d([&prints] { ++prints; });
        d.show();
        d.Command2->click();
        QCOMPARE(prints, 0);
    }
    {
        frmPrintConfirm d([&prints] { ++prints; });
        d.show();
        d.Command1->click();
        QCOMPARE(prints, 1);
        QVERIFY(!d.isVisible());
    }
}

void PrintSaveTest::printButtonAsksMenuAndToolbarDoNot_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("printed");
    QTest::newRow("button, Ok") << "button" << "ok" << true;
    QTest::newRow("button, Cancel") << "button" << "cancel" << false;
    QTest::newRow("button, Esc") << "button" << "esc" << false;
    QTest::newRow("menu Ctrl+P") << "ctrl+p" << "" << true;
    QTest::newRow("toolbar i") << "toolbar" << "" << true;
}

// The three ways to print end in the same PDF, but just the button goes through the dialog. The
// object name caught by the timer tells whether a dialog came up at all.
void PrintSaveTest::printButtonAsksMenuAndToolbarDoNot()
{
    QFETCH(QString, from);
    QFETCH(QString, answer);
    QFETCH(bool, printed);
    auto w = makeWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    fill(*w, {QStringLiteral("a.txt")});
    QString dialogSeen;
    // Set before the click because the click does not return while the dialog is open. The timer
    // then fires inside the dialog's own event loop and presses the key or button there.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<frmPrintConfirm *>(QApplication::activeModalWidget());
        if (!d)
            return;
        dialogSeen = d->objectName();
        if (answer == QLatin1String("ok"))
            d->Command1->click();
        else if (answer == QLatin1String("cancel"))
            d->Command2->click();
        else
            QTest::keyClick(d, Qt::Key_Escape);
    });
    if (from == QLatin1String("button"))
        w->Command2->click();
    else if (from == QLatin1String("ctrl+p"))
        QTest::keyClick(w->RichTextBox2, Qt::Key_P, Qt::ControlModifier);
    else
        w->toolbarButton(2)->trigger();
    // Without a dialog the timer may still be waiting. It refers to local variables, so it has to
    // run before the function ends; it finds no modal window then and returns.
    QCoreApplication::processEvents();
    QCOMPARE(dialogSeen, from == QLatin1String("button") ? QStringLiteral("frmPrintConfirm") : QString());
    // The size of a file that does not exist is 0, so this one comparison covers both a missing
    // PDF and an empty one.
    QCOMPARE(QFileInfo(pdf()).size() > 0, printed);
    QVERIFY(m_fakes->boxes.shown.isEmpty());
}

void PrintSaveTest::printerSetupEntry()
{
    auto w = makeWindow();
    w->Check1->setChecked(true); // no guard
    w->printsetup->trigger();
    // Exactly one dialog, and in its setup form; nothing is printed by it.
    QCOMPARE(m_fakes->printerSetup.shown, QList<PrinterDialogForm>{PrinterDialogForm::Setup});
    // In picture view the print commands print nothing.
    w->printerss->setEnabled(true);
    w->printerss->trigger();
    // m_out is new for this test, so a file at this path could come only from the print command
    // just triggered. The entry was enabled by force, so it is the command itself that declines.
    QVERIFY(!QFileInfo::exists(pdf()));
}

QTEST_MAIN(PrintSaveTest)
#include "tst_window_print_save.moc"
