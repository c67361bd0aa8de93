#pragma once
// The date a picture was taken, read from its metadata by exiv2: JPEG,
// TIFF, the raw files of most cameras (DNG, CR2, CR3, NEF, ARW, ORF, RW2,
// RAF, PEF, SRW), PNG, WebP and HEIF/AVIF. Only the metadata is read, never
// the picture; the library's headers stay in the .cpp and its exceptions
// inside it.

#include "renamer/picture_dates.h"

#include <QByteArray>

namespace qm {

class Exiv2PictureDates : public PictureDates
{
public:
    Exiv2PictureDates();
    // Only a regular file is opened (a FIFO would wait, a device never end).
    CivilTime dateTaken(const QString &path) override;
    // The same for a file's bytes in memory (the fuzz target reads them so).
    static CivilTime dateTakenOf(const QByteArray &bytes);
};

} // namespace qm
