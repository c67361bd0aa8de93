#include "platform/journal_replay.h"

#include "platform/file_name_codec.h"
#include "shell/error_numbers.h"

#include <QSet>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace qm::journal {

namespace {

using DirectoryName = QPair<int, QByteArray>;

// What the undo needs of the disk: the disk itself, or a model of it that
// starts as the disk is and takes the undo's renames without making them.
// Every directory of the run is read once: a finished step is then checked
// by the inode number the listing gives instead of a stat of every file.
class Disk
{
public:
    Disk(DirectoryCalls &calls, const Journal &journal, bool model, bool listDirectories, Listings *shared = nullptr)
        : m_calls(calls), m_journal(journal), m_model(model), m_renamer(calls), m_shared(shared)
    {
        for (const QByteArray &d : journal.directories) {
            if (shared) {
                m_listings.append(shared->of(calls, d));
            } else if (listDirectories) {
                m_listings.append(readListing(calls, d));
            } else {
                Listing l;
                l.fd = ::open(d.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                m_listings.append(std::move(l));
            }
            m_names.append(decodeFileName(d));
        }
        m_writable.fill(-1, journal.directories.size());
        m_ignoresCase.fill(-1, journal.directories.size());
        if (!model)
            m_renamer.beginBatch();
    }
    ~Disk()
    {
        if (!m_model)
            m_renamer.endBatch();
        for (const Listing &l : std::as_const(m_listings)) {
            if (l.fd >= 0 && !m_shared)
                ::close(l.fd);
        }
    }
    Disk(const Disk &) = delete;
    Disk &operator=(const Disk &) = delete;

    Found look(const Step &s, const QByteArray &leaf)
    {
        if (m_model) {
            if (const auto it = m_changed.constFind({s.directory, leaf}); it != m_changed.cend())
                return it.value();
            // The listing says what is there, but for what a run killed in
            // its step left (a placeholder is told by its size and time).
            const Listing &l = m_listings.at(s.directory);
            if (s.status != kStarted && l.listed && l.inodesTrusted) {
                if (const auto it = l.inodes.constFind(leaf); it != l.inodes.cend())
                    return Found{true, {l.dev, it.value()}, false, 0};
                if (!ignoresCase(s.directory))
                    return Found{};
            }
        }
        return qm::journal::look(m_calls, m_listings.at(s.directory).fd, leaf);
    }

    // Whether the listing shows the step's file under leaf. On the disk the
    // listing may be stale for names this undo has changed, but only in one
    // way that matters: a name it shows under our file's inode still holds
    // that file, since no step of a plan has a target that another step
    // also takes; and the rename back never replaces.
    bool listed(const Step &s, const QByteArray &leaf)
    {
        if (m_model) {
            if (const auto it = m_changed.constFind({s.directory, leaf}); it != m_changed.cend())
                return sameFile(it.value(), s.id);
        }
        return m_listings.at(s.directory).shows(leaf, s.id);
    }

    Result<void> rename(const Step &s, const QByteArray &fromLeaf, const QByteArray &toLeaf)
    {
        if (!m_model)
            return m_renamer.rename(m_names.at(s.directory), decodeFileName(fromLeaf), decodeFileName(toLeaf));
        // As the renamer would answer: a taken name first, then a directory
        // that refuses changes. The file moved is the step's: the undo
        // renames only a file it has found under the name.
        if (taken(s, toLeaf, fromLeaf))
            return PosixFileRenamer::failureForErrno(EEXIST);
        if (const int refused = refusal(s.directory); refused != 0)
            return PosixFileRenamer::failureForErrno(refused);
        m_changed.insert({s.directory, toLeaf}, Found{true, s.id, false, 0});
        m_changed.insert({s.directory, fromLeaf}, Found{});
        return {};
    }

    // Removes the step's new name: a second link or a placeholder the run made.
    bool removeNewName(const Step &s)
    {
        if (m_model) {
            m_changed.insert({s.directory, s.to}, Found{});
            return true;
        }
        return m_calls.unlink(m_listings.at(s.directory).fd, s.to.constData(), false) == 0;
    }

    // Whether at, under the step's new name, is the placeholder the step
    // reserved and did not rename over: empty, and no older than the run.
    bool isPlaceholder(const Step &s, const Found &at) const
    {
        return s.status == kStarted && s.targetFree && at.exists && at.emptyRegular
            && at.changed >= m_journal.time - kClockSlack;
    }

private:
    // The model: whether a name is taken for the step's file, now under
    // current, from the listing where it can tell (asking the disk only
    // where the directory ignores case, so that another spelling of the
    // name holds it).
    bool taken(const Step &s, const QByteArray &leaf, const QByteArray &current)
    {
        if (const auto it = m_changed.constFind({s.directory, leaf}); it != m_changed.cend())
            return it.value().exists;
        const Listing &l = m_listings.at(s.directory);
        const bool foldsCase = ignoresCase(s.directory);
        // Only its case changes: the renamer does that in place.
        if (foldsCase && leaf.toLower() == current.toLower())
            return false;
        if (l.listed && l.inodesTrusted && (l.inodes.contains(leaf) || !foldsCase))
            return l.inodes.contains(leaf);
        const Found f = qm::journal::look(m_calls, l.fd, leaf);
        return f.exists && !sameFile(f, s.id);
    }

    bool ignoresCase(int directory)
    {
        int &known = m_ignoresCase[directory];
        if (known < 0) {
            known = 0;
            const Listing &l = m_listings.at(directory);
            for (auto it = l.inodes.cbegin(); it != l.inodes.cend(); ++it) {
                const QByteArray other = it.key().toUpper() == it.key() ? it.key().toLower() : it.key().toUpper();
                if (other == it.key() || l.inodes.contains(other))
                    continue;
                // Not listed, yet there: the lookup folded its case.
                known = qm::journal::look(m_calls, l.fd, other).exists ? 1 : 0;
                break;
            }
        }
        return known == 1;
    }

    // The model's answer to a rename in the directory: 0, or the errno with
    // which the directory refuses changes.
    int refusal(int directory)
    {
        int &known = m_writable[directory];
        if (known < 0)
            known = ::access(m_journal.directories.at(directory).constData(), W_OK | X_OK) == 0 ? 0 : errno;
        return known;
    }

    DirectoryCalls &m_calls;
    const Journal &m_journal;
    bool m_model;
    PosixFileRenamer m_renamer;
    Listings *m_shared; // the listings' owner, where they are shared
    QList<Listing> m_listings;
    QStringList m_names;
    QList<int> m_writable;
    QList<int> m_ignoresCase;
    // The model: what the undo has changed under each name.
    QHash<DirectoryName, Found> m_changed;
};

NotUndone notUndone(const QByteArray &name, const QByteArray &wanted, UndoFailure why, const QString &detail = {})
{
    return NotUndone{decodeFileName(name), decodeFileName(wanted), why, detail, 0};
}

// The name a file had before the run: a step that moves it on from a
// temporary name leads back to the step that set it aside.
const QByteArray &ownName(const Journal &j, const Step &s)
{
    const Step *first = &s;
    while (first->previous >= 0)
        first = &j.steps.at(first->previous);
    return first->from;
}

// The files the batch renamed that are not back yet: by the marks, or for
// a run that did not finish by what the disk shows.
int filesStillRenamed(DirectoryCalls &calls, const Journal &j)
{
    const QList<bool> done = j.state == kRunning ? doneOnDisk(calls, j) : QList<bool>();
    int files = 0;
    for (qsizetype k = 0; k < j.steps.size(); ++k) {
        const Step &s = j.steps.at(k);
        if (!s.continues && s.from != s.to && (done.isEmpty() ? s.status == kDone : done.at(k)))
            ++files;
    }
    return files;
}

} // namespace

int LaterRenames::directoryId(const QByteArray &directory) const
{
    QByteArray cleaned = directory;
    while (cleaned.size() > 1 && cleaned.endsWith('/'))
        cleaned.chop(1);
    auto it = m_directories.constFind(cleaned);
    if (it == m_directories.cend())
        it = m_directories.insert(cleaned, int(m_directories.size()));
    return it.value();
}

QList<int> LaterRenames::directoriesOf(const Journal &j) const
{
    QList<int> directories;
    directories.reserve(j.directories.size());
    for (const QByteArray &d : j.directories)
        directories.append(directoryId(d));
    return directories;
}

void LaterRenames::add(qint64 batch, const Journal &j)
{
    const QList<int> directories = directoriesOf(j);
    for (const Step &s : j.steps) {
        if (s.status == kDone && s.id.known() && s.from != s.to)
            m_files[FileKey{s.id}].append({batch, directories.at(s.directory), qHash(s.from, size_t(0))});
    }
}

qint64 LaterRenames::renamedAway(const QList<int> &directories, const Step &s) const
{
    const auto it = m_files.constFind(FileKey{s.id});
    if (it == m_files.cend())
        return 0;
    const int directory = directories.at(s.directory);
    const size_t name = qHash(s.to, size_t(0));
    // Batches are added the newest first: the nearest is the last one that matches.
    const QList<RenamedAway> &renames = it.value();
    for (auto r = renames.crbegin(); r != renames.crend(); ++r) {
        if (r->directory == directory && r->name == name)
            return r->batch;
    }
    return 0;
}

Listings::~Listings()
{
    for (const Listing &l : std::as_const(m_listings)) {
        if (l.fd >= 0)
            ::close(l.fd);
    }
}

const Listing &Listings::of(DirectoryCalls &calls, const QByteArray &directory)
{
    auto it = m_listings.find(directory);
    if (it == m_listings.end())
        it = m_listings.insert(directory, readListing(calls, directory));
    return it.value();
}

UndoResult undoBatch(DirectoryCalls &calls, const Journal &j, const LaterRenames *later, bool model, Listings *listings)
{
    UndoResult result;
    UndoReport &report = result.report;
    result.steps.fill(StepOutcome::Untouched, j.steps.size());
    result.files = filesStillRenamed(calls, j);
    Disk disk(calls, j, model, true, model ? listings : nullptr);
    // Temporary names of files that stay where a later step took them:
    // the step that set the file aside has nothing to say of its own.
    QSet<DirectoryName> setAsideAndStaying;
    // The steps put back off their new names onto a temporary name, by the
    // step that set the file aside.
    QHash<qsizetype, qsizetype> backOnTemporaryName;
    const QList<int> directories = later ? later->directoriesOf(j) : QList<int>();

    for (qsizetype k = j.steps.size() - 1; k >= 0; --k) {
        const Step &s = j.steps.at(k);
        if (s.from == s.to)
            continue;
        const auto stays = [&](NotUndone n) {
            result.steps[k] = StepOutcome::Stays;
            if (setAsideAndStaying.contains({s.directory, s.to}))
                return;
            if (s.continues) {
                n.wanted = decodeFileName(ownName(j, s));
                setAsideAndStaying.insert({s.directory, s.from});
            }
            report.notUndone.append(std::move(n));
        };
        const auto renameBack = [&] {
            const Result<void> back = disk.rename(s, s.to, s.from);
            if (back) {
                result.steps[k] = StepOutcome::Back;
                if (s.continues)
                    backOnTemporaryName.insert(s.previous, k);
                else
                    ++report.renamedBack;
                return;
            }
            // The rename back never replaces: a taken old name shows as its failure.
            NotUndone left = back.failedWith(err::FileExists)
                               ? notUndone(s.to, s.from, UndoFailure::OldNameTaken)
                               : notUndone(s.to, s.from, UndoFailure::RenameFailed, back.error().text());
            // A file this undo took off its new name onto a temporary one
            // goes back to where it was rather than stay under that name.
            if (const auto on = backOnTemporaryName.constFind(k); on != backOnTemporaryName.cend()) {
                const Step &next = j.steps.at(on.value());
                if (disk.rename(s, s.to, next.to)) {
                    result.steps[on.value()] = StepOutcome::Stays;
                    left.name = decodeFileName(next.to);
                }
            }
            stays(std::move(left));
        };

        if (s.status == kDone && disk.listed(s, s.to)) {
            renameBack();
            continue;
        }
        // A name the listing does not show with our file, or a step not
        // marked done: look at the disk itself. A finished step needs one
        // look: the rename back never replaces, so a taken old name shows as
        // its failure.
        const Found at = disk.look(s, s.to);
        const bool atIsOurs = sameFile(at, s.id);
        const Found was = atIsOurs && s.status == kDone ? Found{} : disk.look(s, s.from);
        if (atIsOurs && sameFile(was, s.id)) {
            // The link fallback was stopped between its two calls: the new
            // name is the run's own second link to the file.
            if (disk.removeNewName(s))
                ++report.cleanedUp;
            result.steps[k] = StepOutcome::Back;
            continue;
        }
        if (atIsOurs) {
            renameBack();
            continue;
        }
        if (sameFile(was, s.id)) {
            // Back under its old name already; or the placeholder fallback
            // was stopped before its rename.
            if (disk.isPlaceholder(s, at) && disk.removeNewName(s))
                ++report.cleanedUp;
            result.steps[k] = StepOutcome::Back;
            continue;
        }
        if (s.status != kDone)
            continue;
        if (const qint64 by = later ? later->renamedAway(directories, s) : 0; by != 0) {
            NotUndone n = notUndone(s.to, s.from, UndoFailure::RenamedAgain);
            n.laterBatch = by;
            stays(std::move(n));
        } else {
            stays(notUndone(s.to, s.from, at.exists ? UndoFailure::OtherFileThere : UndoFailure::FileGone));
        }
    }
    return result;
}

UndoReport keepBatch(DirectoryCalls &calls, const Journal &j)
{
    UndoReport report;
    Disk disk(calls, j, false, false);
    // What a step left half done goes first: the second link of the link
    // fallback, the placeholder of the reservation.
    for (qsizetype k = j.steps.size() - 1; k >= 0; --k) {
        const Step &s = j.steps.at(k);
        if (s.from == s.to || s.status == kDone)
            continue;
        const Found at = disk.look(s, s.to);
        const Found was = disk.look(s, s.from);
        if (sameFile(at, s.id) && sameFile(was, s.id)) {
            if (disk.removeNewName(s))
                ++report.cleanedUp;
        } else if (sameFile(was, s.id) && disk.isPlaceholder(s, at) && disk.removeNewName(s)) {
            ++report.cleanedUp;
        }
    }

    // Names that a step of the run made for a later step to take away again.
    QHash<DirectoryName, qsizetype> madeBy;
    for (qsizetype k = 0; k < j.steps.size(); ++k)
        madeBy.insert({j.steps.at(k).directory, j.steps.at(k).to}, k);
    // A file set aside under a temporary name is never left there: the rest
    // of its cycle is done, each step only onto the name the step before
    // freed (and never replacing).
    for (qsizetype k = 0; k < j.steps.size(); ++k) {
        const Step &s = j.steps.at(k);
        const auto made = madeBy.constFind({s.directory, s.from});
        if (made == madeBy.cend() || made.value() >= k || !sameFile(disk.look(s, s.from), s.id))
            continue;
        for (qsizetype q = made.value() + 1; q <= k; ++q) {
            const Step &t = j.steps.at(q);
            if (t.from != t.to && sameFile(disk.look(t, t.from), t.id) && disk.rename(t, t.from, t.to))
                ++report.renamedBack;
        }
        if (sameFile(disk.look(s, s.from), s.id))
            report.notUndone.append(notUndone(s.from, s.to, UndoFailure::AsideNamesTaken));
    }
    return report;
}

} // namespace qm::journal
