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

    // Steps chained with and_then run while each works; the first failure
    // ends the chain, is passed on as it was, and no later step runs.
    void chainStopsAtTheFirstFailure_data()
    {
        QTest::addColumn<int>("failingStep"); // 0: none
        QTest::addColumn<QStringList>("ran");
        QTest::newRow("all work") << 0 << QStringList{"open", "read", "close"};
        QTest::newRow("first fails") << 1 << QStringList{"open"};
        QTest::newRow("second fails") << 2 << QStringList{"open", "read"};
        QTest::newRow("last fails") << 3 << QStringList{"open", "read", "close"};
    }
    void chainStopsAtTheFirstFailure()
    {
        QFETCH(int, failingStep);
        QFETCH(QStringList, ran);
        QStringList log;
        const auto step = [&](int k, const char *name) -> Result<void> {
            log << QString::fromLatin1(name);
            if (k == failingStep)
                return Failure{err::FileNotFound + k, 0, QString::fromLatin1(name)};
            return {};
        };
        const Result<void> done = step(1, "open")
                                      .and_then([&] { return step(2, "read"); })
                                      .and_then([&] { return step(3, "close"); });
        QCOMPARE(log, ran);
        QCOMPARE(done.has_value(), failingStep == 0);
        if (failingStep != 0) {
            QVERIFY(done.failedWith(err::FileNotFound + failingStep));
            QVERIFY(!done.failedWith(err::FileExists));
            QCOMPARE(done.error().detail, ran.last());
        }
    }

    // A value goes through and_then (which may fail) and transform (which
    // cannot); a failure passes both untouched and calls neither.
    void valuesThroughTheChain()
    {
        int calls = 0;
        const auto half = [&](int n) -> Result<int> {
            ++calls;
            if (n % 2 != 0)
                return Failure{err::InvalidPropertyValue, 0, QString::number(n)};
            return n / 2;
        };
        const auto text = [&](int n) {
            ++calls;
            return QString::number(n);
        };
        const Result<QString> twelve = Result<int>(24).and_then(half).and_then(half).transform(text);
        QVERIFY(twelve);
        QCOMPARE(*twelve, QStringLiteral("6"));
        QCOMPARE(calls, 3);

        calls = 0;
        const Result<QString> odd = Result<int>(6).and_then(half).and_then(half).transform(text);
        QCOMPARE(calls, 2); // 6 -> 3, then 3 fails; the text is never made
        QVERIFY(odd.failedWith(err::InvalidPropertyValue));
        QCOMPARE(odd.error().detail, QStringLiteral("3"));
        QCOMPARE(odd.value_or(QStringLiteral("none")), QStringLiteral("none"));
        QCOMPARE(twelve.value_or(QStringLiteral("none")), QStringLiteral("6"));

        // A value moved along, not copied: a result that only moves chains too.
        Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
        const Result<int> read = std::move(owned).and_then([](std::unique_ptr<int> p) -> Result<int> { return *p + 1; });
        QCOMPARE(*read, 6);

        // Into a step that makes nothing, and out again.
        int seen = 0;
        const Result<void> used = Result<int>(9).transform([&](int n) { seen = n; });
        QVERIFY(used);
        QCOMPARE(seen, 9);
        const Result<int> after = used.transform([] { return 4; });
        QCOMPARE(*after, 4);
        const Result<void> failed = Failure{err::PathNotFound, 0, {}};
        QVERIFY(failed.transform([] { return 4; }).failedWith(err::PathNotFound));
    }

    // or_else sees only failures: it may turn one into a value, or into
    // another failure; a value passes without calling it.
    void failuresRecovered()
    {
        int calls = 0;
        const auto missingIsEmpty = [&](const Failure &f) -> Result<QString> {
            ++calls;
            if (f.number == err::FileNotFound)
                return QString();
            return Failure{err::PathFileAccess, 0, f.detail};
        };
        const Result<QString> missing = Failure{err::FileNotFound, 0, QStringLiteral("a")};
        QCOMPARE(*missing.or_else(missingIsEmpty), QString());
        const Result<QString> denied = Failure{err::PermissionDenied, 0, QStringLiteral("b")};
        const Result<QString> mapped = denied.or_else(missingIsEmpty);
        QVERIFY(mapped.failedWith(err::PathFileAccess));
        QCOMPARE(mapped.error().detail, QStringLiteral("b"));
        QCOMPARE(calls, 2);
        const Result<QString> found = QStringLiteral("text");
        QCOMPARE(*found.or_else(missingIsEmpty), QStringLiteral("text"));
        QCOMPARE(calls, 2);

        const Result<void> gone = Failure{err::FileNotFound, 0, {}};
        QVERIFY(gone.or_else([](const Failure &) { return Result<void>(); }));
        QVERIFY(Result<void>().or_else([](const Failure &f) { return Result<void>(f); }));
    }
};

QTEST_GUILESS_MAIN(TestFailure)
#include "tst_failure.moc"
