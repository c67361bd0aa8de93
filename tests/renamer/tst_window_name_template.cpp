// The name template window through its named controls, over real files:
// pictures of our own with known dates taken (JPEG in both byte orders,
// TIFF) and a file without one. For each template, expression and case of
// the table the preview shows the names RENAME then gives, file contents
// and all; rows that would fail are marked and keep their names. Then the
// example as it is typed, the faults said in the window, the token list,
// turning a template off, the presets, and a case-only rename on FAT.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/exif_pictures.h"
#include "common/fake_rename_window_services.h"
#include "common/fat_mount.h"
#include "common/test_tree.h"
#include "platform/exiv2_picture_dates.h"
#include "platform/posix_directory_probe.h"
#include "platform/posix_preset_files.h"
#include "platform/posix_rename_journal.h"
#include "preview_column.h"
#include "renamer/frmMain.h"
#include "renamer/frmNameTemplate.h"
#include "renamer/frmNewNames.h"
#include "renamer/recipe_texts.h"
#include "renamer/rename_question_boxes.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace qm;

namespace {

using Files = QMap<QString, QByteArray>; // name -> content

// What a row types into the template window.
struct Recipe
{
    // The table rows fill this struct by position, so a field added in the middle would shift the
    // later values. An empty template keeps the present name for find and case to work on.
    QString nameTemplate;
    QString find;
    QString replace;
    bool regex = false;
    // With 0 a pattern's $ matches at the end of the name without its extension, which "groups
    // swapped" relies on.
    int findIn = 0;     // row of cboFindIn: name, extension, both
    int letterCase = 0; // row of cboCase: unchanged, lower, UPPER, Title, first letter
    int caseIn = 2;     // row of cboCaseIn
    int order = 0;      // row of cboOrder: selected, name, modified, size, taken
};

using qm::test::column;

// Hidden files are listed too, so a dot file left behind by a rename makes the comparison fail. A
// file that cannot be opened is missing from the map, which also shows as a difference.
Files filesIn(const QString &dir)
{
    Files out;
    for (const QString &n : QDir(dir).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir + QLatin1Char('/') + n);
        if (f.open(QIODevice::ReadOnly))
            out.insert(n, f.readAll());
    }
    return out;
}

// Runs what with the name template window open (modal, from the menu).
void withTemplateWindow(frmMain &w, const std::function<void(frmNameTemplate &)> &what)
{
    // Stays false when another window, or none, is the active modal one, and the check after the
    // trigger then fails the test.
    bool seen = false;
    // The menu entry does not return until the modal window closes, so the work is queued first
    // and runs inside that window's own event loop.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<frmNameTemplate *>(QApplication::activeModalWidget());
        if (!d)
            return;
        seen = true;
        what(*d);
        // Without this a window that what leaves open would block the test for good. A failed
        // QVERIFY in what returns from that lambda, so control still gets here. Closing this way
        // counts as Cancel.
        if (d->isVisible())
            d->reject();
    });
    w.mnuTemplate->trigger();
    QVERIFY2(seen, "the name template window did not open");
}

// Sets every control, including those a row leaves at its default, so nothing the window opened
// with carries into the recipe.
void type(frmNameTemplate &d, const Recipe &r)
{
    d.txtTemplate->selectAll();
    QTest::keyClicks(d.txtTemplate, r.nameTemplate);
    // Typing no keys would leave the selected old text in place, so it is deleted instead.
    if (r.nameTemplate.isEmpty())
        QTest::keyClick(d.txtTemplate, Qt::Key_Delete);
    d.txtFind->setText(r.find);
    d.txtReplace->setText(r.replace);
    d.chkRegex->setChecked(r.regex);
    d.cboFindIn->setCurrentIndex(r.findIn);
    d.cboCase->setCurrentIndex(r.letterCase);
    d.cboCaseIn->setCurrentIndex(r.caseIn);
    d.cboOrder->setCurrentIndex(r.order);
}

} // namespace

// QTest needs this to carry a Recipe in a data column. It specializes a Qt template and so has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Recipe)

class NameTemplateWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void previewIsWhatRenameDoes_data();
    void previewIsWhatRenameDoes();
    void theJournalUndoesATemplatesBatch();
    void exampleFollowsTyping();
    void previewFollowsTheTemplateAsItIsWritten();
    void faultsAreSaidInTheWindowAndRenameNothing();
    void tokensGoInAtTheCaret();
    void turningOffGivesTheOriginalRulesBack();
    void presetsAreSavedAndChosenAgain();
    void aDamagedPresetIsReportedAndLeftAsItIs();
    void caseOnlyRenameOnFat();

private:
    std::unique_ptr<frmMain> makeWindow(const QString &dir);
    void makePictures();

    // Made anew by init, so answers queued and boxes recorded in one test are not seen by the
    // next.
    std::unique_ptr<test::FakeRenameWindowServices> m_fakes;
    PosixDirectoryProbe m_probe;
    Exiv2PictureDates m_dates;
    std::unique_ptr<PosixPresetFiles> m_presets;
    std::unique_ptr<QTemporaryDir> m_tmp;
    QString m_dir; // the pictures' folder, "Trip 2021"
    // Name and content of each picture as makePictures wrote it, the state that undo and refused
    // renames are compared with.
    Files m_files;
};

// QTest runs this before each test function and each data row, so every row of the table renames
// files in a fresh folder.
void NameTemplateWindowTest::init()
{
    m_fakes = std::make_unique<test::FakeRenameWindowServices>();
    m_tmp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_tmp->isValid());
    // Just the path is set here. The folder is not created, and presetsAreSavedAndChosenAgain
    // checks that opening the window does not create it either.
    m_presets = std::make_unique<PosixPresetFiles>(m_tmp->filePath(QStringLiteral("config/presets")));
    m_dir = m_tmp->filePath(QStringLiteral("Trip 2021"));
    QVERIFY(QDir().mkpath(m_dir));
    setDisplayClass(DisplayClass::None);
    // Some checks compare with literal English, such as the title "Stop" and "Find, character ",
    // so the language is fixed.
    setProgramLanguage(Language::English);
}

// Removes the pictures and presets from the disk. The windows are locals of the tests and are
// already gone by now.
void NameTemplateWindowTest::cleanup()
{
    m_tmp.reset();
}

// Gives the window recipes but no rename history. The undo test needs a journal and builds its own
// window.
std::unique_ptr<frmMain> NameTemplateWindowTest::makeWindow(const QString &dir)
{
    auto w = std::make_unique<frmMain>(m_fakes->services(
        {.directoryProbe = m_probe, .recipes = RenameRecipes{.pictureDates = m_dates, .presets = *m_presets}}));
    w->Dir1->setPath(dir);
    return w;
}

// Five files whose dates taken, dates modified and names each give another
// order; the text file has no date taken.
void NameTemplateWindowTest::makePictures()
{
    struct Made
    {
        const char *name;
        QByteArray bytes;
        int modifiedDay; // January 2023, 10:00 local time
    };
    // Listed by name, which is also the order they are selected in. By date taken it is scan,
    // IMG_0001, IMG_0003, DSC_9, notes; by date modified DSC_9, notes, IMG_0003, scan, IMG_0001. A
    // mix-up of two orders therefore changes the numbering.
    const QList<Made> made{
        {"DSC_9.jpeg", test::jpegTakenAt("2022:12:24 18:45:10", true), 1},
        {"IMG_0001.JPG", test::jpegTakenAt("2020:07:04 12:00:00"), 5},
        {"IMG_0003.JPG", test::jpegTakenAt("2021:02:28 08:30:00"), 3},
        {"notes.TXT", QByteArray("no picture here\n"), 2},
        {"scan.tif", test::tiffTakenAt("2019:05:01 09:00:00"), 4},
    };
    for (const Made &m : made) {
        const QString path = m_dir + QLatin1Char('/') + QLatin1String(m.name);
        QVERIFY(test::writeFile(path, m.bytes));
        QFile f(path);
        // ReadWrite keeps the bytes just written, where WriteOnly alone would empty the file. The
        // time is set last because writing would change it again.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime(QDate(2023, 1, m.modifiedDay), QTime(10, 0), Qt::LocalTime),
                              QFileDevice::FileModificationTime));
        m_files.insert(QLatin1String(m.name), m.bytes);
    }
}

// The three lists of a row run in parallel: entry r of each is about the same file, at place r in
// the numbering order.
void NameTemplateWindowTest::previewIsWhatRenameDoes_data()
{
    QTest::addColumn<Recipe>("recipe");
    // Row by row in numbering order: the name now, the new name, and whether
    // the check stops it.
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QList<bool>>("stopped");

    // The order of the browser's list, used by the rows that leave the order at 0.
    const QStringList selected{"DSC_9.jpeg", "IMG_0001.JPG", "IMG_0003.JPG", "notes.TXT", "scan.tif"};
    const QList<bool> none(5, false);
    // notes.TXT has no date taken, so its modified date stands in and gives 2023-01-02. The token
    // {ext} brings its own dot.
    QTest::newRow("date taken and counter")
        << Recipe{"{taken:yyyy-MM-dd}_{counter:width=2}{ext}"} << selected
        << QStringList{"2022-12-24_01.jpeg", "2020-07-04_02.JPG", "2021-02-28_03.JPG", "2023-01-02_04.TXT",
                       "2019-05-01_05.tif"}
        << none;
    // The files are sorted before they are counted: scan.tif, taken in 2019, gets 1 although it
    // was selected last.
    QTest::newRow("by date taken") << Recipe{"{taken:yyyyMMdd-HHmmss}_{counter}{ext}", {}, {}, false, 0, 0, 2, 4}
                                   << QStringList{"scan.tif", "IMG_0001.JPG", "IMG_0003.JPG", "DSC_9.jpeg", "notes.TXT"}
                                   << QStringList{"20190501-090000_1.tif", "20200704-120000_2.JPG",
                                                  "20210228-083000_3.JPG", "20221224-184510_4.jpeg",
                                                  "20230102-100000_5.TXT"}
                                   << none;
    // The counter gives 10, 20 up to 50. Lower case is limited to the extension, so JPG becomes
    // jpg while "Trip 2021" keeps its capital.
    QTest::newRow("folder, counter steps, extension lower")
        << Recipe{"{folder} {counter:start=10,step=10}{ext}", {}, {}, false, 0, 1, 1, 0} << selected
        << QStringList{"Trip 2021 10.jpeg", "Trip 2021 20.jpg", "Trip 2021 30.jpg", "Trip 2021 40.txt",
                       "Trip 2021 50.tif"}
        << none;
    // DSC_9 matches with the groups DSC and 9 and becomes 9-DSC. notes and scan do not match and
    // keep their names, and a name that stays the same is not marked as a problem.
    QTest::newRow("groups swapped") << Recipe{"", "^(IMG|DSC)_(\\d+)$", "\\2-\\1", true} << selected
                                    << QStringList{"9-DSC.jpeg", "0001-IMG.JPG", "0003-IMG.JPG", "notes.TXT",
                                                   "scan.tif"}
                                    << none;
    // Plain find ignores letter case, so "img" finds IMG. The case is applied after the
    // replacement, which turns the typed "photo" into Photo, and here it covers the extension too.
    QTest::newRow("plain find, title case")
        << Recipe{"{name}{ext}", "img", "photo", false, 0, 3, 2} << selected
        << QStringList{"Dsc_9.Jpeg", "Photo_0001.Jpg", "Photo_0003.Jpg", "Notes.Txt", "Scan.Tif"} << none;
    // The case change works on the finished name, date included: "DSC_9 1 Jan" becomes "Dsc_9 1
    // jan". The extension is left alone.
    QTest::newRow("first letter, by modified")
        << Recipe{"{name} {modified:d MMM}{ext}", {}, {}, false, 0, 4, 0, 2}
        << QStringList{"DSC_9.jpeg", "notes.TXT", "IMG_0003.JPG", "scan.tif", "IMG_0001.JPG"}
        << QStringList{"Dsc_9 1 jan.jpeg", "Notes 2 jan.TXT", "Img_0003 3 jan.JPG", "Scan 4 jan.tif",
                       "Img_0001 5 jan.JPG"}
        << none;
    // A slash cannot be part of a file name, so all five are stopped. The preview still shows the
    // name that was made.
    QTest::newRow("a slash from the format")
        << Recipe{"{taken:dd/MM}{ext}"} << selected
        << QStringList{"24/12.jpeg", "04/07.JPG", "28/02.JPG", "02/01.TXT", "01/05.tif"} << QList<bool>(5, true);
    // IMG_0001 and IMG_0003 both become x.JPG. The first in order keeps the name and the second is
    // stopped; x.JPEG is a different name and passes.
    QTest::newRow("two to one name") << Recipe{"x{ext}", {}, {}, false, 0, 2, 1} << selected
                                     << QStringList{"x.JPEG", "x.JPG", "x.JPG", "x.TXT", "x.TIF"}
                                     << QList<bool>{false, false, true, false, false};
    // The template leaves just the extension, and the pattern, searching name and extension
    // together, removes that as well. Five empty names remain, all of them stopped.
    QTest::newRow("dots and nothing") << Recipe{"{ext}", "\\.\\w+", "", true, 2} << selected << QStringList(5)
                                      << QList<bool>(5, true);
}

// Compares three things for each row: the names in the preview, the rows marked as problems, and
// the files on the disk after the rename.
void NameTemplateWindowTest::previewIsWhatRenameDoes()
{
    QFETCH(Recipe, recipe);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    QFETCH(QList<bool>, stopped);
    // The month names in the expected file names, such as "jan", must not depend on the machine's
    // locale.
    QLocale::setDefault(QLocale::c());
    makePictures();
    auto w = makeWindow(m_dir);
    w->File1->highlightAll();
    w->SelectFiles();
    QCOMPARE(w->selection().size(), 5);
    // Opened before the template is set, so the names read below come from a preview that had to
    // update itself.
    w->mnuPreview->trigger();
    frmNewNames *preview = w->preview();
    QVERIFY(preview);

    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        type(d, recipe);
        // A click on a disabled button does nothing, and the test would fail later for no visible
        // reason. Checked here, the failure prints the fault the window shows.
        QVERIFY2(d.cmdUse->isEnabled(), qPrintable(d.lblTemplateError->text() + d.lblFindError->text()));
        d.cmdUse->click();
    });
    QVERIFY(w->nameTemplate());
    QVERIFY(w->TemplateShown->isVisibleTo(w.get()));

    QCOMPARE(column(preview, NewNamesModel::NameNowColumn), before);
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn), after);
    QList<bool> marked;
    for (int r = 0; r < before.size(); ++r)
        marked << (preview->model()->problemAt(r) != RowProblem::None);
    QCOMPARE(marked, stopped);

    // What the disk shows afterwards: each content under its new name, or
    // under its old one where the check stopped the rename.
    Files expected;
    // For "two to one name" this expects IMG_0001's bytes under x.JPG, while IMG_0003.JPG stays as
    // it was.
    for (int r = 0; r < before.size(); ++r)
        expected.insert(stopped.at(r) ? before.at(r) : after.at(r), m_files.value(before.at(r)));
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok, MsgAnswer::Ok};
    m_fakes->boxes.chosen = {1}; // skip the files that would fail
    w->Command3->click();
    QCOMPARE(filesIn(m_dir), expected);
    // The second box tells the two ways apart: the question about conflicts when a row is stopped,
    // otherwise the message that ends the rename.
    QCOMPARE(m_fakes->boxes.shown.at(1).title,
             stopped.contains(true) ? str(sid::ConflictsTitle) : QStringLiteral("Stop"));
}

// The journal holds the template's names: Undo Last Rename puts every
// file back under its old name, content and all.
void NameTemplateWindowTest::theJournalUndoesATemplatesBatch()
{
    makePictures();
    // Declared before the window so that it outlives it. Its folder lies beside the pictures'
    // folder, where filesIn does not see it.
    PosixRenameJournal journal(m_tmp->filePath(QStringLiteral("state")));
    auto w = std::make_unique<frmMain>(
        m_fakes->services({.directoryProbe = m_probe,
                           .history = RenameHistory{.journal = journal, .lastBatch = journal},
                           .recipes = RenameRecipes{.pictureDates = m_dates, .presets = *m_presets}}));
    w->Dir1->setPath(m_dir);
    w->File1->highlightAll();
    w->SelectFiles();
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        d.txtTemplate->setText(QStringLiteral("{taken:yyyyMMdd}_{counter}{ext}"));
        d.cmdUse->click();
    });
    w->Command3->click();
    // The map sorts by new name, so the counters look shuffled. They follow the selection:
    // DSC_9.jpeg was first and has 1, scan.tif was last and has 5.
    QCOMPARE(filesIn(m_dir).keys(),
             (QStringList{"20190501_5.tif", "20200704_2.JPG", "20210228_3.JPG", "20221224_1.jpeg", "20230102_4.TXT"}));
    w->mnuUndo->trigger();
    QCOMPARE(filesIn(m_dir), m_files);
}

// Follows the example line through a template typed key by key, then through changes of order and
// case, and ends by checking that closing the window without Use keeps the old rules.
void NameTemplateWindowTest::exampleFollowsTyping()
{
    QLocale::setDefault(QLocale::c());
    makePictures();
    auto w = makeWindow(m_dir);
    // Without a selection, an example of its own.
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        QCOMPARE(d.lblExampleCaption->text(), str(sid::ExampleWithoutSelection));
        d.txtTemplate->clear();
        QTest::keyClicks(d.txtTemplate, "x");
        // The template has no {ext}, and none is added: the new name is just x.
        QCOMPARE(d.lblExample->text(), QStringLiteral("IMG_0001.JPG \u2192 x"));
    });
    // Rows are looked up by name, so the test does not depend on their place in the list.
    // IMG_0003.JPG comes before scan.tif and is the first file of the selection.
    w->File1->setHighlighted(int(w->File1->names().indexOf("IMG_0003.JPG")), true);
    w->File1->setHighlighted(int(w->File1->names().indexOf("scan.tif")), true);
    w->SelectFiles();
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        QCOMPARE(d.lblExampleCaption->text(), str(sid::FirstFileBecomes));
        d.txtTemplate->clear();
        const QString typed = QStringLiteral("{taken:yyyy}{ext}");
        QStringList shown;
        // Entry i of shown is the example after key i, counted from 0. Key 11 closes the first
        // brace and gives 2021, key 12 opens the second and empties the example, and key 16
        // completes .JPG.
        for (const QChar c : typed) {
            QTest::keyClicks(d.txtTemplate, QString(c));
            shown << d.lblExample->text();
        }
        // Faulty while a brace is open: no example.
        QCOMPARE(shown.at(0), QString());
        // Read after the whole template has been typed, when both braces are closed.
        QCOMPARE(d.lblTemplateError->text(), QString());
        QCOMPARE(shown.at(11), QStringLiteral("IMG_0003.JPG \u2192 2021"));
        QCOMPARE(shown.at(12), QString());
        QCOMPARE(shown.last(), QStringLiteral("IMG_0003.JPG \u2192 2021.JPG"));
        // The first entry of the order chosen.
        d.cboOrder->setCurrentIndex(4);
        // By date taken, scan.tif of 2019 comes before IMG_0003.JPG of 2021, so the example
        // changes to another file.
        QCOMPARE(d.lblExample->text(), QStringLiteral("scan.tif \u2192 2019.tif"));
        d.cboCase->setCurrentIndex(2);
        QCOMPARE(d.lblExample->text(), QStringLiteral("scan.tif \u2192 2019.TIF"));
        // A name that cannot be given says so.
        d.txtTemplate->selectAll();
        // The date gives 2019/05. The example still shows that name, with the reason it cannot be
        // used in brackets after it.
        QTest::keyClicks(d.txtTemplate, "{taken:yyyy/MM}");
        QCOMPARE(d.lblExample->text(),
                 QStringLiteral("scan.tif \u2192 2019/05 (%1)").arg(str(sid::ProblemInvalidName)));
    });
    // Cancelled: nothing changed.
    QVERIFY(!w->nameTemplate());
    QVERIFY(w->Text3->isVisibleTo(w.get()));
    QVERIFY(!w->TemplateShown->isVisibleTo(w.get()));
}

// The preview stays open behind the modal template window and changes with each edit, before Use
// is pressed.
void NameTemplateWindowTest::previewFollowsTheTemplateAsItIsWritten()
{
    makePictures();
    auto w = makeWindow(m_dir);
    w->File1->highlightAll();
    w->SelectFiles();
    // Gives the original rules a name to work with, T0001.jpeg and so on, which Cancel has to
    // bring back.
    QTest::keyClicks(w->Text3, "T");
    w->mnuPreview->trigger();
    frmNewNames *preview = w->preview();
    const QStringList original = column(preview, NewNamesModel::NewNameColumn);
    QCOMPARE(original.first(), QStringLiteral("T0001.jpeg"));
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        d.txtTemplate->clear();
        QTest::keyClicks(d.txtTemplate, "{taken:yyyy}");
        // The five pictures have five different years, so each year shows which file is on that
        // row.
        QCOMPARE(column(preview, NewNamesModel::NewNameColumn), (QStringList{"2022", "2020", "2021", "2023", "2019"}));
        // A fault leaves the last usable names; the order follows its box.
        QTest::keyClicks(d.txtTemplate, "{");
        QCOMPARE(column(preview, NewNamesModel::NewNameColumn).first(), QStringLiteral("2022"));
        QTest::keyClick(d.txtTemplate, Qt::Key_Backspace);
        d.cboOrder->setCurrentIndex(4);
        // The same names as before in another row order, which shows that the box moves the files
        // and not just the numbers.
        QCOMPARE(column(preview, NewNamesModel::NewNameColumn), (QStringList{"2019", "2020", "2021", "2022", "2023"}));
        d.cmdCancel->click();
    });
    // Cancelled: the names of the rules in force again.
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn), original);
}

// Goes through template faults, pattern faults and a replacement fault. For each one the message
// is checked, and Use has to stay off while a fault remains.
void NameTemplateWindowTest::faultsAreSaidInTheWindowAndRenameNothing()
{
    makePictures();
    auto w = makeWindow(m_dir);
    w->File1->highlightAll();
    w->SelectFiles();
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        d.txtTemplate->clear();
        QTest::keyClicks(d.txtTemplate, "ab{nme}");
        // Places are counted from 1: a is 1, b is 2 and the brace that opens {nme} is 3.
        QCOMPARE(d.lblTemplateError->text(),
                 str(sid::ErrorUnknownToken).arg(QStringLiteral("3"), QStringLiteral("{nme}")));
        QVERIFY(!d.cmdUse->isEnabled());
        QCOMPARE(d.lblExample->text(), QString());
        d.txtTemplate->clear();
        QTest::keyClicks(d.txtTemplate, "{counter:width=99}");
        // Here the place is that of the option and not of the brace: "{counter:" takes nine
        // characters, so width starts at 10. The allowed widths are 1 to 12.
        QCOMPARE(d.lblTemplateError->text(),
                 str(sid::ErrorNumberOutOfRange)
                     .arg(QStringLiteral("10"), QStringLiteral("width"), QStringLiteral("1"), QStringLiteral("12")));
        d.txtTemplate->clear();
        QCOMPARE(d.lblTemplateError->text(), QString());
        // An empty template is no fault. It keeps the names, so a recipe may consist of find or
        // case alone.
        QVERIFY(d.cmdUse->isEnabled());

        d.chkRegex->setChecked(true);
        d.txtFind->setText(QStringLiteral("IMG(_"));
        // The same pattern, with its group left open, is compiled directly to get the expected
        // message. The test then need not repeat the wording of the regular expression library.
        NameRecipe bad;
        bad.find = d.txtFind->text();
        bad.findMode = FindMode::RegularExpression;
        const RecipeCompilation c = CompiledRecipe::compile(bad);
        QCOMPARE(c.errors.size(), 1);
        QCOMPARE(d.lblFindError->text(), recipeErrorText(c.errors.first()));
        QVERIFY(d.lblFindError->text().startsWith(QStringLiteral("Find, character ")));
        QVERIFY(!d.cmdUse->isEnabled());
        d.txtFind->setText(QStringLiteral("(IMG)"));
        d.txtReplace->setText(QStringLiteral("\\2"));
        // The pattern is valid again but has one group, so \2 refers to nothing. The fault lies in
        // Replace and is still shown beside Find.
        QCOMPARE(d.lblFindError->text(),
                 str(sid::ErrorNoSuchGroup).arg(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")));
        // Enter takes the default button, which is off: the window stays.
        QTest::keyClick(d.txtReplace, Qt::Key_Return);
        QVERIFY(d.isVisible());
        // Use is disabled, so the click has no effect and the window stays open.
        d.cmdUse->click();
        QVERIFY(d.isVisible());
    });
    QVERIFY(!w->nameTemplate());
    QCOMPARE(filesIn(m_dir), m_files);
}

// Checks where a token lands: at the caret without a selection, and in place of the selected text
// with one.
void NameTemplateWindowTest::tokensGoInAtTheCaret()
{
    auto w = makeWindow(m_dir);
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        d.txtTemplate->setText(QStringLiteral("ab"));
        d.txtTemplate->setCursorPosition(1);
        d.lstTokens->setCurrentRow(0);
        d.cmdInsert->click();
        QCOMPARE(d.txtTemplate->text(), QStringLiteral("a{name}b"));
        // The caret ends up behind the token: it was at 1 and {name} has 6 characters.
        QCOMPARE(d.txtTemplate->cursorPosition(), 7);
        // Over the selected text, by the list's own activation.
        d.txtTemplate->setSelection(0, 1);
        const int counterRow = 3;
        // Which key or click activates a list item depends on the platform, so the signal is sent
        // directly.
        emit d.lstTokens->itemActivated(d.lstTokens->item(counterRow));
        QCOMPARE(d.txtTemplate->text(), QStringLiteral("{counter:width=3,start=1,step=1}{name}b"));
        // No file is selected, so the window's own example IMG_0001.JPG is used: 001 from the
        // counter, IMG_0001 from {name}, then the b.
        QVERIFY(d.lblExample->text().endsWith(QStringLiteral("\u2192 001IMG_0001b")));
    });
}

// A template takes over from the name box and the two frames. Turning it off has to give back the
// controls and also the text typed before.
void NameTemplateWindowTest::turningOffGivesTheOriginalRulesBack()
{
    makePictures();
    auto w = makeWindow(m_dir);
    w->File1->highlightAll();
    w->SelectFiles();
    QTest::keyClicks(w->Text3, "Trip");
    w->mnuPreview->trigger();
    frmNewNames *preview = w->preview();
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn).first(), QStringLiteral("Trip0001.jpeg"));

    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        // Nothing can be turned off until a template is in use. The second visit below finds the
        // button enabled.
        QVERIFY(!d.cmdTurnOff->isEnabled());
        d.txtTemplate->clear();
        QTest::keyClicks(d.txtTemplate, "{counter:width=2}_{name}{ext}");
        d.cmdUse->click();
    });
    QVERIFY(w->mnuTemplate->isChecked());
    QCOMPARE(w->Label1->text(), str(sid::TemplateDecides));
    QCOMPARE(w->TemplateShown->text(), QStringLiteral("{counter:width=2}_{name}{ext}"));
    QVERIFY(!w->Text3->isVisibleTo(w.get()));
    QVERIFY(w->TemplateShown->isVisibleTo(w.get()));
    QVERIFY(!w->Frame3->isEnabled());
    QVERIFY(!w->Frame2->isEnabled());
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn).first(), QStringLiteral("01_DSC_9.jpeg"));

    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        // It opens with the template in use.
        QCOMPARE(d.txtTemplate->text(), QStringLiteral("{counter:width=2}_{name}{ext}"));
        QVERIFY(d.cmdTurnOff->isEnabled());
        d.cmdTurnOff->click();
    });
    QVERIFY(!w->nameTemplate());
    QVERIFY(!w->mnuTemplate->isChecked());
    QCOMPARE(w->Label1->text(), str(sid::EnterNewFilename));
    // The text was kept while the box was hidden, so the preview below returns to Trip0001.jpeg.
    QCOMPARE(w->Text3->text(), QStringLiteral("Trip"));
    QVERIFY(w->Text3->isVisibleTo(w.get()));
    QVERIFY(w->Frame3->isEnabled());
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn).first(), QStringLiteral("Trip0001.jpeg"));
    // With the original rules an empty name is refused again.
    w->Text3->clear();
    // Cleared so that the count below covers this click alone: the refusal must be the single box,
    // with no question about renaming before it.
    m_fakes->boxes.shown.clear();
    w->Command3->click();
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text, str(sid::EnterNewNameMessage));
    QCOMPARE(filesIn(m_dir), m_files);
}

// Saves a preset, refuses to overwrite it, reads the file back, then loads and deletes the preset
// from a second window that shares the same folder.
void NameTemplateWindowTest::presetsAreSavedAndChosenAgain()
{
    auto w = makeWindow(m_dir);
    const QString folder = m_tmp->filePath(QStringLiteral("config/presets"));
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        QCOMPARE(d.cboPreset->count(), 0);
        QVERIFY(!QFileInfo::exists(folder));
        d.txtTemplate->clear();
        QTest::keyClicks(d.txtTemplate, "{taken}_{counter:width=4}{ext}");
        d.cboCase->setCurrentIndex(1);
        d.cboCaseIn->setCurrentIndex(1);
        d.cboOrder->setCurrentIndex(4);
        d.cboPreset->setEditText(QStringLiteral("Holiday"));
        d.cmdSavePreset->click();
        QCOMPARE(d.cboPreset->count(), 1);
        QCOMPARE(d.cboPreset->itemText(0), QStringLiteral("Holiday"));
        // Saved again under the same name: asked first, No keeps the file.
        QTest::keyClicks(d.txtTemplate, "x");
        // The template now ends in x. After No the file must still hold the text without it, which
        // is checked below from the disk.
        m_fakes->boxes.answers = {MsgAnswer::No};
        d.cmdSavePreset->click();
        QCOMPARE(m_fakes->boxes.shown.last().text, str(sid::ReplacePresetQuestion).arg(QStringLiteral("Holiday")));
    });
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"Holiday.json"});
    // Reads the file without the window, which ties the row numbers chosen above to their values:
    // case 1 is Lower, part 1 is Extension and order 4 is ByTaken.
    const RecipeText saved = recipeFromText(filesIn(folder).value(QStringLiteral("Holiday.json")));
    QVERIFY(saved.recipe);
    QCOMPARE(saved.recipe->nameTemplate, QStringLiteral("{taken}_{counter:width=4}{ext}"));
    QCOMPARE(saved.recipe->letterCase, LetterCase::Lower);
    QCOMPARE(saved.recipe->caseIn, NamePart::Extension);
    QCOMPARE(saved.recipe->order, NumberingOrder::ByTaken);

    // Another window, another time: chosen again, every field as saved.
    auto again = makeWindow(m_dir);
    withTemplateWindow(*again, [&](frmNameTemplate &d) {
        QCOMPARE(d.txtTemplate->text(), QString());
        QCOMPARE(d.cboPreset->count(), 1);
        d.cboPreset->setCurrentIndex(0);
        // Setting the index from code does not emit activated, which Qt keeps for a choice made by
        // the user, so the test emits it.
        emit d.cboPreset->activated(0);
        QCOMPARE(d.txtTemplate->text(), QStringLiteral("{taken}_{counter:width=4}{ext}"));
        QCOMPARE(d.cboCase->currentIndex(), 1);
        QCOMPARE(d.cboCaseIn->currentIndex(), 1);
        QCOMPARE(d.cboOrder->currentIndex(), 4);
        d.cmdUse->click();
    });
    QVERIFY(again->nameTemplate());
    // The order stored in the preset also reaches the rename window's own menu.
    QVERIFY(again->mnuOrderByTaken->isChecked());

    withTemplateWindow(*again, [&](frmNameTemplate &d) {
        d.cboPreset->setCurrentIndex(0);
        m_fakes->boxes.answers = {MsgAnswer::Yes};
        d.cmdDeletePreset->click();
        QCOMPARE(d.cboPreset->count(), 0);
    });
    QVERIFY(QDir(folder).isEmpty());
}

void NameTemplateWindowTest::aDamagedPresetIsReportedAndLeftAsItIs()
{
    const QString folder = m_tmp->filePath(QStringLiteral("config/presets"));
    QVERIFY(QDir().mkpath(folder));
    // Cutting the text after 30 bytes leaves JSON that does not end, so it cannot be read as a
    // recipe.
    const QByteArray damaged = NameRecipe{}.toText().left(30);
    // Well-formed but with a higher version number, so it has to be reported as newer and not as
    // damaged.
    const QByteArray newer(R"({"format":"quillmark-rename-recipe","version":9})");
    QVERIFY(test::writeFile(folder + QStringLiteral("/Old.json"), damaged));
    QVERIFY(test::writeFile(folder + QStringLiteral("/Next.json"), newer));
    auto w = makeWindow(m_dir);
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        QCOMPARE(d.cboPreset->count(), 2);
        // Presets that cannot be read are still listed, by name and each with its own mark: Next
        // is row 0 and Old is row 1.
        QCOMPARE(d.cboPreset->itemText(0), str(sid::PresetNewerInList).arg(QStringLiteral("Next")));
        QCOMPARE(d.cboPreset->itemText(1), str(sid::PresetDamagedInList).arg(QStringLiteral("Old")));
        d.txtTemplate->setText(QStringLiteral("{name}"));
        emit d.cboPreset->activated(1);
        QVERIFY(m_fakes->boxes.shown.last().text.startsWith(
            str(sid::PresetDamaged).arg(folder + QStringLiteral("/Old.json"), QString())));
        // Choosing a preset that cannot be read must not disturb what is already in the template
        // box.
        QCOMPARE(d.txtTemplate->text(), QStringLiteral("{name}"));
        // Saving over it is refused, whatever the answer would be.
        d.cboPreset->setEditText(QStringLiteral("Old"));
        // A Yes is ready in case the window asks whether to replace the file. The box that appears
        // has to be the refusal naming the file, and the file comparison at the end shows that
        // nothing was written.
        m_fakes->boxes.answers = {MsgAnswer::Yes};
        d.cmdSavePreset->click();
        QCOMPARE(m_fakes->boxes.shown.last().title, str(sid::SavePresetTitle));
        QVERIFY(m_fakes->boxes.shown.last().text.contains(folder + QStringLiteral("/Old.json")));
        d.cboPreset->setEditText(QStringLiteral("Next"));
        d.cmdSavePreset->click();
        QCOMPARE(m_fakes->boxes.shown.last().text,
                 str(sid::PresetNewer).arg(folder + QStringLiteral("/Next.json")).arg(9));
    });
    QCOMPARE(filesIn(folder), (Files{{"Old.json", damaged}, {"Next.json", newer}}));
}

// FAT ignores letter case when it looks up a name, so img_0001.jpg already seems to exist: it is
// the file being renamed.
void NameTemplateWindowTest::caseOnlyRenameOnFat()
{
    test::FatMount fat;
    // Skipped, with the reason, where no FAT volume can be mounted.
    if (!fat.mounted())
        QSKIP(qPrintable(fat.why()));
    const Files before{{"IMG_0001.JPG", test::jpegTakenAt("2021:02:28 08:30:00")}, {"Notes.TXT", "notes"}};
    QVERIFY(test::makeTree(fat.path(), before.keys(), [&](const QString &n) { return before.value(n); }));
    auto w = makeWindow(fat.path());
    w->File1->highlightAll();
    w->SelectFiles();
    w->mnuPreview->trigger();
    withTemplateWindow(*w, [&](frmNameTemplate &d) {
        d.cboCase->setCurrentIndex(1); // lower case, name and extension
        d.cmdUse->click();
    });
    frmNewNames *preview = w->preview();
    QCOMPARE(column(preview, NewNamesModel::NewNameColumn), (QStringList{"img_0001.jpg", "notes.txt"}));
    // The check must not take a file for a conflict with itself when nothing but its letters
    // change.
    QCOMPARE(preview->model()->problemCount(), 0);
    m_fakes->boxes.answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    w->Command3->click();
    QCOMPARE(m_fakes->boxes.shown.last().title, QStringLiteral("Stop"));
    // The directory lists the new letters, each file with its content.
    QCOMPARE(filesIn(fat.path()), (Files{{"img_0001.jpg", before.value("IMG_0001.JPG")}, {"notes.txt", "notes"}}));
}

QTEST_MAIN(NameTemplateWindowTest)
#include "tst_window_name_template.moc"
