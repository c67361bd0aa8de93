#pragma once
// The date a picture was taken, as its metadata says (the real adapter reads
// it with a library made for it, platform/exiv2_picture_dates.h), and a
// cache that reads each file once for as long as it is unchanged: the
// preview asks for every entry at every keystroke of a template.

#include "renamer/civil_time.h"

#include <QHash>
#include <QString>
#include <QtGlobal>

namespace qm {

class PictureDates
{
public:
    virtual ~PictureDates() = default;
    // The date taken written in the file's metadata; not valid when the file
    // has none, is no picture, or cannot be read. Only the metadata is
    // read, never the picture itself.
    virtual CivilTime dateTaken(const QString &path) = 0;
};

class DateTakenCache
{
public:
    explicit DateTakenCache(PictureDates &dates) : m_dates(dates) {}

    // The file's date taken, read again only when its time of change or its
    // size differs from the last reading.
    CivilTime dateTaken(const QString &path, qint64 modifiedMSecs, qint64 size);
    // How many files the port has been asked about, for the tests and the
    // benchmark.
    qint64 readings() const { return m_readings; }

private:
    struct Known
    {
        qint64 modified = 0;
        qint64 size = -1;
        CivilTime taken;
    };
    static constexpr qsizetype kMaxFiles = 500'000;

    PictureDates &m_dates;
    QHash<QString, Known> m_known;
    qint64 m_readings = 0;
};

} // namespace qm
