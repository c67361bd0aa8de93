#pragma once
// System: the machine's facts as the system information windows show them.
// It holds no state; each method asks the SystemApi port once or twice and
// applies the formatting rules (type names, points between thousands, the
// 0000-0000 serial form, directories ending in one separator).

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace qm {

class SystemApi;

// Counters of System::Drives, added to and never reset.
struct DriveCounts
{
    int removable = 0;
    int fixed = 0;
    int cdRom = 0;
    int ramDisk = 0;
    int network = 0;
    // Drives whose type could not be determined: while there are any, the
    // other counters are not the whole truth.
    int unknown = 0;
};

class System
{
public:
    explicit System(SystemApi &api) : m_api(api) {}

    // The drive roots, in the system's order.
    QStringList DriveList() const;

    // Total and free bytes of the drive; both 0 when it cannot be asked (no
    // disk, no such drive) or the sizes exceed 64 bits.
    void DriveInfo(const QString &strRoot, qint64 &lngTotalSpace, qint64 &lngFreeSpace) const;
    // Adds 1 per drive to the counter of its type; a drive whose type could
    // not be determined counts as unknown, a root that is gone nowhere.
    void Drives(DriveCounts &counts) const;
    QString DriveType(const QString &strRoot) const;
    // Decimal digits with a full stop between thousands, whatever the locale.
    static QString PutPoints(qint64 number);
    // Percent in use, total and free memory in kilobytes (rounded, halves to
    // even); all 0, and false returned, when the memory status cannot be read.
    bool FreeMemory(quint8 &btePercentUsed, qint64 &lngTotalRam, qint64 &lngFreeRam) const;
    quint8 FunctionKeys() const;
    QString KeyboardType() const;
    // strProcessor is left as it was for a processor type without a name.
    void SystemInfo(QString &strProcessor, int &intProcessors, quint64 &lngActiveMask) const;
    QString TempDir() const;
    QString SystemDir() const;
    QString ComputerName() const;
    QString UserName() const;
    QString SerialNumber(const QString &strRoot) const;
    QString VolumeLabel(const QString &strRoot) const;
    QString WinDir() const;
    // strPlatform is left as it was for a platform id without a name. False
    // when the version cannot be read (then 0, 0 and an empty name).
    bool WinVer(int &intMajor, int &intMinor, QString &strPlatform) const;

    static QString driveTypeName(int code);
    static QString keyboardTypeName(int code);
    static QString processorName(int processorType);
    // The serial as eight upper-case hexadecimal digits split 4-4.
    static QString serialText(quint32 serial);

private:
    static QString TrimNull(const QString &text);
    static QString directoryText(const std::optional<QString> &path);

    SystemApi &m_api;
};

} // namespace qm
