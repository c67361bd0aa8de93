// The string table: the ids of every text set, the English wording, the
// blanks and the form of every text, and how the language is chosen.

#include "common/portuguese_forms.h"
#include "resources/strings.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

using qm::Language;

Q_DECLARE_METATYPE(qm::Language)

namespace {

struct EnglishRow
{
    int id;
    const char *text;
};

// The English table as the program must show it, typing slips included. Kept
// here on purpose rather than read from the shipped file.
const EnglishRow englishRows[] = {
    {101, "Quillmark"},
    {102, "Cancel"},
    {103, "Ok"},
    {104, "Operating System"},
    {105, "Window Version"},
    {106, "Username"},
    {107, "Windows Directory"},
    {108, "System Directory"},
    {109, "Temp Directory"},
    {110, "Keyboard Type"},
    {111, "Functionkeys"},
    {112, "Computer Name"},
    {113, "Number of Processors"},
    {114, "Active Processors"},
    {115, "Processor Type"},
    {116, "Total RAM"},
    {117, "Free RAM"},
    {118, "RAM Used"},
    {119, "Removable Drives"},
    {120, "Fixed Drives"},
    {121, "CD-ROM Drives"},
    {122, "RAM Drives"},
    {123, "Network Drives"},
    {124, "More Information"},
    {125, "Time taken: 0 second(s)"},
    {126, "Start"},
    {127, "Selected catalogues"},
    {128, "All filenames in the selected directory + the filenames in every directory under the selected will be sent to the main list for selected files"},
    {129, "RADICAL SELECT"},
    {130, "Selected files"},
    {131, "Filenames to Rename"},
    {132, "0001 (Deafult)"},
    {133, "Other Start Number"},
    {134, "Keep File Extension on files?"},
    {135, "New extension?"},
    {136, "ENTER NEW FILENAME"},
    {137, "Clear the list"},
    {138, "RENAME"},
    {139, "> SELECT >"},
    {140, "< UNSELECT <"},
    {141, "quit"},
    {142, "New(clear list)"},
    {143, "Menu"},
    {144, "Select All"},
    {145, "Select EXE -files"},
    {146, "Select All Program Files"},
    {147, "Select DOC -files"},
    {148, "Select TXT -files"},
    {149, "Select RTF -files"},
    {150, "All text type files above"},
    {151, "All Picturefiles Above"},
    {152, "All Internet type files"},
    {153, "Help"},
    {154, "System Info"},
    {155, "Print or Save Filenames"},
    {156, "Rename Filenames"},
    {157, "Print"},
    {158, "Save"},
    {159, "Open"},
    {160, "Clear"},
    {161, "Picture"},
    {162, "View Picture Files"},
    {163, "Open"},
    {164, "Save As.."},
    {165, "Close"},
    {166, "Printer Setup"},
    {167, "Print"},
    {168, "Option"},
    {169, "Include Path for files"},
    {170, "Undo"},
    {171, "Redo"},
    {172, "Copy"},
    {173, "Cut"},
    {174, "Delete"},
    {175, "Paste "},
    {176, "Insert"},
    {177, "Font Properties"},
    {178, "Clear List"},
    {179, "Select All in RTF Doc"},
    {180, "Select All in FileList"},
    {181, "Select"},
    {182, "Change File search to *.* (all)"},
    {183, "System Info"},
    {184, "Add to List"},
    {185, "Save to file"},
    {186, "Print"},
    {187, "Clear List"},
    {188, "Your system is using Large fonts. This program wants you to use Small fonts. Change this by right click on the desktop and choose Settings, there you will find the option to change your system fonts to small..."},
    {189, "Wrong Font"},
    {190, "Your screen resolution is to high for this program to look good. Please change your monitor resolution to 640x480, 800x600 or 1024x768."},
    {191, "Resolution Error"},
    {192, "No files found to send"},
    {193, "Time Taken"},
    {194, "File Transference"},
    {195, "Filename Index"},
    {196, "File exist... If you tried to rename several files at once only the first file was renamed. Please don't use the symbol * in the field ENTER NEW FILENAME. Instead use a NEW name."},
    {197, "Please Enter New Filename for your selected files or write * to leave filenames as they are"},
    {198, "File"},
    {199, "Options"},
    {200, "Help"},
    {201, "New"},
    {202, "Select All (Files)"},
    {203, "Select PDF - files"},
    {204, "Select JPG -files"},
    {205, "Select GIF -files"},
    {206, "Select BMP -files"},
    {207, "Select PSD -files"},
    {208, "Select HTM/HTML -files"},
    {209, "Yes"},
    {210, "No"},
    {211, "Quit Quillmark Now?"},
    {212, "Include Path"},
    {213, "Status Bar"},
    {214, "About Quillmark"},
    {215, "Picture Preview"},
    {216, "Filenames to print or Save"},
    {217, "Edit"},
    {218, "Radical Select"},
    {219, "Select PDF -files"},
    {220, "Select WMF -files"},
    {221, "Select ICO -files"},
    {222, "Select CUR -files"},
    {223, "Quit Quillmark"},
    {224, "Transfer the filename(s) on the left to the list on the right."},
    {225, "Save the slected items in the listbox above this button."},
    {226, "Print to your deafult printer"},
    {227, "Clear the list above this button. "},
    {228, "View picture (print, save and open functions do not work in this mode)!"},
    {230, "Unselect the filename(s) selected."},
    {231, "Your files (if renamed) will start with the index 0001 if this option is selected."},
    {232, "Your files (if renamed) will start with the index 001 if this option is selected."},
    {233, "Your files (if renamed) will start with the index 01 if this option is selected."},
    {234, "Click on this option to select your own startnumber on your files."},
    {235, "Mark this option to keep the extension on your files."},
    {236, "Mark this option to change the extension on your files."},
    {237, "If you want to keep the filenames, mark this box with a * -character."},
    {238, "Click here to rename your selected files. Don't forget to write a new filename. "},
    {239, "Quit?"},
    {240, "Your list was not saved: only a name ending in txt, TXT, rtf or RTF is saved."},
    {241, "Your list could not be saved. An existing file of that name is left as it was."},
    {242, "Open as read-only"},
    {243, "%1?"},
    {300, "Renames files in one run, and writes lists of file names into a document to print or save. It takes no file names."},
    {301, "Quillmark takes no file names: %1"},
    {302, "Displays this help."},
    {303, "Directories"},
    {304, "Files"},
    {305, "File pattern"},
    {401, "%1 {1:directory|directories} could not be read; {1:its|their} files are not in the list."},
};

const Language allLanguages[] = {Language::English, Language::German, Language::Spanish,
                                 Language::Portuguese, Language::Swedish};

const char *languageName(Language language)
{
    switch (language) {
    case Language::English: return "English";
    case Language::German: return "German";
    case Language::Spanish: return "Spanish";
    case Language::Portuguese: return "Portuguese";
    case Language::Swedish: return "Swedish";
    }
    return "?";
}

QString resourceFile(Language language)
{
    switch (language) {
    case Language::German: return QStringLiteral(":/strings/de.txt");
    case Language::Spanish: return QStringLiteral(":/strings/es.txt");
    case Language::Portuguese: return QStringLiteral(":/strings/pt.txt");
    case Language::Swedish: return QStringLiteral(":/strings/sv.txt");
    case Language::English: break;
    }
    return QStringLiteral(":/strings/en.txt");
}

QList<int> expectedIds()
{
    QList<int> ids;
    for (int id = 101; id <= 239; ++id) {
        if (id != 229)
            ids.append(id);
    }
    // Our own, after the original table: the save messages, the read-only box.
    ids << 240 << 241 << 242 << 243;
    // The command line, the keyboard and screen-reader texts.
    ids << 300 << 301 << 302 << 303 << 304 << 305;
    // The document's memory messages and the progress of long transfers.
    ids << 320 << 321 << 322 << 323;
    // Saving over an opened file that held more than the list keeps.
    ids << 340 << 341;
    // The rename window's preview, batch check, numbering order and undo.
    for (int id = 360; id <= 399; ++id)
        ids << id;
    // Radical Select's directories that could not be read.
    ids << 401;
    // Why an open failed; what a save must not write over.
    for (int id = 415; id <= 428; ++id)
        ids.append(id);
    // The list window's About entry; a start without a display.
    ids << 460 << 461;
    // Rename recipes: the name template window, its faults, the presets.
    for (int id = 500; id <= 534; ++id)
        ids << id;
    for (int id = 540; id <= 550; ++id)
        ids << id;
    for (int id = 555; id <= 571; ++id)
        ids << id;
    // An RTF save that would change names whose bytes are not UTF-8; the
    // font dialog's colours.
    for (int id = 600; id <= 618; ++id)
        ids << id;
    // The history of rename batches.
    for (int id = 700; id <= 738; ++id)
        ids.append(id);
    // The export as CSV or as a web page.
    for (int id = 760; id <= 765; ++id)
        ids << id;
    // The print preview and its page setup.
    for (int id = 800; id <= 830; ++id)
        ids << id;
    return ids;
}

bool hasTrailingBlank(int id) { return id == 175 || id == 227 || id == 238; }

// A value that stands for "this variable is not set at all".
const QByteArray unset = QByteArrayLiteral("(unset)");

const char *const localeVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

} // namespace

class TestStrings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyIdInEveryLanguage_data();
    void everyIdInEveryLanguage();
    void resourceLinesAreWellFormed_data();
    void resourceLinesAreWellFormed();
    void englishText_data();
    void englishText();
    void accessKeys_data();
    void accessKeys();
    void accessKeysOnlyInMenus_data();
    void accessKeysOnlyInMenus();
    void blanksAtTheEnds_data();
    void blanksAtTheEnds();
    void givenRowsInEveryLanguage_data();
    void givenRowsInEveryLanguage();
    void translationsAreTheirOwn_data();
    void translationsAreTheirOwn();
    void portugueseIsBrazilianThroughout();
    void spanishQuestionsOpenWithTheirMark();
    void countChoicesAreWellFormed_data();
    void countChoicesAreWellFormed();
    void oneCountInEveryLanguage_data();
    void oneCountInEveryLanguage();
    void twoCountsInEveryLanguage_data();
    void twoCountsInEveryLanguage();
    void reviewedWording_data();
    void reviewedWording();
    void languageForLocale_data();
    void languageForLocale();
    void languageFromEnvironment_data();
    void languageFromEnvironment();
    void languageForLanguageId_data();
    void languageForLanguageId();
    void programLanguageSwitches();
    void captionsFollowTheLocaleOfAFreshProgram_data();
    void captionsFollowTheLocaleOfAFreshProgram();

private:
    QHash<QByteArray, QByteArray> m_savedEnvironment;
};

void TestStrings::init()
{
    m_savedEnvironment.clear();
    for (const char *name : localeVariables)
        m_savedEnvironment.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : unset);
}

void TestStrings::cleanup()
{
    for (auto it = m_savedEnvironment.cbegin(); it != m_savedEnvironment.cend(); ++it) {
        if (it.value() == unset)
            qunsetenv(it.key().constData());
        else
            qputenv(it.key().constData(), it.value());
    }
}

void TestStrings::everyIdInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    for (Language language : allLanguages)
        QTest::newRow(languageName(language)) << language;
}

void TestStrings::everyIdInEveryLanguage()
{
    QFETCH(Language, language);
    const qm::StringTable table(language);
    QCOMPARE(table.language(), language);
    QCOMPARE(table.ids(), expectedIds());
    QVERIFY(!table.contains(229));
    QVERIFY(table.text(229).isEmpty());
    QVERIFY(!table.contains(100));
    QVERIFY(!table.contains(244));
}

void TestStrings::resourceLinesAreWellFormed_data()
{
    everyIdInEveryLanguage_data();
}

// The loader skips what it cannot read, so a slip in a file (a blank instead
// of the tab, a doubled id, a text broken over two lines) must show here.
void TestStrings::resourceLinesAreWellFormed()
{
    QFETCH(Language, language);
    const qm::StringTable table(language); // makes sure the resources are registered
    QFile file(resourceFile(language));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    QVERIFY(!content.contains('\r'));
    QVERIFY(content.endsWith('\n'));
    const QString text = QString::fromUtf8(content);
    QVERIFY2(!text.contains(QChar::ReplacementCharacter), "the file is not valid UTF-8");

    static const QRegularExpression entry(QStringLiteral("^([1-9][0-9]*)\\t([^\\t]*)$"));
    QSet<int> seen;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        const QString &line = lines.at(i);
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = entry.match(line);
        QVERIFY2(match.hasMatch(), qPrintable(QStringLiteral("line %1: %2").arg(i + 1).arg(line)));
        const int id = match.captured(1).toInt();
        QVERIFY2(!seen.contains(id), qPrintable(QStringLiteral("id %1 twice").arg(id)));
        seen.insert(id);
        QVERIFY2(!match.captured(2).isEmpty(), qPrintable(QStringLiteral("id %1 is empty").arg(id)));
        // The line as it stands is the caption; the text is what the user
        // reads, without the access-key mark.
        QCOMPARE(table.caption(id), match.captured(2));
        QCOMPARE(table.text(id), qm::withoutAccessKeys(match.captured(2)));
    }
    QCOMPARE(seen.size(), expectedIds().size());
}

void TestStrings::englishText_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("expected");
    for (const EnglishRow &row : englishRows)
        QTest::addRow("%d", row.id) << row.id << QString::fromUtf8(row.text);
}

void TestStrings::englishText()
{
    QFETCH(int, id);
    QFETCH(QString, expected);
    static const qm::StringTable english(Language::English);
    QVERIFY(english.contains(id));
    QCOMPARE(english.text(id), expected);
}

void TestStrings::accessKeys_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << "Quit?" << "Quit?";
    QTest::newRow("first letter") << "&File" << "File";
    QTest::newRow("inside a word") << "Cu&t" << "Cut";
    QTest::newRow("before a blank at the end") << "&Paste " << "Paste ";
    QTest::newRow("an ampersand of its own") << "Print && Save" << "Print & Save";
    QTest::newRow("an ampersand beside a mark") << "&Tom && Jerry" << "Tom & Jerry";
    QTest::newRow("a mark at the very end") << "odd&" << "odd";
    QTest::newRow("a letter outside ASCII") << "Ü&ber" << "Über";
}

// What the user reads of a menu caption: the mark of its access key gone.
void TestStrings::accessKeys()
{
    QFETCH(QString, caption);
    QFETCH(QString, text);
    QCOMPARE(qm::withoutAccessKeys(caption), text);
}

void TestStrings::accessKeysOnlyInMenus_data()
{
    everyIdInEveryLanguage_data();
}

// Only a menu's captions mark an access key; anywhere else an "&" would be
// dropped from what the user reads, so a text that wants one writes "&&".
// Each menu caption marks exactly one.
void TestStrings::accessKeysOnlyInMenus()
{
    QFETCH(Language, language);
    static const QSet<int> menuCaptions = {
        141, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171,
        172, 173, 174, 175, 177, 178, 179, 180, 181, 182, 183, 198, 199, 200, 201, 202, 203, 204, 205, 206, 207,
        208, 217, 218, 219, 220, 221, 222, 360, 379, 380, 381, 382, 383, 386, 460, 500, 528, 700, 706, 760, 800};
    const qm::StringTable table(language);
    for (int id : table.ids()) {
        const QString caption = table.caption(id);
        const int marks = int(caption.count(QLatin1Char('&')) - 2 * caption.count(QLatin1String("&&")));
        QVERIFY2(marks == (menuCaptions.contains(id) ? 1 : 0),
                 qPrintable(QStringLiteral("%1: \"%2\"").arg(id).arg(caption)));
    }
}

void TestStrings::blanksAtTheEnds_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("id");
    for (Language language : allLanguages) {
        for (int id : expectedIds())
            QTest::addRow("%s %d", languageName(language), id) << language << id;
    }
}

// Three texts end in one blank in every language; no text has any other blank
// at its ends, nor a line break or tab inside, and none is longer than the
// table's texts may be (250 characters).
void TestStrings::blanksAtTheEnds()
{
    QFETCH(Language, language);
    QFETCH(int, id);
    const qm::StringTable table(language);
    const QString text = table.text(id);
    QVERIFY(!text.isEmpty());
    QVERIFY(text.size() <= 250);
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QVERIFY(!text.contains(QLatin1Char('\r')));
    QVERIFY(!text.contains(QLatin1Char('\t')));
    QVERIFY(!text.front().isSpace());
    if (hasTrailingBlank(id)) {
        QVERIFY(text.endsWith(QLatin1Char(' ')));
        QVERIFY(!text.chopped(1).back().isSpace());
    } else {
        QVERIFY(!text.back().isSpace());
    }
}

void TestStrings::givenRowsInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("rename");
    QTest::addColumn<QString>("quit");
    QTest::newRow("English") << Language::English << QStringLiteral("RENAME") << QStringLiteral("Quit?");
    QTest::newRow("German") << Language::German << QStringLiteral("UMBENENNEN") << QStringLiteral("Beenden?");
    QTest::newRow("Spanish") << Language::Spanish << QStringLiteral("CAMBIAR EL NOMBRE")
                             << QStringLiteral("Terminar?");
    QTest::newRow("Portuguese") << Language::Portuguese << QStringLiteral("MUDAR NOME")
                                << QStringLiteral("Desistir?");
    QTest::newRow("Swedish") << Language::Swedish << QStringLiteral("BYT NAMN") << QStringLiteral("Avsluta?");
}

void TestStrings::givenRowsInEveryLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, rename);
    QFETCH(QString, quit);
    const qm::StringTable table(language);
    QCOMPARE(table.text(138), rename);
    QCOMPARE(table.text(239), quit);
}

// Rows whose wording a native reader changed: the texts that read naturally.
void TestStrings::reviewedWording_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *name, Language language, int id, const char *text) {
        QTest::newRow(name) << language << id << QString::fromUtf8(text);
    };
    row("de 150", Language::German, 150, "Alle oben genannten Textdateien");
    row("de 151", Language::German, 151, "Alle oben genannten Bilddateien");
    row("de 169", Language::German, 169, "Mit Dateipfad");
    row("de 128", Language::German, 128,
        "Alle Dateinamen im ausgewählten Verzeichnis + die Dateinamen in jedem Verzeichnis darunter "
        "werden in die Hauptliste der ausgewählten Dateien übernommen");
    row("de 231", Language::German, 231,
        "Beim Umbenennen erhalten Ihre Dateien den Startindex 0001, wenn diese Option ausgewählt ist.");
    row("de 232", Language::German, 232,
        "Beim Umbenennen erhalten Ihre Dateien den Startindex 001, wenn diese Option ausgewählt ist.");
    row("de 233", Language::German, 233,
        "Beim Umbenennen erhalten Ihre Dateien den Startindex 01, wenn diese Option ausgewählt ist.");
    row("es 156", Language::Spanish, 156, "Renombrar archivos");
    row("es 150", Language::Spanish, 150, "Todos los tipos de archivo de texto anteriores");
    row("pt 150", Language::Portuguese, 150, "Todos os tipos de arquivo de texto acima");
    row("sv 134", Language::Swedish, 134, "Behålla filändelserna?");
    row("sv 192", Language::Swedish, 192, "Det finns inga filer att skicka");
    row("sv 228", Language::Swedish, 228,
        "Visa bilder (Skriv ut, Spara och Öppna fungerar inte i det här läget)!");
    row("sv 152", Language::Swedish, 152, "Alla internetfiltyper");
}

void TestStrings::reviewedWording()
{
    QFETCH(Language, language);
    QFETCH(int, id);
    QFETCH(QString, text);
    QCOMPARE(qm::StringTable(language).text(id), text);
}

void TestStrings::translationsAreTheirOwn_data()
{
    QTest::addColumn<Language>("language");
    for (Language language : allLanguages) {
        if (language != Language::English)
            QTest::newRow(languageName(language)) << language;
    }
}

// What every translation must keep of the English texts, and what it must not
// copy from them.
void TestStrings::translationsAreTheirOwn()
{
    QFETCH(Language, language);
    const qm::StringTable english(Language::English);
    const qm::StringTable table(language);
    const QString productName = QStringLiteral("Quillmark");

    for (int id : expectedIds()) {
        const QString theirs = table.text(id);
        const QString ours = english.text(id);
        // The product name stays as it is wherever the English text has it.
        if (ours.contains(productName))
            QVERIFY2(theirs.contains(productName), qPrintable(QString::number(id)));
        // The English typing slips are not carried over.
        for (const char *slip : {"Deafult", "deafult", "slected", "Renaiming"})
            QVERIFY2(!theirs.contains(QLatin1String(slip)), qPrintable(QString::number(id)));
        // The file patterns and the screen sizes in texts are not words.
        static const QRegularExpression fixed(QStringLiteral("\\*\\.\\*|\\d+x\\d+|\\d{2,}"));
        auto it = fixed.globalMatch(ours);
        while (it.hasNext()) {
            const QString token = it.next().captured();
            QVERIFY2(theirs.contains(token), qPrintable(QStringLiteral("%1 lacks %2").arg(id).arg(token)));
        }
    }
    // The message on an existing file names the new-name field by its caption,
    // and both texts about "*" keep the character.
    QVERIFY(table.text(196).contains(table.text(136)));
    QVERIFY(table.text(196).contains(QLatin1Char('*')));
    QVERIFY(table.text(197).contains(QLatin1Char('*')));
    QVERIFY(table.text(237).contains(QLatin1Char('*')));
    // The message on a name that saves nothing names every ending that saves.
    for (const char *ending : {"txt", "TXT", "rtf", "RTF"})
        QVERIFY2(table.text(240).contains(QLatin1String(ending)), ending);
    // Captions that cannot be left in English.
    for (int id : {102, 104, 136, 153, 155, 156, 170, 198, 209, 211})
        QVERIFY2(table.text(id) != english.text(id), qPrintable(QString::number(id)));
}

// Brazil and Portugal share one text set; it speaks one Portuguese, the
// Brazilian one of its windows ("arquivo", "salvar"), in every text.
void TestStrings::portugueseIsBrazilianThroughout()
{
    const qm::StringTable table(Language::Portuguese);
    QStringList european;
    for (int id : expectedIds()) {
        const QStringList found = qm::test::europeanPortugueseIn(table.text(id));
        if (!found.isEmpty())
            european << QStringLiteral("%1: %2").arg(id).arg(found.join(QStringLiteral(", ")));
    }
    QVERIFY2(european.isEmpty(), qPrintable(european.join(QLatin1Char('\n'))));
    // The forms the windows use.
    QVERIFY(table.text(198).contains(QLatin1String("Arquivo")));
    QVERIFY(table.text(158).contains(QLatin1String("Salvar")));
}

// The messages that count, and how many counts each takes: every text with
// a choice of forms is one of them.
const QHash<int, int> countedMessages = {{371, 2}, {373, 1}, {378, 1}, {384, 2}, {388, 1}, {389, 1}, {396, 2},
                                         {401, 1}, {708, 2}, {714, 1}, {716, 2}, {717, 1}, {718, 2}, {720, 2},
                                         {721, 1}, {722, 2}, {723, 3}, {724, 1}, {725, 1}};

// A choice is {N:singular|plural}, N one of the message's counts; nothing
// else in a table uses braces or bars.
const QRegularExpression choice(QStringLiteral("\\{([1-9]):([^{}|]*)\\|([^{}|]*)\\}"));

// Every Spanish question opens with "¿" before the words it asks; the
// question form that the print question is made with as well.
void TestStrings::spanishQuestionsOpenWithTheirMark()
{
    const qm::StringTable table(Language::Spanish);
    for (int id : expectedIds()) {
        const QString text = table.text(id);
        // 239 is given as it stands in every language's table.
        if (id == 239)
            continue;
        qsizetype open = -1;
        for (qsizetype at = 0; at < text.size(); ++at) {
            if (text.at(at) == u'¿')
                open = at;
            if (text.at(at) == u'?') {
                QVERIFY2(open >= 0, qPrintable(QStringLiteral("%1: %2").arg(id).arg(text)));
                open = -1;
            }
        }
    }
    QCOMPARE(table.text(243).arg(table.text(167)), QStringLiteral("¿Imprimir?"));
}

void TestStrings::countChoicesAreWellFormed_data()
{
    everyIdInEveryLanguage_data();
}

void TestStrings::countChoicesAreWellFormed()
{
    QFETCH(Language, language);
    const qm::StringTable table(language);
    for (int id : expectedIds()) {
        const QString text = table.text(id);
        QString rest = text;
        rest.remove(choice);
        const QString where = QStringLiteral("%1: %2").arg(id).arg(text);
        QVERIFY2(!rest.contains(QLatin1Char('{')) && !rest.contains(QLatin1Char('}')) && !rest.contains(QLatin1Char('|')),
                 qPrintable(where));
        if (rest != text)
            QVERIFY2(countedMessages.contains(id), qPrintable(where));
        for (auto it = choice.globalMatch(text); it.hasNext();)
            QVERIFY2(it.next().captured(1).toInt() <= countedMessages.value(id), qPrintable(where));
        // Every count is shown, in one form or the other, or the singular
        // says it in words ("the file").
        for (int n = 1; n <= countedMessages.value(id); ++n) {
            const QString placeholder = QStringLiteral("%%1").arg(n);
            QVERIFY2(text.contains(placeholder), qPrintable(where));
        }
    }
}

void TestStrings::oneCountInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("expected");
    // The singular and the plural of every message with one count, "#"
    // for the count.
    struct Forms
    {
        Language language;
        int id;
        const char *one;
        const char *other;
    };
    const Forms forms[] = {
        {Language::English, 373, "# of them cannot be renamed in any order and would keep its name.",
         "# of them cannot be renamed in any order and would keep their names."},
        {Language::English, 378, "# file kept its name:", "# files kept their names:"},
        {Language::English, 388, "Rename the # file of the last batch back to its old name?",
         "Rename the # files of the last batch back to their old names?"},
        {Language::English, 389, "# file has its old name again.", "# files have their old names again."},
        {Language::English, 401, "# directory could not be read; its files are not in the list.",
         "# directories could not be read; their files are not in the list."},
        {Language::German, 373, "# davon kann in keiner Reihenfolge umbenannt werden und behielte ihren Namen.",
         "# davon können in keiner Reihenfolge umbenannt werden und behielten ihre Namen."},
        {Language::German, 378, "# Datei behielt ihren Namen:", "# Dateien behielten ihre Namen:"},
        {Language::German, 388, "Die Datei der letzten Umbenennung wieder in ihren alten Namen umbenennen?",
         "Die # Dateien der letzten Umbenennung wieder in ihre alten Namen umbenennen?"},
        {Language::German, 389, "# Datei hat wieder ihren alten Namen.", "# Dateien haben wieder ihre alten Namen."},
        {Language::German, 401, "# Verzeichnis konnte nicht gelesen werden; seine Dateien fehlen in der Liste.",
         "# Verzeichnisse konnten nicht gelesen werden; ihre Dateien fehlen in der Liste."},
        {Language::Spanish, 373, "# de ellos no se puede renombrar en ningún orden y conservaría su nombre.",
         "# de ellos no se pueden renombrar en ningún orden y conservarían sus nombres."},
        {Language::Spanish, 378, "# archivo conservó su nombre:", "# archivos conservaron sus nombres:"},
        {Language::Spanish, 388, "¿Devolver su nombre antiguo al archivo del último lote?",
         "¿Devolver sus nombres antiguos a los # archivos del último lote?"},
        {Language::Spanish, 389, "# archivo tiene de nuevo su nombre antiguo.",
         "# archivos tienen de nuevo sus nombres antiguos."},
        {Language::Spanish, 401, "No se pudo leer # directorio; sus archivos no están en la lista.",
         "No se pudieron leer # directorios; sus archivos no están en la lista."},
        {Language::Portuguese, 373, "# deles não pode ser renomeado em nenhuma ordem e manteria seu nome.",
         "# deles não podem ser renomeados em nenhuma ordem e manteriam seus nomes."},
        {Language::Portuguese, 378, "# arquivo manteve seu nome:", "# arquivos mantiveram seus nomes:"},
        {Language::Portuguese, 388, "Devolver o nome antigo ao arquivo do último lote?",
         "Devolver os nomes antigos aos # arquivos do último lote?"},
        {Language::Portuguese, 389, "# arquivo voltou a ter seu nome antigo.",
         "# arquivos voltaram a ter seus nomes antigos."},
        {Language::Portuguese, 401, "Não foi possível ler # diretório; seus arquivos não estão na lista.",
         "Não foi possível ler # diretórios; seus arquivos não estão na lista."},
        {Language::Swedish, 373, "# av dem kan inte byta namn i någon ordning och skulle behålla sitt namn.",
         "# av dem kan inte byta namn i någon ordning och skulle behålla sina namn."},
        {Language::Swedish, 378, "# fil behöll sitt namn:", "# filer behöll sina namn:"},
        {Language::Swedish, 388, "Ge filen i det senaste namnbytet tillbaka sitt gamla namn?",
         "Ge de # filerna i det senaste namnbytet tillbaka sina gamla namn?"},
        {Language::Swedish, 389, "# fil har sitt gamla namn igen.", "# filer har sina gamla namn igen."},
        {Language::Swedish, 401, "# katalog kunde inte läsas; dess filer finns inte i listan.",
         "# kataloger kunde inte läsas; deras filer finns inte i listan."},
    };
    for (const Forms &f : forms) {
        for (const qint64 count : {0, 1, 2, 5, 21}) {
            // One file is singular everywhere; none is too in Brazilian
            // Portuguese, the program's Portuguese.
            const bool one = count == 1 || (count == 0 && f.language == Language::Portuguese);
            QTest::addRow("%s %d %lld", languageName(f.language), f.id, count)
                << f.language << f.id << count
                << QString::fromUtf8(one ? f.one : f.other).replace(QLatin1Char('#'), QString::number(count));
        }
    }
}

void TestStrings::oneCountInEveryLanguage()
{
    QFETCH(Language, language);
    QFETCH(int, id);
    QFETCH(qint64, count);
    QFETCH(QString, expected);
    QCOMPARE(qm::StringTable(language).text(id, {count}), expected);
    // The program's lookup gives the same.
    qm::setProgramLanguage(language);
    QCOMPARE(qm::str(id, {count}), expected);
    qm::setProgramLanguage(Language::English);
}

void TestStrings::twoCountsInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("id");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("second");
    QTest::addColumn<QString>("expected");
    const auto row = [](Language language, int id, qint64 first, qint64 second, const char *expected) {
        QTest::addRow("%s %d %lld %lld", languageName(language), id, first, second)
            << language << id << first << second << QString::fromUtf8(expected);
    };
    using L = Language;
    row(L::English, 371, 1, 1, "The file cannot be renamed in the order given:");
    row(L::English, 371, 1, 5, "1 of the 5 files cannot be renamed in the order given:");
    row(L::English, 371, 5, 21, "5 of the 21 files cannot be renamed in the order given:");
    row(L::English, 384, 0, 0, "0 files, 0 with problems");
    row(L::English, 384, 1, 0, "1 file, 0 with problems");
    row(L::English, 384, 21, 5, "21 files, 5 with problems");
    row(L::English, 396, 0, 1, "The last rename run ended before it was complete: 0 of its 1 rename were done.");
    row(L::English, 396, 1, 5, "The last rename run ended before it was complete: 1 of its 5 renames was done.");
    row(L::English, 396, 21, 21, "The last rename run ended before it was complete: 21 of its 21 renames were done.");
    row(L::German, 371, 1, 1, "Die Datei kann in der gegebenen Reihenfolge nicht umbenannt werden:");
    row(L::German, 371, 1, 5, "1 der 5 Dateien kann in der gegebenen Reihenfolge nicht umbenannt werden:");
    row(L::German, 371, 5, 21, "5 der 21 Dateien können in der gegebenen Reihenfolge nicht umbenannt werden:");
    row(L::German, 384, 0, 0, "0 Dateien, 0 mit Problemen");
    row(L::German, 384, 1, 0, "1 Datei, 0 mit Problemen");
    row(L::German, 384, 21, 5, "21 Dateien, 5 mit Problemen");
    row(L::German, 396, 0, 1, "Die letzte Umbenennung endete, bevor sie fertig war: 0 von einer Umbenennung waren erledigt.");
    row(L::German, 396, 1, 5, "Die letzte Umbenennung endete, bevor sie fertig war: 1 ihrer 5 Umbenennungen war erledigt.");
    row(L::German, 396, 21, 21, "Die letzte Umbenennung endete, bevor sie fertig war: 21 ihrer 21 Umbenennungen waren erledigt.");
    row(L::Spanish, 371, 1, 1, "El archivo no se puede renombrar en el orden dado:");
    row(L::Spanish, 371, 1, 5, "1 de los 5 archivos no se puede renombrar en el orden dado:");
    row(L::Spanish, 371, 5, 21, "5 de los 21 archivos no se pueden renombrar en el orden dado:");
    row(L::Spanish, 384, 0, 0, "0 archivos, 0 con problemas");
    row(L::Spanish, 384, 1, 0, "1 archivo, 0 con problemas");
    row(L::Spanish, 384, 21, 5, "21 archivos, 5 con problemas");
    row(L::Spanish, 396, 0, 1, "El último renombrado terminó antes de completarse: se hicieron 0 de su único cambio de nombre.");
    row(L::Spanish, 396, 1, 5, "El último renombrado terminó antes de completarse: se hizo 1 de sus 5 cambios de nombre.");
    row(L::Spanish, 396, 21, 21, "El último renombrado terminó antes de completarse: se hicieron 21 de sus 21 cambios de nombre.");
    row(L::Portuguese, 371, 1, 1, "O arquivo não pode ser renomeado na ordem dada:");
    row(L::Portuguese, 371, 1, 5, "1 dos 5 arquivos não pode ser renomeado na ordem dada:");
    row(L::Portuguese, 371, 5, 21, "5 dos 21 arquivos não podem ser renomeados na ordem dada:");
    row(L::Portuguese, 384, 0, 0, "0 arquivo, 0 com problemas");
    row(L::Portuguese, 384, 1, 0, "1 arquivo, 0 com problemas");
    row(L::Portuguese, 384, 21, 5, "21 arquivos, 5 com problemas");
    row(L::Portuguese, 396, 0, 1, "A última renomeação terminou antes de ser concluída; renomeações feitas: 0 de 1.");
    row(L::Portuguese, 396, 1, 5, "A última renomeação terminou antes de ser concluída; renomeações feitas: 1 de 5.");
    row(L::Portuguese, 396, 21, 21, "A última renomeação terminou antes de ser concluída; renomeações feitas: 21 de 21.");
    row(L::Swedish, 371, 1, 1, "Filen kan inte byta namn i den givna ordningen:");
    row(L::Swedish, 371, 1, 5, "1 av de 5 filerna kan inte byta namn i den givna ordningen:");
    row(L::Swedish, 371, 5, 21, "5 av de 21 filerna kan inte byta namn i den givna ordningen:");
    row(L::Swedish, 384, 0, 0, "0 filer, 0 med problem");
    row(L::Swedish, 384, 1, 0, "1 fil, 0 med problem");
    row(L::Swedish, 384, 21, 5, "21 filer, 5 med problem");
    row(L::Swedish, 396, 0, 1, "Det senaste namnbytet avbröts innan det var klart: 0 av dess enda namnbyte var gjorda.");
    row(L::Swedish, 396, 1, 5, "Det senaste namnbytet avbröts innan det var klart: 1 av dess 5 namnbyten var gjort.");
    row(L::Swedish, 396, 21, 21, "Det senaste namnbytet avbröts innan det var klart: 21 av dess 21 namnbyten var gjorda.");
}

void TestStrings::twoCountsInEveryLanguage()
{
    QFETCH(Language, language);
    QFETCH(int, id);
    QFETCH(qint64, first);
    QFETCH(qint64, second);
    QFETCH(QString, expected);
    QCOMPARE(qm::StringTable(language).text(id, {first, second}), expected);
}

void TestStrings::languageForLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("expected");
    QTest::newRow("de_DE.UTF-8") << QStringLiteral("de_DE.UTF-8") << Language::German;
    QTest::newRow("de") << QStringLiteral("de") << Language::German;
    QTest::newRow("de_AT@euro") << QStringLiteral("de_AT@euro") << Language::German;
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR") << Language::Portuguese;
    QTest::newRow("pt_PT.UTF-8") << QStringLiteral("pt_PT.UTF-8") << Language::Portuguese;
    QTest::newRow("sv_SE") << QStringLiteral("sv_SE") << Language::Swedish;
    QTest::newRow("sv_FI.UTF-8") << QStringLiteral("sv_FI.UTF-8") << Language::Swedish;
    QTest::newRow("es_AR.UTF-8") << QStringLiteral("es_AR.UTF-8") << Language::Spanish;
    QTest::newRow("es_ES") << QStringLiteral("es_ES") << Language::Spanish;
    QTest::newRow("fr_FR") << QStringLiteral("fr_FR") << Language::English;
    QTest::newRow("en_US.UTF-8") << QStringLiteral("en_US.UTF-8") << Language::English;
    QTest::newRow("C") << QStringLiteral("C") << Language::English;
    QTest::newRow("C.UTF-8") << QStringLiteral("C.UTF-8") << Language::English;
    QTest::newRow("POSIX") << QStringLiteral("POSIX") << Language::English;
    QTest::newRow("empty") << QString() << Language::English;
    QTest::newRow("dsb_DE, another language")
        << QStringLiteral("dsb_DE") << Language::English;
}

void TestStrings::languageForLocale()
{
    QFETCH(QString, locale);
    QFETCH(Language, expected);
    QCOMPARE(qm::languageForLocale(locale), expected);
}

void TestStrings::languageFromEnvironment_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<Language>("expected");
    QTest::newRow("LANG alone") << unset << unset << QByteArray("de_DE.UTF-8") << Language::German;
    QTest::newRow("LC_MESSAGES over LANG")
        << unset << QByteArray("sv_SE") << QByteArray("de_DE.UTF-8") << Language::Swedish;
    QTest::newRow("LC_ALL over both")
        << QByteArray("pt_BR") << QByteArray("sv_SE") << QByteArray("de_DE.UTF-8") << Language::Portuguese;
    QTest::newRow("LC_ALL English over a German LANG")
        << QByteArray("C") << unset << QByteArray("de_DE.UTF-8") << Language::English;
    QTest::newRow("empty LC_ALL gives way")
        << QByteArray("") << QByteArray("es_AR.UTF-8") << QByteArray("de") << Language::Spanish;
    QTest::newRow("empty LC_ALL and LC_MESSAGES give way")
        << QByteArray("") << QByteArray("") << QByteArray("sv_SE") << Language::Swedish;
    QTest::newRow("all empty") << QByteArray("") << QByteArray("") << QByteArray("") << Language::English;
    QTest::newRow("nothing set") << unset << unset << unset << Language::English;
    QTest::newRow("a locale without a text set")
        << unset << unset << QByteArray("fr_FR") << Language::English;
    QTest::newRow("a locale without a text set decides")
        << QByteArray("fr_FR") << unset << QByteArray("de_DE.UTF-8") << Language::English;
}

void TestStrings::languageFromEnvironment()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(Language, expected);
    const QByteArray values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
        if (values[i] == unset)
            qunsetenv(localeVariables[i]);
        else
            qputenv(localeVariables[i], values[i]);
    }
    QCOMPARE(qm::languageFromEnvironment(), expected);
}

void TestStrings::languageForLanguageId_data()
{
    QTest::addColumn<int>("languageId");
    QTest::addColumn<Language>("expected");
    QTest::newRow("1033 English, United States") << 1033 << Language::English;
    QTest::newRow("1031 German") << 1031 << Language::German;
    QTest::newRow("1034 Spanish, traditional sort") << 1034 << Language::Spanish;
    QTest::newRow("3082 Spanish, modern sort") << 3082 << Language::Spanish;
    QTest::newRow("11274 Spanish, Argentina") << 11274 << Language::Spanish;
    QTest::newRow("1046 Portuguese, Brazil") << 1046 << Language::Portuguese;
    QTest::newRow("2070 Portuguese, Portugal") << 2070 << Language::Portuguese;
    QTest::newRow("1053 Swedish") << 1053 << Language::Swedish;
    QTest::newRow("1036 French") << 1036 << Language::English;
    QTest::newRow("0") << 0 << Language::English;
}

void TestStrings::languageForLanguageId()
{
    QFETCH(int, languageId);
    QFETCH(Language, expected);
    QCOMPARE(qm::languageForLanguageId(languageId), expected);
    // The ids of one language share one text set.
    QCOMPARE(qm::StringTable(qm::languageForLanguageId(languageId)).text(138),
             qm::StringTable(expected).text(138));
}

void TestStrings::programLanguageSwitches()
{
    qm::setProgramLanguage(Language::German);
    QCOMPARE(qm::strings().language(), Language::German);
    QCOMPARE(qm::str(138), QStringLiteral("UMBENENNEN"));
    qm::setProgramLanguage(Language::Swedish);
    QCOMPARE(qm::str(239), QStringLiteral("Avsluta?"));
    qm::setProgramLanguage(Language::English);
    QCOMPARE(qm::str(211), QStringLiteral("Quit Quillmark Now?"));
}

void TestStrings::captionsFollowTheLocaleOfAFreshProgram_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcMessages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<Language>("expected");
    QTest::newRow("LANG=de_DE.UTF-8") << unset << unset << QByteArray("de_DE.UTF-8") << Language::German;
    QTest::newRow("LC_MESSAGES=es_AR.UTF-8")
        << unset << QByteArray("es_AR.UTF-8") << QByteArray("de_DE.UTF-8") << Language::Spanish;
    QTest::newRow("LANG=fr_FR") << unset << unset << QByteArray("fr_FR") << Language::English;
    QTest::newRow("nothing set") << unset << unset << unset << Language::English;
}

// A program of its own, started with nothing but the locale set, picks its
// language at its first lookup: the captions come out in that language.
void TestStrings::captionsFollowTheLocaleOfAFreshProgram()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcMessages);
    QFETCH(QByteArray, lang);
    QFETCH(Language, expected);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QByteArray values[] = {lcAll, lcMessages, lang};
    for (int i = 0; i < 3; ++i) {
        if (values[i] == unset)
            environment.remove(QString::fromLatin1(localeVariables[i]));
        else
            environment.insert(QString::fromLatin1(localeVariables[i]), QString::fromLatin1(values[i]));
    }
    const QList<int> captions = {138, 139, 153, 155, 156, 198, 211, 239};
    QStringList arguments;
    for (int id : captions)
        arguments << QString::number(id);

    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QCoreApplication::applicationDirPath() + QStringLiteral("/qm_strings_probe"), arguments);
    QVERIFY2(probe.waitForFinished(30000), qPrintable(probe.errorString()));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);

    const QStringList lines = QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), captions.size() + 1);
    const qm::StringTable table(expected);
    for (qsizetype i = 0; i < captions.size(); ++i)
        QCOMPARE(lines.at(i), table.text(captions.at(i)));
    if (expected == Language::German)
        QCOMPARE(lines.at(0), QStringLiteral("UMBENENNEN"));
}

QTEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
