#include "listing/frmPrintPreview.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace qm {

namespace {

// The zoom's steps, in percent of the page's size on paper.
constexpr int kSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
// The zoom box's first two entries stand for the fitting zooms.
constexpr int kWholePageItem = -1;
constexpr int kPageWidthItem = -2;
// How long one turn of counting may hold the window up: a click on Next
// waits at most this for its page.
constexpr int kCountSliceMs = 8;

} // namespace

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageCanvas::setPicture(const QImage &picture)
{
    m_picture = picture;
    const QSizeF shown = picture.isNull() ? QSizeF() : picture.deviceIndependentSize();
    resize(int(std::ceil(shown.width())) + 2 * kBorder, int(std::ceil(shown.height())) + 2 * kBorder);
    update();
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    if (m_picture.isNull())
        return;
    const QSizeF shown = m_picture.deviceIndependentSize();
    // A shadow down and to the right, and the paper's edge.
    painter.fillRect(QRectF(kBorder + 3, kBorder + 3, shown.width(), shown.height()),
                     palette().color(QPalette::Shadow));
    painter.drawImage(QPointF(kBorder, kBorder), m_picture);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(QRectF(kBorder - 0.5, kBorder - 0.5, shown.width(), shown.height()));
    painter.end();
    emit painted();
}

const WindowLayout &frmPrintPreview::windowLayout()
{
    // The navigation and the zoom along the top, the page under them, the
    // count and the commands along the bottom; the page takes what the
    // display class gives.
    static const WindowLayout layout{
        .window = QStringLiteral("frmPrintPreview"),
        .controls = {
            {.name = "cmdFirstPage", .design = {120, 90, 420, 360}},
            {.name = "cmdPreviousPage", .design = {570, 90, 420, 360}},
            {.name = "PageNumber", .design = {1020, 90, 1050, 360}},
            {.name = "cmdNextPage", .design = {2100, 90, 420, 360}},
            {.name = "cmdLastPage", .design = {2550, 90, 420, 360}},
            {.name = "cmdZoomOut", .design = {3210, 90, 420, 360}},
            {.name = "ZoomBox", .design = {3660, 90, 2100, 360}},
            {.name = "cmdZoomIn", .design = {5790, 90, 420, 360}},
            {.name = "PageView", .design = {120, 540, 11160, 6600}, .at640 = {.width = 9060, .height = 4800},
             .at1024 = {.width = 14460, .height = 9000}},
            {.name = "lblPageCount", .design = {120, 7260, 4200, 375}, .at640 = {.top = 5460, .width = 3600},
             .at1024 = {.top = 9660, .width = 4800}},
            {.name = "cmdPageSetup", .design = {5940, 7260, 2100, 375}, .at640 = {.left = 3840, .top = 5460},
             .at1024 = {.left = 9240, .top = 9660}},
            {.name = "cmdPrint", .design = {8160, 7260, 1500, 375}, .at640 = {.left = 6060, .top = 5460},
             .at1024 = {.left = 11460, .top = 9660}},
            {.name = "cmdClose", .design = {9780, 7260, 1500, 375}, .at640 = {.left = 7680, .top = 5460},
             .at1024 = {.left = 13080, .top = 9660}},
        },
    };
    return layout;
}

QSize frmPrintPreview::clientTwipsFor(DisplayClass displayClass)
{
    switch (displayClass) {
    case DisplayClass::Screen640: return {9300, 6000};
    case DisplayClass::Screen1024: return {14700, 10200};
    default: return {11400, 7800};
    }
}

frmPrintPreview::frmPrintPreview(PrintPreviewLink link, std::unique_ptr<PreviewPages> pages, QWidget *parent)
    : QDialog(parent), m_link(std::move(link)), m_pages(std::move(pages))
{
    setObjectName(QStringLiteral("frmPrintPreview"));
    setModal(true);
    setFont(designFont());
    setWindowTitle(str(sid::PrintPreviewTitle));

    createControls();
    connectHandlers();

    const DisplayClass displayClass = qm::displayClass();
    setUpWindow(this, windowLayout(), displayClass);
    setClientSizeTwips(this, clientTwipsFor(displayClass));
    placeCentred(this, clientTwipsFor(displayClass));
    fitButtonCaptions(this);

    // The page is drawn when the window shows, at the size it shows at.
    updateControls();
    PageView->setFocus();
}

frmPrintPreview::~frmPrintPreview() = default;

void frmPrintPreview::createControls()
{
    const auto iconButton = [this](const char *name, QStyle::StandardPixmap icon, int text) {
        auto *button = createNamed<QPushButton>(this, name);
        button->setIcon(style()->standardIcon(icon));
        button->setToolTip(str(text));
        button->setAccessibleName(str(text));
        button->setAutoDefault(false);
        return button;
    };
    const auto textButton = [this](const char *name, const QString &caption, int description) {
        auto *button = createNamed<QPushButton>(this, name, caption);
        button->setToolTip(str(description));
        button->setAccessibleName(str(description));
        button->setAutoDefault(false);
        return button;
    };
    cmdFirstPage = iconButton("cmdFirstPage", QStyle::SP_MediaSkipBackward, sid::FirstPage);
    cmdPreviousPage = iconButton("cmdPreviousPage", QStyle::SP_ArrowLeft, sid::PreviousPage);
    PageNumber = createNamed<QSpinBox>(this, "PageNumber");
    PageNumber->setAccessibleName(str(sid::GoToPage));
    PageNumber->setToolTip(str(sid::GoToPage));
    PageNumber->setKeyboardTracking(false);
    PageNumber->setRange(1, 1);
    cmdNextPage = iconButton("cmdNextPage", QStyle::SP_ArrowRight, sid::NextPage);
    cmdLastPage = iconButton("cmdLastPage", QStyle::SP_MediaSkipForward, sid::LastPage);
    cmdZoomOut = textButton("cmdZoomOut", QStringLiteral("\u2212"), sid::ZoomOut);
    ZoomBox = createNamed<QComboBox>(this, "ZoomBox");
    ZoomBox->setAccessibleName(str(sid::Zoom));
    ZoomBox->setToolTip(str(sid::Zoom));
    ZoomBox->addItem(str(sid::ZoomWholePage), kWholePageItem);
    ZoomBox->addItem(str(sid::ZoomPageWidth), kPageWidthItem);
    for (int step : kSteps)
        ZoomBox->addItem(str(sid::ZoomPercent).arg(step), step);
    cmdZoomIn = textButton("cmdZoomIn", QStringLiteral("+"), sid::ZoomIn);

    PageView = createNamed<QScrollArea>(this, "PageView");
    PageView->setAccessibleName(str(sid::PreviewOfThePage));
    PageView->setAlignment(Qt::AlignCenter);
    PageView->setBackgroundRole(QPalette::Dark);
    PageView->setFocusPolicy(Qt::StrongFocus);
    PageCanvas1 = new PageCanvas;
    PageCanvas1->setObjectName(QStringLiteral("PageCanvas1"));
    PageView->setWidget(PageCanvas1);

    lblPageCount = createNamed<QLabel>(this, "lblPageCount");
    cmdPageSetup = createNamed<QPushButton>(this, "cmdPageSetup", str(sid::PageSetupButton));
    cmdPrint = createNamed<QPushButton>(this, "cmdPrint", str(sid::Print));
    cmdClose = createNamed<QPushButton>(this, "cmdClose", str(sid::MenuClose));
    for (QPushButton *button : {cmdPageSetup, cmdPrint, cmdClose})
        button->setAutoDefault(false);

    // Tab follows the eye: along the top, the page, then along the bottom.
    const QList<QWidget *> tabOrder = {cmdFirstPage, cmdPreviousPage, PageNumber, cmdNextPage,  cmdLastPage, cmdZoomOut,
                                       ZoomBox,      cmdZoomIn,       PageView,   cmdPageSetup, cmdPrint,    cmdClose};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

void frmPrintPreview::connectHandlers()
{
    connect(cmdFirstPage, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(cmdPreviousPage, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(cmdNextPage, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(cmdLastPage, &QPushButton::clicked, this,
            [this] { showPage(m_pages->pageCount().value_or(m_pages->knownPages())); });
    connect(PageNumber, &QSpinBox::valueChanged, this, [this](int page) {
        if (page != m_page)
            showPage(page);
    });
    connect(ZoomBox, &QComboBox::activated, this, [this] { zoomChosen(); });
    connect(cmdZoomIn, &QPushButton::clicked, this, [this] { zoomStep(+1); });
    connect(cmdZoomOut, &QPushButton::clicked, this, [this] { zoomStep(-1); });
    connect(cmdPageSetup, &QPushButton::clicked, this, &frmPrintPreview::pageSetup);
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (m_link.print)
            m_link.print();
    });
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);

    m_counter = new QTimer(this);
    m_counter->setInterval(0);
    connect(m_counter, &QTimer::timeout, this, &frmPrintPreview::countStep);
    // Counting starts once the first page is on the screen.
    connect(PageCanvas1, &PageCanvas::painted, this, &frmPrintPreview::startCounting);

    PageView->installEventFilter(this);
    PageView->viewport()->installEventFilter(this);
}

QSizeF frmPrintPreview::paperPixels() const
{
    const QSize twips = m_pages->paperTwips();
    return QSizeF(twips.width() * PageCanvas1->logicalDpiX() / 1440.0,
                  twips.height() * PageCanvas1->logicalDpiY() / 1440.0);
}

double frmPrintPreview::zoomFactor() const
{
    const QSizeF paper = paperPixels();
    if (m_zoomMode == ZoomMode::Percent || paper.isEmpty())
        return m_percent / 100.0;
    const QSize view = PageView->maximumViewportSize();
    const double room = 2.0 * PageCanvas::kBorder;
    const double wide = std::max(1.0, view.width() - room) / paper.width();
    if (m_zoomMode == ZoomMode::PageWidth) {
        // Leaves room for the scroll bar that the page's height brings.
        if (paper.height() * wide + room > view.height()) {
            const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, PageView);
            return std::max(1.0, view.width() - room - bar) / paper.width();
        }
        return wide;
    }
    return std::min(wide, std::max(1.0, view.height() - room) / paper.height());
}

void frmPrintPreview::render()
{
    if (!isVisible())
        return;
    const double zoom = zoomFactor();
    const double ratio = PageCanvas1->devicePixelRatioF();
    QImage picture = m_pages->page(m_page, PageCanvas1->logicalDpiX() * zoom * ratio,
                                   PageCanvas1->logicalDpiY() * zoom * ratio);
    picture.setDevicePixelRatio(ratio);
    PageCanvas1->setPicture(picture);
}

void frmPrintPreview::showPage(int page)
{
    if (page < 1 || !m_pages->learnUpTo(page))
        page = std::clamp(page, 1, m_pages->knownPages());
    const bool changed = page != m_page;
    m_page = page;
    if (changed) {
        render();
        PageView->verticalScrollBar()->setValue(0);
    }
    updateControls();
}

void frmPrintPreview::updateControls()
{
    const std::optional<int> count = m_pages->pageCount();
    const int known = m_pages->knownPages();
    lblPageCount->setText(count ? str(sid::PreviewPageOf).arg(m_page).arg(*count)
                                : str(sid::PreviewPageOfAtLeast).arg(m_page).arg(known));
    {
        const QSignalBlocker quiet(PageNumber);
        PageNumber->setRange(1, count.value_or(known));
        PageNumber->setValue(m_page);
    }
    cmdFirstPage->setEnabled(m_page > 1);
    cmdPreviousPage->setEnabled(m_page > 1);
    // While the pages are counted, the one after the last known may exist.
    cmdNextPage->setEnabled(count ? m_page < *count : true);
    cmdLastPage->setEnabled(m_page < count.value_or(known));
    // The zoom box shows the zoom in force; a step zoom that is no entry of
    // the box leaves it at the nearest.
    int item = 0;
    if (m_zoomMode == ZoomMode::PageWidth) {
        item = 1;
    } else if (m_zoomMode == ZoomMode::Percent) {
        item = ZoomBox->findData(int(std::lround(m_percent)));
    }
    ZoomBox->setCurrentIndex(std::max(0, item));
    const double zoom = zoomFactor() * 100;
    cmdZoomOut->setEnabled(zoom > kSteps[0] + 0.5);
    cmdZoomIn->setEnabled(zoom < kSteps[std::size(kSteps) - 1] - 0.5);
}

void frmPrintPreview::startCounting()
{
    if (m_countingStarted || m_pages->pageCount())
        return;
    m_countingStarted = true;
    m_counter->start();
}

void frmPrintPreview::countStep()
{
    if (m_pages->countOn(kCountSliceMs))
        m_counter->stop();
    updateControls();
}

void frmPrintPreview::zoomChosen()
{
    const int data = ZoomBox->currentData().toInt();
    if (data == kWholePageItem) {
        m_zoomMode = ZoomMode::WholePage;
    } else if (data == kPageWidthItem) {
        m_zoomMode = ZoomMode::PageWidth;
    } else {
        m_zoomMode = ZoomMode::Percent;
        m_percent = data;
    }
    render();
    updateControls();
}

void frmPrintPreview::zoomStep(int direction)
{
    const double now = zoomFactor() * 100;
    double next = now;
    if (direction > 0) {
        for (int step : kSteps) {
            if (step > now + 0.5) {
                next = step;
                break;
            }
        }
    } else {
        for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it) {
            if (*it < now - 0.5) {
                next = *it;
                break;
            }
        }
    }
    m_zoomMode = ZoomMode::Percent;
    m_percent = next;
    render();
    updateControls();
}

void frmPrintPreview::pageSetup()
{
    if (!m_link.pageSetup || !m_link.pageSetup() || !m_link.pages)
        return;
    // Another paper or other margins: every page is laid out again.
    m_pages = m_link.pages();
    m_counter->stop();
    m_countingStarted = false;
    const int page = m_page;
    m_page = 0;
    showPage(page);
}

void frmPrintPreview::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    render();
    updateControls();
}

bool frmPrintPreview::eventFilter(QObject *watched, QEvent *event)
{
    QScrollBar *bar = PageView->verticalScrollBar();
    if (watched == PageView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Page Down past the page's foot goes on to the next page, Page Up
        // above its head back to the one before.
        if (key->key() == Qt::Key_PageDown && bar->value() >= bar->maximum() && m_page < m_pages->knownPages() + 1) {
            showPage(m_page + 1);
            return true;
        }
        if (key->key() == Qt::Key_PageUp && bar->value() <= bar->minimum() && m_page > 1) {
            showPage(m_page - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    }
    if (watched == PageView->viewport() && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int dy = wheel->angleDelta().y();
        if (wheel->modifiers() & Qt::ControlModifier) {
            if (dy != 0)
                zoomStep(dy > 0 ? +1 : -1);
            return true;
        }
        // The wheel turns the pages where the page itself cannot scroll on.
        if (dy < 0 && bar->value() >= bar->maximum()) {
            showPage(m_page + 1);
            return true;
        }
        if (dy > 0 && bar->value() <= bar->minimum() && m_page > 1) {
            showPage(m_page - 1);
            bar->setValue(bar->maximum());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrintPreview::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_Home: showPage(1); return;
        case Qt::Key_End: showPage(m_pages->pageCount().value_or(m_pages->knownPages())); return;
        case Qt::Key_Plus:
        case Qt::Key_Equal: zoomStep(+1); return;
        case Qt::Key_Minus: zoomStep(-1); return;
        case Qt::Key_P: cmdPrint->click(); return;
        default: break;
        }
    }
    if (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_PageDown) {
            showPage(m_page + 1);
            return;
        }
        if (event->key() == Qt::Key_PageUp) {
            showPage(m_page - 1);
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

} // namespace qm
