#pragma once
// Rename recipes saved under a name and chosen again. Each preset is a file
// of its own in one folder ($XDG_CONFIG_HOME/quillmark/rename-presets, the
// adapter's choice), named after the preset, holding the recipe's text
// form. Nothing is written until a preset is saved; a file that is damaged
// or from a newer version is reported and left as it is, never replaced.

#include "renamer/name_recipe.h"
#include "shell/failure.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qm {

// The folder of the presets on disk. File names are leaves in it.
class PresetFiles
{
public:
    virtual ~PresetFiles() = default;
    // The folder as the user reads it in a message.
    virtual QString location() const = 0;
    // The names of the regular files in the folder; none while it does not exist.
    virtual Result<QStringList> fileNames() = 0;
    // At most maxBytes of the file (more is a failure, number 6).
    virtual Result<QByteArray> read(const QString &fileName, qint64 maxBytes) = 0;
    // Makes the file hold exactly bytes or leaves it as it was (never a half
    // file), making the folder first where it is missing. Without replace,
    // a file of that name is never replaced (a failure, number 58), even
    // one that appeared a moment ago.
    virtual Result<void> write(const QString &fileName, const QByteArray &bytes, bool replace) = 0;
    virtual Result<void> remove(const QString &fileName) = 0;
};

enum class PresetState {
    Usable,
    Damaged,      // not a recipe's text form
    NewerVersion, // written by a later Quillmark
    Unreadable,   // the file could not be read
};

struct PresetInfo
{
    QString name;
    PresetState state = PresetState::Usable;
    QString detail;  // what is wrong, for a preset that is not usable
    int version = 0; // NewerVersion: the file's version

    friend bool operator==(const PresetInfo &, const PresetInfo &) = default;
};

struct PresetLoad
{
    PresetInfo info;
    std::optional<NameRecipe> recipe; // set when info.state is Usable
};

enum class PresetSaved {
    Saved,
    Exists,      // a usable preset of the name is there: save again with replace to replace it
    NotReplaced, // a damaged or newer preset of the name is there and stays as it is (kept says why)
    BadName,     // empty, too long, a "/" or a control character, or a leading dot
    Failed,      // the file could not be written (failure says why)
};

struct PresetSave
{
    PresetSaved outcome = PresetSaved::Saved;
    PresetInfo kept;                // NotReplaced
    std::optional<Failure> failure; // Failed
};

class PresetStore
{
public:
    explicit PresetStore(PresetFiles &files) : m_files(files) {}

    // Every preset, usable or not, by name; a failure when the folder
    // cannot be read.
    Result<QList<PresetInfo>> list();
    PresetLoad load(const QString &name);
    PresetSave save(const QString &name, const NameRecipe &recipe, bool replace);
    // Removes the preset's file, whatever it holds (the user asked).
    Result<void> remove(const QString &name);

    QString location() const { return m_files.location(); }

    // Whether name can name a preset file.
    static bool isValidName(const QString &name);
    static QString fileNameOf(const QString &name);

    static constexpr qint64 kMaxFileBytes = 256 * 1024;

private:
    PresetLoad loadFile(const QString &name);

    PresetFiles &m_files;
};

} // namespace qm
