// The RTF reader on a 200 MB file, read from disk in pieces: time and peak
// memory. Also the writer on the document read.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <sys/resource.h>

using namespace qm;

// Peak resident memory of the whole process so far, in MB, as Linux gives ru_maxrss in KB. It is a
// high-water mark that never falls, so two readings show growth only where the later work went
// above the earlier peak.
static long peakRssMb()
{
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

int main()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("big.rtf");
    {
        // The inner scope closes the file, which flushes its buffered end to disk before the size
        // is taken and the file is read.
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset204 Times;}}"
                   "{\\colortbl;\\red255\\green0\\blue0;}\n");
        const QByteArray line = "\\pard\\plain\\f0\\fs20 C:/some/directory/file.txt {\\b bold} {\\cf1 red}"
                                " caf\\'e9 \\u8364? {\\f1 \\'cf\\'f0\\'e8} {\\*\\bkmkstart x}\\par\n";
        const qint64 target = 200LL * 1024 * 1024;
        QByteArray chunk;
        // Whole lines fill the chunk to just over 1 MB, so no control word is cut where chunks
        // meet; 200 writes then reach the target.
        while (chunk.size() < (1 << 20))
            chunk += line;
        for (qint64 written = 0; written < target; written += chunk.size())
            file.write(chunk);
        file.write("}");
    }
    const qint64 size = QFileInfo(path).size();
    // Taken after the file is made, so the peak of building it counts as before.
    const long rssBefore = peakRssMb();

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const RtfReader::Result result = RtfReader::read(&file);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("read %.0f MB of RTF: %.2f s (%.0f MB/s), %lld paragraphs, peak RSS %ld MB (before %ld MB)\n",
                size / 1048576.0, seconds, size / 1048576.0 / seconds,
                static_cast<long long>(result.document.paragraphCount()), peakRssMb(), rssBefore);

    timer.restart();
    // The output goes to memory, so the time holds no disk writes.
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    RtfWriter::write(result.document, &buffer);
    std::printf("write it back: %.2f s, %.0f MB\n", timer.nsecsElapsed() / 1e9, out.size() / 1048576.0);
    return result.wasRtf ? 0 : 1;
}
