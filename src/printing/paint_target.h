#pragma once
// A printer device that the page formatter can draw on with QPainter: the
// real printer adapter is one, a recording fake is not.

#include <QFont>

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
    // The font the device prints its lines of text in (the header's).
    virtual QFont lineFont() const = 0;
    // Whether text reaches the device as glyphs to write down (a PDF), not
    // as pixels drawn from the font here: only then may its paragraphs be
    // laid out on another thread, whose fonts are then read but never
    // rendered on this one.
    virtual bool writesGlyphs() const { return false; }
};

} // namespace qm
