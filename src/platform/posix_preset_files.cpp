/*
 * Keeps presets as plain files in one folder, whose path is the only state. Listing and removing
 * call the system directly, while reading and writing go through PosixDocumentFiles. Only write()
 * creates the folder, so listing before the first write finds none and answers with an empty list.
 * A new preset is also passed to PosixFileRenamer, which refuses a name already taken.
 */
#include "platform/posix_preset_files.h"

#include "platform/errno_numbers.h"
#include "platform/file_name_codec.h"
#include "platform/posix_document_files.h"
#include "platform/posix_file_renamer.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QRandomGenerator>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

Failure systemFailure(int code, const QString &what)
{
    return Failure{errorNumberForErrno(code), 0, what + QStringLiteral(": ") + systemErrorText(code)};
}

// The folder and those above it, each made where it is missing.
Result<void> makeFolder(const QString &directory)
{
    const QByteArray path = encodeFileName(directory);
    // The search starts at 1 to step over the leading slash. "/a/b" is made as "/a", then, with no
    // slash left, as the whole path, which ends the loop.
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        // EEXIST is the usual case for the upper folders. It is also what mkdir reports when a
        // plain file has the name, so the type is checked after the loop.
        if (::mkdir(part.constData(), 0700) != 0 && errno != EEXIST)
            return systemFailure(errno, decodeFileName(part));
        if (slash < 0)
            break;
    }
    struct stat st
    {
    };
    // stat follows symbolic links, so a link that leads to a folder is accepted.
    if (::stat(path.constData(), &st) != 0)
        return systemFailure(errno, directory);
    if (!S_ISDIR(st.st_mode))
        return systemFailure(ENOTDIR, directory);
    return {};
}

} // namespace

PosixPresetFiles::PosixPresetFiles(const QString &directory)
    : m_directory(directory.isEmpty() ? defaultDirectory() : directory)
{}

QString PosixPresetFiles::defaultDirectory()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/quillmark/rename-presets");
}

QString PosixPresetFiles::pathOf(const QString &fileName) const
{
    return m_directory + QLatin1Char('/') + fileName;
}

Result<QStringList> PosixPresetFiles::fileNames()
{
    const QByteArray path = encodeFileName(m_directory);
    DIR *dir = ::opendir(path.constData());
    if (!dir) {
        // A folder not made yet means no presets, not a failure.
        if (errno == ENOENT)
            return QStringList();
        return systemFailure(errno, m_directory);
    }
    QStringList names;
    const int fd = ::dirfd(dir);
    while (const dirent *e = ::readdir(dir)) {
        unsigned char type = e->d_type;
        // Some file systems leave the type out of the entry, and the file is then asked itself.
        // Links are not followed, so a symbolic link is left out here just as one reported as
        // DT_LNK is; an entry gone in the meantime is left out too.
        if (type == DT_UNKNOWN) {
            struct stat st
            {
            };
            if (::fstatat(fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
                type = DT_REG;
        }
        if (type == DT_REG)
            names.append(decodeFileName(e->d_name));
    }
    ::closedir(dir);
    return names;
}

Result<QByteArray> PosixPresetFiles::read(const QString &fileName, qint64 maxBytes)
{
    PosixDocumentFiles files;
    Result<std::unique_ptr<QFileDevice>> file = files.openForReading(pathOf(fileName), maxBytes);
    if (!file)
        return file.error();
    const QByteArray bytes = (*file)->readAll();
    // readAll() returns whatever it got even when it fails, so only the device's error tells a
    // broken read from a short or empty file.
    if ((*file)->error() != QFileDevice::NoError)
        return Failure{err::PathFileAccess, 0, pathOf(fileName) + QStringLiteral(": ") + (*file)->errorString()};
    return bytes;
}

Result<void> PosixPresetFiles::write(const QString &fileName, const QByteArray &bytes, bool replace)
{
    if (const Result<void> made = makeFolder(m_directory); !made)
        return made;
    PosixDocumentFiles files;
    if (replace)
        return files.writeAtomically(pathOf(fileName), bytes);

    // A new preset: whole under a name of its own first, then renamed to
    // its name by the rename that never replaces.
    const QString temporary
        = QStringLiteral(".%1.%2.new").arg(fileName).arg(QRandomGenerator::global()->generate64(), 0, 36);
    // The temporary file lies in the preset folder because the renamer works within one directory.
    if (const Result<void> written = files.writeAtomically(pathOf(temporary), bytes); !written)
        return written;
    PosixFileRenamer renamer;
    const Result<void> renamed = renamer.rename(m_directory, temporary, fileName);
    // When the name is taken, or the rename fails otherwise, the temporary file is removed again.
    // The caller still gets the rename's own failure; the result of the unlink is ignored.
    if (!renamed)
        ::unlink(encodeFileName(pathOf(temporary)).constData());
    return renamed;
}

Result<void> PosixPresetFiles::remove(const QString &fileName)
{
    // A file that is already gone counts as a failure, not as removed.
    if (::unlink(encodeFileName(pathOf(fileName)).constData()) != 0)
        return systemFailure(errno, pathOf(fileName));
    return {};
}

} // namespace qm
