#pragma once
// The twenty facts of the system information window, each as the text its
// row shows, read once when the window opens. A fact the system would not
// give shows as unknownFact(), never as a number it is not.
// The drive report is not here: it asks every disk, and waits for the user.

#include <QString>

namespace qm {

class System;

struct SystemFacts
{
    QString operatingSystem;
    QString windowVersion;   // major.minor
    QString userName;
    QString windowsDirectory;
    QString systemDirectory;
    QString tempDirectory;
    QString keyboardType;
    QString functionKeys;
    QString computerName;
    QString numberOfProcessors;
    QString activeProcessors; // the affinity mask as "#" and its decimal value
    QString processorType;
    QString totalRam;         // "<kilobytes> Kb"
    QString freeRam;
    QString ramUsed;          // "<percent> %"
    QString removableDrives;
    QString fixedDrives;
    QString cdRomDrives;
    QString ramDrives;
    QString networkDrives;
};

SystemFacts readSystemFacts(const System &system);

} // namespace qm
