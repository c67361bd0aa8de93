// File > Export... of a list of 1,000,000 lines in the list window shown on
// a screen, as CSV and as a web page, from the menu action until the
// command is done (the file written, synced and in place), against a C
// program writing the same bytes from the same lines held in memory, with
// the same temporary file, sync and rename (export_floor.c); goal: within
// 1.5x. Each side runs in a process of its own, in paired rounds whose
// order alternates; the window's side also gives the peak memory the export
// takes above the window holding the document (goal: at most 64 MB). The
// two files are compared: the same bytes, but for the time in the page's
// caption. Beside them, what the walk over the document's paragraphs alone
// takes, which every writer does.

#include "common/shown_list_window.h"
#include "export_floor.h"
#include "platform/system_print_clock.h"
#include "printing/rtf_print.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace qm;

namespace {

constexpr qint64 kLines = 1000000;
constexpr int kRounds = 3;

// Paths of a listing, now and then with what a CSV quotes or a page
// escapes; returns the plain text's length with CR LF.
qint64 writeLines(const QString &txt, qint64 lines)
{
    QFile t(txt);
    if (!t.open(QIODevice::WriteOnly))
        std::exit(1);
    qint64 length = 0;
    QByteArray chunk;
    char line[160];
    for (qint64 i = 0; i < lines; ++i) {
        int n = 0;
        if (i % 50 == 7)
            n = std::snprintf(line, sizeof line, "/home/user/docs/report, \"draft\" %lld.txt",
                              static_cast<long long>(i));
        else if (i % 97 == 3)
            n = std::snprintf(line, sizeof line, "/home/user/web/<index> & co %lld.html", static_cast<long long>(i));
        else if (i % 31 == 5)
            n = std::snprintf(line, sizeof line, "/home/user/m\xC3\xBAsica/canci\xC3\xB3n %lld.mp3",
                              static_cast<long long>(i));
        else
            n = std::snprintf(line, sizeof line, "/home/user/pictures/holiday/%lld/IMG_%07lld.jpg",
                              static_cast<long long>(i / 1000), static_cast<long long>(i));
        chunk.append(line, n);
        chunk += '\n';
        length += QString::fromUtf8(line, n).size() + 2;
        if (chunk.size() > (1 << 20)) {
            t.write(chunk);
            chunk.clear();
        }
    }
    t.write(chunk);
    return length;
}

// The page's texts as the export writes them in this run: its language,
// its title, and the print header's facts now.
struct PageTexts
{
    QByteArray language, title, caption;
};

PageTexts pageTexts()
{
    const SystemPrintClock clock;
    return {languageTag(strings().language()).toUtf8(), str(sid::ExportPageTitle).toUtf8(),
            RTFPRINT::headerFacts(clock.timeText(), clock.dateText()).toUtf8()};
}

// Resets the peak of the resident memory to what is resident now.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

// --window csv|html LINES LENGTH OUT: the export through the window's menu
// in a process of its own: "RESULT ms resident-before peak-after bytes".
int windowChild(bool html, const QString &lines, qint64 length, const QString &out)
{
    PlatformServices platform;
    bench::ShownListWindow w(platform);
    w.open(lines, int(length));
    if (w.document().textLength() != length) {
        std::fprintf(stderr, "!! the document holds %d characters, not %lld\n", w.document().textLength(),
                     static_cast<long long>(length));
        return 1;
    }
    // Whatever the view still lays out after the paint settles first.
    QTest::qWait(1500);
    w.boxes.texts.clear(); // the open's question about a text file
    w.dialogs.exportPath = out;
    w.dialogs.exportFilterIndex = html ? 2 : 1;
    const qint64 before = bench::residentBytes();
    const bool peakReset = resetPeak();
    const double t0 = bench::nowMs();
    w.window->mnuExport->trigger();
    const double ms = bench::nowMs() - t0;
    const qint64 peak = peakReset ? bench::peakBytes() : -1;
    if (!w.boxes.texts.isEmpty()) {
        std::fprintf(stderr, "!! the export said: %s\n", qPrintable(w.boxes.texts.join(QLatin1Char(' '))));
        return 1;
    }
    // What the measure of the peak sees of a block of 16 MiB touched and
    // freed again, as a check that it sees what an export would take.
    qint64 seen = -1;
    if (resetPeak()) {
        const qint64 at = bench::residentBytes();
        std::vector<char> block(16 << 20);
        std::memset(block.data(), 1, block.size());
        seen = bench::peakBytes() - at;
    }
    // The walk over the document's paragraphs alone, as every writer walks
    // it: what Qt's text document costs to read.
    const double w0 = bench::nowMs();
    qsizetype characters = 0;
    w.window->document().forEachParagraph([&](QStringView text) {
        characters += text.size();
        return true;
    });
    const double walk = bench::nowMs() - w0;
    if (characters == 0)
        return 1;
    std::printf("RESULT %.1f %lld %lld %lld %lld %.1f\n", ms, static_cast<long long>(before),
                static_cast<long long>(peak), static_cast<long long>(QFileInfo(out).size()),
                static_cast<long long>(seen), walk);
    return 0;
}

// --floor csv|html LINES OUT: the C program's writing of the same bytes
// from the lines in memory: "RESULT ms 0 0 bytes".
int floorChild(bool html, const QString &linesPath, const QString &out)
{
    QFile f(linesPath);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray all = f.readAll();
    std::vector<const char *> lines;
    std::vector<size_t> lengths;
    lines.reserve(kLines);
    lengths.reserve(kLines);
    const char *p = all.constData();
    const char *const end = p + all.size();
    while (p < end) {
        const char *nl = static_cast<const char *>(std::memchr(p, '\n', size_t(end - p)));
        const char *stop = nl ? nl : end;
        lines.push_back(p);
        lengths.push_back(size_t(stop - p));
        p = nl ? nl + 1 : end;
    }
    const PageTexts texts = pageTexts();
    const floor_page page{texts.language.constData(), texts.title.constData(), texts.caption.constData()};
    const QByteArray path = QFile::encodeName(out);
    const double t0 = bench::nowMs();
    if (floor_export(lines.data(), lengths.data(), lines.size(), html ? &page : nullptr, path.constData()) != 0)
        return 1;
    const double ms = bench::nowMs() - t0;
    std::printf("RESULT %.1f 0 0 %lld\n", ms, static_cast<long long>(QFileInfo(out).size()));
    return 0;
}

// The two files' bytes, the page's caption (a time) left out.
QByteArray comparable(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = f.readAll();
    const qsizetype from = bytes.indexOf("<caption>");
    const qsizetype to = bytes.indexOf("</caption>");
    if (from >= 0 && to > from && to < 4096)
        bytes.remove(from, to - from);
    return bytes;
}

void rounds(const QTemporaryDir &dir, bool html, const QString &lines, qint64 length)
{
    const char *format = html ? "html" : "csv";
    const QString ours = dir.filePath(QStringLiteral("ours.") + QLatin1String(format));
    const QString floors = dir.filePath(QStringLiteral("floor.") + QLatin1String(format));
    QList<double> window, floor, above, walks;
    double calibration = 0;
    double bytes = 0;
    for (int round = 0; round < kRounds; ++round) {
        QFile::remove(ours);
        QFile::remove(floors);
        QList<double> w, f;
        const auto runWindow = [&] {
            w = bench::runChild(
                {QStringLiteral("--window"), QLatin1String(format), lines, QString::number(length), ours}, 600000);
        };
        const auto runFloor = [&] {
            f = bench::runChild({QStringLiteral("--floor"), QLatin1String(format), lines, floors}, 600000);
        };
        if (round % 2 == 0) {
            runWindow();
            runFloor();
        } else {
            runFloor();
            runWindow();
        }
        if (w.size() != 6 || f.size() != 4) {
            std::printf("!! export as %s: %s gave no result\n", format, w.size() != 4 ? "the window" : "the floor");
            return;
        }
        if (round == 0) {
            const QByteArray a = comparable(ours), b = comparable(floors);
            if (a != b) {
                qsizetype at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at])
                    ++at;
                std::printf("!! the window's %s and the floor's differ from byte %lld (%lld and %lld bytes)\n", format,
                            static_cast<long long>(at), static_cast<long long>(a.size()),
                            static_cast<long long>(b.size()));
            } else {
                std::printf("the window's %s and the floor's: the same %lld bytes%s\n", format,
                            static_cast<long long>(a.size()), html ? " (but for the caption's time)" : "");
            }
        }
        window << w[0];
        floor << f[0];
        above << (w[2] < 0 ? -1 : (w[2] - w[1]) / 1048576.0);
        bytes = w[3];
        calibration = w[4] / 1048576.0;
        walks << w[5];
    }
    const QByteArray what = QStringLiteral(
                                "Export of %1 lines as %2 (%3 MB), menu action to the file in place, shown window")
                                .arg(kLines)
                                .arg(QLatin1String(html ? "a web page" : "CSV"))
                                .arg(bytes / 1e6, 0, 'f', 1)
                                .toUtf8();
    bench::printRounds(what.constData(), "a C program writing the same bytes, synced and renamed as the save is",
                       window, floor, "(goal <= 1.5)");
    std::printf("  peak memory above the window holding the document, by round:");
    for (double mib : std::as_const(above))
        std::printf(mib < 0 ? " (not measured)" : " %.1f MiB", mib);
    std::printf("; median %.1f MiB (goal <= 64 MB; the same measure sees %.1f MiB of a 16 MiB block)\n",
                bench::median(above), calibration);
    std::printf("  of the export, the walk over the document's paragraphs alone: median %.1f ms\n",
                bench::median(walks));
}

} // namespace

int main(int argc, char **argv)
{
    // Its windows are measured on a screen: its own Xvfb when there is none.
    if (!qm::bench::screenForWindows())
        return 1;
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (argc == 6 && std::strcmp(argv[1], "--window") == 0)
        return windowChild(std::strcmp(argv[2], "html") == 0, QString::fromLocal8Bit(argv[3]),
                           QByteArray(argv[4]).toLongLong(), QString::fromLocal8Bit(argv[5]));
    if (argc == 5 && std::strcmp(argv[1], "--floor") == 0)
        return floorChild(std::strcmp(argv[2], "html") == 0, QString::fromLocal8Bit(argv[3]),
                          QString::fromLocal8Bit(argv[4]));
    bench::sayWhereItDraws();
    QTemporaryDir dir;
    const QString lines = dir.filePath(QStringLiteral("lines.txt"));
    const qint64 length = writeLines(lines, kLines);
    std::printf("the exports are written in %s\n", qPrintable(QFileInfo(dir.path()).absolutePath()));
    rounds(dir, false, lines, length);
    rounds(dir, true, lines, length);
    return 0;
}
