// libFuzzer target for the RTF reader. Besides surviving any input, the
// document it reads must come back unchanged through the writer and the
// reader again.

#include "rtf/rtf_reader.h"
#include "rtf/rtf_writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Runs without a font name are written with the default font; compare
// documents with that made explicit and equal neighbours merged.
qm::RtfDocument normalized(const qm::RtfDocument &doc)
{
    qm::RtfDocument out;
    const QList<qm::RtfParagraph> paragraphs = doc.toParagraphs();
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            out.newParagraph();
        for (const qm::RtfRun &run : paragraphs.at(i).runs) {
            qm::RtfCharFormat f = run.format;
            if (f.fontName.isEmpty())
                f.fontName = QStringLiteral("Arial");
            out.append(run.text, f);
        }
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::RtfReader::Result first = qm::RtfReader::read(bytes);
    if (first.document.paragraphCount() == 0)
        std::abort(); // a document always has a paragraph

    const QByteArray written = qm::RtfWriter::write(first.document);
    for (char c : written) {
        if (static_cast<unsigned char>(c) > 0x7F)
            std::abort(); // the writer puts 7-bit bytes only
    }
    const qm::RtfReader::Result second = qm::RtfReader::read(written);
    if (!second.wasRtf || !(normalized(first.document) == normalized(second.document))) {
        std::fprintf(stderr, "round trip changed the document\n");
        std::abort();
    }
    return 0;
}
