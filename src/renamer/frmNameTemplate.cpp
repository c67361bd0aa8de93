/*
 * Runs the dialog that edits a name recipe. An edit in a field travels through fieldsChanged,
 * which gathers the fields into one recipe, hands it to m_logic and has showView display the
 * resulting example and errors and emit recipeEdited if the recipe is usable. The other way,
 * showRecipe writes a recipe into the fields with m_showing set, so that its own writes are not
 * taken for edits. The combo boxes store no values: their row numbers index constant tables, which
 * must stay in step with the texts. The closing buttons record the decision in m_outcome before
 * the dialog accepts.
 */
#include "renamer/frmNameTemplate.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

namespace qm {

namespace {

// The choices of the combo boxes, in their rows' order.
constexpr NamePart kParts[] = {NamePart::Name, NamePart::Extension, NamePart::Both};
// Parallel to kParts: row i shows kPartIds[i] and stands for kParts[i], so row 1 reads
// PartExtension and yields NamePart::Extension. A new choice goes into both tables at the same
// position; a missing or swapped entry would show one choice and apply another.
constexpr int kPartIds[] = {sid::PartName, sid::PartExtension, sid::PartBoth};
constexpr LetterCase kCases[] = {LetterCase::Unchanged, LetterCase::Lower, LetterCase::Upper, LetterCase::Title,
                                 LetterCase::FirstLetter};
// Must list the texts in the order of kCases, since only the row number links the two.
constexpr int kCaseIds[] = {sid::CaseUnchanged, sid::CaseLower, sid::CaseUpper, sid::CaseTitle, sid::CaseFirstLetter};
constexpr NumberingOrder kOrders[] = {NumberingOrder::Selected, NumberingOrder::ByName, NumberingOrder::ByModified,
                                      NumberingOrder::BySize, NumberingOrder::ByTaken};
// Must list the texts in the order of kOrders, row by row.
constexpr int kOrderIds[] = {sid::OrderSelected, sid::OrderByName, sid::OrderByModified, sid::OrderBySize,
                             sid::OrderByTaken};

const QString kErrorStyle = QStringLiteral("color: #a00000;");

// The inverse of indexing a table: rowOf(kParts, NamePart::Both) is 2. T is deduced from both
// arguments, so a value of another enum does not compile.
template <typename T, size_t N>
int rowOf(const T (&values)[N], T value)
{
    for (size_t i = 0; i < N; ++i) {
        if (values[i] == value)
            return int(i);
    }
    // A value the table lacks falls back to the first row, so the combo box still shows a choice.
    return 0;
}

// A label that shows what the window computes: on several lines, from the
// top, the text as it stands (a file name is no markup).
QLabel *makeShowingLabel(QWidget *parent, const char *name)
{
    auto *label = createNamed<QLabel>(parent, name);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// A control and the label before it, whose text assistive tools read as
// the control's name.
template <typename Control>
Control *labelled(QWidget *parent, QLabel *&label, const char *labelName, int textId, const char *name)
{
    // label is a reference to the caller's pointer, so one call fills both members. The label
    // needs its text's access key for the buddy to be reachable by it: pressing the key moves the
    // focus to the control.
    label = createNamed<QLabel>(parent, labelName, str(textId));
    auto *control = createNamed<Control>(parent, name);
    label->setBuddy(control);
    return control;
}

template <size_t N>
void fillCombo(QComboBox *combo, const int (&ids)[N])
{
    // Rows are added in table order, which is what lets currentIndex() serve as an index into the
    // value tables.
    for (const int id : ids)
        combo->addItem(withoutAccessKeys(str(id)));
}

} // namespace

// Rectangles are left, top, width and height in twips, 15 to a pixel at 96 dpi: 9360 x 6690 is 624
// x 446 pixels. The names must match the object names given in createControls. Controls inside
// fraFind and fraCase are placed relative to their frame, so txtFind at top 300 lies 3660 below
// the window's top edge (3360 + 300).
const WindowLayout &frmNameTemplate::windowLayout()
{
    // One design for every class: it fits the 640 x 480 screen and keeps
    // its size on the larger ones.
    static const WindowLayout layout{
        .window = QStringLiteral("frmNameTemplate"),
        .clientTwips = {9360, 6690},
        .controls = {
            {.name = "lblTemplate", .design = {120, 165, 1200, 270}},
            {.name = "txtTemplate", .design = {1380, 120, 7860, 360}},
            {.name = "lblTokens", .design = {120, 600, 4500, 270}},
            {.name = "lstTokens", .design = {120, 870, 4500, 1950}},
            {.name = "cmdInsert", .design = {120, 2880, 1800, 390}},
            {.name = "lblExampleCaption", .design = {4770, 600, 4470, 270}},
            {.name = "lblExample", .design = {4770, 870, 4470, 660}},
            {.name = "lblTemplateError", .design = {4770, 1590, 4470, 1680}},
            {.name = "fraFind", .design = {120, 3360, 5520, 1830}},
            {.name = "lblFind", .design = {150, 330, 1500, 300}},
            {.name = "txtFind", .design = {1680, 300, 3690, 360}},
            {.name = "lblReplace", .design = {150, 750, 1500, 300}},
            {.name = "txtReplace", .design = {1680, 720, 3690, 360}},
            {.name = "chkRegex", .design = {150, 1140, 2700, 300}},
            {.name = "chkMatchCase", .design = {2910, 1140, 2460, 300}},
            {.name = "lblFindIn", .design = {150, 1470, 1500, 300}},
            {.name = "cboFindIn", .design = {1680, 1440, 2550, 330}},
            {.name = "lblFindError", .design = {120, 5220, 5520, 450}},
            {.name = "fraCase", .design = {5760, 3360, 3480, 1260}},
            {.name = "cboCase", .design = {150, 330, 3180, 360}},
            {.name = "lblCaseIn", .design = {150, 810, 600, 300}},
            {.name = "cboCaseIn", .design = {810, 780, 2520, 360}},
            {.name = "lblOrder", .design = {5760, 4710, 3480, 270}},
            {.name = "cboOrder", .design = {5760, 5010, 3480, 360}},
            {.name = "lblPreset", .design = {120, 5760, 1380, 300}},
            {.name = "cboPreset", .design = {1500, 5730, 2700, 360}},
            {.name = "cmdSavePreset", .design = {4290, 5715, 1500, 390}},
            {.name = "cmdDeletePreset", .design = {5850, 5715, 1350, 390}},
            {.name = "cmdUse", .design = {4440, 6180, 1800, 390}},
            {.name = "cmdTurnOff", .design = {6300, 6180, 1440, 390}},
            {.name = "cmdCancel", .design = {7800, 6180, 1440, 390}},
        },
    };
    return layout;
}

// The order of the steps matters: the controls must exist before the layout places them by name,
// and the fields and presets are filled before the signals are connected, so the first filling
// does not count as an edit. m_logic already holds the recipe when showRecipe runs.
frmNameTemplate::frmNameTemplate(MessageBoxes &boxes, PresetStore *presets, RecipeWindowLogic::FirstEntry firstEntry,
                                 const NameRecipe &recipe, bool on, QWidget *parent)
    : QDialog(parent), m_logic(boxes, presets, std::move(firstEntry), recipe)
{
    setObjectName(QStringLiteral("frmNameTemplate"));
    setWindowTitle(str(sid::NameTemplateTitle));
    setAccessibleRole(this, QAccessible::Dialog);
    setFont(designFont());
    createControls(on);
    setUpWindow(this, windowLayout(), displayClass());
    setClientSizeTwips(this, windowLayout().clientTwips);
    fitButtonCaptions(this);

    showRecipe(recipe);
    fillPresets();

    for (QLineEdit *field : {txtTemplate, txtFind, txtReplace})
        connect(field, &QLineEdit::textChanged, this, &frmNameTemplate::fieldsChanged);
    for (QCheckBox *box : {chkRegex, chkMatchCase})
        connect(box, &QCheckBox::toggled, this, &frmNameTemplate::fieldsChanged);
    for (QComboBox *combo : {cboFindIn, cboCase, cboCaseIn, cboOrder})
        connect(combo, &QComboBox::currentIndexChanged, this, &frmNameTemplate::fieldsChanged);
    // A list row doubles as the index into RecipeWindowLogic::tokens(), for activation as for the
    // Insert button.
    connect(lstTokens, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { insertToken(lstTokens->row(item)); });
    connect(cmdInsert, &QPushButton::clicked, this, [this] { insertToken(lstTokens->currentRow()); });
    // activated is emitted for the user's choice only, not when fillPresets sets the index, so
    // refilling the list never loads a preset over the fields.
    connect(cboPreset, &QComboBox::activated, this, &frmNameTemplate::presetChosen);
    connect(cmdSavePreset, &QPushButton::clicked, this, &frmNameTemplate::savePreset);
    connect(cmdDeletePreset, &QPushButton::clicked, this, &frmNameTemplate::deletePreset);
    connect(cmdUse, &QPushButton::clicked, this, [this] {
        // Checks the state again at the moment of the click, so a recipe that is not usable can't
        // close the window as used.
        if (!m_logic.view().usable)
            return;
        // Set before accept(), because accept() emits the dialog's signals at once and a handler
        // may already read the outcome.
        m_outcome = Outcome::Used;
        accept();
    });
    connect(cmdTurnOff, &QPushButton::clicked, this, [this] {
        // Turning off accepts the dialog as well, so the dialog's result alone does not tell it
        // from Use; the outcome does.
        m_outcome = Outcome::TurnedOff;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    txtTemplate->setFocus();
}

frmNameTemplate::~frmNameTemplate() = default;

void frmNameTemplate::createControls(bool on)
{
    txtTemplate = labelled<QLineEdit>(this, lblTemplate, "lblTemplate", sid::TemplateLabel, "txtTemplate");
    lstTokens = labelled<QListWidget>(this, lblTokens, "lblTokens", sid::TokensLabel, "lstTokens");
    lstTokens->setAccessibleName(withoutAccessKeys(lblTokens->text()));
    // One row for each token, in the order of tokens(); insertToken relies on that. The row's text
    // also carries the description, so the token itself is later taken from the table and not from
    // the item.
    for (const TokenChoice &t : RecipeWindowLogic::tokens()) {
        auto *item = new QListWidgetItem(t.text + QStringLiteral("  ") + str(t.descriptionId), lstTokens);
        item->setToolTip(str(t.descriptionId));
    }
    // Gives the Insert button a row to work with before the user has touched the list.
    lstTokens->setCurrentRow(0);
    cmdInsert = createNamed<QPushButton>(this, "cmdInsert", str(sid::InsertToken));
    // Created without text, because showView chooses the caption by whether the example comes from
    // the selection.
    lblExampleCaption = createNamed<QLabel>(this, "lblExampleCaption");
    lblExample = makeShowingLabel(this, "lblExample");
    QFont bold = lblExample->font();
    bold.setBold(true);
    lblExample->setFont(bold);
    lblTemplateError = makeShowingLabel(this, "lblTemplateError");
    lblTemplateError->setStyleSheet(kErrorStyle);

    fraFind = createNamed<QGroupBox>(this, "fraFind", str(sid::FindAndReplace));
    txtFind = labelled<QLineEdit>(fraFind, lblFind, "lblFind", sid::FindLabel, "txtFind");
    txtReplace = labelled<QLineEdit>(fraFind, lblReplace, "lblReplace", sid::ReplaceLabel, "txtReplace");
    chkRegex = createNamed<QCheckBox>(fraFind, "chkRegex", str(sid::RegularExpression));
    chkMatchCase = createNamed<QCheckBox>(fraFind, "chkMatchCase", str(sid::MatchCase));
    cboFindIn = labelled<QComboBox>(fraFind, lblFindIn, "lblFindIn", sid::AppliesTo, "cboFindIn");
    fillCombo(cboFindIn, kPartIds);
    cboFindIn->setAccessibleName(fraFind->title() + QStringLiteral(": ") + lblFindIn->text());
    lblFindError = makeShowingLabel(this, "lblFindError");
    lblFindError->setStyleSheet(kErrorStyle);

    fraCase = createNamed<QGroupBox>(this, "fraCase", str(sid::LetterCaseFrame));
    cboCase = createNamed<QComboBox>(fraCase, "cboCase");
    fillCombo(cboCase, kCaseIds);
    cboCase->setAccessibleName(fraCase->title());
    cboCaseIn = labelled<QComboBox>(fraCase, lblCaseIn, "lblCaseIn", sid::AppliesTo, "cboCaseIn");
    fillCombo(cboCaseIn, kPartIds);
    cboCaseIn->setAccessibleName(fraCase->title() + QStringLiteral(": ") + lblCaseIn->text());

    cboOrder = labelled<QComboBox>(this, lblOrder, "lblOrder", sid::NumberingOrderLabel, "cboOrder");
    fillCombo(cboOrder, kOrderIds);
    cboOrder->setAccessibleName(lblOrder->text());

    cboPreset = labelled<QComboBox>(this, lblPreset, "lblPreset", sid::PresetLabel, "cboPreset");
    // Editable so that a new preset can be named by typing. NoInsert keeps Enter from adding the
    // typed text as a row; rows come from fillPresets only, each with its preset name as data.
    cboPreset->setEditable(true);
    cboPreset->setInsertPolicy(QComboBox::NoInsert);
    cboPreset->lineEdit()->setPlaceholderText(str(sid::ChoosePreset));
    cboPreset->setAccessibleName(lblPreset->text());
    cmdSavePreset = createNamed<QPushButton>(this, "cmdSavePreset", str(sid::SavePreset));
    cmdDeletePreset = createNamed<QPushButton>(this, "cmdDeletePreset", str(sid::DeletePreset));
    // The list's type is spelled out because the four pointers have different types and it could
    // not be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{lblPreset, cboPreset, cmdSavePreset, cmdDeletePreset})
        w->setEnabled(m_logic.hasPresets());

    cmdUse = createNamed<QPushButton>(this, "cmdUse", str(sid::UseTemplate));
    cmdTurnOff = createNamed<QPushButton>(this, "cmdTurnOff", str(sid::TurnOffTemplate));
    // on tells whether a template is in force as the window opens; without one there is nothing to
    // turn off.
    cmdTurnOff->setEnabled(on);
    cmdCancel = createNamed<QPushButton>(this, "cmdCancel", str(sid::Cancel));
    cmdUse->setDefault(true);
    // Buttons in a dialog are auto-default unless told otherwise, and the focused one would then
    // take Enter. With this off, Enter goes to cmdUse.
    for (QPushButton *b : {cmdInsert, cmdSavePreset, cmdDeletePreset, cmdTurnOff, cmdCancel})
        b->setAutoDefault(false);

    const QList<QWidget *> tabOrder = {txtTemplate,   lstTokens,       cmdInsert, txtFind,    txtReplace, chkRegex,
                                       chkMatchCase,  cboFindIn,       cboCase,   cboCaseIn,  cboOrder,   cboPreset,
                                       cmdSavePreset, cmdDeletePreset, cmdUse,    cmdTurnOff, cmdCancel};
    // Links neighbours pairwise from the front, as setTabOrder needs for a chain: 17 controls give
    // 16 links. A new control that takes the focus belongs in the list above.
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

// Only the fields are written here. m_logic must already hold the same recipe, as it does after
// construction and after choosePreset, because showView reads its results from there.
void frmNameTemplate::showRecipe(const NameRecipe &r)
{
    // Each setter below can emit a change signal. Without the flag the first one would send
    // m_logic a mixture of new and old fields.
    m_showing = true;
    txtTemplate->setText(r.nameTemplate);
    txtFind->setText(r.find);
    txtReplace->setText(r.replace);
    chkRegex->setChecked(r.findMode == FindMode::RegularExpression);
    chkMatchCase->setChecked(r.matchCase);
    cboFindIn->setCurrentIndex(rowOf(kParts, r.findIn));
    cboCase->setCurrentIndex(rowOf(kCases, r.letterCase));
    cboCaseIn->setCurrentIndex(rowOf(kParts, r.caseIn));
    cboOrder->setCurrentIndex(rowOf(kOrders, r.order));
    m_showing = false;
    // Called once the fields are complete, in place of the updates that the flag held back.
    showView();
}

NameRecipe frmNameTemplate::recipeFromFields() const
{
    NameRecipe r;
    r.nameTemplate = txtTemplate->text();
    r.find = txtFind->text();
    r.replace = txtReplace->text();
    r.findMode = chkRegex->isChecked() ? FindMode::RegularExpression : FindMode::Plain;
    r.matchCase = chkMatchCase->isChecked();
    // currentIndex() is -1 when a combo box has no current row; max turns that into row 0 instead
    // of reading before the table. Row 1 here gives NamePart::Extension.
    r.findIn = kParts[std::max(0, cboFindIn->currentIndex())];
    r.letterCase = kCases[std::max(0, cboCase->currentIndex())];
    r.caseIn = kParts[std::max(0, cboCaseIn->currentIndex())];
    r.order = kOrders[std::max(0, cboOrder->currentIndex())];
    return r;
}

void frmNameTemplate::fieldsChanged()
{
    if (m_showing)
        return;
    // The whole recipe is rebuilt on every edit, so m_logic never depends on which field changed.
    m_logic.setRecipe(recipeFromFields());
    showView();
}

void frmNameTemplate::showView()
{
    const RecipeWindowLogic::View &v = m_logic.view();
    lblExampleCaption->setText(str(v.fromSelection ? sid::FirstFileBecomes : sid::ExampleWithoutSelection));
    lblExample->setText(v.example);
    lblTemplateError->setText(v.templateError);
    lblFindError->setText(v.findError);
    cmdUse->setEnabled(v.usable);
    // Listeners hear of usable recipes only. While a half-typed template is in error they get no
    // signal, and the error labels and the disabled button tell the user.
    if (v.usable)
        emit recipeEdited(m_logic.compiled());
}

void frmNameTemplate::insertToken(int row)
{
    const QList<TokenChoice> &tokens = RecipeWindowLogic::tokens();
    // currentRow() is -1 when the list has no current item, and then nothing is inserted.
    if (row < 0 || row >= tokens.size())
        return;
    // The range the token goes into: with characters 1 and 2 of a text selected, from is 1 and to
    // is 3; with only the caret at 1, both are 1. selectionStart() is -1 without a selection,
    // hence the caret's position in that case.
    const int from = txtTemplate->hasSelectedText() ? txtTemplate->selectionStart() : txtTemplate->cursorPosition();
    const int to = txtTemplate->hasSelectedText() ? txtTemplate->selectionEnd() : from;
    const auto [text, caret] = RecipeWindowLogic::inserted(txtTemplate->text(), from, to, tokens.at(row).text);
    // Runs fieldsChanged through textChanged, so the example is up to date at once. It also moves
    // the caret to the end, which is why the position is set afterwards.
    txtTemplate->setText(text);
    txtTemplate->setCursorPosition(caret);
    txtTemplate->setFocus();
}

void frmNameTemplate::fillPresets(const QString &current)
{
    const QSignalBlocker blocker(cboPreset);
    cboPreset->clear();
    for (const RecipeWindowLogic::PresetRow &row : m_logic.presetRows())
        cboPreset->addItem(row.label, row.name);
    // findData gives -1 for a name that is not in the list, which leaves no row current. The edit
    // text is set last because choosing a row writes its label into the field.
    cboPreset->setCurrentIndex(cboPreset->findData(current));
    cboPreset->setEditText(current);
}

// A row's label can differ from the preset's name, so an untouched choice answers with the row's
// data. Typing leaves currentIndex() on the old row; the comparison with the row's text notices
// this, and the typed text is then the name.
QString frmNameTemplate::presetName() const
{
    const int index = cboPreset->currentIndex();
    if (index >= 0 && cboPreset->itemText(index) == cboPreset->currentText())
        return cboPreset->itemData(index).toString();
    return cboPreset->currentText();
}

void frmNameTemplate::presetChosen(int index)
{
    if (index < 0 || index >= cboPreset->count())
        return;
    // The fields change only if choosePreset succeeds; otherwise what the user has entered stays.
    if (m_logic.choosePreset(cboPreset->itemData(index).toString()))
        showRecipe(m_logic.recipe());
}

void frmNameTemplate::savePreset()
{
    const QString name = presetName();
    // Refilled with the saved name shown as current. If saving does not go through, the list and
    // the typed name stay as they are.
    if (m_logic.savePreset(name))
        fillPresets(name);
}

void frmNameTemplate::deletePreset()
{
    // Only the list is refilled; the template and the other fields keep the values they had.
    if (m_logic.deletePreset(presetName()))
        fillPresets();
}

} // namespace qm
