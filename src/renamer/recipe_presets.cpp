/*
 * Keeps presets as files reached through PresetFiles and turns their bytes into recipes, or into a
 * state that says why there is none. list, load and save judge a file by the same loadFile, so a
 * preset shown as usable is one that loads and may be replaced, as long as the file stays as it
 * is. Names are checked before they become file names. Nothing is cached: each call goes to the
 * files again.
 */
#include "renamer/recipe_presets.h"

#include "shell/error_numbers.h"

#include <algorithm>

namespace qm {

namespace {

const QString kSuffix = QStringLiteral(".json");
// Counted in UTF-8 bytes and without the suffix: a name of 100 letters "ä" takes 200 bytes and
// just fits, and its file name takes 205.
constexpr qsizetype kMaxNameBytes = 200;

PresetInfo infoOf(const QString &name, const RecipeTextProblem &problem)
{
    // Any problem but a newer version counts as damaged.
    const bool newer = problem.kind == RecipeTextProblem::Kind::NewerVersion;
    return PresetInfo{name, newer ? PresetState::NewerVersion : PresetState::Damaged, problem.detail, problem.version};
}

PresetSave outcome(PresetSaved saved, PresetInfo kept = {}, std::optional<Failure> failure = std::nullopt)
{
    return PresetSave{saved, std::move(kept), std::move(failure)};
}

PresetInfo infoOf(const QString &name, PresetState state = PresetState::Usable, const QString &detail = QString())
{
    return PresetInfo{name, state, detail, 0};
}

} // namespace

bool PresetStore::isValidName(const QString &name)
{
    // A name must equal its trimmed form, so "Trip" and "Trip " cannot become two presets that
    // look alike in a list.
    if (name.trimmed().isEmpty() || name != name.trimmed() || name.startsWith(QLatin1Char('.'))
        || name.toUtf8().size() > kMaxNameBytes)
        return false;
    // A separator would let the name point outside the presets' folder, where file names must be
    // leaves.
    return std::none_of(name.cbegin(), name.cend(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control;
    });
}

QString PresetStore::fileNameOf(const QString &name)
{
    return name + kSuffix;
}

Result<QList<PresetInfo>> PresetStore::list()
{
    Result<QStringList> files = m_files.fileNames();
    if (!files)
        return files.error();
    QStringList names;
    // Other files in the folder are passed over: "Trip.json" gives "Trip", while ".json" gives an
    // empty name and "Trip.JSON" lacks the exact suffix.
    for (const QString &file : *files) {
        if (file.endsWith(kSuffix) && isValidName(file.chopped(kSuffix.size())))
            names.append(file.chopped(kSuffix.size()));
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    QList<PresetInfo> presets;
    presets.reserve(names.size());
    // Each file is read and parsed to learn its state; one that fails keeps its place in the list
    // instead of failing the whole list.
    for (const QString &name : names)
        presets.append(loadFile(name).info);
    return presets;
}

PresetLoad PresetStore::loadFile(const QString &name)
{
    // Does not check the name: list, load and save have done so before they come here.
    const Result<QByteArray> bytes = m_files.read(fileNameOf(name), kMaxFileBytes);
    if (!bytes)
        return PresetLoad{infoOf(name, PresetState::Unreadable, bytes.error().text()), std::nullopt};
    const RecipeText text = recipeFromText(*bytes);
    if (text.problem)
        return PresetLoad{infoOf(name, *text.problem), std::nullopt};
    return PresetLoad{infoOf(name), text.recipe};
}

PresetLoad PresetStore::load(const QString &name)
{
    if (!isValidName(name))
        return PresetLoad{infoOf(name, PresetState::Unreadable), std::nullopt};
    return loadFile(name);
}

PresetSave PresetStore::save(const QString &name, const NameRecipe &recipe, bool replace)
{
    if (!isValidName(name))
        return outcome(PresetSaved::BadName);
    const Result<QStringList> files = m_files.fileNames();
    if (!files)
        return outcome(PresetSaved::Failed, {}, files.error());
    const bool exists = files->contains(fileNameOf(name));
    if (exists) {
        // Only a preset we can read and would write the same way is ever
        // replaced, and only when asked to.
        const PresetLoad existing = loadFile(name);
        if (existing.info.state != PresetState::Usable)
            return outcome(PresetSaved::NotReplaced, existing.info);
        if (!replace)
            return outcome(PresetSaved::Exists);
    }
    // exists also serves as the permission to replace. It is true here only when the file there
    // proved usable and the caller asked to replace it; for a new name it is false, so the write
    // itself refuses a file that appeared meanwhile.
    const Result<void> written = m_files.write(fileNameOf(name), recipe.toText(), exists);
    // A file that appeared since the folder was read is left alone too.
    if (!exists && written.failedWith(err::FileExists)) {
        const PresetLoad appeared = loadFile(name);
        return appeared.info.state == PresetState::Usable ? outcome(PresetSaved::Exists)
                                                          : outcome(PresetSaved::NotReplaced, appeared.info);
    }
    if (!written)
        return outcome(PresetSaved::Failed, {}, written.error());
    return outcome(PresetSaved::Saved);
}

Result<void> PresetStore::remove(const QString &name)
{
    // The file is not loaded first, so a damaged or newer preset can be removed although save
    // would not replace it.
    if (!isValidName(name))
        return Failure{err::BadFileName, 0, name};
    return m_files.remove(fileNameOf(name));
}

} // namespace qm
