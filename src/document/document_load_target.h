#pragma once
// What an open puts a file's text into: the document, which shows the
// progress of the whole opening and tells the user why one did not happen.

#include "rtf/rtf_document.h"

#include <QString>

namespace qm {

class DocumentLoadTarget
{
public:
    virtual ~DocumentLoadTarget() = default;

    // The plain length of the text an open would replace.
    virtual qint64 replacedLength() const = 0;
    // The size, in half-points, of text that has none of its own (a file
    // of plain text).
    virtual int plainTextHalfPoints() const = 0;

    // The reading's progress, done of total; false when the user cancels.
    virtual bool reportLoading(qint64 done, qint64 total) = 0;

    // Where putting the text in stands within the whole opening: done
    // characters of `characters` are shown as before + done * span /
    // characters of whole.
    struct Progress
    {
        qint64 before = 0;
        qint64 span = 1;
        qint64 whole = 1;
    };
    enum class LoadEnd { Complete, Cancelled, OutOfMemory };
    // Replaces the whole content with the model, as one change; cancelled
    // or out of memory, the content stays as it was.
    virtual LoadEnd replaceWithLoaded(const RtfDocument &model, const Progress &progress) = 0;

    // The opening is over, whichever way it ended.
    virtual void loadEnded() = 0;
    // Tells the user why an opening did not happen.
    virtual void tell(const QString &notice) = 0;
};

} // namespace qm
