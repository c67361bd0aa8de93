// The metafile as the WMF player is given it (framedWmf): a placeable WMF
// that the inspection passes, whose records are the file's own, each of the
// size it had, behind the records that map its frame.

#include "listing/picture_fixtures.h"
#include "platform/picture_format.h"
#include "platform/wmf_player.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray &b)
{
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

std::uint32_t le16(const QByteArray &d, qsizetype at)
{
    return std::uint8_t(d[at]) | std::uint32_t(std::uint8_t(d[at + 1])) << 8;
}

struct Record
{
    std::uint32_t words = 0;
    std::uint32_t function = 0;
    QByteArray params;
    friend bool operator==(const Record &, const Record &) = default;
};

// The records from at up to and with the end record.
QList<Record> recordsOf(const QByteArray &d, qsizetype at)
{
    QList<Record> out;
    while (at + 6 <= d.size()) {
        Record r;
        r.words = le16(d, at) | le16(d, at + 2) << 16;
        r.function = le16(d, at + 4);
        if (r.words < 3 || at + qsizetype(r.words) * 2 > d.size())
            break;
        r.params = d.mid(at + 6, qsizetype(r.words) * 2 - 6);
        out.append(r);
        if (r.function == 0)
            break;
        at += qsizetype(r.words) * 2;
    }
    return out;
}

QByteArray framed(const QByteArray &wmf, int width, int height)
{
    const std::vector<std::uint8_t> out = framedWmf(bytesOf(wmf), width, height);
    return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size()));
}

// A placeable WMF whose frame is 32 units square: its pens are narrowed to 2.
QByteArray smallFrame(const QList<WmfRecord> &records)
{
    return wmfOf(records, true, 0, 0, 32, 32, 1440);
}

constexpr qsizetype kHeaders = 22 + 18;
// The records framedWmf puts in front: map mode, window origin and extent,
// viewport origin and extent.
constexpr qsizetype kFrameRecords = 5;

} // namespace

class TestWmfFraming : public QObject
{
    Q_OBJECT
private slots:
    void keepsEveryRecord_data();
    void keepsEveryRecord();
    void narrowsPensInsideTheirRecords();
    void corpusFramesIntoWhatTheInspectionPasses();
};

void TestWmfFraming::keepsEveryRecord_data()
{
    QTest::addColumn<QByteArray>("wmf");
    // Pens whose records end early (the fuzzer's find): the width's x, or
    // its x and y, and no colour. Narrowing the pen once wrote into the
    // size of the record after it, which the inspection then refused.
    QTest::newRow("pen cut after the width's x") << smallFrame({{0x02FA, {0, 40}}});
    QTest::newRow("pen cut after the width") << smallFrame({{0x02FA, {0, 40, 40}}});
    QTest::newRow("pen cut, then a rectangle") << smallFrame({{0x02FA, {0, 40}}, {0x041B, {30, 30, 2, 2}}});
    QTest::newRow("whole pen") << smallFrame({{0x02FA, {0, 40, 0, 0, 0}}, {0x041B, {30, 30, 2, 2}}});
    QTest::newRow("without a placeable header")
        << wmfOf({{0x020B, {0, 0}}, {0x020C, {32, 32}}, {0x02FA, {0, 40}}}, false);
    QTest::newRow("fuzzer's file") << [] {
        QFile f(QFINDTESTDATA("fuzz_wmf_corpus/regression-framing-short-pen-record.wmf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
}

void TestWmfFraming::keepsEveryRecord()
{
    QFETCH(QByteArray, wmf);
    QVERIFY(!wmf.isEmpty());
    const std::optional<PictureHeader> header = inspectPicture(bytesOf(wmf));
    QVERIFY(header && header->format == PictureFormat::Wmf);
    const QByteArray out = framed(wmf, 64, 64);
    QVERIFY(!out.isEmpty());
    const std::optional<PictureHeader> again = inspectPicture(bytesOf(out));
    QVERIFY2(again.has_value(), "the framed metafile is refused");
    QCOMPARE(again->metaOffset, std::size_t(22));
    const QList<Record> before = recordsOf(wmf, qsizetype(header->metaOffset) + 18);
    const QList<Record> after = recordsOf(out, kHeaders);
    QCOMPARE(after.size(), before.size() + kFrameRecords);
    for (qsizetype i = 0; i < before.size(); ++i) {
        QCOMPARE(after.at(kFrameRecords + i).words, before.at(i).words);
        QCOMPARE(after.at(kFrameRecords + i).function, before.at(i).function);
    }
}

void TestWmfFraming::narrowsPensInsideTheirRecords()
{
    // A frame of 32 units allows pens of 2; each width the record holds is
    // narrowed, and nothing after it changes.
    const QList<Record> whole = recordsOf(framed(smallFrame({{0x02FA, {0, 40, 40, 0x1234, 0x56}}}), 64, 64), kHeaders);
    QCOMPARE(whole.size(), kFrameRecords + 2);
    const QByteArray pen = whole.at(kFrameRecords).params;
    QCOMPARE(le16(pen, 2), 2u);
    QCOMPARE(le16(pen, 4), 2u);
    QCOMPARE(le16(pen, 6), 0x1234u);
    QCOMPARE(le16(pen, 8), 0x56u);

    const QList<Record> cut = recordsOf(framed(smallFrame({{0x02FA, {0, 40}}}), 64, 64), kHeaders);
    QCOMPARE(cut.size(), kFrameRecords + 2);
    QCOMPARE(cut.at(kFrameRecords).words, 5u);
    QCOMPARE(le16(cut.at(kFrameRecords).params, 2), 2u);
    QCOMPARE(cut.back(), (Record{3, 0, {}}));
}

void TestWmfFraming::corpusFramesIntoWhatTheInspectionPasses()
{
    // What the fuzz target asks of every input, over the files it found.
    const QDir corpus(QFINDTESTDATA("fuzz_wmf_corpus"));
    QVERIFY(corpus.exists());
    int framedFiles = 0;
    for (const QFileInfo &file : corpus.entryInfoList(QDir::Files)) {
        QFile f(file.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray wmf = f.readAll();
        const std::optional<PictureHeader> header = inspectPicture(bytesOf(wmf));
        if (!header || header->format != PictureFormat::Wmf || header->frameFromDrawing)
            continue;
        const QByteArray out = framed(wmf, 64, 64);
        QVERIFY2(!out.isEmpty() && inspectPicture(bytesOf(out)), qPrintable(file.fileName()));
        ++framedFiles;
    }
    QVERIFY(framedFiles > 0);
}

QTEST_GUILESS_MAIN(TestWmfFraming)
#include "tst_wmf_framing.moc"
