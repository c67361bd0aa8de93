// The failure that ports report and the result that carries it: the words a
// failure gives in each language, and a result that holds exactly one of
// its value and its failure.

#include "common/languages.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/error_numbers.h"
#include "shell/failure.h"

#include <QtTest>

#include <memory>
#include <optional>
#include <variant>

using namespace qm;

Q_DECLARE_METATYPE(qm::Language)

class TestFailure : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase() { setProgramLanguage(Language::English); }

    // The table text in the program's language, the detail as it stands
    // after a CR; either alone when the other is missing.
    void text_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<int>("stringId");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("tableText"); // the start; then "\r" + detail when there is one
        for (const auto &l : test::kLanguages) {
            const QString table = StringTable(l.language).text(sid::DocumentTooLargeForMemory);
            QTest::addRow("%s: table text alone", l.name) << l.language << sid::DocumentTooLargeForMemory << QString()
                                                          << table;
            QTest::addRow("%s: table text and detail", l.name)
                << l.language << sid::DocumentTooLargeForMemory << QStringLiteral("/tmp/a%1b.txt") << table;
            QTest::addRow("%s: detail alone", l.name)
                << l.language << 0 << QStringLiteral("Cannot open \"/tmp/x\": No such file or directory") << QString();
        }
    }
    void text()
    {
        QFETCH(Language, language);
        QFETCH(int, stringId);
        QFETCH(QString, detail);
        QFETCH(QString, tableText);
        setProgramLanguage(language);
        QVERIFY(stringId == 0 || !tableText.isEmpty());
        QString expected = tableText;
        if (!detail.isEmpty())
            expected += (expected.isEmpty() ? QString() : QStringLiteral("\r")) + detail;
        QCOMPARE(Failure({err::FileNotFound, stringId, detail}).text(), expected);
    }

    void nothingToSay()
    {
        QCOMPARE(Failure({err::PathFileAccess, 0, {}}).text(), QString());
    }

    void resultHoldsItsValue()
    {
        Result<std::unique_ptr<int>> made = std::make_unique<int>(7);
        QVERIFY(made);
        QVERIFY(made.has_value());
        QCOMPARE(**made, 7);
        const std::unique_ptr<int> taken = std::move(*made);
        QCOMPARE(*taken, 7);
        QVERIFY_THROWS_EXCEPTION(std::bad_variant_access, made.error());

        Result<QString> text = QStringLiteral("abc");
        QCOMPARE(text->size(), 3);
        QCOMPARE(text.value(), QStringLiteral("abc"));
    }

    void resultHoldsItsFailure()
    {
        const Failure why{err::PermissionDenied, 0, QStringLiteral("Cannot save \"x\": Permission denied")};
        const Result<QString> text = why;
        QVERIFY(!text);
        QVERIFY(!text.has_value());
        QCOMPARE(text.error(), why);
        QVERIFY_THROWS_EXCEPTION(std::bad_variant_access, text.value());

        const Result<void> done;
        QVERIFY(done);
        QVERIFY_THROWS_EXCEPTION(std::bad_optional_access, done.error());
        const Result<void> failed = why;
        QVERIFY(!failed);
        QCOMPARE(failed.error().number, err::PermissionDenied);
        QCOMPARE(failed.error().detail, why.detail);
    }
};

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
