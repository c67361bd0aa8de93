// The in-memory document buffer that logic tests use must behave as the real
// rich-text control does: the same scripts of edits give the same text,
// selection, fonts and events on both.

#include "document/fake_document_buffer.h"
#include "document/rich_text_box.h"
#include "listing/scratch_buffer.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace qm;

using Script = std::function<void(DocumentBuffer &)>;
Q_DECLARE_METATYPE(Script)

namespace {

FakeDocumentBuffer::Format baseFormat()
{
    FakeDocumentBuffer::Format f;
    f.fontName = "DejaVu Sans";
    f.size = 9;
    return f;
}

struct Snapshot
{
    QString text;
    int length = 0;
    int start = 0;
    int selLength = 0;
    QString selText;
    std::optional<QString> font;
    std::optional<double> size;
    std::optional<bool> bold, italic, underline, strike;
    std::optional<std::uint32_t> color;
    friend bool operator==(const Snapshot &, const Snapshot &) = default;
};

Snapshot take(const DocumentBuffer &d)
{
    return {d.text(), d.textLength(), d.selStart(), d.selLength(), d.selText(), d.selFontName(),
            d.selFontSize(), d.selBold(), d.selItalic(), d.selUnderline(), d.selStrikethrough(), d.selColor()};
}

QString describe(const Snapshot &s)
{
    auto opt = [](const auto &o) { return o ? QVariant::fromValue(*o).toString() : QStringLiteral("mixed"); };
    return QStringLiteral("text=%1 len=%2 sel=%3+%4 [%5] font=%6 size=%7 b=%8 i=%9 u=%10 s=%11 c=%12")
        .arg(QString(s.text).replace("\r\n", "|"))
        .arg(s.length).arg(s.start).arg(s.selLength)
        .arg(QString(s.selText).replace("\r\n", "|"))
        .arg(opt(s.font), opt(s.size), opt(s.bold), opt(s.italic), opt(s.underline), opt(s.strike), opt(s.color));
}

// Follows a buffer's change events and checks that every change hint, applied
// to the text before the change, gives the text after it.
struct HintChecker
{
    explicit HintChecker(DocumentBuffer &d) : doc(d), before(d.text())
    {
        doc.setChangeHandler([this] { check(); });
    }
    void check()
    {
        ++events;
        const QString after = doc.text();
        const auto &hint = doc.lastChange();
        if (!hint || hint->serial != doc.changeSerial()) {
            failures << QStringLiteral("change %1 without a hint").arg(events);
        } else if (hint->position < 0 || hint->removed < 0 || hint->position + hint->removed > before.size()
                   || before.left(hint->position) + hint->inserted + before.mid(hint->position + hint->removed)
                          != after) {
            failures << QStringLiteral("change %1: hint %2-%3+[%4] does not turn [%5] into [%6]")
                            .arg(events).arg(hint->position).arg(hint->removed)
                            .arg(QString(hint->inserted).replace("\r\n", "|"), QString(before).replace("\r\n", "|"),
                                 QString(after).replace("\r\n", "|"));
        }
        before = after;
    }
    DocumentBuffer &doc;
    QString before;
    int events = 0;
    QStringList failures;
};

} // namespace

class TestDocumentBufferContract : public QObject
{
    Q_OBJECT

private slots:
    void sameBehaviour_data();
    void sameBehaviour();
    void scratchBufferText_data() { sameBehaviour_data(); }
    void scratchBufferText();
    void hintsOfTypedEdits_data();
    void hintsOfTypedEdits();
};

void TestDocumentBufferContract::sameBehaviour_data()
{
    QTest::addColumn<Script>("script");

    QTest::newRow("listing lines") << Script([](DocumentBuffer &d) { d.setSelText("a.txt\nc.txt\n"); });
    QTest::newRow("insert in the middle") << Script([](DocumentBuffer &d) {
        d.setSelText("one\r\nthree");
        d.setSelStart(5);
        d.setSelText("two\r");
    });
    QTest::newRow("replace across breaks") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\ncd\n\nef");
        d.setSelStart(1);
        d.setSelLength(7);
        d.setSelText("X");
    });
    QTest::newRow("delete everything") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\ncd");
        d.setSelStart(0);
        d.setSelLength(100);
        d.setSelText(QString());
    });
    QTest::newRow("caret inside a break") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\ncd");
        d.setSelStart(3);
        d.setSelText("!");
    });
    QTest::newRow("selection ending inside a break") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\ncd");
        d.setSelStart(0);
        d.setSelLength(3);
    });
    QTest::newRow("clamped positions") << Script([](DocumentBuffer &d) {
        d.setSelText("abc");
        d.setSelStart(-4);
        d.setSelLength(-2);
        d.setSelStart(99);
    });
    QTest::newRow("bold part") << Script([](DocumentBuffer &d) {
        d.setSelText("plain bold\nnext");
        d.setSelStart(6);
        d.setSelLength(4);
        d.setSelBold(true);
        d.setSelStart(0);
        d.setSelLength(15);
    });
    QTest::newRow("format for typing") << Script([](DocumentBuffer &d) {
        d.setSelText("ab");
        d.setSelItalic(true);
        d.setSelColor(0xFF0000);
        d.setSelText("CD");
        d.setSelStart(2);
        d.setSelLength(2);
    });
    QTest::newRow("inserted text takes the format before it") << Script([](DocumentBuffer &d) {
        d.setSelText("xy");
        d.setSelStart(0);
        d.setSelLength(2);
        d.setSelFontName("DejaVu Serif");
        d.setSelFontSize(14);
        d.setSelStart(1);
        d.setSelText("z");
        d.setSelStart(0);
        d.setSelLength(3);
    });
    QTest::newRow("line start takes the format after it") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\ncd");
        d.setSelStart(4);
        d.setSelLength(2);
        d.setSelUnderline(true);
        d.setSelStrikethrough(true);
        d.setSelStart(4);
    });
    QTest::newRow("only breaks selected") << Script([](DocumentBuffer &d) {
        d.setSelText("a\n\nb");
        d.setSelStart(1);
        d.setSelLength(4);
    });
    QTest::newRow("nothing replaced by nothing") << Script([](DocumentBuffer &d) {
        d.setSelText("ab");
        d.setSelStart(1);
        d.setSelText(QString());
    });
    QTest::newRow("break removed") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\r\ncd");
        d.setSelStart(2);
        d.setSelLength(2);
        d.setSelText(QString());
    });
    QTest::newRow("same length replaced") << Script([](DocumentBuffer &d) {
        d.setSelText("one\ntwo");
        d.setSelStart(1);
        d.setSelLength(1);
        d.setSelText("N");
    });
    QTest::newRow("bold across a break") << Script([](DocumentBuffer &d) {
        d.setSelText("ab\ncd");
        d.setSelStart(1);
        d.setSelLength(4);
        d.setSelBold(true);
    });
}

// The scratch box of the block transfer keeps no formats, but its text and
// selection follow the same scripts as the control's.
void TestDocumentBufferContract::scratchBufferText()
{
    QFETCH(Script, script);
    FakeDocumentBuffer fake(baseFormat());
    ScratchBuffer scratch;
    HintChecker hints(scratch);
    script(fake);
    script(scratch);
    QCOMPARE(scratch.text(), fake.text());
    QVERIFY2(hints.failures.isEmpty(), qPrintable(hints.failures.join('\n')));
    for (int p = -1; p <= fake.textLength() + 1; ++p) {
        for (int len : {0, 1, 2, 3, 100}) {
            fake.setSelStart(p);
            fake.setSelLength(len);
            scratch.setSelStart(p);
            scratch.setSelLength(len);
            QCOMPARE(scratch.selStart(), fake.selStart());
            QCOMPARE(scratch.selLength(), fake.selLength());
            QCOMPARE(scratch.selText(), fake.selText());
        }
    }
}

// What the user types reaches the control through its key handling, not
// through setSelText; the hints must hold for that too.
using Keys = std::function<void(RichTextBox &)>;
Q_DECLARE_METATYPE(Keys)

void TestDocumentBufferContract::hintsOfTypedEdits_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::newRow("typing into the empty box") << Keys([](RichTextBox &b) { QTest::keyClicks(&b, "abc"); });
    QTest::newRow("return and backspace") << Keys([](RichTextBox &b) {
        QTest::keyClicks(&b, "ab");
        QTest::keyClick(&b, Qt::Key_Return);
        QTest::keyClicks(&b, "cd");
        b.setSelStart(4);
        QTest::keyClick(&b, Qt::Key_Backspace);
    });
    QTest::newRow("delete at a line end") << Keys([](RichTextBox &b) {
        b.setSelText("ab\ncd\nef");
        b.setSelStart(2);
        QTest::keyClick(&b, Qt::Key_Delete);
    });
    QTest::newRow("typing over a selection") << Keys([](RichTextBox &b) {
        b.setSelText("one two\nthree");
        b.setSelStart(2);
        b.setSelLength(7);
        QTest::keyClicks(&b, "X");
    });
    QTest::newRow("everything replaced") << Keys([](RichTextBox &b) {
        b.setSelText("a\nb\nc");
        b.content().setRtfDocument(RtfDocument::fromPlainText("new\r\ntext"));
        b.setSelStart(0);
        b.setSelLength(100);
        QTest::keyClick(&b, Qt::Key_Delete);
    });
}

void TestDocumentBufferContract::hintsOfTypedEdits()
{
    QFETCH(Keys, keys);
    RichTextBox real;
    QSignalSpy changed(&real.content(), &RichTextDocument::changed);
    HintChecker hints(real.content());
    keys(real);
    QVERIFY(hints.events > 0);
    QCOMPARE(hints.events, int(changed.count()));
    QVERIFY2(hints.failures.isEmpty(), qPrintable(hints.failures.join('\n')));
}

void TestDocumentBufferContract::sameBehaviour()
{
    QFETCH(Script, script);
    RichTextBox view;
    RichTextDocument &real = view.content();
    QFont font("DejaVu Sans");
    font.setPointSizeF(9);
    view.setFont(font);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Text, Qt::black);
    view.setPalette(palette);
    FakeDocumentBuffer fake(baseFormat());

    QSignalSpy changed(&real, &RichTextDocument::changed);
    QSignalSpy selChanged(&real, &RichTextDocument::selChanged);
    HintChecker realHints(real), fakeHints(fake);
    script(real);
    script(fake);
    QVERIFY2(realHints.failures.isEmpty(), qPrintable(realHints.failures.join('\n')));
    QVERIFY2(fakeHints.failures.isEmpty(), qPrintable(fakeHints.failures.join('\n')));
    QCOMPARE(realHints.events, int(changed.count()));
    QCOMPARE(fakeHints.events, fake.changeCount);

    const Snapshot a = take(real), b = take(fake);
    QVERIFY2(a == b, qPrintable("real: " + describe(a) + "\nfake: " + describe(b)));
    QCOMPARE(fake.changeCount, int(changed.count()));
    QCOMPARE(fake.selChangeCount, int(selChanged.count()));

    // Every caret position and a spread of selections read alike too.
    for (int p = -1; p <= real.textLength() + 1; ++p) {
        for (int len : {0, 1, 2, 3, 100}) {
            real.setSelStart(p);
            real.setSelLength(len);
            fake.setSelStart(p);
            fake.setSelLength(len);
            const Snapshot x = take(real), y = take(fake);
            QVERIFY2(x == y, qPrintable(QStringLiteral("at %1+%2\nreal: ").arg(p).arg(len) + describe(x)
                                        + "\nfake: " + describe(y)));
        }
    }
}

QTEST_MAIN(TestDocumentBufferContract)
#include "tst_document_buffer_contract.moc"
