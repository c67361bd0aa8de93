#pragma once
// The port through which the list window's documents reach the disk: open a
// document for reading, and replace a file with new content in one step.
// Paths are names as the program shows them; the adapter turns them back
// into the bytes on disk. A Failure's detail names the path and says what
// failed; its number is the error number of the cause.

#include "document/save_target.h"
#include "shell/failure.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;

namespace qm {

class DocumentFiles
{
public:
    virtual ~DocumentFiles() = default;

    // The file open for reading at its start, or why not; the file's
    // error() tells a failed read from the end of the file. Only
    // a regular file of at most maxBytes is opened; a FIFO, a device or a
    // larger file is refused before anything is read, and the open itself
    // never waits (a FIFO without a writer).
    virtual Result<std::unique_ptr<QFileDevice>> openForReading(const QString &path, qint64 maxBytes) = 0;

    // Makes the file at path hold exactly bytes, or leaves it untouched: no
    // half-written file remains on failure, whether the file existed or not.
    // Saving through a symbolic link replaces the file it points to.
    virtual Result<void> writeAtomically(const QString &path, const QByteArray &bytes) = 0;

    // The same, with the content written by write into the new file as it is
    // made, so that a large document never exists as one block of bytes.
    // write returns false when it could not write everything; the old file
    // then stays as it was. Unless an adapter streams, the content is
    // collected in memory and written as bytes.
    using ContentWriter = std::function<bool(QIODevice &device)>;
    virtual Result<void> writeAtomically(const QString &path, const ContentWriter &write);

    // What writeAtomically would write over, looked at without opening it.
    virtual SaveTarget inspectSaveTarget(const QString &path) = 0;
};

} // namespace qm
