#pragma once
// The picture loader: JPEG, GIF, BMP, ICO, CUR (and PNG content in any of
// them) through QImageReader, WMF through the WMF player, a program of its
// own started with QProcess. Every file is inspected first (its magic, its
// structure, its stated size); what fails there, or fails to decode, is an
// invalid picture (481). Natural sizes are HIMETRIC at the screen's DPI.

#include "listing/image_picture.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

class QProcess;
class QTimer;

namespace qm {

class QtPictureLoader : public PictureLoader
{
public:
    // A file larger than this is no picture the preview would show.
    static constexpr qint64 kMaxFileBytes = qint64(320) << 20;
    // Pixels a picture too large to decode whole is decoded to at most.
    static constexpr qint64 kReducedPixels = qint64(4) << 20;

    // dpi 0: the primary screen's logical DPI (96 without a screen). An
    // empty player path: the WMF player beside the program (defaultPlayer()).
    explicit QtPictureLoader(double dpiX = 0, double dpiY = 0, QString playerPath = QString());
    ~QtPictureLoader() override;

    void startLoad(const QString &path, Done done) override;
    void cancelLoad() override;
    FileLength fileLength(const QString &path) override;

    // The same load, waiting for the WMF player: for tests and tools, never
    // the window.
    PictureLoad load(const QString &path);
    PictureLoad decode(const QByteArray &bytes);

    // libexec/quillmark/quillmark-wmf-player below the program's prefix when
    // installed, the program's own directory in the build tree.
    static QString defaultPlayer();
    // The same for a program in dir.
    static QString playerFor(const QString &dir);

private:
    struct WmfJob
    {
        int pixelsX = 0, pixelsY = 0; // 0: the player draws it at the size of what it draws
        int widthHimetric = 0, heightHimetric = 0;
    };
    struct Read
    {
        std::optional<PictureLoad> done; // the result, unless a WMF is to be drawn
        WmfJob wmf;
    };

    double dpiX() const;
    double dpiY() const;
    // The file's bytes, or the error of reading them.
    std::optional<PictureLoad> readFile(const QString &path, QByteArray &bytes) const;
    Read inspectAndDecode(const QByteArray &bytes) const;
    std::unique_ptr<QProcess> startPlayer(const QByteArray &bytes, const WmfJob &job) const;
    PictureLoad playerResult(QProcess &player, const WmfJob &job) const;

    double m_dpiX;
    double m_dpiY;
    QString m_playerPath;
    // The pending WMF: its player and the time it has.
    std::unique_ptr<QProcess> m_player;
    std::unique_ptr<QTimer> m_deadline;
};

} // namespace qm
