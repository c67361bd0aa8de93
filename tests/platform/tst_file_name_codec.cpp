// Names on disk are bytes; the codec must give every name back byte for byte
// and must never let two different names look alike.

#include "platform/file_name_codec.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <unistd.h>

using qm::decodeFileName;
using qm::encodeFileName;

class TestFileNameCodec : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // empty: just check the round trip
        QTest::newRow("ascii") << QByteArray("report.doc") << QStringLiteral("report.doc");
        QTest::newRow("utf-8 accents") << QByteArray("caf\xc3\xa9.txt") << QStringLiteral("caf\u00e9.txt");
        QTest::newRow("utf-8 emoji") << QByteArray("\xf0\x9f\x93\xb7.jpg") << QString::fromUtf8("\xf0\x9f\x93\xb7.jpg");
        QTest::newRow("latin-1 byte") << QByteArray("caf\xe9.txt") << QString();
        QTest::newRow("truncated sequence") << QByteArray("a\xe2\x82") << QString();
        QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf" "b") << QString();
        QTest::newRow("encoded surrogate") << QByteArray("\xed\xa0\x80x") << QString();
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << QString();
        QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf\xff\xfe") << QString();
        QTest::newRow("bytes like a decoded escape") << QByteArray("\xed\xb2\x80") << QString();
    }
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString name = decodeFileName(bytes);
        if (!expected.isEmpty())
            QCOMPARE(name, expected);
        QCOMPARE(encodeFileName(name), bytes);
    }

    // Valid UTF-8 takes the quick way through Qt's decoder: it must give what
    // the byte-by-byte decoder gives, at every length and mix.
    void validUtf8DecodesAsUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ascii, 255 bytes") << QByteArray(255, 'x');
        QTest::newRow("accent after 8 ascii bytes") << QByteArray("abcdefgh\xc3\xa9");
        QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac 100.txt");
        QTest::newRow("four-byte at the end") << QByteArray("photo \xf0\x9f\x93\xb7");
        QTest::newRow("long mixed") << QByteArray("\xc3\xa9t\xc3\xa9 ").repeated(40);
    }
    void validUtf8DecodesAsUtf8()
    {
        QFETCH(QByteArray, bytes);
        const QString name = decodeFileName(bytes);
        QCOMPARE(name, QString::fromUtf8(bytes));
        QCOMPARE(encodeFileName(name), bytes);
    }

    // Random bytes, mostly invalid somewhere: every one comes back as it was,
    // and no two decode alike.
    void randomBytesRoundTrip()
    {
        QRandomGenerator random(20240611);
        std::set<std::u16string> decoded;
        std::set<QByteArray> inputs;
        const char alphabet[] = "aZ.\x80\xbf\xc0\xc3\xa9\xe2\x82\xed\xa0\xb2\xf0\x9f\xf4\x90\xff";
        for (int i = 0; i < 20000; ++i) {
            QByteArray bytes;
            const int length = 1 + int(random.bounded(24));
            for (int k = 0; k < length; ++k)
                bytes.append(random.bounded(4) == 0 ? char(1 + random.bounded(255))
                                                    : alphabet[random.bounded(int(sizeof alphabet) - 1)]);
            if (!inputs.insert(bytes).second)
                continue;
            const QString name = decodeFileName(bytes);
            QCOMPARE(encodeFileName(name), bytes);
            decoded.insert(name.toStdU16String());
        }
        QCOMPARE(decoded.size(), inputs.size());
    }

    void undecodableNamesStayDistinct()
    {
        // Lossy decoding would map all of these to the same replacement text.
        const QList<QByteArray> names = {"x\xe9", "x\xe8", "x\xef\xbf\xbd", "x\xff"};
        std::set<std::u16string> decoded;
        for (const QByteArray &n : names)
            decoded.insert(decodeFileName(n).toStdU16String());
        QCOMPARE(decoded.size(), size_t(names.size()));
    }

    void realFileIsFoundAgain()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QByteArray raw = QFile::encodeName(dir.path()) + "/caf\xe9.txt";
        const int fd = ::open(raw.constData(), O_CREAT | O_WRONLY | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);

        DIR *d = ::opendir(QFile::encodeName(dir.path()).constData());
        QVERIFY(d);
        QString listed;
        while (dirent *e = ::readdir(d)) {
            if (e->d_name[0] != '.')
                listed = decodeFileName(QByteArray(e->d_name));
        }
        ::closedir(d);
        QVERIFY(!listed.isEmpty());

        const QByteArray back = encodeFileName(dir.path() + QLatin1Char('/') + listed);
        QCOMPARE(back, raw);
        QCOMPARE(::access(back.constData(), F_OK), 0);
        // QTemporaryDir removes by decoded names and cannot reach this one.
        QCOMPARE(::unlink(raw.constData()), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileNameCodec)
#include "tst_file_name_codec.moc"
