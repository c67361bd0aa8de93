#include "renamer/civil_time.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

namespace qm {

namespace {

void appendNumber(QString &out, int value, int width)
{
    if (value < 0) {
        out += QLatin1Char('-');
        value = -value;
    }
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0 && n < 12);
    for (int pad = n; pad < width; ++pad)
        out += QLatin1Char('0');
    while (n > 0)
        out += QLatin1Char(digits[--n]);
}

int runLength(const QString &format, qsizetype i)
{
    const QChar c = format.at(i);
    qsizetype j = i;
    while (j < format.size() && format.at(j) == c)
        ++j;
    return int(j - i);
}

} // namespace

CivilTime LocalClock::civil(qint64 ms)
{
    constexpr qint64 kQuarter = 15 * 60 * 1000;
    const qint64 quarter = ms >= 0 ? ms / kQuarter : (ms - kQuarter + 1) / kQuarter;
    auto it = m_offsets.constFind(quarter);
    if (it == m_offsets.cend())
        it = m_offsets.insert(quarter, QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc());
    const qint64 local = ms + qint64(it.value()) * 1000;
    // Days and the time of day, then the civil date of the days since
    // 1970-01-01 (the proleptic Gregorian calendar, as Qt's).
    qint64 days = local >= 0 ? local / 86'400'000 : (local - 86'399'999) / 86'400'000;
    const qint64 inDay = local - days * 86'400'000;
    days += 719'468;
    const qint64 era = (days >= 0 ? days : days - 146'096) / 146'097;
    const qint64 dayOfEra = days - era * 146'097;
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const qint64 mp = (5 * dayOfYear + 2) / 153;
    const int day = int(dayOfYear - (153 * mp + 2) / 5 + 1);
    const int month = int(mp < 10 ? mp + 3 : mp - 9);
    const int year = int(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return CivilTime{
        year, month, day, int(inDay / 3'600'000), int(inDay / 60'000 % 60), int(inDay / 1000 % 60), int(inDay % 1000)};
}

qint64 CivilTime::sortKey() const
{
    qint64 key = year;
    key = key * 13 + month;
    key = key * 32 + day;
    key = key * 24 + hour;
    key = key * 60 + minute;
    key = key * 60 + second;
    return key * 1000 + msec;
}

CivilTime CivilTime::fromLocalMSecs(qint64 msecsSinceEpoch)
{
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch, Qt::LocalTime);
    const QDate d = local.date();
    const QTime t = local.time();
    if (!d.isValid())
        return {};
    return CivilTime{d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec()};
}

CivilTime CivilTime::fromFields(int year, int month, int day, int hour, int minute, int second)
{
    if (!QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second))
        return {};
    return CivilTime{year, month, day, hour, minute, second, 0};
}

DateFormat::DateFormat(const QString &format)
{
    const QLocale locale;
    m_monthShort.append(QString());
    m_monthLong.append(QString());
    m_dayShort.append(QString());
    m_dayLong.append(QString());
    for (int m = 1; m <= 12; ++m) {
        m_monthShort.append(locale.monthName(m, QLocale::ShortFormat));
        m_monthLong.append(locale.monthName(m, QLocale::LongFormat));
    }
    for (int d = 1; d <= 7; ++d) {
        m_dayShort.append(locale.dayName(d, QLocale::ShortFormat));
        m_dayLong.append(locale.dayName(d, QLocale::LongFormat));
    }
    m_am = locale.amText();
    m_pm = locale.pmText();

    QString text;
    const auto field = [&](Field f) {
        if (!text.isEmpty()) {
            m_pieces.append(Piece{Field::Text, text});
            text.clear();
        }
        m_pieces.append(Piece{f, QString()});
    };
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            // Quoted text; '' is a quote, inside quotes as outside.
            if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
                text += QLatin1Char('\'');
                i += 2;
                continue;
            }
            ++i;
            while (i < format.size()) {
                if (format.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += format.at(i++);
            }
            continue;
        }
        const int run = runLength(format, i);
        int used = 1;
        switch (c.unicode()) {
        case 'd': {
            used = qMin(run, 4);
            static constexpr Field days[] = {Field::Day, Field::Day2, Field::DayShortName, Field::DayLongName};
            field(days[used - 1]);
            break;
        }
        case 'M': {
            used = qMin(run, 4);
            static constexpr Field months[] = {Field::Month, Field::Month2, Field::MonthShortName,
                                               Field::MonthLongName};
            field(months[used - 1]);
            break;
        }
        case 'y':
            if (run >= 4) {
                used = 4;
                field(Field::Year4);
            } else if (run >= 2) {
                used = 2;
                field(Field::Year2);
            } else {
                text += c;
            }
            break;
        case 'h':
            used = qMin(run, 2);
            field(used == 2 ? Field::Hour2 : Field::Hour);
            break;
        case 'H':
            used = qMin(run, 2);
            field(used == 2 ? Field::Hour24_2 : Field::Hour24);
            break;
        case 'm':
            used = qMin(run, 2);
            field(used == 2 ? Field::Minute2 : Field::Minute);
            break;
        case 's':
            used = qMin(run, 2);
            field(used == 2 ? Field::Second2 : Field::Second);
            break;
        case 'z':
            used = run >= 3 ? 3 : 1;
            field(used == 3 ? Field::Msec3 : Field::Msec);
            break;
        case 'A':
        case 'a': {
            const bool upper = c == QLatin1Char('A');
            if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char(upper ? 'P' : 'p'))
                used = 2;
            field(upper ? Field::AmPmUpper : Field::AmPmLower);
            m_twelveHour = true;
            break;
        }
        default: text += c; break;
        }
        i += used;
    }
    if (!text.isEmpty())
        m_pieces.append(Piece{Field::Text, text});
}

QString DateFormat::format(const CivilTime &time) const
{
    QString out;
    appendTo(out, time);
    return out;
}

void DateFormat::appendTo(QString &out, const CivilTime &t) const
{
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    const int shownHour = m_twelveHour ? hour12 : t.hour;
    for (const Piece &p : m_pieces) {
        switch (p.field) {
        case Field::Text: out += p.text; break;
        case Field::Day: appendNumber(out, t.day, 1); break;
        case Field::Day2: appendNumber(out, t.day, 2); break;
        case Field::DayShortName:
        case Field::DayLongName: {
            const int dow = QDate(t.year, t.month, t.day).dayOfWeek();
            if (dow >= 1)
                out += (p.field == Field::DayShortName ? m_dayShort : m_dayLong).at(dow);
            break;
        }
        case Field::Month: appendNumber(out, t.month, 1); break;
        case Field::Month2: appendNumber(out, t.month, 2); break;
        case Field::MonthShortName:
        case Field::MonthLongName:
            if (t.month >= 1 && t.month <= 12)
                out += (p.field == Field::MonthShortName ? m_monthShort : m_monthLong).at(t.month);
            break;
        case Field::Year2: appendNumber(out, ((t.year % 100) + 100) % 100, 2); break;
        case Field::Year4: appendNumber(out, t.year, 4); break;
        case Field::Hour: appendNumber(out, shownHour, 1); break;
        case Field::Hour2: appendNumber(out, shownHour, 2); break;
        case Field::Hour24: appendNumber(out, t.hour, 1); break;
        case Field::Hour24_2: appendNumber(out, t.hour, 2); break;
        case Field::Minute: appendNumber(out, t.minute, 1); break;
        case Field::Minute2: appendNumber(out, t.minute, 2); break;
        case Field::Second: appendNumber(out, t.second, 1); break;
        case Field::Second2: appendNumber(out, t.second, 2); break;
        case Field::Msec: {
            // The fraction of the second, without its trailing zeros.
            int ms = t.msec;
            int width = 3;
            while (width > 1 && ms % 10 == 0) {
                ms /= 10;
                --width;
            }
            appendNumber(out, ms, width);
            break;
        }
        case Field::Msec3: appendNumber(out, t.msec, 3); break;
        case Field::AmPmUpper: out += (t.hour < 12 ? m_am : m_pm).toUpper(); break;
        case Field::AmPmLower: out += (t.hour < 12 ? m_am : m_pm).toLower(); break;
        }
    }
}

} // namespace qm
