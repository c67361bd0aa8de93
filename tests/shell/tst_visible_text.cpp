// The one rule that shows names from the system on a single line: control
// characters as escapes and a backslash doubled, so that no two names show
// alike.

#include "shell/visible_text.h"

#include <QtTest>

using namespace qm;

class TestVisibleText : public QObject
{
    Q_OBJECT
private slots:
    void escapes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain") << "photo.jpg" << "photo.jpg";
        QTest::newRow("line feed") << "new\nline.txt" << "new\\nline.txt";
        QTest::newRow("carriage return") << "a\rb" << "a\\rb";
        QTest::newRow("tab") << "a\tb" << "a\\tb";
        QTest::newRow("other control") << QStringLiteral("a\x01" "b\x7f") << "a\\x01b\\x7f";
        QTest::newRow("backslash") << "a\\b" << "a\\\\b";
        QTest::newRow("backslash and n") << "new\\nline.txt" << "new\\\\nline.txt";
        QTest::newRow("leading and trailing") << "\nx\\" << "\\nx\\\\";
        // A byte that was not UTF-8 stays the character that holds it.
        QTest::newRow("undecodable byte") << QString::fromUtf16(u"caf\xDCE9") << QString::fromUtf16(u"caf\xDCE9");
    }
    void escapes()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QCOMPARE(escapedControlCharacters(name), shown);
    }

    // Names that the old rule showed alike now show apart.
    void differentNamesShowApart_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::newRow("line feed against backslash n") << "x\ny" << "x\\ny";
        QTest::newRow("tab against backslash t") << "x\ty" << "x\\ty";
        QTest::newRow("control against backslash x") << QStringLiteral("x\x01") << "x\\x01";
        QTest::newRow("two backslashes against escaped one") << "x\\\\n" << "x\\\n";
    }
    void differentNamesShowApart()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QVERIFY(escapedControlCharacters(a) != escapedControlCharacters(b));
    }
};

QTEST_APPLESS_MAIN(TestVisibleText)
#include "tst_visible_text.moc"
