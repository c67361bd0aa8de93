// The rename recipe: its template tokens, find and replace, letter case,
// the errors it reports with their places, the date formats, and its text
// form.

#include "renamer/civil_time.h"
#include "renamer/name_recipe.h"

#include <QDateTime>
#include <QLocale>
#include <QTest>

#include <ctime>

using namespace qm;

// Lets these enums be stored in a QVariant, which the test tables need for addColumn, newRow and
// QFETCH. The macro must stand at global scope, outside the namespaces, and before the first table
// that uses the type.
Q_DECLARE_METATYPE(qm::NamePart)
Q_DECLARE_METATYPE(qm::LetterCase)
Q_DECLARE_METATYPE(qm::RecipeError::Kind)
Q_DECLARE_METATYPE(qm::RecipeError::Field)

namespace {

// Fields run year, month, day, hour, minute, second, millisecond. The two moments differ in each
// field, so a token that reads the wrong one shows in the result. The afternoon hour and the
// one-digit day, minute and second put padding and AM/PM to work.
const CivilTime kModified{2023, 11, 5, 17, 4, 9, 250};
// A morning on a whole second, so that zero seconds and zero milliseconds are formatted too.
const CivilTime kTaken{2021, 2, 28, 8, 30, 0, 0};

// Builds the entry a recipe renames. Without a taken time the field is a default CivilTime, which
// {taken} answers by using the modified time. The last part of the default directory, "Trip 2021",
// is what {folder} gives.
RecipeEntry entry(const QString &name, bool withTaken = true,
                  const QString &directory = QStringLiteral("/home/ann/Trip 2021"))
{
    // The order is name, directory, modified, taken. The two times have the same type, so swapping
    // them would still compile.
    return RecipeEntry{name, directory, kModified, withTaken ? kTaken : CivilTime{}};
}

// For recipes that must compile. It returns a value, so it cannot use QVERIFY or QCOMPARE, which
// leave a void function; a recipe with errors therefore ends the whole program through qFatal
// instead of failing one row. Use compile() directly where errors are expected.
CompiledRecipe compiled(const NameRecipe &recipe)
{
    // The result holds either errors or a recipe, and the recipe may be read after the error list
    // is found empty.
    RecipeCompilation c = CompiledRecipe::compile(recipe);
    if (!c.errors.isEmpty())
        qFatal("recipe does not compile: kind %d at %d", int(c.errors.first().kind), c.errors.first().position);
    // Returned by value, since the compilation goes away when this function ends.
    return *c.recipe;
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without that ending, which
// Qt Test then runs once per row. The pairing is by name alone, so both must be renamed together.
class TestNameRecipe : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. Month names, day names and AM/PM follow the default
    // locale, so without this the expected texts would depend on the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void templates_data();
    void templates();
    void findAndReplace_data();
    void findAndReplace();
    void letterCase_data();
    void letterCase();
    void errors_data();
    void errors();
    void dateFormatsAgreeWithQt_data();
    void dateFormatsAgreeWithQt();
    void dateFormatNamesFollowTheLocale();
    void civilTimeChecksItsFields();
    void localClockAgreesWithQt_data();
    void localClockAgreesWithQt();
    void needsOnlyWhatTheTemplateUses();
    void textFormKeepsEveryField();
    void textFormProblems_data();
    void textFormProblems();
    void folderAndExtensionSplits_data();
    void folderAndExtensionSplits();
};

// The position counts from 0, and a counter's value is start + position * step, with start and
// step both 1 by default. With start=10, step=5 and position 2 it is 20, which width=4 pads to
// "0020".
void TestNameRecipe::templates_data()
{
    QTest::addColumn<QString>("nameTemplate");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("withTaken");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("expected");

    // An empty template stands for the old name with its extension, so a recipe may do nothing but
    // find and replace or change case.
    QTest::newRow("empty is the old name") << ""
                                           << "IMG_0001.JPG" << true << 0 << "IMG_0001.JPG";
    // The split is at the last dot: {name} is "a.b" and {ext} is ".c", so the two together give
    // the old name back.
    QTest::newRow("name and ext") << "{name}{ext}"
                                  << "a.b.c" << true << 0 << "a.b.c";
    QTest::newRow("ext has its dot") << "x{ext}"
                                     << "photo.jpeg" << true << 0 << "x.jpeg";
    QTest::newRow("no ext") << "{name}-{ext}!"
                            << "README" << true << 0 << "README-!";
    // A dot at the very start begins no extension, so all of ".profile" is the name and {ext} is
    // empty.
    QTest::newRow("hidden file has no ext") << "[{name}][{ext}]"
                                            << ".profile" << true << 0 << "[.profile][]";
    QTest::newRow("folder") << "{folder}_{name}{ext}"
                            << "a.jpg" << true << 0 << "Trip 2021_a.jpg";
    QTest::newRow("counter default") << "{counter}"
                                     << "a" << true << 4 << "5";
    QTest::newRow("counter width") << "p{counter:width=3}{ext}"
                                   << "a.png" << true << 0 << "p001.png";
    QTest::newRow("counter start step") << "{counter:start=10,step=5,width=4}"
                                        << "a" << true << 2 << "0020";
    // Spaces around option names and values are ignored. The value is 1 + 3 * -1 = -2, and the
    // width counts digits without the sign, hence "-02" and not "-2".
    QTest::newRow("counter spaces") << "{counter: width = 2 , step=-1}"
                                    << "a" << true << 3 << "-02";
    QTest::newRow("counter negative padded") << "{counter:start=-5,width=3}"
                                             << "a" << true << 0 << "-005";
    // The width is a minimum: 1 + 99 = 100 has three digits and is not cut to two.
    QTest::newRow("counter outgrows width") << "{counter:width=2}"
                                            << "a" << true << 99 << "100";
    QTest::newRow("taken default") << "{taken}{ext}"
                                   << "a.jpg" << true << 0 << "2021-02-28.jpg";
    // The entry has no taken time here, so the modified date takes its place and the token does
    // not come out empty.
    QTest::newRow("taken falls back to modified") << "{taken}"
                                                  << "a.txt" << false << 0 << "2023-11-05";
    QTest::newRow("modified with time") << "{modified:yyyyMMdd-HHmmss}"
                                        << "a" << true << 0 << "20231105-170409";
    QTest::newRow("taken and counter") << "{taken:yyyy-MM-dd}_{counter:width=3}{ext}"
                                       << "x.JPG" << true << 6 << "2021-02-28_007.JPG";
    // Read from the left: "{{" is a literal brace, "{name}" a token, and "}}" a literal brace
    // again. For "a.b" that gives "{a}".
    QTest::newRow("braces escaped") << "{{{name}}}"
                                    << "a.b" << true << 0 << "{a}";
    // A brace between quotes belongs to the date format and does not close the token. The quotes
    // themselves are dropped when the date is written.
    QTest::newRow("quoted brace in format") << "{taken:'{'yyyy'}'}"
                                            << "a" << true << 0 << "{2021}";
    // The first colon ends the token's name; later ones are part of the format, so "HH:mm" arrives
    // whole.
    QTest::newRow("colon in a format") << "{modified:HH:mm}"
                                       << "a" << true << 0 << "17:04";
    QTest::newRow("token names ignore case") << "{NAME}{Ext}"
                                             << "a.b" << true << 0 << "a.b";
    QTest::newRow("empty format is the default") << "{modified:}"
                                                 << "a" << true << 0 << "2023-11-05";
    QTest::newRow("unicode kept") << "Ünïcødé {name}"
                                  << "日本.txt" << true << 0 << "Ünïcødé 日本";
}

// Only the template is set. Find and letter case keep their defaults, so the result shows the
// template's work alone.
void TestNameRecipe::templates()
{
    QFETCH(QString, nameTemplate);
    QFETCH(QString, fileName);
    QFETCH(bool, withTaken);
    QFETCH(int, position);
    QFETCH(QString, expected);
    NameRecipe r;
    r.nameTemplate = nameTemplate;
    QCOMPARE(compiled(r).newName(entry(fileName, withTaken), position), expected);
}

// The template stays empty in these rows, so the expected text is the old name after the
// replacement. Backslashes are doubled for C++: "\\1" in a row is the two characters \1.
void TestNameRecipe::findAndReplace_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<NamePart>("part");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain every time") << "a_b_c.txt"
                                      << "_"
                                      << " " << false << false << NamePart::Name << "a b c.txt";
    QTest::newRow("plain ignores case") << "IMG_img.jpg"
                                        << "img"
                                        << "pic" << false << false << NamePart::Name << "pic_pic.jpg";
    QTest::newRow("plain matches case") << "IMG_img.jpg"
                                        << "img"
                                        << "pic" << false << true << NamePart::Name << "IMG_pic.jpg";
    // The name and the extension are searched apart: "jpg" before the dot becomes "x", while the
    // same letters after it stay.
    QTest::newRow("plain not in extension") << "jpg.jpg"
                                            << "jpg"
                                            << "x" << false << false << NamePart::Name << "x.jpg";
    QTest::newRow("extension only") << "jpeg.jpeg"
                                    << "jpeg"
                                    << "jpg" << false << false << NamePart::Extension << "jpeg.jpg";
    // With Both the old name is one text including its dots, so both dots of "a.b.c" change and
    // the result no longer has an extension.
    QTest::newRow("both takes the dot too") << "a.b.c"
                                            << "."
                                            << "-" << false << false << NamePart::Both << "a-b-c";
    QTest::newRow("no extension to change") << "README"
                                            << "R"
                                            << "x" << false << false << NamePart::Extension << "README";
    // In plain mode a backslash in the replacement has no special meaning, so \1 is inserted as it
    // stands.
    QTest::newRow("plain backslash is text") << "a.txt"
                                             << "a"
                                             << "\\1" << false << false << NamePart::Name << "\\1.txt";
    // The groups hold 2021, 02 and 28, and writing them as 3, 2, 1 gives "28.02.2021". Text
    // outside the match, " beach", is kept.
    QTest::newRow("regex groups swapped") << "2021-02-28 beach.jpg"
                                          << "(\\d+)-(\\d+)-(\\d+)"
                                          << "\\3.\\2.\\1" << true << false << NamePart::Name << "28.02.2021 beach.jpg";
    // \0 stands for the whole match, here "b", so no group is needed in the expression.
    QTest::newRow("regex whole match") << "ab.txt"
                                       << "b"
                                       << "[\\0]" << true << false << NamePart::Name << "a[b].txt";
    QTest::newRow("regex backslash escaped") << "ab.txt"
                                             << "b"
                                             << "\\\\" << true << false << NamePart::Name << "a\\.txt";
    // The extension is matched as a text of its own, without its dot. So ^ matches right after the
    // dot, and the first x there becomes Y.
    QTest::newRow("regex anchored at the part") << "xx.xx"
                                                << "^x"
                                                << "Y" << true << false << NamePart::Extension << "xx.Yx";
    QTest::newRow("regex ignores case") << "Photo.JPG"
                                        << "photo"
                                        << "pic" << true << false << NamePart::Name << "pic.JPG";
    QTest::newRow("regex matches case") << "Photo.JPG"
                                        << "photo"
                                        << "pic" << true << true << NamePart::Name << "Photo.JPG";
    QTest::newRow("regex removes") << "IMG_0001.jpg"
                                   << "^IMG_"
                                   << "" << true << false << NamePart::Name << "0001.jpg";
    // x* matches the empty text before a, before b and at the end of "ab", so three dashes go in.
    // The search must step on after an empty match, or it would find the same place for ever.
    QTest::newRow("regex empty matches") << "ab.c"
                                         << "x*"
                                         << "-" << true << false << NamePart::Name << "-a-b-.c";
    // \w must take in accented letters. If it knew ASCII letters alone, "Café" would come out as
    // "wé" and "Noël" as "wëw".
    QTest::newRow("regex unicode classes") << "Café Noël.txt"
                                           << "\\w+"
                                           << "w" << true << false << NamePart::Name << "w w.txt";
    // \11 is group 11, "k", because the expression has that many groups. Read as group 1 followed
    // by the digit 1, the result would be "a1a" and not "ka".
    QTest::newRow("two digit group") << "abcdefghijk.t"
                                     << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)"
                                     << "\\11\\1" << true << false << NamePart::Name << "ka.t";
}

void TestNameRecipe::findAndReplace()
{
    QFETCH(QString, fileName);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, regex);
    QFETCH(bool, matchCase);
    QFETCH(NamePart, part);
    QFETCH(QString, expected);
    NameRecipe r;
    r.find = find;
    r.replace = replace;
    r.findMode = regex ? FindMode::RegularExpression : FindMode::Plain;
    r.matchCase = matchCase;
    r.findIn = part;
    QCOMPARE(compiled(r).newName(entry(fileName), 0), expected);
}

// The case change applies to the part given by caseIn, and the other part must keep its letters as
// they were.
void TestNameRecipe::letterCase_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<LetterCase>("letterCase");
    QTest::addColumn<NamePart>("part");
    QTest::addColumn<QString>("expected");

    QTest::newRow("lower both") << "My Photo.JPG" << LetterCase::Lower << NamePart::Both << "my photo.jpg";
    QTest::newRow("lower extension") << "My Photo.JPG" << LetterCase::Lower << NamePart::Extension << "My Photo.jpg";
    QTest::newRow("upper name") << "my photo.jpg" << LetterCase::Upper << NamePart::Name << "MY PHOTO.jpg";
    // One letter may become two, so the result can be longer than the text it came from.
    QTest::newRow("upper sharp s") << "straße.txt" << LetterCase::Upper << NamePart::Name << "STRASSE.txt";
    // A space, an underscore and a hyphen each start a new word. The other letters are lowered, so
    // "QUICK" becomes "Quick".
    QTest::newRow("title") << "the QUICK brown_fox-jumps.txt" << LetterCase::Title << NamePart::Name
                           << "The Quick Brown_Fox-Jumps.txt";
    // An apostrophe does not start a word, or this would give "Don'T". A digit does begin one, so
    // the n in "2nd" is inside the word and stays small.
    QTest::newRow("title apostrophe and digits")
        << "don't stop 2nd time.mp3" << LetterCase::Title << NamePart::Name << "Don't Stop 2nd Time.mp3";
    QTest::newRow("title accents") << "élan ÉTÉ.txt" << LetterCase::Title << NamePart::Name << "Élan Été.txt";
    // Unlike Title, the rest of the part is lowered, later words included.
    QTest::newRow("first letter") << "hELLO wORLD.TXT" << LetterCase::FirstLetter << NamePart::Name
                                  << "Hello world.TXT";
    // Digits and spaces before the first letter are passed over: the t of "trip" is raised, though
    // it is the sixth character.
    QTest::newRow("first letter after digits")
        << "2021 trip.jpg" << LetterCase::FirstLetter << NamePart::Name << "2021 Trip.jpg";
    // These letters take two UTF-16 units each. Code that changes one QChar at a time would leave
    // them as they are.
    QTest::newRow("outside the basic plane") << "𐐨𐐩.txt" << LetterCase::Upper << NamePart::Name << "𐐀𐐁.txt";
    QTest::newRow("unchanged") << "MiXeD.TxT" << LetterCase::Unchanged << NamePart::Both << "MiXeD.TxT";
}

void TestNameRecipe::letterCase()
{
    QFETCH(QString, fileName);
    QFETCH(LetterCase, letterCase);
    QFETCH(NamePart, part);
    QFETCH(QString, expected);
    NameRecipe r;
    r.letterCase = letterCase;
    r.caseIn = part;
    QCOMPARE(compiled(r).newName(entry(fileName), 0), expected);
}

// Positions count from 0 within the field named. Token errors point at the opening brace and
// option errors at the option's first character: in "{counter:wide=3}" the brace is 0, the colon 8
// and the option 9.
void TestNameRecipe::errors_data()
{
    QTest::addColumn<QString>("nameTemplate");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("regex");
    QTest::addColumn<RecipeError::Field>("field");
    QTest::addColumn<RecipeError::Kind>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("detail");

    using K = RecipeError::Kind;
    using F = RecipeError::Field;
    QTest::newRow("unclosed") << "ab{name"
                              << ""
                              << "" << false << F::Template << K::UnclosedToken << 2 << "";
    // The one closing brace is quoted and so belongs to the format. The token is still open at the
    // end, and the error points back to where it began.
    QTest::newRow("unclosed format") << "{taken:'}'"
                                     << ""
                                     << "" << false << F::Template << K::UnclosedToken << 0 << "";
    QTest::newRow("stray closing") << "a}b"
                                   << ""
                                   << "" << false << F::Template << K::StrayClosingBrace << 1 << "";
    QTest::newRow("empty token") << "x{}"
                                 << ""
                                 << "" << false << F::Template << K::EmptyToken << 1 << "";
    QTest::newRow("unknown") << "{nme}"
                             << ""
                             << "" << false << F::Template << K::UnknownToken << 0 << "nme";
    QTest::newRow("name with options") << "a{name:x}"
                                       << ""
                                       << "" << false << F::Template << K::TakesNoOptions << 1 << "name";
    QTest::newRow("unknown option") << "{counter:wide=3}"
                                    << ""
                                    << "" << false << F::Template << K::UnknownOption << 9 << "wide=3";
    // "width=2" fills places 9 to 15 and the comma is 16, so the second option begins at 17. The
    // sound first option adds no error.
    QTest::newRow("option without value") << "{counter:width=2,start}"
                                          << ""
                                          << "" << false << F::Template << K::UnknownOption << 17 << "start";
    QTest::newRow("bad number") << "{counter:width=x}"
                                << ""
                                << "" << false << F::Template << K::BadNumber << 9 << "width";
    QTest::newRow("width 0") << "{counter:width=0}"
                             << ""
                             << "" << false << F::Template << K::NumberOutOfRange << 9 << "width";
    // 1000000000 still fits in a 32-bit int, so it is a limit on the value that refuses it, not a
    // failure to read the number.
    QTest::newRow("start too large") << "{counter:start=1000000000}"
                                     << ""
                                     << "" << false << F::Template << K::NumberOutOfRange << 9 << "start";
    // Position 3 is the end of the three-character expression, the point where the group is found
    // to be still open.
    QTest::newRow("bad expression") << ""
                                    << "a(b"
                                    << "" << true << F::Find << K::BadExpression << 3 << "missing closing parenthesis";
    // The expression has one group. The position is that of the backslash, and the detail is the
    // group number asked for.
    QTest::newRow("no such group") << ""
                                   << "(a)"
                                   << "\\2" << true << F::Replace << K::NoSuchGroup << 0 << "2";
    // The replacement is x, backslash, y. A backslash before anything but a digit or another
    // backslash is refused, at its own place, 1.
    QTest::newRow("bad backslash") << ""
                                   << "a"
                                   << "x\\y" << true << F::Replace << K::BadBackslash << 1 << "";
    QTest::newRow("trailing backslash") << ""
                                        << "a"
                                        << "x\\" << true << F::Replace << K::BadBackslash << 1 << "";
}

// Each row makes one mistake and must give exactly one error, so a mistake may not set off
// follow-on errors. The recipe must be absent as well: no half-compiled recipe is handed out.
void TestNameRecipe::errors()
{
    QFETCH(QString, nameTemplate);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, regex);
    QFETCH(RecipeError::Field, field);
    QFETCH(RecipeError::Kind, kind);
    QFETCH(int, position);
    QFETCH(QString, detail);
    NameRecipe r;
    r.nameTemplate = nameTemplate;
    r.find = find;
    r.replace = replace;
    r.findMode = regex ? FindMode::RegularExpression : FindMode::Plain;
    const RecipeCompilation c = CompiledRecipe::compile(r);
    QVERIFY(!c.recipe);
    // On failure this leaves the function, so first() below is not reached with an empty list.
    QCOMPARE(c.errors.size(), 1);
    const RecipeError &e = c.errors.first();
    QCOMPARE(e.field, field);
    QCOMPARE(e.kind, kind);
    QCOMPARE(e.position, position);
    QCOMPARE(e.detail, detail);
}

// No expected texts are listed: Qt's own formatting is the measure. Each row is named after its
// format. Among them are quoted text, a doubled apostrophe and runs of a letter longer than any
// field, such as "yyyyy".
void TestNameRecipe::dateFormatsAgreeWithQt_data()
{
    QTest::addColumn<QString>("format");
    for (const char *f : {"yyyy-MM-dd", "yy.M.d", "dd MMM yyyy", "dddd, d MMMM", "ddd", "HH:mm:ss.zzz", "H.m.s.z",
                          "hh:mm AP", "h ap", "'at' HH'h'", "'it''s' yyyy", "yyyyy", "dddddd", "MMMMM", "''"}) {
        QTest::newRow(f) << QString::fromLatin1(f);
    }
}

void TestNameRecipe::dateFormatsAgreeWithQt()
{
    QFETCH(QString, format);
    const DateFormat ours(format);
    // The two added times cover edges: hour 0 and hour 12, which a 12-hour clock both shows as 12,
    // a two-digit year of 00, and milliseconds of 100 and 7, where "z" and "zzz" treat zeros
    // differently.
    for (const CivilTime &t :
         {kModified, kTaken, CivilTime{1999, 12, 31, 0, 0, 5, 100}, CivilTime{2000, 1, 1, 12, 59, 59, 7}}) {
        const QDateTime qt(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second, t.msec));
        // Both sides use C locale names: Qt's because it is asked to, ours because initTestCase
        // made that the default.
        QCOMPARE(ours.format(t), QLocale::c().toString(qt, format));
    }
}

// A DateFormat takes its month and day names from the default locale when it is made, and keeps
// them when the default changes later.
void TestNameRecipe::dateFormatNamesFollowTheLocale()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const DateFormat german(QStringLiteral("d. MMMM yyyy, dddd"));
    // Put back before the comparison, because a failing QCOMPARE leaves the function at once and
    // later tests would then run in German.
    QLocale::setDefault(QLocale::c());
    QCOMPARE(german.format(CivilTime{2024, 3, 3, 0, 0, 0, 0}), QStringLiteral("3. März 2024, Sonntag"));
}

// fromFields gives an invalid time for fields that name no real moment. February 29 is accepted in
// 2024, a leap year, and refused in 2023.
void TestNameRecipe::civilTimeChecksItsFields()
{
    QVERIFY(CivilTime::fromFields(2024, 2, 29, 23, 59, 59).isValid());
    QVERIFY(!CivilTime::fromFields(2023, 2, 29, 0, 0, 0).isValid());
    QVERIFY(!CivilTime::fromFields(2023, 13, 1, 0, 0, 0).isValid());
    QVERIFY(!CivilTime::fromFields(2023, 1, 1, 24, 0, 0).isValid());
    QVERIFY(!CivilTime::fromFields(0, 0, 0, 0, 0, 0).isValid());
    // Two milliseconds apart. All fields of the earlier time but the year are the larger ones, so
    // the key must let the year outweigh everything after it.
    const CivilTime later{2020, 1, 1, 0, 0, 0, 1}, earlier{2019, 12, 31, 23, 59, 59, 999};
    QVERIFY(later.sortKey() > earlier.sortKey());
    // Built from local fields and read back as local fields, so the test holds in whatever zone
    // the machine is set to.
    const QDateTime local(QDate(2022, 7, 14), QTime(9, 8, 7, 6), Qt::LocalTime);
    QCOMPARE(CivilTime::fromLocalMSecs(local.toMSecsSinceEpoch()), (CivilTime{2022, 7, 14, 9, 8, 7, 6}));
}

// The zones include offsets that are not whole hours, and Lord Howe Island, whose summer time
// moves the clock by half an hour, so code that assumes whole hours fails here.
void TestNameRecipe::localClockAgreesWithQt_data()
{
    QTest::addColumn<QByteArray>("zone");
    for (const char *zone :
         {"UTC", "Europe/Berlin", "America/St_Johns", "Australia/Lord_Howe", "Asia/Kathmandu", "America/Sao_Paulo"})
        QTest::newRow(zone) << QByteArray(zone);
}

// Every quarter hour and odd minutes over two years, across each change of
// the offset, and times before 1970: as Qt's own local time reads them.
void TestNameRecipe::localClockAgreesWithQt()
{
    QFETCH(QByteArray, zone);
    const QByteArray oldZone = qgetenv("TZ");
    qputenv("TZ", zone);
    ::tzset();
    // The zone is in force (else every row would be UTC's).
    if (zone == "Asia/Kathmandu")
        QCOMPARE(QDateTime(QDate(2022, 7, 1), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), 5 * 3600 + 45 * 60);
    // Made once the zone is in force and then used for the whole run, so this one object has to
    // follow each change of the offset as time advances.
    LocalClock clock;
    const qint64 from = QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    // The step is 7 minutes and 13.001 seconds, so the samples drift through the seconds and
    // milliseconds instead of falling on round times. Two years give about 146,000 of them per
    // zone.
    for (qint64 ms = from; ms < from + 2LL * 366 * 86'400'000; ms += 7 * 60'000 + 13'001) {
        // Compared by hand because QCOMPARE would leave the function before TZ is put back.
        if (clock.civil(ms) != CivilTime::fromLocalMSecs(ms)) {
            qputenv("TZ", oldZone);
            QFAIL(qPrintable(QStringLiteral("%1 differs at %2").arg(QString::fromLatin1(zone)).arg(ms)));
        }
    }
    // Times before 1970 are negative, and a division that rounds toward zero would put them on the
    // wrong day or second: -1 is the last millisecond of 1969 in UTC. The last value is the start
    // of 1900.
    for (const qint64 ms : {qint64(0), qint64(-1), qint64(-86'400'001), qint64(-2'208'988'800'000)})
        QCOMPARE(clock.civil(ms), CivilTime::fromLocalMSecs(ms));
    qputenv("TZ", oldZone);
    ::tzset();
}

// These answers tell a caller which times it has to supply. {taken} asks for the modified time
// too, and numbering by the taken time asks for it even when the template does not show it.
void TestNameRecipe::needsOnlyWhatTheTemplateUses()
{
    NameRecipe r;
    r.nameTemplate = QStringLiteral("{name}_{counter}{ext}");
    QVERIFY(!compiled(r).needsModified());
    QVERIFY(!compiled(r).needsTaken());
    r.nameTemplate = QStringLiteral("{modified}");
    QVERIFY(compiled(r).needsModified());
    QVERIFY(!compiled(r).needsTaken());
    r.nameTemplate = QStringLiteral("{taken}");
    QVERIFY(compiled(r).needsModified()); // its fallback
    QVERIFY(compiled(r).needsTaken());
    r.nameTemplate = QStringLiteral("{name}");
    r.order = NumberingOrder::ByTaken;
    QVERIFY(compiled(r).needsTaken());
}

// Each field gets a value other than its default, so one left out of the text form would come back
// different. A new field of NameRecipe needs a line here for the same reason.
void TestNameRecipe::textFormKeepsEveryField()
{
    NameRecipe r;
    // Spaces at both ends, quotes, a backslash and doubled braces must come back unchanged: the
    // text form may neither trim nor interpret the template.
    r.nameTemplate = QStringLiteral("  {taken:yyyy} \"q\" \\ {{x}} ");
    r.find = QStringLiteral("(\\d+)\n");
    r.replace = QStringLiteral("\\1 ünï");
    r.findMode = FindMode::RegularExpression;
    r.matchCase = true;
    r.findIn = NamePart::Both;
    r.letterCase = LetterCase::FirstLetter;
    r.caseIn = NamePart::Extension;
    r.order = NumberingOrder::ByTaken;
    const RecipeText back = recipeFromText(r.toText());
    QVERIFY(!back.problem);
    QVERIFY(back.recipe);
    QCOMPARE(*back.recipe, r);
    QCOMPARE(*recipeFromText(NameRecipe{}.toText()).recipe, NameRecipe{});
    // A hand-written file names only what it changes.
    const RecipeText minimal = recipeFromText(
        R"({"format":"quillmark-rename-recipe","version":1,"template":"{name}"})");
    QVERIFY(minimal.recipe);
    QCOMPARE(minimal.recipe->nameTemplate, QStringLiteral("{name}"));
    // A key that is absent leaves its field at the default and is not reported as a problem.
    QCOMPARE(minimal.recipe->order, NumberingOrder::Selected);
}

// A newer version is told apart from damage. The version must be a whole number from 1 up, and a
// key that is present must have the right type and a known value.
void TestNameRecipe::textFormProblems_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("newer");
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("cut off") << NameRecipe{}.toText().left(40) << false;
    QTest::newRow("not an object") << QByteArray("[1,2]") << false;
    QTest::newRow("other format") << QByteArray(R"({"format":"x","version":1})") << false;
    QTest::newRow("no version") << QByteArray(R"({"format":"quillmark-rename-recipe"})") << false;
    QTest::newRow("version text") << QByteArray(R"({"format":"quillmark-rename-recipe","version":"1"})") << false;
    QTest::newRow("version 0") << QByteArray(R"({"format":"quillmark-rename-recipe","version":0})") << false;
    QTest::newRow("version 1.5") << QByteArray(R"({"format":"quillmark-rename-recipe","version":1.5})") << false;
    QTest::newRow("unknown case") << QByteArray(R"({"format":"quillmark-rename-recipe","version":1,"case":"wavy"})")
                                  << false;
    QTest::newRow("template a number") << QByteArray(R"({"format":"quillmark-rename-recipe","version":1,"template":3})")
                                       << false;
    QTest::newRow("match-case text") << QByteArray(
        R"({"format":"quillmark-rename-recipe","version":1,"match-case":"yes"})")
                                     << false;
    // The length is given because the first byte is NUL; without it the array would end there and
    // be empty.
    QTest::newRow("binary") << QByteArray("\x00\xff\xfe{", 4) << false;
    // The version is judged before the rest. "wavy" is also unknown here, yet the answer must be
    // that the text is newer, since a later version may have such a value.
    QTest::newRow("newer") << QByteArray(R"({"format":"quillmark-rename-recipe","version":2,"case":"wavy"})") << true;
}

// A failed reading gives a problem and no recipe. The version number goes with the newer kind, and
// a damaged text must come with some detail to show.
void TestNameRecipe::textFormProblems()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, newer);
    const RecipeText r = recipeFromText(text);
    QVERIFY(!r.recipe);
    QVERIFY(r.problem);
    QCOMPARE(r.problem->kind, newer ? RecipeTextProblem::Kind::NewerVersion : RecipeTextProblem::Kind::Damaged);
    if (newer)
        QCOMPARE(r.problem->version, 2);
    else
        QVERIFY(!r.problem->detail.isEmpty());
}

void TestNameRecipe::folderAndExtensionSplits_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << "/a/b"
                           << "b";
    QTest::newRow("trailing separator") << "/a/b/"
                                        << "b";
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("relative") << "b"
                              << "b";
}

// The three checks at the end do not use the row, so they simply repeat with each one.
void TestNameRecipe::folderAndExtensionSplits()
{
    QFETCH(QString, directory);
    QFETCH(QString, folder);
    QCOMPARE(folderNameOf(directory), folder);
    // The result is the index of the last dot: in "a.tar.gz" that is 5, so the extension is ".gz".
    QCOMPARE(extensionStart(QStringLiteral("a.tar.gz")), 5);
    // With no extension the result is the length of the name, so the text from there on is empty.
    QCOMPARE(extensionStart(QStringLiteral(".x")), 2);
    // A dot at the end still starts an extension, one made of the dot alone.
    QCOMPARE(extensionStart(QStringLiteral("x.")), 1);
}

// Runs without a window system. The class is declared in a source file, so its generated moc code
// has to be included after it.
QTEST_GUILESS_MAIN(TestNameRecipe)
#include "tst_name_recipe.moc"
