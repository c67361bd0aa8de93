#include "browser/file_pattern.h"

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

QTEST_APPLESS_MAIN(FilePatternTest)
#include "tst_file_pattern.moc"
