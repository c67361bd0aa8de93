// The page formatter on a picture of each page: it breaks the pages where the
// document's own layout at the page's width puts the lines, draws every run
// with its format as that layout draws it, and leaves the document as it was.

#include "common/fake_print_ports.h"
#include "platform/qt_printer.h"
#include "printing/paint_target.h"
#include "printing/rich_text_formatter.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

constexpr int kDpi = 150;
constexpr int kDotsPerMeter = int(kDpi / 0.0254 + 0.5);

// A printer whose pages are pictures at 150 dots per inch.
class PicturePrinter : public RecordingPrinter, public PaintTarget
{
public:
    PicturePrinter(int widthPixels, int heightPixels) : m_size(widthPixels, heightPixels) { newPicture(); }
    QPainter *painter() override { return &m_painter; }
    QPaintDevice *paintDevice() override { return &pages.last(); }
    double resolutionX() const override { return kDpi; }
    double resolutionY() const override { return kDpi; }
    QFont lineFont() const override { return QFont(QStringLiteral("DejaVu Sans"), 10); }
    void newPicture()
    {
        if (m_painter.isActive())
            m_painter.end();
        QImage page(m_size, QImage::Format_RGB32);
        page.setDotsPerMeterX(kDotsPerMeter);
        page.setDotsPerMeterY(kDotsPerMeter);
        page.fill(Qt::white);
        pages.append(page);
        m_painter.begin(&pages.last());
    }
    void finish() { m_painter.end(); }
    QList<QImage> pages;

private:
    QSize m_size;
    QPainter m_painter;
};

// The reference: the document's own layout of a copy at the page's width on
// the same device, cut into pages of whole lines as the old way of printing
// did, drawn line by line. Returns the CR LF position each page ends at.
QList<int> referencePages(const QTextDocument &document, QPaintDevice &device, double width, double height,
                          QList<QImage> *pictures, QSize pictureSize)
{
    std::unique_ptr<QTextDocument> copy(document.clone());
    copy->setDefaultFont(document.defaultFont());
    copy->setDocumentMargin(0);
    copy->documentLayout()->setPaintDevice(&device);
    copy->setTextWidth(width);
    struct Line
    {
        QTextBlock block;
        int index;
        int plain;
        double top, bottom;
    };
    QList<Line> lines;
    for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
        copy->documentLayout()->blockBoundingRect(b);
        const QTextLayout *l = b.layout();
        for (int i = 0; i < l->lineCount(); ++i) {
            const QTextLine line = l->lineAt(i);
            const double y = l->position().y() + line.y();
            lines.append({b, i, b.position() + line.textStart() + b.blockNumber(), y, y + line.height()});
        }
    }
    QList<int> ends;
    int first = 0;
    const int total = document.characterCount() + document.blockCount() - 2;
    while (first < lines.size()) {
        int last = first;
        while (last + 1 < lines.size() && lines[last + 1].bottom - lines[first].top <= height + 0.01)
            ++last;
        ends.append(last + 1 < lines.size() ? lines[last + 1].plain : total);
        QImage page(pictureSize, QImage::Format_RGB32);
        page.setDotsPerMeterX(kDotsPerMeter);
        page.setDotsPerMeterY(kDotsPerMeter);
        page.fill(Qt::white);
        {
            QPainter p(&page);
            p.setPen(Qt::black);
            p.setClipRect(QRectF(0, 0, width, std::min(height, lines[last].bottom - lines[first].top)));
            p.translate(0, -lines[first].top);
            const QRectF clip(0, lines[first].top + 0.5, width, lines[last].bottom - lines[first].top - 1);
            for (int i = first; i <= last; ++i) {
                if (i == first || lines[i].block != lines[i - 1].block)
                    lines[i].block.layout()->draw(&p, QPointF(0, 0), {}, clip);
            }
        }
        pictures->append(page);
        first = last + 1;
    }
    return ends;
}

// A document of runs: the text of each paragraph, runs split by '|', each
// run's format chosen by its first character's place in the paragraph.
std::unique_ptr<QTextDocument> makeDocument(const QString &kind)
{
    auto doc = std::make_unique<QTextDocument>();
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(8.25);
    doc->setDefaultFont(font);
    QTextCursor c(doc.get());
    auto add = [&](const QString &text, const QTextCharFormat &f) { c.insertText(text, f); };
    if (kind == QLatin1String("lines")) {
        for (int i = 0; i < 400; ++i) {
            if (i)
                c.insertBlock();
            add(QStringLiteral("/home/anna/pictures/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')), {});
        }
    } else if (kind == QLatin1String("formats")) {
        for (int i = 0; i < 160; ++i) {
            if (i)
                c.insertBlock();
            QTextCharFormat big, bold, mixed;
            big.setFontPointSize(6 + (i % 7) * 4);
            big.setFontFamilies({QStringLiteral("DejaVu Serif")});
            bold.setFontWeight(QFont::Bold);
            bold.setForeground(QColor(0xC0, 0x20, 0x20));
            mixed.setFontItalic(true);
            mixed.setFontUnderline(true);
            mixed.setFontStrikeOut(i % 2 == 0);
            mixed.setForeground(QColor(0x10, 0x60, 0xC0));
            add(QStringLiteral("line %1 ").arg(i), big);
            add(QStringLiteral("bold red "), bold);
            add(QStringLiteral("italic underlined"), mixed);
            if (i % 9 == 0)
                c.insertBlock(); // an empty paragraph between
        }
    } else if (kind == QLatin1String("one format each")) {
        // Every paragraph in a single format of its own: each is laid out
        // in that format's font, without a format list.
        for (int i = 0; i < 120; ++i) {
            if (i)
                c.insertBlock();
            QTextCharFormat f;
            f.setFontPointSize(7 + (i % 5) * 3);
            if (i % 3 == 0)
                f.setFontFamilies({QStringLiteral("DejaVu Serif")});
            f.setFontWeight(i % 2 ? QFont::Bold : QFont::Normal);
            f.setFontItalic(i % 4 == 1);
            f.setFontUnderline(i % 5 == 2);
            f.setFontStrikeOut(i % 7 == 3);
            if (i % 3 == 1)
                f.setForeground(QColor(0x20, 0x80, 0x30));
            add(i % 11 == 5 ? QStringLiteral("tab\tstop %1 underlined").arg(i)
                            : QStringLiteral("/home/anna/Pictures/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')),
                f);
        }
    } else if (kind == QLatin1String("wrapped")) {
        // Paragraphs that wrap over many lines and over page breaks.
        for (int p = 0; p < 6; ++p) {
            if (p)
                c.insertBlock();
            QString words;
            for (int w = 0; w < 600; ++w)
                words += QStringLiteral("word%1 ").arg(w);
            QTextCharFormat f;
            f.setFontPointSize(p % 2 ? 12 : 8);
            add(words, f);
        }
    } else if (kind == QLatin1String("taller than a page")) {
        QTextCharFormat huge;
        huge.setFontPointSize(200);
        add(QStringLiteral("small"), {});
        c.insertBlock();
        add(QStringLiteral("HUGE"), huge);
        c.insertBlock();
        add(QStringLiteral("after"), {});
    }
    return doc;
}

} // namespace

class RichTextFormatterTest : public QObject
{
    Q_OBJECT
private slots:
    void pagesAsTheDocumentLaysThemOut_data();
    void pagesAsTheDocumentLaysThemOut();
    void aPageFromAnyPosition();
    void theDocumentStaysAsItWas();
    void layingOutAheadWritesTheSamePdf_data();
    void layingOutAheadWritesTheSamePdf();
};

void RichTextFormatterTest::pagesAsTheDocumentLaysThemOut_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("minimumPages");
    QTest::newRow("short lines") << "lines" << 4;
    QTest::newRow("fonts, sizes, bold, italic, underline, strike-through, colours") << "formats" << 4;
    QTest::newRow("one format per paragraph") << "one format each" << 4;
    QTest::newRow("paragraphs wrapping over page breaks") << "wrapped" << 4;
    QTest::newRow("a line taller than the page") << "taller than a page" << 2;
}

void RichTextFormatterTest::pagesAsTheDocumentLaysThemOut()
{
    QFETCH(QString, kind);
    QFETCH(int, minimumPages);
    const auto doc = makeDocument(kind);
    // A small page: 4 x 5 inches, half an inch of margin.
    const QSize size(4 * kDpi, 5 * kDpi);
    PicturePrinter printer(size.width(), size.height());
    FormatRange fr;
    fr.device = fr.measureDevice = &printer;
    fr.content = {720, 720, 4 * 1440 - 720, 5 * 1440 - 720};
    const double width = 3 * kDpi, height = 4 * kDpi;

    RichTextFormatter formatter(*doc);
    QCOMPARE(formatter.textLength(), doc->characterCount() + doc->blockCount() - 2);
    QList<int> ends;
    for (;;) {
        const int next = formatter.formatRange(fr);
        QVERIFY(next > fr.from);
        ends.append(next);
        if (next >= formatter.textLength() || ends.size() > 500)
            break;
        fr.from = next;
        printer.newPicture();
    }
    printer.finish();
    formatter.release();

    QList<QImage> expected;
    QImage device(size, QImage::Format_RGB32);
    device.setDotsPerMeterX(kDotsPerMeter);
    device.setDotsPerMeterY(kDotsPerMeter);
    const QList<int> reference = referencePages(*doc, device, width, height, &expected, QSize(width, height));
    QCOMPARE(ends, reference);
    QVERIFY(ends.size() >= minimumPages);
    for (int p = 0; p < ends.size(); ++p) {
        // The content rectangle of the printed page against the reference.
        const QImage printed = printer.pages.at(p).copy(kDpi / 2, kDpi / 2, int(width), int(height));
        const QImage want = expected.at(p).convertToFormat(printed.format());
        if (printed != want) {
            printed.save(QStringLiteral("formatter_%1_page%2_printed.png").arg(kind).arg(p + 1));
            want.save(QStringLiteral("formatter_%1_page%2_expected.png").arg(kind).arg(p + 1));
            QFAIL(qPrintable(QStringLiteral("page %1 differs from the document's own drawing").arg(p + 1)));
        }
    }
}

void RichTextFormatterTest::aPageFromAnyPosition()
{
    // A page asked for at a position the last page did not end at, even in
    // the middle of a wrapped paragraph, starts with the line holding it.
    const auto doc = makeDocument(QStringLiteral("wrapped"));
    PicturePrinter printer(4 * kDpi, 5 * kDpi);
    FormatRange fr;
    fr.device = fr.measureDevice = &printer;
    fr.content = {720, 720, 4 * 1440 - 720, 5 * 1440 - 720};
    RichTextFormatter inOrder(*doc);
    QList<int> ends;
    for (int page = 0; page < 4; ++page) {
        ends.append(inOrder.formatRange(fr));
        fr.from = ends.last();
    }
    // Fresh formatters asked for page 3 alone, and for a position inside its
    // first line, give the same end.
    for (const int start : {ends.at(1), ends.at(1) + 3}) {
        RichTextFormatter fresh(*doc);
        fr.from = start;
        QCOMPARE(fresh.formatRange(fr), ends.at(2));
    }
    // An end position ends the page early, at the first line starting at or after it.
    RichTextFormatter limited(*doc);
    fr.from = 0;
    fr.to = ends.at(0) / 2;
    const int next = limited.formatRange(fr);
    QVERIFY(next >= fr.to && next < ends.at(0));
}

void RichTextFormatterTest::theDocumentStaysAsItWas()
{
    const auto doc = makeDocument(QStringLiteral("formats"));
    doc->setTextWidth(300);
    const QSizeF screenSize = doc->documentLayout()->documentSize();
    const int revision = doc->revision();
    const QString html = doc->toHtml();
    PicturePrinter printer(4 * kDpi, 5 * kDpi);
    FormatRange fr;
    fr.device = fr.measureDevice = &printer;
    fr.content = {720, 720, 4 * 1440 - 720, 5 * 1440 - 720};
    RichTextFormatter formatter(*doc);
    while (fr.from < formatter.textLength()) {
        const int next = formatter.formatRange(fr);
        QVERIFY(next > fr.from);
        fr.from = next;
    }
    formatter.release();
    QCOMPARE(doc->revision(), revision);
    QCOMPARE(doc->documentLayout()->documentSize(), screenSize);
    QCOMPARE(doc->toHtml(), html);
}

void RichTextFormatterTest::layingOutAheadWritesTheSamePdf_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("short lines") << "lines";
    QTest::newRow("one format per paragraph") << "one format each";
    QTest::newRow("fonts, sizes, bold, italic, underline, strike-through, colours") << "formats";
}

// On a printer the paragraphs after the one being drawn are laid out on a
// thread of their own: the PDF is the same, byte for byte but its date, as
// when every paragraph is laid out on the printer's thread.
void RichTextFormatterTest::layingOutAheadWritesTheSamePdf()
{
    QFETCH(QString, kind);
    const auto doc = makeDocument(kind);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto print = [&](bool ahead, int *laidOutAhead) -> QByteArray {
        const QString path = dir.filePath(ahead ? QStringLiteral("ahead.pdf") : QStringLiteral("here.pdf"));
        QtPrinterDevice printer;
        printer.printer().setPageSize(QPageSize(QPageSize::A5));
        printer.setPdfOutput(path);
        RichTextFormatter formatter(*doc);
        formatter.setLayOutAhead(ahead);
        FormatRange fr;
        fr.device = fr.measureDevice = &printer;
        fr.content = {720, 720, printer.printableWidth() - 720, printer.printableHeight() - 720};
        for (int pages = 0; pages < 500; ++pages) {
            const int next = formatter.formatRange(fr);
            if (next <= fr.from || next >= formatter.textLength())
                break;
            fr.from = next;
            if (!printer.newPage())
                return {};
        }
        *laidOutAhead = formatter.laidOutAhead();
        formatter.release();
        if (!printer.endDoc())
            return {};
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The one thing that differs: when the file was made.
        return QString::fromLatin1(file.readAll())
            .replace(QRegularExpression(QStringLiteral("/CreationDate \\(D:[0-9Z+\\-']*\\)")), QString())
            .toLatin1();
    };
    int here = -1, ahead = -1;
    const QByteArray expected = print(false, &here);
    const QByteArray printed = print(true, &ahead);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(here, 0);
    if (kind != QLatin1String("formats")) {
        QVERIFY2(ahead > 0, "nothing was laid out ahead");
    } else {
        // Paragraphs of several formats are laid out on the printer's thread.
        QCOMPARE(ahead, 0);
    }
    QVERIFY(printed == expected);
}

QTEST_MAIN(RichTextFormatterTest)
#include "tst_rich_text_formatter.moc"
