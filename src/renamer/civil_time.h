#pragma once
// A date and a time of day as a clock showed them, without a time zone: the
// date a camera wrote into a picture, or a file's time of change as the
// local clock reads it. And a date format compiled once, so that a name
// template formats thousands of them per keystroke without parsing the
// format or converting a time zone each time.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qm {

struct CivilTime
{
    int year = 0;
    int month = 0; // 1 to 12; 0 for no date
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int msec = 0;

    bool isValid() const { return month >= 1; }
    // Later times compare greater.
    qint64 sortKey() const;
    // The local clock's reading of ms since the epoch.
    static CivilTime fromLocalMSecs(qint64 msecsSinceEpoch);
    // A checked date and time: nothing valid when a field is out of range
    // (month 13, 30 February, hour 24).
    static CivilTime fromFields(int year, int month, int day, int hour, int minute, int second);

    friend bool operator==(const CivilTime &, const CivilTime &) = default;
};

// The local clock's readings of many times: the zone's offset from UTC is
// asked once per quarter of an hour (a zone changes its offset only at a
// quarter hour, in UTC as locally), so that 30,000 files cost little more
// than arithmetic.
class LocalClock
{
public:
    CivilTime civil(qint64 msecsSinceEpoch);

private:
    QHash<qint64, int> m_offsets; // seconds, per quarter hour since the epoch
};

// The letters of a date format, as Qt's QDateTime::toString reads them:
// d dd ddd dddd, M MM MMM MMMM, yy yyyy, h hh H HH, m mm, s ss, z zzz,
// AP ap A a; text in single quotes as it stands ('' is one quote); every
// other character as it stands. Day and month names are the locale's that
// is the default when the format is compiled.
class DateFormat
{
public:
    explicit DateFormat(const QString &format = QString());
    QString format(const CivilTime &time) const;
    void appendTo(QString &out, const CivilTime &time) const;

private:
    enum class Field : quint8 {
        Text,
        Day,
        Day2,
        DayShortName,
        DayLongName,
        Month,
        Month2,
        MonthShortName,
        MonthLongName,
        Year2,
        Year4,
        Hour,
        Hour2,
        Hour24,
        Hour24_2,
        Minute,
        Minute2,
        Second,
        Second2,
        Msec,
        Msec3,
        AmPmUpper,
        AmPmLower,
    };
    struct Piece
    {
        Field field = Field::Text;
        QString text; // Field::Text only
    };

    QList<Piece> m_pieces;
    bool m_twelveHour = false;
    QStringList m_monthShort, m_monthLong, m_dayShort, m_dayLong; // 1-based, [0] unused
    QString m_am, m_pm;
};

} // namespace qm
