#pragma once
// A printer device that the page formatter can draw on with QPainter: the
// real printer adapter is one, a recording fake is not.

class QPainter;
class QPaintDevice;

namespace qm {

class PaintTarget
{
public:
    virtual ~PaintTarget() = default;
    // The painter of the running job, starting the job when none runs;
    // nullptr when the printer cannot print.
    virtual QPainter *painter() = 0;
    // The device that fonts are measured for.
    virtual QPaintDevice *paintDevice() = 0;
    // Device pixels per inch.
    virtual double resolutionX() const = 0;
    virtual double resolutionY() const = 0;
};

} // namespace qm
