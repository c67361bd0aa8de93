#pragma once
// How much more memory this process may take, asked before a large load or
// insertion and between its steps. Qt's text storage does not report an
// allocation that fails (it writes through the null pointer it got), so a
// load that runs out of memory must be stopped before the step that would
// need it, never caught after.

#include <QtGlobal>

#include <optional>

namespace qm {

class MemoryHeadroom
{
public:
    virtual ~MemoryHeadroom() = default;
    // The bytes the process may still allocate before something refuses
    // (its address-space limit, its control group, the system's free
    // memory: the least of them), or nothing when none can be told.
    virtual std::optional<qint64> headroom() const = 0;
};

} // namespace qm
