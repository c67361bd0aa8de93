/*
 * Holds the recipe being edited, derives what the window shows of it, and leads the user through
 * choosing, saving and deleting presets. The constructor and setRecipe end in update, which
 * compiles the recipe and rebuilds the view with either error texts or an example name.
 * choosePreset passes through setRecipe as well, while savePreset stores the recipe as it stands,
 * even one that does not compile. Without a preset store, the preset methods give an empty list or
 * false and show no message.
 */
#include "renamer/recipe_window_logic.h"

#include "renamer/recipe_texts.h"
#include "renamer/rename_plan.h"
#include "renamer/rename_question_boxes.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/message_boxes.h"

#include <QDateTime>
#include <QStringBuilder>

namespace qm {

namespace {

const QString kArrow = QStringLiteral(" \u2192 ");

// What the example shows while nothing is selected.
RecipeEntry sampleEntry()
{
    // The date taken is left invalid, so {taken} falls back to the date modified and both tokens
    // show the present time.
    return RecipeEntry{QStringLiteral("IMG_0001.JPG"), QStringLiteral("/home/Holiday"),
                       CivilTime::fromLocalMSecs(QDateTime::currentMSecsSinceEpoch()), CivilTime{}};
}

} // namespace

RecipeWindowLogic::RecipeWindowLogic(MessageBoxes &boxes, PresetStore *presets, FirstEntry firstEntry,
                                     const NameRecipe &recipe)
    : m_boxes(boxes), m_presets(presets), m_firstEntry(std::move(firstEntry)), m_recipe(recipe)
{
    update();
}

void RecipeWindowLogic::setRecipe(const NameRecipe &recipe)
{
    m_recipe = recipe;
    update();
}

void RecipeWindowLogic::update()
{
    const RecipeCompilation c = CompiledRecipe::compile(m_recipe);
    // Starts from an empty view, so that no error or example of the former recipe remains after
    // the early return below.
    m_view = View{};
    for (const RecipeError &e : c.errors) {
        // Faults of Find and of Replace share one text, and each text keeps its first fault only:
        // with one fault in each of the three fields, the template's shows and just one of the
        // other two.
        QString &field = e.field == RecipeError::Field::Template ? m_view.templateError : m_view.findError;
        if (field.isEmpty())
            field = recipeErrorText(e);
    }
    // A new object is made for each recipe instead of changing the old one, so a holder of the
    // former pointer keeps the recipe it had.
    m_compiled = c.recipe ? std::make_shared<const CompiledRecipe>(*c.recipe) : nullptr;
    m_view.usable = m_compiled != nullptr;
    if (!m_compiled)
        return;
    // The numbering order decides which entry comes first, so it is handed over; with no entry, or
    // no function to ask, the sample steps in.
    std::optional<RecipeEntry> first = m_firstEntry ? m_firstEntry(m_recipe.order) : std::nullopt;
    m_view.fromSelection = first.has_value();
    const RecipeEntry entry = first.value_or(sampleEntry());
    const QString newName = m_compiled->newName(entry, 0);
    m_view.example = entry.fileName % kArrow % newName;
    // Judged from the name alone: a clash with another entry's new name does not show in the
    // example.
    if (const RowProblem problem = leafProblem(newName); problem != RowProblem::None)
        m_view.example += QStringLiteral(" (") % problemText(problem) % QLatin1Char(')');
}

const QList<TokenChoice> &RecipeWindowLogic::tokens()
{
    // Built at the first call and kept, so the returned reference stays valid. The two {taken}
    // choices share a description and differ in their format.
    static const QList<TokenChoice> list{
        {QStringLiteral("{name}"), sid::TokenName},
        {QStringLiteral("{ext}"), sid::TokenExtension},
        {QStringLiteral("{folder}"), sid::TokenFolder},
        {QStringLiteral("{counter:width=3,start=1,step=1}"), sid::TokenCounter},
        {QStringLiteral("{modified:yyyy-MM-dd}"), sid::TokenModified},
        {QStringLiteral("{taken:yyyy-MM-dd}"), sid::TokenTaken},
        {QStringLiteral("{taken:yyyy-MM-dd HH.mm.ss}"), sid::TokenTaken},
    };
    return list;
}

std::pair<QString, int> RecipeWindowLogic::inserted(const QString &field, int from, int to, const QString &text)
{
    // from is clamped first because it is the lower bound for to: a reversed range of 5 to 2
    // becomes an insertion at 5. Both must lie within the text for first and sliced. Putting "_a"
    // at 6 to 6 in "{name}.x" gives "{name}_a.x", and 8 as the place just after the insertion.
    from = std::clamp(from, 0, int(field.size()));
    to = std::clamp(to, from, int(field.size()));
    return {field.first(from) % text % field.sliced(to), from + int(text.size())};
}

QList<RecipeWindowLogic::PresetRow> RecipeWindowLogic::presetRows()
{
    QList<PresetRow> rows;
    if (!m_presets)
        return rows;
    const Result<QList<PresetInfo>> listed = m_presets->list();
    if (!listed) {
        m_boxes.show(str(sid::PresetsUnreadable).arg(listed.error().text()), MsgButtons::Ok, MsgIcon::Exclamation,
                     str(sid::PresetsTitle));
        return rows;
    }
    // Presets that cannot be used are listed too, marked in the label and flagged as not usable.
    // The bare name stays beside the label, since the store finds a file by the name alone.
    for (const PresetInfo &p : *listed) {
        QString label = p.name;
        if (p.state == PresetState::NewerVersion)
            label = str(sid::PresetNewerInList).arg(p.name);
        else if (p.state != PresetState::Usable)
            label = str(sid::PresetDamagedInList).arg(p.name);
        rows.append(PresetRow{p.name, label, p.state == PresetState::Usable});
    }
    return rows;
}

bool RecipeWindowLogic::choosePreset(const QString &name)
{
    if (!m_presets)
        return false;
    const PresetLoad load = m_presets->load(name);
    // On a failure the recipe being edited is left untouched.
    if (!load.recipe) {
        m_boxes.show(presetProblemText(load.info, m_presets->location()), MsgButtons::Ok, MsgIcon::Exclamation,
                     str(sid::PresetsTitle));
        return false;
    }
    setRecipe(*load.recipe);
    return true;
}

bool RecipeWindowLogic::savePreset(const QString &name)
{
    if (!m_presets)
        return false;
    // The first try never replaces, so a usable preset is overwritten only after a Yes. A damaged
    // or newer one comes back as NotReplaced at once, without the question.
    PresetSave saved = m_presets->save(name, m_recipe, false);
    if (saved.outcome == PresetSaved::Exists) {
        if (m_boxes.show(str(sid::ReplacePresetQuestion).arg(name), MsgButtons::YesNoDefaultNo, MsgIcon::Question,
                         str(sid::SavePresetTitle))
            != MsgAnswer::Yes)
            return false;
        // The store looks at the file again here, so a preset damaged while the question was open
        // still ends as NotReplaced.
        saved = m_presets->save(name, m_recipe, true);
    }
    switch (saved.outcome) {
    case PresetSaved::Saved: return true;
    case PresetSaved::Exists: return false; // a usable one appeared between the two saves; it stays
    case PresetSaved::NotReplaced:
        m_boxes.show(presetProblemText(saved.kept, m_presets->location()), MsgButtons::Ok, MsgIcon::Exclamation,
                     str(sid::SavePresetTitle));
        return false;
    case PresetSaved::BadName:
        m_boxes.show(str(sid::PresetBadName), MsgButtons::Ok, MsgIcon::Exclamation, str(sid::SavePresetTitle));
        return false;
    case PresetSaved::Failed:
        m_boxes.show(str(sid::PresetNotSaved).arg(saved.failure ? saved.failure->text() : QString()), MsgButtons::Ok,
                     MsgIcon::Critical, str(sid::SavePresetTitle));
        return false;
    }
    return false;
}

bool RecipeWindowLogic::deletePreset(const QString &name)
{
    if (!m_presets)
        return false;
    // Asked for a preset in any state, since remove does not look at what the file holds. The
    // recipe being edited stays, so it can still be saved under the same name afterwards.
    if (m_boxes.show(str(sid::DeletePresetQuestion).arg(name), MsgButtons::YesNoDefaultNo, MsgIcon::Question,
                     str(sid::PresetsTitle))
        != MsgAnswer::Yes)
        return false;
    if (const Result<void> removed = m_presets->remove(name); !removed) {
        m_boxes.show(str(sid::PresetNotDeleted).arg(removed.error().text()), MsgButtons::Ok, MsgIcon::Critical,
                     str(sid::PresetsTitle));
        return false;
    }
    return true;
}

} // namespace qm
