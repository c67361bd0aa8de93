#include "platform/exiv2_picture_dates.h"

#include "platform/file_name_codec.h"

#include <exiv2/exiv2.hpp>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/stat.h>

namespace qm {

namespace {

void setUpLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Its warnings about odd files would go to our standard error.
        Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
        // HEIF, AVIF and CR3 are read only once asked for.
        Exiv2::enableBMFF(true);
    });
}

// Digits at text[at, at + n); -1 where one is no digit.
int digits(const std::string &text, size_t at, size_t n)
{
    if (at + n > text.size())
        return -1;
    int value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "2021:02:28 08:30:00" as EXIF writes it, or "2021-02-28T08:30:00..." as
// XMP does (what follows the seconds, a fraction or a zone, is left out:
// the date is as the camera's clock showed it). A date without a time
// counts as midnight. Blanks or zeros for an unknown date give nothing.
CivilTime parseDate(const std::string &text)
{
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    int hour = 0, minute = 0, second = 0;
    if (text.size() > 10) {
        hour = digits(text, 11, 2);
        minute = digits(text, 14, 2);
        second = text.size() >= 19 ? digits(text, 17, 2) : 0;
        if (hour < 0 || minute < 0 || second < 0)
            return {};
    }
    return CivilTime::fromFields(year, month, day, hour, minute, second);
}

// The leading digits of a sub-second tag as milliseconds ("5" is 500).
int parseMilliseconds(const std::string &text)
{
    int ms = 0, n = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || n == 3)
            break;
        ms = ms * 10 + (c - '0');
        ++n;
    }
    if (n == 0)
        return 0;
    while (n++ < 3)
        ms *= 10;
    return ms;
}

CivilTime dateOf(Exiv2::Image &image)
{
    // Made once: a key is looked up in the library's tables as it is made.
    static const Exiv2::ExifKey dateKeys[] = {Exiv2::ExifKey("Exif.Photo.DateTimeOriginal"),
                                              Exiv2::ExifKey("Exif.Image.DateTimeOriginal")};
    static const Exiv2::ExifKey subSecondKey("Exif.Photo.SubSecTimeOriginal");
    image.readMetadata();
    const Exiv2::ExifData &exif = image.exifData();
    for (const Exiv2::ExifKey &key : dateKeys) {
        const auto it = exif.findKey(key);
        if (it == exif.end())
            continue;
        CivilTime t = parseDate(it->toString());
        if (!t.isValid())
            continue;
        const auto sub = exif.findKey(subSecondKey);
        if (sub != exif.end())
            t.msec = parseMilliseconds(sub->toString());
        return t;
    }
    const Exiv2::XmpData &xmp = image.xmpData();
    for (const char *key : {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated"}) {
        const auto it = xmp.findKey(Exiv2::XmpKey(key));
        if (it == xmp.end())
            continue;
        if (const CivilTime t = parseDate(it->toString()); t.isValid())
            return t;
    }
    return {};
}

} // namespace

Exiv2PictureDates::Exiv2PictureDates()
{
    setUpLibrary();
}

CivilTime Exiv2PictureDates::dateTaken(const QString &path)
{
    const QByteArray name = encodeFileName(path);
    struct stat st
    {
    };
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(std::string(name.constData(), size_t(name.size())),
                                                                false);
        return image.get() ? dateOf(*image) : CivilTime{};
    } catch (...) {
        // Not a picture exiv2 knows, or one it cannot make sense of: no date.
        return {};
    }
}

CivilTime Exiv2PictureDates::dateTakenOf(const QByteArray &bytes)
{
    setUpLibrary();
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(
            reinterpret_cast<const Exiv2::byte *>(bytes.constData()), long(bytes.size()));
        return image.get() ? dateOf(*image) : CivilTime{};
    } catch (...) {
        return {};
    }
}

} // namespace qm
