#pragma once
// Two pictures compared as the eye sees them. A semi-transparent pixel that
// went through a premultiplied-alpha round trip may come back 1 off in a
// colour channel, and which CPU path Qt's pixel conversion takes decides
// whether it does: such pixels may differ by 1 per channel, opaque and fully
// transparent ones (and every alpha value) must be equal.

#include <QImage>
#include <QString>

#include <cstdlib>

namespace qm::test {

// Empty when both match; otherwise where and how they first differ.
inline QString imageDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ: %1x%2 against %3x%4")
            .arg(a.width()).arg(a.height()).arg(b.width()).arg(b.height());
    const QImage left = a.convertToFormat(QImage::Format_ARGB32);
    const QImage right = b.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            if (p == q)
                continue;
            const bool alphaEqual = qAlpha(p) == qAlpha(q);
            const bool translucent = qAlpha(p) < 255;
            const bool within = std::abs(qRed(p) - qRed(q)) <= 1 && std::abs(qGreen(p) - qGreen(q)) <= 1
                                && std::abs(qBlue(p) - qBlue(q)) <= 1;
            // Fully transparent pixels carry no colour to compare.
            if (alphaEqual && (qAlpha(p) == 0 || (translucent && within)))
                continue;
            return QStringLiteral("(%1,%2): %3,%4,%5,%6 against %7,%8,%9,%10")
                .arg(x).arg(y)
                .arg(qRed(p)).arg(qGreen(p)).arg(qBlue(p)).arg(qAlpha(p))
                .arg(qRed(q)).arg(qGreen(q)).arg(qBlue(q)).arg(qAlpha(q));
        }
    }
    return {};
}

} // namespace qm::test

// Fails the test with the first difference.
#define QM_COMPARE_IMAGES(a, b)                                                       \
    do {                                                                              \
        const QString qmImageDifference = qm::test::imageDifference((a), (b));        \
        QVERIFY2(qmImageDifference.isEmpty(), qPrintable(qmImageDifference));         \
    } while (false)
