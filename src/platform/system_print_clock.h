#pragma once
// The clock of the print header: now, in the system locale's time format and
// short date format.

#include "printing/print_ports.h"

namespace qm {

class SystemPrintClock : public PrintClock
{
public:
    QString timeText() const override;
    QString dateText() const override;
};

} // namespace qm
