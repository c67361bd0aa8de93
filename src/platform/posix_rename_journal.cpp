#include "platform/posix_rename_journal.h"

#include "platform/errno_numbers.h"
#include "platform/file_name_codec.h"
#include "platform/journal_replay.h"
#include "platform/rename_journal_file.h"
#include "resources/string_ids.h"
#include "shell/error_numbers.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace qm {

using namespace journal;

namespace {

const char kHistoryDirectory[] = "rename-history";
const char kLockFile[] = "rename-history.lock";
const char kOldJournal[] = "last-rename";
const char kBatchPrefix[] = "batch-";
const char kIncomingPrefix[] = ".incoming-";

QByteArray batchName(qint64 batch)
{
    char name[40];
    std::snprintf(name, sizeof name, "%s%08lld", kBatchPrefix, static_cast<long long>(batch));
    return QByteArray(name);
}

// The batch a file name of the history names; 0 for any other file.
qint64 batchOf(const char *name)
{
    if (std::strncmp(name, kBatchPrefix, qstrlen(kBatchPrefix)) != 0)
        return 0;
    const char *digits = name + qstrlen(kBatchPrefix);
    if (*digits == '\0' || std::strlen(digits) > 15)
        return 0;
    qint64 n = 0;
    for (const char *c = digits; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 0;
        n = n * 10 + (*c - '0');
    }
    return n;
}

int openPath(const QString &path, int flags)
{
    int fd;
    do {
        fd = ::open(encodeFileName(path).constData(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Who changes which batches there are takes turns: flock on the lock file.
// Where the file system has no such locks the history goes on without:
// its files are placed without replacing, so two programs never lose one.
class HistoryLock
{
public:
    // create: make the lock file where it is missing (and the state
    // directory is there); without it, a reader takes no lock.
    HistoryLock(const QString &stateDirectory, bool exclusive, bool create)
    {
        const QString path = stateDirectory + QLatin1Char('/') + QLatin1String(kLockFile);
        m_fd = openPath(path, O_RDWR | (create ? O_CREAT : 0));
        if (m_fd < 0)
            return;
        while (::flock(m_fd, exclusive ? LOCK_EX : LOCK_SH) != 0 && errno == EINTR) {
        }
    }
    ~HistoryLock() { release(); }
    HistoryLock(const HistoryLock &) = delete;
    HistoryLock &operator=(const HistoryLock &) = delete;
    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// A batch is held while it is renamed or undone: a lock on its own file,
// which goes with the last descriptor, also when the program is killed.
// False when another program holds it; where the file system has no such
// locks, a batch is never taken for held.
bool holdBatch(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        return true;
    return errno != EAGAIN && errno != EACCES;
}

bool heldElsewhere(int fd)
{
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

bool isUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP || error == EPERM;
}

// Moves a file between two directories of one file system without ever
// replacing: renameat2, else link and unlink; where the file system has
// neither, a rename onto a name seen free (the callers hold the history's
// lock, so no other program of ours takes it meanwhile).
int moveNoReplace(int fromDir, const char *from, int toDir, const char *to)
{
    if (::syscall(SYS_renameat2, fromDir, from, toDir, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (!isUnsupported(errno))
        return -1;
    if (::linkat(fromDir, from, toDir, to, 0) == 0) {
        ::unlinkat(fromDir, from, 0);
        return 0;
    }
    if (!isUnsupported(errno))
        return -1;
    struct stat st {};
    if (::fstatat(toDir, to, &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    return ::renameat(fromDir, from, toDir, to);
}

// Places the file from (in fromDir) in the history directory under the next
// free batch number at or after first; the number, or 0 with errno set.
qint64 placeBatch(int fromDir, const char *from, int historyDir, qint64 first)
{
    for (qint64 n = first; n < first + 1000; ++n) {
        if (moveNoReplace(fromDir, from, historyDir, batchName(n).constData()) == 0)
            return n;
        if (errno != EEXIST)
            return 0;
    }
    errno = EEXIST;
    return 0;
}

// A journal a program was killed in the middle of writing, before it was
// placed in the history: nobody holds it. Called with the history locked,
// so that no journal is being written meanwhile but by its holder.
void removeIncomingLeftOver(int historyFd)
{
    const int listFd = ::dup(historyFd);
    DIR *dir = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (!dir) {
        if (listFd >= 0)
            ::close(listFd);
        return;
    }
    QList<QByteArray> left;
    while (const dirent *e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, kIncomingPrefix, qstrlen(kIncomingPrefix)) == 0)
            left.append(QByteArray(e->d_name));
    }
    ::closedir(dir);
    for (const QByteArray &name : std::as_const(left)) {
        const int fd = ::openat(historyFd, name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 && !heldElsewhere(fd))
            ::unlinkat(historyFd, name.constData(), 0);
        if (fd >= 0)
            ::close(fd);
    }
}

Failure failureOf(int number, int stringId, const QString &detail = QString())
{
    return Failure{number, stringId, detail};
}

BatchState stateOf(const QByteArray &word, bool held)
{
    if (word == kUndone)
        return BatchState::Undone;
    if (held)
        return BatchState::InUse;
    if (word == kRunning)
        return BatchState::Unfinished;
    return word == kPartly ? BatchState::PartlyUndone : BatchState::Complete;
}

bool isSettled(const QByteArray &word)
{
    return word == kComplete || word == kPartly || word == kUndone;
}

// Sets marks and words in a journal file: through a shared mapping, else
// byte by byte; then flushed.
class JournalEdit
{
public:
    explicit JournalEdit(int fd) : m_fd(fd)
    {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void *map = ::mmap(nullptr, size_t(st.st_size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
            if (map != MAP_FAILED) {
                m_map = static_cast<char *>(map);
                m_size = qsizetype(st.st_size);
            }
        }
    }
    ~JournalEdit()
    {
        if (m_map)
            ::munmap(m_map, size_t(m_size));
        ::fsync(m_fd);
    }
    JournalEdit(const JournalEdit &) = delete;
    JournalEdit &operator=(const JournalEdit &) = delete;

    void write(qsizetype offset, const char *bytes, qsizetype length)
    {
        if (offset < 0)
            return;
        if (m_map && offset + length <= m_size)
            std::memcpy(m_map + offset, bytes, size_t(length));
        else
            (void)!::pwrite(m_fd, bytes, size_t(length), off_t(offset));
    }
    void mark(const Step &s, char status)
    {
        if (s.status != status)
            write(s.offset, &status, 1);
    }
    void stateWord(const Journal &j, const char *word) { write(j.stateOffset, word, kStateWordLength); }
    void renamed(const Journal &j, int count)
    {
        char digits[kRenamedDigits + 1];
        std::snprintf(digits, sizeof digits, "%0*d", kRenamedDigits, count);
        write(j.renamedOffset, digits, kRenamedDigits);
    }

private:
    int m_fd;
    char *m_map = nullptr;
    qsizetype m_size = 0;
};

std::variant<Journal, Unreadable> readJournal(int fd)
{
    const std::optional<QByteArray> text = readAll(fd);
    if (!text)
        return Unreadable{HistoryFaultKind::Unreadable, systemErrorText(errno)};
    return parseJournal(*text);
}

// A batch's journal opened, read and (for a change) held against other
// programs. Closes the file when it goes.
struct OpenBatch
{
    int fd = -1;
    std::optional<Journal> journal;
    OpenBatch() = default;
    OpenBatch(const OpenBatch &) = delete;
    OpenBatch &operator=(const OpenBatch &) = delete;
    ~OpenBatch()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// hold: the batch is to be changed, and held from here on. A failure says
// why it cannot be: gone, held, unreadable, undone; the journal is read
// wherever it can be, also when it is held or undone.
Result<void> openBatch(const QString &path, bool hold, OpenBatch &out)
{
    out.fd = openPath(path, hold ? O_RDWR : O_RDONLY);
    if (out.fd < 0) {
        const int error = errno;
        if (error == ENOENT)
            return failureOf(err::FileNotFound, sid::BatchNotInHistory);
        return failureOf(errorNumberForErrno(error), sid::BatchUnreadable,
                         path + QStringLiteral(": ") + systemErrorText(error));
    }
    if (hold && !holdBatch(out.fd))
        return failureOf(err::PathFileAccess, sid::BatchInUse);
    auto read = readJournal(out.fd);
    if (const auto *bad = std::get_if<Unreadable>(&read))
        return failureOf(err::PathFileAccess, sid::BatchUnreadable, path + QStringLiteral(": ") + bad->detail);
    out.journal = std::move(std::get<Journal>(read));
    if (!hold && heldElsewhere(out.fd))
        return failureOf(err::PathFileAccess, sid::BatchInUse);
    if (out.journal->state == kUndone)
        return failureOf(0, sid::BatchUndoneAlready);
    return {};
}

UndoCheck checkOf(qint64 batch, const UndoResult &r)
{
    UndoCheck c;
    c.batch = batch;
    c.files = r.files;
    c.renameBack = r.report.renamedBack;
    c.staying = r.report.notUndone;
    for (const NotUndone &n : std::as_const(c.staying)) {
        if (n.why == UndoFailure::RenamedAgain && !c.renamedAgainBy.contains(n.laterBatch))
            c.renamedAgainBy.append(n.laterBatch);
    }
    std::sort(c.renamedAgainBy.begin(), c.renamedAgainBy.end());
    return c;
}

} // namespace

// The batch being journaled now: its file, held and mapped, and where its
// marks are.
struct PosixRenameJournal::Running
{
    int fd = -1;
    char *map = nullptr;
    qsizetype size = 0;
    QList<qsizetype> offsets; // of each step's mark
    QList<bool> movesFile;
    qsizetype stateOffset = 0;
    qsizetype renamedOffset = 0;
    int renamed = 0; // files under their new names, by the marks
};

// The checks of a listing, newest first: each batch played on a model of
// the disk, with the later batches' renames of its files gathered as the
// walk goes down.
class PosixRenameJournal::Checks : public UndoChecks
{
public:
    Checks(PosixRenameJournal &history, const HistoryListing &listing) : m_history(history)
    {
        for (const HistoryBatch &b : listing.batches)
            m_batches.append(b.number);
        std::sort(m_batches.begin(), m_batches.end(), std::greater<>());
    }

    std::optional<CheckedBatch> next() override
    {
        if (m_next >= m_batches.size())
            return std::nullopt;
        const qint64 batch = m_batches.at(m_next++);
        OpenBatch open;
        const Result<void> opened = openBatch(m_history.batchPath(batch), false, open);
        CheckedBatch checked{batch, Failure{}};
        if (opened)
            checked.check = checkOf(batch, undoBatch(m_history.m_calls, *open.journal, &m_later, true, &m_listings));
        else
            checked.check = opened.error();
        // Held or undone, its renames count for the batches before it all the same.
        if (open.journal)
            m_later.add(batch, *open.journal);
        return checked;
    }

private:
    PosixRenameJournal &m_history;
    QList<qint64> m_batches;
    qsizetype m_next = 0;
    LaterRenames m_later;
    Listings m_listings;
};

PosixRenameJournal::PosixRenameJournal(const QString &directory, DirectoryCalls &calls)
    : m_directory(directory.isEmpty() ? defaultDirectory() : directory), m_calls(calls)
{
}

PosixRenameJournal::~PosixRenameJournal()
{
    endRun();
}

QString PosixRenameJournal::defaultDirectory()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG_STATE_HOME counts only as an absolute path; a relative one is ignored.
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/quillmark");
}

QString PosixRenameJournal::historyDirectory() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(kHistoryDirectory);
}

QString PosixRenameJournal::batchPath(qint64 batch) const
{
    return historyDirectory() + QLatin1Char('/') + QString::fromLatin1(batchName(batch));
}

QString PosixRenameJournal::oldJournalPath() const
{
    return m_directory + QLatin1Char('/') + QLatin1String(kOldJournal);
}

void PosixRenameJournal::endRun()
{
    if (!m_run)
        return;
    if (m_run->map)
        ::munmap(m_run->map, size_t(m_run->size));
    if (m_run->fd >= 0)
        ::close(m_run->fd); // lets the batch go
    m_run.reset();
}

QList<qint64> PosixRenameJournal::batchNumbers(int *error) const
{
    QList<qint64> out;
    DIR *dir = ::opendir(encodeFileName(historyDirectory()).constData());
    if (!dir) {
        if (error)
            *error = errno == ENOENT ? 0 : errno;
        return out;
    }
    while (const dirent *e = ::readdir(dir)) {
        if (const qint64 n = batchOf(e->d_name); n > 0)
            out.append(n);
    }
    ::closedir(dir);
    std::sort(out.begin(), out.end());
    if (error)
        *error = 0;
    return out;
}

void PosixRenameJournal::takeInOldJournal()
{
    struct stat st {};
    if (::lstat(encodeFileName(oldJournalPath()).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    HistoryLock lock(m_directory, true, true);
    takeInOldJournalLocked();
}

void PosixRenameJournal::takeInOldJournalLocked()
{
    const QByteArray old = encodeFileName(oldJournalPath());
    // Only a journal this program can read moves; anything else stays
    // where it is and is reported.
    const int fd = ::open(old.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    const bool readable = std::holds_alternative<Journal>(readHeading(fd));
    ::close(fd);
    if (!readable || !QDir().mkpath(historyDirectory()))
        return;
    const int stateFd = openPath(m_directory, O_RDONLY | O_DIRECTORY);
    const int historyFd = openPath(historyDirectory(), O_RDONLY | O_DIRECTORY);
    if (stateFd >= 0 && historyFd >= 0) {
        const QList<qint64> numbers = batchNumbers();
        const qint64 first = numbers.isEmpty() ? 1 : numbers.last() + 1;
        if (placeBatch(stateFd, kOldJournal, historyFd, first) != 0) {
            ::fsync(historyFd);
            ::fsync(stateFd);
        }
    }
    for (const int d : {stateFd, historyFd}) {
        if (d >= 0)
            ::close(d);
    }
}

Result<void> PosixRenameJournal::begin(const QList<JournalStep> &steps)
{
    endRun();
    m_addressed = 0;
    const auto fail = [](const QString &what) {
        const int code = errno;
        return Failure{errorNumberForErrno(code), 0, what + QStringLiteral(": ") + systemErrorText(code)};
    };
    if (!QDir().mkpath(m_directory))
        return fail(m_directory);
    if (!QDir().mkpath(historyDirectory()))
        return fail(historyDirectory());

    // The directories are read before the history is locked: that is the
    // long part, and it needs no turn.
    const JournalText text = journalText(m_calls, steps, qint64(std::time(nullptr)));

    HistoryLock lock(m_directory, true, true);
    takeInOldJournalLocked();
    const int historyFd = openPath(historyDirectory(), O_RDONLY | O_DIRECTORY);
    if (historyFd < 0)
        return fail(historyDirectory());
    removeIncomingLeftOver(historyFd);
    // Written in full and flushed under a name of its own, then placed: a
    // reader never sees half a journal. It is held from the start, so that
    // no other program takes it for a run that was killed.
    const QByteArray incoming = kIncomingPrefix + QByteArray::number(qint64(::getpid()));
    const int fd = ::openat(historyFd, incoming.constData(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        const Failure failed = fail(historyDirectory());
        ::close(historyFd);
        return failed;
    }
    holdBatch(fd);
    const QList<qint64> numbers = batchNumbers();
    const qint64 first = numbers.isEmpty() ? 1 : numbers.last() + 1;
    qint64 placed = 0;
    if (writeAll(fd, text.text) && ::fsync(fd) == 0)
        placed = placeBatch(historyFd, incoming.constData(), historyFd, first);
    if (placed == 0 || ::fsync(historyFd) != 0) {
        const Failure failed = fail(historyDirectory());
        ::unlinkat(historyFd, incoming.constData(), 0);
        ::close(fd);
        ::close(historyFd);
        return failed;
    }
    ::close(historyFd);
    lock.release();

    void *map = ::mmap(nullptr, size_t(text.text.size()), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) {
        const Failure failed = fail(batchPath(placed));
        ::close(fd);
        return failed;
    }
    m_run = std::make_unique<Running>();
    m_run->fd = fd;
    m_run->map = static_cast<char *>(map);
    m_run->size = text.text.size();
    m_run->offsets = text.stepOffsets;
    m_run->movesFile = text.movesFile;
    m_run->stateOffset = text.stateOffset;
    m_run->renamedOffset = text.renamedOffset;
    return {};
}

void PosixRenameJournal::started(int k)
{
    // The mapping is the file's page cache: a killed process leaves the mark.
    if (m_run && k >= 0 && k < m_run->offsets.size())
        m_run->map[m_run->offsets.at(k)] = kStarted;
}

void PosixRenameJournal::done(int k)
{
    if (m_run && k >= 0 && k < m_run->offsets.size()) {
        m_run->map[m_run->offsets.at(k)] = kDone;
        m_run->renamed += m_run->movesFile.at(k) ? 1 : 0;
    }
}

void PosixRenameJournal::reverted(int k)
{
    if (m_run && k >= 0 && k < m_run->offsets.size()) {
        m_run->map[m_run->offsets.at(k)] = kPending;
        m_run->renamed -= m_run->movesFile.at(k) ? 1 : 0;
    }
}

void PosixRenameJournal::finish()
{
    if (!m_run || !m_run->map)
        return;
    char digits[kRenamedDigits + 1];
    std::snprintf(digits, sizeof digits, "%0*d", kRenamedDigits, std::max(0, m_run->renamed));
    std::memcpy(m_run->map + m_run->renamedOffset, digits, kRenamedDigits);
    std::memcpy(m_run->map + m_run->stateOffset, kComplete, kStateWordLength);
    ::msync(m_run->map, size_t(m_run->size), MS_ASYNC);
    endRun();
    dropOldest();
}

void PosixRenameJournal::dropOldest()
{
    if (batchNumbers().size() <= kHistoryBatches)
        return;
    HistoryLock lock(m_directory, true, false);
    const int historyFd = openPath(historyDirectory(), O_RDONLY | O_DIRECTORY);
    if (historyFd < 0)
        return;
    // Only completed batches count and go; a run that did not finish waits
    // to be put right, one in use is another program's, and a file that
    // cannot be read is never touched.
    int kept = 0;
    const QList<qint64> numbers = batchNumbers();
    for (auto n = numbers.crbegin(); n != numbers.crend(); ++n) {
        const QByteArray name = batchName(*n);
        const int fd = ::openat(historyFd, name.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        const auto heading = readHeading(fd);
        const bool settled = std::holds_alternative<Journal>(heading) && isSettled(std::get<Journal>(heading).state)
                          && !heldElsewhere(fd);
        ::close(fd);
        if (settled && ++kept > kHistoryBatches)
            ::unlinkat(historyFd, name.constData(), 0);
    }
    ::close(historyFd);
}

HistoryListing PosixRenameJournal::batches()
{
    HistoryListing out;
    takeInOldJournal();
    // The old journal that stayed is one the program cannot read.
    if (const int old = openPath(oldJournalPath(), O_RDONLY); old >= 0) {
        const auto heading = readHeading(old);
        ::close(old);
        if (const auto *bad = std::get_if<Unreadable>(&heading))
            out.faults.append({oldJournalPath(), bad->kind, bad->detail});
    }
    HistoryLock lock(m_directory, false, false);
    int error = 0;
    const QList<qint64> numbers = batchNumbers(&error);
    if (error != 0) {
        out.failure = Failure{errorNumberForErrno(error), sid::HistoryUnreadable,
                              historyDirectory() + QStringLiteral(": ") + systemErrorText(error)};
        return out;
    }
    for (auto n = numbers.crbegin(); n != numbers.crend(); ++n) {
        const QString path = batchPath(*n);
        const int fd = openPath(path, O_RDONLY);
        if (fd < 0) {
            if (errno != ENOENT) // else dropped since the directory was read
                out.faults.append({path, HistoryFaultKind::Unreadable, systemErrorText(errno)});
            continue;
        }
        auto read = readHeading(fd);
        // The journals of format 1 do not say how many files: they are read whole.
        std::optional<Journal> whole;
        if (const auto *h = std::get_if<Journal>(&read); h && h->files < 0) {
            auto all = readJournal(fd);
            if (auto *j = std::get_if<Journal>(&all))
                whole = std::move(*j);
            else
                read = std::get<Unreadable>(all);
        }
        const bool held = heldElsewhere(fd);
        ::close(fd);
        if (const auto *bad = std::get_if<Unreadable>(&read)) {
            out.faults.append({path, bad->kind, bad->detail});
            continue;
        }
        const Journal &h = std::get<Journal>(read);
        HistoryBatch b;
        b.number = *n;
        b.time = h.time;
        for (const QByteArray &d : h.directories)
            b.folders.append(decodeFileName(d));
        b.state = stateOf(h.state, held);
        const int planned = whole ? whole->fileCount() : h.files;
        const int renamed = whole ? whole->renamedByMarks() : h.renamed;
        // A run that ended says how many it renamed; one that did not, how many it was to.
        b.files = h.state == kRunning || renamed < 0 ? planned : renamed;
        out.batches.append(std::move(b));
    }
    return out;
}

std::unique_ptr<UndoChecks> PosixRenameJournal::checks(const HistoryListing &listing)
{
    return std::make_unique<Checks>(*this, listing);
}

LaterRenames PosixRenameJournal::laterRenamesAfter(qint64 batch) const
{
    // The newest first, as LaterRenames takes them.
    LaterRenames later;
    const QList<qint64> numbers = batchNumbers();
    for (auto n = numbers.crbegin(); n != numbers.crend() && *n > batch; ++n) {
        OpenBatch newer;
        (void)openBatch(batchPath(*n), false, newer);
        if (newer.journal)
            later.add(*n, *newer.journal);
    }
    return later;
}

Result<UndoCheck> PosixRenameJournal::check(qint64 batch)
{
    takeInOldJournal();
    OpenBatch open;
    if (const Result<void> opened = openBatch(batchPath(batch), false, open); !opened)
        return opened.error();
    const LaterRenames later = laterRenamesAfter(batch);
    return checkOf(batch, undoBatch(m_calls, *open.journal, &later, true));
}

Result<UndoReport> PosixRenameJournal::undo(qint64 batch)
{
    takeInOldJournal();
    OpenBatch open;
    {
        // Held under the history's lock, so that no program drops it meanwhile.
        HistoryLock lock(m_directory, true, false);
        if (const Result<void> opened = openBatch(batchPath(batch), true, open); !opened)
            return opened.error();
    }
    const Journal &j = *open.journal;
    const LaterRenames later = laterRenamesAfter(batch);
    const UndoResult undone = undoBatch(m_calls, j, &later, false);
    JournalEdit edit(open.fd);
    for (qsizetype k = 0; k < j.steps.size(); ++k) {
        if (undone.steps.at(k) == StepOutcome::Back)
            edit.mark(j.steps.at(k), kPending);
        else if (undone.steps.at(k) == StepOutcome::Stays)
            edit.mark(j.steps.at(k), kDone);
    }
    edit.stateWord(j, undone.report.notUndone.isEmpty() ? kUndone : kPartly);
    return undone.report;
}

std::optional<LastBatchState> PosixRenameJournal::state()
{
    takeInOldJournal();
    m_addressed = 0;
    const QList<qint64> numbers = batchNumbers();
    if (numbers.isEmpty())
        return std::nullopt;
    // A run that was killed comes first; else the newest batch that can be read.
    qint64 chosen = 0;
    for (auto n = numbers.crbegin(); n != numbers.crend() && chosen == 0; ++n) {
        const int fd = openPath(batchPath(*n), O_RDONLY);
        if (fd < 0)
            continue;
        const auto heading = readHeading(fd);
        if (const auto *h = std::get_if<Journal>(&heading); h && h->state == kRunning && !heldElsewhere(fd))
            chosen = *n;
        ::close(fd);
    }
    for (auto n = numbers.crbegin(); n != numbers.crend() && chosen == 0; ++n) {
        const int fd = openPath(batchPath(*n), O_RDONLY);
        if (fd < 0)
            continue;
        if (std::holds_alternative<Journal>(readHeading(fd)))
            chosen = *n;
        ::close(fd);
    }
    if (chosen == 0)
        return std::nullopt;

    const int fd = openPath(batchPath(chosen), O_RDONLY);
    if (fd < 0)
        return std::nullopt;
    auto read = readJournal(fd);
    const bool held = heldElsewhere(fd);
    ::close(fd);
    const auto *j = std::get_if<Journal>(&read);
    if (!j || j->state == kUndone)
        return std::nullopt;
    m_addressed = chosen;
    LastBatchState s;
    s.batch = chosen;
    s.inUse = held;
    s.unfinished = j->state == kRunning && !held;
    s.steps = int(j->steps.size());
    if (s.unfinished) {
        const QList<bool> done = doneOnDisk(m_calls, *j);
        s.done = int(std::count(done.cbegin(), done.cend(), true));
        s.files = j->fileCount();
    } else {
        s.done = int(
            std::count_if(j->steps.cbegin(), j->steps.cend(), [](const Step &t) { return t.status == kDone; }));
        s.files = j->renamedByMarks();
    }
    return s;
}

qint64 PosixRenameJournal::addressedBatch()
{
    if (m_addressed == 0)
        (void)state();
    return m_addressed;
}

UndoReport PosixRenameJournal::undo()
{
    const qint64 batch = addressedBatch();
    m_addressed = 0;
    if (batch == 0)
        return {};
    return undo(batch).value_or(UndoReport{});
}

UndoReport PosixRenameJournal::keep()
{
    const qint64 batch = addressedBatch();
    m_addressed = 0;
    return batch == 0 ? UndoReport{} : keepBatch(batch);
}

UndoReport PosixRenameJournal::keepBatch(qint64 batch)
{
    OpenBatch open;
    if (!openBatch(batchPath(batch), true, open) || open.journal->state != kRunning)
        return {};
    const Journal &j = *open.journal;
    const UndoReport report = journal::keepBatch(m_calls, j);
    // The marks as the disk now has the run, and how many files it renamed.
    const QList<bool> done = doneOnDisk(m_calls, j);
    JournalEdit edit(open.fd);
    int renamed = 0;
    for (qsizetype k = 0; k < j.steps.size(); ++k) {
        const Step &s = j.steps.at(k);
        edit.mark(s, done.at(k) ? kDone : kPending);
        renamed += done.at(k) && !s.continues && s.from != s.to ? 1 : 0;
    }
    edit.renamed(j, renamed);
    edit.stateWord(j, kComplete);
    return report;
}

} // namespace qm
