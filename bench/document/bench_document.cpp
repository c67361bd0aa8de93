// The list window's document on a screen, against a QPlainTextEdit of the
// document's size shown on the same screen, in paired rounds:
//  1. File, Open of an RTF of 200,000 lines, from the menu action until the
//     view has painted, against the QPlainTextEdit reading the same lines
//     from a text file until it has painted (goal: within 1.5x).
//  2. Holding a text file of 20 MB (500 MB with --large), each side in a
//     process of its own: the time to open it and the peak memory (goal: at
//     most 2x the QPlainTextEdit's).
//  3. Open of a 2 MB paragraph without a blank against a paragraph of words
//     of the same size.
// Then, as a second line, the rich-text control's position mapping and plain
// text on a document of 100,000 lines, hidden and shown: every call must stay
// far below a millisecond, Text() below a second.

#include "common/shown_list_window.h"
#include "document/document_file_store.h"
#include "document/rich_text_box.h"
#include "platform/posix_document_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>

#include <cstdio>
#include <cstring>

#include <QProcess>

using namespace qm;

static void measure(RichTextDocument &box, int length, const char *what)
{
    std::printf("-- %s\n", what);
    QRandomGenerator rng(42);
    const int rounds = 20000;
    qint64 worstSet = 0, worstGet = 0, totalSet = 0, totalGet = 0;
    volatile int sink = 0;
    for (int i = 0; i < rounds; ++i) {
        const int start = int(rng.bounded(length));
        const int len = int(rng.bounded(200));
        QElapsedTimer t;
        t.start();
        box.setSelStart(start);
        box.setSelLength(len);
        const qint64 set = t.nsecsElapsed();
        t.restart();
        sink = sink + box.selStart() + box.selLength();
        const qint64 get = t.nsecsElapsed();
        worstSet = std::max(worstSet, set);
        worstGet = std::max(worstGet, get);
        totalSet += set;
        totalGet += get;
    }
    std::printf("set SelStart+SelLength: mean %.1f us, worst %.1f us (%d rounds)\n",
                totalSet / 1e3 / rounds, worstSet / 1e3, rounds);
    std::printf("read SelStart+SelLength: mean %.1f us, worst %.1f us\n", totalGet / 1e3 / rounds, worstGet / 1e3);

    // Near the end is where a linear mapping would be slowest.
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < 1000; ++i) {
        box.setSelStart(length - 1 - i);
        sink = sink + box.selStart();
    }
    std::printf("caret near the end, set+read: mean %.1f us\n", t.nsecsElapsed() / 1e3 / 1000);

    // The mapping alone, both ways.
    qint64 worstMap = 0;
    t.restart();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer one;
        one.start();
        const int doc = box.documentPosition(int(rng.bounded(length)));
        sink = sink + box.plainPosition(doc);
        worstMap = std::max(worstMap, one.nsecsElapsed());
    }
    std::printf("mapping plain->document->plain: mean %.2f us, worst %.1f us\n",
                t.nsecsElapsed() / 1e3 / rounds, worstMap / 1e3);

}

namespace {

// Writes `lines` lines of a path each: a text file, and an RTF of the same
// lines in the control's font; returns the plain text's length with CR LF.
qint64 writeLines(const QString &txt, const QString &rtf, qint64 lines)
{
    QFile t(txt);
    if (!t.open(QIODevice::WriteOnly))
        std::exit(1);
    QFile r(rtf);
    if (!rtf.isEmpty() && (!r.open(QIODevice::WriteOnly)
                           || r.write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs17 ") < 0))
        std::exit(1);
    qint64 length = 0;
    QByteArray chunk;
    for (qint64 i = 0; i < lines; ++i) {
        const QByteArray line = "/home/user/pictures/holiday/" + QByteArray::number(i / 1000) + "/IMG_"
            + QByteArray::number(i).rightJustified(7, '0') + ".jpg";
        chunk += line + '\n';
        if (!rtf.isEmpty())
            r.write(line + "\\par\n");
        length += line.size() + 2;
        if (chunk.size() > (1 << 20)) {
            t.write(chunk);
            chunk.clear();
        }
    }
    t.write(chunk);
    if (!rtf.isEmpty())
        r.write("}");
    return length;
}

// Opens `path` in a shown list window: milliseconds to painted.
double openInWindow(PlatformServices &platform, const QString &path, qint64 expected, int *length = nullptr)
{
    bench::ShownListWindow w(platform);
    const int before = w.paints->paints;
    w.paints->ready = [&] { return w.document().textLength() >= expected - 2; };
    w.dialogs.openPath = path;
    const double t0 = bench::nowMs();
    w.window->openss->trigger();
    if (!w.paints->waitForPaint(before, 1800000)) {
        std::printf("!! the view did not paint %s\n", qPrintable(path));
        std::exit(1);
    }
    if (length)
        *length = w.document().textLength();
    return w.paints->lastMs - t0;
}

double loadInPlain(QSize area, const QFont &font, const QString &path)
{
    bench::ShownPlainText plain(area, font);
    return plain.load(path);
}

// --open window|plain PATH LENGTH: one side of a round in a process of its
// own: the time to painted and the peak memory.
int openChild(const QString &side, const QString &path, qint64 expected)
{
    PlatformServices platform;
    QSize area;
    QFont font;
    {
        bench::ShownListWindow probe(platform);
        area = bench::documentArea(*probe.window);
        font = probe.view->font();
    }
    const qint64 before = bench::residentBytes();
    int length = 0;
    const double ms = side == QLatin1String("window") ? openInWindow(platform, path, expected, &length)
                                                      : loadInPlain(area, font, path);
    std::printf("RESULT %.1f %lld %lld %d\n", ms, static_cast<long long>(before),
                static_cast<long long>(bench::peakBytes()), length);
    return 0;
}

void shownDocument(bool large)
{
    PlatformServices platform;
    QSize area;
    QFont font;
    {
        bench::ShownListWindow probe(platform);
        area = bench::documentArea(*probe.window);
        font = probe.view->font();
    }
    QTemporaryDir dir;
    const QString txt = dir.filePath(QStringLiteral("lines.txt")), rtf = dir.filePath(QStringLiteral("lines.rtf"));
    const qint64 expected = writeLines(txt, rtf, 200000);
    QList<double> window, plain;
    for (int round = 0; round < 3; ++round) {
        int length = 0;
        double w = 0, p = 0;
        if (round % 2 == 0) {
            w = openInWindow(platform, rtf, expected, &length);
            p = loadInPlain(area, font, txt);
        } else {
            p = loadInPlain(area, font, txt);
            w = openInWindow(platform, rtf, expected, &length);
        }
        if (length != expected)
            std::printf("!! the opened document holds %d characters, not %lld\n", length, static_cast<long long>(expected));
        window << w;
        plain << p;
    }
    bench::printRounds("Open of an RTF of 200,000 lines, menu action to painted, shown window",
                       "the shown QPlainTextEdit reading the same lines from a text file, to painted", window, plain,
                       "(goal <= 1.5)");

    // Memory: each side alone in a process.
    const qint64 lines = large ? 10300000 : 412000;  // about 500 MB or 20 MB
    const QString big = dir.filePath(QStringLiteral("big.txt"));
    const qint64 bigLength = writeLines(big, QString(), lines);
    const double mb = QFileInfo(big).size() / 1e6;
    const int limit = large ? 1800000 : 300000;
    bool plainLate = false, windowLate = false;
    const QList<double> p = bench::runChild({QStringLiteral("--open"), QStringLiteral("plain"), big, QString::number(bigLength)}, limit, &plainLate);
    const QList<double> w = bench::runChild({QStringLiteral("--open"), QStringLiteral("window"), big, QString::number(bigLength)}, limit, &windowLate);
    if (p.size() != 4 || w.size() != 4) {
        std::printf("holding a text of %.0f MB: %s %s\n", mb, w.size() != 4 ? "the window" : "the QPlainTextEdit",
                    (w.size() != 4 ? windowLate : plainLate) ? qPrintable(QStringLiteral("did not paint within %1 s").arg(limit / 1000))
                                                              : "ended without a result");
    } else {
        std::printf("holding a text of %.0f MB: open to painted %.0f ms in the window, %.0f ms in the QPlainTextEdit "
                    "(ratio %.2f)%s\n", mb, w[0], p[0], w[0] / p[0],
                    qint64(w[3]) == bigLength ? "" : " !! the document is not the whole file");
        std::printf("  peak memory above the shown window: %.0f MiB, the QPlainTextEdit %.0f MiB; ratio %.2f (goal <= 2); "
                    "%.1fx the file\n", (w[2] - w[1]) / 1048576, (p[2] - p[1]) / 1048576,
                    (w[2] - w[1]) / std::max(1.0, p[2] - p[1]), (w[2] - w[1]) / (mb * 1e6));
    }
    if (!large)
        std::printf("(500 MB: run with --large)\n");

    // A 2 MB paragraph without a blank against one of words, each opened in
    // a process of its own that is given a minute.
    const QString solid = dir.filePath(QStringLiteral("solid.txt")), words = dir.filePath(QStringLiteral("words.txt"));
    {
        QFile a(solid), b(words);
        if (!a.open(QIODevice::WriteOnly) || !b.open(QIODevice::WriteOnly))
            std::exit(1);
        a.write(QByteArray(2000000, 'x'));
        QByteArray ws;
        while (ws.size() < 2000000)
            ws += "words ";
        b.write(ws.left(2000000));
    }
    auto openAlone = [](const char *side, const QString &path) -> double {
        bool late = false;
        const QList<double> r = bench::runChild({QStringLiteral("--open"), QLatin1String(side), path, QStringLiteral("2000000")}, 60000, &late);
        return r.size() == 4 ? r[0] : -1;
    };
    QList<double> solidMs, wordsMs;
    for (int round = 0; round < 3; ++round) {
        double a = 0, b = 0;
        if (round % 2 == 0) {
            a = openAlone("window", solid);
            b = openAlone("window", words);
        } else {
            b = openAlone("window", words);
            a = openAlone("window", solid);
        }
        if (a < 0) {
            std::printf("Open of a 2 MB paragraph without a blank: the window did not paint it within 60 s "
                        "(a 2 MB paragraph of words: %.0f ms)\n", b);
            solidMs.clear();
            break;
        }
        solidMs << a;
        wordsMs << b;
    }
    if (!solidMs.isEmpty())
        bench::printRounds("Open of a 2 MB paragraph without a blank, to painted, shown window",
                           "a 2 MB paragraph of words, the same", solidMs, wordsMs, "");
    auto shown = [](double ms) { return ms < 0 ? QStringLiteral("did not paint within 60 s") : QStringLiteral("%1 ms").arg(ms, 0, 'f', 0); };
    const double plainSolid = openAlone("plain", solid);
    std::printf("  the shown QPlainTextEdit loading the blank-free paragraph: %s, the words: %s\n",
                qPrintable(shown(plainSolid)), qPrintable(shown(openAlone("plain", words))));
}

} // namespace

int main(int argc, char **argv)
{
    // Its windows are measured on a screen: its own Xvfb when there is none.
    if (!qm::bench::screenForWindows())
        return 1;
    QApplication app(argc, argv);
    if (argc == 5 && std::strcmp(argv[1], "--open") == 0)
        return openChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toLongLong());
    bench::sayWhereItDraws();
    shownDocument(bench::largeRounds(argc, argv));
    std::printf("-- hidden control: the rich-text control never shown, then shown\n");
    const int lines = 100000;
    QString content;
    for (int i = 0; i < lines; ++i)
        content += QStringLiteral("C:/some/directory/file%1.txt\n").arg(i, 6, 10, QLatin1Char('0'));

    RichTextDocument box;
    QElapsedTimer timer;
    timer.start();
    box.setSelText(content);
    std::printf("insert %d lines through SelText: %.1f ms\n", lines, timer.nsecsElapsed() / 1e6);

    const int length = box.textLength();
    timer.restart();
    const QString text = box.text();
    std::printf("Text() of %d characters: %.2f ms\n", length, timer.nsecsElapsed() / 1e6);
    if (text.size() != length)
        return 1;

    measure(box, length, "hidden box");
    RichTextBox view(box);
    view.resize(600, 400);
    view.show();
    QApplication::processEvents();
    measure(box, length, "shown box");

    // Saving and loading the same document as RTF and as text.
    QTemporaryDir dir;
    PosixDocumentFiles files;
    for (auto format : {DocumentFormat::RichText, DocumentFormat::PlainText}) {
        const bool rtf = format == DocumentFormat::RichText;
        const QString path = dir.filePath(rtf ? "list.rtf" : "list.txt");
        timer.restart();
        if (!DocumentFileStore(files, box, box).save(path, format))
            return 1;
        const double saveMs = timer.nsecsElapsed() / 1e6;
        RichTextDocument other;
        timer.restart();
        if (!DocumentFileStore(files, other, other).load(path) || other.textLength() != length)
            return 1;
        std::printf("%s: save %.1f ms, load %.1f ms (%lld bytes)\n", rtf ? "RTF" : "text", saveMs,
                    timer.nsecsElapsed() / 1e6, static_cast<long long>(QFileInfo(path).size()));
    }

    timer.restart();
    const int textLength = box.textLength();
    std::printf("textLength(): %.3f ms (%d)\n", timer.nsecsElapsed() / 1e6, textLength);
    return 0;
}
