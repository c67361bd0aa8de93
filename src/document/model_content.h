#pragma once
// The codec's model of a document as content to write: what a list made
// without the document (a command line's) is written through.

#include "document/document_content.h"

namespace qm {

class ModelContent : public DocumentContent
{
public:
    // model must outlive this; defaultFont names the font of runs without one.
    ModelContent(const RtfDocument &model, QString defaultFont) : m_model(model), m_font(std::move(defaultFont)) {}

    QString defaultFontName() const override { return m_font; }
    bool forEachParagraph(const ParagraphVisit &visit) const override;
    void forEachFormat(const FormatVisit &visit) const override;
    bool forEachRun(const ParagraphStart &paragraph, const RunVisit &run) const override;

private:
    const RtfDocument &m_model;
    QString m_font;
};

} // namespace qm
