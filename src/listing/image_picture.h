#pragma once
// A picture as picture view shows it: its pixels for the picture boxes and
// its natural size. The picture loader makes these; the window draws them.

#include "listing/picture_loader.h"

#include <QImage>

namespace qm {

// A picture too large to decode whole is decoded smaller: reduced() says so,
// and the boxes then scale it to the natural size.
class ImagePicture : public Picture
{
public:
    ImagePicture(QImage image, int widthHimetric, int heightHimetric, bool reduced = false)
        : m_image(std::move(image)), m_width(widthHimetric), m_height(heightHimetric), m_reduced(reduced)
    {
    }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    const QImage &image() const { return m_image; }
    bool reduced() const { return m_reduced; }

private:
    QImage m_image;
    int m_width;
    int m_height;
    bool m_reduced;
};

} // namespace qm
