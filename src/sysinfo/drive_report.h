#pragma once
// The text of the drive details window: one block of six lines per drive.

#include <QString>
#include <QStringList>

namespace qm {

class System;

// The report never lists more drives than this.
constexpr int kMaxReportedDrives = 100;

// What the system information shows for a fact that could not be read.
inline QString unknownFact() { return QStringLiteral("unknown"); }

// The line break of the report.
inline QString reportLineBreak() { return QStringLiteral("\r\n"); }

// The report for the drives of roots (the first kMaxReportedDrives), each
// block preceded by an empty line. A drive whose total is 0 has no disk.
// Control characters in a root are shown escaped, so each block keeps its lines.
QString driveReport(const System &system, const QStringList &roots);

} // namespace qm
