// The in-memory document buffer that logic tests use must behave as the real
// rich-text control does: the same scripts of edits give the same text,
// selection, fonts and events on both.

#include "fake_document_buffer.h"
#include "listing/rich_text_box.h"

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

} // namespace

class TestDocumentBufferContract : public QObject
{
    Q_OBJECT

private slots:
    void sameBehaviour_data();
    void sameBehaviour();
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
}

void TestDocumentBufferContract::sameBehaviour()
{
    QFETCH(Script, script);
    RichTextBox real;
    QFont font("DejaVu Sans");
    font.setPointSizeF(9);
    real.setFont(font);
    QPalette palette = real.palette();
    palette.setColor(QPalette::Text, Qt::black);
    real.setPalette(palette);
    FakeDocumentBuffer fake(baseFormat());

    QSignalSpy changed(&real, &RichTextBox::changed);
    QSignalSpy selChanged(&real, &RichTextBox::selChanged);
    script(real);
    script(fake);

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
