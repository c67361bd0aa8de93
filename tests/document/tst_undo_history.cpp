// The compact histories must read exactly as whole copies would: after any
// run of snapshots, undos, redos and removals, every field of every snapshot
// of both lists equals that of a list of full copies kept beside it.

#include "document/undo_history.h"

#include <QRandomGenerator>
#include <QTest>

using namespace qm;

namespace {

// The histories as whole copies, oldest first.
struct NaiveHistory
{
    QList<UndoElement> undo, redo;
};

QString describe(const UndoElement &e)
{
    return QStringLiteral("{%1, %2, [%3]}").arg(e.TextLen).arg(e.SelStart).arg(QString(e.Text).replace("\r\n", "|"));
}

bool sameAs(const UndoHistoryView &view, const QList<UndoElement> &naive, QString *why)
{
    if (view.count() != naive.size()) {
        *why = QStringLiteral("count %1, expected %2").arg(view.count()).arg(naive.size());
        return false;
    }
    for (int i = 0; i < naive.size(); ++i) {
        const UndoElement got = view.at(i);
        if (!(got == naive[i]) || view.textLen(i) != naive[i].TextLen || view.selStart(i) != naive[i].SelStart
            || view.text(i) != naive[i].Text) {
            *why = QStringLiteral("at %1: %2, expected %3").arg(i).arg(describe(got), describe(naive[i]));
            return false;
        }
    }
    return true;
}

QString randomText(QRandomGenerator &rng, int maxLength)
{
    static const QString alphabet = QStringLiteral("ab \r\n\x00e4\xdc80");
    QString out;
    const int n = int(rng.bounded(maxLength + 1));
    for (int i = 0; i < n; ++i) {
        const QChar c = alphabet.at(int(rng.bounded(int(alphabet.size()))));
        if (c == u'\r')
            out += QLatin1String("\r\n");
        else if (c != u'\n')
            out += c;
    }
    return out;
}

} // namespace

class TestUndoHistory : public QObject
{
    Q_OBJECT

private slots:
    void startsEmpty();
    void refusesAnEditThatDoesNotFit_data();
    void refusesAnEditThatDoesNotFit();
    void matchesWholeCopies_data();
    void matchesWholeCopies();
    void memoryFollowsTheEdits();
};

void TestUndoHistory::startsEmpty()
{
    UndoHistory h;
    QCOMPARE(h.undoList().count(), 0);
    QCOMPARE(h.redoList().count(), 0);
    QVERIFY(!h.appendEdit(0, 1, 0, 0, "a")); // nothing to edit from
    h.append(0, QString());
    QCOMPARE(h.undoList().newest(), (UndoElement{0, 0, QString()}));
}

void TestUndoHistory::refusesAnEditThatDoesNotFit_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<bool>("taken");
    // The newest snapshot is "abcdef".
    QTest::newRow("fits") << 7 << 2 << 1 << "XY" << true;
    QTest::newRow("lengths do not add up") << 8 << 2 << 1 << "XY" << false;
    QTest::newRow("removes beyond the end") << 5 << 5 << 3 << "XY" << false;
    QTest::newRow("starts beyond the end") << 8 << 7 << 0 << "XY" << false;
    QTest::newRow("negative position") << 6 << -1 << 0 << "" << false;
    QTest::newRow("negative removal") << 8 << 0 << -2 << "" << false;
    QTest::newRow("append at the end") << 7 << 6 << 0 << "g" << true;
}

void TestUndoHistory::refusesAnEditThatDoesNotFit()
{
    QFETCH(int, length);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(bool, taken);
    UndoHistory h;
    h.append(0, QString());
    h.append(6, "abcdef");
    QCOMPARE(h.appendEdit(9, length, position, removed, inserted), taken);
    QCOMPARE(h.undoList().count(), taken ? 3 : 2);
    if (taken) {
        const QString expected = QString("abcdef").replace(position, removed, inserted);
        QCOMPARE(h.undoList().newest(), (UndoElement{length, 9, expected}));
    } else {
        QCOMPARE(h.undoList().newest().Text, QString("abcdef"));
    }
}

void TestUndoHistory::matchesWholeCopies_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : {1u, 2u, 3u, 17u, 99u, 2024u})
        QTest::newRow(qPrintable(QString::number(seed))) << seed;
}

void TestUndoHistory::matchesWholeCopies()
{
    QFETCH(quint32, seed);
    QRandomGenerator rng(seed);
    UndoHistory h;
    NaiveHistory naive;
    QString current; // the newest snapshot's text
    auto add = [&](int selStart, const QString &text) {
        naive.redo.clear();
        naive.undo.append({int(text.size()), selStart, text});
        current = text;
    };
    add(0, QString());
    h.append(0, QString());

    for (int step = 0; step < 400; ++step) {
        const int op = int(rng.bounded(10));
        if (op < 5 && !naive.undo.isEmpty()) {
            // An edit, told as an edit or as the whole new text.
            const int pos = int(rng.bounded(int(current.size()) + 1));
            const int removed = int(rng.bounded(int(current.size()) - pos + 1));
            const QString inserted = randomText(rng, 4);
            const QString next = QString(current).replace(pos, removed, inserted);
            const int sel = int(rng.bounded(int(next.size()) + 1));
            if (op < 3)
                QVERIFY(h.appendEdit(sel, int(next.size()), pos, removed, inserted));
            else
                h.append(sel, next);
            add(sel, next);
        } else if (op == 5) {
            // A whole new text, as a load gives.
            const QString next = randomText(rng, 12);
            h.append(0, next);
            add(0, next);
        } else if (op < 8 && naive.undo.size() > 1) {
            h.moveNewestToRedo();
            naive.redo.append(naive.undo.takeLast());
            current = naive.undo.last().Text;
        } else if (op < 9 && !naive.redo.isEmpty()) {
            h.moveNewestToUndo();
            naive.undo.append(naive.redo.takeLast());
            current = naive.undo.last().Text;
        } else if (naive.redo.isEmpty() && naive.undo.size() > 1 && rng.bounded(4) == 0) {
            h.removeNewest();
            naive.undo.removeLast();
            current = naive.undo.last().Text;
        } else if (rng.bounded(3) == 0) {
            h.clearRedo();
            naive.redo.clear();
        }
        QString why;
        QVERIFY2(sameAs(h.undoList(), naive.undo, &why), qPrintable(QStringLiteral("step %1 UndoList: ").arg(step) + why));
        QVERIFY2(sameAs(h.redoList(), naive.redo, &why), qPrintable(QStringLiteral("step %1 RedoList: ").arg(step) + why));
        const int n = int(current.size());
        const int a = int(rng.bounded(n + 2)) - 1, b = int(rng.bounded(n + 2));
        QCOMPARE(h.newestTextMid(a, b), current.mid(std::max(0, a), b));
    }
}

void TestUndoHistory::memoryFollowsTheEdits()
{
    // 1,000 one-character edits of a text of 100,000 lines: whole copies
    // would hold about 5 GB; here it is one text with room to grow, and the
    // edits.
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("/home/user/file%1.txt\r\n").arg(i, 6, 10, QLatin1Char('0'));
    UndoHistory h;
    h.append(0, text);
    int pos = int(text.size()) / 2;
    for (int i = 0; i < 1000; ++i) {
        QVERIFY(h.appendEdit(pos + 1, int(text.size()) + 1, pos, 0, "x"));
        text.insert(pos, u'x');
        ++pos;
    }
    const qsizetype textBytes = text.size() * qsizetype(sizeof(QChar));
    QVERIFY2(h.memoryBytes() < textBytes * 5 / 4 + 512 * 1024,
             qPrintable(QStringLiteral("%1 bytes for a text of %2").arg(h.memoryBytes()).arg(textBytes)));
    QCOMPARE(h.undoList().text(1000), text);
    QCOMPARE(h.undoList().text(0).size(), text.size() - 1000);
}

QTEST_APPLESS_MAIN(TestUndoHistory)
#include "tst_undo_history.moc"
