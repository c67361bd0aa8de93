#include "platform/system_print_clock.h"

#include <QDateTime>
#include <QLocale>

namespace qm {

QString SystemPrintClock::timeText() const
{
    // The long format with seconds, without the time zone that Qt adds.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(QTime::currentTime(), format.trimmed());
}

QString SystemPrintClock::dateText() const
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

} // namespace qm
