#include "platform/qt_printer.h"

#include "listing/frmPageSetup.h"
#include "platform/errno_numbers.h"
#include "platform/name_only_icon_provider.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QToolButton>

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// A PDF file that could not be written, in the words the file commands use,
// with the system's reason.
Failure cannotWrite(const QString &path, int code)
{
    return Failure{errorNumberForErrno(code), 0,
                   QStringLiteral("Cannot write \"%1\": %2").arg(path, systemErrorText(code))};
}

// Why the PDF engine's writes into path stopped: it says nothing itself, so
// the same is asked again, a few blocks past what it wrote; 0 when they go
// in now. What is added goes with the file.
int whyWritesFail(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0)
        return errno;
    static const char zeros[64 * 1024] = {};
    int cause = 0;
    for (int i = 0; i < 16 && cause == 0;) {
        const ssize_t n = ::write(fd, zeros, sizeof zeros);
        if (n < 0 && errno != EINTR)
            cause = errno;
        else if (n >= 0)
            ++i;
    }
    ::close(fd);
    return cause;
}

} // namespace

QtPrinterDevice::QtPrinterDevice() : m_lines(defaultFont()) {}

QPrinter &QtPrinterDevice::printer() const
{
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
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
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(path);
}

double QtPrinterDevice::resolutionX() const
{
    return printer().logicalDpiX();
}

double QtPrinterDevice::resolutionY() const
{
    return printer().logicalDpiY();
}

Result<void> QtPrinterDevice::begin()
{
    if (m_running)
        return {};
    m_error.clear();
    if (printer().outputFormat() == QPrinter::NativeFormat
        && (printer().printerName().isEmpty() || !printer().isValid())) {
        m_error = QStringLiteral("no printer is set up");
        return Failure{};
    }
    if (printer().outputFormat() == QPrinter::PdfFormat && printer().outputFileName().isEmpty()) {
        m_error = QStringLiteral("no file to print into");
        return Failure{};
    }
    if (printer().outputFormat() == QPrinter::PdfFormat) {
        if (Result<void> started = startPdfFile(); !started)
            return started;
    }
    if (!m_painter.begin(&printer())) {
        dropPdfFile();
        m_error = QStringLiteral("the printer did not start the job");
        return Failure{};
    }
    m_running = true;
    m_lines.startPage();
    return {};
}

QPainter *QtPrinterDevice::painter()
{
    return begin() ? &m_painter : nullptr;
}

Result<void> QtPrinterDevice::printLine(const QString &text)
{
    if (Result<void> started = begin(); !started)
        return started;
    m_lines.printLine(m_painter, printer(), text);
    return {};
}

int QtPrinterDevice::textWidth(const QString &text) const
{
    return m_lines.textWidth(printer(), text);
}

int QtPrinterDevice::textHeight() const
{
    return m_lines.textHeight(printer());
}

void QtPrinterDevice::drawLine(int x1, int y1, int x2, int y2, std::uint32_t rgb)
{
    if (!begin())
        return;
    m_lines.drawLine(m_painter, printer(), x1, y1, x2, y2, rgb);
}

int QtPrinterDevice::physicalOffsetX() const
{
    return int(std::lround(printer().pageRect(QPrinter::DevicePixel).left()
                           - printer().paperRect(QPrinter::DevicePixel).left()));
}

int QtPrinterDevice::physicalOffsetY() const
{
    return int(std::lround(printer().pageRect(QPrinter::DevicePixel).top()
                           - printer().paperRect(QPrinter::DevicePixel).top()));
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
    return int(std::lround(printer().paperRect(QPrinter::Inch).width() * 1440.0));
}

int QtPrinterDevice::paperHeight() const
{
    return int(std::lround(printer().paperRect(QPrinter::Inch).height() * 1440.0));
}

int QtPrinterDevice::printableWidth() const
{
    return int(std::lround(printer().pageRect(QPrinter::Inch).width() * 1440.0));
}

int QtPrinterDevice::printableHeight() const
{
    return int(std::lround(printer().pageRect(QPrinter::Inch).height() * 1440.0));
}

Result<void> QtPrinterDevice::newPage()
{
    if (Result<void> started = begin(); !started)
        return started;
    if (!printer().newPage()) {
        m_error = QStringLiteral("the printer refused a new page");
        return writeFailure();
    }
    m_lines.startPage();
    return {};
}

Result<void> QtPrinterDevice::endDoc()
{
    if (!m_running)
        return {};
    m_running = false;
    if (!m_painter.end()) {
        m_error = QStringLiteral("the job could not be finished");
        const Failure failure = writeFailure();
        dropPdfFile();
        return failure;
    }
    if (printer().printerState() == QPrinter::Error) {
        m_error = QStringLiteral("the printer reported an error");
        const Failure failure = writeFailure();
        dropPdfFile();
        return failure;
    }
    return finishPdfFile();
}

void QtPrinterDevice::abortDoc()
{
    if (!m_running)
        return;
    m_running = false;
    // A PDF job ends normally into its temporary file, which then goes: the
    // PDF engine's abort leaves it writing nothing in every later job.
    if (m_pdfTemporary.isEmpty())
        printer().abort();
    m_painter.end();
    dropPdfFile();
}

Result<void> QtPrinterDevice::startPdfFile()
{
    m_pdfTarget = printer().outputFileName();
    const QFileInfo target(m_pdfTarget);
    QByteArray temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName().left(200)
                                             + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        const Failure failure = cannotWrite(m_pdfTarget, code);
        m_error = failure.detail;
        m_pdfTarget.clear();
        return failure;
    }
    // The finished file gets the old one's permissions, or a new file's.
    struct stat old {};
    mode_t mode;
    if (::stat(QFile::encodeName(m_pdfTarget).constData(), &old) == 0) {
        mode = old.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ::fchmod(fd, mode);
    ::close(fd);
    m_pdfTemporary = QFile::decodeName(temporary);
    printer().setOutputFileName(m_pdfTemporary);
    return {};
}

Result<void> QtPrinterDevice::finishPdfFile()
{
    if (m_pdfTemporary.isEmpty())
        return {};
    // The PDF writer does not report a failed write (a full disk): a whole
    // file ends with its trailer, and is on the disk before it is renamed.
    const QByteArray temporary = QFile::encodeName(m_pdfTemporary);
    bool whole = false;
    int cause = 0;
    const int fd = ::open(temporary.constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        struct stat st {};
        char tail[64] = {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            const off_t from = st.st_size > off_t(sizeof tail) ? st.st_size - off_t(sizeof tail) : 0;
            const ssize_t got = ::pread(fd, tail, sizeof tail, from);
            whole = got > 0 && QByteArray(tail, got).trimmed().endsWith("%%EOF");
        }
        if (whole && ::fsync(fd) != 0) {
            cause = errno;
            whole = false;
        }
        ::close(fd);
    } else {
        cause = errno;
    }
    if (!whole) {
        m_error = QStringLiteral("the PDF file could not be written whole");
        const Failure failure = cause != 0 ? cannotWrite(m_pdfTarget, cause) : writeFailure();
        dropPdfFile();
        return failure;
    }
    if (::rename(temporary.constData(), QFile::encodeName(m_pdfTarget).constData()) != 0) {
        const int code = errno;
        const Failure failure = cannotWrite(m_pdfTarget, code);
        dropPdfFile();
        m_error = QStringLiteral("cannot put the PDF file in place: ") + failure.detail;
        return failure;
    }
    printer().setOutputFileName(m_pdfTarget);
    m_pdfTarget.clear();
    m_pdfTemporary.clear();
    return {};
}

Failure QtPrinterDevice::writeFailure()
{
    if (m_pdfTemporary.isEmpty())
        return Failure{};
    const int cause = whyWritesFail(QFile::encodeName(m_pdfTemporary));
    if (cause == 0)
        return Failure{};
    const Failure failure = cannotWrite(m_pdfTarget, cause);
    m_error += QStringLiteral(": ") + failure.detail;
    return failure;
}

void QtPrinterDevice::dropPdfFile()
{
    if (m_pdfTemporary.isEmpty())
        return;
    ::unlink(QFile::encodeName(m_pdfTemporary).constData());
    // The PDF engine keeps one output stream for every job, and a stream that
    // failed once writes nothing again: the next job gets a printer of its
    // own, set up as this one was.
    const QPrinter &old = printer();
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setOutputFormat(QPrinter::PdfFormat);
    fresh->setOutputFileName(m_pdfTarget);
    fresh->setPageLayout(old.pageLayout());
    fresh->setFullPage(old.fullPage());
    fresh->setColorMode(old.colorMode());
    fresh->setCopyCount(old.copyCount());
    fresh->setCollateCopies(old.collateCopies());
    fresh->setDuplex(old.duplex());
    fresh->setDocName(old.docName());
    fresh->setCreator(old.creator());
    fresh->setPageOrder(old.pageOrder());
    // A page layout made for the old one may still name it as its device.
    m_retiredPrinters.push_back(std::move(m_printer));
    m_printer = std::move(fresh);
    m_pdfTarget.clear();
    m_pdfTemporary.clear();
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

void QtPrinterSetup::showPrinter(PrinterDialogForm form)
{
    Q_UNUSED(form); // the only form: choose the printer (or a file), no page range
    QPrintDialog dialog(&m_device.printer(), QApplication::activeWindow());
    dialog.setObjectName(QStringLiteral("CommonDialog1Printer"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    prepareSetupDialog(dialog);
    dialog.exec();
}

bool QtPrinterSetup::showPageSetup(PageMargins &margins)
{
    QPrinter &printer = m_device.printer();
    // The papers the printer takes; a PDF file takes the usual ones.
    QList<QPageSize> papers;
    if (printer.outputFormat() == QPrinter::NativeFormat)
        papers = QPrinterInfo(printer).supportedPageSizes();
    if (papers.isEmpty()) {
        for (const QPageSize::PageSizeId id :
             {QPageSize::A3, QPageSize::A4, QPageSize::A5, QPageSize::B5, QPageSize::Letter, QPageSize::Legal,
              QPageSize::Executive, QPageSize::Tabloid})
            papers.append(QPageSize(id));
    }
    const QPageLayout layout = printer.pageLayout();
    const std::optional<PageChoice> chosen = frmPageSetup::choose(
        papers, {layout.pageSize(), layout.orientation() == QPageLayout::Landscape, margins},
        QApplication::activeWindow());
    if (!chosen)
        return false;
    printer.setPageSize(chosen->paper);
    printer.setPageOrientation(chosen->landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    margins = chosen->margins;
    return true;
}

} // namespace qm
