// picture_corpus FILE...: what the picture loader makes of each file, one
// line each: the file, its content's type by its first bytes, and "shown
// WxH" or "refused" with the stage that refused it (the inspection, or the
// decoder or WMF player after it). scripts/picture-corpus runs it over a
// folder of outside test pictures beside ImageMagick. Not run by CTest.

#include "common/wmf_player_path.h"
#include "platform/picture_format.h"
#include "platform/qt_picture_loader.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <cstdio>

using namespace qm;

namespace {

QString kindOf(const QByteArray &b)
{
    if (b.startsWith("\xFF\xD8\xFF"))
        return QStringLiteral("jpeg");
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return QStringLiteral("gif");
    if (b.startsWith("BM"))
        return QStringLiteral("bmp");
    if (b.startsWith(QByteArray("\0\0\1\0", 4)))
        return QStringLiteral("ico");
    if (b.startsWith(QByteArray("\0\0\2\0", 4)))
        return QStringLiteral("cur");
    if (b.startsWith("\xD7\xCD\xC6\x9A"))
        return QStringLiteral("wmf");
    if (b.startsWith(QByteArray("\1\0\11\0", 4)) || b.startsWith(QByteArray("\2\0\11\0", 4)))
        return QStringLiteral("wmf-bare");
    if (b.startsWith("\x89PNG"))
        return QStringLiteral("png");
    return QStringLiteral("other");
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    // The build tree's player when run from it (QM_BINARY_DIR), else the one beside the tool.
    QtPictureLoader loader(96, 96, qEnvironmentVariableIsSet("QM_BINARY_DIR") ? qm::test::wmfPlayerPath() : QString());
    QTextStream out(stdout);
    for (int i = 1; i < argc; ++i) {
        const QString path = QString::fromLocal8Bit(argv[i]);
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            out << path << "\tunreadable\trefused\tread\n";
            continue;
        }
        const QByteArray bytes = f.readAll();
        const QString kind = kindOf(bytes);
        const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                                 std::size_t(bytes.size()));
        const bool inspected = inspectPicture(data).has_value();
        const PictureLoad load = loader.decode(bytes);
        const auto *image = dynamic_cast<const ImagePicture *>(load.picture.get());
        out << path << '\t' << kind << '\t';
        if (load.error == 0 && image)
            out << "shown\t" << image->image().width() << 'x' << image->image().height() << '\n';
        else
            out << "refused\t" << (kind == QLatin1String("other") ? "type" : inspected ? "decoder" : "inspection") << '\n';
        out.flush();
    }
    return 0;
}
