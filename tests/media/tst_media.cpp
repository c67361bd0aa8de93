// The compiled-in start-up sound and pictures: the sound is checked field by
// field as a RIFF WAVE file, the pictures by loading them.

#include "resources/media.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

const QString soundPath = QStringLiteral(":/sound/101.wav");

// Little-endian readers that refuse to run past the end of the buffer.
std::optional<quint32> readU32(const QByteArray &b, qsizetype at)
{
    // The caller gets an empty optional when fewer than four bytes remain, so the result may be
    // dereferenced unchecked only where the length is already established.
    if (at < 0 || at + 4 > b.size())
        return std::nullopt;
    // Reading through unsigned bytes keeps values of 0x80 and above from sign-extending into the
    // higher bits.
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    // Each byte is widened before it is shifted, so the top one cannot overflow a signed int.
    // Bytes 11 2B 00 00 (hex) give 0x2B11, which is 11025.
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

std::optional<quint16> readU16(const QByteArray &b, qsizetype at)
{
    if (at < 0 || at + 2 > b.size())
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(b.constData() + at);
    return quint16(p[0] | p[1] << 8);
}

// The id keeps its padding space, as in "fmt ", and the size leaves out any pad byte. The offset
// counts from the start of the file.
struct Chunk {
    QByteArray id;
    qsizetype offset = 0;  // of the chunk's payload
    quint32 size = 0;
};

// The chunks after "RIFF" size "WAVE", each padded to an even length.
// *ok is false when a chunk runs past the end or bytes are left over.
QList<Chunk> riffChunks(const QByteArray &file, bool *ok)
{
    QList<Chunk> chunks;
    *ok = false;
    // Skips the 12-byte header without checking it. A shorter file never enters the loop and
    // leaves *ok false.
    qsizetype at = 12;
    while (at + 8 <= file.size()) {
        Chunk c;
        c.id = file.mid(at, 4);
        // The loop condition guarantees all eight header bytes, so this optional always holds a
        // value.
        c.size = *readU32(file, at + 4);
        c.offset = at + 8;
        // Chunks already accepted are still returned here, so callers must look at *ok to tell a
        // complete list from a partial one.
        if (c.offset + qsizetype(c.size) > file.size())
            return chunks;
        chunks << c;
        // An odd size is followed by one pad byte: a payload at 20 with size 5 puts the next chunk
        // at 26. If the last pad byte is missing, the position ends up beyond the file size and
        // *ok stays false.
        at = c.offset + c.size + (c.size & 1);
    }
    *ok = at == file.size();
    return chunks;
}

// A resource that cannot be opened yields an empty array, the same as an empty file; callers
// detect it by size.
QByteArray readResource(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Assumes 16-bit mono without consulting the fmt chunk, which soundIsRiffWave checks separately.
// The ok result is ignored: a missing sound gives an empty list, which the caller's count check
// catches.
QList<qint16> soundSamples()
{
    const QByteArray file = readResource(soundPath);
    bool ok = false;
    const QList<Chunk> chunks = riffChunks(file, &ok);
    QList<qint16> samples;
    for (const Chunk &c : chunks) {
        if (c.id != "data")
            continue;
        // Testing i + 1 drops an unpaired last byte and also handles size 0. With size 5, samples
        // are read at 0 and 2 only.
        for (quint32 i = 0; i + 1 < c.size; i += 2)
            samples << qint16(*readU16(file, c.offset + i));
    }
    return samples;
}

// The range must lie within the list and count must be positive, since it is the divisor.
double rms(const QList<qint16> &s, qsizetype from, qsizetype count)
{
    double sum = 0;
    for (qsizetype i = from; i < from + count; ++i)
        sum += double(s[i]) * s[i];
    return std::sqrt(sum / count);
}

int peakOf(const QList<qint16> &s, qsizetype from, qsizetype count)
{
    int peak = 0;
    // Samples are widened to int first because the magnitude of -32768 does not fit in 16 bits.
    for (qsizetype i = from; i < from + count; ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

struct PictureSpec {
    const char *name;
    int width;
    int height;
};

// Each row becomes one run of pictureLoads, with the name serving as both row label and path below
// the picture prefix.
const PictureSpec pictures[] = {
    {"splash.png", 200, 353},     {"title.png", 209, 34},   {"banner.png", 303, 36},
    {"banner_lit.png", 303, 36},  {"radical.png", 89, 32},  {"app.png", 64, 64},
    {"toolbar/1.png", 16, 16},    {"toolbar/2.png", 16, 16}, {"toolbar/3.png", 16, 16},
    {"toolbar/4.png", 16, 16},    {"toolbar/5.png", 16, 16}, {"toolbar/6.png", 16, 16},
    {"toolbar/7.png", 16, 16},    {"toolbar/8.png", 16, 16}, {"toolbar/9.png", 16, 16},
    {"icon/16.png", 16, 16},      {"icon/22.png", 22, 22},   {"icon/24.png", 24, 24},
    {"icon/32.png", 32, 32},      {"icon/48.png", 48, 48},   {"icon/64.png", 64, 64},
    {"icon/128.png", 128, 128},   {"icon/256.png", 256, 256},
};

QString picturePath(const QString &name) { return QStringLiteral(":/pictures/") + name; }

} // namespace

class TestMedia : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before all the test functions, which look up their resources by
    // path.
    void initTestCase() { qm::initMediaResources(); }

    void soundIsRiffWave()
    {
        const QByteArray file = readResource(soundPath);
        // This length check must come first, as the size field below is dereferenced without a
        // test.
        QVERIFY2(file.size() >= 12, "the sound resource is missing or truncated");
        QCOMPARE(file.left(4), QByteArray("RIFF"));
        // The RIFF size field does not count the eight bytes made up of the tag and the field
        // itself.
        QCOMPARE(qsizetype(*readU32(file, 4)), file.size() - 8);
        QCOMPARE(file.mid(8, 4), QByteArray("WAVE"));

        bool ok = false;
        const QList<Chunk> chunks = riffChunks(file, &ok);
        QVERIFY2(ok, "a chunk runs past the end of the file, or bytes are left over");

        // These point into the chunk list, which stays unchanged while they are used. If an id is
        // repeated, the last one wins.
        const Chunk *fmt = nullptr, *data = nullptr;
        for (const Chunk &c : chunks) {
            if (c.id == "fmt ")
                fmt = &c;
            else if (c.id == "data")
                data = &c;
        }
        QVERIFY2(fmt, "no fmt chunk");
        QVERIFY2(data, "no data chunk");
        QVERIFY(fmt->offset < data->offset);
        // Sixteen bytes cover every field read below, the last being two bytes at offset 14.
        QVERIFY(fmt->size >= 16);

        QCOMPARE(*readU16(file, fmt->offset + 0), quint16(1));       // PCM
        QCOMPARE(*readU16(file, fmt->offset + 2), quint16(1));       // channels
        QCOMPARE(*readU32(file, fmt->offset + 4), quint32(11025));   // samples per second
        // 11025 samples of one 2-byte channel make 22050 bytes per second.
        QCOMPARE(*readU32(file, fmt->offset + 8), quint32(22050));   // bytes per second
        QCOMPARE(*readU16(file, fmt->offset + 12), quint16(2));      // block align
        QCOMPARE(*readU16(file, fmt->offset + 14), quint16(16));     // bits per sample
        // At two bytes per sample this is 40928 samples, about 3.7 seconds, the count
        // soundIsAChimeWithoutClipping expects.
        QCOMPARE(data->size, quint32(81856));
    }

    void soundIsAChimeWithoutClipping()
    {
        const QList<qint16> s = soundSamples();
        // A wrong count ends the test here, so the fixed windows and first and last samples below
        // are in range.
        QCOMPARE(s.size(), qsizetype(40928));
        const int peak = peakOf(s, 0, s.size());
        QVERIFY2(peak < 32767, "the sound reaches full scale (clipped)");
        QVERIFY2(peak > 32767 / 10, qPrintable(QStringLiteral("too quiet or silent: peak %1").arg(peak)));

        // Soft onset: no click in the first 2 ms.
        QVERIFY(std::abs(int(s.first())) < peak / 100);
        // 22 samples at 11025 per second last 2 ms. Multiplying before dividing keeps the integer
        // fraction: a peak of 20000 allows up to 5999.
        QVERIFY(peakOf(s, 0, 22) < peak * 3 / 10);

        // It rings and dies away, ending in silence.
        const qsizetype half = 5512;
        // 5512 samples are about half a second. The opening must have over ten times the RMS level
        // of the ending, so a steady tone fails.
        QVERIFY(rms(s, 0, half) > 10 * rms(s, s.size() - half, half));
        QCOMPARE(int(s.last()), 0);
        // The last 110 samples, about 10 ms, must all stay below a hundredth of the peak, not just
        // the final one.
        QVERIFY(peakOf(s, s.size() - 110, 110) < peak / 100);
    }

    void pictureLoads_data()
    {
        // Column names and types must match the QFETCH lines in pictureLoads.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        for (const PictureSpec &p : pictures)
            QTest::newRow(p.name) << QString::fromLatin1(p.name) << p.width << p.height;
    }

    void pictureLoads()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QFETCH(int, height);
        const QImage image(picturePath(name));
        QVERIFY2(!image.isNull(), qPrintable(name + QStringLiteral(" does not load")));
        QCOMPARE(image.size(), QSize(width, height));

        // Painted artwork, not a flat fill.
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        // Pixel values include alpha, so the same colour at two opacities counts twice.
        QVERIFY2(colours.size() >= 12, qPrintable(QStringLiteral("only %1 colours").arg(colours.size())));
    }

    void toolbarIconHasTransparentBackground_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 1; i <= 9; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }

    void toolbarIconHasTransparentBackground()
    {
        QFETCH(int, index);
        const QImage image = QImage(picturePath(QStringLiteral("toolbar/%1.png").arg(index)))
                                 .convertToFormat(QImage::Format_ARGB32);
        // A picture that failed to load stays null through the conversion and stops here, before
        // any pixel is read.
        QVERIFY(image.hasAlphaChannel());
        // Conversion makes a picture without alpha fully opaque, so it fails at this corner.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(15, 15)), 0);
        int clear = 0, solid = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const int a = qAlpha(image.pixel(x, y));
                // Partly transparent pixels, such as smoothed edges, count in neither total; the
                // two need not add up to 256.
                clear += a == 0;
                solid += a == 255;
            }
        QVERIFY2(clear >= 16, "background is not transparent");
        QVERIFY2(solid >= 40, "icon is almost empty");
    }

    void picturesAreDistinct()
    {
        // Every toolbar button and both banner looks must be told apart.
        QList<QImage> icons;
        for (int i = 1; i <= 9; ++i)
            icons << QImage(picturePath(QStringLiteral("toolbar/%1.png").arg(i)));
        // Starting j after i compares each pair once, 36 for nine icons, and never an icon with
        // itself.
        for (int i = 0; i < icons.size(); ++i)
            for (int j = i + 1; j < icons.size(); ++j)
                QVERIFY2(icons[i] != icons[j], qPrintable(QStringLiteral("icons %1 and %2 are the same")
                                                              .arg(i + 1).arg(j + 1)));
        // Decoded pictures are compared, not file bytes. Two that both fail to load are equal and
        // so fail here as well.
        QVERIFY(QImage(picturePath(QStringLiteral("banner.png")))
                != QImage(picturePath(QStringLiteral("banner_lit.png"))));
    }
};

QTEST_MAIN(TestMedia)
#include "tst_media.moc"
