#include "platform/rename_journal_file.h"

#include "platform/errno_numbers.h"
#include "platform/file_name_codec.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QSet>

#include <algorithm>
#include <climits>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qm::journal {

namespace {

const char kMagicPrefix[] = "quillmark rename journal ";
const char kStatePrefix[] = "state ";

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

QByteArray decoded(QByteArrayView field)
{
    return field.contains('%') ? QByteArray::fromPercentEncoding(field.toByteArray()) : field.toByteArray();
}

bool isMark(char c)
{
    return c == kPending || c == kStarted || c == kDone;
}

bool isStateWord(QByteArrayView word)
{
    return word == kRunning || word == kComplete || word == kPartly || word == kUndone;
}

// A whole number made of digits alone.
bool toNumber(QByteArrayView field, qint64 &out)
{
    if (field.isEmpty() || field.size() > 18)
        return false;
    qint64 n = 0;
    for (const char c : field) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    out = n;
    return true;
}

// The line at fault, as the user reads it.
Unreadable damaged(int line)
{
    return Unreadable{HistoryFaultKind::Damaged, str(sid::JournalLine).arg(line)};
}

Unreadable notAJournal()
{
    return Unreadable{HistoryFaultKind::Damaged, str(sid::NotAJournal)};
}

// The format line: the format's number, or why the text is no journal of ours.
std::variant<int, Unreadable> formatOf(QByteArrayView text, qsizetype &pos)
{
    const qsizetype end = text.indexOf('\n');
    if (!text.startsWith(kMagicPrefix) || end < 0)
        return notAJournal();
    qint64 format = 0;
    if (!toNumber(text.sliced(qstrlen(kMagicPrefix), end - qstrlen(kMagicPrefix)), format) || format < 1)
        return notAJournal();
    if (format > kFormat)
        return Unreadable{HistoryFaultKind::Newer, str(sid::JournalFormat).arg(format)};
    pos = end + 1;
    return int(format);
}

// Reads one heading line into h; false when the line is no heading line.
// A line the heading cannot hold gives its fault in bad.
bool headingLine(QByteArrayView line, int number, Journal &h, std::optional<Unreadable> &bad)
{
    qint64 n = 0;
    if (line.startsWith(kStatePrefix)) {
        h.state = line.sliced(qstrlen(kStatePrefix)).toByteArray();
        if (!isStateWord(h.state))
            bad = damaged(number);
    } else if (line.startsWith("time ")) {
        if (!toNumber(line.sliced(5), h.time))
            bad = damaged(number);
    } else if (line.startsWith("files ")) {
        if (!toNumber(line.sliced(6), n) || n > INT_MAX)
            bad = damaged(number);
        h.files = int(n);
    } else if (line.startsWith("renamed ")) {
        if (line.size() != 8 + kRenamedDigits || !toNumber(line.sliced(8), n) || n > INT_MAX)
            bad = damaged(number);
        h.renamed = int(n);
    } else if (line.startsWith("d ")) {
        h.directories.append(decoded(line.sliced(2)));
    } else {
        return false;
    }
    return true;
}

// A step line into s; false when it cannot be one.
bool stepLine(QByteArrayView line, int directories, Step &s)
{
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
    qint64 directory = 0, dev = 0, ino = 0;
    if (n != 7 || f[0].size() != 1 || f[6].contains(' ') || f[5].isEmpty() || f[6].isEmpty()
        || !toNumber(f[1], directory) || !toNumber(f[2], dev) || !toNumber(f[3], ino) || (f[4] != "0" && f[4] != "1")
        || directory >= directories)
        return false;
    s.status = line.front();
    s.directory = int(directory);
    s.id = {quint64(dev), quint64(ino)};
    s.targetFree = f[4] == "1";
    s.from = decoded(f[5]);
    s.to = decoded(f[6]);
    return true;
}

// A step that moves a file an earlier step moved (off a temporary name)
// takes that file's identity; a name an earlier step moved away was free
// for the step that takes it. Only such plans need the maps.
void resolveThroughThePlan(Journal &j)
{
    const bool needed = std::any_of(j.steps.cbegin(), j.steps.cend(),
                                    [](const Step &s) { return !s.targetFree || !s.id.known(); });
    if (!needed)
        return;
    QHash<QPair<int, QByteArray>, qsizetype> lastTo;
    QSet<QPair<int, QByteArray>> movedAway;
    for (qsizetype k = 0; k < j.steps.size(); ++k) {
        Step &s = j.steps[k];
        if (!s.id.known()) {
            if (const auto it = lastTo.constFind({s.directory, s.from}); it != lastTo.cend()) {
                s.id = j.steps.at(it.value()).id;
                s.continues = true;
                s.previous = it.value();
            }
        }
        if (!s.targetFree && movedAway.contains({s.directory, s.to}))
            s.targetFree = true;
        movedAway.insert({s.directory, s.from});
        lastTo.insert({s.directory, s.to}, k);
    }
}

void appendStepLine(QByteArray &lines, int directory, const Identity &id, bool targetFree, const QByteArray &from,
                    const QByteArray &to)
{
    char numbers[80];
    const int length = std::snprintf(numbers, sizeof numbers, "%c %d %llu %llu %c ", kPending, directory,
                                     static_cast<unsigned long long>(id.dev), static_cast<unsigned long long>(id.ino),
                                     targetFree ? '1' : '0');
    lines.append(numbers, length);
    appendEncoded(lines, from);
    lines += ' ';
    appendEncoded(lines, to);
    lines += '\n';
}

// A line per step, at offsets in lines. Every directory once, by index,
// read in one pass for the names it holds and their inode numbers: a stat
// of each file would cost the run more than the journal may.
QByteArray stepLinesOf(DirectoryCalls &calls, const QList<JournalStep> &steps, QList<QByteArray> &directories,
                       QList<qsizetype> &offsets, QList<bool> &movesFile, qsizetype &files)
{
    QHash<QString, int> directoryIndex;
    QList<Listing> listings;
    QByteArray lines;
    lines.reserve(steps.size() * 80);
    offsets.reserve(steps.size());
    movesFile.reserve(steps.size());
    files = 0;
    // The names earlier steps made, built only once a step's file is not
    // on the disk yet (it takes a name an earlier step made: a cycle).
    std::optional<QSet<QPair<int, QString>>> made;
    for (qsizetype k = 0; k < steps.size(); ++k) {
        const JournalStep &s = steps.at(k);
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
        bool continues = false;
        if (!id.known()) {
            if (!made) {
                made.emplace();
                for (qsizetype e = 0; e < k; ++e)
                    made->insert({directoryIndex.value(steps.at(e).directory), steps.at(e).to});
            }
            continues = made->contains({d, s.from});
        }
        if (made)
            made->insert({d, s.to});
        const bool existed = listing.listed ? listing.inodes.contains(to) : look(calls, listing.fd, to).exists;
        offsets.append(lines.size());
        movesFile.append(!continues && s.from != s.to);
        files += continues ? 0 : 1;
        appendStepLine(lines, d, id, !existed, from, to);
    }
    for (const Listing &l : listings) {
        if (l.fd >= 0)
            ::close(l.fd);
    }
    return lines;
}

} // namespace

Found look(DirectoryCalls &calls, int dirFd, const QByteArray &leaf)
{
    struct stat st {};
    if (dirFd < 0 || calls.lstat(dirFd, leaf.constData(), &st) != 0)
        return {};
    return Found{true,
                 {quint64(st.st_dev), quint64(st.st_ino)},
                 S_ISREG(st.st_mode) && st.st_size == 0,
                 qint64(st.st_ctim.tv_sec)};
}

Identity Listing::identityOf(DirectoryCalls &calls, const QByteArray &leaf) const
{
    if (inodesTrusted) {
        const auto it = inodes.constFind(leaf);
        return it == inodes.cend() ? Identity{} : Identity{dev, it.value()};
    }
    return look(calls, fd, leaf).id;
}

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

int Journal::fileCount() const
{
    if (files >= 0)
        return files;
    return int(std::count_if(steps.cbegin(), steps.cend(), [](const Step &s) { return !s.continues; }));
}

int Journal::renamedByMarks() const
{
    return int(std::count_if(steps.cbegin(), steps.cend(),
                             [](const Step &s) { return !s.continues && s.status == kDone && s.from != s.to; }));
}

std::variant<Journal, Unreadable> readHeading(int fd)
{
    // A heading is a few lines; a run over many directories has one line
    // for each, so it is read on until its first step shows.
    QByteArray text;
    qsizetype chunk = 16 * 1024;
    while (true) {
        const qsizetype at = text.size();
        text.resize(at + chunk);
        ssize_t n;
        do {
            n = ::pread(fd, text.data() + at, size_t(chunk), off_t(at));
        } while (n < 0 && errno == EINTR);
        if (n < 0)
            return Unreadable{HistoryFaultKind::Unreadable, systemErrorText(errno)};
        text.truncate(at + n);
        if (n == 0)
            return parseJournal(text);
        // Whole lines only, and a step among them.
        for (qsizetype line = text.indexOf('\n'); line >= 0 && line + 1 < text.size();
             line = text.indexOf('\n', line + 1)) {
            if (isMark(text.at(line + 1)))
                return parseJournal(QByteArrayView(text).first(line + 1));
        }
        chunk *= 4;
    }
}

std::variant<Journal, Unreadable> parseJournal(QByteArrayView text)
{
    qsizetype pos = 0;
    const auto format = formatOf(text, pos);
    if (const auto *bad = std::get_if<Unreadable>(&format))
        return *bad;
    Journal j;
    j.format = std::get<int>(format);
    // Read in place: a batch of 30,000 steps must not cost 200,000 strings.
    int number = 1;
    while (pos < text.size()) {
        qsizetype end = text.indexOf('\n', pos);
        if (end < 0)
            end = text.size();
        const qsizetype lineStart = pos;
        const QByteArrayView line = text.sliced(pos, end - pos);
        pos = end + 1;
        ++number;
        if (line.isEmpty())
            continue;
        if (isMark(line.front())) {
            Step s;
            if (!stepLine(line, int(j.directories.size()), s))
                return damaged(number);
            s.offset = lineStart;
            j.steps.append(std::move(s));
            continue;
        }
        if (!j.steps.isEmpty())
            return damaged(number);
        std::optional<Unreadable> bad;
        if (!headingLine(line, number, j, bad))
            return damaged(number);
        if (bad)
            return *bad;
        if (line.startsWith(kStatePrefix))
            j.stateOffset = lineStart + qstrlen(kStatePrefix);
        else if (line.startsWith("renamed "))
            j.renamedOffset = lineStart + 8;
    }
    if (j.state.isEmpty())
        return notAJournal();
    resolveThroughThePlan(j);
    return j;
}

JournalText journalText(DirectoryCalls &calls, const QList<JournalStep> &steps, qint64 time)
{
    JournalText j;
    QList<QByteArray> directories;
    QList<qsizetype> offsets;
    qsizetype files = 0;
    const QByteArray stepLines = stepLinesOf(calls, steps, directories, offsets, j.movesFile, files);

    j.text.reserve(128 + stepLines.size());
    j.text += kMagicPrefix + QByteArray::number(kFormat) + '\n';
    j.text += kStatePrefix;
    j.stateOffset = j.text.size();
    j.text += kRunning;
    j.text += "\ntime " + QByteArray::number(time) + '\n';
    j.text += "files " + QByteArray::number(files) + '\n';
    j.text += "renamed ";
    j.renamedOffset = j.text.size();
    j.text += QByteArray(kRenamedDigits, '0') + '\n';
    for (const QByteArray &d : directories) {
        j.text += "d ";
        appendEncoded(j.text, d);
        j.text += '\n';
    }
    const qsizetype stepsStart = j.text.size();
    j.text += stepLines;
    j.stepOffsets.reserve(offsets.size());
    for (const qsizetype o : std::as_const(offsets))
        j.stepOffsets.append(stepsStart + o);
    return j;
}

QList<bool> doneOnDisk(DirectoryCalls &calls, const Journal &j)
{
    // A file's steps are followed as one chain (a file set aside under a
    // temporary name, then on to its new name), and the file is looked for
    // from the last of its names back.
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
        return sameFile(look(calls, fds.at(s.directory), leaf), id);
    };

    QList<bool> done(count, false);
    QList<qsizetype> chain;
    for (qsizetype k = 0; k < count; ++k) {
        if (!chainStart.at(k))
            continue;
        chain.clear();
        for (qsizetype q = k; q >= 0; q = next.at(q))
            chain.append(q);
        const Step &first = j.steps.at(k);
        const bool known = first.from != first.to && first.id.known();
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
        for (qsizetype m = 0; m < chain.size(); ++m)
            done[chain.at(m)] = reached >= 0 ? m < reached : j.steps.at(chain.at(m)).status == kDone;
    }
    for (const int fd : std::as_const(fds)) {
        if (fd >= 0)
            ::close(fd);
    }
    return done;
}

bool writeAll(int fd, QByteArrayView data)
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

std::optional<QByteArray> readAll(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    QByteArray out;
    out.resize(qsizetype(st.st_size));
    qsizetype got = 0;
    while (true) {
        if (got == out.size())
            out.resize(out.size() + 4096); // grown since the stat
        const ssize_t n = ::pread(fd, out.data() + got, size_t(out.size() - got), off_t(got));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return std::nullopt;
        }
        if (n == 0)
            break;
        got += n;
    }
    out.truncate(got);
    return out;
}

} // namespace qm::journal
