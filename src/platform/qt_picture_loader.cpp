#include "platform/qt_picture_loader.h"

#include "platform/file_name_codec.h"
#include "platform/picture_format.h"
#include "shell/error_numbers.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include <chrono>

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
    case PictureFormat::Png:
        return "png";
    case PictureFormat::Wmf:
        break;
    }
    return "";
}

// How long the player may run, beyond its own play time, before it is killed.
constexpr auto kPlayerTime = std::chrono::seconds(6);

quint32 le32(const QByteArray &b, qsizetype at)
{
    const auto *d = reinterpret_cast<const uchar *>(b.constData()) + at;
    return quint32(d[0]) | quint32(d[1]) << 8 | quint32(d[2]) << 16 | quint32(d[3]) << 24;
}

void setLe32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Bitmap headers Qt's reader lacks, rewritten in memory into ones it reads:
// OS/2's 16 and 64 bytes into the 40 whose fields they begin with, the 52
// and 56 bytes with their bit masks into the 108 of the same fields. The
// inspection has checked that the header lies inside the file.
QByteArray readableBmp(const QByteArray &bytes)
{
    const quint32 size = le32(bytes, 14);
    const qsizetype header = 14 + qsizetype(size);
    QByteArray out;
    qsizetype newSize = 0;
    switch (size) {
    case 16:
        newSize = 40;
        out = bytes.left(header) + QByteArray(24, '\0');
        break;
    case 64:
        newSize = 40;
        out = bytes.left(14 + 40);
        break;
    case 52:
    case 56:
        newSize = 108;
        out = bytes.left(header) + QByteArray(qsizetype(108 - size), '\0');
        setLe32(out, 14 + 56, 0x73524742); // colour space: sRGB
        break;
    default:
        return bytes;
    }
    out += bytes.mid(header);
    setLe32(out, 14, quint32(newSize));
    const qint64 shift = newSize - qint64(size);
    setLe32(out, 2, quint32(out.size()));
    setLe32(out, 10, quint32(qint64(le32(bytes, 10)) + shift));
    return out;
}

// An icon's entry as a file of that one entry, stated as Qt's reader needs
// it: its true size and byte count in the directory, and a bitmap header of
// the 40 bytes the longer headers begin with (an icon's pixels follow its
// header).
QByteArray readableIconEntry(const QByteArray &bytes, const PictureHeader &header)
{
    const qsizetype at = 6 + qsizetype(header.entry) * 16;
    const quint32 offset = le32(bytes, at + 12);
    const QByteArray picture = bytes.mid(offset, qsizetype(header.entryLength));
    QByteArray entryBytes = picture;
    if (!picture.startsWith("\x89PNG")) {
        const quint32 size = le32(picture, 0);
        QByteArray bitmapHeader = picture.left(40);
        setLe32(bitmapHeader, 0, 40);
        entryBytes = bitmapHeader + picture.mid(size);
    }
    QByteArray out = bytes.left(4) + QByteArray("\1\0", 2) + bytes.mid(at, 16);
    out[6] = char(header.width >= 256 ? 0 : header.width);
    out[7] = char(header.height >= 256 ? 0 : header.height);
    setLe32(out, 6 + 8, quint32(entryBytes.size()));
    setLe32(out, 6 + 12, 22);
    return out + entryBytes;
}

// The size a picture too large to decode whole is decoded to: within
// kReducedPixels, its sides in proportion.
QSize reducedSize(QSize stated, qint64 pixels)
{
    const double factor = std::sqrt(double(pixels) / (double(stated.width()) * double(stated.height())));
    return {std::max(1, int(stated.width() * factor)), std::max(1, int(stated.height() * factor))};
}

} // namespace

QtPictureLoader::QtPictureLoader(double dpiX, double dpiY, QString playerPath)
    : m_dpiX(dpiX), m_dpiY(dpiY), m_playerPath(playerPath.isEmpty() ? defaultPlayer() : std::move(playerPath))
{
}

QtPictureLoader::~QtPictureLoader()
{
    cancelLoad();
}

QString QtPictureLoader::defaultPlayer()
{
    return playerFor(QCoreApplication::applicationDirPath());
}

QString QtPictureLoader::playerFor(const QString &dir)
{
    const QString installed = QDir(dir).filePath(QStringLiteral("../libexec/quillmark/quillmark-wmf-player"));
    if (QFileInfo(installed).isExecutable())
        return QDir::cleanPath(installed);
    return QDir(dir).filePath(QStringLiteral("quillmark-wmf-player"));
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

std::optional<PictureLoad> QtPictureLoader::readFile(const QString &path, QByteArray &bytes) const
{
    if (path.isEmpty())
        return PictureLoad{};
    // Non-blocking: a pipe named like a picture must not stop the window.
    const int fd = ::open(encodeFileName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return PictureLoad{nullptr, errorOfErrno(errno)};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return PictureLoad{nullptr, err::PathFileAccess};
    }
    if (st.st_size > kMaxFileBytes) {
        ::close(fd);
        return invalid();
    }
    bytes.resize(qsizetype(st.st_size));
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, std::size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int e = errno;
            ::close(fd);
            return PictureLoad{nullptr, errorOfErrno(e)};
        }
        if (n == 0)
            break; // shrunk since fstat: what was read is the file
        have += n;
    }
    ::close(fd);
    bytes.truncate(have);
    return std::nullopt;
}

QtPictureLoader::Read QtPictureLoader::inspectAndDecode(const QByteArray &bytes) const
{
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                             std::size_t(bytes.size()));
    const std::optional<PictureHeader> header = inspectPicture(data);
    if (!header)
        return {invalid(), {}};

    if (header->format == PictureFormat::Wmf) {
        if (header->frameFromDrawing)
            return {std::nullopt, WmfJob{}}; // the player finds its size
        const double inch = header->unitsPerInch;
        const std::int64_t pixelsX = scaled(header->width, dpiX(), inch);
        const std::int64_t pixelsY = scaled(header->height, dpiY(), inch);
        // The player draws into a viewport of 16-bit device units.
        if (!sizeIsSensible(pixelsX, pixelsY) || pixelsX > 32767 || pixelsY > 32767)
            return {invalid(), {}};
        // The natural size comes from the frame, not from the pixels.
        return {std::nullopt, WmfJob{int(pixelsX), int(pixelsY), int(scaled(header->width, 2540, inch)),
                                     int(scaled(header->height, 2540, inch))}};
    }

    QByteArray readable = bytes;
    if (header->format == PictureFormat::Bmp)
        readable = readableBmp(bytes);
    int entry = header->entry;
    if ((header->format == PictureFormat::Ico || header->format == PictureFormat::Cur) && !header->entryRegular) {
        readable = readableIconEntry(bytes, *header);
        entry = 0;
    }
    QBuffer buffer(&readable);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, readerFormat(header->format));
    reader.setAllocationLimit(int(kMaxPicturePixels * 4 >> 20));
    if (header->format == PictureFormat::Ico || header->format == PictureFormat::Cur) {
        if (!reader.jumpToImage(entry))
            return {invalid(), {}};
    }
    const QSize stated = reader.size();
    bool reduced = false;
    if (stated.isValid() && !sizeIsSensible(stated.width(), stated.height())) {
        // A photograph larger than a decoded picture may be: decoded at the
        // size the preview can show, while its bytes are read once.
        if (!decodableScaled(*header, data.size()))
            return {invalid(), {}};
        reader.setScaledSize(reducedSize(stated, kReducedPixels));
        reduced = true;
    }
    QImage image = reader.read();
    if (image.isNull())
        return {invalid(), {}};
    const QSize natural = reduced ? stated : image.size();
    const int w = int(scaled(natural.width(), 2540, dpiX()));
    const int h = int(scaled(natural.height(), 2540, dpiY()));
    return {PictureLoad{std::make_shared<ImagePicture>(std::move(image), w, h, reduced)}, {}};
}

std::unique_ptr<QProcess> QtPictureLoader::startPlayer(const QByteArray &bytes, const WmfJob &job) const
{
    auto player = std::make_unique<QProcess>();
    player->setProgram(m_playerPath);
    if (job.pixelsX == 0)
        player->setArguments({QStringLiteral("--drawn"), QString::number(std::lround(dpiX())),
                              QString::number(std::lround(dpiY()))});
    else
        player->setArguments({QString::number(job.pixelsX), QString::number(job.pixelsY)});
    player->setProcessChannelMode(QProcess::SeparateChannels);
    player->setStandardErrorFile(QProcess::nullDevice());
    player->start(QIODevice::ReadWrite);
    player->write(bytes);
    player->closeWriteChannel();
    return player;
}

PictureLoad QtPictureLoader::playerResult(QProcess &player, const WmfJob &job) const
{
    if (player.exitStatus() != QProcess::NormalExit || player.exitCode() != 0)
        return invalid();
    QImage image = QImage::fromData(player.readAllStandardOutput(), "PNG");
    if (job.pixelsX == 0) {
        // Drawn at the size of what it draws: its pixels are its size.
        if (image.isNull() || !sizeIsSensible(image.width(), image.height()))
            return invalid();
        const int w = int(scaled(image.width(), 2540, dpiX()));
        const int h = int(scaled(image.height(), 2540, dpiY()));
        return {std::make_shared<ImagePicture>(std::move(image), w, h)};
    }
    if (image.size() != QSize(job.pixelsX, job.pixelsY))
        return invalid();
    return {std::make_shared<ImagePicture>(std::move(image), job.widthHimetric, job.heightHimetric)};
}

void QtPictureLoader::startLoad(const QString &path, Done done)
{
    cancelLoad();
    QByteArray bytes;
    if (const std::optional<PictureLoad> failed = readFile(path, bytes))
        return done(*failed);
    Read read = inspectAndDecode(bytes);
    if (read.done)
        return done(*read.done);

    // The player draws while the window goes on; its end, or the time it
    // has running out, finishes the load.
    m_player = startPlayer(bytes, read.wmf);
    m_deadline = std::make_unique<QTimer>();
    m_deadline->setSingleShot(true);
    const WmfJob job = read.wmf;
    const auto finish = [this, job, done](bool inTime) {
        QProcess *player = m_player.get();
        m_deadline->stop();
        QObject::disconnect(player, nullptr, nullptr, nullptr);
        PictureLoad result = invalid();
        if (inTime) {
            result = playerResult(*player, job);
        } else {
            // Killed, the player ends at once; reaping it waits that long only.
            player->kill();
            player->waitForFinished(1000);
        }
        // Not deleted here: this runs inside the player's own signal.
        m_player.release()->deleteLater();
        m_deadline.release()->deleteLater();
        done(result);
    };
    QObject::connect(m_player.get(), &QProcess::finished, m_player.get(), [finish] { finish(true); });
    QObject::connect(m_player.get(), &QProcess::errorOccurred, m_player.get(), [finish](QProcess::ProcessError e) {
        if (e == QProcess::FailedToStart)
            finish(false);
    });
    QObject::connect(m_deadline.get(), &QTimer::timeout, m_deadline.get(), [finish] { finish(false); });
    m_deadline->start(kPlayerTime);
}

void QtPictureLoader::cancelLoad()
{
    if (!m_player)
        return;
    QObject::disconnect(m_player.get(), nullptr, nullptr, nullptr);
    m_deadline.reset();
    m_player->kill();
    // Killed, the player ends at once; reaping it waits that long only.
    m_player->waitForFinished(1000);
    m_player.reset();
}

PictureLoad QtPictureLoader::load(const QString &path)
{
    QByteArray bytes;
    if (const std::optional<PictureLoad> failed = readFile(path, bytes))
        return *failed;
    return decode(bytes);
}

PictureLoad QtPictureLoader::decode(const QByteArray &bytes)
{
    Read read = inspectAndDecode(bytes);
    if (read.done)
        return *read.done;
    const std::unique_ptr<QProcess> player = startPlayer(bytes, read.wmf);
    const int ms = int(std::chrono::milliseconds(kPlayerTime).count());
    if (!player->waitForFinished(ms)) {
        player->kill();
        player->waitForFinished(1000);
        return invalid();
    }
    return playerResult(*player, read.wmf);
}

FileLength QtPictureLoader::fileLength(const QString &path)
{
    struct stat st;
    if (::stat(encodeFileName(path).constData(), &st) != 0)
        return {0, errorOfErrno(errno)};
    return {std::int64_t(st.st_size), 0};
}

} // namespace qm
