/*
 * Runs qm::convertStartNumber over two tables: texts that must give a 16-bit value, and texts that
 * must give nothing and report an error number. Malformed text reports 13, while a well-formed
 * number outside -32768 to 32767 reports 6. Both tests preset the error variable to -1, so they
 * can tell whether the function wrote to it.
 */
#include "renamer/start_number.h"

#include <QTest>

class TestStartNumber : public QObject
{
    Q_OBJECT

private slots:
    void converts_data();
    void converts();
    void fails_data();
    void fails();
};

void TestStartNumber::converts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    QTest::newRow("digits") << "7" << 7;
    QTest::newRow("leading zeros") << "0009" << 9;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("all zeros") << "0000" << 0;
    QTest::newRow("plus sign") << "+12" << 12;
    QTest::newRow("minus sign") << "-5" << -5;
    QTest::newRow("minus zero") << "-0" << 0;
    QTest::newRow("blanks around") << "  42  " << 42;
    QTest::newRow("tab before") << "\t3" << 3;
    QTest::newRow("largest") << "32767" << 32767;
    // The negative side reaches one further than the positive, so the sign has to be known before
    // the range is checked.
    QTest::newRow("smallest") << "-32768" << -32768;
    // 25 characters with the value 12: the length of the text must not decide that a number is too
    // large.
    QTest::newRow("many leading zeros") << "0000000000000000000000012" << 12;
}

void TestStartNumber::converts()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    int error = -1;
    const std::optional<qint16> result = qm::convertStartNumber(text, &error);
    QVERIFY(result.has_value());
    QCOMPARE(int(*result), value);
    // The preset -1 is still there, so a successful conversion leaves the caller's error variable
    // untouched.
    QCOMPARE(error, -1);
}

void TestStartNumber::fails_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("error");

    QTest::newRow("empty") << "" << 13;
    QTest::newRow("blanks only") << "   " << 13;
    QTest::newRow("lone plus") << "+" << 13;
    QTest::newRow("lone minus") << "-" << 13;
    QTest::newRow("two signs") << "--5" << 13;
    QTest::newRow("blank between sign and digits") << "- 5" << 13;
    QTest::newRow("inner blank") << "1 2" << 13;
    QTest::newRow("fraction") << "1.5" << 13;
    QTest::newRow("comma") << "1,5" << 13;
    QTest::newRow("exponent") << "1e3" << 13;
    QTest::newRow("hex") << "0x10" << 13;
    QTest::newRow("letters") << "abc" << 13;
    QTest::newRow("trailing letter") << "12a" << 13;
    // U+0663 counts as a digit in Unicode, but only 0 to 9 are accepted here.
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << 13;
    QTest::newRow("one past largest") << "32768" << 6;
    QTest::newRow("one below smallest") << "-32769" << 6;
    QTest::newRow("five nines") << "99999" << 6;
    // 30 digits do not fit a 64-bit integer either, yet the text is a proper number and must
    // report 6, not 13.
    QTest::newRow("very long number") << "123456789012345678901234567890" << 6;
    QTest::newRow("very long negative") << "-123456789012345678901234567890" << 6;
}

void TestStartNumber::fails()
{
    QFETCH(QString, text);
    QFETCH(int, error);
    int reported = -1;
    QVERIFY(!qm::convertStartNumber(text, &reported).has_value());
    QCOMPARE(reported, error);
    // Without an error out-parameter it still fails cleanly.
    QVERIFY(!qm::convertStartNumber(text).has_value());
}

QTEST_GUILESS_MAIN(TestStartNumber)
#include "tst_start_number.moc"
