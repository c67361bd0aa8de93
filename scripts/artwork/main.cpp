// Paints every picture of the program and writes them as PNG files into the
// directory given on the command line (normally src/resources/pictures).

#include "artwork.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// Only the faces of Debian's fonts-dejavu-core, loaded from their files so
// that no other installed font can stand in for them.
const char *const fontFiles[] = {
    "DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSerif.ttf",
    "DejaVuSerif-Bold.ttf", "DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf",
};

bool loadFonts(QTextStream &err)
{
    const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    for (const char *file : fontFiles) {
        const QString path = dir + QLatin1String(file);
        if (QFontDatabase::addApplicationFont(path) < 0) {
            err << "make_artwork: cannot load " << path
                << " (install fonts-dejavu-core)\n";
            return false;
        }
    }
    return true;
}

bool save(const QImage &image, const QString &path, QTextStream &out, QTextStream &err)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Straight alpha in the file; fixed compression so reruns give the same bytes.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(path, "PNG", 9)) {
        err << "make_artwork: cannot write " << path << '\n';
        return false;
    }
    out << path << "  " << image.width() << " x " << image.height() << '\n';
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout), err(stderr);
    if (argc != 2) {
        err << "usage: make_artwork <output directory>\n";
        return 2;
    }
    if (!loadFonts(err))
        return 1;

    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = save(artwork::splash(), dir.filePath("splash.png"), out, err)
              && save(artwork::title(), dir.filePath("title.png"), out, err)
              && save(artwork::banner(false), dir.filePath("banner.png"), out, err)
              && save(artwork::banner(true), dir.filePath("banner_lit.png"), out, err)
              && save(artwork::radical(), dir.filePath("radical.png"), out, err)
              && save(artwork::appIcon(), dir.filePath("app.png"), out, err);
    for (int size : artwork::appIconSizes) {
        if (ok)
            ok = save(artwork::appIcon(size), dir.filePath(QStringLiteral("icon/%1.png").arg(size)), out, err);
    }
    for (int i = 1; ok && i <= 9; ++i)
        ok = save(artwork::toolbarIcon(i), dir.filePath(QStringLiteral("toolbar/%1.png").arg(i)), out, err);
    return ok ? 0 : 1;
}
