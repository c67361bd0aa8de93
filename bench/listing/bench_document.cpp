// Position mapping and plain text of the rich-text control on a document of
// 100,000 lines: every call must stay far below a millisecond, Text() below
// a second.

#include "listing/rich_text_box.h"
#include "platform/posix_document_files.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QRandomGenerator>

#include <cstdio>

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

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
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
    for (auto mode : {RichTextDocument::SaveMode::RichText, RichTextDocument::SaveMode::PlainText}) {
        const bool rtf = mode == RichTextDocument::SaveMode::RichText;
        const QString path = dir.filePath(rtf ? "list.rtf" : "list.txt");
        timer.restart();
        if (!box.saveFile(files, path, mode))
            return 1;
        const double saveMs = timer.nsecsElapsed() / 1e6;
        RichTextDocument other;
        timer.restart();
        if (!other.loadFile(files, path) || other.textLength() != length)
            return 1;
        std::printf("%s: save %.1f ms, load %.1f ms (%lld bytes)\n", rtf ? "RTF" : "text", saveMs,
                    timer.nsecsElapsed() / 1e6, static_cast<long long>(QFileInfo(path).size()));
    }

    timer.restart();
    const int textLength = box.textLength();
    std::printf("textLength(): %.3f ms (%d)\n", timer.nsecsElapsed() / 1e6, textLength);
    return 0;
}
