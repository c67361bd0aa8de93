#pragma once
// The document as writers read it: its paragraphs in order, each as its text
// or as its runs of one format. Qt Core only, so that whatever holds a list
// (the document, the codec's model, a command line's rows) can be written
// by the same writers.

#include "rtf/rtf_document.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace qm {

// What a run looks like: the codec's format serves the document too (font,
// size, bold, italic, underline, strike-through, colour).
using RunFormat = RtfCharFormat;

class DocumentContent
{
public:
    virtual ~DocumentContent() = default;

    // The font of runs whose format names none.
    virtual QString defaultFontName() const = 0;

    // Each paragraph's text, in order: no paragraph break in it, a line
    // break inside the paragraph as U+2028. A visit that returns false
    // stops the walk, which then returns false.
    using ParagraphVisit = std::function<bool(QStringView text)>;
    virtual bool forEachParagraph(const ParagraphVisit &visit) const = 0;

    // Every format the runs use, in the order they are first used, each
    // under a key that forEachRun gives with it. Two keys may look alike,
    // and a key no run uses may be given when it looks like one in use.
    using FormatVisit = std::function<void(int key, const RunFormat &format)>;
    virtual void forEachFormat(const FormatVisit &visit) const = 0;

    // Each paragraph as it begins (its index), then its runs in order, each
    // text in one format (not empty; runs next to each other may share a
    // format). As forEachParagraph, a visit may stop the walk.
    using ParagraphStart = std::function<bool(qsizetype paragraph)>;
    using RunVisit = std::function<bool(QStringView text, int key, const RunFormat &format)>;
    virtual bool forEachRun(const ParagraphStart &paragraph, const RunVisit &run) const = 0;
};

} // namespace qm
