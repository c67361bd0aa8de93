/*
 * Walks the codec's model for the writers: its paragraphs, the formats in use and its runs.
 * Paragraphs are handed out as views into the model's text, not copies, so they hold only while
 * that text stays unchanged.
 */
#include "document/model_content.h"

#include <vector>

namespace qm {

bool ModelContent::forEachParagraph(const ParagraphVisit &visit) const
{
    const QStringView text(m_model.text());
    for (qsizetype p = 0; p < m_model.paragraphCount(); ++p) {
        const qsizetype start = m_model.paragraphStart(p);
        if (!visit(text.sliced(start, m_model.paragraphEnd(p) - start)))
            return false;
    }
    return true;
}

void ModelContent::forEachFormat(const FormatVisit &visit) const
{
    // The model's format index is the key.
    std::vector<bool> seen(size_t(m_model.formats().size()), false);
    // Formats come in the order of their first use; one that no run uses is not visited.
    for (qsizetype run = 0; run < m_model.runCount(); ++run) {
        const int format = m_model.runFormat(run);
        if (!seen[size_t(format)]) {
            seen[size_t(format)] = true;
            visit(format, m_model.formats().at(format));
        }
    }
}

bool ModelContent::forEachRun(const ParagraphStart &paragraph, const RunVisit &run) const
{
    // The two callbacks return nothing to the piece walk, so after a visit says false the
    // remaining calls just do nothing.
    bool going = true;
    m_model.forEachPiece(
        [&](qsizetype index) {
            if (going)
                going = paragraph(index);
        },
        [&](QStringView text, int format) {
            if (going)
                going = run(text, format, m_model.formats().at(format));
        });
    return going;
}

} // namespace qm
