// The selection list: UNSELECT's removal of highlighted rows keeps the other
// entries in order, each with its own directory, and frees the removed names.

#include "renamer/selection_entry.h"

#include <QTest>

#include <algorithm>

using qm::SelectionList;

// All table rows start from the same four entries, /a/1, /b/2, /a/3 and /c/4, so an index means
// the same entry throughout. Two of them share /a, so removing one must leave the other alone.
class SelectionListTest : public QObject
{
    Q_OBJECT
private slots:
    void removeRows_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("kept");  // "directory/name"
        QTest::newRow("nothing highlighted") << QList<int>{} << QStringList{"/a/1", "/b/2", "/a/3", "/c/4"};
        QTest::newRow("first") << QList<int>{0} << QStringList{"/b/2", "/a/3", "/c/4"};
        QTest::newRow("last") << QList<int>{3} << QStringList{"/a/1", "/b/2", "/a/3"};
        // Once row 1 is gone, /a/3 moves up into its place, so index 2 used unadjusted would take
        // /c/4 and leave /a/3 behind.
        QTest::newRow("adjacent, directories stay paired") << QList<int>{1, 2} << QStringList{"/a/1", "/c/4"};
        QTest::newRow("apart, in any order") << QList<int>{3, 0} << QStringList{"/b/2", "/a/3"};
        QTest::newRow("every row") << QList<int>{0, 1, 2, 3} << QStringList{};
        // Valid rows are 0 to 3, so -1, 4 and 99 name nothing. The second 2 must not take /c/4,
        // which moves up to row 2 when /a/3 is removed.
        QTest::newRow("repeated and outside rows ignored") << QList<int>{2, 2, -1, 4, 99} << QStringList{"/a/1", "/b/2", "/c/4"};
    }
    void removeRows()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, kept);
        SelectionList list;
        QVERIFY(list.append(QStringLiteral("/a"), QStringLiteral("1")));
        QVERIFY(list.append(QStringLiteral("/b"), QStringLiteral("2")));
        QVERIFY(list.append(QStringLiteral("/a"), QStringLiteral("3")));
        QVERIFY(list.append(QStringLiteral("/c"), QStringLiteral("4")));

        list.removeRows(rows);

        QStringList left;
        for (const qm::SelectionEntry &e : list.entries())
            left << e.Directory + QLatin1Char('/') + e.FileName;
        QCOMPARE(left, kept);
        // Removed names may be selected again; kept ones still count as selected.
        for (const QString &name : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}) {
            // The slash ties the match to the whole name after the directory, not just to its last
            // character.
            const bool stays = std::any_of(kept.cbegin(), kept.cend(),
                                           [&](const QString &k) { return k.endsWith(QLatin1Char('/') + name); });
            QCOMPARE(list.AlreadySelected(name), stays);
        }
        // Appending still has to work after every removal, also on a list that has become empty.
        QVERIFY(list.append(QStringLiteral("/d"), QStringLiteral("5")));
    }

    void removedNameCanComeBackFromAnotherDirectory()
    {
        SelectionList list;
        QVERIFY(list.append(QStringLiteral("/a"), QStringLiteral("x.txt")));
        // Names are compared without their directory, so /b/x.txt is refused while /a/x.txt is in
        // the list.
        QVERIFY(!list.append(QStringLiteral("/b"), QStringLiteral("x.txt")));
        list.removeRows({0});
        QVERIFY(list.isEmpty());
        QVERIFY(list.append(QStringLiteral("/b"), QStringLiteral("x.txt")));
        QCOMPARE(list.at(0).Directory, QStringLiteral("/b"));
    }
};

QTEST_APPLESS_MAIN(SelectionListTest)
#include "tst_selection_list.moc"
