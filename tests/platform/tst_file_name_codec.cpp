// Names on disk are bytes; the codec must give every name back byte for byte
// and must never let two different names look alike.

#include "platform/file_name_codec.h"

#include <QDir>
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
    }
};

QTEST_GUILESS_MAIN(TestFileNameCodec)
#include "tst_file_name_codec.moc"
