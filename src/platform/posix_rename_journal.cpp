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

void appendStepLine(QByteArray &lines, int directory, const Identity &id, bool targetFree, const QByteArray &from,
                    const QByteArray &to)
{
    char numbers[80];
    const int length = std::snprintf(numbers, sizeof numbers, "%c %d %llu %llu %c ", kPending, directory,
                                     static_cast<unsigned long long>(id.dev),
                                     static_cast<unsigned long long>(id.ino), targetFree ? '1' : '0');
    lines.append(numbers, length);
    appendEncoded(lines, from);
    lines += ' ';
    appendEncoded(lines, to);
    lines += '\n';
}

// A line per step, at offsets in lines: its status, its directory's index,
// the file's identity, whether the new name was free, and the two names.
// Every directory once, by index, read in one pass for the names it holds
// and their inode numbers: a stat of each file would cost the run more than
// the journal may.
QByteArray stepLinesOf(DirectoryCalls &calls, const QList<JournalStep> &steps, QList<QByteArray> &directories,
                       QList<qsizetype> &offsets)
{
    QHash<QString, int> directoryIndex;
    QList<Listing> listings;
    QByteArray lines;
    lines.reserve(steps.size() * 80);
    offsets.reserve(steps.size());
    for (const JournalStep &s : steps) {
        auto it = directoryIndex.constFind(s.directory);
        if (it == directoryIndex.cend()) {
            it = directoryIndex.insert(s.directory, int(directories.size()));
            directories.append(encodeFileName(s.directory));
            listings.append(readListing(calls, directories.last()));
        }
        const int d = it.value();
        const Listing &listing = listings.at(d);
        const QByteArray from = encodeFileName(s.from);
        const QByteArray to = encodeFileName(s.to);

        // The identity and the name as they were when the run began; what
        // the run's own earlier steps change (a file set aside under a
        // temporary name, a name an earlier step frees) is worked out when
        // the journal is read back, so that the run does not pay for it.
        const Identity id = listing.identityOf(calls, from);
        const bool existed = listing.listed ? listing.inodes.contains(to) : look(calls, listing.fd, to).exists;
        offsets.append(lines.size());
        appendStepLine(lines, d, id, !existed, from, to);
    }
    for (const Listing &l : listings) {
        if (l.fd >= 0)
            ::close(l.fd);
    }
    return lines;
}

// The journal as begin() writes it, and where its marks are.
struct JournalText
{
    QByteArray text;
    qsizetype stateOffset = 0;      // of the state word
    qsizetype stepsStart = 0;       // of the first step line
    QList<qsizetype> stepOffsets;   // of each step's status, from stepsStart
};

JournalText journalText(DirectoryCalls &calls, const QList<JournalStep> &steps)
{
    JournalText j;
    j.text.reserve(64 + steps.size() * 80);
    j.text += kMagic;
    j.text += kStatePrefix;
    j.stateOffset = j.text.size();
    j.text += kRunning;
    j.text += "\ntime " + QByteArray::number(qint64(std::time(nullptr))) + '\n';
    QList<QByteArray> directories;
    const QByteArray stepLines = stepLinesOf(calls, steps, directories, j.stepOffsets);
    for (const QByteArray &d : directories) {
        j.text += "d ";
        appendEncoded(j.text, d);
        j.text += '\n';
    }
    j.stepsStart = j.text.size();
    j.text += stepLines;
    return j;
}

// The journal is our own file: the new one, flushed, takes the old one's
// place whole. Returns the journal opened for its mapping, or -1 with errno
// set; dirFd is closed either way.
int replaceJournalFile(int dirFd, const QByteArray &text)
{
    const int fd = ::openat(dirFd, kTemporaryFileName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        ::close(dirFd);
        return -1;
    }
    const bool written = writeAll(fd, text) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written || ::renameat(dirFd, kTemporaryFileName, dirFd, kFileName) != 0 || ::fsync(dirFd) != 0) {
        const int error = errno;
        ::unlinkat(dirFd, kTemporaryFileName, 0);
        ::close(dirFd);
        errno = error;
        return -1;
    }
    const int mapped = ::openat(dirFd, kFileName, O_RDWR | O_CLOEXEC);
    ::close(dirFd);
    return mapped;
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

    const JournalText journal = journalText(m_calls, steps);

    const QByteArray dir = encodeFileName(m_directory);
    const int dirFd = ::open(dir.constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC);
    if (dirFd < 0)
        return fail(m_directory);
    const int mapped = replaceJournalFile(dirFd, journal.text);
    if (mapped < 0)
        return fail(journalPath());
    void *map = ::mmap(nullptr, size_t(journal.text.size()), PROT_READ | PROT_WRITE, MAP_SHARED, mapped, 0);
    ::close(mapped);
    if (map == MAP_FAILED)
        return fail(journalPath());
    m_map = static_cast<char *>(map);
    m_mapSize = journal.text.size();
    m_statusOffsets.reserve(journal.stepOffsets.size() + 1);
    for (const qsizetype o : journal.stepOffsets)
        m_statusOffsets.append(journal.stepsStart + o);
    m_statusOffsets.append(journal.stateOffset);  // the last one is the state word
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
    if (s.unfinished) {
        s.done = doneOnDisk(*j);
    } else {
        for (const Step &step : j->steps)
            s.done += step.status == kDone ? 1 : 0;
    }
    return s;
}

int PosixRenameJournal::doneOnDisk(const Journal &j) const
{
    // The marks cannot say it for the step the run was killed in, between
    // its rename and its mark: the disk does. A file's steps are followed as
    // one chain (a file set aside under a temporary name, then on to its new
    // name), and the file is looked for from the last of its names back.
    const qsizetype count = j.steps.size();
    QList<qsizetype> next(count, -1);
    QList<bool> chainStart(count, true);
    QHash<QPair<int, QByteArray>, qsizetype> madeBy;
    for (qsizetype k = 0; k < count; ++k) {
        const Step &s = j.steps.at(k);
        if (const auto it = madeBy.constFind({s.directory, s.from}); it != madeBy.cend()) {
            next[it.value()] = k;
            chainStart[k] = false;
        }
        madeBy.insert({s.directory, s.to}, k);
    }
    QList<int> fds;
    for (const QByteArray &d : j.directories)
        fds.append(::open(d.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    const auto isAt = [&](const Step &s, const QByteArray &leaf, const Identity &id) {
        return sameFile(look(m_calls, fds.at(s.directory), leaf), id);
    };

    int done = 0;
    QList<qsizetype> chain;
    for (qsizetype k = 0; k < count; ++k) {
        if (!chainStart.at(k))
            continue;
        chain.clear();
        for (qsizetype q = k; q >= 0; q = next.at(q))
            chain.append(q);
        const Step &first = j.steps.at(k);
        const bool known = first.from != first.to && (first.id.dev != 0 || first.id.ino != 0);
        qsizetype reached = -1; // chain steps done; -1: the disk cannot tell
        if (known && isAt(first, first.from, first.id)) {
            // Still (or also, a link made and its old name not yet gone) there.
            reached = 0;
        } else if (known) {
            for (qsizetype m = chain.size() - 1; m >= 0 && reached < 0; --m) {
                const Step &s = j.steps.at(chain.at(m));
                // Under both names: this step's link is made, its old name not yet gone.
                if (isAt(s, s.to, first.id))
                    reached = isAt(s, s.from, first.id) ? m : m + 1;
            }
        }
        if (reached >= 0) {
            done += int(reached);
        } else {
            for (const qsizetype q : std::as_const(chain))
                done += j.steps.at(q).status == kDone ? 1 : 0;
        }
    }
    for (const int fd : std::as_const(fds)) {
        if (fd >= 0)
            ::close(fd);
    }
    return done;
}

// What undo() and keep() share: a descriptor of each directory of the run
// (-1 where it cannot be opened), the directories' names decoded once, a
// renamer in one batch, and the looks at the disk both make.
class PosixRenameJournal::Replay
{
public:
    // openDirectory: the descriptor for a directory's encoded path.
    template <typename Open>
    Replay(DirectoryCalls &calls, const Journal &journal, Open openDirectory)
        : m_calls(calls), m_journal(journal), m_renamer(calls)
    {
        for (const QByteArray &d : journal.directories)
            m_fds.append(openDirectory(d));
        m_renamer.beginBatch();
        for (const QByteArray &d : journal.directories)
            m_names.append(decodeFileName(d));
    }
    ~Replay() { end(); }
    Replay(const Replay &) = delete;
    Replay &operator=(const Replay &) = delete;

    // Ends the batch and closes the directories.
    void end()
    {
        m_renamer.endBatch();
        for (const int fd : std::as_const(m_fds)) {
            if (fd >= 0)
                ::close(fd);
        }
        m_fds.clear();
    }

    int fd(const Step &s) const { return m_fds.at(s.directory); }
    Found look(const Step &s, const QByteArray &leaf) const { return qm::look(m_calls, fd(s), leaf); }
    Result<void> rename(const Step &s, const QByteArray &fromLeaf, const QByteArray &toLeaf)
    {
        return m_renamer.rename(m_names.at(s.directory), decodeFileName(fromLeaf), decodeFileName(toLeaf));
    }
    // Removes the step's new name, a second link or a placeholder the run made.
    bool removeNewName(const Step &s) { return m_calls.unlink(fd(s), s.to.constData(), false) == 0; }
    // Whether at, under the step's new name, is the placeholder the step
    // reserved and did not rename over: empty, and no older than the run.
    bool isPlaceholder(const Step &s, const Found &at) const
    {
        return s.status == kStarted && s.targetFree && at.exists && at.emptyRegular
            && at.changed >= m_journal.time - kClockSlack;
    }

    // undo(), one step: by the listing where it shows the file under its
    // new name (false where it does not), else by looking at the disk.
    bool undoByListing(const Listing &listing, const Step &s, UndoReport &report);
    void undoByLooking(const Step &s, UndoReport &report);
    void renameBack(const Step &s, UndoReport &report);
    // keep(): the rest of every cycle whose file stayed set aside.
    void finishCyclesSetAside(UndoReport &report);

private:
    DirectoryCalls &m_calls;
    const Journal &m_journal;
    PosixFileRenamer m_renamer;
    QList<int> m_fds;
    QStringList m_names;
};

std::optional<PosixRenameJournal::Journal> PosixRenameJournal::journalToReplay()
{
    unmap();
    std::optional<Journal> j = load();
    if (!j || j->state == kUndone)
        return std::nullopt;
    return j;
}

UndoReport PosixRenameJournal::undo()
{
    UndoReport report;
    const std::optional<Journal> j = journalToReplay();
    if (!j)
        return report;

    // Each directory read once: a finished step is then checked by the
    // inode number the listing gives instead of a stat of every file.
    QList<Listing> listings;
    Replay replay(m_calls, *j, [&](const QByteArray &d) {
        listings.append(readListing(m_calls, d));
        return listings.last().fd;
    });
    for (qsizetype k = j->steps.size() - 1; k >= 0; --k) {
        const Step &s = j->steps.at(k);
        if (s.from == s.to)
            continue;
        if (!replay.undoByListing(listings.at(s.directory), s, report))
            replay.undoByLooking(s, report);
    }
    replay.end();
    setStateWord(kUndone);
    return report;
}

void PosixRenameJournal::Replay::renameBack(const Step &s, UndoReport &report)
{
    const Result<void> back = rename(s, s.to, s.from);
    if (back) {
        ++report.renamedBack;
    } else if (back.failedWith(err::FileExists)) {
        // The rename back never replaces: a taken old name shows as its failure.
        report.notUndone.append({decodeFileName(s.to), decodeFileName(s.from), UndoFailure::OldNameTaken, {}});
    } else {
        report.notUndone.append(
            {decodeFileName(s.to), decodeFileName(s.from), UndoFailure::RenameFailed, back.error().text()});
    }
}

bool PosixRenameJournal::Replay::undoByListing(const Listing &listing, const Step &s, UndoReport &report)
{
    // The listing may be stale for names this undo has changed, but only
    // in one way that matters: a name it shows under our file's inode
    // still holds that file, since no step of a plan has a target that
    // another step also takes; and the rename back never replaces.
    if (s.status != kDone || !listing.inodesTrusted)
        return false;
    const auto it = listing.inodes.constFind(s.to);
    if (it == listing.inodes.cend() || listing.dev != s.id.dev || it.value() != s.id.ino)
        return false;
    renameBack(s, report);
    return true;
}

void PosixRenameJournal::Replay::undoByLooking(const Step &s, UndoReport &report)
{
    // A name the listing does not show with our file, or a step not marked
    // done: look at the disk itself. A finished step needs one look: the
    // rename back never replaces, so a taken old name shows as its failure.
    const Found at = look(s, s.to);
    const bool atIsOurs = sameFile(at, s.id);
    const Found was = atIsOurs && s.status == kDone ? Found{} : look(s, s.from);
    if (atIsOurs && sameFile(was, s.id)) {
        // The link fallback was stopped between its two calls: the new
        // name is the run's own second link to the file.
        if (removeNewName(s))
            ++report.cleanedUp;
        return;
    }
    if (atIsOurs) {
        renameBack(s, report);
        return;
    }
    if (sameFile(was, s.id)) {
        // The placeholder fallback was stopped before its rename.
        if (isPlaceholder(s, at) && removeNewName(s))
            ++report.cleanedUp;
        return;
    }
    if (s.status == kDone)
        report.notUndone.append({decodeFileName(s.to), decodeFileName(s.from),
                                 at.exists ? UndoFailure::OtherFileThere : UndoFailure::FileGone, {}});
}

UndoReport PosixRenameJournal::keep()
{
    UndoReport report;
    const std::optional<Journal> j = journalToReplay();
    if (!j)
        return report;

    Replay replay(m_calls, *j, [](const QByteArray &d) {
        return ::open(d.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    });
    // What a step left half done goes first: the second link of the link
    // fallback, the placeholder of the reservation.
    for (qsizetype k = j->steps.size() - 1; k >= 0; --k) {
        const Step &s = j->steps.at(k);
        if (s.from == s.to || s.status == kDone)
            continue;
        const Found at = replay.look(s, s.to);
        const Found was = replay.look(s, s.from);
        if (sameFile(at, s.id) && sameFile(was, s.id)) {
            if (replay.removeNewName(s))
                ++report.cleanedUp;
        } else if (sameFile(was, s.id) && replay.isPlaceholder(s, at) && replay.removeNewName(s)) {
            ++report.cleanedUp;
        }
    }
    replay.finishCyclesSetAside(report);
    replay.end();
    setStateWord(kComplete);
    return report;
}

void PosixRenameJournal::Replay::finishCyclesSetAside(UndoReport &report)
{
    // Names that a step of the run made for a later step to take away again.
    QHash<QPair<int, QByteArray>, qsizetype> madeBy;
    for (qsizetype k = 0; k < m_journal.steps.size(); ++k)
        madeBy.insert({m_journal.steps.at(k).directory, m_journal.steps.at(k).to}, k);
    // A file set aside under a temporary name is never left there: the rest
    // of its cycle is done, each step only onto the name the step before
    // freed (and never replacing).
    for (qsizetype k = 0; k < m_journal.steps.size(); ++k) {
        const Step &s = m_journal.steps.at(k);
        const auto made = madeBy.constFind({s.directory, s.from});
        if (made == madeBy.cend() || made.value() >= k || !sameFile(look(s, s.from), s.id))
            continue;
        for (qsizetype q = made.value() + 1; q <= k; ++q) {
            const Step &t = m_journal.steps.at(q);
            if (t.from != t.to && sameFile(look(t, t.from), t.id) && rename(t, t.from, t.to))
                ++report.renamedBack;
        }
        if (sameFile(look(s, s.from), s.id))
            report.notUndone.append({decodeFileName(s.from), decodeFileName(s.to), UndoFailure::AsideNamesTaken, {}});
    }
}

} // namespace qm
