#include "rtf_document.h"

namespace qm {

QString RtfParagraph::plainText() const
{
    QString text;
    for (const RtfRun &run : runs)
        text += run.text;
    return text;
}

QString RtfDocument::plainText() const
{
    qsizetype size = 0;
    for (const RtfParagraph &p : paragraphs)
        for (const RtfRun &run : p.runs)
            size += run.text.size() + 2;
    QString text;
    text.reserve(size + 2 * paragraphs.size());
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        if (i > 0)
            text += QLatin1String("\r\n");
        for (const RtfRun &run : paragraphs[i].runs) {
            for (QChar c : run.text) {
                if (c.unicode() == 0x2028)
                    text += QLatin1String("\r\n");
                else
                    text += c;
            }
        }
    }
    return text;
}

void RtfDocument::append(const QString &text, const RtfCharFormat &format)
{
    if (text.isEmpty())
        return;
    if (paragraphs.isEmpty())
        paragraphs.append(RtfParagraph());
    QList<RtfRun> &runs = paragraphs.last().runs;
    if (!runs.isEmpty() && runs.last().format == format)
        runs.last().text += text;
    else
        runs.append(RtfRun{text, format});
}

void RtfDocument::newParagraph()
{
    if (paragraphs.isEmpty())
        paragraphs.append(RtfParagraph());
    paragraphs.append(RtfParagraph());
}

RtfDocument RtfDocument::fromPlainText(const QString &text, const RtfCharFormat &format)
{
    RtfDocument doc;
    doc.paragraphs.append(RtfParagraph());
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n' || c.unicode() == 0x2029) {
            doc.append(text.mid(start, i - start), format);
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            doc.newParagraph();
            start = i + 1;
        }
    }
    doc.append(text.mid(start), format);
    return doc;
}

} // namespace qm
