#include "sysinfo/system.h"

#include "sysinfo/system_api.h"

#include <QDir>

#include <limits>

namespace qm {

namespace {

// Quotient of bytes / 1024 rounded to the nearest whole number, halves to the
// even neighbour.
qint64 kilobytesRoundedHalfEven(quint64 bytes)
{
    quint64 q = bytes / 1024;
    const quint64 r = bytes % 1024;
    if (r > 512 || (r == 512 && (q & 1)))
        ++q;
    return q > quint64(std::numeric_limits<qint64>::max()) ? std::numeric_limits<qint64>::max() : qint64(q);
}

bool multiplyChecked(quint64 a, quint64 b, qint64 &result)
{
    quint64 product = 0;
    if (__builtin_mul_overflow(a, b, &product) || product > quint64(std::numeric_limits<qint64>::max()))
        return false;
    result = qint64(product);
    return true;
}

} // namespace

QString System::TrimNull(const QString &text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? text : text.left(nul);
}

QStringList System::DriveList() const
{
    QStringList roots;
    for (const QString &root : m_api.driveRoots())
        roots << TrimNull(root);
    roots.removeAll(QString());
    return roots;
}

void System::DriveInfo(const QString &strRoot, qint64 &lngTotalSpace, qint64 &lngFreeSpace) const
{
    lngTotalSpace = 0;
    lngFreeSpace = 0;
    const auto space = m_api.diskSpace(strRoot);
    if (!space)
        return;
    qint64 total = 0, free = 0;
    // A size past 64 bits is no size we could show; treat it as a failed query.
    if (!multiplyChecked(space->bytesPerBlock, space->totalBlocks, total)
        || !multiplyChecked(space->bytesPerBlock, space->freeBlocks, free))
        return;
    lngTotalSpace = total;
    lngFreeSpace = free;
}

void System::Drives(DriveCounts &counts) const
{
    for (const QString &root : DriveList()) {
        const QString name = DriveType(root);
        if (name == driveTypeName(SystemApi::DriveRemovable))
            ++counts.removable;
        else if (name == driveTypeName(SystemApi::DriveFixed))
            ++counts.fixed;
        else if (name == driveTypeName(SystemApi::DriveRemote))
            ++counts.network;
        else if (name == driveTypeName(SystemApi::DriveCdRom))
            ++counts.cdRom;
        else if (name == driveTypeName(SystemApi::DriveRamDisk))
            ++counts.ramDisk;
        else if (m_api.driveType(root) == SystemApi::DriveUnknown)
            ++counts.unknown;
    }
}

QString System::driveTypeName(int code)
{
    switch (code) {
    case SystemApi::DriveRemovable: return QStringLiteral("Removable drive");
    case SystemApi::DriveFixed: return QStringLiteral("Fixed drive");
    case SystemApi::DriveRemote: return QStringLiteral("Network drive");
    case SystemApi::DriveCdRom: return QStringLiteral("CD-ROM drive");
    case SystemApi::DriveRamDisk: return QStringLiteral("RAM-disk");
    default: return QString();
    }
}

QString System::DriveType(const QString &strRoot) const
{
    return driveTypeName(m_api.driveType(strRoot));
}

QString System::PutPoints(qint64 number)
{
    // The magnitude as unsigned, so that the most negative number has one too.
    const bool negative = number < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(number) : quint64(number);
    const QString digits = QString::number(magnitude);
    const qsizetype n = digits.size();
    const qsizetype groups = (n - 1) / 3;
    QString grouped;
    for (qsizetype k = 0; k < groups; ++k)
        grouped.prepend(QLatin1Char('.') + digits.mid(n - 3 * (k + 1), 3));
    const QString result = digits.left(n - 3 * groups) + grouped;
    return negative ? QLatin1Char('-') + result : result;
}

bool System::FreeMemory(quint8 &btePercentUsed, qint64 &lngTotalRam, qint64 &lngFreeRam) const
{
    btePercentUsed = 0;
    lngTotalRam = 0;
    lngFreeRam = 0;
    const auto status = m_api.memoryStatus();
    if (!status)
        return false;
    btePercentUsed = quint8(qBound(0, status->loadPercent, 100));
    lngTotalRam = kilobytesRoundedHalfEven(status->totalBytes);
    lngFreeRam = kilobytesRoundedHalfEven(status->availableBytes);
    return true;
}

quint8 System::FunctionKeys() const
{
    return quint8(qBound(0, m_api.functionKeyCount(), 255));
}

QString System::keyboardTypeName(int code)
{
    switch (code) {
    case 1: return QStringLiteral("IBM PC/XT or compatible (83 key)");
    case 2: return QStringLiteral("Olivetti \"ico\" (102 key)");
    case 3: return QStringLiteral("IBM PC/AT or compatible (84 key)");
    case 4: return QStringLiteral("IBM enhanced (101 or 102 key)");
    case 5: return QStringLiteral("Nokia 1050 or compatible");
    case 6: return QStringLiteral("Nokia 9140 or compatible");
    case 7: return QStringLiteral("Japanese");
    default: return QString();
    }
}

QString System::KeyboardType() const
{
    return keyboardTypeName(m_api.keyboardType());
}

QString System::processorName(int processorType)
{
    switch (processorType) {
    case 386: return QStringLiteral("80386");
    case 486: return QStringLiteral("80486");
    case 586: return QStringLiteral("Intel Pentium");
    default: return QString();
    }
}

void System::SystemInfo(QString &strProcessor, int &intProcessors, quint64 &lngActiveMask) const
{
    const SystemApi::ProcessorInfo info = m_api.processorInfo();
    lngActiveMask = info.activeMask;
    intProcessors = info.processorCount;
    const QString name = processorName(info.processorType);
    if (!name.isEmpty())
        strProcessor = name;
}

QString System::directoryText(const std::optional<QString> &path)
{
    if (!path)
        return QString();
    QString text = TrimNull(*path);
    if (text.isEmpty())
        return QString();
    const QChar separator = QDir::separator();
    if (!text.endsWith(separator))
        text += separator;
    return text;
}

QString System::TempDir() const { return directoryText(m_api.tempDirectory()); }
QString System::SystemDir() const { return directoryText(m_api.systemDirectory()); }
QString System::WinDir() const { return directoryText(m_api.windowsDirectory()); }

QString System::ComputerName() const
{
    const auto name = m_api.computerName();
    return name ? TrimNull(*name) : QString();
}

QString System::UserName() const
{
    const auto name = m_api.userName();
    return name ? TrimNull(*name) : QString();
}

QString System::serialText(quint32 serial)
{
    const QString hex = QStringLiteral("%1").arg(serial, 8, 16, QLatin1Char('0')).toUpper();
    return hex.left(4) + QLatin1Char('-') + hex.mid(4);
}

QString System::SerialNumber(const QString &strRoot) const
{
    const auto serial = m_api.volumeSerial(strRoot);
    return serial ? serialText(*serial) : QStringLiteral("0000-0000");
}

QString System::VolumeLabel(const QString &strRoot) const
{
    const auto label = m_api.volumeLabel(strRoot);
    if (!label)
        return QString();
    const QString text = TrimNull(*label);
    return text.isEmpty() ? QStringLiteral("NoName") : text;
}

bool System::WinVer(int &intMajor, int &intMinor, QString &strPlatform) const
{
    const auto version = m_api.version();
    if (!version) {
        intMajor = 0;
        intMinor = 0;
        strPlatform.clear();
        return false;
    }
    intMajor = version->major;
    intMinor = version->minor;
    switch (version->platformId) {
    case SystemApi::PlatformWin32s:
        strPlatform = QStringLiteral("Windows %1.%2").arg(intMajor).arg(intMinor);
        break;
    case SystemApi::PlatformWindows:
        strPlatform = QStringLiteral("Windows 95");
        break;
    case SystemApi::PlatformNt:
        strPlatform = QStringLiteral("Windows NT");
        break;
    case SystemApi::NamedPlatform:
        if (!version->platformName.isEmpty())
            strPlatform = TrimNull(version->platformName);
        break;
    default:
        break;
    }
    return true;
}

} // namespace qm
