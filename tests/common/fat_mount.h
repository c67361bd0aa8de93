#pragma once
// A FAT file system of its own for a test, made by mkfs.fat in an image file
// and mounted through FUSE (fusefat), so that names that ignore case,
// short names and a file system without hard links or the no-replace
// rename are met for real. Unmounted when it goes. Where the machine lacks
// the tools or /dev/fuse, mounted() is false and why() says what is missing,
// for the test to skip on.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <unistd.h>

namespace qm::test {

class FatMount
{
public:
    FatMount()
    {
        const QString fusefat = QStandardPaths::findExecutable(QStringLiteral("fusefat"));
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.fat"), {"/sbin", "/usr/sbin"});
        m_unmount = QStandardPaths::findExecutable(QStringLiteral("fusermount"));
        if (fusefat.isEmpty() || mkfs.isEmpty() || m_unmount.isEmpty() || ::access("/dev/fuse", R_OK | W_OK) != 0) {
            m_why = QStringLiteral("no fusefat, mkfs.fat, fusermount or /dev/fuse here");
            return;
        }
        const QString image = m_tmp.filePath(QStringLiteral("fat.img"));
        m_path = m_tmp.filePath(QStringLiteral("mnt"));
        QFile img(image);
        if (!m_tmp.isValid() || !QDir().mkpath(m_path) || !img.open(QIODevice::WriteOnly) || !img.resize(4 << 20)) {
            m_why = QStringLiteral("cannot make the image of the FAT file system");
            return;
        }
        img.close();
        if (quietly(mkfs, {image}) != 0 || quietly(fusefat, {"-o", "rw+", image, m_path}) != 0) {
            m_why = QStringLiteral("fusefat cannot mount here");
            return;
        }
        m_mounted = true;
    }
    ~FatMount()
    {
        if (m_mounted)
            quietly(m_unmount, {"-u", m_path});
    }
    FatMount(const FatMount &) = delete;
    FatMount &operator=(const FatMount &) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // The mount point.
    QString path() const { return m_path; }

private:
    // The tool's exit code, its talk thrown away; -1 when it did not end.
    static int quietly(const QString &tool, const QStringList &arguments)
    {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(tool, arguments);
        if (!p.waitForFinished(30000))
            return -1;
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }

    QTemporaryDir m_tmp;
    QString m_path;
    QString m_unmount;
    QString m_why;
    bool m_mounted = false;
};

} // namespace qm::test
