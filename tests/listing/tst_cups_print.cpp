// A print through a real CUPS queue: the test starts its own cupsd on a
// private port, with its configuration, spool and output directories in a
// temporary directory, adds a cups-pdf queue, prints a document of several pages
// through the program's printing code and waits for the job's PDF. Needs
// root (cups-pdf runs as root; its per-queue settings live in /etc/cups,
// written for the test's queue and removed after) and the Debian packages cups,
// printer-driver-cups-pdf and poppler-utils; under CI their absence fails.

#include "common/fake_message_boxes.h"
#include "common/fake_print_ports.h"
#include "common/test_tree.h"
#include "document/rich_text_document.h"
#include "listing/fake_list_window.h"
#include "listing/list_printing.h"
#include "platform/qt_printer.h"
#include "printing/rich_text_formatter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using namespace qm::test;

namespace {

const QString kCupsd = QStringLiteral("/usr/sbin/cupsd");
const QString kBackend = QStringLiteral("/usr/lib/cups/backend/cups-pdf");
const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
constexpr int kWaitMs = 60000;

int freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

} // namespace

class CupsPrintTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyPageArrivesInOnePdf();

private:
    bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_dir;
    QProcess m_cupsd;
    QString m_queue;
    QString m_queueConf; // cups-pdf reads its per-queue settings from /etc/cups only
    QString m_server;
};

bool CupsPrintTest::runTool(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), m_server);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    const bool done = p.waitForFinished(30000);
    if (output)
        *output = QString::fromUtf8(p.readAll());
    if (!done)
        p.kill();
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void CupsPrintTest::initTestCase()
{
    const bool tools = QFile::exists(kCupsd) && QFile::exists(kBackend) && QFile::exists(kPpd)
        && !QStandardPaths::findExecutable(QStringLiteral("lpadmin")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
    if (!tools) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("cups, printer-driver-cups-pdf or poppler-utils is not installed; scripts/setup --test installs them");
        QSKIP("cups, printer-driver-cups-pdf or poppler-utils is not installed");
    }
    if (geteuid() != 0) {
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL("the CUPS test runs as root (cups-pdf runs only under a root cupsd)");
        QSKIP("the CUPS test needs root");
    }
    QVERIFY(m_dir.isValid());
    const QString root = m_dir.path();
    for (const char *sub : {"conf", "spool", "cache", "state", "log", "tmp", "out"})
        QVERIFY(QDir(root).mkpath(QLatin1String(sub)));
    // cupsd drops to an unprivileged user for filters: they must reach these.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
    for (const char *shared : {"/out", "/tmp"})
        QVERIFY(::chmod(QFile::encodeName(root + QLatin1String(shared)).constData(), 01777) == 0);

    const int port = freePort();
    QVERIFY(port > 0);
    m_server = QStringLiteral("127.0.0.1:%1").arg(port);
    QVERIFY(writeFile(root + QStringLiteral("/conf/cupsd.conf"),
                      QStringLiteral("Listen 127.0.0.1:%1\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                     "DefaultAuthType None\n<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                     "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n")
                          .arg(port)
                          .toUtf8()));
    QVERIFY(writeFile(root + QStringLiteral("/conf/cups-files.conf"),
                      QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                                     "TempDir %1/tmp\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                                     "PageLog %1/log/page_log\nServerBin /usr/lib/cups\nDataDir /usr/share/cups\n"
                                     "SystemGroup root\n")
                          .arg(root)
                          .toUtf8()));
    m_queue = QStringLiteral("qmtest%1").arg(getpid());
    m_queueConf = QStringLiteral("/etc/cups/cups-pdf-%1.conf").arg(m_queue);
    QVERIFY(writeFile(m_queueConf, QStringLiteral("Out %1/out\nAnonDirName %1/out\nLabel 0\nGrp root\n").arg(root).toUtf8()));

    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start(kCupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/conf/cupsd.conf"),
                           QStringLiteral("-s"), root + QStringLiteral("/conf/cups-files.conf")});
    QVERIFY2(m_cupsd.waitForStarted(10000), qPrintable(m_cupsd.errorString()));
    // Ready once it answers.
    QDeadlineTimer ready(20000);
    QString out;
    while (!runTool(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out) || !out.contains(QLatin1String("is running"))) {
        QVERIFY2(!ready.hasExpired() && m_cupsd.state() == QProcess::Running, qPrintable(out + m_cupsd.readAll()));
        QThread::msleep(100);
    }
    QVERIFY2(runTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), m_queue, QStringLiteral("-v"),
                                                 QStringLiteral("cups-pdf:/") + m_queue, QStringLiteral("-P"), kPpd,
                                                 QStringLiteral("-E")},
                     &out),
             qPrintable(out));
    QVERIFY2(runTool(QStringLiteral("lpadmin"), {QStringLiteral("-d"), m_queue}, &out), qPrintable(out));
    // The program's printer finds this server through libcups.
    qputenv("CUPS_SERVER", m_server.toUtf8());
}

void CupsPrintTest::cleanupTestCase()
{
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
    }
    if (!m_queueConf.isEmpty())
        QFile::remove(m_queueConf);
}

void CupsPrintTest::everyPageArrivesInOnePdf()
{
    QtPrinterDevice printer;
    printer.printer().setOutputFormat(QPrinter::NativeFormat);
    printer.printer().setPrinterName(m_queue);
    QVERIFY2(printer.printer().isValid(), "Qt does not see the test queue");
    printer.printer().setPageSize(QPageSize(QPageSize::A4));

    RichTextDocument box;
    QStringList lines;
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("file%1.txt").arg(i);
    box.setSelText(lines.join(QStringLiteral("\r\n")));
    RichTextFormatter formatter(box);
    FakeListWindow window;
    FakeMessageBoxes boxes;
    FixedClock clock;
    RecordingPrinterSetup setup;
    ListPrinting printing({box, window, boxes, printer, formatter, clock, setup});
    printing.PrintMessage();
    QVERIFY2(boxes.shown.isEmpty(), qPrintable(printer.lastError()));

    // The job's PDF, once cups-pdf has finished writing it.
    const QString outDir = m_dir.path() + QStringLiteral("/out");
    QDeadlineTimer deadline(kWaitMs);
    QString pdf;
    QString info;
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption);
    for (;;) {
        const QStringList found = QDir(outDir).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (!found.isEmpty()) {
            pdf = outDir + QLatin1Char('/') + found.first();
            QString queueState;
            runTool(QStringLiteral("lpstat"), {QStringLiteral("-o"), m_queue}, &queueState);
            if (queueState.trimmed().isEmpty() && runTool(QStringLiteral("pdfinfo"), {pdf}, &info))
                break;
        }
        if (deadline.hasExpired()) {
            QFile log(m_dir.path() + QStringLiteral("/log/error_log"));
            log.open(QIODevice::ReadOnly);
            QStringList jobLines;
            for (const QByteArray &line : log.readAll().split('\n')) {
                if (line.contains("[Job ") && !line.startsWith("d "))
                    jobLines << QString::fromUtf8(line);
            }
            QFAIL(qPrintable(QStringLiteral("no PDF from the queue; the server's job log ends:\n")
                             + jobLines.mid(std::max<qsizetype>(0, jobLines.size() - 30)).join(QLatin1Char('\n'))));
        }
        QThread::msleep(200);
    }
    // As many pages as the print numbered, and more than two of them.
    QVERIFY(printing.lastPageNumber() >= 3);
    QCOMPARE(pages.match(info).captured(1).toInt(), printing.lastPageNumber());
}

QTEST_MAIN(CupsPrintTest)
#include "tst_cups_print.moc"
