// The picture loader on real bytes: one small picture of every type, the
// largest picture of an icon, a true cursor file, natural sizes at two
// screen resolutions, and malformed files of every type, which are invalid
// pictures (481) and never crash or hang.

#include "common/wmf_player_path.h"
#include "listing/picture_fixtures.h"
#include "platform/picture_format.h"
#include "platform/qt_picture_loader.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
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

// The players this test has running: its children by that name.
int runningPlayers()
{
    int found = 0;
    const QByteArray parent = QByteArray::number(qint64(::getpid()));
    QDirIterator it(QStringLiteral("/proc"), {QStringLiteral("[0-9]*")}, QDir::Dirs);
    while (it.hasNext()) {
        QFile stat(it.next() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid ...
        const qsizetype close = line.lastIndexOf(')');
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (line.contains("(quillmark-wmf-p") && rest.size() > 1 && rest[1] == parent && rest[0] != "Z")
            ++found;
    }
    return found;
}

// The box around everything drawn that is not the white background.
QRect drawn(const QImage &img)
{
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!near(img.pixel(x, y), qRgb(255, 255, 255), 60))
                box |= QRect(x, y, 1, 1);
    return box;
}

QString corpusFile(const char *name)
{
    return qEnvironmentVariable("QM_SOURCE_DIR") + QStringLiteral("/tests/platform/fuzz_wmf_corpus/") + QLatin1String(name);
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
    void damagedOrUnusualButShown_data();
    void damagedOrUnusualButShown();
    void wmfFrameFillsThePicture_data();
    void wmfFrameFillsThePicture();
    void wmfWithoutPlaceableHeader();
    void largePhotographsDecodedSmaller_data();
    void largePhotographsDecodedSmaller();
    void hostileWmfLeavesTheEventLoopRunning();
    void newLoadDropsThePendingOne();
    void playerIsFoundBesideTheProgram();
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
    QtPictureLoader loader(96, 96, wmfPlayerPath());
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
    QtPictureLoader loader(120, 144, wmfPlayerPath());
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
    QtPictureLoader loader(96, 96, wmfPlayerPath());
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
    QtPictureLoader loader(96, 96, wmfPlayerPath());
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
            // A JPEG or GIF cut short after its picture data began shows
            // what is there (damagedOrUnusualButShown).
            const bool shown = keep == bytes.size() - 1 && (QByteArray(name) == "jpeg" || QByteArray(name) == "gif");
            if (!shown)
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
    // Without a placeable header or a window, and drawing nothing: no size.
    QTest::newRow("wmf without placeable header, window or drawing") << wmfOf({{0x0103, {8}}}, false);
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
    QtPictureLoader loader(96, 96, wmfPlayerPath());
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
    // An icon whose PNG claims a canvas of 10 billion pixels.
    QByteArray bomb = icoPicture({16});
    const QByteArray png = pngPicture(4, 4);
    QByteArray hugePng = png;
    put32(hugePng, 16, 0xA0860100); // 100000, big-endian
    put32(hugePng, 20, 0xA0860100);
    bomb = bomb.left(6 + 16) + hugePng;
    put32(bomb, 6 + 8, quint32(hugePng.size()));
    QTest::newRow("ico of a PNG of 100000 x 100000") << bomb;
    QTest::newRow("png of 100000 x 100000") << hugePng;
}

void TestPictureLoader::statedSizeTooLargeIsRefusedBeforeDecoding()
{
    QFETCH(QByteArray, bytes);
    const auto header = inspectPicture({reinterpret_cast<const std::uint8_t *>(bytes.constData()), std::size_t(bytes.size())});
    QVERIFY(!header);
    QVERIFY(!sizeIsSensible(8193, 8192));
    QVERIFY(sizeIsSensible(8192, 8192));
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    QCOMPARE(loader.decode(bytes).error, err::InvalidPicture);
}

void TestPictureLoader::files()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writePictureSet(dir.path()));
    QtPictureLoader loader(0, 0, wmfPlayerPath());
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
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    const PictureLoad load = loader.load(f.fileName());
    QCOMPARE(load.error, 0);
    QCOMPARE(image(load)->image().size(), QSize(10, 10));
}

void TestPictureLoader::fuzzFindings_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("error");
    const QString corpus = qEnvironmentVariable("QM_SOURCE_DIR") + QStringLiteral("/tests/platform/fuzz_wmf_corpus/");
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
    // A pen record that ends after its width's x: narrowing the pen wrote
    // into the next record's size, so that the player was given a metafile
    // the inspection refuses. Framed whole, it is refused by the player
    // itself (libwmf reads a pen of eight words), cleanly.
    QTest::newRow("pen record cut short")
        << corpus + QStringLiteral("regression-framing-short-pen-record.wmf") << int(err::InvalidPicture);
    QTest::newRow("seed") << corpus + QStringLiteral("shapes-text.wmf") << 0;
}

void TestPictureLoader::fuzzFindings()
{
    QFETCH(QString, file);
    QFETCH(int, error);
    QFile f(file);
    QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(file));
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    const PictureLoad load = loader.decode(f.readAll());
    QCOMPARE(load.error, error);
    QCOMPARE(bool(load.picture), error == 0);
}

void TestPictureLoader::damagedOrUnusualButShown_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<bool>("whole"); // else only the top half was in the file
    const QByteArray jpeg = jpegPicture(64, 48);
    QTest::newRow("jpeg without its end marker") << jpeg.left(jpeg.size() - 2) << QSize(64, 48) << true;
    const QByteArray big = jpegPicture(256, 256);
    QTest::newRow("jpeg cut short inside its scan") << big.left(big.size() * 3 / 4) << QSize(256, 256) << false;
    // Stray bytes before two of the segments, as some editors leave them.
    QByteArray stray = jpeg;
    stray.insert(stray.indexOf("\xFF\xDA"), QByteArray("\0\x11\x22\0", 4));
    stray.insert(stray.indexOf("\xFF\xC4"), QByteArray("\x20\x20", 2));
    QTest::newRow("jpeg with stray bytes between segments") << stray << QSize(64, 48) << true;
    const QByteArray gif = gifPicture(40, 30);
    QTest::newRow("gif without its trailer") << gif.left(gif.size() - 1) << QSize(40, 30) << true;
    QTest::newRow("gif with bytes after its image") << gif.left(gif.size() - 1) + QByteArray("\r\n<!-- x -->\0\xFF")
                                                    << QSize(40, 30) << true;
    QTest::newRow("png in an ico file") << pngPicture(40, 30) << QSize(40, 30) << true;
    for (int header : {16, 52, 56, 64})
        QTest::addRow("bmp with a %d-byte header", header) << bmpWithHeader(header, 40, 30) << QSize(40, 30) << true;
    for (int header : {108, 124})
        QTest::addRow("ico with a %d-byte bitmap header", header) << icoWithHeader(header, 32) << QSize(32, 32) << true;
    QByteArray stuffed = jpeg;
    stuffed.insert(stuffed.indexOf("\xFF\xC0"), QByteArray("\xFF\x00", 2));
    QTest::newRow("jpeg with a stuffed zero between segments") << stuffed << QSize(64, 48) << true;
    // The directory's byte count and size are wrong; the bitmap says right.
    QByteArray understated = curPicture(32, 4, 6);
    put32(understated, 6 + 8, 8);
    QTest::newRow("cur whose directory understates its bytes") << understated << QSize(32, 32) << true;
    QByteArray misstated = icoPicture({16});
    misstated[6] = char(32);
    misstated[7] = char(48);
    QTest::newRow("ico whose directory states another size") << misstated << QSize(16, 16) << true;
}

void TestPictureLoader::damagedOrUnusualButShown()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, pixels);
    QFETCH(bool, whole);
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    const PictureLoad load = loader.decode(bytes);
    QCOMPARE(load.error, 0);
    QVERIFY(image(load));
    const QImage &img = image(load)->image();
    QCOMPARE(img.size(), pixels);
    const int w = img.width(), h = img.height();
    QVERIFY(near(img.pixel(w / 4, h / 4), qRgb(255, 0, 0), 40));
    QVERIFY(near(img.pixel(3 * w / 4, h / 4), qRgb(0, 160, 0), 40));
    if (whole) {
        QVERIFY(near(img.pixel(w / 4, 3 * h / 4), qRgb(0, 0, 255), 40));
        QVERIFY(near(img.pixel(3 * w / 4, 3 * h / 4), qRgb(255, 208, 0), 40));
    }
}

void TestPictureLoader::wmfFrameFillsThePicture_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QRect>("rectangle"); // where it must be drawn, in pixels
    // 400 x 300 units at 96 units per inch: 400 x 300 pixels at 96 DPI. A
    // red rectangle with a black outline.
    const QList<WmfRecord> objects = {
        {0x02FC, {0, 0x00FF, 0, 0}}, // CreateBrushIndirect: solid red
        {0x02FA, {0, 1, 0, 0, 0}},   // CreatePenIndirect: black, 1 unit
        {0x012D, {0}},
        {0x012D, {1}},
    };
    const auto rect = [](int l, int t, int r, int b) { return WmfRecord{0x041B, {b, r, t, l}}; };
    const auto mode = [](int m) { return WmfRecord{0x0103, {m}}; };
    const auto org = [](int x, int y) { return WmfRecord{0x020B, {y, x}}; };
    const auto ext = [](int x, int y) { return WmfRecord{0x020C, {y, x}}; };
    const QRect margins(20, 20, 360, 260); // 20 units inside each edge
    QTest::newRow("no window") << wmfOf(objects + QList{rect(20, 20, 380, 280)}, true, 0, 0, 400, 300, 96) << margins;
    QTest::newRow("window as the box")
        << wmfOf(QList{mode(8), org(0, 0), ext(400, 300)} + objects + QList{rect(20, 20, 380, 280)}, true, 0, 0, 400,
                 300, 96)
        << margins;
    QTest::newRow("window origin not zero")
        << wmfOf(QList{mode(8), org(100, 50), ext(400, 300)} + objects + QList{rect(120, 70, 480, 330)}, true, 100, 50,
                 500, 350, 96)
        << margins;
    QTest::newRow("window extent other than the box")
        << wmfOf(QList{mode(8), org(0, 0), ext(4000, 3000)} + objects + QList{rect(200, 200, 3800, 2800)}, true, 0, 0,
                 400, 300, 96)
        << margins;
    QTest::newRow("MM_TEXT") << wmfOf(QList{mode(1)} + objects + QList{rect(20, 20, 380, 280)}, true, 0, 0, 400, 300, 96)
                             << margins;
    QTest::newRow("MM_ANISOTROPIC, window of half units")
        << wmfOf(QList{mode(8), ext(800, 600)} + objects + QList{rect(40, 40, 760, 560)}, true, 0, 0, 400, 300, 96)
        << margins;
    // y upwards from the bottom edge: a rectangle low in its units is drawn
    // at the bottom.
    QTest::newRow("negative extent")
        << wmfOf(QList{mode(8), org(0, 300), ext(400, -300)} + objects + QList{rect(20, 20, 380, 140)}, true, 0, 0, 400,
                 300, 96)
        << QRect(20, 160, 360, 120);
}

void TestPictureLoader::wmfFrameFillsThePicture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QRect, rectangle);
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    const PictureLoad load = loader.decode(bytes);
    QCOMPARE(load.error, 0);
    QCOMPARE(image(load)->image().size(), QSize(400, 300));
    const QImage &img = image(load)->image();
    const QRect box = drawn(img);
    const auto close = [](int a, int b) { return std::abs(a - b) <= 2; };
    QVERIFY2(close(box.left(), rectangle.left()) && close(box.top(), rectangle.top())
                 && close(box.right(), rectangle.right()) && close(box.bottom(), rectangle.bottom()),
             qPrintable(QStringLiteral("drawn at %1,%2 to %3,%4").arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom())));
    QVERIFY(near(img.pixel(rectangle.center()), qRgb(255, 0, 0), 10));
}

void TestPictureLoader::wmfWithoutPlaceableHeader()
{
    // A window of 1440 x 720 units: an inch by half an inch at 1440 units
    // per inch, which viewers take when the file says nothing else.
    const QByteArray wmf = wmfOf({{0x020B, {0, 0}}, {0x020C, {720, 1440}}, {0x02FC, {0, 0x00FF, 0, 0}}, {0x012D, {0}},
                                  {0x041B, {648, 1368, 72, 72}}},
                                 false);
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    const PictureLoad load = loader.decode(wmf);
    QCOMPARE(load.error, 0);
    QCOMPARE(QSize(load.picture->width(), load.picture->height()), QSize(2540, 1270));
    const QImage &img = image(load)->image();
    QCOMPARE(img.size(), QSize(96, 48));
    QVERIFY(near(img.pixel(48, 24), qRgb(255, 0, 0), 10));
    QVERIFY(near(img.pixel(1, 1), qRgb(255, 255, 255), 10));

    // Without a window either: the size of what it draws, in MM_TEXT's
    // units, the pixels of a screen of 96 DPI: here a rectangle of 96 x 48.
    const QByteArray bare = wmfOf({{0x02FC, {0, 0x00FF, 0, 0}}, {0x012D, {0}}, {0x041B, {68, 106, 20, 10}}}, false);
    const PictureLoad drawnLoad = loader.decode(bare);
    QCOMPARE(drawnLoad.error, 0);
    const QImage &drawnImage = image(drawnLoad)->image();
    // The outline of the default pen adds a pixel on each side.
    QVERIFY2(std::abs(drawnImage.width() - 96) <= 2 && std::abs(drawnImage.height() - 48) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(drawnImage.width()).arg(drawnImage.height())));
    QCOMPARE(drawnLoad.picture->width(), int(std::lround(drawnImage.width() * 2540.0 / 96)));
    QVERIFY(near(drawnImage.pixel(drawnImage.width() / 2, drawnImage.height() / 2), qRgb(255, 0, 0), 10));
    QVERIFY(near(drawnImage.pixel(drawnImage.width() / 4, drawnImage.height() / 4), qRgb(255, 0, 0), 10));
}

void TestPictureLoader::largePhotographsDecodedSmaller_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::newRow("20000 x 20000") << QSize(20000, 20000);
    QTest::newRow("8193 x 8192") << QSize(8193, 8192);
}

void TestPictureLoader::largePhotographsDecodedSmaller()
{
    QFETCH(QSize, pixels);
    const QByteArray jpeg = flatJpeg(pixels.width(), pixels.height());
    QVERIFY(!sizeIsSensible(pixels.width(), pixels.height()));
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    const PictureLoad load = loader.decode(jpeg);
    QCOMPARE(load.error, 0);
    // The natural size is the photograph's; its pixels are fewer.
    QCOMPARE(load.picture->width(), int(std::lround(pixels.width() * 2540.0 / 96)));
    QCOMPARE(load.picture->height(), int(std::lround(pixels.height() * 2540.0 / 96)));
    const QImage &img = image(load)->image();
    QVERIFY(image(load)->reduced());
    QVERIFY(qint64(img.width()) * img.height() <= QtPictureLoader::kReducedPixels);
    QVERIFY(img.width() > 1000);
    QVERIFY(std::abs(double(img.width()) / img.height() - double(pixels.width()) / pixels.height()) < 0.01);
    QVERIFY(near(img.pixel(img.width() / 2, img.height() / 2), qRgb(128, 128, 128), 8));

    // The same size claimed by a file too small to hold it is refused, and
    // so is a progressive one, whose decoder would keep it all in memory.
    QCOMPARE(loader.decode(jpeg.left(jpeg.size() / 4)).error, err::InvalidPicture);
    QByteArray progressive = jpeg;
    progressive[progressive.indexOf("\xFF\xC0") + 1] = char(0xC2);
    QCOMPARE(loader.decode(progressive).error, err::InvalidPicture);
}

void TestPictureLoader::hostileWmfLeavesTheEventLoopRunning()
{
    // A WMF that keeps the player busy until its time is up: the window's
    // thread goes on handling its events meanwhile.
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    std::optional<PictureLoad> result;
    QElapsedTimer clock;
    clock.start();
    loader.startLoad(corpusFile("timeout-busy-player.wmf"), [&result](const PictureLoad &l) { result = l; });
    QVERIFY(!result);
    QCOMPARE(runningPlayers(), 1);
    qint64 last = clock.elapsed(), longest = 0;
    QTimer tick;
    tick.setInterval(10);
    connect(&tick, &QTimer::timeout, this, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    QTRY_VERIFY_WITH_TIMEOUT(result.has_value(), 20000);
    tick.stop();
    QCOMPARE(result->error, err::InvalidPicture);
    QVERIFY2(longest < 100, qPrintable(QStringLiteral("the event loop stood still for %1 ms").arg(longest)));
    QTRY_COMPARE(runningPlayers(), 0);
}

void TestPictureLoader::newLoadDropsThePendingOne()
{
    QTemporaryDir dir;
    QVERIFY(writePictureSet(dir.path()));
    QtPictureLoader loader(96, 96, wmfPlayerPath());
    int busyDone = 0;
    loader.startLoad(corpusFile("timeout-busy-player.wmf"), [&busyDone](const PictureLoad &) { ++busyDone; });
    QCOMPARE(runningPlayers(), 1);
    std::optional<PictureLoad> bitmap;
    loader.startLoad(dir.filePath(QStringLiteral("picture.bmp")), [&bitmap](const PictureLoad &l) { bitmap = l; });
    // The bitmap needs no player: loaded at once, the busy player stopped.
    QVERIFY(bitmap && bitmap->picture);
    QCOMPARE(runningPlayers(), 0);
    // A WMF after it is drawn, and the busy one never reports.
    std::optional<PictureLoad> wmf;
    loader.startLoad(dir.filePath(QStringLiteral("picture.wmf")), [&wmf](const PictureLoad &l) { wmf = l; });
    QTRY_VERIFY_WITH_TIMEOUT(wmf.has_value(), 10000);
    QCOMPARE(wmf->error, 0);
    QCOMPARE(image(*wmf)->image().size(), QSize(192, 96));
    QTest::qWait(50);
    QCOMPARE(busyDone, 0);
}

void TestPictureLoader::playerIsFoundBesideTheProgram()
{
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    // The build tree: the player beside the program.
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    QCOMPARE(QtPictureLoader::playerFor(bin), bin + QStringLiteral("/quillmark-wmf-player"));
    // Installed: in libexec/quillmark/ below the program's prefix.
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("libexec/quillmark")));
    const QString installed = prefix.filePath(QStringLiteral("libexec/quillmark/quillmark-wmf-player"));
    QVERIFY(QFile::copy(wmfPlayerPath(), installed));
    QCOMPARE(QtPictureLoader::playerFor(bin), installed);
    QtPictureLoader loader(96, 96, QtPictureLoader::playerFor(bin));
    QCOMPARE(loader.decode(wmfPicture(1440, 1440, 1440)).error, 0);
}

QTEST_MAIN(TestPictureLoader)
#include "tst_picture_loader.moc"
