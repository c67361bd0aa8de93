#include "platform/posix_file_facts.h"

#include "platform/file_name_codec.h"

#include <QHash>

#include <cstring>
#include <memory>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

// Below this many rows a statx each costs less than reading the directory.
constexpr qsizetype kTypesFromEntriesAtLeast = 64;
constexpr std::size_t kEntryBufferBytes = 64 * 1024;

FileType typeOfMode(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFREG: return FileType::Regular;
    case S_IFDIR: return FileType::Directory;
    case S_IFLNK: return FileType::SymbolicLink;
    default: return FileType::Other;
    }
}

// The type a directory entry reports; Unknown where the file system gives none.
FileType typeOfEntry(unsigned char type)
{
    switch (type) {
    case DT_UNKNOWN: return FileType::Unknown;
    case DT_REG: return FileType::Regular;
    case DT_DIR: return FileType::Directory;
    case DT_LNK: return FileType::SymbolicLink;
    default: return FileType::Other;
    }
}

// The rows [begin, end) one statx each; with skipKnown, not those whose
// facts are all there already.
void statEach(int dirFd, QList<ListedFile> &rows, qsizetype begin, qsizetype end, FileFactSet facts, bool skipKnown)
{
    for (qsizetype i = begin; i < end; ++i) {
        ListedFile &row = rows[i];
        if (skipKnown && row.facts.known == facts)
            continue;
        row.facts = readFileFacts(dirFd, encodeFileName(row.name).constData(), facts).value_or(FileFacts{});
    }
}

// The types of the rows [begin, end) from the directory's entries, as far as
// they give them.
void typesFromEntries(int dirFd, QList<ListedFile> &rows, qsizetype begin, qsizetype end)
{
    QHash<QString, qsizetype> wanted;
    wanted.reserve(end - begin);
    for (qsizetype i = begin; i < end; ++i)
        wanted.insert(rows.at(i).name, i);
    std::unique_ptr<char[]> buffer(new char[kEntryBufferBytes]);
    QString name;
    for (;;) {
        const ssize_t got = ::getdents64(dirFd, buffer.get(), kEntryBufferBytes);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *e = reinterpret_cast<const struct dirent64 *>(buffer.get() + at);
            at += e->d_reclen;
            const FileType type = typeOfEntry(e->d_type);
            if (type == FileType::Unknown)
                continue;
            decodeFileNameInto(name, e->d_name, qsizetype(std::strlen(e->d_name)));
            const auto found = wanted.constFind(name);
            if (found == wanted.cend())
                continue;
            FileFacts &facts = rows[*found].facts;
            facts.type = type;
            facts.known = FileFact::Type;
        }
    }
}

void readRun(QList<ListedFile> &rows, qsizetype begin, qsizetype end, FileFactSet facts)
{
    const bool fromEntries = facts == FileFactSet(FileFact::Type) && end - begin >= kTypesFromEntriesAtLeast;
    // A descriptor that only names the directory is enough for statx.
    const int flags = (fromEntries ? O_RDONLY : O_PATH) | O_DIRECTORY | O_CLOEXEC;
    const int dirFd = ::open(encodeFileName(rows.at(begin).directory).constData(), flags);
    if (dirFd < 0) {
        for (qsizetype i = begin; i < end; ++i)
            rows[i].facts = FileFacts{}; // the directory has gone: no facts
        return;
    }
    if (fromEntries) {
        for (qsizetype i = begin; i < end; ++i)
            rows[i].facts = FileFacts{};
        typesFromEntries(dirFd, rows, begin, end);
    }
    // Those the entries did not give (no type reported, or the name gone).
    statEach(dirFd, rows, begin, end, facts, fromEntries);
    ::close(dirFd);
}

} // namespace

std::optional<FileFacts> readFileFacts(int dirFd, const char *name, FileFactSet facts)
{
    unsigned mask = 0;
    if (facts & FileFact::Size)
        mask |= STATX_SIZE;
    if (facts & FileFact::Modified)
        mask |= STATX_MTIME;
    if (facts & FileFact::Type)
        mask |= STATX_TYPE;
    if (facts & FileFact::Mode)
        mask |= STATX_MODE;
    if (facts & FileFact::Owner)
        mask |= STATX_UID | STATX_GID;
    struct statx st
    {
    };
    if (::statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_SYNC_AS_STAT, mask, &st) != 0)
        return std::nullopt;
    // A file system may leave out what it does not keep; only what it gave is known.
    const unsigned given = st.stx_mask;
    FileFacts out;
    if ((facts & FileFact::Size) && (given & STATX_SIZE)) {
        out.size = qint64(st.stx_size);
        out.known |= FileFact::Size;
    }
    if ((facts & FileFact::Modified) && (given & STATX_MTIME)) {
        out.modified = qint64(st.stx_mtime.tv_sec) * 1000 + st.stx_mtime.tv_nsec / 1000000;
        out.known |= FileFact::Modified;
    }
    if ((facts & FileFact::Type) && (given & STATX_TYPE)) {
        out.type = typeOfMode(st.stx_mode);
        out.known |= FileFact::Type;
    }
    if ((facts & FileFact::Mode) && (given & STATX_MODE)) {
        out.mode = quint16(st.stx_mode & 07777);
        out.known |= FileFact::Mode;
    }
    if ((facts & FileFact::Owner) && (given & (STATX_UID | STATX_GID)) == (STATX_UID | STATX_GID)) {
        out.owner = st.stx_uid;
        out.group = st.stx_gid;
        out.known |= FileFact::Owner;
    }
    return out;
}

void readFileFacts(QList<ListedFile> &rows, FileFactSet facts)
{
    if (!facts)
        return;
    qsizetype begin = 0;
    while (begin < rows.size()) {
        qsizetype end = begin + 1;
        while (end < rows.size() && rows.at(end).directory == rows.at(begin).directory)
            ++end;
        readRun(rows, begin, end, facts);
        begin = end;
    }
}

} // namespace qm
