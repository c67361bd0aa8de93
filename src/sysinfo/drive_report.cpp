#include "sysinfo/drive_report.h"

#include "shell/visible_text.h"
#include "sysinfo/system.h"

namespace qm {

namespace {

// Labels padded so that every "=" stands in the same column and the values
// start two columns later.
QString line(const char *label, const QString &value)
{
    return QString::fromLatin1(label).leftJustified(18) + QStringLiteral("= ") + value + reportLineBreak();
}

} // namespace

QString driveReport(const System &system, const QStringList &roots)
{
    QString report;
    const qsizetype count = qMin<qsizetype>(roots.size(), kMaxReportedDrives);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &root = roots.at(i);
        qint64 total = 0, free = 0;
        system.DriveInfo(root, total, free);
        report += reportLineBreak();
        report += QStringLiteral("Disk ") + escapedControlCharacters(root) + QStringLiteral(" :") + reportLineBreak();
        const QString type = system.DriveType(root);
        report += line("Drive Type", type.isEmpty() ? unknownFact() : type);
        if (total != 0) {
            report += line("Total disk space", System::PutPoints(total) + QStringLiteral(" Bytes"));
            report += line("Free disk space", System::PutPoints(free) + QStringLiteral(" Bytes"));
            report += line("Volumelabel", system.VolumeLabel(root));
            report += line("Serial Number", system.SerialNumber(root));
        } else {
            report += line("Total disk space", QStringLiteral("No disk loaded"));
            report += line("Free disk space", QStringLiteral("-"));
            report += line("Volumelabel", QStringLiteral("-"));
            report += line("Serial Number", QStringLiteral("-"));
        }
    }
    return report;
}

} // namespace qm
