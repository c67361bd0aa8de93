#pragma once
// The monotonic clock of the system.

#include "shell/elapsed_clock.h"

#include <QElapsedTimer>

namespace qm {

class SteadyClock : public ElapsedClock
{
public:
    SteadyClock() { m_timer.start(); }
    double milliseconds() const override { return double(m_timer.nsecsElapsed()) / 1e6; }

private:
    QElapsedTimer m_timer;
};

} // namespace qm
