#pragma once
// What an installation holds, below its prefix: the same for
// `cmake --install` and for the Debian package (prefix /usr).

#include <QStringList>

namespace qm::test {

inline const int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

inline QString iconPath(int size)
{
    return QStringLiteral("share/icons/hicolor/%1x%1/apps/quillmark.png").arg(size);
}

inline QStringList installedFiles()
{
    QStringList files = {
        QStringLiteral("bin/quillmark"),
        QStringLiteral("libexec/quillmark/quillmark-wmf-player"),
        QStringLiteral("libexec/quillmark/quillmark-sound.so"),
        QStringLiteral("share/quillmark/Quillmark.html"),
        QStringLiteral("share/applications/org.quillmark.Quillmark.desktop"),
        QStringLiteral("share/metainfo/org.quillmark.Quillmark.metainfo.xml"),
        QStringLiteral("share/man/man1/quillmark.1.gz"),
        QStringLiteral("share/doc/quillmark/copyright"),
        QStringLiteral("share/doc/quillmark/changelog.gz"),
    };
    for (int size : iconSizes)
        files << iconPath(size);
    files.sort();
    return files;
}

} // namespace qm::test
