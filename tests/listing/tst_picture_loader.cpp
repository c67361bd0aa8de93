// The picture loader on real bytes: one small picture of every type, the
// largest picture of an icon, a true cursor file, natural sizes at two
// screen resolutions, and malformed files of every type, which are invalid
// pictures (481) and never crash or hang.

#include "listing/picture_fixtures.h"
#include "platform/picture_format.h"
#include "platform/qt_picture_loader.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

const ImagePicture *image(const PictureLoad &load)
{
    return dynamic_cast<const ImagePicture *>(load.picture.get());
}

void put16(QByteArray &b, qsizetype at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

void put32(QByteArray &b, qsizetype at, quint32 v)
{
    put16(b, at, int(v & 0xFFFF));
    put16(b, at + 2, int(v >> 16));
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Records of a WMF after its two headers, as the fixture writes them.
constexpr qsizetype kWmfRecords = 22 + 18;

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    void everyType_data();
    void everyType();
    void naturalSizeFollowsTheScreen();
    void iconShowsItsLargestPicture();
    void wmfDrawsItsRecords();
    void malformed_data();
    void malformed();
    void statedSizeTooLargeIsRefusedBeforeDecoding_data();
    void statedSizeTooLargeIsRefusedBeforeDecoding();
    void files();
    void contentDecidesNotTheName();
    void fuzzFindings_data();
    void fuzzFindings();
};

void TestPictureLoader::everyType_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<QSize>("himetric");
    const auto hm = [](int px) { return int(std::lround(px * 2540.0 / 96.0)); };
    QTest::newRow("jpeg") << jpegPicture(160, 120) << QSize(160, 120) << QSize(hm(160), hm(120));
    QTest::newRow("gif") << gifPicture(120, 90) << QSize(120, 90) << QSize(hm(120), hm(90));
    QTest::newRow("bmp") << bmpPicture(100, 75) << QSize(100, 75) << QSize(hm(100), hm(75));
    QTest::newRow("ico") << icoPicture({32}) << QSize(32, 32) << QSize(hm(32), hm(32));
    QTest::newRow("cur") << curPicture(32, 4, 6) << QSize(32, 32) << QSize(hm(32), hm(32));
    // Two inches by one at 1440 units per inch.
    QTest::newRow("wmf") << wmfPicture(2880, 1440, 1440) << QSize(192, 96) << QSize(5080, 2540);
}

void TestPictureLoader::everyType()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, pixels);
    QFETCH(QSize, himetric);
    const QtPictureLoader loader(96, 96);
    const PictureLoad load = loader.decode(bytes);
    QCOMPARE(load.error, 0);
    QVERIFY(image(load));
    QCOMPARE(image(load)->image().size(), pixels);
    QCOMPARE(QSize(load.picture->width(), load.picture->height()), himetric);
    if (QByteArray(QTest::currentDataTag()) != "wmf") {
        // The four quadrants: red, green, blue, yellow.
        const QImage &img = image(load)->image();
        const int w = img.width(), h = img.height();
        QVERIFY(near(img.pixel(w / 4, h / 4), qRgb(255, 0, 0), 40));
        QVERIFY(near(img.pixel(3 * w / 4, h / 4), qRgb(0, 160, 0), 40));
        QVERIFY(near(img.pixel(w / 4, 3 * h / 4), qRgb(0, 0, 255), 40));
        QVERIFY(near(img.pixel(3 * w / 4, 3 * h / 4), qRgb(255, 208, 0), 40));
    }
}

void TestPictureLoader::naturalSizeFollowsTheScreen()
{
    const QtPictureLoader loader(120, 144);
    const PictureLoad bmp = loader.decode(bmpPicture(120, 144));
    QVERIFY(bmp.picture);
    QCOMPARE(bmp.picture->width(), 2540);
    QCOMPARE(bmp.picture->height(), 2540);
    // A WMF keeps its size in HIMETRIC; its pixels follow the screen.
    const PictureLoad wmf = loader.decode(wmfPicture(2880, 1440, 1440));
    QVERIFY(wmf.picture);
    QCOMPARE(wmf.picture->width(), 5080);
    QCOMPARE(wmf.picture->height(), 2540);
    QCOMPARE(image(wmf)->image().size(), QSize(240, 144));
}

void TestPictureLoader::iconShowsItsLargestPicture()
{
    const QtPictureLoader loader(96, 96);
    for (const QList<int> &sizes : {QList<int>{16, 48, 32}, QList<int>{48, 16}, QList<int>{16, 32, 48}}) {
        const PictureLoad load = loader.decode(icoPicture(sizes));
        QCOMPARE(load.error, 0);
        QCOMPARE(image(load)->image().size(), QSize(48, 48));
        QCOMPARE(load.picture->width(), 1270);
    }
    // The cursor file is a type 2 directory with its hot spot.
    const QByteArray cur = curPicture(32, 4, 6);
    QCOMPARE(cur.mid(0, 4), QByteArray("\0\0\2\0", 4));
    QCOMPARE(inspectPicture({reinterpret_cast<const std::uint8_t *>(cur.constData()), std::size_t(cur.size())})->format,
             PictureFormat::Cur);
}

void TestPictureLoader::wmfDrawsItsRecords()
{
    const QtPictureLoader loader(96, 96);
    const PictureLoad load = loader.decode(wmfPicture(2880, 1440, 1440));
    QVERIFY(image(load));
    const QImage &img = image(load)->image();
    // Inside the rectangle and outside the ellipse: the yellow brush.
    QVERIFY2(near(img.pixel(int(img.width() * 0.8), int(img.height() * 0.7)), qRgb(255, 208, 0), 10),
             qPrintable(QString::number(img.pixel(int(img.width() * 0.8), int(img.height() * 0.7)), 16)));
    // Outside the rectangle: not the brush.
    QVERIFY(!near(img.pixel(2, 2), qRgb(255, 208, 0), 10));
    // The rectangle's outline in the blue pen.
    bool blue = false;
    for (int x = 0; x < img.width() && !blue; ++x)
        blue = near(img.pixel(x, img.height() / 2), qRgb(0, 0, 255), 60);
    QVERIFY(blue);
}

void TestPictureLoader::malformed_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QList<std::pair<const char *, QByteArray>> good = {
        {"jpeg", jpegPicture(64, 48)}, {"gif", gifPicture(40, 30)},        {"bmp", bmpPicture(40, 30)},
        {"ico", icoPicture({16, 32})}, {"cur", curPicture(32, 1, 1)}, {"wmf", wmfPicture(1440, 1440, 1440)},
    };
    for (const auto &[name, bytes] : good) {
        for (const qsizetype keep : {qsizetype(0), qsizetype(3), qsizetype(4), qsizetype(5), qsizetype(21), bytes.size() / 2,
                                     bytes.size() - 1}) {
            QTest::addRow("%s truncated to %d", name, int(keep)) << bytes.left(keep);
        }
        QByteArray wrong = bytes;
        wrong[0] = char(wrong[0] ^ 0x55);
        QTest::addRow("%s wrong magic", name) << wrong;
    }
    // A whole PNG header chunk, CRC included: a type picture view does not read.
    static const char png[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0\x90\x77\x53\xde";
    QTest::newRow("png") << QByteArray(png, sizeof png - 1);
    QTest::newRow("text") << QByteArray("just some notes\n");
    // Found by the fuzz target: a cursor file's magic and nothing more.
    QTest::newRow("cur magic alone") << QByteArray("\0\0\2\0", 4);

    // Absurd dimensions.
    QByteArray jpegHuge = jpegPicture(8, 8);
    const qsizetype sof = jpegHuge.indexOf("\xFF\xC0");
    QVERIFY(sof > 0);
    jpegHuge[sof + 5] = char(0xFF);
    jpegHuge[sof + 6] = char(0xFF);
    jpegHuge[sof + 7] = char(0xFF);
    jpegHuge[sof + 8] = char(0xFF);
    QTest::newRow("jpeg 65535 x 65535") << jpegHuge;
    QByteArray jpegZero = jpegPicture(8, 8);
    jpegZero[sof + 7] = 0;
    jpegZero[sof + 8] = 0;
    QTest::newRow("jpeg width 0") << jpegZero;
    QByteArray bmpHuge = bmpPicture(4, 4);
    put32(bmpHuge, 18, 100000);
    put32(bmpHuge, 22, 100000);
    QTest::newRow("bmp 100000 x 100000") << bmpHuge;
    QByteArray bmpNegative = bmpPicture(4, 4);
    put32(bmpNegative, 18, quint32(-4));
    QTest::newRow("bmp negative width") << bmpNegative;
    QByteArray bmpBits = bmpPicture(4, 4);
    put16(bmpBits, 28, 7);
    QTest::newRow("bmp 7 bits per pixel") << bmpBits;
    QByteArray bmpOffset = bmpPicture(4, 4);
    put32(bmpOffset, 10, 0x7FFFFFFF);
    QTest::newRow("bmp pixels beyond the end") << bmpOffset;
    QByteArray icoHuge = icoPicture({16});
    put32(icoHuge, 22 + 4, 0x7FFFFFFF);
    QTest::newRow("ico bitmap wider than sensible") << icoHuge;
    QByteArray icoEntry = icoPicture({16});
    put32(icoEntry, 6 + 12, 0xFFFFFFF0);
    QTest::newRow("ico entry beyond the end") << icoEntry;
    QByteArray icoCount = icoPicture({16});
    put16(icoCount, 4, 0xFFFF);
    QTest::newRow("ico 65535 entries") << icoCount;
    QByteArray icoNone = icoPicture({16});
    put16(icoNone, 4, 0);
    QTest::newRow("ico no entries") << icoNone;
    QByteArray gifZero = gifPicture(4, 4);
    put16(gifZero, 6, 0);
    QTest::newRow("gif width 0") << gifZero;

    // WMF: the placeable header and the records.
    const QByteArray wmf = wmfPicture(1440, 1440, 1440);
    QByteArray noInch = wmf;
    put16(noInch, 14, 0);
    QTest::newRow("wmf 0 units per inch") << noInch;
    QByteArray flat = wmf;
    put16(flat, 10, 0);
    QTest::newRow("wmf empty bounding box") << flat;
    QTest::newRow("wmf without placeable header") << wmf.mid(22);
    QByteArray recordZero = wmf;
    put32(recordZero, kWmfRecords, 0);
    QTest::newRow("wmf record of size 0") << recordZero;
    QByteArray recordTwo = wmf;
    put32(recordTwo, kWmfRecords, 2);
    QTest::newRow("wmf record of size 2") << recordTwo;
    QByteArray recordBeyond = wmf;
    put32(recordBeyond, kWmfRecords, 0x40000000);
    QTest::newRow("wmf record beyond the end") << recordBeyond;
    QByteArray recordAboveMax = wmf;
    put32(recordAboveMax, 22 + 12, 4); // the largest record is stated as 4 words
    QTest::newRow("wmf record above the stated largest") << recordAboveMax;
    QByteArray maxBeyond = wmf;
    put32(maxBeyond, 22 + 12, 0x7FFFFFFF);
    QTest::newRow("wmf largest record beyond the file") << maxBeyond;
    QByteArray header = wmf;
    put16(header, 22 + 2, 10);
    QTest::newRow("wmf header of 10 words") << header;
    QTest::newRow("wmf without end record") << wmf.left(wmf.size() - 6);
    // 32767 inches at one unit per inch: far too many pixels to draw.
    QByteArray wmfHuge = wmf;
    put16(wmfHuge, 10, 32767);
    put16(wmfHuge, 12, 32767);
    put16(wmfHuge, 14, 1);
    QTest::newRow("wmf 32767 inches") << wmfHuge;
}

void TestPictureLoader::malformed()
{
    QFETCH(QByteArray, bytes);
    const QtPictureLoader loader(96, 96);
    const PictureLoad load = loader.decode(bytes);
    QCOMPARE(load.error, err::InvalidPicture);
    QVERIFY(!load.picture);
}

void TestPictureLoader::statedSizeTooLargeIsRefusedBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Well-formed files whose stated size alone is too large: RLE8 bitmaps
    // and GIFs may state any size over a few bytes of data.
    QByteArray rle = bmpPicture(4, 4);
    put32(rle, 18, 10000);
    put32(rle, 22, 10000);
    put16(rle, 28, 8);
    put32(rle, 30, 1);
    QTest::newRow("bmp RLE8 10000 x 10000") << rle;
    QByteArray gif = gifPicture(4, 4);
    put16(gif, 6, 65535);
    put16(gif, 8, 65535);
    QTest::newRow("gif 65535 x 65535") << gif;
    QByteArray justOver = gifPicture(4, 4);
    put16(justOver, 6, 8193); // 8193 x 8192 is one row over the limit
    put16(justOver, 8, 8192);
    QTest::newRow("gif just over the limit") << justOver;
}

void TestPictureLoader::statedSizeTooLargeIsRefusedBeforeDecoding()
{
    QFETCH(QByteArray, bytes);
    const auto header = inspectPicture({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    QVERIFY(!header);
    QVERIFY(!sizeIsSensible(8193, 8192));
    QVERIFY(sizeIsSensible(8192, 8192));
    const QtPictureLoader loader(96, 96);
    QCOMPARE(loader.decode(bytes).error, err::InvalidPicture);
}

void TestPictureLoader::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writePictureSet(dir.path()));
    QtPictureLoader loader;
    for (const char *name : {"picture.jpg", "picture.gif", "picture.bmp", "picture.wmf", "picture.ico", "picture.cur"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        const PictureLoad load = loader.load(path);
        QVERIFY2(load.error == 0 && load.picture, name);
        const FileLength length = loader.fileLength(path);
        QCOMPARE(length.error, 0);
        QCOMPARE(length.bytes, QFileInfo(path).size());
    }
    QCOMPARE(loader.load(dir.filePath(QStringLiteral("gone.jpg"))).error, err::FileNotFound);
    QCOMPARE(loader.fileLength(dir.filePath(QStringLiteral("gone.jpg"))).error, err::FileNotFound);
    QCOMPARE(loader.load(dir.filePath(QStringLiteral("picture.jpg/x"))).error, err::PathNotFound);
    QCOMPARE(loader.load(dir.path()).error, err::PathFileAccess);
    // A pipe named like a picture: refused at once, no waiting for a writer.
    const QString fifo = dir.filePath(QStringLiteral("pipe.jpg"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(loader.load(fifo).error, err::PathFileAccess);
    // An empty file is no picture.
    QFile empty(dir.filePath(QStringLiteral("empty.bmp")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QCOMPARE(loader.load(empty.fileName()).error, err::InvalidPicture);
    // The empty name is the empty picture.
    const PictureLoad none = loader.load(QString());
    QCOMPARE(none.error, 0);
    QVERIFY(!none.picture);
    if (::geteuid() != 0) {
        const QString locked = dir.filePath(QStringLiteral("picture.bmp"));
        QVERIFY(QFile::setPermissions(locked, {}));
        QCOMPARE(loader.load(locked).error, err::PermissionDenied);
    }
}

void TestPictureLoader::contentDecidesNotTheName()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile f(dir.filePath(QStringLiteral("really_a_bitmap.jpg")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bmpPicture(10, 10));
    f.close();
    QtPictureLoader loader(96, 96);
    const PictureLoad load = loader.load(f.fileName());
    QCOMPARE(load.error, 0);
    QCOMPARE(image(load)->image().size(), QSize(10, 10));
}

void TestPictureLoader::fuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("error");
    const QString corpus = qEnvironmentVariable("QM_SOURCE_DIR") + QStringLiteral("/tests/listing/fuzz_wmf_corpus/");
    // Read past the end of a four-byte file.
    QTest::newRow("cursor magic alone") << corpus + QStringLiteral("crash-cur-magic-alone") << int(err::InvalidPicture);
    // A pen thousands of pixels wide kept the player busy for minutes; it
    // is narrowed and the picture drawn.
    QTest::newRow("wide pen") << corpus + QStringLiteral("timeout-wide-pen.wmf") << 0;
    // 220 bytes that keep the player busy for minutes: its process is
    // stopped after the play time and the file is refused.
    QTest::newRow("busy player") << corpus + QStringLiteral("timeout-busy-player.wmf") << int(err::InvalidPicture);
    // The player dereferences a null pointer drawing this file's text; its
    // process dies, the window's does not.
    QTest::newRow("player crash") << corpus + QStringLiteral("crash-player-text-null.wmf") << int(err::InvalidPicture);
    QTest::newRow("seed") << corpus + QStringLiteral("shapes-text.wmf") << 0;
}

void TestPictureLoader::fuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(int, error);
    QFile f(file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    const QtPictureLoader loader(96, 96);
    const PictureLoad load = loader.decode(f.readAll());
    QCOMPARE(load.error, error);
    QCOMPARE(bool(load.picture), error == 0);
}

QTEST_MAIN(TestPictureLoader)
#include "tst_picture_loader.moc"
