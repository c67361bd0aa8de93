/*
 * Drives the rename engine against in-memory fakes and checks the requested names, the boxes
 * shown, the order of host calls and what is left of the selection. A test fills the selection,
 * calls the engine once and then reads what the fakes recorded: the rename requests, the surviving
 * paths and one log shared by host calls and boxes. The tables of rows fix how a name is put
 * together, how indexes are padded and where a run stops. The remaining tests cover the ways a run
 * can end: refused, failed, cancelled or completed. No real file is touched, so the paths are
 * plain strings.
 */
#include "fake_file_renamer.h"
#include "fake_rename_host.h"
#include "fake_rename_questions.h"

#include "renamer/rename_engine.h"
#include "resources/strings.h"

#include <QTest>

using qm::IndexScheme;
using qm::MsgAnswer;
using qm::MsgButtons;
using qm::MsgIcon;
using qm::RenameSettings;
using qm::SelectionList;

// QTest columns carry their values as metatypes, and addColumn and QFETCH are used with this enum.
// The macro has to stand at global scope, ahead of the first such use.
Q_DECLARE_METATYPE(qm::IndexScheme)

namespace {

const QString kDir = QStringLiteral("/data/photos");
// Lines within a message are parted by a lone carriage return; reportRenameError also checks that
// no line feed appears.
const QChar kCr = QChar(13);

// Spelled out here instead of being read through qm::str, so that initTestCase can compare the
// string table with a fixed text.
const QString kEnterNameText = QStringLiteral(
    "Please Enter New Filename for your selected files or write * to leave filenames as they are");
const QString kFileExistsText = QStringLiteral(
    "File exist... If you tried to rename several files at once only the first file was renamed. "
    "Please don't use the symbol * in the field ENTER NEW FILENAME. Instead use a NEW name.");

// Name, start text and extension are all strings, so swapping two of them still compiles; keep to
// this order: name, scheme, start text, keep, extension.
RenameSettings makeSettings(const QString &newName, IndexScheme scheme, const QString &startText,
                            bool keep, const QString &newExtension)
{
    RenameSettings s;
    s.NewName = newName;
    s.Scheme = scheme;
    s.StartText = startText;
    s.KeepExtension = keep;
    s.NewExtension = newExtension;
    return s;
}

// One engine with its fakes around one selection.
struct Run
{
    // Members are constructed in the order they are declared, and later ones take earlier ones:
    // the host points at the selection, the boxes write to the host's log, the questions use the
    // boxes and the engine uses host, questions and renamer. Moving one above something it depends
    // on would hand over an object not yet constructed.
    SelectionList selection;
    qm::test::FakeRenameHost host{&selection};
    // Boxes log into the host's own list, so a test can compare a single sequence and see whether
    // a box came before or after a host call.
    qm::test::LoggingMessageBoxes boxes{host.log};
    qm::test::FakeFileRenamer renamer;
    qm::RenameQuestionBoxes questions{boxes, qm::test::testExecutableName()};
    // Built with neither a directory probe nor a journal, so a name already taken comes to light
    // only when the rename itself fails with 58.
    qm::RenameEngine engine{host, questions, renamer};

    // QVERIFY expands to a return without a value, so this function has to return void.
    void select(const QString &directory, const QStringList &names)
    {
        for (const QString &name : names) {
            QVERIFY(selection.append(directory, name));
            // The fake's idea of the disk. The key is joined with a separator even if the
            // directory ends in one, so "/" and "a.txt" give "//a.txt". Tests remove a key again
            // to make a selected file vanish.
            renamer.existing.insert(directory + QLatin1Char('/') + name);
        }
    }
    // Lists what was asked of the renamer, in order, including a request that then failed. A
    // request in another directory is given with its whole path, so it can't pass for an expected
    // leaf.
    QStringList newLeaves(const QString &directory) const
    {
        QStringList out;
        for (const auto &r : renamer.requests)
            out << (r.directory == directory ? r.to : r.directory + QLatin1Char('/') + r.to);
        return out;
    }
};

// The pattern "f%1.txt" with a count of 3 gives f1.txt, f2.txt, f3.txt; a count of 0 gives an
// empty list, which one numbering row relies on.
QStringList numbered(const QString &pattern, int count)
{
    QStringList out;
    for (int k = 1; k <= count; ++k)
        out << pattern.arg(k);
    return out;
}

} // namespace

// QtTest runs the private slots; a slot X with a partner X_data runs once for each row the partner
// adds. A test builds its own Run, so no selection, log or fake disk carries over from one row to
// the next.
class TestRenameEngine : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void newNames_data();
    void newNames();
    void fixedSchemeIndexes_data();
    void fixedSchemeIndexes();
    void ownStartIndexes_data();
    void ownStartIndexes();
    void numberingFailures_data();
    void numberingFailures();

    void refusedName();
    void blankNameIsUsed();
    void cancelled();
    void completed();
    void emptySelectionCompletes();
    void renameFailure_data();
    void renameFailure();
    void sameTargetTwiceStopsAtTheSecond();
    void targetIsLaterEntrysOldName();
    void reportRenameError_data();
    void reportRenameError();
    void endsAsTypedValues_data();
    void endsAsTypedValues();
};

void TestRenameEngine::initTestCase()
{
    // The language is set for the whole program, and the message texts compared below are the
    // English ones. QtTest calls initTestCase first and runs no test function if it fails.
    qm::setProgramLanguage(qm::Language::English);
    QCOMPARE(qm::str(197), kEnterNameText);
    QCOMPARE(qm::str(196), kFileExistsText);
}

// A name is cut at its first dot. The part before it gives way to the new name plus index, or
// stays when the new name is "*"; the part after it is kept or replaced by the new extension.
void TestRenameEngine::newNames_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<IndexScheme>("scheme");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("newExtension");
    QTest::addColumn<QStringList>("expected");

    // One dot, two dots and no dot: the three shapes that the cut at the first dot treats
    // differently.
    const QStringList example{"beach.jpg", "Sun.Set.JPG", "README"};
    // "Sun.Set.JPG" is cut into "Sun" and "Set.JPG", giving Holiday0002.Set.JPG. "README" has no
    // dot, so the whole name counts as the part to keep and follows the index: Holiday0003.README.
    QTest::newRow("Holiday, 0001, keep") << kDir << example << "Holiday" << IndexScheme::Index0001
        << "" << true << "" << QStringList{"Holiday0001.jpg", "Holiday0002.Set.JPG", "Holiday0003.README"};
    QTest::newRow("Holiday, 01, png") << kDir << example << "Holiday" << IndexScheme::Index01
        << "" << false << "png" << QStringList{"Holiday01.png", "Holiday02.png", "Holiday03.png"};
    // With "*" no index is added. "README" has nothing before a dot to keep, so only the extension
    // is left: "png", without a dot.
    QTest::newRow("star, png") << kDir << example << "*" << IndexScheme::Index0001
        << "" << false << "png" << QStringList{"beach.png", "Sun.png", "png"};
    QTest::newRow("Trip, own 0098, keep") << kDir << example << "Trip" << IndexScheme::OwnStart
        << "0098" << true << "" << QStringList{"Trip0098.jpg", "Trip0099.Set.JPG", "Trip0100.README"};
    QTest::newRow("Trip, own 0009, keep") << kDir << example << "Trip" << IndexScheme::OwnStart
        << "0009" << true << "" << QStringList{"Trip0009.jpg", "Trip0010.Set.JPG", "Trip0011.README"};
    QTest::newRow("Trip, own 7, keep") << kDir << example << "Trip" << IndexScheme::OwnStart
        << "7" << true << "" << QStringList{"Trip7.jpg", "Trip8.Set.JPG", "Trip9.README"};

    // The extension "png" is ignored because keep is set. Old and new name are equal here, yet a
    // request is still expected for every file and the run must complete.
    QTest::newRow("star, keep: unchanged") << kDir << QStringList{"a.b.c", "README", ".profile"}
        << "*" << IndexScheme::Index001 << "" << true << "png"
        << QStringList{"a.b.c", "README", ".profile"};
    // ".profile" has an empty part before its dot, and the dot itself stays, giving ".png";
    // "README" has no dot and becomes plain "png".
    QTest::newRow("star, new extension after first dot") << kDir
        << QStringList{"photo.old.jpg", "README", ".profile"} << "*" << IndexScheme::Index0001
        << "" << false << "png" << QStringList{"photo.png", "png", ".png"};
    QTest::newRow("keep everything after first dot") << kDir << QStringList{"a.b.c", "README"}
        << "x" << IndexScheme::Index0001 << "" << true << "png"
        << QStringList{"x0001.b.c", "x0002.README"};
    // The dot after the index is written even if nothing follows it.
    QTest::newRow("empty new extension ends in a dot") << kDir << QStringList{"a.txt", "b"}
        << "x" << IndexScheme::Index0001 << "" << false << "" << QStringList{"x0001.", "x0002."};
    QTest::newRow("leading-dot name keeps tail") << kDir << QStringList{".profile"}
        << "x" << IndexScheme::Index01 << "" << true << "" << QStringList{"x01.profile"};
    // Blanks around the name and inside the extension are part of the result; nothing is trimmed.
    QTest::newRow("name joined untrimmed") << kDir << QStringList{"a.txt"}
        << " my trip " << IndexScheme::Index01 << "" << false << " j p g "
        << QStringList{" my trip 01. j p g "};
    // The start text doesn't show in the names, but it still has to be a valid number:
    // numberingFailures expects "*" with an empty start to fail.
    QTest::newRow("star with own start ignores index") << kDir << QStringList{"a.txt", "b.txt"}
        << "*" << IndexScheme::OwnStart << "5" << false << "md" << QStringList{"a.md", "b.md"};
    // The engine is to pass the directory on untouched and give the new name as a bare leaf, so a
    // trailing separator must not change the result.
    QTest::newRow("root directory doubles the separator") << "/" << QStringList{"a.txt"}
        << "x" << IndexScheme::Index0001 << "" << true << "" << QStringList{"x0001.txt"};
    QTest::newRow("directory ending in separator") << "/data/" << QStringList{"a.txt"}
        << "x" << IndexScheme::Index0001 << "" << true << "" << QStringList{"x0001.txt"};
}

void TestRenameEngine::newNames()
{
    QFETCH(QString, directory);
    QFETCH(QStringList, names);
    QFETCH(QString, newName);
    QFETCH(IndexScheme, scheme);
    QFETCH(QString, startText);
    QFETCH(bool, keep);
    QFETCH(QString, newExtension);
    QFETCH(QStringList, expected);

    Run run;
    run.select(directory, names);
    run.engine.RenameSelection(run.selection, makeSettings(newName, scheme, startText, keep, newExtension));

    // Compared first because a failed QCOMPARE leaves the function, which keeps the at(i) calls
    // below within range.
    QCOMPARE(run.renamer.requests.size(), names.size());
    for (int i = 0; i < names.size(); ++i) {
        // The directory as the browser gave it, ending in a separator or not,
        // and the two names within it.
        QCOMPARE(run.renamer.requests.at(i), (qm::test::RenameRequest{directory, names.at(i), expected.at(i)}));
    }
    // The confirmation and the final report. No answer is scripted, and the fake then lets the run
    // go on.
    QCOMPARE(run.boxes.shown.size(), 2);
    QCOMPARE(run.boxes.shown.last().text, QStringLiteral("Renaiming Complete"));
    QVERIFY(run.selection.isEmpty());
}

void TestRenameEngine::fixedSchemeIndexes_data()
{
    QTest::addColumn<IndexScheme>("scheme");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("width");  // digits the zero prefix pads to

    // The first three rows count past what the width can hold (1000 in three digits, 12000 in
    // four, 150 in two); the last stays within it.
    QTest::newRow("001 with 1000 entries") << IndexScheme::Index001 << 1000 << 3;
    QTest::newRow("0001 with 12000 entries") << IndexScheme::Index0001 << 12000 << 4;
    QTest::newRow("01 with 150 entries") << IndexScheme::Index01 << 150 << 2;
    QTest::newRow("0001 with 10 entries") << IndexScheme::Index0001 << 10 << 4;
}

void TestRenameEngine::fixedSchemeIndexes()
{
    QFETCH(IndexScheme, scheme);
    QFETCH(int, count);
    QFETCH(int, width);

    Run run;
    run.select(kDir, numbered(QStringLiteral("f%1.txt"), count));
    run.engine.RenameSelection(run.selection, makeSettings("n", scheme, "", false, "x"));

    const QStringList leaves = run.newLeaves(kDir);
    QCOMPARE(leaves.size(), count);
    for (int k = 1; k <= count; ++k) {
        // Padded up to the width, longer numbers are never cut.
        const QString expected = QStringLiteral("n%1.x").arg(k, width, 10, QLatin1Char('0'));
        // Compared by hand to name the first entry that differs, which helps in a list of
        // thousands.
        if (leaves.at(k - 1) != expected)
            QFAIL(qPrintable(QStringLiteral("entry %1: %2, expected %3").arg(k).arg(leaves.at(k - 1), expected)));
    }
    // Written-out values check the computed expectation itself, where the width changes from two
    // zeros to one, to none, and then grows to four digits.
    if (scheme == IndexScheme::Index001 && count == 1000) {
        QCOMPARE(leaves.at(0), QStringLiteral("n001.x"));
        QCOMPARE(leaves.at(9), QStringLiteral("n010.x"));
        QCOMPARE(leaves.at(99), QStringLiteral("n100.x"));
        QCOMPARE(leaves.at(998), QStringLiteral("n999.x"));
        QCOMPARE(leaves.at(999), QStringLiteral("n1000.x"));
    }
}

// The length of the start text, blanks and signs included, sets the width, and only widths 2, 3
// and 4 pad. The zeros depend on the number's value, not on how many characters it prints as,
// which is why negative numbers look odd below.
void TestRenameEngine::ownStartIndexes_data()
{
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QStringList>("indexes");

    QTest::newRow("0009") << "0009" << QStringList{"0009", "0010", "0011"};
    QTest::newRow("0098") << "0098" << QStringList{"0098", "0099", "0100"};
    QTest::newRow("099") << "099" << QStringList{"099", "100"};
    QTest::newRow("5") << "5" << QStringList{"5", "6", "7"};
    // At width 2 only 1 to 9 get a zero in front, so 0 itself stays a single "0"; at width 4 it
    // becomes "0000", as the next row shows.
    QTest::newRow("00 keeps the prefix for zero") << "00"
        << QStringList{"0", "01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11"};
    QTest::newRow("0000") << "0000" << QStringList{"0000", "0001", "0002"};
    // Also width 2: the negative numbers and 0 get no zero, and padding starts at 1.
    QTest::newRow("-5 with width 2") << "-5"
        << QStringList{"-5", "-4", "-3", "-2", "-1", "0", "01", "02"};
    // Four characters, so a value below 10 gets three zeros, and a negative one counts as below
    // 10: -5 becomes "000-5".
    QTest::newRow("-005 with width 4") << "-005"
        << QStringList{"000-5", "000-4", "000-3", "000-2", "000-1", "0000", "0001"};
    QTest::newRow("-05 with width 3") << "-05" << QStringList{"00-5", "00-4"};
    // -10 is below 10 as well, so it gets the same two zeros as -9 and comes out longer than the
    // width.
    QTest::newRow("-10 with width 3") << "-10" << QStringList{"00-10", "00-9"};
    // The blank makes the text two characters long, so 7 is written "07".
    QTest::newRow("blank counts in width") << " 7" << QStringList{"07", "08", "09", "10"};
    // Three characters with the sign, so 12 gets one zero; the sign itself is not repeated.
    QTest::newRow("sign counts in width") << "+12" << QStringList{"012", "013"};
    QTest::newRow("09 with width 2") << "09" << QStringList{"09", "10", "11"};
    QTest::newRow("9998 grows past four digits") << "9998" << QStringList{"9998", "9999", "10000", "10001"};
    QTest::newRow("width 5 never pads") << "00001" << QStringList{"1", "2"};
    QTest::newRow("width 1 never pads") << "0" << QStringList{"0", "1", "2"};
    // 32767 is the highest index allowed. One more file would fail the run, as the overflow rows
    // of numberingFailures show.
    QTest::newRow("last number") << "32766" << QStringList{"32766", "32767"};
    QTest::newRow("smallest start") << "-32768" << QStringList{"-32768", "-32767"};
}

void TestRenameEngine::ownStartIndexes()
{
    QFETCH(QString, startText);
    QFETCH(QStringList, indexes);

    Run run;
    // The number of expected indexes decides how many files are selected, so a longer row also
    // numbers further.
    run.select(kDir, numbered(QStringLiteral("f%1.txt"), indexes.size()));
    run.engine.RenameSelection(run.selection, makeSettings("T", IndexScheme::OwnStart, startText, true, ""));

    QStringList expected;
    for (const QString &index : indexes)
        expected << QStringLiteral("T") + index + QStringLiteral(".txt");
    QCOMPARE(run.newLeaves(kDir), expected);
}

void TestRenameEngine::numberingFailures_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    const QString mismatch = QStringLiteral("Error Number = 13") + kCr
        + QStringLiteral("Error description = Type mismatch");
    const QString overflow = QStringLiteral("Error Number = 6") + kCr
        + QStringLiteral("Error description = Overflow");
    QTest::newRow("empty start") << "Trip" << "" << 3 << mismatch << "Error 13";
    // The start text is read even though "*" has no use for the index.
    QTest::newRow("empty start with star") << "*" << "" << 3 << mismatch << "Error 13";
    // The start text is read before any entry is looked at, so it fails with nothing selected too.
    QTest::newRow("empty start, empty selection") << "Trip" << "" << 0 << mismatch << "Error 13";
    QTest::newRow("not a number") << "Trip" << "1.5" << 2 << mismatch << "Error 13";
    QTest::newRow("second number passes 32767") << "Trip" << "32767" << 2 << overflow << "Error 6";
    // 32760 to 32767 are eight numbers; the ninth file would need 32768.
    QTest::newRow("ninth number passes 32767") << "Trip" << "32760" << 9 << overflow << "Error 6";
    QTest::newRow("start beyond range") << "Trip" << "99999" << 1 << overflow << "Error 6";
}

void TestRenameEngine::numberingFailures()
{
    QFETCH(QString, newName);
    QFETCH(QString, startText);
    QFETCH(int, count);
    QFETCH(QString, message);
    QFETCH(QString, title);

    Run run;
    run.select(kDir, numbered(QStringLiteral("f%1.txt"), count));
    run.engine.RenameSelection(run.selection, makeSettings(newName, IndexScheme::OwnStart, startText, true, ""));

    // Fails before the confirmation: one box, nothing renamed.
    QCOMPARE(run.boxes.shown.size(), 1);
    QCOMPARE(run.boxes.shown.at(0).text, message);
    QCOMPARE(run.boxes.shown.at(0).title, title);
    QCOMPARE(run.boxes.shown.at(0).icon, MsgIcon::Critical);
    QCOMPARE(run.boxes.shown.at(0).buttons, MsgButtons::Ok);
    QVERIFY(run.renamer.requests.isEmpty());
    // A numbering failure empties the selection, unlike a refused name, which keeps it.
    QVERIFY(run.selection.isEmpty());
    // The second wait is still open when the box appears; the closing restore ends it, so waits
    // and restores balance.
    const QStringList expectedLog{"wait", "restore", "wait", "box:" + title,
                                  "clear", "refresh", "focus", "restore"};
    QCOMPARE(run.host.log, expectedLog);
}

// An empty new name is turned down before any work starts: the log holds no wait, only the box and
// the return of the focus.
void TestRenameEngine::refusedName()
{
    Run run;
    run.select(kDir, {"a.txt", "b.txt"});
    run.engine.RenameSelection(run.selection, makeSettings("", IndexScheme::Index0001, "", true, ""));

    QCOMPARE(run.boxes.shown.size(), 1);
    QCOMPARE(run.boxes.shown.at(0).text, kEnterNameText);
    QCOMPARE(run.boxes.shown.at(0).title, QStringLiteral("quillmark-test"));
    QCOMPARE(run.boxes.shown.at(0).icon, MsgIcon::Information);
    QCOMPARE(run.boxes.shown.at(0).buttons, MsgButtons::Ok);
    QCOMPARE(run.host.log, QStringList({"box:quillmark-test", "focus"}));
    QVERIFY(run.renamer.requests.isEmpty());
    // The selection is kept as it was, without derived columns.
    QCOMPARE(run.selection.size(), 2);
    QCOMPARE(run.selection.at(1).FileName, QStringLiteral("b.txt"));
    QVERIFY(run.selection.at(0).OldPath.isEmpty());
    QVERIFY(run.selection.at(0).IndexText.isEmpty());
}

// Only the empty string is refused. Three blanks count as a name and end up in front of the index.
void TestRenameEngine::blankNameIsUsed()
{
    Run run;
    run.select(kDir, {"a.txt"});
    run.engine.RenameSelection(run.selection, makeSettings("   ", IndexScheme::Index01, "", true, ""));
    QCOMPARE(run.newLeaves(kDir), QStringList{"   01.txt"});
}

void TestRenameEngine::cancelled()
{
    Run run;
    run.select(kDir, {"a.txt", "b.txt"});
    run.boxes.answers = {MsgAnswer::Cancel};
    run.engine.RenameSelection(run.selection, makeSettings("x", IndexScheme::Index0001, "", true, ""));

    QCOMPARE(run.boxes.shown.size(), 1);
    QCOMPARE(run.boxes.shown.at(0).text, QStringLiteral("Rename the selected file(s)?"));
    QCOMPARE(run.boxes.shown.at(0).title, QStringLiteral("Rename?"));
    QCOMPARE(run.boxes.shown.at(0).icon, MsgIcon::Question);
    QCOMPARE(run.boxes.shown.at(0).buttons, MsgButtons::OkCancel);
    QVERIFY(run.renamer.requests.isEmpty());
    // The batch may be opened only after the user has confirmed.
    QCOMPARE(run.renamer.batchesBegun, 0);
    QVERIFY(run.selection.isEmpty());
    // Cancelling still empties the selection, but asks for neither refresh nor focus. Both waits
    // are closed before the question appears.
    QCOMPARE(run.host.log, QStringList({"wait", "restore", "wait", "restore", "box:Rename?", "clear"}));
}

void TestRenameEngine::completed()
{
    Run run;
    run.select(kDir, {"a.txt", "b.txt"});
    run.engine.RenameSelection(run.selection, makeSettings("x", IndexScheme::Index0001, "", true, ""));

    QCOMPARE(run.boxes.shown.size(), 2);
    QCOMPARE(run.boxes.shown.at(1).text, QStringLiteral("Renaiming Complete"));
    QCOMPARE(run.boxes.shown.at(1).title, QStringLiteral("Stop"));
    QCOMPARE(run.boxes.shown.at(1).icon, MsgIcon::Information);
    QCOMPARE(run.boxes.shown.at(1).buttons, MsgButtons::Ok);
    QCOMPARE(run.renamer.requests.size(), 2);
    QVERIFY(run.selection.isEmpty());
    // The third wait covers the renaming and is closed before the final box. On success the
    // refresh comes before the clear; after an error it is the other way round.
    QCOMPARE(run.host.log, QStringList({"wait", "restore", "wait", "restore", "box:Rename?",
                                        "wait", "restore", "box:Stop", "refresh", "clear"}));
    // The old paths must be gone as well as the new ones present.
    QCOMPARE(run.renamer.existing,
             QSet<QString>({kDir + "/x0001.txt", kDir + "/x0002.txt"}));
    QCOMPARE(run.renamer.batchesBegun, 1);
    QCOMPARE(run.renamer.batchesEnded, 1);
    QCOMPARE(run.renamer.requestsOutsideBatch, 0);
}

// An empty selection is no error: the user is still asked, and the run reports completion without
// a single request.
void TestRenameEngine::emptySelectionCompletes()
{
    Run run;
    run.engine.RenameSelection(run.selection, makeSettings("x", IndexScheme::Index0001, "", true, ""));
    QCOMPARE(run.boxes.shown.size(), 2);
    QCOMPARE(run.boxes.shown.at(0).title, QStringLiteral("Rename?"));
    QCOMPARE(run.boxes.shown.at(1).text, QStringLiteral("Renaiming Complete"));
    QVERIFY(run.renamer.requests.isEmpty());
}

// The failing request is counted and none follows it: with b.txt gone, a.txt and b.txt are
// requested and c.txt is not.
void TestRenameEngine::renameFailure_data()
{
    QTest::addColumn<QStringList>("missing");  // selected, then gone
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    QTest::newRow("second file gone") << QStringList{"b.txt"} << 2
        << QStringLiteral("Error Number = 53") + kCr + QStringLiteral("Error description = File not found")
        << "Error 53";
    QTest::newRow("first file gone") << QStringList{"a.txt"} << 1
        << QStringLiteral("Error Number = 53") + kCr + QStringLiteral("Error description = File not found")
        << "Error 53";
}

void TestRenameEngine::renameFailure()
{
    QFETCH(QStringList, missing);
    QFETCH(int, requests);
    QFETCH(QString, message);
    QFETCH(QString, title);

    Run run;
    run.select(kDir, {"a.txt", "b.txt", "c.txt"});
    for (const QString &name : missing)
        run.renamer.existing.remove(kDir + "/" + name);
    run.engine.RenameSelection(run.selection, makeSettings("x", IndexScheme::Index0001, "", true, ""));

    QCOMPARE(run.renamer.requests.size(), requests);
    QCOMPARE(run.boxes.shown.size(), 2);
    QCOMPARE(run.boxes.shown.at(1).text, message);
    QCOMPARE(run.boxes.shown.at(1).title, title);
    QCOMPARE(run.boxes.shown.at(1).icon, MsgIcon::Critical);
    QCOMPARE(run.boxes.shown.at(1).buttons, MsgButtons::Ok);
    QVERIFY(run.selection.isEmpty());
    // The wait opened for the renaming stays open while the error is shown; only the last entry
    // closes it.
    QCOMPARE(run.host.log, QStringList({"wait", "restore", "wait", "restore", "box:Rename?",
                                        "wait", "box:" + title, "clear", "refresh", "focus",
                                        "restore"}));
    QCOMPARE(run.host.waitDepth, 0);
    // The batch is closed before the error is shown.
    QCOMPARE(run.renamer.batchesBegun, 1);
    QCOMPARE(run.renamer.batchesEnded, 1);
    QCOMPARE(run.renamer.requestsOutsideBatch, 0);
}

void TestRenameEngine::sameTargetTwiceStopsAtTheSecond()
{
    Run run;
    run.select(kDir, {"a.txt", "a.jpg", "c.txt"});
    // "*" with the extension png turns both a.txt and a.jpg into a.png, so the second request
    // finds the name taken.
    run.engine.RenameSelection(run.selection, makeSettings("*", IndexScheme::Index0001, "", false, "png"));

    QCOMPARE(run.renamer.requests.size(), 2);
    // What was renamed before the error stays renamed: a.png is there, while a.jpg and c.txt keep
    // their names.
    QCOMPARE(run.renamer.existing,
             QSet<QString>({kDir + "/a.png", kDir + "/a.jpg", kDir + "/c.txt"}));
    QCOMPARE(run.boxes.shown.last().text, QStringLiteral("Error 58") + kCr + kFileExistsText);
    QCOMPARE(run.boxes.shown.last().title, QStringLiteral("Error 58"));
    QVERIFY(run.selection.isEmpty());
}

// a.txt is to become x0001.txt, a name the second entry would have given up on its own turn by
// moving to x0002.txt.
void TestRenameEngine::targetIsLaterEntrysOldName()
{
    Run run;
    run.select(kDir, {"a.txt", "x0001.txt"});
    run.engine.RenameSelection(run.selection, makeSettings("x", IndexScheme::Index0001, "", true, ""));

    // No reordering: the first rename meets the later entry's file.
    QCOMPARE(run.renamer.requests.size(), 1);
    QCOMPARE(run.renamer.existing, QSet<QString>({kDir + "/a.txt", kDir + "/x0001.txt"}));
    QCOMPARE(run.boxes.shown.last().title, QStringLiteral("Error 58"));
}

void TestRenameEngine::reportRenameError_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("title");

    // For 58 the description passed in is dropped in favour of the fixed text, and the first line
    // lacks the "Number =" wording of the other errors.
    QTest::newRow("58 has its own text") << 58 << "ignored"
        << QStringLiteral("Error 58") + kCr + kFileExistsText << "Error 58";
    QTest::newRow("70") << 70 << "Permission denied"
        << QStringLiteral("Error Number = 70") + kCr + QStringLiteral("Error description = Permission denied")
        << "Error 70";
    QTest::newRow("75 with detail") << 75 << "Path/File access error: No space left on device"
        << QStringLiteral("Error Number = 75") + kCr
               + QStringLiteral("Error description = Path/File access error: No space left on device")
        << "Error 75";
    // The label is written even when there is nothing to put after it.
    QTest::newRow("empty description") << 380 << ""
        << QStringLiteral("Error Number = 380") + kCr + QStringLiteral("Error description = ")
        << "Error 380";
}

void TestRenameEngine::reportRenameError()
{
    QFETCH(int, number);
    QFETCH(QString, description);
    QFETCH(QString, message);
    QFETCH(QString, title);

    Run run;
    run.select(kDir, {"a.txt"});
    // Called directly, without a run before it, so the log ends in a restore that no wait
    // precedes.
    run.engine.ReportRenameError(number, description);

    QCOMPARE(run.boxes.shown.size(), 1);
    QCOMPARE(run.boxes.shown.at(0).text, message);
    // The shown text equals this message by the comparison above, so the check holds for the box
    // too.
    QVERIFY(!message.contains(QChar(10)));
    QCOMPARE(run.boxes.shown.at(0).title, title);
    QCOMPARE(run.boxes.shown.at(0).icon, MsgIcon::Critical);
    QCOMPARE(run.boxes.shown.at(0).buttons, MsgButtons::Ok);
    QCOMPARE(run.host.log, QStringList({"box:" + title, "clear", "refresh", "focus", "restore"}));
    QVERIFY(run.selection.isEmpty());
}

void TestRenameEngine::endsAsTypedValues_data()
{
    QTest::addColumn<RenameSettings>("settings");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<QStringList>("gone");  // selected, then gone
    QTest::addColumn<QStringList>("asked");
    // Stored as int, so the enum needs no metatype of its own and a mismatch prints as a number.
    QTest::addColumn<int>("end");           // RenameOutcome::End
    QTest::addColumn<int>("renamed");
    QTest::addColumn<int>("failedNumber");
    QTest::addColumn<QString>("failedDescription");

    using End = qm::RenameOutcome::End;
    const RenameSettings x = makeSettings("x", IndexScheme::Index0001, "", true, "");
    QTest::newRow("no name") << makeSettings("", IndexScheme::Index0001, "", true, "") << true << QStringList{}
                             << QStringList{"missing"} << int(End::Refused) << 0 << 0 << QString();
    QTest::newRow("numbering fails") << makeSettings("x", IndexScheme::OwnStart, "", true, "") << true
                                     << QStringList{} << QStringList{"failed"} << int(End::Failed) << 0 << 13
                                     << "Type mismatch";
    QTest::newRow("not confirmed") << x << false << QStringList{} << QStringList{"confirm"} << int(End::Cancelled)
                                   << 0 << 0 << QString();
    QTest::newRow("completed") << x << true << QStringList{} << QStringList{"confirm", "completed"}
                               << int(End::Completed) << 3 << 0 << QString();
    // Two files are renamed before c.txt fails. This count leaves out the failing file, whereas
    // the request count in renameFailure includes it.
    QTest::newRow("third file gone") << x << true << QStringList{"c.txt"} << QStringList{"confirm", "failed"}
                                     << int(End::Failed) << 2 << 53 << "File not found";
}

// Each end of a run as a caller without a window meets it: one typed
// report, and the outcome it can turn into an exit status.
void TestRenameEngine::endsAsTypedValues()
{
    QFETCH(RenameSettings, settings);
    QFETCH(bool, confirm);
    QFETCH(QStringList, gone);
    QFETCH(QStringList, asked);
    QFETCH(int, end);
    QFETCH(int, renamed);
    QFETCH(int, failedNumber);
    QFETCH(QString, failedDescription);

    Run run;
    run.select(kDir, {"a.txt", "b.txt", "c.txt"});
    for (const QString &name : gone)
        run.renamer.existing.remove(kDir + "/" + name);
    qm::test::ScriptedQuestions questions;
    questions.confirm = confirm;
    // A second engine over the same host and renamer, with scripted questions in place of the
    // message boxes; the one inside Run stays idle.
    qm::RenameEngine engine{run.host, questions, run.renamer};
    const qm::RenameOutcome outcome = engine.RenameSelection(run.selection, settings);

    QCOMPARE(questions.asked, asked);
    QCOMPARE(int(outcome.end), end);
    QCOMPARE(outcome.renamed, renamed);
    QCOMPARE(outcome.leftOut, 0);
    QCOMPARE(questions.failedNumber, failedNumber);
    QCOMPARE(questions.failedDescription, failedDescription);
    // Set only when the completion was reported; its count must then agree with the returned
    // outcome.
    if (questions.completed)
        QCOMPARE(questions.completed->renamed, renamed);
    QVERIFY(run.boxes.shown.isEmpty());
    // Refusal is the one end that keeps the selection, so the user can correct the name and try
    // again; failed, cancelled and completed runs empty it.
    QCOMPARE(run.selection.isEmpty(), end != int(qm::RenameOutcome::End::Refused));
}

// This main creates a QCoreApplication only, so the tests need no display; the boxes are fakes.
QTEST_GUILESS_MAIN(TestRenameEngine)
#include "tst_rename_engine.moc"
