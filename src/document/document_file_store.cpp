#include "document/document_file_store.h"

#include "document/document_writer.h"
#include "document/memory_need.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "rtf/rtf_reader.h"
#include "shell/error_numbers.h"

#include <QFileDevice>

#include <cmath>
#include <functional>
#include <new>

namespace qm {

Result<void> DocumentFileStore::save(const QString &path, DocumentFormat format)
{
    return write(path, writerFor(format));
}

Result<void> DocumentFileStore::write(const QString &path, const DocumentWriter &writer)
{
    return m_files.writeAtomically(path, [&](QIODevice &device) { return writer.write(m_content, device); });
}

bool DocumentFileStore::losesNameBytes(DocumentFormat format)
{
    return writerFor(format).nameBytes() == DocumentWriter::NameBytes::Replaced && holdsNameBytes(m_content);
}

namespace {

// The file as the reader reads it, a few megabytes at a time: every step is
// reported, and a report that says stop ends the reading.
class ReportingReader : public QIODevice
{
public:
    static constexpr qint64 kStepBytes = 4 << 20;
    ReportingReader(QIODevice &source, std::function<bool(qint64)> report)
        : m_source(source), m_report(std::move(report))
    {
        open(QIODevice::ReadOnly);
    }
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_source.size(); }
    bool seek(qint64 position) override { return QIODevice::seek(position) && m_source.seek(position); }
    bool cancelled() const { return m_cancelled; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // As much as asked for, as a file gives it, in reported steps.
        qint64 got = 0;
        while (got < maxSize && !m_cancelled) {
            const qint64 n = m_source.read(data + got, std::min(maxSize - got, kStepBytes));
            if (n < 0)
                return got > 0 ? got : -1;
            if (n == 0)
                break;
            got += n;
            m_done += n;
            if (m_done - m_reported >= kStepBytes && m_done < size()) {
                m_reported = m_done;
                m_cancelled = !m_report(m_done);
            }
        }
        if (m_cancelled && got == 0)
            return -1;
        return got;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice &m_source;
    std::function<bool(qint64)> m_report;
    qint64 m_done = 0;
    qint64 m_reported = 0;
    bool m_cancelled = false;
};

} // namespace

Result<LoadedFile> DocumentFileStore::load(const QString &path)
{
    Result<std::unique_ptr<QFileDevice>> opened = m_files.openForReading(path, kMaxFileBytes);
    if (!opened)
        return opened.error();
    const std::unique_ptr<QFileDevice> file = std::move(*opened);
    const auto cancelled = [&] {
        return Failure{0, 0, QStringLiteral("The opening of \"%1\" was cancelled.").arg(path)};
    };
    // Refused before it is read when the document it makes cannot fit; only
    // its start is looked at, for the length of its lines.
    if (m_memory
        && !memory::fits(m_memory->headroom(),
                         memory::toOpen(file->size(), file->peek(1 << 16), m_target.replacedLength()))) {
        const Failure tooLarge{0, sid::DocumentTooLargeForMemory, {}};
        m_target.tell(tooLarge.text());
        return tooLarge;
    }
    try {
        // Read through a device that reports the first half of the progress
        // and stops the reading when the user cancels.
        ReportingReader reading(*file, [this, size = std::max<qint64>(1, file->size())](qint64 done) {
            return m_target.reportLoading(std::min(done, size), 2 * size);
        });
        RtfReader::Result result = RtfReader::read(&reading);
        if (reading.cancelled()) {
            m_target.loadEnded();
            return cancelled();
        }
        if (file->error() != QFileDevice::NoError) {
            m_target.loadEnded();
            return Failure{err::PathFileAccess, 0,
                           QStringLiteral("Cannot read \"%1\": %2").arg(path, file->errorString())};
        }
        if (!result.wasRtf) {
            // Text without formatting shows in the document's own font and size.
            const int halfPoints = m_target.plainTextHalfPoints();
            result.document.transformFormats([&](RtfCharFormat format) {
                format.halfPoints = halfPoints > 0 ? halfPoints : 24;
                return format;
            });
        }
        // Putting the text in is the second half of the opening's progress.
        const qint64 characters = std::max<qint64>(1, result.document.text().size());
        const DocumentLoadTarget::LoadEnd end = m_target.replaceWithLoaded(result.document,
                                                                           {characters, characters, 2 * characters});
        m_target.loadEnded();
        switch (end) {
        case DocumentLoadTarget::LoadEnd::Complete: return LoadedFile{result.droppedContent};
        case DocumentLoadTarget::LoadEnd::Cancelled: return cancelled();
        case DocumentLoadTarget::LoadEnd::OutOfMemory: break; // the document has said so
        }
        return Failure{0, sid::DocumentOutOfMemory, {}};
    } catch (const std::bad_alloc &) {
        // The reader's model goes with the exception; the document is as it was.
        m_target.loadEnded();
        m_target.tell(str(sid::DocumentOutOfMemory));
        return Failure{0, sid::DocumentOutOfMemory, {}};
    }
}

} // namespace qm
