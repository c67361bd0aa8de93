#pragma once
// The picture loader: JPEG, GIF, BMP, ICO and CUR through QImageReader, WMF
// through libwmf. Every file is inspected first (its magic, its structure,
// its stated size); what fails there, or fails to decode, is an invalid
// picture (481). Natural sizes are HIMETRIC at the screen's DPI.

#include "listing/picture_loader.h"

#include <QByteArray>
#include <QImage>

namespace qm {

// A loaded picture: its pixels for the picture boxes and its natural size.
class ImagePicture : public Picture
{
public:
    ImagePicture(QImage image, int widthHimetric, int heightHimetric)
        : m_image(std::move(image)), m_width(widthHimetric), m_height(heightHimetric)
    {
    }
    int width() const override { return m_width; }
    int height() const override { return m_height; }
    const QImage &image() const { return m_image; }

private:
    QImage m_image;
    int m_width;
    int m_height;
};

class QtPictureLoader : public PictureLoader
{
public:
    // A file larger than this is no picture the preview would show.
    static constexpr qint64 kMaxFileBytes = qint64(320) << 20;

    // dpi 0: the primary screen's logical DPI (96 without a screen).
    explicit QtPictureLoader(double dpiX = 0, double dpiY = 0);

    PictureLoad load(const QString &path) override;
    FileLength fileLength(const QString &path) override;

    // The decoding of bytes already read, for tests and the fuzz target.
    PictureLoad decode(const QByteArray &bytes) const;

private:
    double dpiX() const;
    double dpiY() const;

    double m_dpiX;
    double m_dpiY;
};

} // namespace qm
