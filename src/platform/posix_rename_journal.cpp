#include "platform/posix_rename_journal.h"

#include "platform/errno_numbers.h"
#include "platform/file_name_codec.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QStringBuilder>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm {

namespace {

const char kMagic[] = "quillmark rename journal 1\n";
const char kStatePrefix[] = "state ";
// Every state word has the same length, so that it is changed in place.
const char kRunning[] = "running ";
const char kComplete[] = "complete";
const char kUndone[] = "undone  ";
constexpr qsizetype kStateWordLength = 8;
const char kFileName[] = "last-rename";
const char kTemporaryFileName[] = "last-rename.new";

// FAT keeps times to two seconds: a placeholder made in the run's first
// second may look older than the journal by that much.
constexpr qint64 kClockSlack = 2;

constexpr char kPending = '-';
constexpr char kStarted = '~';
constexpr char kDone = '+';

void appendEncoded(QByteArray &out, const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || u == '%') {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
}

QByteArray decoded(const QByteArray &field)
{
    return field.contains('%') ? QByteArray::fromPercentEncoding(field) : field;
}

bool writeAll(int fd, const QByteArray &data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + written, size_t(data.size() - written));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        written += n;
    }
    return true;
}

struct Identity
{
    quint64 dev = 0;
    quint64 ino = 0;
};

// What is under one name now.
struct Found
{
    bool exists = false;
    Identity id;
    bool emptyRegular = false;
    qint64 changed = 0;  // ctime, seconds
};

Found look(DirectoryCalls &calls, int dirFd, const QByteArray &leaf)
{
    struct stat st {};
    if (dirFd < 0 || calls.lstat(dirFd, leaf.constData(), &st) != 0)
        return {};
    return Found{true, {quint64(st.st_dev), quint64(st.st_ino)}, S_ISREG(st.st_mode) && st.st_size == 0,
                 qint64(st.st_ctim.tv_sec)};
}

// One directory of a run as it was when the run began.
struct Listing
{
    int fd = -1;
    quint64 dev = 0;
    QHash<QByteArray, quint64> inodes;
    // Whether readdir's inode numbers are those lstat gives here (not so on
    // every FUSE file system); where not, each file is looked at alone.
    bool inodesTrusted = false;
    bool listed = false;      // the directory could be read (it may be write-only)

    Identity identityOf(DirectoryCalls &calls, const QByteArray &leaf) const
    {
        if (inodesTrusted) {
            const auto it = inodes.constFind(leaf);
            return it == inodes.cend() ? Identity{} : Identity{dev, it.value()};
        }
        return look(calls, fd, leaf).id;
    }
};

Listing readListing(DirectoryCalls &calls, const QByteArray &path)
{
    Listing l;
    l.fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (l.fd < 0) {
        // Renaming needs no right to read the directory: look file by file.
        l.fd = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        return l;
    }
    struct stat st {};
    if (::fstat(l.fd, &st) == 0)
        l.dev = quint64(st.st_dev);
    const int listFd = ::dup(l.fd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return l;
    }
    while (const dirent *e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            l.inodes.insert(QByteArray(e->d_name), quint64(e->d_ino));
    }
    ::closedir(dir);
    l.listed = true;
    // A few files looked at alone decide whether the numbers can be trusted.
    constexpr int kSamples = 8;
    int sampled = 0;
    bool agree = true;
    for (auto it = l.inodes.cbegin(); it != l.inodes.cend() && sampled < kSamples; ++it, ++sampled) {
        const Found f = look(calls, l.fd, it.key());
        if (!f.exists || f.id.dev != l.dev || f.id.ino != it.value())
            agree = false;
    }
    l.inodesTrusted = agree && sampled > 0;
    return l;
}

bool sameFile(const Found &f, const Identity &id)
{
    return f.exists && f.id.dev == id.dev && f.id.ino == id.ino;
}

} // namespace

struct PosixRenameJournal::Step
{
    int directory = 0;
    Identity id;
    bool targetFree = false;  // the new name was free when the step was planned
    QByteArray from, to;
    char status = kPending;
};

struct PosixRenameJournal::Journal
{
    QByteArray state;
    qint64 time = 0;
    QList<QByteArray> directories;
    QList<Step> steps;
};

PosixRenameJournal::PosixRenameJournal(const QString &directory, DirectoryCalls &calls)
    : m_directory(directory.isEmpty() ? defaultDirectory() : directory), m_calls(calls)
{
}

PosixRenameJournal::~PosixRenameJournal()
{
    unmap();
}

QString PosixRenameJournal::defaultDirectory()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; a relative one is ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillmark");
}

QString PosixRenameJournal::journalPath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(kFileName);
}

void PosixRenameJournal::unmap()
{
    if (m_map)
        ::munmap(m_map, size_t(m_mapSize));
    m_map = nullptr;
    m_mapSize = 0;
    m_statusOffsets.clear();
}

Result<void> PosixRenameJournal::begin(const QList<JournalStep> &steps)
{
    unmap();
    const auto fail = [](const QString &what) {
        const int code = errno;
        return Failure{errorNumberForErrno(code), 0, what + QStringLiteral(": ") + systemErrorText(code)};
    };
    if (!QDir().mkpath(m_directory))
        return fail(m_directory);

    // Every directory once, by index, read in one pass for the names it
    // holds and their inode numbers: a stat of each file would cost the run
    // more than the journal may.
    QHash<QString, int> directoryIndex;
    QList<QByteArray> directories;
    QList<Listing> listings;

    QByteArray text;
    text.reserve(64 + steps.size() * 80);
    text += kMagic;
    text += kStatePrefix;
    const qsizetype stateOffset = text.size();
    text += kRunning;
    text += "\ntime " + QByteArray::number(qint64(std::time(nullptr))) + '\n';

    QByteArray stepLines;
    stepLines.reserve(steps.size() * 80);
    QList<qsizetype> offsets;
    offsets.reserve(steps.size());
    for (const JournalStep &s : steps) {
        auto it = directoryIndex.constFind(s.directory);
        if (it == directoryIndex.cend()) {
            it = directoryIndex.insert(s.directory, int(directories.size()));
            directories.append(encodeFileName(s.directory));
            listings.append(readListing(m_calls, directories.last()));
        }
        const int d = it.value();
        Listing &listing = listings[d];
        const QByteArray from = encodeFileName(s.from);
        const QByteArray to = encodeFileName(s.to);

        // The identity and the name as they were when the run began; what
        // the run's own earlier steps change (a file set aside under a
        // temporary name, a name an earlier step frees) is worked out when
        // the journal is read back, so that the run does not pay for it.
        const Identity id = listing.identityOf(m_calls, from);
        const bool existed = listing.listed ? listing.inodes.contains(to) : look(m_calls, listing.fd, to).exists;
        const bool free = !existed;

        offsets.append(stepLines.size());
        char numbers[80];
        const int length = std::snprintf(numbers, sizeof numbers, "%c %d %llu %llu %c ", kPending, d,
                                         static_cast<unsigned long long>(id.dev),
                                         static_cast<unsigned long long>(id.ino), free ? '1' : '0');
        stepLines.append(numbers, length);
        appendEncoded(stepLines, from);
        stepLines += ' ';
        appendEncoded(stepLines, to);
        stepLines += '\n';
    }
    for (const Listing &l : listings) {
        if (l.fd >= 0)
            ::close(l.fd);
    }
    for (const QByteArray &d : directories) {
        text += "d ";
        appendEncoded(text, d);
        text += '\n';
    }
    const qsizetype stepsStart = text.size();
    text += stepLines;

    const QByteArray dir = encodeFileName(m_directory);
    const int dirFd = ::open(dir.constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (dirFd < 0)
        return fail(m_directory);
    const int fd = ::openat(dirFd, kTemporaryFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ::close(dirFd);
        return fail(journalPath());
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    // The journal is our own file: the new one takes the old one's place whole.
    if (!written || ::renameat(dirFd, kTemporaryFileName, dirFd, kFileName) != 0 || ::fsync(dirFd) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, kTemporaryFileName, 0);
        ::close(dirFd);
        errno = error;
        return fail(journalPath());
    }
    const int mapped = ::openat(dirFd, kFileName, O_RDWR | O_CLOEXEC);
    ::close(dirFd);
    if (mapped < 0)
        return fail(journalPath());
    void *map = ::mmap(nullptr, size_t(text.size()), PROT_READ | PROT_WRITE, MAP_SHARED, mapped, 0);
    ::close(mapped);
    if (map == MAP_FAILED)
        return fail(journalPath());
    m_map = static_cast<char *>(map);
    m_mapSize = text.size();
    m_statusOffsets.reserve(offsets.size() + 1);
    for (const qsizetype o : offsets)
        m_statusOffsets.append(stepsStart + o);
    m_statusOffsets.append(stateOffset);  // the last one is the state word
    return {};
}

void PosixRenameJournal::mark(int k, char status)
{
    // The mapping is the file's page cache: a killed process leaves the mark.
    if (m_map && k >= 0 && k < m_statusOffsets.size() - 1)
        m_map[m_statusOffsets.at(k)] = status;
}

void PosixRenameJournal::started(int k)
{
    mark(k, kStarted);
}

void PosixRenameJournal::done(int k)
{
    mark(k, kDone);
}

void PosixRenameJournal::reverted(int k)
{
    mark(k, kPending);
}

void PosixRenameJournal::finish()
{
    if (!m_map)
        return;
    std::memcpy(m_map + m_statusOffsets.last(), kComplete, kStateWordLength);
    ::msync(m_map, size_t(m_mapSize), MS_ASYNC);
    unmap();
}

std::optional<PosixRenameJournal::Journal> PosixRenameJournal::load() const
{
    QFile file(journalPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    if (!text.startsWith(kMagic))
        return std::nullopt;
    Journal j;
    // Read in place: a batch of 30,000 steps must not cost 200,000 strings.
    const QByteArrayView all(text);
    qsizetype pos = 0;
    while (pos < all.size()) {
        qsizetype end = all.indexOf('\n', pos);
        if (end < 0)
            end = all.size();
        const QByteArrayView line = all.sliced(pos, end - pos);
        pos = end + 1;
        if (line.startsWith(kStatePrefix)) {
            j.state = line.sliced(qstrlen(kStatePrefix)).toByteArray();
        } else if (line.startsWith("time ")) {
            j.time = line.sliced(5).toLongLong();
        } else if (line.startsWith("d ")) {
            j.directories.append(decoded(line.sliced(2).toByteArray()));
        } else if (!line.isEmpty() && (line.front() == kPending || line.front() == kStarted || line.front() == kDone)) {
            QByteArrayView f[7];
            qsizetype at = 0;
            int n = 0;
            for (; n < 7 && at <= line.size(); ++n) {
                qsizetype space = line.indexOf(' ', at);
                if (space < 0 || n == 6)
                    space = line.size();
                f[n] = line.sliced(at, space - at);
                at = space + 1;
            }
            if (n != 7 || f[6].contains(' '))
                return std::nullopt;
            Step s;
            s.status = line.front();
            s.directory = f[1].toInt();
            s.id = {f[2].toULongLong(), f[3].toULongLong()};
            s.targetFree = f[4] == "1";
            s.from = decoded(f[5].toByteArray());
            s.to = decoded(f[6].toByteArray());
            if (s.directory < 0 || s.directory >= j.directories.size())
                return std::nullopt;
            j.steps.append(std::move(s));
        }
    }
    resolveThroughThePlan(j);
    return j;
}

void PosixRenameJournal::resolveThroughThePlan(Journal &j)
{
    // A step that moves a file an earlier step moved (off a temporary name)
    // takes that file's identity; a name an earlier step moved away was free
    // for the step that takes it. Only such plans need the maps.
    const bool needed = std::any_of(j.steps.cbegin(), j.steps.cend(), [](const Step &s) {
        return !s.targetFree || (s.id.dev == 0 && s.id.ino == 0);
    });
    if (!needed)
        return;
    QHash<QPair<int, QByteArray>, qsizetype> lastTo;
    QSet<QPair<int, QByteArray>> movedAway;
    for (qsizetype k = 0; k < j.steps.size(); ++k) {
        Step &s = j.steps[k];
        if (s.id.dev == 0 && s.id.ino == 0) {
            if (const auto it = lastTo.constFind({s.directory, s.from}); it != lastTo.cend())
                s.id = j.steps.at(it.value()).id;
        }
        if (!s.targetFree && movedAway.contains({s.directory, s.to}))
            s.targetFree = true;
        movedAway.insert({s.directory, s.from});
        lastTo.insert({s.directory, s.to}, k);
    }
}

void PosixRenameJournal::setStateWord(const char *word)
{
    const QByteArray path = encodeFileName(journalPath());
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    const off_t offset = off_t(qstrlen(kMagic) + qstrlen(kStatePrefix));
    if (::pwrite(fd, word, kStateWordLength, offset) == kStateWordLength)
        ::fsync(fd);
    ::close(fd);
}

std::optional<LastBatchState> PosixRenameJournal::state()
{
    const std::optional<Journal> j = load();
    if (!j || j->state == kUndone)
        return std::nullopt;
    LastBatchState s;
    s.unfinished = j->state == kRunning;
    s.steps = int(j->steps.size());
    for (const Step &step : j->steps)
        s.done += step.status == kDone ? 1 : 0;
    return s;
}

UndoReport PosixRenameJournal::undo()
{
    unmap();
    UndoReport report;
    const std::optional<Journal> j = load();
    if (!j || j->state == kUndone)
        return report;

    // Each directory read once: a finished step is then checked by the
    // inode number the listing gives instead of a stat of every file.
    QList<Listing> listings;
    QList<int> fds;
    for (const QByteArray &d : j->directories) {
        listings.append(readListing(m_calls, d));
        fds.append(listings.last().fd);
    }
    PosixFileRenamer renamer(m_calls);
    renamer.beginBatch();
    // Each directory decoded once; a leaf alone cannot hold a separator.
    QStringList directoryNames;
    for (const QByteArray &d : j->directories)
        directoryNames.append(decodeFileName(d) + QLatin1Char('/'));
    const auto pathOf = [&](const Step &s, const QByteArray &leaf) {
        return directoryNames.at(s.directory) + decodeFileName(leaf);
    };

    for (qsizetype k = j->steps.size() - 1; k >= 0; --k) {
        const Step &s = j->steps.at(k);
        if (s.from == s.to)
            continue;
        const int fd = fds.at(s.directory);
        Listing &listing = listings[s.directory];
        // The listing may be stale for names this undo has changed, but only
        // in one way that matters: a name it shows under our file's inode
        // still holds that file, since no step of a plan has a target that
        // another step also takes; and the rename back never replaces.
        if (s.status == kDone && listing.inodesTrusted) {
            const auto it = listing.inodes.constFind(s.to);
            if (it != listing.inodes.cend() && listing.dev == s.id.dev && it.value() == s.id.ino) {
                if (const auto failed = renamer.rename(pathOf(s, s.to), pathOf(s, s.from))) {
                    report.notUndone.append({decodeFileName(s.to), decodeFileName(s.from),
                                             failed->number == err::FileExists ? UndoFailure::OldNameTaken
                                                                               : UndoFailure::RenameFailed,
                                             failed->number == err::FileExists ? QString() : failed->text()});
                } else {
                    ++report.renamedBack;
                }
                continue;
            }
        }
        // A name the listing does not show with our file, or a step not
        // marked done: look at the disk itself.
        const auto notUndone = [&](UndoFailure why, const QString &detail = QString()) {
            report.notUndone.append({decodeFileName(s.to), decodeFileName(s.from), why, detail});
        };
        // A finished step needs one look: the rename back never replaces, so
        // a taken old name shows as its failure.
        const Found at = look(m_calls, fd, s.to);
        const bool atIsOurs = sameFile(at, s.id);
        const Found was = atIsOurs && s.status == kDone ? Found{} : look(m_calls, fd, s.from);
        if (atIsOurs && sameFile(was, s.id)) {
            // The link fallback was stopped between its two calls: the new
            // name is the run's own second link to the file.
            if (m_calls.unlink(fd, s.to.constData(), false) == 0)
                ++report.cleanedUp;
            continue;
        }
        if (atIsOurs) {
            if (const auto failed = renamer.rename(pathOf(s, s.to), pathOf(s, s.from))) {
                if (failed->number == err::FileExists)
                    notUndone(UndoFailure::OldNameTaken);
                else
                    notUndone(UndoFailure::RenameFailed, failed->text());
            } else {
                ++report.renamedBack;
            }
            continue;
        }
        if (sameFile(was, s.id)) {
            // The placeholder fallback was stopped before its rename.
            if (s.status == kStarted && s.targetFree && at.exists && at.emptyRegular
                && at.changed >= j->time - kClockSlack && m_calls.unlink(fd, s.to.constData(), false) == 0)
                ++report.cleanedUp;
            continue;
        }
        if (s.status == kDone)
            notUndone(at.exists ? UndoFailure::OtherFileThere : UndoFailure::FileGone);
    }
    renamer.endBatch();
    for (const int fd : fds) {
        if (fd >= 0)
            ::close(fd);
    }
    setStateWord(kUndone);
    return report;
}

UndoReport PosixRenameJournal::keep()
{
    unmap();
    UndoReport report;
    const std::optional<Journal> j = load();
    if (!j || j->state == kUndone)
        return report;

    QList<int> fds;
    for (const QByteArray &d : j->directories)
        fds.append(::open(d.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    // Names that a step of the run made for a later step to take away again.
    QHash<QPair<int, QByteArray>, qsizetype> madeBy;
    for (qsizetype k = 0; k < j->steps.size(); ++k)
        madeBy.insert({j->steps.at(k).directory, j->steps.at(k).to}, k);
    PosixFileRenamer renamer(m_calls);
    renamer.beginBatch();
    // Each directory decoded once; a leaf alone cannot hold a separator.
    QStringList directoryNames;
    for (const QByteArray &d : j->directories)
        directoryNames.append(decodeFileName(d) + QLatin1Char('/'));
    const auto pathOf = [&](const Step &s, const QByteArray &leaf) {
        return directoryNames.at(s.directory) + decodeFileName(leaf);
    };

    // What a step left half done goes first: the second link of the link
    // fallback, the placeholder of the reservation.
    for (qsizetype k = j->steps.size() - 1; k >= 0; --k) {
        const Step &s = j->steps.at(k);
        if (s.from == s.to || s.status == kDone)
            continue;
        const int fd = fds.at(s.directory);
        const Found at = look(m_calls, fd, s.to);
        const Found was = look(m_calls, fd, s.from);
        if (sameFile(at, s.id) && sameFile(was, s.id)) {
            if (m_calls.unlink(fd, s.to.constData(), false) == 0)
                ++report.cleanedUp;
        } else if (sameFile(was, s.id) && s.status == kStarted && s.targetFree && at.exists && at.emptyRegular
                   && at.changed >= j->time - kClockSlack && m_calls.unlink(fd, s.to.constData(), false) == 0) {
            ++report.cleanedUp;
        }
    }
    // A file set aside under a temporary name is never left there: the rest
    // of its cycle is done, each step only onto the name the step before
    // freed (and never replacing).
    for (qsizetype k = 0; k < j->steps.size(); ++k) {
        const Step &s = j->steps.at(k);
        const auto made = madeBy.constFind({s.directory, s.from});
        if (made == madeBy.cend() || made.value() >= k || !sameFile(look(m_calls, fds.at(s.directory), s.from), s.id))
            continue;
        for (qsizetype q = made.value() + 1; q <= k; ++q) {
            const Step &t = j->steps.at(q);
            if (t.from != t.to && sameFile(look(m_calls, fds.at(t.directory), t.from), t.id)
                && !renamer.rename(pathOf(t, t.from), pathOf(t, t.to)))
                ++report.renamedBack;
        }
        if (sameFile(look(m_calls, fds.at(s.directory), s.from), s.id))
            report.notUndone.append({decodeFileName(s.from), decodeFileName(s.to), UndoFailure::AsideNamesTaken, {}});
    }
    renamer.endBatch();
    for (const int fd : fds) {
        if (fd >= 0)
            ::close(fd);
    }
    setStateWord(kComplete);
    return report;
}

} // namespace qm
