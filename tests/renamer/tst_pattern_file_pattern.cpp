#include "renamer/file_pattern.h"
#include "renamer/rename_filters.h"

#include <QElapsedTimer>
#include <QSet>
#include <QTest>

using qm::FilePattern;

class FilePatternTest : public QObject
{
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void pathologicalPatternStaysFast();
    void renameFilterTable_data();
    void renameFilterTable();
    void renameFilterSeparators();
};

void FilePatternTest::matches_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("expected");

    QTest::newRow("star-dot-star, plain") << "*.*" << "report.doc" << true;
    QTest::newRow("star-dot-star, no dot") << "*.*" << "README" << true;
    QTest::newRow("star-dot-star, dot file") << "*.*" << ".profile" << true;
    QTest::newRow("star alone") << "*" << "anything.at.all" << true;
    QTest::newRow("capitals match small") << "*.DOC" << "report.doc" << true;
    QTest::newRow("small match capitals") << "*.bmp" << "PICTURE.BMP" << true;
    QTest::newRow("mixed case") << "*.HtMl" << "index.hTmL" << true;
    QTest::newRow("extension must end the name") << "*.doc" << "report.doc.bak" << false;
    QTest::newRow("extension longer") << "*.htm" << "index.html" << false;
    QTest::newRow("other extension") << "*.DOC" << "report.txt" << false;
    QTest::newRow("list, first") << "*.doc;*.txt;*.rtf;*.pdf" << "a.doc" << true;
    QTest::newRow("list, last") << "*.doc;*.txt;*.rtf;*.pdf" << "b.PDF" << true;
    QTest::newRow("list, none") << "*.doc;*.txt;*.rtf;*.pdf" << "c.jpg" << false;
    QTest::newRow("empty parts ignored") << ";;*.txt;;" << "notes.txt" << true;
    QTest::newRow("only separators") << ";;;" << "notes.txt" << false;
    QTest::newRow("empty pattern matches nothing") << "" << "notes.txt" << false;
    QTest::newRow("blanks around a part") << "*.doc; *.txt" << "notes.txt" << true;
    QTest::newRow("question mark, one char") << "?.txt" << "a.txt" << true;
    QTest::newRow("question mark, not two") << "?.txt" << "ab.txt" << false;
    QTest::newRow("question mark, not zero") << "?.txt" << ".txt" << false;
    QTest::newRow("question marks in extension") << "*.??" << "movie.ts" << true;
    QTest::newRow("question marks, too long") << "*.??" << "movie.mp4" << false;
    QTest::newRow("question mark, non-BMP char") << "?.txt" << QString::fromUcs4(U"\U0001F600.txt") << true;
    QTest::newRow("exact name") << "Makefile" << "makefile" << true;
    QTest::newRow("exact name, not prefix") << "Make" << "Makefile" << false;
    QTest::newRow("exact name, not suffix") << "file" << "Makefile" << false;
    QTest::newRow("prefix star") << "IMG*" << "img_0001.jpg" << true;
    QTest::newRow("prefix star, wrong start") << "IMG*" << "my_img.jpg" << false;
    QTest::newRow("middle runs in order") << "a*b*c" << "aXXbYYc" << true;
    QTest::newRow("middle runs out of order") << "a*c*b" << "aXXbYYc" << false;
    QTest::newRow("runs cannot overlap") << "ab*ba" << "aba" << false;
    QTest::newRow("star matches empty") << "a*b" << "ab" << true;
    QTest::newRow("repeated runs") << "*a*a*a*b" << "xaxaxaxb" << true;
    QTest::newRow("repeated runs, no b") << "*a*a*a*b" << "aaaaaaaaaaaaaaaaaaaaaaaaaaaaac" << false;
    QTest::newRow("star dot, with dot") << "*.*" << "a." << true;
    QTest::newRow("dot star other than star-dot-star needs the dot") << "*.t*" << "txt" << false;
    QTest::newRow("umlaut folded") << "*.ÄÖ" << "datei.äö" << true;
    QTest::newRow("undecodable byte kept") << QString(QChar(0xDC80)) + "*" << QString(QChar(0xDC80)) + "x" << true;
    QTest::newRow("undecodable bytes differ") << QString(QChar(0xDC80)) + "*" << QString(QChar(0xDC81)) + "x" << false;
}

void FilePatternTest::matches()
{
    QFETCH(QString, pattern);
    QFETCH(QString, name);
    QFETCH(bool, expected);
    QCOMPARE(FilePattern(pattern).matches(name), expected);
}

// A backtracking matcher needs minutes here; ours looks at each run once.
void FilePatternTest::pathologicalPatternStaysFast()
{
    const FilePattern pattern(QStringLiteral("*a*a*a*a*a*a*a*a*a*a*a*a*b"));
    const QString name(200, QLatin1Char('a'));
    QVERIFY(!pattern.matches(name));
    QVERIFY(pattern.matches(name + QLatin1Char('b')));
}

void FilePatternTest::renameFilterTable_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<int>("stringId");
    QTest::addColumn<QString>("pattern");

    QTest::newRow("Allaaah") << "Allaaah" << 202 << "*.*";
    QTest::newRow("exe") << "exe" << 145 << "*.EXE";
    QTest::newRow("all_prg") << "all_prg" << 146 << "*.exe;*.bat;*.com";
    QTest::newRow("DOC") << "DOC" << 147 << "*.DOC";
    QTest::newRow("TXT") << "TXT" << 148 << "*.TXT";
    QTest::newRow("RTF") << "RTF" << 149 << "*.RTF";
    QTest::newRow("PDF") << "PDF" << 203 << "*.PDF";
    QTest::newRow("alltxt") << "alltxt" << 150 << "*.doc;*.txt;*.rtf;*.pdf";
    QTest::newRow("JPG") << "JPG" << 204 << "*.JPG";
    QTest::newRow("GIF") << "GIF" << 205 << "*.GIF";
    QTest::newRow("BMP") << "BMP" << 206 << "*.BMP";
    QTest::newRow("PSD") << "PSD" << 207 << "*.PSD";
    QTest::newRow("ALLPIC") << "ALLPIC" << 151 << "*.jpg;*.gif;*.bmp;*.psd";
    QTest::newRow("htm") << "htm" << 208 << "*.htm;*.html";
    QTest::newRow("ALLINT") << "ALLINT" << 152 << "*.htm;*.html;*.asp;*.dhtml;*.shtml";
}

// The table row at the position of the data row, so menu order is checked too.
void FilePatternTest::renameFilterTable()
{
    QFETCH(QString, objectName);
    QFETCH(int, stringId);
    QFETCH(QString, pattern);
    const qm::FilterTable &table = qm::renameWindowFilters();
    QCOMPARE(table.size(), 15);
    const QString row = QString::fromLatin1(QTest::currentDataTag());
    int position = -1;
    for (int i = 0; i < table.size(); ++i) {
        if (table.at(i).objectName == row)
            position = i;
    }
    static const QStringList order = {"Allaaah", "exe", "all_prg", "DOC", "TXT", "RTF", "PDF", "alltxt",
                                      "JPG", "GIF", "BMP", "PSD", "ALLPIC", "htm", "ALLINT"};
    QCOMPARE(position, order.indexOf(row));
    const qm::FilterCommand &c = table.at(position);
    QCOMPARE(c.objectName, objectName);
    QCOMPARE(c.stringId, stringId);
    QCOMPARE(c.pattern, pattern);
    QCOMPARE(c.selection, qm::FilterSelection::AllEntries);
    QCOMPARE(c.shortcut, objectName == QLatin1String("Allaaah") ? QStringLiteral("Ctrl+A") : QString());
}

void FilePatternTest::renameFilterSeparators()
{
    QStringList after;
    for (const qm::FilterCommand &c : qm::renameWindowFilters()) {
        if (!c.separatorAfter.isEmpty())
            after << c.objectName + QLatin1Char(':') + c.separatorAfter;
    }
    QCOMPARE(after, (QStringList{"Allaaah:uu", "all_prg:gg", "alltxt:ff", "ALLPIC:dd"}));
}

QTEST_APPLESS_MAIN(FilePatternTest)
#include "tst_pattern_file_pattern.moc"
