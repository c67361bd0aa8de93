#include "platform/posix_rename_journal.h"

#include "platform/file_name_codec.h"
#include "shell/error_numbers.h"

#include <QDir>
#include <QHash>
#include <QStringBuilder>

#include <cerrno>
#include <cstring>
#include <ctime>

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
    return QByteArray::fromPercentEncoding(field);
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
    // The base directory specification ignores a relative path.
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

bool PosixRenameJournal::begin(const QList<JournalStep> &steps, QString *errorText)
{
    unmap();
    const auto fail = [errorText](const QString &what) {
        if (errorText)
            *errorText = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    };
    if (!QDir().mkpath(m_directory))
        return fail(m_directory);

    // Every directory once, by index; each file's identity followed through
    // the plan, since a step may move a file an earlier step has moved.
    QHash<QString, int> directoryIndex;
    QList<QByteArray> directories;
    QList<int> directoryFds;
    QHash<QPair<int, QByteArray>, Identity> movedHere;
    QHash<QPair<int, QByteArray>, bool> takenNow;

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
            directoryFds.append(::open(directories.last().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        }
        const int d = it.value();
        const int fd = directoryFds.at(d);
        const QByteArray from = encodeFileName(s.from);
        const QByteArray to = encodeFileName(s.to);

        Identity id;
        if (const auto moved = movedHere.constFind({d, from}); moved != movedHere.cend()) {
            id = moved.value();
        } else {
            const Found f = look(m_calls, fd, from);
            id = f.id;
        }
        bool free;
        if (const auto taken = takenNow.constFind({d, to}); taken != takenNow.cend())
            free = !taken.value();
        else
            free = !look(m_calls, fd, to).exists;
        movedHere.remove({d, from});
        movedHere.insert({d, to}, id);
        takenNow.insert({d, from}, false);
        takenNow.insert({d, to}, true);

        offsets.append(stepLines.size());
        stepLines += kPending;
        stepLines += ' ' + QByteArray::number(d) + ' ' + QByteArray::number(id.dev) + ' ' + QByteArray::number(id.ino)
                   + (free ? " 1 " : " 0 ");
        appendEncoded(stepLines, from);
        stepLines += ' ';
        appendEncoded(stepLines, to);
        stepLines += '\n';
    }
    for (const int fd : directoryFds) {
        if (fd >= 0)
            ::close(fd);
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
    return true;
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
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith(kStatePrefix)) {
            j.state = line.sliced(qstrlen(kStatePrefix));
        } else if (line.startsWith("time ")) {
            j.time = line.sliced(5).toLongLong();
        } else if (line.startsWith("d ")) {
            j.directories.append(decoded(line.sliced(2)));
        } else if (!line.isEmpty() && (line.front() == kPending || line.front() == kStarted || line.front() == kDone)) {
            const QList<QByteArray> f = line.split(' ');
            if (f.size() != 7)
                return std::nullopt;
            Step s;
            s.status = line.front();
            s.directory = f.at(1).toInt();
            s.id = {f.at(2).toULongLong(), f.at(3).toULongLong()};
            s.targetFree = f.at(4) == "1";
            s.from = decoded(f.at(5));
            s.to = decoded(f.at(6));
            if (s.directory < 0 || s.directory >= j.directories.size())
                return std::nullopt;
            j.steps.append(s);
        }
    }
    return j;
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

    QList<int> fds;
    for (const QByteArray &d : j->directories)
        fds.append(::open(d.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    PosixFileRenamer renamer(m_calls);
    renamer.beginBatch();
    const auto pathOf = [&](const Step &s, const QByteArray &leaf) {
        return decodeFileName(j->directories.at(s.directory) + '/' + leaf);
    };

    for (qsizetype k = j->steps.size() - 1; k >= 0; --k) {
        const Step &s = j->steps.at(k);
        if (s.from == s.to)
            continue;
        const int fd = fds.at(s.directory);
        const Found at = look(m_calls, fd, s.to);
        const Found was = look(m_calls, fd, s.from);
        const auto notUndone = [&](UndoFailure why, const QString &detail = QString()) {
            report.notUndone.append({decodeFileName(s.to), decodeFileName(s.from), why, detail});
        };
        if (sameFile(at, s.id) && sameFile(was, s.id)) {
            // The link fallback was stopped between its two calls: the new
            // name is the run's own second link to the file.
            if (s.status != kDone && m_calls.unlink(fd, s.to.constData(), false) == 0)
                ++report.cleanedUp;
            continue;
        }
        if (sameFile(at, s.id)) {
            if (const auto failed = renamer.rename(pathOf(s, s.to), pathOf(s, s.from))) {
                if (failed->number == err::FileExists)
                    notUndone(UndoFailure::OldNameTaken);
                else
                    notUndone(UndoFailure::RenameFailed, failed->description);
            } else {
                ++report.renamedBack;
            }
            continue;
        }
        if (sameFile(was, s.id)) {
            // The placeholder fallback was stopped before its rename.
            if (s.status == kStarted && s.targetFree && at.exists && at.emptyRegular && at.changed >= j->time - kClockSlack
                && m_calls.unlink(fd, s.to.constData(), false) == 0)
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
    const auto pathOf = [&](const Step &s, const QByteArray &leaf) {
        return decodeFileName(j->directories.at(s.directory) + '/' + leaf);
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
