// Prints the text our reader makes of each RTF file, for comparing it with
// another program's conversion: rtf_to_text IN [OUT], UTF-8, paragraphs by LF.
// With --time it prints the milliseconds the reading took on stderr.

#include "rtf/rtf_reader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool timed = args.removeAll(QStringLiteral("--time")) > 0;
    if (args.isEmpty() || args.size() > 2) {
        std::fprintf(stderr, "usage: rtf_to_text [--time] IN.rtf [OUT.txt]\n");
        return 2;
    }
    QFile in(args.at(0));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(args.at(0)));
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const qm::RtfReader::Result result = qm::RtfReader::read(&in);
    const qint64 ms = timer.elapsed();
    QString text = result.document.plainText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QByteArray bytes = text.toUtf8() + '\n';
    if (timed)
        std::fprintf(stderr, "%lld\n", static_cast<long long>(ms));
    if (args.size() == 2) {
        QFile out(args.at(1));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(1)));
            return 1;
        }
        return 0;
    }
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    return 0;
}
