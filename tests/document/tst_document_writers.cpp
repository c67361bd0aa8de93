// The writers of each format on content without the document (Qt Core
// only, as a command line writes a list): what they write, that they write
// it in pieces as they walk, and that a run given in pieces is written as
// the same run given at once.

#include "document/document_writer.h"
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
    QVERIFY(writerFor(DocumentFormat::PlainText).keepsNameBytes());
    QVERIFY(!writerFor(DocumentFormat::RichText).keepsNameBytes());
    const RtfDocument doc = sample();
    QVERIFY(holdsNameBytes(ModelContent(doc, {})));
    const RtfDocument clean = RtfDocument::fromPlainText(
        QString::fromUtf8("caf\xC3\xA9\r\nna\xC3\xAFve \xF0\x9F\x98\x80"));
    QVERIFY(!holdsNameBytes(ModelContent(clean, {})));
    // In RTF such a byte is U+FFFD.
    QVERIFY(written(writerFor(DocumentFormat::RichText), ModelContent(doc, {})).contains("caf\\u-3?.txt"));
}

QTEST_GUILESS_MAIN(TestDocumentWriters)
#include "tst_document_writers.moc"
