// The writers of each format on content without the document (Qt Core
// only, as a command line writes a list): what they write, that they write
// it in pieces as they walk, and that a run given in pieces is written as
// the same run given at once; the list's lines as rows of fields, and the
// CSV and the page made of them.

#include "document/csv_writer.h"
#include "document/document_writer.h"
#include "document/html_writer.h"
#include "document/list_table.h"
#include "document/model_content.h"
#include "rtf/rtf_writer.h"
#include "shell/text_bytes.h"

#include <QBuffer>
#include <QTest>

using namespace qm;

namespace {

RunFormat plain()
{
    return RunFormat{};
}

RunFormat bold(std::optional<std::uint32_t> color = std::nullopt, QString font = {})
{
    RunFormat f;
    f.bold = true;
    f.color = color;
    f.fontName = std::move(font);
    return f;
}

QByteArray written(const DocumentWriter &writer, const DocumentContent &content)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!writer.write(content, buffer))
        return "(failed)";
    return bytes;
}

// The model's content as a document gives it, counting what a writer asks
// for; cut: every run in pieces of one character, as a document whose text
// is split into many fragments of one format gives it.
class WalkedContent : public ModelContent
{
public:
    WalkedContent(const RtfDocument &model, bool cut) : ModelContent(model, QStringLiteral("Arial")), m_cut(cut) {}
    bool forEachRun(const ParagraphStart &paragraph, const RunVisit &run) const override
    {
        return ModelContent::forEachRun(paragraph, [&](QStringView text, int key, const RunFormat &format) {
            ++visited;
            for (qsizetype i = 0; i < text.size(); i += m_cut ? 1 : text.size()) {
                if (!run(text.sliced(i, m_cut ? 1 : text.size()), key, format))
                    return false;
            }
            return true;
        });
    }
    bool forEachParagraph(const ParagraphVisit &visit) const override
    {
        return ModelContent::forEachParagraph([&](QStringView text) {
            ++visited;
            return visit(text);
        });
    }
    mutable qsizetype visited = 0;

private:
    bool m_cut;
};

// A device that takes limit bytes and refuses the rest, and notes each write.
class FillingDevice : public QIODevice
{
public:
    explicit FillingDevice(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }
    QList<qint64> writes;

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 size) override
    {
        writes << size;
        if (m_taken + size > m_limit)
            return -1;
        m_taken += size;
        return size;
    }

private:
    qint64 m_limit;
    qint64 m_taken = 0;
};

RtfDocument sample()
{
    RtfDocument doc;
    doc.append(QStringLiteral("first\ttab"), plain());
    doc.append(QStringLiteral(" bold {braces} \\back"), bold(0xFF0000));
    doc.newParagraph();
    doc.newParagraph(); // an empty paragraph
    doc.append(QString::fromUtf8("caf\xC3\xA9 \xF0\x9F\x98\x80 line") + QChar(0x2028) + QStringLiteral("next"),
               plain());
    doc.append(QStringLiteral("in Courier"), bold(std::nullopt, QStringLiteral("Courier New")));
    doc.newParagraph();
    // A name whose bytes are not UTF-8.
    doc.append(decodeKeepingBytes("caf\xE9.txt"), plain());
    return doc;
}

// A document of text whose paragraphs are split at "\n" only: any other
// character, a lone CR or U+2028 among them, stays in its paragraph, and
// U+240A stands for a line feed inside one.
RtfDocument paragraphs(const QString &text)
{
    RtfDocument doc;
    const QStringList parts = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            doc.newParagraph();
        if (!parts.at(i).isEmpty())
            doc.append(QString(parts.at(i)).replace(QChar(0x240A), QLatin1Char('\n')), plain());
    }
    return doc;
}

QByteArray csvOf(const QString &text)
{
    const RtfDocument doc = paragraphs(text);
    return written(CsvWriter(CsvWriter::Options{.byteOrderMark = false}), ModelContent(doc, {}));
}

// The rows of the page between its body's tags, one a line.
QByteArray htmlRowsOf(const QString &text, bool headingRow = false)
{
    const RtfDocument doc = paragraphs(text);
    const QByteArray page = written(
        HtmlWriter(HtmlPage{QStringLiteral("t"), QString(), QStringLiteral("en"), headingRow}), ModelContent(doc, {}));
    const qsizetype from = page.indexOf("<caption>") >= 0 ? page.indexOf("</caption>\n") + 11
                                                          : page.indexOf("<table>\n") + 8;
    const qsizetype to = page.indexOf("</table>");
    return page.mid(from, to - from);
}

} // namespace

class TestDocumentWriters : public QObject
{
    Q_OBJECT

private slots:
    void plainTextKeepsBytes();
    void richTextAsTheCodecWritesIt_data();
    void richTextAsTheCodecWritesIt();
    void writtenInPiecesAsItWalks_data();
    void writtenInPiecesAsItWalks();
    void namesThatAreNotUtf8();
    void listRows_data();
    void listRows();
    void csvFields_data();
    void csvFields();
    void csvByteOrderMark();
    void htmlCells_data();
    void htmlCells();
    void htmlPage();
};

void TestDocumentWriters::plainTextKeepsBytes()
{
    const RtfDocument doc = sample();
    const ModelContent content(doc, QStringLiteral("Arial"));
    const QByteArray expected = "first\ttab bold {braces} \\back\r\n\r\n"
                                "caf\xC3\xA9 \xF0\x9F\x98\x80 line\r\nnextin Courier\r\n"
                                "caf\xE9.txt";
    QCOMPARE(written(writerFor(DocumentFormat::PlainText), content), expected);
}

void TestDocumentWriters::richTextAsTheCodecWritesIt_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("runs as they are") << false;
    QTest::newRow("runs in pieces of one character") << true;
}

void TestDocumentWriters::richTextAsTheCodecWritesIt()
{
    // The same bytes as the codec's own writer of the model: a control word
    // before a letter, a surrogate pair and a name's byte cut from each
    // other, a run that goes on in the next piece.
    QFETCH(bool, cut);
    RtfDocument doc = sample();
    doc.newParagraph();
    doc.append(QStringLiteral("\tabc"), plain());
    doc.append(QString::fromUtf8("\xF0\x9F\x98\x80"), bold());
    doc.append(QStringLiteral("x") + QChar(0xD83D), plain()); // half a pair at the end
    const QByteArray expected = RtfWriter::write(doc, QStringLiteral("Arial"));
    const WalkedContent content(doc, cut);
    QCOMPARE(written(writerFor(DocumentFormat::RichText), content), expected);
    QVERIFY(expected.contains("\\tab abc"));
    QVERIFY(expected.contains("{\\f1\\fs24\\b in Courier}"));
}

void TestDocumentWriters::writtenInPiecesAsItWalks_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("plain text") << int(DocumentFormat::PlainText);
    QTest::newRow("rich text") << int(DocumentFormat::RichText);
    QTest::newRow("CSV") << int(DocumentFormat::Csv);
    QTest::newRow("HTML") << int(DocumentFormat::Html);
}

void TestDocumentWriters::writtenInPiecesAsItWalks()
{
    // 20 MB of names: written a megabyte or so at a time, and a device that
    // fills up stops the writer, which says so.
    QFETCH(int, format);
    RtfDocument doc;
    for (int i = 0; i < 400000; ++i) {
        if (i > 0)
            doc.newParagraph();
        doc.append(QStringLiteral("/home/user/photos/2023/holiday/img_%1.jpg").arg(i, 8, 10, QLatin1Char('0')),
                   i % 3 ? plain() : bold());
    }
    const WalkedContent content(doc, false);
    const DocumentWriter &writer = writerFor(DocumentFormat(format));

    FillingDevice roomy(qint64(1) << 40);
    QVERIFY(writer.write(content, roomy));
    QVERIFY(roomy.writes.size() > 10);
    for (qint64 size : std::as_const(roomy.writes))
        QVERIFY(size <= (1 << 20) + 4096);

    const qsizetype allRuns = content.visited;
    content.visited = 0;
    FillingDevice full(3 << 20);
    QVERIFY(!writer.write(content, full));
    // It stopped where the device did, not at the end of the text.
    QVERIFY2(content.visited < allRuns / 3,
             qPrintable(QStringLiteral("%1 of %2").arg(content.visited).arg(allRuns)));
}

void TestDocumentWriters::namesThatAreNotUtf8()
{
    // Only the writer that cannot keep them makes a question of them.
    using NameBytes = DocumentWriter::NameBytes;
    QCOMPARE(writerFor(DocumentFormat::PlainText).nameBytes(), NameBytes::AsTheyWere);
    QCOMPARE(writerFor(DocumentFormat::RichText).nameBytes(), NameBytes::Replaced);
    QCOMPARE(writerFor(DocumentFormat::Csv).nameBytes(), NameBytes::Escaped);
    QCOMPARE(writerFor(DocumentFormat::Html).nameBytes(), NameBytes::Escaped);
    const RtfDocument doc = sample();
    QVERIFY(holdsNameBytes(ModelContent(doc, {})));
    const RtfDocument clean = RtfDocument::fromPlainText(
        QString::fromUtf8("caf\xC3\xA9\r\nna\xC3\xAFve \xF0\x9F\x98\x80"));
    QVERIFY(!holdsNameBytes(ModelContent(clean, {})));
    // In RTF such a byte is U+FFFD.
    QVERIFY(written(writerFor(DocumentFormat::RichText), ModelContent(doc, {})).contains("caf\\u-3?.txt"));
}

// Rows are the plain text's lines, fields what the tabs divide; the break
// after the last line begins no row.
void TestDocumentWriters::listRows_data()
{
    QTest::addColumn<QString>("text");     // paragraphs split at "\n"
    QTest::addColumn<QStringList>("rows"); // each row's fields joined by "|"
    QTest::newRow("names, each line ended") << "a.txt\nb.txt\n" << QStringList{"a.txt", "b.txt"};
    QTest::newRow("the last line without a break") << "a.txt\nb.txt" << QStringList{"a.txt", "b.txt"};
    QTest::newRow("empty lines inside and at the end") << "a\n\n\nb\n\n" << QStringList{"a", "", "", "b", ""};
    QTest::newRow("a line break inside a paragraph") << QString("a\u2028b\n") << QStringList{"a", "b"};
    QTest::newRow("a line feed inside a paragraph") << QString("a\u240ab\u240a") << QStringList{"a", "b"};
    QTest::newRow("columns") << "Name\tSize\na.txt\t12\n" << QStringList{"Name|Size", "a.txt|12"};
    QTest::newRow("empty fields") << "\ta\t\t\n" << QStringList{"|a||"};
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("only a break") << "\n" << QStringList{""};
}

void TestDocumentWriters::listRows()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    const RtfDocument doc = paragraphs(text);
    QStringList seen;
    qsizetype next = 0;
    QVERIFY(forEachListRow(ModelContent(doc, {}), [&](qsizetype row, std::span<const QStringView> fields) {
        if (row != next++)
            return false;
        QStringList parts;
        for (QStringView f : fields)
            parts << f.toString();
        seen << parts.join(QLatin1Char('|'));
        return true;
    }));
    QCOMPARE(seen, rows);
}

void TestDocumentWriters::csvFields_data()
{
    QTest::addColumn<QString>("text"); // paragraphs split at "\n"
    QTest::addColumn<QByteArray>("csv");
    QTest::newRow("names only: one field a line") << "a.txt\nb c.txt\n" << QByteArray("a.txt\r\nb c.txt\r\n");
    QTest::newRow("comma") << "a,b.txt\n" << QByteArray("\"a,b.txt\"\r\n");
    QTest::newRow("quotes doubled") << "say \"hi\".txt\n" << QByteArray("\"say \"\"hi\"\".txt\"\r\n");
    QTest::newRow("a lone CR") << "a\rb\n" << QByteArray("\"a\rb\"\r\n");
    QTest::newRow("a line break ends the record") << QString("a\u2028b") << QByteArray("a\r\nb\r\n");
    QTest::newRow("tabs divide fields") << "a.txt\t1,234\t2024-01-02\n" << QByteArray("a.txt,\"1,234\",2024-01-02\r\n");
    QTest::newRow("empty fields between tabs") << "a\t\tb\t\n" << QByteArray("a,,b,\r\n");
    QTest::newRow("leading blank") << " a.txt\n" << QByteArray("\" a.txt\"\r\n");
    QTest::newRow("trailing blank") << "a.txt \n" << QByteArray("\"a.txt \"\r\n");
    QTest::newRow("blanks around a field") << "a\t b \n" << QByteArray("a,\" b \"\r\n");
    QTest::newRow("an empty line is an empty field") << "a\n\nb\n" << QByteArray("a\r\n\"\"\r\nb\r\n");
    QTest::newRow("the last line without a break") << "a\nb" << QByteArray("a\r\nb\r\n");
    QTest::newRow("nothing") << "" << QByteArray();
    QTest::newRow("a heading row") << "Name\tSize\na.txt\t12\n" << QByteArray("Name,Size\r\na.txt,12\r\n");
    QTest::newRow("bytes that are not UTF-8")
        << decodeKeepingBytes("caf\xe9 \xff\xfe.txt\n") << QByteArray("caf\\xe9 \\xff\\xfe.txt\r\n");
    QTest::newRow("UTF-8 as it is") << QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80\n")
                                    << QByteArray("caf\xc3\xa9 \xf0\x9f\x98\x80\r\n");
    QTest::newRow("half a pair") << QString(QChar(0xD83D)) + "x" << QByteArray("\xef\xbf\xbdx\r\n");
    QTest::newRow("an escape the list wrote stays") << "a\\nb.txt\n" << QByteArray("a\\nb.txt\r\n");
    QTest::newRow("formula") << "=1+1\n" << QByteArray("'=1+1\r\n");
    QTest::newRow("formula with a comma") << "=SUM(1,2)\n" << QByteArray("\"'=SUM(1,2)\"\r\n");
    QTest::newRow("at sign") << "@types\n" << QByteArray("'@types\r\n");
    QTest::newRow("minus and a name") << "-rf.txt\t+cmd\n" << QByteArray("'-rf.txt,'+cmd\r\n");
    QTest::newRow("minus and a sum") << "-1+1\n" << QByteArray("'-1+1\r\n");
    QTest::newRow("signed numbers stay") << "-5\t+1.5\t-0,25\t-\t+\n" << QByteArray("-5,+1.5,\"-0,25\",-,+\r\n");
    QTest::newRow("a sign and a mark alone") << "-.\t-5.\n" << QByteArray("'-.,'-5.\r\n");
    QTest::newRow("a formula sign inside") << "a=b-c@d\n" << QByteArray("a=b-c@d\r\n");
}

void TestDocumentWriters::csvFields()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, csv);
    QCOMPARE(csvOf(text), csv);
}

void TestDocumentWriters::csvByteOrderMark()
{
    const RtfDocument doc = paragraphs(QStringLiteral("a\n"));
    const ModelContent content(doc, {});
    QCOMPARE(written(CsvWriter(), content), QByteArray("\xef\xbb\xbf"
                                                       "a\r\n"));
    QCOMPARE(written(writerFor(DocumentFormat::Csv), content), QByteArray("\xef\xbb\xbf"
                                                                          "a\r\n"));
    QCOMPARE(written(CsvWriter(CsvWriter::Options{.byteOrderMark = false}), content), QByteArray("a\r\n"));
}

void TestDocumentWriters::htmlCells_data()
{
    QTest::addColumn<QString>("text"); // paragraphs split at "\n"
    QTest::addColumn<bool>("headingRow");
    QTest::addColumn<QByteArray>("rows");
    QTest::newRow("names only: a cell a row")
        << "a.txt\nb c.txt\n"
        << false << QByteArray("<tbody>\n<tr><td>a.txt</td></tr>\n<tr><td>b c.txt</td></tr>\n</tbody>\n");
    QTest::newRow("markup escaped") << "<b>&amp;\"x\"</b>\n"
                                    << false
                                    << QByteArray("<tbody>\n<tr><td>&lt;b&gt;&amp;amp;&quot;x&quot;&lt;/b&gt;</td>"
                                                  "</tr>\n</tbody>\n");
    QTest::newRow("commas and quotes as they are")
        << "a,'b'.txt\n"
        << false << QByteArray("<tbody>\n<tr><td>a,'b'.txt</td></tr>\n</tbody>\n");
    QTest::newRow("columns with a heading") << "Name\tSize\na.txt\t12\n"
                                            << true
                                            << QByteArray("<thead>\n<tr><th>Name</th><th>Size</th></tr>\n</thead>\n"
                                                          "<tbody>\n<tr><td>a.txt</td><td>12</td></tr>\n</tbody>\n");
    QTest::newRow("columns without a heading")
        << "Name\tSize\n"
        << false << QByteArray("<tbody>\n<tr><td>Name</td><td>Size</td></tr>\n</tbody>\n");
    QTest::newRow("a heading alone") << "Name\n" << true << QByteArray("<thead>\n<tr><th>Name</th></tr>\n</thead>\n");
    QTest::newRow("an empty line") << "a\n\nb" << false
                                   << QByteArray("<tbody>\n<tr><td>a</td></tr>\n<tr><td></td></tr>\n"
                                                 "<tr><td>b</td></tr>\n</tbody>\n");
    QTest::newRow("blanks kept") << "  a  \n" << false << QByteArray("<tbody>\n<tr><td>  a  </td></tr>\n</tbody>\n");
    QTest::newRow("bytes that are not UTF-8") << decodeKeepingBytes("caf\xe9.txt") << false
                                              << QByteArray("<tbody>\n<tr><td>caf\\xe9.txt</td></tr>\n</tbody>\n");
    QTest::newRow("control characters") << QString("a") + QChar(1) + "b" + QChar(0x7f) + "\rc" + QChar(0x85) + "d"
                                        << false
                                        << QByteArray(
                                               "<tbody>\n<tr><td>a\\x01b\\x7f\\rc\\u0085d</td></tr>\n</tbody>\n");
    QTest::newRow("noncharacters") << QString(QChar(0xFFFF)) + QChar(0xFDD0) + QString::fromUcs4(U"\U0001FFFE") << false
                                   << QByteArray("<tbody>\n<tr><td>\\uffff\\ufdd0\\U0001fffe</td></tr>\n</tbody>\n");
    QTest::newRow("UTF-8 as it is") << QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80") << false
                                    << QByteArray("<tbody>\n<tr><td>caf\xc3\xa9 \xf0\x9f\x98\x80</td></tr>\n"
                                                  "</tbody>\n");
    QTest::newRow("nothing") << "" << false << QByteArray();
}

void TestDocumentWriters::htmlCells()
{
    QFETCH(QString, text);
    QFETCH(bool, headingRow);
    QFETCH(QByteArray, rows);
    QCOMPARE(htmlRowsOf(text, headingRow), rows);
}

void TestDocumentWriters::htmlPage()
{
    // The whole page: its language, its title and its caption escaped.
    const RtfDocument doc = paragraphs(QStringLiteral("a.txt\n"));
    const HtmlWriter writer(HtmlPage{QStringLiteral("List <1>"), QStringLiteral("Time= 12:00  Date= 1 & 2"),
                                     QStringLiteral("pt-BR"), false});
    QCOMPARE(written(writer, ModelContent(doc, {})),
             QByteArray("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n"
                        "<title>List &lt;1&gt;</title>\n</head>\n<body>\n<table>\n"
                        "<caption>Time= 12:00  Date= 1 &amp; 2</caption>\n"
                        "<tbody>\n<tr><td>a.txt</td></tr>\n</tbody>\n</table>\n</body>\n</html>\n"));
    // Without a caption there is none.
    QVERIFY(!written(writerFor(DocumentFormat::Html), ModelContent(doc, {})).contains("<caption>"));
}

QTEST_GUILESS_MAIN(TestDocumentWriters)
#include "tst_document_writers.moc"
