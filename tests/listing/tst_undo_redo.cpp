// Undo and redo of the list window's document, one table of edits run on the
// real rich-text control (keys typed into it) and on the fake buffer (the
// same edits made through its interface). Both must end alike.

#include "common/list_window_logic_harness.h"
#include "document/fake_memory_headroom.h"
#include "document/rich_text_box.h"

#include <QApplication>
#include <QTest>

using namespace qm;
using namespace qm::test;

namespace {

// The edits of a row, one per item: "type:abc", "select:4,6", "del",
// "backspace", "return", "undo", "redo".
using Steps = QStringList;

// The logic on the document of the row's control, real or fake.
using Harness = ListWindowLogicHarness<FakeListPorts<DocumentBuffer &>>;

// Takes its argument by value, because replace() changes the string it is called on.
QString shown(QString s)
{
    return s.replace(QLatin1String("\r\n"), QLatin1String("|"));
}

// Gives the lengths as one string, such as "0,1,2", so that a table row can hold the whole history
// in one column.
QString lengths(const UndoHistoryView &list)
{
    QStringList out;
    for (int i = 0; i < list.count(); ++i)
        out << QString::number(list.textLen(i));
    return out.join(',');
}

// The edit as the user makes it on the real control.
void onReal(RichTextBox &box, const QString &step)
{
    // keyClicks() sends one key press per character, which is why the table expects one snapshot
    // per letter. The 5 skips "type:".
    if (step.startsWith("type:"))
        QTest::keyClicks(&box, step.mid(5));
    else if (step == "del")
        QTest::keyClick(&box, Qt::Key_Delete);
    else if (step == "backspace")
        QTest::keyClick(&box, Qt::Key_Backspace);
    else if (step == "return")
        QTest::keyClick(&box, Qt::Key_Return);
}

// The same edit through the buffer's interface: one change per key, as the
// control makes it.
void onFake(FakeDocumentBuffer &doc, const QString &step)
{
    if (step.startsWith("type:")) {
        // Inserting letter by letter matches the key presses on the real control; the whole word
        // in one call would be a single change.
        for (QChar c : step.mid(5))
            doc.setSelText(QString(c));
    } else if (step == "del" || step == "backspace") {
        // With a passage selected, both keys just remove it. Without one, the character to remove
        // is selected first and then replaced by nothing.
        if (doc.selLength() == 0) {
            const QString text = doc.text();
            int start = doc.selStart();
            int length = 1;
            if (step == "backspace") {
                if (start == 0)
                    return;
                // A line break counts as one character to the user but as two here. In "ab\r\ncd"
                // with the caret at 4, positions 2 and 3 hold the break, so length becomes 2 and
                // start becomes 2.
                length = start >= 2 && text.mid(start - 2, 2) == "\r\n" ? 2 : 1;
                start -= length;
            } else {
                // Del at the end has nothing to remove and must not reach setSelText(), just as
                // Backspace at the start returns above.
                if (start >= text.size())
                    return;
                length = text.mid(start, 2) == "\r\n" ? 2 : 1;
            }
            doc.setSelStart(start);
            doc.setSelLength(length);
        }
        doc.setSelText(QString());
    } else if (step == "return") {
        doc.setSelText("\r\n");
    }
}

} // namespace

class TestUndoRedo : public QObject
{
    Q_OBJECT

private slots:
    void edits_data();
    void edits();
    void undoWithoutMemoryUndoesNothing();

private:
    // A template, since the two documents are of different types; edit is the one part that
    // differs between the real and the fake run.
    template <typename Doc, typename Edit>
    void run(Doc &doc, Harness &h, Edit edit, const char *which);
};

void TestUndoRedo::edits_data()
{
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("text");     // CR LF shown as |
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("undoLens"); // TextLen of UndoList, oldest first
    QTest::addColumn<int>("redoCount");

    QTest::newRow("typing records one snapshot per letter")
        << Steps{"type:abc"} << "abc" << 3 << 0 << "0,1,2,3" << 0;
    QTest::newRow("undo removes the letters from the last")
        << Steps{"type:abc", "undo"} << "ab" << 2 << 0 << "0,1,2" << 1;
    QTest::newRow("three undos empty the document")
        << Steps{"type:abc", "undo", "undo", "undo"} << "" << 0 << 0 << "0" << 3;
    // The snapshot of the empty document stays in UndoList, so the fourth undo has nothing to go
    // back to and RedoList keeps its 3.
    QTest::newRow("a fourth undo does nothing")
        << Steps{"type:abc", "undo", "undo", "undo", "undo"} << "" << 0 << 0 << "0" << 3;
    QTest::newRow("redo brings one letter back, caret after it")
        << Steps{"type:abc", "undo", "undo", "undo", "redo"} << "a" << 1 << 0 << "0,1" << 2;
    QTest::newRow("redo three times restores the typing")
        << Steps{"type:abc", "undo", "undo", "undo", "redo", "redo", "redo"} << "abc" << 3 << 0 << "0,1,2,3" << 0;
    // The text is 15 characters long and the deletion makes it 9. Undo moves that last snapshot to
    // RedoList and leaves 4,6 selected, the word it put back.
    QTest::newRow("deleting a selected word and undo selects it again")
        << Steps{"type:say second word", "select:4,6", "del", "undo"} << "say second word" << 4 << 6
        << "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15" << 1;
    QTest::newRow("redo of the deletion removes the word again")
        << Steps{"type:say second word", "select:4,6", "del", "undo", "redo"} << "say  word" << 4 << 0
        << "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,9" << 0;
    // The line break takes the length from 2 to 4, so 3 is missing from the list. Undo puts two
    // characters back at 2 and leaves the caret at 4, with nothing selected.
    QTest::newRow("undo of a removed line break leaves the caret after it")
        << Steps{"type:ab", "return", "type:cd", "select:4,0", "backspace", "undo"} << "ab|cd" << 4 << 0
        << "0,1,2,4,5,6" << 1;
    QTest::newRow("undo of a deleted single letter leaves the caret after it")
        << Steps{"type:abc", "select:1,0", "del", "undo"} << "abc" << 2 << 0 << "0,1,2,3" << 1;
    // The last two snapshots are both 3 long. Undo still moves the newest to RedoList, but the
    // text stays aXc and the caret goes to 2.
    QTest::newRow("a same-length change: undo inserts nothing and moves the caret")
        << Steps{"type:abc", "select:1,1", "type:X", "select:0,0", "undo"} << "aXc" << 2 << 0 << "0,1,2,3" << 1;
    QTest::newRow("a new change after undo empties RedoList")
        << Steps{"type:abc", "undo", "undo", "type:Z"} << "aZ" << 2 << 0 << "0,1,2" << 0;
    // The X replaces the a, so 2 appears twice; Y and Z then make 3 and 4.
    QTest::newRow("typing over a selection is one same-length change")
        << Steps{"type:ab", "select:0,1", "type:XYZ"} << "XYZb" << 3 << 0 << "0,1,2,2,3,4" << 0;
}

// QFETCH reads the row of the running test, so it works in this helper as well. A failed check
// returns from run() only, and the caller has to ask whether the test has failed.
template <typename Doc, typename Edit>
void TestUndoRedo::run(Doc &doc, Harness &h, Edit edit, const char *which)
{
    QFETCH(Steps, steps);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, undoLens);
    QFETCH(int, redoCount);

    for (const QString &step : steps) {
        if (step == "undo") {
            h.logic.undo();
        } else if (step == "redo") {
            h.logic.redo();
        } else if (step.startsWith("select:")) {
            const QStringList v = step.mid(7).split(',');
            doc.setSelStart(v[0].toInt());
            doc.setSelLength(v[1].toInt());
        } else {
            // The check after it takes for granted that the step changed the document: a caret
            // that moved without a change would differ from the newest snapshot's.
            edit(step);
            // A recorded edit's snapshot is the document as it now stands.
            const UndoElement newest = h.logic.UndoList().newest();
            QCOMPARE(newest.Text, doc.text());
            QCOMPARE(newest.TextLen, doc.textLength());
            QCOMPARE(newest.SelStart, doc.selStart());
        }
    }
    const QString context = QString::fromLatin1(which);
    QVERIFY2(shown(doc.text()) == text, qPrintable(context + ": " + shown(doc.text())));
    QCOMPARE(doc.selStart(), selStart);
    QCOMPARE(doc.selLength(), selLength);
    QCOMPARE(lengths(h.logic.UndoList()), undoLens);
    QCOMPARE(h.logic.RedoList().count(), redoCount);
    // The oldest snapshot is the state to return to and not a change, so Undo needs two of them.
    // RedoList holds undone changes only, so one is enough there.
    QCOMPARE(h.window.isEnabled(ListControl::cmdUndo), h.logic.UndoList().count() > 1);
    QCOMPARE(h.window.isEnabled(ListControl::cmdRedo), redoCount > 0);
    QCOMPARE(h.window.isEnabled(ListControl::mnuRedo), redoCount > 0);
    QCOMPARE(h.window.isEnabled(ListControl::ToolbarButton6), redoCount > 0);
    QCOMPARE(h.window.isEnabled(ListControl::Command3), !text.isEmpty());
    QVERIFY(!doc.isSelectionHidden());
}

void TestUndoRedo::edits()
{
    {
        // The control is declared before the harness because the harness keeps a reference to its
        // document; locals go in reverse order, the harness first.
        RichTextBox box;
        Harness h(box.content());
        run(box.content(), h, [&](const QString &step) { onReal(box, step); }, "real control");
        // Without this the fake run would go on after a failure and mix its own messages with
        // those of the real control.
        if (QTest::currentTestFailed())
            return;
    }
    {
        FakeDocumentBuffer doc;
        Harness h(doc);
        run(doc, h, [&](const QString &step) { onFake(doc, step); }, "fake buffer");
    }
}

// An undo or redo that would put back more text than memory holds is
// refused by the document: the history stays where it was, so that the
// next try, with memory again, still undoes that very change.
void TestUndoRedo::undoWithoutMemoryUndoesNothing()
{
    RichTextDocument doc;
    FakeMemoryHeadroom memory(qint64(64) << 30);
    doc.setMemory(&memory);
    Harness h(doc);
    QString lines;
    while (lines.size() < 3 * RichTextDocument::kStepCharacters)
        lines += QStringLiteral("/home/anna/photos/img_%1.jpg\n").arg(lines.size());
    doc.setSelText(lines);
    const QString full = doc.text();
    h.logic.clearList();
    QVERIFY(doc.text().isEmpty());
    const int undoCount = h.logic.UndoList().count();

    memory.room = 0;
    h.logic.undo();
    QVERIFY(doc.text().isEmpty());
    QCOMPARE(h.logic.UndoList().count(), undoCount);
    QVERIFY(h.logic.RedoList().isEmpty());

    memory.room = qint64(64) << 30;
    h.logic.undo();
    QVERIFY(doc.text() == full);
    QCOMPARE(h.logic.RedoList().count(), 1);
    // And redo of the clear, then undo refused again, then allowed.
    h.logic.redo();
    QVERIFY(doc.text().isEmpty());
    h.logic.undo();
    QVERIFY(doc.text() == full);
    h.logic.redo();
    memory.room = 0;
    h.logic.undo();
    QVERIFY(doc.text().isEmpty());
    QCOMPARE(h.logic.UndoList().count(), undoCount);

    // The same for a redo that puts a large insertion back.
    memory.room = qint64(64) << 30;
    doc.setSelText(lines);
    h.logic.undo();
    QVERIFY(doc.text().isEmpty());
    memory.room = 0;
    h.logic.redo();
    QVERIFY(doc.text().isEmpty());
    QCOMPARE(h.logic.RedoList().count(), 1);
    memory.room = qint64(64) << 30;
    h.logic.redo();
    QVERIFY(doc.text() == full);
}

QTEST_MAIN(TestUndoRedo)
#include "tst_undo_redo.moc"
