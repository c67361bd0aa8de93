#pragma once
// Keeps the program to one running copy per user.

namespace qm {

class InstanceGuard
{
public:
    virtual ~InstanceGuard() = default;
    // True when an earlier copy of the program is running. Otherwise this copy
    // becomes the one that later copies find, and the answer is false.
    virtual bool earlierInstanceRunning() = 0;
    // Asks the earlier copy to bring its window to the front and waits until
    // it has done so; false when it did not answer.
    virtual bool activateEarlierInstance() = 0;
};

} // namespace qm
