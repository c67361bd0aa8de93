/*
 * Turns typed recipe errors and preset states into sentences by filling the places of string
 * resources. Both switches name every enumerator and have no default; the empty string after them
 * is left for a value outside the enum.
 */
#include "renamer/recipe_texts.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

namespace qm {

namespace {

// A token as the template writes it.
QString braced(const QString &name)
{
    return QLatin1Char('{') + name + QLatin1Char('}');
}

} // namespace

QString recipeErrorText(const RecipeError &e)
{
    using Kind = RecipeError::Kind;
    // Errors count from 0, readers from 1: a fault at position 0 is told as character 1.
    const QString at = QString::number(e.position + 1);
    switch (e.kind) {
    case Kind::UnclosedToken: return str(sid::ErrorUnclosedToken).arg(at);
    case Kind::StrayClosingBrace: return str(sid::ErrorStrayClosingBrace).arg(at);
    case Kind::EmptyToken: return str(sid::ErrorEmptyToken).arg(at);
    case Kind::UnknownToken: return str(sid::ErrorUnknownToken).arg(at, braced(e.detail));
    case Kind::TakesNoOptions: return str(sid::ErrorTakesNoOptions).arg(at, braced(e.detail));
    case Kind::UnknownOption: return str(sid::ErrorUnknownOption).arg(at, e.detail);
    case Kind::BadNumber: return str(sid::ErrorBadNumber).arg(at, e.detail);
    case Kind::NumberOutOfRange:
        // One arg call fills the places in a single pass. With chained calls a "%3" inside detail,
        // which can hold the user's own text, would be replaced by the low bound.
        return str(sid::ErrorNumberOutOfRange).arg(at, e.detail, QString::number(e.low), QString::number(e.high));
    case Kind::BadExpression: return str(sid::ErrorBadExpression).arg(at, e.detail);
    case Kind::BadBackslash: return str(sid::ErrorBadBackslash).arg(at);
    case Kind::NoSuchGroup: return str(sid::ErrorNoSuchGroup).arg(at, e.detail, QString::number(e.high));
    }
    return QString();
}

QString presetProblemText(const PresetInfo &preset, const QString &location)
{
    // For the location "/presets" and the preset "Trip" this is "/presets/Trip.json".
    const QString file = location + QLatin1Char('/') + PresetStore::fileNameOf(preset.name);
    switch (preset.state) {
    case PresetState::Usable: return QString();
    case PresetState::Damaged: return str(sid::PresetDamaged).arg(file, preset.detail);
    case PresetState::NewerVersion: return str(sid::PresetNewer).arg(file).arg(preset.version);
    // detail is empty when load refused the name itself and read no file.
    case PresetState::Unreadable: return str(sid::PresetUnreadable).arg(file, preset.detail);
    }
    return QString();
}

} // namespace qm
