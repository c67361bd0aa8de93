#include "renamer/rename_plan.h"

#include "renamer/name_recipe.h"
#include "renamer/start_number.h"
#include "shell/error_numbers.h"

#include <QRandomGenerator>
#include <QStringBuilder>

#include <algorithm>
#include <limits>

namespace qm {

namespace {

constexpr int kMaxNumber = 32767;
constexpr qsizetype kMaxNameBytes = 255;
const QString kKeepNameMarker = QStringLiteral("*");

// The zero prefix of the fixed schemes, from the entry's own number.
QString fixedSchemePrefix(IndexScheme scheme, int k)
{
    switch (scheme) {
    case IndexScheme::Index0001:
        return k <= 9 ? QStringLiteral("000") : k <= 99 ? QStringLiteral("00")
             : k <= 999 ? QStringLiteral("0") : QString();
    case IndexScheme::Index001:
        return k <= 9 ? QStringLiteral("00") : k <= 99 ? QStringLiteral("0") : QString();
    case IndexScheme::Index01:
        return k <= 9 ? QStringLiteral("0") : QString();
    case IndexScheme::OwnStart:
        break;
    }
    return QString();
}

// The own-start prefix for width W and number n; leaves prefix as it was
// where the width's rule names no value for n.
void updateOwnStartPrefix(qsizetype width, int n, QString &prefix)
{
    if (n >= 10000)
        return;
    switch (width) {
    case 4:
        prefix = n < 10 ? QStringLiteral("000") : n < 100 ? QStringLiteral("00")
               : n < 1000 ? QStringLiteral("0") : QString();
        break;
    case 3:
        prefix = n < 10 ? QStringLiteral("00") : n < 100 ? QStringLiteral("0") : QString();
        break;
    case 2:
        if (n >= 10)
            prefix.clear();
        else if (n > 0)
            prefix = QStringLiteral("0");
        break;
    default:
        break;
    }
}

QString newLeafOf(const QString &head, const QString &tail, const QString &index, const RenameSettings &s)
{
    if (s.NewName == kKeepNameMarker)
        return s.KeepExtension ? QString(head % tail) : QString(head % s.NewExtension);
    const QString &extension = s.KeepExtension ? tail : s.NewExtension;
    return s.NewName % index % QLatin1Char('.') % extension;
}

// Entries of different directories never meet: every name is keyed by both.
QString keyOf(const QString &directory, const QString &leaf)
{
    return directory % QChar(0) % leaf;
}

// Entry i's new name is held by entry holder, or by a file of no entry (-1).
void markHeld(BatchCheck &check, int i, int holder)
{
    if (holder >= 0)
        check.waitsFor[i] = holder;
    else
        check.problem[i] = RowProblem::NameExists;
}

// The entry that waits for each entry (at most one: new names are unique).
QList<int> waitersOf(const BatchCheck &check)
{
    QList<int> waiter(check.waitsFor.size(), -1);
    for (qsizetype i = 0; i < check.waitsFor.size(); ++i) {
        if (check.waitsFor.at(i) >= 0)
            waiter[check.waitsFor.at(i)] = int(i);
    }
    return waiter;
}

RenameStep stepOf(const SelectionList &selection, const NamePlan &plan, int i)
{
    return RenameStep{i, selection.at(i).FileName, plan.newNames.at(i)};
}

// An entry that is not renamed keeps its name, and so blocks the entry
// that waited for it, and that one the next. An entry with a problem waits
// for nothing; they are counted.
void blockWaiters(BatchCheck &check)
{
    const int count = int(check.problem.size());
    const QList<int> waiter = waitersOf(check);
    for (int j = 0; j < count; ++j) {
        if (check.problem.at(j) == RowProblem::None)
            continue;
        for (int i = waiter.at(j); i >= 0 && check.problem.at(i) == RowProblem::None; i = waiter.at(i)) {
            check.problem[i] = RowProblem::NameExists;
            check.waitsFor[i] = -1;
        }
    }
    for (int i = 0; i < count; ++i) {
        if (check.problem.at(i) != RowProblem::None) {
            check.waitsFor[i] = -1;
            ++check.problemCount;
        }
    }
}

// What fails in numbering order: a problem, a wait for an entry renamed
// later, and every entry that waits for one of those.
QList<int> conflictsInOrder(const NamePlan &plan, const BatchCheck &check)
{
    const int count = int(check.problem.size());
    QList<int> position(count);
    for (int p = 0; p < count; ++p)
        position[plan.order.at(p)] = p;
    QList<bool> conflicting(count, false);
    const QList<int> waiterNow = waitersOf(check);
    for (int j = 0; j < count; ++j) {
        const int w = check.waitsFor.at(j);
        if (check.problem.at(j) == RowProblem::None && !(w >= 0 && position.at(w) > position.at(j)))
            continue;
        for (int i = j; i >= 0 && !conflicting.at(i); i = waiterNow.at(i))
            conflicting[i] = true;
    }
    QList<int> conflicts;
    for (const int i : plan.order) {
        if (conflicting.at(i))
            conflicts.append(i);
    }
    return conflicts;
}

} // namespace

RowProblem leafProblem(const QString &leaf)
{
    if (leaf.isEmpty() || leaf == QLatin1String(".") || leaf == QLatin1String("..") || leaf.contains(QLatin1Char('/'))
        || leaf.contains(QChar(0)))
        return RowProblem::InvalidName;
    if (leaf.size() > kMaxNameBytes / 3 && leaf.toUtf8().size() > kMaxNameBytes)
        return RowProblem::NameTooLong;
    return RowProblem::None;
}

bool lessByNameWithNumbers(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Leading zeros do not make a number larger.
            qsizetype si = i, sj = j;
            while (si + 1 < ei && a.at(si) == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b.at(sj) == QLatin1Char('0'))
                ++sj;
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            const int c = QStringView(a).sliced(si, ei - si).compare(QStringView(b).sliced(sj, ej - sj));
            if (c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        const int c = QStringView(a).sliced(i, 1).compare(QStringView(b).sliced(j, 1), Qt::CaseInsensitive);
        if (c != 0)
            return c < 0;
        ++i;
        ++j;
    }
    if ((a.size() - i) != (b.size() - j))
        return a.size() - i < b.size() - j;
    // Names equal but for case or zeros: a stable, exact tie-break.
    return a < b;
}

QList<int> numberingOrderOf(const SelectionList &selection, NumberingOrder order, const EntryFacts &facts)
{
    const int count = selection.size();
    if (order != NumberingOrder::ByTaken || (facts.taken.size() != count && facts.modified.size() != count))
        return numberingOrder(selection, order, facts.facts);
    QList<qint64> keys(count, std::numeric_limits<qint64>::min());
    for (int i = 0; i < count; ++i) {
        if (i < facts.taken.size() && facts.taken.at(i).isValid())
            keys[i] = facts.taken.at(i).sortKey();
        else if (i < facts.modified.size() && facts.modified.at(i).isValid())
            keys[i] = facts.modified.at(i).sortKey();
    }
    QList<int> result(count);
    for (int i = 0; i < count; ++i)
        result[i] = i;
    std::stable_sort(result.begin(), result.end(), [&](int a, int b) { return keys.at(a) < keys.at(b); });
    return result;
}

QList<int> numberingOrder(const SelectionList &selection, NumberingOrder order, const QList<FileFacts> &facts)
{
    QList<int> result(selection.size());
    for (int i = 0; i < selection.size(); ++i)
        result[i] = i;
    const bool haveFacts = facts.size() == selection.size();
    switch (order) {
    case NumberingOrder::Selected:
        break;
    case NumberingOrder::ByName:
        std::stable_sort(result.begin(), result.end(), [&](int a, int b) {
            return lessByNameWithNumbers(selection.at(a).FileName, selection.at(b).FileName);
        });
        break;
    case NumberingOrder::ByModified:
    // Without the dates taken (recipe_plan.h orders by them), a picture's
    // date taken falls back to its date modified.
    case NumberingOrder::ByTaken:
        if (haveFacts)
            std::stable_sort(result.begin(), result.end(),
                             [&](int a, int b) { return facts.at(a).modified < facts.at(b).modified; });
        break;
    case NumberingOrder::BySize:
        if (haveFacts)
            std::stable_sort(result.begin(), result.end(),
                             [&](int a, int b) { return facts.at(a).size < facts.at(b).size; });
        break;
    }
    return result;
}

NameParts splitNames(const SelectionList &selection)
{
    NameParts parts;
    const int count = selection.size();
    parts.heads.resize(count);
    parts.tails.resize(count);
    for (int i = 0; i < count; ++i) {
        const QString &name = selection.at(i).FileName;
        const qsizetype headLength = name.indexOf(QLatin1Char('.')) + 1;
        parts.heads[i] = name.left(headLength);
        parts.tails[i] = name.mid(headLength);
    }
    return parts;
}

Result<NamePlan> planNewNames(const SelectionList &selection, const RenameSettings &settings,
                              const QList<int> &order)
{
    return planNewNames(selection, splitNames(selection), settings, order);
}

Result<NamePlan> planNewNames(const SelectionList &selection, const NameParts &parts, const RenameSettings &settings,
                              const QList<int> &order, const EntryFacts &facts)
{
    if (!settings.Recipe)
        return planNewNames(selection, parts, settings, order);
    const int count = selection.size();
    NamePlan plan;
    plan.order = order;
    plan.heads = parts.heads;
    plan.tails = parts.tails;
    plan.indexTexts.resize(count);
    plan.newNames.resize(count);
    const CompiledRecipe &recipe = *settings.Recipe;
    QString directory, folder; // of the entry before: most share one
    for (int k = 0; k < count; ++k) {
        const int i = order.at(k);
        const SelectionEntry &e = selection.at(i);
        if (k == 0 || e.Directory != directory) {
            directory = e.Directory;
            folder = folderNameOf(directory);
        }
        plan.newNames[i] = recipe.newName(
            RecipeEntry{e.FileName, e.Directory, facts.modified.value(i), facts.taken.value(i), folder}, k);
    }
    return plan;
}

Result<NamePlan> planNewNames(const SelectionList &selection, const NameParts &parts,
                              const RenameSettings &settings, const QList<int> &order)
{
    if (settings.Recipe)
        return planNewNames(selection, parts, settings, order, EntryFacts{});
    NamePlan plan;
    const int count = selection.size();
    plan.order = order;
    plan.heads = parts.heads;
    plan.tails = parts.tails;
    plan.indexTexts.resize(count);

    // Numbering runs for every scheme, "*" included, which uses no index.
    if (settings.Scheme != IndexScheme::OwnStart) {
        for (int k = 1; k <= count; ++k)
            plan.indexTexts[order.at(k - 1)] = fixedSchemePrefix(settings.Scheme, k) % QString::number(k);
    } else {
        int errorNumber = 0;
        const std::optional<qint16> start = convertStartNumber(settings.StartText, &errorNumber);
        if (!start)
            return Failure{errorNumber, 0, err::description(errorNumber)};
        const qsizetype width = settings.StartText.size();
        QString zeroPrefix;
        for (int k = 1; k <= count; ++k) {
            const int n = *start + k - 1;
            if (n > kMaxNumber)
                return Failure{err::Overflow, 0, err::description(err::Overflow)};
            updateOwnStartPrefix(width, n, zeroPrefix);
            plan.indexTexts[order.at(k - 1)] = zeroPrefix % QString::number(n);
        }
    }

    plan.newNames.resize(count);
    for (int i = 0; i < count; ++i)
        plan.newNames[i] = newLeafOf(plan.heads.at(i), plan.tails.at(i), plan.indexTexts.at(i), settings);
    return plan;
}

BatchIndex::BatchIndex(const SelectionList &selection, const DirectoryNames &names)
    : m_selection(selection)
{
    const int count = selection.size();
    m_directoryOf.resize(count);
    QHash<QString, int> directoryIds;
    for (int i = 0; i < count; ++i) {
        const SelectionEntry &e = selection.at(i);
        auto it = directoryIds.constFind(e.Directory);
        if (it == directoryIds.cend()) {
            it = directoryIds.insert(e.Directory, int(m_names.size()));
            const DirectoryListing listing = names.value(e.Directory);
            QHash<QString, int> held;
            held.reserve(listing.names.size() + count);
            for (const QString &n : listing.names)
                held.insert(n, -1);
            m_names.append(held);
            m_folded.append(QHash<QString, int>());
            m_directories.append(e.Directory);
            m_ignoresCase.append(listing.ignoresCase);
            if (listing.ignoresCase) {
                for (const QString &n : listing.names)
                    m_folded.last().insert(n.toCaseFolded(), -1);
            }
        }
        const int d = it.value();
        m_directoryOf[i] = d;
        m_names[d].insert(e.FileName, i);
        if (m_ignoresCase.at(d))
            m_folded[d].insert(e.FileName.toCaseFolded(), i);
    }
}

BatchCheck BatchIndex::check(const NamePlan &plan, const NameLookup &lookup) const
{
    const int count = m_selection.size();
    BatchCheck check;
    check.problem.fill(RowProblem::None, count);
    check.waitsFor.fill(-1, count);
    if (plan.newNames.size() != count)
        return check;
    checkNewNames(plan, lookup, check);
    blockWaiters(check);
    check.conflicts = conflictsInOrder(plan, check);
    return check;
}

QList<QSet<QString>> BatchIndex::keptNames(const NamePlan &plan) const
{
    const int count = m_selection.size();
    QList<QSet<QString>> taken(m_names.size());
    for (qsizetype d = 0; d < taken.size(); ++d)
        taken[d].reserve(count);
    for (int i = 0; i < count; ++i) {
        const int d = m_directoryOf.at(i);
        const QString &name = m_selection.at(i).FileName;
        if (!m_ignoresCase.at(d)) {
            if (plan.newNames.at(i) == name)
                taken[d].insert(name);
        } else if (plan.newNames.at(i).toCaseFolded() == name.toCaseFolded()) {
            // Where case is ignored, a name that changes only its letters stays.
            taken[d].insert(name.toCaseFolded());
        }
    }
    return taken;
}

void BatchIndex::checkInOtherLetters(int i, int d, const QString &leaf, QSet<QString> &taken,
                                     const NameLookup &lookup, BatchCheck &check) const
{
    // Every name of the directory is compared folded.
    const QString folded = leaf.toCaseFolded();
    // Its own name in other letters: taken by itself from the start.
    if (folded == m_selection.at(i).FileName.toCaseFolded())
        return;
    if (taken.contains(folded)) {
        check.problem[i] = RowProblem::SameNewName;
        return;
    }
    taken.insert(folded);
    if (const auto it = m_names.at(d).constFind(leaf); it != m_names.at(d).cend()) {
        markHeld(check, i, it.value());
        return;
    }
    // The letters say who would hold the name; the file system, where it
    // is asked, whether anything does.
    const auto alike = m_folded.at(d).constFind(folded);
    if (lookup && !lookup(m_directories.at(d), leaf))
        return;
    if (alike != m_folded.at(d).cend())
        markHeld(check, i, alike.value());
    else if (lookup)
        markHeld(check, i, -1); // found under no name listed (a short alias): some other file
}

void BatchIndex::checkNewNames(const NamePlan &plan, const NameLookup &lookup, BatchCheck &check) const
{
    // A name that stays is taken from the start, whoever is numbered first.
    QList<QSet<QString>> taken = keptNames(plan);
    for (const int i : plan.order) {
        const SelectionEntry &e = m_selection.at(i);
        const QString &leaf = plan.newNames.at(i);
        if (const RowProblem problem = leafProblem(leaf); problem != RowProblem::None) {
            check.problem[i] = problem;
            continue;
        }
        if (leaf == e.FileName)
            continue;
        const int d = m_directoryOf.at(i);
        QSet<QString> &takenHere = taken[d];
        if (m_ignoresCase.at(d)) {
            checkInOtherLetters(i, d, leaf, takenHere, lookup, check);
            continue;
        }
        // One lookup: the set grows unless an entry numbered earlier took the name.
        const qsizetype takenBefore = takenHere.size();
        takenHere.insert(leaf);
        if (takenHere.size() == takenBefore) {
            check.problem[i] = RowProblem::SameNewName;
            continue;
        }
        if (const auto it = m_names.at(d).constFind(leaf); it != m_names.at(d).cend())
            markHeld(check, i, it.value());
    }
}

BatchCheck checkBatch(const SelectionList &selection, const NamePlan &plan, const DirectoryNames &names,
                      const NameLookup &lookup)
{
    return BatchIndex(selection, names).check(plan, lookup);
}

QList<RenameStep> safeOrderSteps(const SelectionList &selection, const NamePlan &plan, const BatchCheck &check,
                                 const DirectoryNames &names)
{
    const int count = selection.size();
    QList<RenameStep> steps;
    steps.reserve(count);
    QList<bool> done(count, false);
    const QList<int> waiter = waitersOf(check);
    auto candidate = [&](int i) { return check.problem.at(i) == RowProblem::None && !done.at(i); };

    // Chains from their free end: the entry whose new name is free first,
    // then the one that wanted its old name, and so on.
    for (const int i : plan.order) {
        if (!candidate(i) || check.waitsFor.at(i) >= 0)
            continue;
        for (int x = i; x >= 0 && candidate(x); x = waiter.at(x)) {
            steps.append(stepOf(selection, plan, x));
            done[x] = true;
        }
    }

    // What is left are cycles: one entry steps aside to a temporary name
    // that no entry, new name or file of its directory has, in any case
    // where the directory ignores case.
    const auto keyFor = [&](const QString &directory, const QString &leaf) {
        const auto it = names.constFind(directory);
        return keyOf(directory, it != names.cend() && it->ignoresCase ? leaf.toCaseFolded() : leaf);
    };
    QSet<QString> used;
    for (const int i : plan.order) {
        if (!candidate(i))
            continue;
        if (used.isEmpty()) {
            for (int e = 0; e < count; ++e) {
                used.insert(keyFor(selection.at(e).Directory, selection.at(e).FileName));
                used.insert(keyFor(selection.at(e).Directory, plan.newNames.at(e)));
            }
            for (auto d = names.cbegin(); d != names.cend(); ++d) {
                for (const QString &n : d->names)
                    used.insert(keyFor(d.key(), n));
            }
        }
        const QString &directory = selection.at(i).Directory;
        QString temporary;
        do {
            temporary = QStringLiteral(".qm-swap-%1.tmp").arg(QRandomGenerator::global()->generate64(), 0, 36);
        } while (used.contains(keyFor(directory, temporary)));
        used.insert(keyFor(directory, temporary));

        steps.append(RenameStep{i, selection.at(i).FileName, temporary});
        done[i] = true;
        for (int x = waiter.at(i); x >= 0 && candidate(x); x = waiter.at(x)) {
            steps.append(stepOf(selection, plan, x));
            done[x] = true;
        }
        steps.append(RenameStep{i, temporary, plan.newNames.at(i)});
    }
    return steps;
}

QList<RenameStep> stepsSkippingConflicts(const SelectionList &selection, const NamePlan &plan,
                                         const BatchCheck &check)
{
    QList<bool> skipped(selection.size(), false);
    for (const int i : check.conflicts)
        skipped[i] = true;
    QList<RenameStep> steps;
    steps.reserve(selection.size() - check.conflicts.size());
    for (const int i : plan.order) {
        if (!skipped.at(i))
            steps.append(stepOf(selection, plan, i));
    }
    return steps;
}

} // namespace qm
