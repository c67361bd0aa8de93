#pragma once
// Reading and writing the whole document: the port through which the list
// window's file commands save and open it, whatever holds the text.

#include "document/document_format.h"
#include "document/save_target.h"
#include "shell/failure.h"

#include <QString>

namespace qm {

class DocumentWriter;

// What an open that worked tells besides the new content.
struct LoadedFile
{
    // The file held content (pictures, tables, alignment...) that the
    // document does not keep.
    bool droppedContent = false;
};

class DocumentStore
{
public:
    virtual ~DocumentStore() = default;
    // Writes the whole document; on failure any old file stays as it was.
    virtual Result<void> save(const QString &path, DocumentFormat format) = 0;
    // The same through a writer set up by the caller (an export's page).
    virtual Result<void> write(const QString &path, const DocumentWriter &writer) = 0;
    // Replaces the document with the file; on failure the document stays.
    virtual Result<LoadedFile> load(const QString &path) = 0;
    // What a save to path would write over.
    virtual SaveTarget inspect(const QString &path) = 0;
    // Whether a save in the format would change names whose bytes are not
    // UTF-8 (RTF holds characters: each such byte becomes U+FFFD).
    virtual bool losesNameBytes(DocumentFormat format) = 0;
};

} // namespace qm
