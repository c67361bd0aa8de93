#pragma once
// A monotonic clock in milliseconds, for durations and time slices: it does
// not jump with the wall clock, nor back at midnight.

namespace qm {

class ElapsedClock
{
public:
    virtual ~ElapsedClock() = default;
    // Milliseconds since some fixed point of this run.
    virtual double milliseconds() const = 0;
};

} // namespace qm
