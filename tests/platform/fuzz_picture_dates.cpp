// libFuzzer target for the dates taken that exiv2 reads, in process as the
// rename window reads them for every picture of a selection: whatever the
// bytes, no crash, no exception out of the adapter, and a date it gives is
// a real date.

#include "platform/exiv2_picture_dates.h"

#include <QByteArray>
#include <QDate>
#include <QTime>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const qm::CivilTime t = qm::Exiv2PictureDates::dateTakenOf(bytes);
    if (t.isValid()
        && (!QDate::isValid(t.year, t.month, t.day) || !QTime::isValid(t.hour, t.minute, t.second, t.msec))) {
        std::fprintf(stderr, "gave %d-%d-%d %d:%d:%d.%d\n", t.year, t.month, t.day, t.hour, t.minute, t.second, t.msec);
        std::abort();
    }
    return 0;
}
