#pragma once
// A printer the print preview can lay its pages out for: the recording
// printer's paper, measured on a picture of its resolution, in a font of
// the test machine. It prints nothing itself: the preview paints its own
// pictures of the pages.

#include "common/fake_print_ports.h"
#include "printing/paint_target.h"

#include <QFont>
#include <QImage>

#include <cmath>

namespace qm::test {

class MeasuringPrinter : public RecordingPrinter, public PaintTarget
{
public:
    MeasuringPrinter() : m_measure(1, 1, QImage::Format_RGB32)
    {
        m_measure.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        m_measure.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    }
    QPainter *painter() override { return nullptr; }
    QPaintDevice *paintDevice() override { return &m_measure; }
    double resolutionX() const override { return dpi; }
    double resolutionY() const override { return dpi; }
    QFont lineFont() const override { return QFont(QStringLiteral("DejaVu Sans"), 10); }

private:
    QImage m_measure;
};

} // namespace qm::test
