#pragma once
// The list window's document files on a POSIX system. Reads open the file
// without blocking and check it with fstat on the same descriptor; writes go
// to a new file beside the old one, which is flushed and renamed over it.
//
// Not QFile / QSaveFile by name: they encode a QString name as UTF-8, so a
// name that is not valid UTF-8 (kept as lone surrogates by file_name_codec)
// would reach another file, or none. Here every name goes through
// file_name_codec and stays the bytes on disk.

#include "document/document_files.h"

namespace qm {

class PosixDocumentFiles : public DocumentFiles
{
public:
    Result<std::unique_ptr<QFileDevice>> openForReading(const QString &path, qint64 maxBytes) override;
    Result<void> writeAtomically(const QString &path, const QByteArray &bytes) override;
    Result<void> writeAtomically(const QString &path, const ContentWriter &write) override;
    SaveTarget inspectSaveTarget(const QString &path) override;
};

} // namespace qm
