// Peak memory of reading a document against the size of its input, for the
// shapes that cost the most per input byte: alternating bold runs, line feeds
// read as plain text, a large colour table, and many short lines (read, and
// loaded into the rich-text control). Each case runs in a child process so
// that its peak is its own.

#include "document/document_file_store.h"
#include "document/rich_text_document.h"
#include "platform/posix_document_files.h"
#include "rtf/rtf_reader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace qm;

namespace {

bool writeRepeated(const QString &path, const QByteArray &head, const QByteArray &unit, qint64 size,
                   const QByteArray &tail)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(head);
    QByteArray chunk;
    while (chunk.size() < (1 << 20))
        chunk += unit;
    for (qint64 written = 0; written < size; written += chunk.size())
        file.write(chunk);
    file.write(tail);
    return true;
}

// Runs work in a child and prints its peak resident memory beside the input size.
void measure(const char *shape, const QString &path, const std::function<bool()> &work)
{
    const double inputMb = QFileInfo(path).size() / 1048576.0;
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        QElapsedTimer timer;
        timer.start();
        const bool ok = work();
        std::printf("%-34s input %6.1f MB  time %6.2f s", shape, inputMb, timer.nsecsElapsed() / 1e9);
        std::fflush(stdout);
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    const double peakMb = usage.ru_maxrss / 1024.0;
    std::printf("  peak %7.1f MB  (%.1f x input)%s\n", peakMb, peakMb / inputMb,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "  FAILED");
}

bool readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const RtfReader::Result result = RtfReader::read(&file);
    return result.document.paragraphCount() > 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const qint64 size = 20LL << 20;

    const QString bold = dir.filePath("bold.rtf");
    writeRepeated(bold, "{\\rtf1\\ansi ", "{\\b x}y", size, "}");
    measure("alternating bold runs (RTF)", bold, [&] { return readFile(bold); });

    const QString feeds = dir.filePath("feeds.txt");
    writeRepeated(feeds, "", "\n", size, "");
    measure("line feeds (plain text)", feeds, [&] { return readFile(feeds); });

    const QString colours = dir.filePath("colours.rtf");
    writeRepeated(colours, "{\\rtf1\\ansi{\\colortbl;", ";", size, "}text}");
    measure("colour table (RTF)", colours, [&] { return readFile(colours); });

    const QString lines = dir.filePath("lines.txt");
    writeRepeated(lines, "", "a\n", 10LL << 20, "");
    measure("5 million short lines (read)", lines, [&] { return readFile(lines); });
    measure("5 million short lines (control)", lines, [&] {
        PosixDocumentFiles files;
        RichTextDocument box;
        return DocumentFileStore(files, box, box).load(lines).has_value();
    });
    return 0;
}
