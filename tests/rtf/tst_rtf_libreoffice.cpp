// Interchange with a real word processor: RTF that we write opens in
// LibreOffice with its text and formatting, and RTF that LibreOffice writes
// opens in our reader the same way. Needs soffice; under CI its absence is a
// failure.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

using namespace qm;

namespace {

// Mixes Latin letters with accents, Cyrillic and one character beyond the BMP. That last one is
// two UTF-16 units, so it also covers surrogate pairs in both directions of the exchange.
const QString kNonAscii = QString::fromUtf16(u"caf\u00E9 Stra\u00DFe \u041F\u0440\u0438\u0432\u0435\u0442 \U0001F600");

// Holds the properties these tests compare and nothing else. A default Style means that nothing
// was set.
struct Style
{
    bool bold = false;
    bool italic = false;
    // Lower-case "#rrggbb" text as ODF gives it, or empty when no colour is set. Empty lets a span
    // inherit the colour of what encloses it.
    QString color;
};

// A flat ODF text document as paragraphs of (text, style) pieces.
struct Piece
{
    QString text;
    Style style;
};

// Goes through the XML once, forwards. That works because flat ODF puts its style definitions
// before the body, so each name a paragraph or span refers to is already in the map. Malformed XML
// ends the loop and gives the paragraphs read so far, which then fail the text comparison in the
// test.
QList<QList<Piece>> readFlatOdt(const QByteArray &xml)
{
    // Keyed by style name, with what the style itself sets. Parent styles are not followed.
    QHash<QString, Style> styles;
    QList<QList<Piece>> paragraphs;
    QXmlStreamReader r(xml);
    QString currentStyle;
    // One entry for each open paragraph, heading or span, with the styles of its ancestors already
    // mixed in. The last entry is therefore the full style of the text being read.
    QList<Style> stack;
    // Above zero while inside a paragraph or heading. Character data elsewhere, such as line ends
    // between elements or document properties, is not collected.
    int paragraphDepth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView name = r.qualifiedName();
            if (name == u"style:style") {
                currentStyle = r.attributes().value("style:name").toString();
                // Entered at once, so a style without text properties is known too, as one that
                // sets nothing.
                styles.insert(currentStyle, Style());
            } else if (name == u"style:text-properties" && !currentStyle.isEmpty()) {
                Style &s = styles[currentStyle];
                const auto a = r.attributes();
                if (a.value("fo:font-weight") == u"bold")
                    s.bold = true;
                if (a.value("fo:font-style") == u"italic")
                    s.italic = true;
                if (a.hasAttribute("fo:color"))
                    s.color = a.value("fo:color").toString().toLower();
            } else if (name == u"text:p" || name == u"text:h" || name == u"text:span") {
                // A span starts from its parent's style and adds its own. With a bold paragraph
                // style and an italic span style, the text in the span comes out as bold and
                // italic.
                Style s = stack.isEmpty() ? Style() : stack.last();
                // An absent or unknown style name gives a default Style, which changes nothing
                // below.
                const Style own = styles.value(r.attributes().value("text:style-name").toString());
                s.bold = s.bold || own.bold;
                s.italic = s.italic || own.italic;
                if (!own.color.isEmpty())
                    s.color = own.color;
                if (name != u"text:span") {
                    paragraphs.append(QList<Piece>());
                    ++paragraphDepth;
                }
                // Pushed for the same three elements that pop it at their end. The two lists of
                // names must stay equal, or text gets the style of the wrong element.
                stack.append(s);
            } else if (paragraphDepth > 0 && name == u"text:s") {
                // ODF folds repeated blanks, so a writer puts them into this element with a count.
                // Without the attribute toInt() gives 0 and qMax makes it the one blank that is
                // meant; with "3" it is three.
                const int count = qMax(1, r.attributes().value("text:c").toInt());
                paragraphs.last().append({QString(count, ' '), stack.last()});
            } else if (paragraphDepth > 0 && name == u"text:tab") {
                paragraphs.last().append({"\t", stack.last()});
            }
        } else if (r.isEndElement()) {
            const QStringView name = r.qualifiedName();
            // Text properties that come after this, outside a named style, must not be credited to
            // the last one.
            if (name == u"style:style")
                currentStyle.clear();
            if (name == u"text:p" || name == u"text:h" || name == u"text:span") {
                stack.removeLast();
                if (name != u"text:span")
                    --paragraphDepth;
            }
        } else if (r.isCharacters() && paragraphDepth > 0 && !stack.isEmpty()) {
            // The parser may hand over one text in several parts, and each becomes a piece of its
            // own with the style on top of the stack.
            paragraphs.last().append({r.text().toString(), stack.last()});
        }
    }
    return paragraphs;
}

QString paragraphText(const QList<Piece> &pieces)
{
    // Joining the pieces makes the comparison independent of how many spans the text was split
    // into.
    QString text;
    for (const Piece &p : pieces)
        text += p.text;
    return text;
}

// The style of the piece that holds the word.
std::optional<Style> styleOf(const QList<QList<Piece>> &paragraphs, const QString &word)
{
    // The first piece that holds the whole word decides. A word that is absent or split over two
    // pieces gives nullopt, so the callers test the optional before they look into it.
    for (const auto &p : paragraphs)
        for (const Piece &piece : p)
            if (piece.text.contains(word))
                return piece.style;
    return std::nullopt;
}

// The counterpart of styleOf for our own document. The optional keeps a word that was not found
// apart from one in the default format.
std::optional<RtfCharFormat> formatOf(const RtfDocument &doc, const QString &word)
{
    for (const RtfParagraph &p : doc.toParagraphs())
        for (const RtfRun &run : p.runs)
            if (run.text.contains(word))
                return run.format;
    return std::nullopt;
}

// Runs soffice as a separate process. find() has to succeed before convert() is called, since it
// sets the program's path.
class Office
{
public:
    bool find()
    {
        // Searches the directories of PATH and gives an empty string when there is no such
        // program.
        m_program = QStandardPaths::findExecutable("soffice");
        return !m_program.isEmpty() && m_profile.isValid();
    }

    // Converts the file into the format; returns the path of the result.
    QString convert(const QString &file, const QString &format, const QStringList &extra = {})
    {
        // "txt:Text (encoded):UTF8" names a filter after the extension.
        const QString extension = format.section(QLatin1Char(':'), 0, 0);
        // For "txt:Text (encoded):UTF8" the extension is "txt" and the directory "out-txt". A
        // directory for each target format keeps results apart from the input files next to it.
        const QString outDir = QFileInfo(file).absolutePath() + "/out-" + extension;
        QDir().mkpath(outDir);
        QProcess process;
        // Error output joins standard output, so the warning below shows both through readAll().
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The option wants a file URL, not a path. A profile of its own keeps the run independent
        // of the user's settings and of an office that is already open.
        QStringList args{"-env:UserInstallation=" + QUrl::fromLocalFile(m_profile.path()).toString(),
                         "--headless", "--norestore"};
        args << extra << "--convert-to" << format << "--outdir" << outDir << file;
        process.start(m_program, args);
        // The first start of a fresh profile takes a while.
        if (!process.waitForFinished(240000)) {
            // The process must have ended before its QProcess object goes out of scope, hence the
            // second wait after the kill.
            process.kill();
            process.waitForFinished();
            qWarning() << "soffice did not finish";
            return QString();
        }
        // completeBaseName() removes the last suffix only: "ours.rtf" converted to fodt is
        // expected as "out-fodt/ours.fodt".
        const QString result = outDir + "/" + QFileInfo(file).completeBaseName() + "." + extension;
        if (!QFile::exists(result))
            qWarning() << "soffice wrote nothing:" << process.readAll();
        // The existence of the file decides, not the exit code. Each caller therefore gives its
        // input a name of its own, or a result left from an earlier conversion would count as this
        // one's.
        return QFile::exists(result) ? result : QString();
    }

private:
    QString m_program;
    // Shared by all conversions of the run, so that the slow first start is paid once, and deleted
    // with this object.
    QTemporaryDir m_profile;
};

} // namespace

class TestRtfLibreOffice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void ourRtfOpensInLibreOffice();
    void libreOfficeRtfOpensInOurReader();
    void otherProducersTextAsLibreOfficeReadsIt_data();
    void otherProducersTextAsLibreOfficeReadsIt();

private:
    Office m_office;
    QTemporaryDir m_dir;
};

// Qt Test calls this before the other slots. A skip or failure here keeps them from running, so
// they can rely on a found program and a usable directory.
void TestRtfLibreOffice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!m_office.find()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("soffice (libreoffice-writer-nogui) is not installed; scripts/setup installs it");
        QSKIP("soffice is not installed");
    }
}

// Goes from our writer through a file and LibreOffice to flat ODF, which readFlatOdt turns into
// text and styles. Our reader takes no part, so an error that writer and reader share cannot
// cancel out.
void TestRtfLibreOffice::ourRtfOpensInLibreOffice()
{
    RtfDocument doc;
    RtfCharFormat bold;
    bold.bold = true;
    RtfCharFormat italic;
    italic.italic = true;
    RtfCharFormat red;
    red.color = 0xFF0000;
    doc.append("Plain ", {});
    doc.append("BoldWord", bold);
    doc.append(" ", {});
    doc.append("ItalicWord", italic);
    doc.append(" ", {});
    doc.append("RedWord", red);
    doc.newParagraph();
    doc.append(kNonAscii, {});
    doc.newParagraph();
    doc.append("a\\b{c}d", {});

    const QString path = m_dir.filePath("ours.rtf");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(RtfWriter::write(doc, &file));
    // Closing flushes the data; soffice opens the file by name from another process.
    file.close();

    const QString converted = m_office.convert(path, "fodt");
    QVERIFY(!converted.isEmpty());
    QFile result(converted);
    QVERIFY(result.open(QIODevice::ReadOnly));
    const QList<QList<Piece>> paragraphs = readFlatOdt(result.readAll());

    QStringList texts;
    for (const auto &p : paragraphs)
        texts << paragraphText(p);
    QCOMPARE(texts, (QStringList{"Plain BoldWord ItalicWord RedWord", kNonAscii, "a\\b{c}d"}));

    const auto boldStyle = styleOf(paragraphs, "BoldWord");
    // The other attribute is checked as well, to notice formatting that runs on from one word into
    // the next.
    QVERIFY(boldStyle && boldStyle->bold && !boldStyle->italic);
    const auto italicStyle = styleOf(paragraphs, "ItalicWord");
    QVERIFY(italicStyle && italicStyle->italic && !italicStyle->bold);
    const auto redStyle = styleOf(paragraphs, "RedWord");
    QVERIFY(redStyle && redStyle->color == "#ff0000" && !redStyle->bold);
    const auto plainStyle = styleOf(paragraphs, "Plain");
    // The plain word may well carry a colour, for instance an explicit black, so the check is only
    // that it is not the red of its neighbour.
    QVERIFY(plainStyle && !plainStyle->bold && !plainStyle->italic && plainStyle->color != "#ff0000");
}

// The other direction: LibreOffice makes the RTF out of HTML, so none of it comes from our writer.
void TestRtfLibreOffice::libreOfficeRtfOpensInOurReader()
{
    const QString html = m_dir.filePath("theirs.html");
    QFile file(html);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head><body>\n"
               "<p>Plain <b>BoldWord</b> <i>ItalicWord</i> <span style=\"color:#ff0000\">RedWord</span></p>\n"
               "<p>" + kNonAscii.toUtf8() + "</p>\n"
               "<p>a\\b{c}d</p>\n"
               "</body></html>\n");
    file.close();

    // Names the import filter instead of leaving the choice to LibreOffice. The option is placed
    // before the conversion arguments.
    const QString rtf = m_office.convert(html, "rtf", {"--infilter=HTML (StarWriter)"});
    QVERIFY(!rtf.isEmpty());
    QFile in(rtf);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const RtfReader::Result result = RtfReader::read(&in);
    QVERIFY(result.wasRtf);

    QStringList texts;
    for (const RtfParagraph &p : result.document.toParagraphs())
        texts << p.plainText();
    // Empty paragraphs are dropped at the end only; one between the texts would still fail the
    // comparison.
    while (!texts.isEmpty() && texts.last().isEmpty())
        texts.removeLast(); // the last paragraph mark
    QCOMPARE(texts, (QStringList{"Plain BoldWord ItalicWord RedWord", kNonAscii, "a\\b{c}d"}));

    const auto bold = formatOf(result.document, "BoldWord");
    QVERIFY(bold && bold->bold && !bold->italic);
    const auto italic = formatOf(result.document, "ItalicWord");
    QVERIFY(italic && italic->italic && !italic->bold);
    const auto red = formatOf(result.document, "RedWord");
    QVERIFY(red && red->color == std::optional<std::uint32_t>(0xFF0000));
    const auto plain = formatOf(result.document, "Plain");
    QVERIFY(plain && !plain->bold && !plain->italic && plain->color != std::optional<std::uint32_t>(0xFF0000));
}

// Files as other producers write them: our text is LibreOffice's, blanks folded.
void TestRtfLibreOffice::otherProducersTextAsLibreOfficeReadsIt_data()
{
    // There is no column for an expected text, because LibreOffice supplies it while the test
    // runs.
    QTest::addColumn<QByteArray>("rtf");
    // The byte e9 is é in the font's page 1252 but a Cyrillic letter in the document's page 1251,
    // so the text shows which page was used.
    QTest::newRow("Western font in a Cyrillic document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 caf\\'e9\\par}");
    QTest::newRow("Western quotes in a Japanese document")
        << QByteArray("{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'93x\\'94y\\par}");
    QTest::newRow("old Japanese text edit") << QByteArray("{\\rtf1\\mac\\ansicpg10001 \\'82\\'a0\\'8a\\'bf\\par}");
    QTest::newRow("star inside a group") << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\b\\*\\cs7 text} more\\par}");
    QTest::newRow("footnote numbers")
        << QByteArray("{\\rtf1\\ansi One{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} note} two{\\super\\chftn}{\\footnote x}.\\par}");
    QTest::newRow("control bytes") << QByteArray("{\\rtf1\\ansi a\\'00b\\'02c\\'09d\\'1fe\\par}");
    // A reading guide without its result: the base text alone. (With a
    // result, LibreOffice shows the base twice, the ruby's and the result's.)
    QTest::newRow("reading guide, empty result") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f1\\fnil\\fcharset128 MS Mincho;}}C {\\field{\\*\\fldinst {\\f1 EQ "
        "\\\\* jc2 \\\\* \"Font:MS Mincho\" \\\\* hps11 \\\\o\\\\ad(\\\\s\\\\up 10(\\'82\\'a9\\'82\\'f1),"
        "\\'8a\\'bf)}}{\\fldrslt }} D\\par}");
    QTest::newRow("reading guide, no result")
        << QByteArray("{\\rtf1\\ansi E {\\field{\\*\\fldinst EQ \\\\* jc2 \\\\* \"Font:MS Mincho\" \\\\* hps11 "
                      "\\\\o\\\\ac(\\\\s\\\\up 10(reading),base)}} F\\par}");
    // The nested cells are in the input twice, the second time in \nonesttables for readers
    // without nested tables. Both programs have to show them once.
    QTest::newRow("nested table and its copy for older readers") << QByteArray(
        "{\\rtf1\\ansi before\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl outer1\\cell\\pard\\intbl\\itap2 "
        "inner1\\nestcell inner2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000\\nestrow}"
        "{\\nonesttables inner1\\tab inner2\\par}\\pard\\intbl outer2\\cell\\row\\pard after\\par}");
    // Footnotes and endnotes count separately: the footnotes give i and ii, the endnotes start at
    // 3 and give C and D. The line reads "Onei, twoC, threeii, fourD."
    QTest::newRow("note references in roman and letters") << QByteArray(
        "{\\rtf1\\ansi\\ftnnrlc\\aftnnauc\\aftnstart3\\pard One{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} a}, "
        "two{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} b}, three{\\super\\chftn}{\\footnote c}, "
        "four{\\super\\chftn}{\\footnote\\ftnalt d}.\\par}");
    // Four marks and then the first one doubled, so the five references are *, †, ‡, § and **.
    QTest::newRow("note references in chicago marks") << QByteArray(
        "{\\rtf1\\ansi\\ftnnchi\\pard A{\\super\\chftn}{\\footnote x}B{\\super\\chftn}{\\footnote x}"
        "C{\\super\\chftn}{\\footnote x}D{\\super\\chftn}{\\footnote x}E{\\super\\chftn}{\\footnote x}.\\par}");
    QTest::newRow("endnote references") << QByteArray(
        "{\\rtf1\\ansi One{\\super\\chftn}{\\footnote\\ftnalt e}, two{\\super\\chftn}{\\footnote\\ftnalt x}, "
        "f{\\super\\chftn}{\\footnote y}.\\par}");
    QTest::newRow("list text in the level's Symbol font") << QByteArray(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}{\\f3\\fcharset2 Symbol;}}{\\*\\listtable{\\list{\\listlevel"
        "\\levelnfc23{\\leveltext\\'01\\u-3913 "
        "?;}{\\levelnumbers;}\\f3\\fi-360\\li720}\\listid1}}{\\*\\listoverridetable"
        "{\\listoverride\\listid1\\listoverridecount0\\ls1}}{\\listtext\\pard\\plain \\u61623\\'3f\\tab}\\pard\\ls1"
        "\\fi-360\\li720 first\\par\\pard\\ls1\\fi-360\\li720 second\\par\\pard plain\\par}");
    const int deep = 2000; // beyond our group limit
    QTest::newRow("groups deeper than the limit")
        << "{\\rtf1\\ansi before" + QByteArray(deep, '{') + "deep" + QByteArray(deep, '}') + " after\\par}";
}

void TestRtfLibreOffice::otherProducersTextAsLibreOfficeReadsIt()
{
    QFETCH(QByteArray, rtf);
    // The row's name becomes the file's name with blanks replaced, so "control bytes" is written
    // to "producer-control-bytes.rtf". Row names must therefore be distinct and usable in a file
    // name.
    const QString path = m_dir.filePath(QStringLiteral("producer-%1.rtf").arg(QTest::currentDataTag()).replace(' ', '-'));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    const QString converted = m_office.convert(path, QStringLiteral("txt:Text (encoded):UTF8"));
    QVERIFY(!converted.isEmpty());
    QFile result(converted);
    QVERIFY(result.open(QIODevice::ReadOnly));
    QString theirs = QString::fromUtf8(result.readAll());
    // A byte order mark is no white space, so simplified() would leave it in and the texts would
    // differ.
    if (theirs.startsWith(QChar(0xFEFF)))
        theirs.remove(0, 1);
    const QString ours = RtfReader::read(rtf).document.plainText();
    // simplified() turns each stretch of tabs, line ends and blanks into one blank and trims both
    // ends. "a\tb\r\n" equals "a b" here, so the layout of cells and breaks is not compared, only
    // the characters and their order.
    QCOMPARE(ours.simplified(), theirs.simplified());
}

// Provides a QCoreApplication without a GUI, so no display is needed.
QTEST_GUILESS_MAIN(TestRtfLibreOffice)
#include "tst_rtf_libreoffice.moc"
