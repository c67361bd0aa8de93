// The print preview of the list window, offscreen, on a real printer into a
// PDF file: its pages against the printed PDF's pages as pictures (the PDF
// drawn by pdftoppm at the resolution the preview drew at), its count and
// navigation and zoom through its named controls, the page setup that a
// later print uses, a print while the preview is open, and the entry's
// command states.

#include "browser/browser_file_list.h"
#include "common/fake_list_window_services.h"
#include "common/languages.h"
#include "common/poppler_tools.h"
#include "common/when_modal.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/frmPageSetup.h"
#include "listing/frmPrintPreview.h"
#include "listing/list_printing.h"
#include "platform/qt_printer.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <functional>
#include <memory>

using namespace qm;
using namespace qm::test;

namespace {

// The page size pdfinfo gives, in points.
QSizeF pdfPageSize(const QString &pdf)
{
    const QRegularExpression size(QStringLiteral("^Page size:\\s+([0-9.]+) x ([0-9.]+) pts"),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = size.match(run(QStringLiteral("pdfinfo"), {pdf}));
    return QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
}

// A page of the PDF as poppler draws it, in grey.
QImage pdfPicture(const QString &pdf, int page, double dpi, const QString &scratch)
{
    const QString stem = QDir(scratch).filePath(QStringLiteral("page"));
    QFile::remove(stem + QStringLiteral(".pgm"));
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), QStringLiteral("-r"), QString::number(dpi),
                                         QStringLiteral("-gray"), QStringLiteral("-singlefile"), pdf, stem});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// The first body word's left edge and the page's words, in points.
double firstWordLeft(const QString &pdf, int page, const QString &word)
{
    const QString bbox = run(QStringLiteral("pdftotext"),
                             {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page),
                              QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    const QRegularExpression w(
        QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(word)));
    const QRegularExpressionMatch m = w.match(bbox);
    return m.hasMatch() ? m.captured(1).toDouble() : -1;
}

// How two pictures of one page differ, as the eye would tell: a dark pixel
// of either that has no dark-ish pixel near it in the other (one pixel
// either way takes up where the two rasterizers round a glyph's edge
// differently). Antialiasing gives none; a missing line, another digit in
// the header or text moved by a pixel gives dozens.
struct PictureDifference
{
    int unmatched = 0; // dark pixels without a counterpart
    int dark = 0;      // dark pixels in both together
    QPoint first{-1, -1};
    QString sizes;
};

PictureDifference compare(const QImage &a, const QImage &b)
{
    PictureDifference d;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    // The two round the paper's size to pixels each their own way.
    const int w = std::min(ga.width(), gb.width());
    const int h = std::min(ga.height(), gb.height());
    d.sizes = QStringLiteral("%1x%2 against %3x%4").arg(ga.width()).arg(ga.height()).arg(gb.width()).arg(gb.height());
    if (std::abs(ga.width() - gb.width()) > 1 || std::abs(ga.height() - gb.height()) > 1) {
        d.unmatched = std::max(w, 1) * std::max(h, 1);
        return d;
    }
    constexpr int kDark = 128; // ink of at least half
    constexpr int kNear = 40;  // what still counts as its counterpart
    const auto ink = [](const QImage &g, int x, int y) { return 255 - g.constScanLine(y)[x]; };
    const auto unmatchedIn = [&](const QImage &from, const QImage &other) {
        int count = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (ink(from, x, y) < kDark)
                    continue;
                ++d.dark;
                bool found = false;
                for (int dy = -1; dy <= 1 && !found; ++dy)
                    for (int dx = -1; dx <= 1 && !found; ++dx) {
                        const int xx = x + dx, yy = y + dy;
                        found = xx >= 0 && yy >= 0 && xx < w && yy < h && ink(other, xx, yy) >= kNear;
                    }
                if (!found) {
                    ++count;
                    if (d.first.x() < 0)
                        d.first = QPoint(x, y);
                }
            }
        }
        return count;
    };
    d.unmatched = unmatchedIn(ga, gb) + unmatchedIn(gb, ga);
    return d;
}

// Pictures of one page: at most this many dark pixels without a
// counterpart (a rounding at a glyph's tip here and there).
constexpr int kSamePage = 6;

bool samePage(const QImage &a, const QImage &b, QString *why = nullptr)
{
    const PictureDifference d = compare(a, b);
    if (why)
        *why = QStringLiteral("%1 of %2 dark pixels unmatched, first at (%3,%4); %5")
                   .arg(d.unmatched)
                   .arg(d.dark)
                   .arg(d.first.x())
                   .arg(d.first.y())
                   .arg(d.sizes);
    return d.unmatched <= kSamePage;
}

// A line of fill(), its CR LF included.
constexpr int kLineLength = 35;

// The preview's current page as its canvas shows it.
QImage shownPage(frmPrintPreview &p)
{
    return p.PageCanvas1->picture();
}

// The resolution the canvas draws at.
double shownDpi(frmPrintPreview &p)
{
    return p.PageCanvas1->logicalDpiX() * p.zoomFactor() * p.PageCanvas1->devicePixelRatioF();
}

void chooseZoom(frmPrintPreview &p, const QString &entry)
{
    const int index = p.ZoomBox->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    p.ZoomBox->setCurrentIndex(index);
    emit p.ZoomBox->activated(index);
}

// Until the preview has counted its pages (it counts while the event loop
// runs).
bool waitForCount(frmPrintPreview &p)
{
    return QTest::qWaitFor([&] { return p.pages().pageCount().has_value(); }, 60000);
}

} // namespace

class PrintPreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void previewPagesArePrintedPages_data();
    void previewPagesArePrintedPages();
    void aRealDifferenceIsCaught_data();
    void aRealDifferenceIsCaught();
    void navigationAndCount();
    void zoom();
    void countGoesOnWhileThePreviewShows();
    void pageSetupAppliesToLaterPrints();
    void pageSetupCancelledChangesNothing();
    void entryIsEnabledAsPrintIs();
    void nothingToPreview();
    void captionsInEveryLanguage_data();
    void captionsInEveryLanguage();

private:
    // The list window shown, with a list of `lines` names.
    std::unique_ptr<aber> makeWindow(int lines = 0, PrinterSetupPort *setup = nullptr);
    // The document: one line per name, typed in as one insertion.
    void fill(aber &w, int lines, const QString &stem = QStringLiteral("/home/anna/Pictures/IMG_"));
    // Runs `inside` with the preview that the File menu opens, then closes it.
    void withPreview(aber &w, const std::function<void(frmPrintPreview &)> &inside);
    // Every page of the preview against the PDF's, at the zoom shown.
    void compareEveryPage(frmPrintPreview &p, int pages);
    QString pdf() const { return m_out->filePath(QStringLiteral("print.pdf")); }

    std::unique_ptr<FakeListWindowServices> m_fakes;
    std::unique_ptr<QtPrinterDevice> m_printer;
    std::unique_ptr<QtPrinterSetup> m_setup;
    std::unique_ptr<QTemporaryDir> m_out;
    std::unique_ptr<QTemporaryDir> m_scratch;
};

void PrintPreviewTest::initTestCase()
{
    setProgramLanguage(Language::English);
}

void PrintPreviewTest::init()
{
    setProgramLanguage(Language::English);
    setDisplayClass(DisplayClass::Screen1024);
    m_fakes = std::make_unique<FakeListWindowServices>();
    m_out = std::make_unique<QTemporaryDir>();
    m_scratch = std::make_unique<QTemporaryDir>();
    QVERIFY(m_out->isValid() && m_scratch->isValid());
    m_printer = std::make_unique<QtPrinterDevice>();
    m_printer->setPdfOutput(pdf());
    m_setup = std::make_unique<QtPrinterSetup>(*m_printer);
    if (!havePoppler()) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("pdftoppm and pdfinfo (poppler-utils) are missing; scripts/setup --test installs them");
        QSKIP("poppler-utils is not installed");
    }
}

std::unique_ptr<aber> PrintPreviewTest::makeWindow(int lines, PrinterSetupPort *setup)
{
    auto w = std::make_unique<aber>(
        m_fakes->services({.printer = m_printer.get(), .printerSetup = setup ? setup : m_setup.get()}));
    w->show();
    if (lines > 0)
        fill(*w, lines);
    return w;
}

void PrintPreviewTest::fill(aber &w, int lines, const QString &stem)
{
    QStringList names;
    for (int i = 1; i <= lines; ++i)
        names << stem + QStringLiteral("%1.JPG").arg(i, 5, 10, QLatin1Char('0'));
    w.RichTextBox2->setSelText(names.join(QStringLiteral("\r\n")));
}

void PrintPreviewTest::withPreview(aber &w, const std::function<void(frmPrintPreview &)> &inside)
{
    bool looked = false;
    whenModal("qm::frmPrintPreview", [&](QWidget *window) {
        auto *preview = qobject_cast<frmPrintPreview *>(window);
        QVERIFY(preview);
        // The first page is on the screen.
        QVERIFY(QTest::qWaitFor([&] { return !preview->PageCanvas1->picture().isNull(); }, 10000));
        looked = true;
        inside(*preview);
    });
    QVERIFY(w.mnuPrintPreview->isEnabled());
    w.mnuPrintPreview->trigger();
    QVERIFY2(looked, "the preview did not open");
}

void PrintPreviewTest::compareEveryPage(frmPrintPreview &p, int pages)
{
    QCOMPARE(pdfPages(pdf()), pages);
    const double dpi = shownDpi(p);
    for (int page = 1; page <= pages; ++page) {
        p.PageNumber->setValue(page);
        QCOMPARE(p.currentPage(), page);
        const QImage printed = pdfPicture(pdf(), page, dpi, m_scratch->path());
        QVERIFY2(!printed.isNull(), "pdftoppm drew nothing");
        QString why;
        QVERIFY2(samePage(shownPage(p), printed, &why), qPrintable(QStringLiteral("page %1: %2").arg(page).arg(why)));
    }
}

// ---- the pages ----

void PrintPreviewTest::previewPagesArePrintedPages_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("paper");
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<QString>("zoom");
    QTest::newRow("lines, Letter, 200 %") << "lines"
                                          << "Letter" << false << "200%";
    QTest::newRow("lines, A4 landscape, 150 %") << "lines"
                                                << "A4" << true << "150%";
    QTest::newRow("formats, A4, 200 %") << "formats"
                                        << "A4" << false << "200%";
    QTest::newRow("a paragraph over the break, A5, 100 %") << "wrapped"
                                                           << "A5" << false << "100%";
}

// The preview's pages are the printed pages: every page drawn as the
// preview shows it against the same page of the PDF that Print wrote, the
// print made from the preview while it is open, on pages it had already
// shown and on pages it shows only after the print.
void PrintPreviewTest::previewPagesArePrintedPages()
{
    QFETCH(QString, kind);
    QFETCH(QString, paper);
    QFETCH(bool, landscape);
    QFETCH(QString, zoom);
    m_printer->printer().setPageSize(QPageSize(paper == QLatin1String("Letter") ? QPageSize::Letter
                                               : paper == QLatin1String("A5")   ? QPageSize::A5
                                                                                : QPageSize::A4));
    m_printer->printer().setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    auto w = makeWindow();
    DocumentBuffer &doc = w->document();
    if (kind == QLatin1String("lines")) {
        fill(*w, 190);
    } else if (kind == QLatin1String("formats")) {
        fill(*w, 150);
        // Runs of other sizes, bold and italic, over the first page's break.
        for (int line = 0; line < 150; line += 7) {
            doc.setSelStart(line * kLineLength);
            doc.setSelLength(12);
            doc.setSelBold(line % 2 == 0);
            doc.setSelItalic(line % 3 == 0);
            doc.setSelFontSize(8 + line % 11);
        }
    } else {
        QString words;
        for (int i = 0; i < 1500; ++i)
            words += QStringLiteral("word%1 ").arg(i);
        doc.setSelText(QStringLiteral("before\r\n") + words + QStringLiteral("\r\nafter"));
    }
    withPreview(*w, [&](frmPrintPreview &p) {
        QVERIFY(waitForCount(p));
        const int pages = *p.pages().pageCount();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        chooseZoom(p, zoom);
        // One page looked at before the print, the rest after it.
        p.PageNumber->setValue(2);
        const QImage before = shownPage(p);
        p.cmdPrint->click();
        QVERIFY(m_fakes->boxes.shown.isEmpty());
        compareEveryPage(p, pages);
        QString why;
        QVERIFY2(samePage(before, pdfPicture(pdf(), 2, shownDpi(p), m_scratch->path()), &why), qPrintable(why));
        // The count is the printed one.
        QCOMPARE(p.lblPageCount->text(), QStringLiteral("Page %1 of %1").arg(pages));
    });
}

void PrintPreviewTest::aRealDifferenceIsCaught_data()
{
    QTest::addColumn<QString>("difference");
    QTest::newRow("another page") << "another page";
    QTest::newRow("another date in the header") << "another date";
    QTest::newRow("a line missing") << "a line missing";
    QTest::newRow("text a pixel lower") << "a pixel lower";
}

// The comparison above cannot pass pages that differ: the same preview and
// print with one thing changed fail it.
void PrintPreviewTest::aRealDifferenceIsCaught()
{
    QFETCH(QString, difference);
    m_printer->printer().setPageSize(QPageSize(QPageSize::Letter));
    auto w = makeWindow(160);
    // The print first, as it is.
    w->printerss->trigger();
    QVERIFY(pdfPages(pdf()) >= 2);
    if (difference == QLatin1String("another date"))
        m_fakes->clock.date = QStringLiteral("01.02.2004");
    if (difference == QLatin1String("a line missing")) {
        // The 20th line.
        DocumentBuffer &doc = w->document();
        doc.setSelStart(19 * kLineLength);
        doc.setSelLength(kLineLength);
        QVERIFY(doc.selText().startsWith(QStringLiteral("/home/anna/Pictures/IMG_00020.JPG")));
        doc.setSelText(QString());
    }
    withPreview(*w, [&](frmPrintPreview &p) {
        chooseZoom(p, QStringLiteral("200%"));
        const double dpi = shownDpi(p);
        QImage preview = shownPage(p);
        int pdfPage = 1;
        if (difference == QLatin1String("another page")) {
            p.cmdNextPage->click();
            preview = shownPage(p);
            pdfPage = 3 <= pdfPages(pdf()) ? 3 : 1;
        }
        if (difference == QLatin1String("a pixel lower")) {
            QImage lower(preview.size(), preview.format());
            lower.fill(Qt::white);
            QPainter painter(&lower);
            painter.drawImage(0, 1, preview);
            painter.end();
            preview = lower;
        }
        const QImage printed = pdfPicture(pdf(), pdfPage, dpi, m_scratch->path());
        QVERIFY(!printed.isNull());
        QString why;
        QVERIFY2(!samePage(preview, printed, &why), qPrintable(why));
        // And the page as it is matches, so that the failure is the change's.
        if (difference == QLatin1String("a pixel lower")) {
            QVERIFY2(samePage(shownPage(p), printed, &why), qPrintable(why));
        }
    });
}

// ---- the controls ----

void PrintPreviewTest::navigationAndCount()
{
    m_printer->printer().setPageSize(QPageSize(QPageSize::Letter));
    auto w = makeWindow(400);
    withPreview(*w, [&](frmPrintPreview &p) {
        QVERIFY(waitForCount(p));
        const int pages = *p.pages().pageCount();
        QVERIFY(pages >= 5);
        QCOMPARE(p.currentPage(), 1);
        QCOMPARE(p.lblPageCount->text(), QStringLiteral("Page 1 of %1").arg(pages));
        QVERIFY(!p.cmdFirstPage->isEnabled());
        QVERIFY(!p.cmdPreviousPage->isEnabled());
        QVERIFY(p.cmdNextPage->isEnabled() && p.cmdLastPage->isEnabled());
        QCOMPARE(p.PageNumber->maximum(), pages);

        const QImage first = shownPage(p);
        QTest::mouseClick(p.cmdNextPage, Qt::LeftButton);
        QCOMPARE(p.currentPage(), 2);
        QCOMPARE(p.PageNumber->value(), 2);
        QCOMPARE(p.lblPageCount->text(), QStringLiteral("Page 2 of %1").arg(pages));
        QVERIFY(shownPage(p) != first);
        QVERIFY(p.cmdPreviousPage->isEnabled());

        // A page number typed in.
        p.PageNumber->setFocus();
        p.PageNumber->selectAll();
        QTest::keyClicks(p.PageNumber, QString::number(pages - 1));
        QTest::keyClick(p.PageNumber, Qt::Key_Return);
        QCOMPARE(p.currentPage(), pages - 1);

        QTest::mouseClick(p.cmdLastPage, Qt::LeftButton);
        QCOMPARE(p.currentPage(), pages);
        QVERIFY(!p.cmdNextPage->isEnabled() && !p.cmdLastPage->isEnabled());
        // Nothing past the last page.
        QTest::keyClick(p.PageView, Qt::Key_PageDown);
        QCOMPARE(p.currentPage(), pages);
        QTest::keyClick(&p, Qt::Key_PageUp);
        QCOMPARE(p.currentPage(), pages - 1);
        QTest::keyClick(&p, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(p.currentPage(), 1);
        QCOMPARE(shownPage(p), first);
        QTest::mouseClick(p.cmdFirstPage, Qt::LeftButton);
        QCOMPARE(p.currentPage(), 1);
    });
}

void PrintPreviewTest::zoom()
{
    m_printer->printer().setPageSize(QPageSize(QPageSize::A4));
    auto w = makeWindow(100);
    withPreview(*w, [&](frmPrintPreview &p) {
        const QSize view = p.PageView->maximumViewportSize();
        const QSizeF paper(8.27 * p.PageCanvas1->logicalDpiX(), 11.69 * p.PageCanvas1->logicalDpiY());
        const auto shown = [&] { return p.PageCanvas1->picture().deviceIndependentSize(); };
        // The whole page at first, as large as the view lets it be.
        QCOMPARE(p.zoomMode(), frmPrintPreview::ZoomMode::WholePage);
        QCOMPARE(p.ZoomBox->currentText(), QStringLiteral("Whole Page"));
        QVERIFY(shown().height() <= view.height() - 2 * PageCanvas::kBorder + 1);
        QVERIFY(shown().width() <= view.width());
        QVERIFY(shown().height() >= view.height() - 2 * PageCanvas::kBorder - 2);

        chooseZoom(p, QStringLiteral("Page Width"));
        const int bar = p.PageView->verticalScrollBar()->sizeHint().width();
        QVERIFY2(shown().width() <= view.width() - 2 * PageCanvas::kBorder - bar + 1,
                 qPrintable(QStringLiteral("%1 in %2").arg(shown().width()).arg(view.width())));
        QVERIFY(shown().width() >= view.width() - 2 * PageCanvas::kBorder - bar - 40);
        // Taller than the view: it scrolls, and nothing scrolls sideways.
        QTRY_VERIFY(p.PageView->verticalScrollBar()->maximum() > 0);
        QCOMPARE(p.PageView->horizontalScrollBar()->maximum(), 0);

        chooseZoom(p, QStringLiteral("100%"));
        QVERIFY(std::abs(shown().width() - paper.width()) <= 2);
        QVERIFY(std::abs(shown().height() - paper.height()) <= 2);
        QTest::mouseClick(p.cmdZoomIn, Qt::LeftButton);
        QCOMPARE(p.ZoomBox->currentText(), QStringLiteral("125%"));
        QVERIFY(std::abs(shown().width() - 1.25 * paper.width()) <= 2);
        QTest::mouseClick(p.cmdZoomOut, Qt::LeftButton);
        QTest::mouseClick(p.cmdZoomOut, Qt::LeftButton);
        QCOMPARE(p.ZoomBox->currentText(), QStringLiteral("75%"));
        // Down to the least step and no further.
        for (int i = 0; i < 5; ++i)
            p.cmdZoomOut->click();
        QCOMPARE(p.ZoomBox->currentText(), QStringLiteral("25%"));
        QVERIFY(!p.cmdZoomOut->isEnabled());
        QVERIFY(std::abs(shown().width() - 0.25 * paper.width()) <= 2);
        // Zooming keeps the page.
        p.cmdNextPage->click();
        chooseZoom(p, QStringLiteral("Whole Page"));
        QCOMPARE(p.currentPage(), 2);
    });
}

// A long list: the preview shows its first page before it knows the count,
// says what it knows meanwhile, and counts on while it shows.
void PrintPreviewTest::countGoesOnWhileThePreviewShows()
{
    auto w = makeWindow(100000);
    withPreview(*w, [&](frmPrintPreview &p) {
        const QRegularExpression atLeast(QStringLiteral("^Page 1 of at least (\\d+)$"));
        const QRegularExpressionMatch m = atLeast.match(p.lblPageCount->text());
        QVERIFY2(m.hasMatch(), qPrintable(p.lblPageCount->text()));
        QCOMPARE(m.captured(1).toInt(), p.pages().knownPages());
        QVERIFY(!p.pages().pageCount());
        // Next works on pages already known while counting.
        p.cmdNextPage->click();
        QCOMPARE(p.currentPage(), 2);
        const int known = p.pages().knownPages();
        QVERIFY(QTest::qWaitFor([&] { return p.pages().knownPages() > known + 10; }, 20000));
        QVERIFY(waitForCount(p));
        const int pages = *p.pages().pageCount();
        QCOMPARE(p.lblPageCount->text(), QStringLiteral("Page 2 of %1").arg(pages));
        QCOMPARE(p.PageNumber->maximum(), pages);
        // About 60 to 80 lines a page.
        QVERIFY2(pages > 100000 / 90 && pages < 100000 / 50, qPrintable(QString::number(pages)));
        QTest::mouseClick(p.cmdLastPage, Qt::LeftButton);
        QCOMPARE(p.currentPage(), pages);
        QVERIFY(!p.PageCanvas1->picture().isNull());
    });
}

// ---- page setup ----

void PrintPreviewTest::pageSetupAppliesToLaterPrints()
{
    m_printer->printer().setPageSize(QPageSize(QPageSize::A4));
    auto w = makeWindow(200);
    int portraitPages = 0;
    withPreview(*w, [&](frmPrintPreview &p) {
        QVERIFY(waitForCount(p));
        portraitPages = *p.pages().pageCount();
        QVERIFY(p.PageCanvas1->picture().height() > p.PageCanvas1->picture().width());
        whenModal("qm::frmPageSetup", [](QWidget *window) {
            auto *dialog = qobject_cast<frmPageSetup *>(window);
            QVERIFY(dialog);
            // As Print had them: A4 upright, an inch on every side.
            QCOMPARE(dialog->cboPaperSize->currentText(), QPageSize(QPageSize::A4).name());
            QVERIFY(dialog->optPortrait->isChecked());
            QCOMPARE(dialog->spnTop->value(), dialog->metric() ? 25.4 : 1.0);
            // On its circle, where the user clicks.
            QTest::mouseClick(dialog->optLandscape, Qt::LeftButton, {}, QPoint(6, dialog->optLandscape->height() / 2));
            QVERIFY(dialog->optLandscape->isChecked());
            // Two inches on the left.
            dialog->spnLeft->setValue(dialog->metric() ? 50.8 : 2.0);
            QTest::mouseClick(dialog->cmdOk, Qt::LeftButton);
        });
        p.cmdPageSetup->click();
        QVERIFY(waitForCount(p));
        // Landscape now, with fewer lines a page.
        QVERIFY(p.PageCanvas1->picture().width() > p.PageCanvas1->picture().height());
        QVERIFY2(*p.pages().pageCount() > portraitPages, qPrintable(QString::number(*p.pages().pageCount())));
        chooseZoom(p, QStringLiteral("150%"));
        p.cmdPrint->click();
        compareEveryPage(p, *p.pages().pageCount());
    });
    // The left margin of two inches, on landscape A4.
    const QSizeF size = pdfPageSize(pdf());
    QVERIFY2(std::abs(size.width() - 842) < 1 && std::abs(size.height() - 595) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY(std::abs(firstWordLeft(pdf(), 1, QStringLiteral("/home/anna/Pictures/IMG_00001.JPG")) - 144) < 1);
    QCOMPARE(w->printing().margins().left, 2880);

    // A later Print from the menu, the preview closed, keeps it all.
    QFile::remove(pdf());
    w->printerss->trigger();
    QVERIFY(std::abs(pdfPageSize(pdf()).width() - 842) < 1);
    QVERIFY(std::abs(firstWordLeft(pdf(), 1, QStringLiteral("/home/anna/Pictures/IMG_00001.JPG")) - 144) < 1);
}

void PrintPreviewTest::pageSetupCancelledChangesNothing()
{
    auto w = makeWindow(50);
    const QPageLayout before = m_printer->printer().pageLayout();
    withPreview(*w, [&](frmPrintPreview &p) {
        const QImage page = shownPage(p);
        whenModal("qm::frmPageSetup", [](QWidget *window) {
            auto *dialog = qobject_cast<frmPageSetup *>(window);
            QVERIFY(dialog);
            dialog->optLandscape->click();
            dialog->spnLeft->setValue(dialog->spnLeft->value() * 2);
            // Closed as Esc closes it.
        });
        p.cmdPageSetup->click();
        QCOMPARE(shownPage(p), page);
    });
    QVERIFY(m_printer->printer().pageLayout().isEquivalentTo(before));
    QCOMPARE(w->printing().margins(), PageMargins{});
}

// ---- the entry ----

void PrintPreviewTest::entryIsEnabledAsPrintIs()
{
    auto w = makeWindow();
    const auto same = [&] { return w->mnuPrintPreview->isEnabled() == w->printerss->isEnabled(); };
    QVERIFY(same() && !w->mnuPrintPreview->isEnabled());
    fill(*w, 3);
    QVERIFY(same() && w->mnuPrintPreview->isEnabled());
    w->ccll->trigger();
    QVERIFY(same() && !w->mnuPrintPreview->isEnabled());
    fill(*w, 3);
    w->Check1->setChecked(true);
    QVERIFY(same() && !w->mnuPrintPreview->isEnabled());
    // The picture-mode guard, as for Print: reached anyway, nothing opens.
    w->mnuPrintPreview->setEnabled(true);
    w->mnuPrintPreview->trigger();
    QVERIFY(m_fakes->boxes.shown.isEmpty());
    w->Check1->setChecked(false);
    QVERIFY(same() && w->mnuPrintPreview->isEnabled());
    w->cmdUndo->click();
    QVERIFY(same());
}

void PrintPreviewTest::nothingToPreview()
{
    auto w = makeWindow();
    // Reached with an empty list all the same: Print's message.
    w->mnuPrintPreview->setEnabled(true);
    w->mnuPrintPreview->trigger();
    QCOMPARE(m_fakes->boxes.shown.size(), 1);
    QCOMPARE(m_fakes->boxes.shown.first().text, QStringLiteral("Nothing to print!"));
    QCOMPARE(m_fakes->boxes.shown.first().title, QStringLiteral("Empty list..."));

    // A printer that cannot draw its pages has none to show.
    auto fake = std::make_unique<aber>(m_fakes->services());
    fill(*fake, 3);
    fake->mnuPrintPreview->trigger();
    QCOMPARE(m_fakes->boxes.shown.size(), 2);
    QCOMPARE(m_fakes->boxes.shown.last().text,
             QStringLiteral("Your selected deafult printer does not want to work with Quillmark"));
}

void PrintPreviewTest::captionsInEveryLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("count");
    QTest::newRow("en") << Language::English << "Print Preview"
                        << "Page 1 of 1";
    QTest::newRow("de") << Language::German << "Druckvorschau"
                        << "Seite 1 von 1";
    QTest::newRow("es") << Language::Spanish << "Vista preliminar"
                        << "Página 1 de 1";
    QTest::newRow("pt") << Language::Portuguese << "Visualizar impressão"
                        << "Página 1 de 1";
    QTest::newRow("sv") << Language::Swedish << "Förhandsgranska"
                        << "Sida 1 av 1";
}

void PrintPreviewTest::captionsInEveryLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, entry);
    QFETCH(QString, count);
    setProgramLanguage(language);
    auto w = makeWindow(5);
    QCOMPARE(withoutAccessKeys(w->mnuPrintPreview->text()), entry);
    withPreview(*w, [&](frmPrintPreview &p) {
        QCOMPARE(p.windowTitle(), entry);
        QVERIFY(waitForCount(p));
        QCOMPARE(p.lblPageCount->text(), count);
        QCOMPARE(p.cmdPrint->text(), str(sid::Print));
        QCOMPARE(p.ZoomBox->itemText(0), str(sid::ZoomWholePage));
    });
}

QTEST_MAIN(PrintPreviewTest)
#include "tst_window_print_preview.moc"
