#pragma once
// The document's files: saved through the writer of the chosen format,
// streamed into the atomic write of the platform's files, and opened through
// the RTF reader into the document (RTF when the file starts like RTF,
// otherwise its text), judged first against the memory left.

#include "document/document_content.h"
#include "document/document_files.h"
#include "document/document_load_target.h"
#include "document/document_store.h"
#include "document/memory_headroom.h"

namespace qm {

class DocumentFileStore : public DocumentStore
{
public:
    // Positions are int, and one byte of a file may become two of them (LF
    // to CR LF): a larger file cannot be a document and is refused unread.
    static constexpr qint64 kMaxFileBytes = 0x7FFFFFFF / 2;

    // content is what a save writes, target what an open fills (the same
    // document); memory, when given, is asked before a file is read.
    DocumentFileStore(DocumentFiles &files, const DocumentContent &content, DocumentLoadTarget &target,
                      const MemoryHeadroom *memory = nullptr)
        : m_files(files), m_content(content), m_target(target), m_memory(memory)
    {}

    Result<void> save(const QString &path, DocumentFormat format) override;
    Result<void> write(const QString &path, const DocumentWriter &writer) override;
    Result<LoadedFile> load(const QString &path) override;
    SaveTarget inspect(const QString &path) override { return m_files.inspectSaveTarget(path); }
    bool losesNameBytes(DocumentFormat format) override;

private:
    DocumentFiles &m_files;
    const DocumentContent &m_content;
    DocumentLoadTarget &m_target;
    const MemoryHeadroom *m_memory;
};

} // namespace qm
