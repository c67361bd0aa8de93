#pragma once
// What the faults of a recipe and of its presets say, in the program's
// language: the window shows them, and so may a caller without one.

#include "renamer/name_recipe.h"
#include "renamer/recipe_presets.h"

#include <QString>

namespace qm {

// The field, the character (counted from 1) and what is wrong.
QString recipeErrorText(const RecipeError &error);
// Why a preset cannot be used, naming its file; empty for a usable one.
QString presetProblemText(const PresetInfo &preset, const QString &location);

} // namespace qm
