#pragma once
// The name template window, opened from the rename window's Options menu:
// the template with a list of its tokens and an example of the first file's
// new name, find and replace, letter case, the numbering order and the
// presets. "Use Template" hands the recipe to the rename window, "Turn Off"
// gives it the original rules back, Cancel and Esc change nothing. Its
// rules are RecipeWindowLogic's.

#include "renamer/recipe_window_logic.h"
#include "shell/layout_table.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace qm {

class MessageBoxes;

class frmNameTemplate : public QDialog
{
    Q_OBJECT
public:
    enum class Outcome { Cancelled, Used, TurnedOff };

    // on: a template decides the names now (Turn Off is offered).
    frmNameTemplate(MessageBoxes &boxes, PresetStore *presets, RecipeWindowLogic::FirstEntry firstEntry,
                    const NameRecipe &recipe, bool on, QWidget *parent = nullptr);
    ~frmNameTemplate() override;

    static const WindowLayout &windowLayout();

    Outcome outcome() const { return m_outcome; }
    const NameRecipe &recipe() const { return m_logic.recipe(); }
    std::shared_ptr<const CompiledRecipe> compiled() const { return m_logic.compiled(); }
    RecipeWindowLogic &logic() { return m_logic; }

    QLabel *lblTemplate = nullptr;
    QLineEdit *txtTemplate = nullptr;
    QLabel *lblTokens = nullptr;
    QListWidget *lstTokens = nullptr;
    QPushButton *cmdInsert = nullptr;
    QLabel *lblExampleCaption = nullptr;
    QLabel *lblExample = nullptr;
    QLabel *lblTemplateError = nullptr;

    QGroupBox *fraFind = nullptr;
    QLabel *lblFind = nullptr;
    QLineEdit *txtFind = nullptr;
    QLabel *lblReplace = nullptr;
    QLineEdit *txtReplace = nullptr;
    QCheckBox *chkRegex = nullptr;
    QCheckBox *chkMatchCase = nullptr;
    QLabel *lblFindIn = nullptr;
    QComboBox *cboFindIn = nullptr;
    QLabel *lblFindError = nullptr;

    QGroupBox *fraCase = nullptr;
    QComboBox *cboCase = nullptr;
    QLabel *lblCaseIn = nullptr;
    QComboBox *cboCaseIn = nullptr;

    QLabel *lblOrder = nullptr;
    QComboBox *cboOrder = nullptr;

    QLabel *lblPreset = nullptr;
    QComboBox *cboPreset = nullptr; // a name typed or a preset chosen
    QPushButton *cmdSavePreset = nullptr;
    QPushButton *cmdDeletePreset = nullptr;

    QPushButton *cmdUse = nullptr;
    QPushButton *cmdTurnOff = nullptr;
    QPushButton *cmdCancel = nullptr;

    // The token of row into the template at its caret.
    void insertToken(int row);

signals:
    // The recipe as the fields hold it now, when it can be used: the
    // rename window's preview shows its names while it is written.
    void recipeEdited(std::shared_ptr<const qm::CompiledRecipe> compiled);

private:
    void createControls(bool on);
    void showRecipe(const NameRecipe &recipe);
    NameRecipe recipeFromFields() const;
    void fieldsChanged();
    void showView();
    void fillPresets(const QString &current = QString());
    // The preset the field names: the row chosen, else the name typed.
    QString presetName() const;
    void presetChosen(int index);
    void savePreset();
    void deletePreset();

    RecipeWindowLogic m_logic;
    Outcome m_outcome = Outcome::Cancelled;
    bool m_showing = false; // the fields are being filled, not edited
};

} // namespace qm
