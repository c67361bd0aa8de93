#include "platform/qt_picture_loader.h"

#include "platform/file_name_codec.h"
#include "platform/picture_format.h"
#include "platform/wmf_renderer.h"
#include "shell/error_numbers.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

int errorOfErrno(int e)
{
    switch (e) {
    case ENOENT:
        return err::FileNotFound;
    case ENOTDIR:
        return err::PathNotFound;
    case EACCES:
    case EPERM:
        return err::PermissionDenied;
    default:
        return err::PathFileAccess;
    }
}

PictureLoad invalid()
{
    return {nullptr, err::InvalidPicture};
}

// Rounded to the nearest whole unit; at least 1 for anything that has a size.
std::int64_t scaled(std::int64_t value, double numerator, double denominator)
{
    return std::max<std::int64_t>(1, std::llround(double(value) * numerator / denominator));
}

const char *readerFormat(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg:
        return "jpeg";
    case PictureFormat::Gif:
        return "gif";
    case PictureFormat::Bmp:
        return "bmp";
    case PictureFormat::Ico:
        return "ico";
    case PictureFormat::Cur:
        return "cur";
    case PictureFormat::Wmf:
        break;
    }
    return "";
}

} // namespace

QtPictureLoader::QtPictureLoader(double dpiX, double dpiY)
    : m_dpiX(dpiX), m_dpiY(dpiY)
{
}

double QtPictureLoader::dpiX() const
{
    if (m_dpiX > 0)
        return m_dpiX;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double QtPictureLoader::dpiY() const
{
    if (m_dpiY > 0)
        return m_dpiY;
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

PictureLoad QtPictureLoader::load(const QString &path)
{
    if (path.isEmpty())
        return {};
    // Non-blocking: a pipe named like a picture must not stop the window.
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {nullptr, errorOfErrno(errno)};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {nullptr, err::PathFileAccess};
    }
    if (st.st_size > kMaxFileBytes) {
        ::close(fd);
        return invalid();
    }
    QByteArray bytes;
    bytes.resize(qsizetype(st.st_size));
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, std::size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return {nullptr, errorOfErrno(e)};
        }
        if (n == 0)
            break; // shrunk since fstat: what was read is the file
        have += n;
    }
    ::close(fd);
    bytes.truncate(have);
    return decode(bytes);
}

PictureLoad QtPictureLoader::decode(const QByteArray &bytes) const
{
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                             std::size_t(bytes.size()));
    const std::optional<PictureHeader> header = inspectPicture(data);
    if (!header)
        return invalid();

    if (header->format == PictureFormat::Wmf) {
        const double inch = header->unitsPerInch;
        const std::int64_t pixelsX = scaled(header->width, dpiX(), inch);
        const std::int64_t pixelsY = scaled(header->height, dpiY(), inch);
        if (!sizeIsSensible(pixelsX, pixelsY))
            return invalid();
        std::vector<std::uint8_t> png;
        if (!renderWmf(data, int(pixelsX), int(pixelsY), double(header->width) * 72 / inch,
                       double(header->height) * 72 / inch, png))
            return invalid();
        QImage image = QImage::fromData(png.data(), int(png.size()), "PNG");
        if (image.size() != QSize(int(pixelsX), int(pixelsY)))
            return invalid();
        // The natural size comes from the bounding box, not from the pixels.
        return {std::make_shared<ImagePicture>(std::move(image), int(scaled(header->width, 2540, inch)),
                                               int(scaled(header->height, 2540, inch)))};
    }

    QByteArray view = QByteArray::fromRawData(bytes.constData(), bytes.size());
    QBuffer buffer(&view);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, readerFormat(header->format));
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 >> 20));
    if (header->format == PictureFormat::Ico || header->format == PictureFormat::Cur) {
        if (!reader.jumpToImage(header->entry))
            return invalid();
    }
    const QSize stated = reader.size();
    if (stated.isValid() && !sizeIsSensible(stated.width(), stated.height()))
        return invalid();
    QImage image = reader.read();
    if (image.isNull())
        return invalid();
    const int w = int(scaled(image.width(), 2540, dpiX()));
    const int h = int(scaled(image.height(), 2540, dpiY()));
    return {std::make_shared<ImagePicture>(std::move(image), w, h)};
}

FileLength QtPictureLoader::fileLength(const QString &path)
{
    struct stat st;
    if (::stat(encodeFileName(path).constData(), &st) != 0)
        return {0, errorOfErrno(errno)};
    return {std::int64_t(st.st_size), 0};
}

} // namespace qm
