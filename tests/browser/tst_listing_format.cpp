// The one formatter of listed files: the lines of Add to List (with and
// without the path) and of Radical Select, byte for byte, for names any
// disk may hold; and rows that read the facts only when asked.

#include "browser/directory_lister.h"
#include "browser/listed_file.h"
#include "browser/listing_format.h"

#include <QTest>

using namespace qm;

Q_DECLARE_METATYPE(QList<qm::ListedFile>)

namespace {

ListedFile row(const QString &directory, const QString &name)
{
    return ListedFile{directory, name, {}};
}

// A lister that counts what it is asked for and reads nothing.
class AskedLister : public DirectoryLister
{
public:
    std::optional<DirectoryEntries> list(const QString &) override { return std::nullopt; }
    void readFacts(QList<ListedFile> &rows, FileFactSet facts) override
    {
        asked << facts;
        for (ListedFile &r : rows) {
            r.facts.size = r.name.size();
            r.facts.known = FileFact::Size;
        }
    }
    QStringList drives() override { return {QStringLiteral("/")}; }
    QString driveOf(const QString &) override { return QStringLiteral("/"); }
    QList<FileFactSet> asked;
};

} // namespace

class TestListingFormat : public QObject
{
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void lineByLineIsTheSameText();
    void namesAloneShowNoFacts();
    void rowsReadFactsOnlyWhenAsked();
};

void TestListingFormat::lines_data()
{
    QTest::addColumn<bool>("includePath");
    QTest::addColumn<QList<ListedFile>>("rows");
    QTest::addColumn<QString>("text");

    const QString home = QStringLiteral("/home/anna");
    QTest::newRow("none") << true << QList<ListedFile>{} << QString();
    QTest::newRow("names") << false << QList<ListedFile>{row(home, "a.txt"), row(home, "c.txt")}
                           << QStringLiteral("a.txt\nc.txt\n");
    QTest::newRow("with the path") << true << QList<ListedFile>{row(home, "a.txt"), row(home, "c.txt")}
                                   << QStringLiteral("/home/anna/a.txt\n/home/anna/c.txt\n");
    // The root already ends with the separator: one, not two.
    QTest::newRow("at the root") << true << QList<ListedFile>{row("/", "a.txt")} << QStringLiteral("/a.txt\n");
    QTest::newRow("blanks kept") << true << QList<ListedFile>{row("/ x ", " a .txt ")}
                                 << QStringLiteral("/ x / a .txt \n");
    // One line per file whatever its name holds; an escape and a name that
    // spells one never read alike.
    QTest::newRow("line feed in a name") << false << QList<ListedFile>{row(home, "two\nlines")}
                                         << QStringLiteral("two\\nlines\n");
    QTest::newRow("control characters") << false
                                        << QList<ListedFile>{row(home, "a\tb\rc\x01"
                                                                       "d\x7f")}
                                        << QStringLiteral("a\\tb\\rc\\x01d\\x7f\n");
    QTest::newRow("backslash") << false << QList<ListedFile>{row(home, "a\\nb")} << QStringLiteral("a\\\\nb\n");
    QTest::newRow("line feed in the directory")
        << true << QList<ListedFile>{row("/tmp/new\nline", "a")} << QStringLiteral("/tmp/new\\nline/a\n");
    QTest::newRow("the directory left out")
        << false << QList<ListedFile>{row("/tmp/new\nline", "a")} << QStringLiteral("a\n");
    // A name that is not UTF-8 is shown as the file name codec keeps it: its
    // bytes as lone surrogates, which a text save writes back as the bytes.
    const QString notUtf8 = QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".txt");
    QTest::newRow("not UTF-8") << true << QList<ListedFile>{row(home, notUtf8)}
                               << QStringLiteral("/home/anna/") + notUtf8 + QLatin1Char('\n');
    QTest::newRow("other scripts") << true
                                   << QList<ListedFile>{row(QStringLiteral("/fotos/é"), QStringLiteral("日本.jpg"))}
                                   << QStringLiteral("/fotos/é/日本.jpg\n");
    // Rows of several directories, as Radical Select has them: each line its
    // own directory, also when one comes back.
    QTest::newRow("directories in turn") << true
                                         << QList<ListedFile>{row("/a", "1"), row("/a", "2"), row("/b", "3"),
                                                              row("/a", "4"), row("/", "5")}
                                         << QStringLiteral("/a/1\n/a/2\n/b/3\n/a/4\n/5\n");
    QTest::newRow("empty name") << true << QList<ListedFile>{row("/a", QString())} << QStringLiteral("/a/\n");
}

void TestListingFormat::lines()
{
    QFETCH(bool, includePath);
    QFETCH(QList<ListedFile>, rows);
    QFETCH(QString, text);
    const ListingFormat format(includePath);
    QCOMPARE(format.text(rows), text);
}

// The walk writes a directory's lines from its prefix, one name at a time:
// the same text as the rows give.
void TestListingFormat::lineByLineIsTheSameText()
{
    const QList<ListedFile> rows{row("/x\ty", "a\nb"), row("/x\ty", "c"), row("/", "d\\e")};
    for (const bool includePath : {false, true}) {
        const ListingFormat format(includePath);
        QString text;
        for (const ListedFile &r : rows)
            format.appendLine(text, format.linePrefix(r.directory), r.name);
        QCOMPARE(text, format.text(rows));
    }
}

void TestListingFormat::namesAloneShowNoFacts()
{
    ListedFile withFacts = row("/a", "b");
    withFacts.facts.size = 12;
    withFacts.facts.known = FileFact::Size | FileFact::Modified;
    for (const bool includePath : {false, true}) {
        const ListingFormat format(includePath);
        QCOMPARE(format.factsShown(), FileFactSet());
        QCOMPARE(format.text({withFacts}), format.text({row("/a", "b")}));
    }
}

void TestListingFormat::rowsReadFactsOnlyWhenAsked()
{
    const QStringList names{"a", "b", "c", "d"};
    AskedLister lister;
    const QList<ListedFile> rows = listedFiles("/dir", names, {0, 2, 3}, {}, &lister);
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(1).directory, QStringLiteral("/dir"));
    QCOMPARE(rows.at(1).name, QStringLiteral("c"));
    QCOMPARE(rows.at(2).name, QStringLiteral("d"));
    QVERIFY(!rows.at(0).facts.known);
    QVERIFY(lister.asked.isEmpty()); // names alone: nothing read

    const QList<ListedFile> sized = listedFiles("/dir", names, {1}, FileFact::Size, &lister);
    QCOMPARE(lister.asked, QList<FileFactSet>{FileFact::Size});
    QVERIFY(sized.at(0).facts.has(FileFact::Size));
    // Without a lister the rows are there, their facts unknown.
    QVERIFY(!listedFiles("/dir", names, {1}, FileFact::Size, nullptr).at(0).facts.known);
}

QTEST_MAIN(TestListingFormat)
#include "tst_listing_format.moc"
