#pragma once
// The application-wide mouse pointer: busy operations show the hourglass and
// afterwards go back to the saved pointer shape.

namespace qm {

class MousePointer
{
public:
    virtual ~MousePointer() = default;
    // Records the current shape as the saved mouse pointer.
    virtual void saveCurrent() = 0;
    // The hourglass for the whole application until restore().
    virtual void setWait() = 0;
    // Back to the saved mouse pointer.
    virtual void restore() = 0;
};

} // namespace qm
