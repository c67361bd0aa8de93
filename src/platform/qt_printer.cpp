#include "platform/qt_printer.h"

#include "platform/name_only_icon_provider.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPrintDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace qm {

QtPrinterDevice::QtPrinterDevice()
    : m_printer(QPrinter::HighResolution)
    , m_font(defaultFont())
{
}

QtPrinterDevice::~QtPrinterDevice()
{
    if (m_running)
        abortDoc();
}

QFont QtPrinterDevice::defaultFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(10);
    return font;
}

void QtPrinterDevice::setPdfOutput(const QString &path)
{
    m_printer.setOutputFormat(QPrinter::PdfFormat);
    m_printer.setOutputFileName(path);
}

double QtPrinterDevice::resolutionX() const
{
    return m_printer.logicalDpiX();
}

double QtPrinterDevice::resolutionY() const
{
    return m_printer.logicalDpiY();
}

bool QtPrinterDevice::begin()
{
    if (m_running)
        return true;
    m_error.clear();
    if (m_printer.outputFormat() == QPrinter::NativeFormat
        && (m_printer.printerName().isEmpty() || !m_printer.isValid())) {
        m_error = QStringLiteral("no printer is set up");
        return false;
    }
    if (m_printer.outputFormat() == QPrinter::PdfFormat && m_printer.outputFileName().isEmpty()) {
        m_error = QStringLiteral("no file to print into");
        return false;
    }
    if (!m_painter.begin(&m_printer)) {
        m_error = QStringLiteral("the printer did not start the job");
        return false;
    }
    m_running = true;
    m_x = 0;
    m_y = 0;
    return true;
}

QPainter *QtPrinterDevice::painter()
{
    return begin() ? &m_painter : nullptr;
}

bool QtPrinterDevice::printLine(const QString &text)
{
    if (!begin())
        return false;
    m_painter.setFont(m_font);
    m_painter.setPen(Qt::black);
    const QFontMetricsF metrics(m_font, &m_printer);
    m_painter.drawText(QPointF(toPixelsX(m_x), toPixelsY(m_y) + metrics.ascent()), text);
    m_x = 0;
    m_y += int(std::lround(metrics.height() * 1440.0 / resolutionY()));
    return true;
}

int QtPrinterDevice::textWidth(const QString &text) const
{
    const QFontMetricsF metrics(m_font, const_cast<QPrinter *>(&m_printer));
    return int(std::lround(metrics.horizontalAdvance(text) * 1440.0 / resolutionX()));
}

void QtPrinterDevice::drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb)
{
    if (!begin())
        return;
    m_painter.save();
    QPen pen(QColor::fromRgb(QRgb(rgb)));
    pen.setWidth(0); // one device pixel, as a printer draws a line of width 1
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(toPixelsX(x1), toPixelsY(y1)), QPointF(toPixelsX(x2), toPixelsY(y2)));
    m_painter.restore();
}

int QtPrinterDevice::physicalOffsetX() const
{
    return int(std::lround(m_printer.pageRect(QPrinter::DevicePixel).left()
                           - m_printer.paperRect(QPrinter::DevicePixel).left()));
}

int QtPrinterDevice::physicalOffsetY() const
{
    return int(std::lround(m_printer.pageRect(QPrinter::DevicePixel).top()
                           - m_printer.paperRect(QPrinter::DevicePixel).top()));
}

int QtPrinterDevice::pixelsToTwipsX(int pixels) const
{
    return int(std::lround(pixels * 1440.0 / resolutionX()));
}

int QtPrinterDevice::pixelsToTwipsY(int pixels) const
{
    return int(std::lround(pixels * 1440.0 / resolutionY()));
}

int QtPrinterDevice::paperWidth() const
{
    return int(std::lround(m_printer.paperRect(QPrinter::Inch).width() * 1440.0));
}

int QtPrinterDevice::paperHeight() const
{
    return int(std::lround(m_printer.paperRect(QPrinter::Inch).height() * 1440.0));
}

int QtPrinterDevice::printableWidth() const
{
    return int(std::lround(m_printer.pageRect(QPrinter::Inch).width() * 1440.0));
}

int QtPrinterDevice::printableHeight() const
{
    return int(std::lround(m_printer.pageRect(QPrinter::Inch).height() * 1440.0));
}

bool QtPrinterDevice::newPage()
{
    if (!begin())
        return false;
    if (!m_printer.newPage()) {
        m_error = QStringLiteral("the printer refused a new page");
        return false;
    }
    m_x = 0;
    m_y = 0;
    return true;
}

bool QtPrinterDevice::endDoc()
{
    if (!m_running)
        return true;
    m_running = false;
    if (!m_painter.end()) {
        m_error = QStringLiteral("the job could not be finished");
        return false;
    }
    if (m_printer.printerState() == QPrinter::Error) {
        m_error = QStringLiteral("the printer reported an error");
        return false;
    }
    return true;
}

void QtPrinterDevice::abortDoc()
{
    if (!m_running)
        return;
    m_running = false;
    m_printer.abort();
    m_painter.end();
}

namespace {

// Printer Setup only chooses what later printing prints on: its confirm
// button says OK, not Print. The output file's completer and browse button
// get file dialogs that never read a file to draw its icon.
void prepareSetupDialog(QPrintDialog &dialog)
{
    const QDialogButtonBox standard(QDialogButtonBox::Ok);
    for (QDialogButtonBox *box : dialog.findChildren<QDialogButtonBox *>()) {
        for (QAbstractButton *button : box->buttons()) {
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->setText(standard.button(QDialogButtonBox::Ok)->text());
        }
    }
    useNameOnlyIconsBelow(dialog);
    auto *fileName = dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
    auto *browse = dialog.findChild<QToolButton *>(QStringLiteral("fileBrowser"));
    if (!fileName || !browse)
        return;
    // Qt's own browse slot opens a dialog we could not give the provider.
    QObject::disconnect(browse, &QAbstractButton::clicked, nullptr, nullptr);
    QObject::connect(browse, &QAbstractButton::clicked, fileName, [fileName] {
        // Made listing "/", whose entries never block, until the provider is in.
        QFileDialog chooser(fileName->window(), QString(), QDir::rootPath());
        chooser.setObjectName(QStringLiteral("printToFileDialog"));
        useNameOnlyIcons(chooser);
        chooser.setDirectory(QDir::currentPath());
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setOption(QFileDialog::DontConfirmOverwrite);
        chooser.setAcceptMode(QFileDialog::AcceptSave);
        chooser.setFileMode(QFileDialog::AnyFile);
        chooser.setWindowTitle(QPrintDialog::tr("Print To File ..."));
        const QFileInfo current(fileName->text());
        if (!fileName->text().isEmpty() && current.dir().exists()) {
            chooser.setDirectory(current.dir());
            chooser.selectFile(current.fileName());
        }
        if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
            fileName->setText(QDir::toNativeSeparators(chooser.selectedFiles().constFirst()));
    });
}

} // namespace

void QtPrinterSetup::showPrinter(int flags)
{
    Q_UNUSED(flags); // the setup form: choose the printer (or a file), no page range
    QPrintDialog dialog(&m_device.printer(), QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("CommonDialog1Printer"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    prepareSetupDialog(dialog);
    dialog.exec();
}

} // namespace qm
