#include "renamer/frmNewNames.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>

#include <algorithm>

namespace qm {

namespace {

// Column widths as parts of the table's width; the check column takes the rest.
constexpr double kColumnShare[] = {0.07, 0.2, 0.2, 0.22};

} // namespace

const WindowLayout &frmNewNames::windowLayout()
{
    // The window stays clear of the new-name field of the rename window in
    // every class, so that the user sees both while typing.
    static const WindowLayout layout{
        .window = QStringLiteral("frmNewNames"),
        .controls = {
            {.name = "lblSummary", .design = {120, 90, 6960, 285}, .at640 = {.width = 5460}, .at1024 = {.width = 8760}},
            {.name = "tblNames", .design = {120, 420, 6960, 4620}, .at640 = {.width = 5460, .height = 3720},
             .at1024 = {.width = 8760, .height = 7020}},
            {.name = "cmdClose", .design = {5760, 5160, 1320, 375}, .at640 = {.left = 4260, .top = 4260},
             .at1024 = {.left = 7560, .top = 7560}},
        },
    };
    return layout;
}

QSize frmNewNames::clientTwipsFor(DisplayClass displayClass)
{
    switch (displayClass) {
    case DisplayClass::Screen640: return {5700, 4800};
    case DisplayClass::Screen1024: return {9000, 8100};
    default: return {7200, 5700};
    }
}

frmNewNames::frmNewNames(OptionalDirectoryProbe probe, DateTakenCache *dates, QWidget *parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("frmNewNames"));
    setWindowTitle(str(sid::PreviewTitle));
    // A window beside the rename window, to assistive tools as to the eye.
    setAccessibleRole(this, QAccessible::Window);
    setFont(designFont());

    lblSummary = createNamed<QLabel>(this, "lblSummary");
    tblNames = createNamed<QTableView>(this, "tblNames");
    cmdClose = createNamed<QPushButton>(this, "cmdClose", str(sid::MenuClose));

    m_model = new NewNamesModel(probe ? &probe->get() : nullptr, dates, this);
    tblNames->setModel(m_model);
    tblNames->setAccessibleName(str(sid::PreviewTitle));
    tblNames->setWordWrap(false);
    tblNames->setSelectionBehavior(QAbstractItemView::SelectRows);
    tblNames->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tblNames->verticalHeader()->hide();
    // Fixed row heights: a table of 30,000 rows lays out only what shows.
    tblNames->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tblNames->verticalHeader()->setDefaultSectionSize(tblNames->fontMetrics().height() + 4);
    tblNames->horizontalHeader()->setStretchLastSection(true);
    tblNames->horizontalHeader()->setHighlightSections(false);

    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    connect(m_model, &QAbstractItemModel::modelReset, this, &frmNewNames::updateSummary);

    const DisplayClass displayClass = qm::displayClass();
    setUpWindow(this, windowLayout(), displayClass);
    setClientSizeTwips(this, clientTwipsFor(displayClass));
    // The table has its size from the layout; the frame takes a few pixels.
    // A column is never narrower than its heading, so that no language cuts
    // one off in the small window; the check column takes what is left.
    const int tableWidth = tblNames->width() - 4;
    const QHeaderView *header = tblNames->horizontalHeader();
    for (int c = 0; c < int(std::size(kColumnShare)); ++c)
        tblNames->setColumnWidth(c, std::max(int(tableWidth * kColumnShare[c]), header->sectionSizeHint(c)));
    fitButtonCaptions(this);

    // Beside the rename window, which fills the screen: at its top right.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        move(available.right() - frameGeometry().width() - 8, available.top() + 8);
    }
    updateSummary();
}

frmNewNames::~frmNewNames() = default;

void frmNewNames::setSelection(const SelectionList &selection, const RenameSettings &settings)
{
    m_model->setSelection(selection, settings);
}

void frmNewNames::setSettings(const RenameSettings &settings)
{
    m_model->setSettings(settings);
}

void frmNewNames::updateSummary()
{
    if (const Result<NamePlan> &plan = m_model->plan(); !plan) {
        lblSummary->setText(QStringLiteral("Error %1: %2").arg(plan.error().number).arg(plan.error().text()));
        return;
    }
    lblSummary->setText(str(sid::PreviewSummary, {m_model->rowCount(), m_model->problemCount()}));
}

void frmNewNames::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qm
