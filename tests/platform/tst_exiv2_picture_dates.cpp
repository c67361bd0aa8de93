// The dates taken that exiv2 reads, from pictures of our own on disk: JPEG
// in both byte orders, with a fraction of a second, in XMP alone, TIFF, and
// the HEIF containers of HEIC and AVIF; and what has no date: a picture
// without one, other files, damaged bytes, a FIFO.

#include "common/exif_pictures.h"
#include "common/test_tree.h"
#include "platform/exiv2_picture_dates.h"
#include "platform/file_name_codec.h"
#include "renamer/picture_dates.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

Q_DECLARE_METATYPE(qm::CivilTime)

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    return writeFile(path, bytes);
}

// Ignores the path and counts the questions. The cache has to work on this very object, since the
// test changes the answer between calls and reads the count afterwards.
class CountingDates : public PictureDates
{
public:
    int asked = 0;
    CivilTime answer{2020, 1, 2, 3, 4, 5, 0};
    CivilTime dateTaken(const QString &) override
    {
        ++asked;
        return answer;
    }
};

} // namespace

class TestExiv2PictureDates : public QObject
{
    Q_OBJECT

private slots:
    void readsTheDateTaken_data();
    void readsTheDateTaken();
    void heifContainers_data();
    void heifContainers();
    void noDateWhereThereIsNone_data();
    void noDateWhereThereIsNone();
    void aFifoIsNotOpened();
    void aNameThatIsNotUtf8();
    void theCacheReadsEachFileOnceWhileItIsUnchanged();

private:
    // Shared by all tests and rows: rows with the same suffix write the same name, so each row
    // writes its file before it reads.
    QTemporaryDir m_dir;
};

void TestExiv2PictureDates::readsTheDateTaken_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<CivilTime>("expected");

    QTest::newRow("jpeg little endian") << jpegTakenAt("2021:02:28 08:30:00") << ".jpg"
                                        << CivilTime{2021, 2, 28, 8, 30, 0, 0};
    QTest::newRow("jpeg big endian") << jpegTakenAt("1999:12:31 23:59:58", true) << ".JPG"
                                     << CivilTime{1999, 12, 31, 23, 59, 58, 0};
    // The sub-second digits are a decimal fraction, not a count of milliseconds: "45" is 0.45 s,
    // so the last field is 450.
    QTest::newRow("jpeg with sub-seconds")
        << jpegTakenAt("2022:07:14 09:08:07", false, "45") << ".jpeg" << CivilTime{2022, 7, 14, 9, 8, 7, 450};
    // The time is expected as the clock showed it: the +02:00 is dropped, not used to turn
    // 12:34:56 into 10:34:56.
    QTest::newRow("jpeg with xmp only") << jpegWithXmpDate("2019-06-01T12:34:56+02:00") << ".jpg"
                                        << CivilTime{2019, 6, 1, 12, 34, 56, 0};
    QTest::newRow("tiff little endian") << tiffTakenAt("2010:01:02 03:04:05") << ".tif"
                                        << CivilTime{2010, 1, 2, 3, 4, 5, 0};
    QTest::newRow("tiff big endian") << tiffTakenAt("2011:11:11 11:11:11", true) << ".tiff"
                                     << CivilTime{2011, 11, 11, 11, 11, 11, 0};
    // JPEG bytes under a .png name: the date must come from what the file holds, whatever its
    // suffix says.
    QTest::newRow("wrong name, right content")
        << jpegTakenAt("2005:05:05 05:05:05") << ".png" << CivilTime{2005, 5, 5, 5, 5, 5, 0};
}

void TestExiv2PictureDates::readsTheDateTaken()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, suffix);
    QFETCH(CivilTime, expected);
    const QString path = m_dir.filePath(QStringLiteral("picture") + suffix);
    QVERIFY(writeBytes(path, bytes));
    Exiv2PictureDates dates;
    QCOMPARE(dates.dateTaken(path), expected);
    QCOMPARE(Exiv2PictureDates::dateTakenOf(bytes), expected);
    // The picture itself is a picture: Qt decodes what we wrote.
    if (suffix.startsWith(QLatin1String(".j"), Qt::CaseInsensitive))
        QVERIFY(!QImage::fromData(bytes).isNull());
}

void TestExiv2PictureDates::heifContainers_data()
{
    QTest::addColumn<QByteArray>("brand");
    QTest::newRow("heic") << QByteArray("heic");
    QTest::newRow("avif") << QByteArray("avif");
}

void TestExiv2PictureDates::heifContainers()
{
    QFETCH(QByteArray, brand);
    const QString path = m_dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(brand));
    QVERIFY(writeBytes(path, heifTakenAt("2023:08:09 10:11:12", brand.constData())));
    Exiv2PictureDates dates;
    // The inner parentheses are needed: QCOMPARE is a macro, and the commas between the braces
    // would otherwise split its arguments.
    QCOMPARE(dates.dateTaken(path), (CivilTime{2023, 8, 9, 10, 11, 12, 0}));
}

void TestExiv2PictureDates::noDateWhereThereIsNone_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray good = jpegTakenAt("2021:02:28 08:30:00");
    QTest::newRow("jpeg without exif") << jpegTakenAt(QByteArray());
    QTest::newRow("unknown date") << jpegTakenAt("    :  :     :  :  ");
    QTest::newRow("zero date") << jpegTakenAt("0000:00:00 00:00:00");
    // Well formed, yet February has no 30th: the fields have to be checked as a date, not just
    // parsed as numbers.
    QTest::newRow("impossible date") << jpegTakenAt("2021:02:30 08:30:00");
    QTest::newRow("text file") << QByteArray("just some text\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("cut in the exif block") << good.left(60);
    QTest::newRow("exif pointing out of the file") << [] {
        QByteArray b = jpegTakenAt("2021:02:28 08:30:00");
        // The EXIF directory's offset, far beyond the end.
        const qsizetype at = b.indexOf(QByteArray("\x69\x87\x04\x00", 4));
        // A TIFF directory entry holds a tag (2 bytes), a type (2), a count (4) and then the value
        // (4), so the value starts 8 bytes after the match. The explicit length in the search is
        // needed because its pattern ends in a zero byte.
        b.replace(at + 8, 4, QByteArray("\xF0\xFF\xFF\x7F", 4));
        return b;
    }();
    QTest::newRow("garbage after the marker") << QByteArray("\xFF\xD8\xFF\xE1\xFF\xFF", 6) + QByteArray(300, '\x7F');
}

void TestExiv2PictureDates::noDateWhereThereIsNone()
{
    QFETCH(QByteArray, bytes);
    const QString path = m_dir.filePath(QStringLiteral("nodate.jpg"));
    QVERIFY(writeBytes(path, bytes));
    Exiv2PictureDates dates;
    QVERIFY(!dates.dateTaken(path).isValid());
    QVERIFY(!Exiv2PictureDates::dateTakenOf(bytes).isValid());
    QVERIFY(!dates.dateTaken(m_dir.filePath(QStringLiteral("missing.jpg"))).isValid());
    // The path of a directory exists but is no file; it too gives no date.
    QVERIFY(!dates.dateTaken(m_dir.path()).isValid());
}

void TestExiv2PictureDates::aFifoIsNotOpened()
{
    const QByteArray fifo = QFile::encodeName(m_dir.filePath(QStringLiteral("pipe.jpg")));
    QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
    Exiv2PictureDates dates;
    QElapsedTimer timer;
    timer.start();
    // A plain open for reading would wait here for a writer, and none comes.
    QVERIFY(!dates.dateTaken(QFile::decodeName(fifo)).isValid());
    QVERIFY(timer.elapsed() < 5000);
}

void TestExiv2PictureDates::aNameThatIsNotUtf8()
{
    const QByteArray name = QFile::encodeName(m_dir.path()) + "/caf\xe9.jpg";
    QVERIFY(createFile(name, jpegTakenAt("2001:01:01 01:01:01")));
    Exiv2PictureDates dates;
    // Kept in a variable so that the file is removed before the comparison, which leaves the
    // function when it fails.
    const CivilTime taken = dates.dateTaken(decodeFileName(name));
    ::unlink(name.constData()); // QTemporaryDir cannot name it
    QCOMPARE(taken, (CivilTime{2001, 1, 1, 1, 1, 1, 0}));
}

void TestExiv2PictureDates::theCacheReadsEachFileOnceWhileItIsUnchanged()
{
    CountingDates port;
    DateTakenCache cache(port);
    QCOMPARE(cache.dateTaken(QStringLiteral("/a.jpg"), 100, 10), port.answer);
    QCOMPARE(cache.dateTaken(QStringLiteral("/a.jpg"), 100, 10), port.answer);
    QCOMPARE(port.asked, 1);
    // Changed since: read again.
    port.answer = CivilTime{2021, 1, 1, 0, 0, 0, 0};
    // Each of these three calls differs from the one before in one part of the key: the first
    // number, the second number, then the path. Each must ask again, so the count goes from 1 to
    // 4.
    QCOMPARE(cache.dateTaken(QStringLiteral("/a.jpg"), 200, 10), port.answer);
    QCOMPARE(cache.dateTaken(QStringLiteral("/a.jpg"), 200, 11), port.answer);
    QCOMPARE(cache.dateTaken(QStringLiteral("/b.jpg"), 200, 11), port.answer);
    QCOMPARE(port.asked, 4);
    QCOMPARE(cache.readings(), 4);
    // No date is remembered as well.
    port.answer = CivilTime{};
    QVERIFY(!cache.dateTaken(QStringLiteral("/c.txt"), 1, 1).isValid());
    QVERIFY(!cache.dateTaken(QStringLiteral("/c.txt"), 1, 1).isValid());
    // Two questions about /c.txt add one reading, 4 + 1 = 5. If an invalid date were taken for
    // "nothing stored", it would be 6.
    QCOMPARE(port.asked, 5);
}

QTEST_GUILESS_MAIN(TestExiv2PictureDates)
#include "tst_exiv2_picture_dates.moc"
