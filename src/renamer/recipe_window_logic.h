#pragma once
// The rules of the name template window below its widgets: the recipe as
// the fields hold it, whether it can be used, what its faults say, the
// example of the first file's new name, the tokens it offers, and the
// presets it saves and chooses (asking and reporting through the boxes).

#include "renamer/name_recipe.h"
#include "renamer/recipe_presets.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qm {

class MessageBoxes;

struct TokenChoice
{
    QString text;      // what is inserted
    int descriptionId; // what it stands for
};

class RecipeWindowLogic
{
public:
    // The entry numbered first in an order, for the example; nothing while
    // the selection is empty.
    using FirstEntry = std::function<std::optional<RecipeEntry>(NumberingOrder)>;

    // presets: none where the window has no folder of presets.
    RecipeWindowLogic(MessageBoxes &boxes, PresetStore *presets, FirstEntry firstEntry, const NameRecipe &recipe);

    void setRecipe(const NameRecipe &recipe);
    const NameRecipe &recipe() const { return m_recipe; }
    // The recipe compiled; null while it has faults.
    std::shared_ptr<const CompiledRecipe> compiled() const { return m_compiled; }

    struct View
    {
        bool fromSelection = false; // the example is a selected file's
        QString example;            // "old name -> new name", and why the new one fails
        QString templateError;      // the template's fault; empty when it has none
        QString findError;          // the find or replace field's
        bool usable = false;
    };
    const View &view() const { return m_view; }

    static const QList<TokenChoice> &tokens();
    // The field's text with text put in at the caret (over the selected
    // part, from..to), and where the caret goes after it.
    static std::pair<QString, int> inserted(const QString &field, int from, int to, const QString &text);

    struct PresetRow
    {
        QString name;
        QString label; // as the list shows it: damaged and newer ones say so
        bool usable = false;
    };
    // The folder read again; a folder that cannot be read is reported.
    QList<PresetRow> presetRows();
    bool hasPresets() const { return m_presets != nullptr; }
    // The preset's recipe becomes the window's; one that cannot be used is
    // reported and nothing changes.
    bool choosePreset(const QString &name);
    // Saves the window's recipe under name: asks before replacing a preset,
    // reports a name or a file it cannot use. True when saved.
    bool savePreset(const QString &name);
    // After asking. True when deleted.
    bool deletePreset(const QString &name);

private:
    void update();

    MessageBoxes &m_boxes;
    PresetStore *m_presets;
    FirstEntry m_firstEntry;
    NameRecipe m_recipe;
    std::shared_ptr<const CompiledRecipe> m_compiled;
    View m_view;
};

} // namespace qm
