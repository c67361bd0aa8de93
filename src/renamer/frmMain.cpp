#include "renamer/frmMain.h"

#include "browser/browser_coupling.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "browser/browser_filters.h"
#include "renamer/directory_probe.h"
#include "renamer/frmNameTemplate.h"
#include "renamer/frmNewNames.h"
#include "renamer/last_batch_commands.h"
#include "renamer/rename_filters.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/help_viewer.h"
#include "shell/menu_shortcuts.h"
#include "shell/message_boxes.h"
#include "shell/module1.h"
#include "shell/mouse_pointer.h"
#include "shell/named_control.h"
#include "shell/visible_text.h"
#include "shell/window_chrome.h"

#include "sysinfo/frmSystemInfo.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <tuple>

namespace qm {

namespace {

// Every text of the window that is not in the string table.
namespace text {
const QString caption = QStringLiteral("Quillmark 3.0  (Rename)");
const QString statusDesign = QStringLiteral("Quillmark 3.0");
const QString option4 = QStringLiteral("001");
const QString option5 = QStringLiteral("01");
const QString command5 = QStringLiteral("Command5");
const QString pattern = QStringLiteral("*.*");
const QString hoverCommand4 = QStringLiteral("Opens a path to cyberspace and lets you in(?) or as it says");
const QString hoverList2 = QStringLiteral("Files to Rename goes here");
const QString hoverText2 = QStringLiteral("New extension goes here, usually 3 characters sometimes 4 or 5");
const QString hoverText4 = QStringLiteral("Your own start number. Example: 0048, 0334 or any other 4 digit number");
const QString hoverBackground = QStringLiteral("Quillmark 3");
// Frames with the caption set into the top border, so that the rectangles of
// the controls inside them start below the border.
const QString frameStyle = QStringLiteral(
    "QGroupBox { border: 1px solid palette(mid); margin-top: 7px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 6px; padding: 0 2px; }");
} // namespace text

constexpr int kStartNumberLength = 4;

QFrame *makeLine(QWidget *parent, const char *name)
{
    auto *line = createNamed<SeparatorLine>(parent, name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::WindowText);
    return line;
}

} // namespace

// The window as its rules see it: the controls by name.
class frmMain::WindowPort : public RenameWindowPort
{
public:
    explicit WindowPort(frmMain &w) : m_w(w) {}

    void setEnabled(RenameControl control, bool on) override
    {
        if (control == RenameControl::clear)
            m_w.clear->setEnabled(on);
        else
            widget(control)->setEnabled(on);
    }
    void setText(RenameControl field, const QString &text) override
    {
        if (auto *edit = qobject_cast<QLineEdit *>(widget(field)))
            edit->setText(text);
    }
    void focusAfterChoice(RenameControl field) override { m_w.focusAfterChoice(widget(field)); }
    void focusNewNameField() override { m_w.Text3->setFocus(); }
    void appendSelectionRows(const QStringList &rows) override
    {
        m_w.List2->setUpdatesEnabled(false);
        m_w.List2->addItems(rows);
        m_w.List2->setUpdatesEnabled(true);
    }
    void setSelectionRows(const QStringList &rows) override
    {
        m_w.List2->setUpdatesEnabled(false);
        m_w.List2->clear();
        m_w.List2->addItems(rows);
        m_w.List2->setUpdatesEnabled(true);
    }
    void selectionChanged() override { m_w.updatePreview(true); }
    void refreshFileBrowser() override { m_w.refreshFileBrowser(); }

private:
    QWidget *widget(RenameControl control) const
    {
        switch (control) {
        case RenameControl::Command3: return m_w.Command3;
        case RenameControl::Command4: return m_w.Command4;
        case RenameControl::Option3: return m_w.Option3;
        case RenameControl::Option4: return m_w.Option4;
        case RenameControl::Option5: return m_w.Option5;
        case RenameControl::Option6: return m_w.Option6;
        case RenameControl::Text4: return m_w.Text4;
        case RenameControl::Label2: return m_w.Label2;
        case RenameControl::Text2: return m_w.Text2;
        case RenameControl::Text3: return m_w.Text3;
        case RenameControl::clear: break;
        }
        Q_UNREACHABLE();
        return nullptr;
    }

    frmMain &m_w;
};

const WindowLayout &frmMain::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("frmMain"),
        // No fixed size: the window opens maximized.
        .controls = {
            {.name = "Drive1", .design = {150, 90, 2355, 315}, .at1024 = {.top = 290}},
            {.name = "Text1", .design = {2655, 90, 780, 300}, .at1024 = {.top = 250}},
            {.name = "Dir1", .design = {180, 450, 3255, 1215}, .at1024 = {.top = 650, .height = 3115}},
            {.name = "File1", .design = {180, 1710, 3255, 1845}, .at640 = {.height = 2040}, .at800 = {.height = 3510}, .at1024 = {.top = 3710, .height = 3510}},
            {.name = "Command1", .design = {3480, 3060, 1815, 360}, .at640 = {.top = 2825}, .at800 = {.top = 3825}, .at1024 = {.top = 4600}},
            {.name = "Command2", .design = {3480, 3420, 1815, 375}, .at640 = {.top = 3200, .height = 450}, .at800 = {.top = 4200, .height = 450}, .at1024 = {.top = 5000}},
            // Two pixels higher than first drawn, so that the descenders of a caption
            // (Swedish, Portuguese) keep clear of the list under it.
            {.name = "Label3", .design = {5400, 15, 4545, 330}, .at640 = {.left = 5355}},
            {.name = "List2", .design = {5325, 375, 4020, 4155}, .at640 = {.width = 4020, .height = 4345}, .at800 = {.width = 6360, .height = 4655}, .at1024 = {.width = 8960, .height = 6655}},
            {.name = "Frame3", .design = {135, 3510, 2310, 2040}, .at640 = {.left = 135, .top = 3860}, .at800 = {.left = 315, .top = 5445}, .at1024 = {.left = 315, .top = 7945}},
            {.name = "Option3", .design = {240, 300, 1890, 240}},
            {.name = "Option4", .design = {225, 630, 645, 240}},
            {.name = "Option5", .design = {225, 945, 600, 240}},
            {.name = "Option6", .design = {225, 1260, 2010, 315}, .at800 = {.width = 2010 + 40}},
            {.name = "Text4", .design = {540, 1620, 1230, 285}, .at800 = {.top = 1620 + 40}},
            {.name = "Line2", .design = {90, 1215, 2115, 15}},
            {.name = "Frame2", .design = {2520, 4815, 3345, 960}, .at640 = {.left = 2520, .top = 4950}, .at800 = {.left = 2655, .top = 6525}, .at1024 = {.left = 3655, .top = 9025}},
            {.name = "Label2", .design = {1755, 225, 1455, 240}, .at640 = {.left = 1755 - 550, .width = 2100}, .at800 = {.left = 1755 - 550, .width = 2100}},
            {.name = "Option1", .design = {135, 495, 645, 240}},
            // Yes, No and the new extension side by side with room between them for
            // the longest of the languages' words ("Sim", "Nein").
            {.name = "Option2", .design = {840, 495, 645, 240}},
            {.name = "Text2", .design = {1590, 585, 1455, 285}},
            {.name = "Frame1", .design = {5895, 4815, 2355, 960}, .at640 = {.left = 5895, .top = 4950}, .at800 = {.left = 6030, .top = 6525, .width = 3885, .height = 960}, .at1024 = {.left = 8030, .top = 9025, .width = 3885, .height = 960}},
            {.name = "Label1", .design = {45, 180, 2265, 525}, .at640 = {.left = 80, .top = 180, .width = 1905, .height = 485}, .at800 = {.left = 440, .top = 270, .width = 3105}, .at1024 = {.left = 440, .top = 270, .width = 3205}},
            {.name = "Text3", .design = {450, 600, 1635, 285}, .at800 = {.width = 3000}, .at1024 = {.width = 3000}},
            // In Text3's place while a name template decides the names.
            {.name = "TemplateShown", .design = {450, 600, 1635, 285}, .at800 = {.width = 3000}, .at1024 = {.width = 3000}},
            {.name = "Command4", .design = {8325, 4860, 1200, 285}, .at640 = {.top = 4900}, .at800 = {.left = 10485, .top = 5000}, .at1024 = {.left = 12485, .top = 7100}},
            {.name = "Command5", .design = {8325, 5175, 1185, 645}, .at640 = {.left = 8325, .top = 5250, .width = 1285}, .at800 = {.left = 10530, .top = 6705, .width = 1285}, .at1024 = {.left = 12530, .top = 9305}},
            {.name = "Command3", .design = {8400, 5220, 1095, 555}, .at640 = {.left = 8370, .top = 5300, .width = 1195}, .at800 = {.left = 10575, .top = 6750, .width = 1195}, .at1024 = {.left = 12575, .top = 9350}},
            {.name = "Image1", .design = {2655, 4230, 4545, 540}, .at640 = {.left = 2700, .top = 4130, .width = 2640, .height = 645}, .at800 = {.left = 4410, .top = 5740, .width = 4545, .height = 540}, .at1024 = {.left = 4810, .top = 8040, .width = 4545, .height = 540}},
            {.name = "Image2", .design = {2655, 4230, 4545, 540}, .at640 = {.left = 2700, .top = 4130, .width = 2640, .height = 645}, .at800 = {.left = 4410, .top = 5740, .width = 4545, .height = 540}, .at1024 = {.left = 4810, .top = 8040, .width = 4545, .height = 540}},
            // Lines as thin bars: from (x1, y) to (x2, y) is left x1, width x2 - x1.
            {.name = "Line1", .design = {-1440, 3780, 2610 + 1440, 15}, .visible800 = false, .visible1024 = false},
            {.name = "Line4", .design = {2610, 3780, 15, 4860 - 3780}, .visible800 = false, .visible1024 = false},
            {.name = "Line3", .design = {2610, 4950, 14850 - 2610, 15}, .at640 = {.left = 2610, .top = 4850, .width = 11835 - 2610}, .at800 = {.left = 0, .top = 5310, .width = 11745}, .at1024 = {.left = 0, .top = 7710, .width = 14745}},
        },
    };
    return layout;
}

frmMain::frmMain(const RenameWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_port(std::make_unique<WindowPort>(*this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(text::caption);

    m_helpFile = helpFilePath();
    if (m_services.recipes) {
        m_dates = std::make_unique<DateTakenCache>(m_services.recipes->pictureDates);
        m_presets = std::make_unique<PresetStore>(m_services.recipes->presets);
    }

    createControls();
    createMenus();
    m_logic = std::make_unique<RenameWindowLogic>(RenameWindowPorts{
        .window = *m_port,
        .boxes = m_services.messageBoxes,
        .pointer = m_services.pointer,
        .renamer = m_services.renamer,
        .probe = m_services.directoryProbe ? &m_services.directoryProbe->get() : nullptr,
        .journal = m_services.history ? &m_services.history->journal : nullptr,
        .dates = m_dates.get(),
        .executableName = executableName(),
    });
    m_logic->load();
    // Ctrl+A is "Select All (Files)" also while a field has the focus.
    giveMenuKeysPriority(this);
    setUpWindow(this, windowLayout(), displayClass());
    fitButtonCaptions(this);
    // The window opens maximized; this is its size where nothing maximizes it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    connectHandlers();
    installStatusTexts();

    m_browser = new BrowserCoupling(Drive1, Dir1, File1, Text1, &m_services.directoryLister, this);
    m_browser->start(QDir::currentPath());
}

frmMain::~frmMain() = default;

frmMain *frmMain::showNew(const RenameWindowServices &services)
{
    auto *window = new frmMain(services);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    return window;
}

void frmMain::createControls()
{
    m_chrome = new WindowChrome(this, "background");
    m_background = m_chrome->background();
    QWidget *w = m_background;

    Drive1 = createNamed<DriveListBox>(w, "Drive1");
    Dir1 = createNamed<DirectoryTree>(w, "Dir1");
    File1 = createNamed<FileListBox>(w, "File1");
    Text1 = createNamed<QLineEdit>(w, "Text1", text::pattern);

    Command1 = createNamed<QPushButton>(w, "Command1", str(sid::Select));
    Command2 = createNamed<QPushButton>(w, "Command2", str(sid::Unselect));
    Label3 = createNamed<QLabel>(w, "Label3", str(sid::FilenamesToRename));
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(14.25);
    Label3->setFont(titleFont);
    List2 = createNamed<QListWidget>(w, "List2");
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List2->setUniformItemSizes(true);

    // Command5 only frames RENAME, so it is made first and stays behind it.
    Command5 = createNamed<DecorativeButton>(w, "Command5", text::command5);
    Command4 = createNamed<QPushButton>(w, "Command4", str(sid::ClearTheList));
    Command3 = createNamed<QPushButton>(w, "Command3", str(sid::Rename));

    Frame3 = createNamed<QGroupBox>(w, "Frame3", str(sid::FilenameIndex));
    Option3 = createNamed<QRadioButton>(Frame3, "Option3", str(sid::Index0001));
    Option4 = createNamed<QRadioButton>(Frame3, "Option4", text::option4);
    Option5 = createNamed<QRadioButton>(Frame3, "Option5", text::option5);
    Option6 = createNamed<QRadioButton>(Frame3, "Option6", str(sid::OtherStartNumber));
    Text4 = createNamed<QLineEdit>(Frame3, "Text4");
    Text4->setMaxLength(kStartNumberLength);
    Line2 = makeLine(Frame3, "Line2");

    Frame2 = createNamed<QGroupBox>(w, "Frame2", str(sid::KeepExtension));
    Label2 = createNamed<QLabel>(Frame2, "Label2", str(sid::NewExtension));
    Option1 = createNamed<QRadioButton>(Frame2, "Option1", str(sid::Yes));
    Option2 = createNamed<QRadioButton>(Frame2, "Option2", str(sid::No));
    Text2 = createNamed<QLineEdit>(Frame2, "Text2");

    Frame1 = createNamed<QGroupBox>(w, "Frame1");
    Label1 = createNamed<QLabel>(Frame1, "Label1", str(sid::EnterNewFilename));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);  // two lines fit its design height
    Text3 = createNamed<QLineEdit>(Frame1, "Text3");
    TemplateShown = createNamed<QLineEdit>(Frame1, "TemplateShown");
    TemplateShown->setReadOnly(true);
    TemplateShown->hide();

    std::tie(Image1, Image2) = m_chrome->createBanner("Image1", "Image2");

    for (QGroupBox *frame : {Frame1, Frame2, Frame3})
        frame->setStyleSheet(text::frameStyle);

    Line1 = makeLine(w, "Line1");
    Line3 = makeLine(w, "Line3");
    Line4 = makeLine(w, "Line4");

    std::tie(StatusBar1, statusPanel) = m_chrome->createStatusBar("StatusBar1", "StatusBar1Panel1", text::statusDesign);

    // What screen readers call the controls: the caption a sighted user
    // reads beside each one.
    Text1->setAccessibleName(str(sid::AccessiblePattern));
    List2->setAccessibleName(Label3->text());
    Label1->setBuddy(Text3);
    Label2->setBuddy(Text2);
    Text4->setAccessibleName(Option6->text());

    // Tab follows the eye: the browser from the top, SELECT and UNSELECT
    // beside the file list, the selection and its Clear, then the row below
    // from the index to RENAME.
    const QList<QWidget *> tabOrder = {Drive1,   Text1,   Dir1,    File1,         Command1, Command2, List2,
                                       Command4, Option3, Option4, Option5,       Option6,  Text4,    Option1,
                                       Option2,  Text2,   Text3,   TemplateShown, Command3};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    // The design state.
    Option3->setChecked(true);
    Option1->setChecked(true);
    Text4->setEnabled(false);
    Text2->setEnabled(false);
    Label2->setEnabled(false);
}

void frmMain::createMenus()
{
    f = named(menuBar()->addMenu(menuText(sid::MenuFile)), "f");
    clear = named(f->addAction(menuText(sid::MenuNew)), "clear");
    clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    gs = named(f->addSeparator(), "gs");
    quit = named(f->addAction(menuText(sid::MenuQuit)), "quit");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    optionsMenu = named(menuBar()->addMenu(menuText(sid::MenuOptions)), "Options");
    addFilterCommands(optionsMenu, renameWindowFilters(),
                      [this](const FilterCommand &command) { runFilter(command); });

    mnuSafety = named(optionsMenu->addSeparator(), "mnuSafety");
    mnuOrder = named(optionsMenu->addMenu(menuText(sid::NumberingOrderMenu)), "mnuOrderMenu");
    named(mnuOrder->menuAction(), "mnuOrder");
    auto *orders = new QActionGroup(mnuOrder);
    mnuOrderSelected = named(mnuOrder->addAction(menuText(sid::OrderSelected)), "mnuOrderSelected");
    mnuOrderByName = named(mnuOrder->addAction(menuText(sid::OrderByName)), "mnuOrderByName");
    mnuOrderByModified = named(mnuOrder->addAction(menuText(sid::OrderByModified)), "mnuOrderByModified");
    mnuOrderBySize = named(mnuOrder->addAction(menuText(sid::OrderBySize)), "mnuOrderBySize");
    mnuOrderByTaken = named(mnuOrder->addAction(menuText(sid::OrderByTaken)), "mnuOrderByTaken");
    for (QAction *a : {mnuOrderSelected, mnuOrderByName, mnuOrderByModified, mnuOrderBySize, mnuOrderByTaken}) {
        a->setCheckable(true);
        orders->addAction(a);
    }
    mnuOrderSelected->setChecked(true);
    mnuTemplate = named(optionsMenu->addAction(menuText(sid::MenuNameTemplate)), "mnuTemplate");
    mnuTemplate->setCheckable(true);
    mnuTemplate->setVisible(m_services.recipes.has_value());
    mnuPreview = named(optionsMenu->addAction(menuText(sid::PreviewNewNames)), "mnuPreview");
    mnuUndo = named(optionsMenu->addAction(menuText(sid::UndoLastRename)), "mnuUndo");
    // Without a journal there is never a batch to undo.
    mnuUndo->setVisible(m_services.history.has_value());

    h = named(menuBar()->addMenu(menuText(sid::MenuHelp)), "h");
    help = named(h->addAction(menuText(sid::Help)), "help");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    ar = named(h->addSeparator(), "ar");
    sys = named(h->addAction(menuText(sid::SystemInfo)), "sys");
}

void frmMain::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, &frmMain::SelectFiles);
    connect(File1, &QListWidget::doubleClicked, this, &frmMain::SelectFiles);
    connect(Command2, &QPushButton::clicked, this, &frmMain::UnselectEntries);
    connect(Command4, &QPushButton::clicked, this, &frmMain::ClearSelection);
    connect(Command3, &QPushButton::clicked, this, &frmMain::RenameSelection);
    // "New" disables itself as part of ClearSelection.
    connect(clear, &QAction::triggered, this, &frmMain::ClearSelection);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    connect(help, &QAction::triggered, this, &frmMain::showHelp);
    connect(sys, &QAction::triggered, this, &frmMain::showSystemInfo);

    connect(Option1, &QRadioButton::clicked, this, [this] { m_logic->keepExtensionChosen(); });
    connect(Option2, &QRadioButton::clicked, this, [this] { m_logic->newExtensionChosen(); });
    connect(Option6, &QRadioButton::clicked, this, [this] { m_logic->ownStartChosen(); });
    connect(Text3, &QLineEdit::textChanged, this, [this](const QString &text) { m_logic->newNameChanged(text); });
    connect(Text4, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_logic->startNumberChanged(text); });

    connect(mnuPreview, &QAction::triggered, this, &frmMain::showPreview);
    connect(mnuTemplate, &QAction::triggered, this, &frmMain::showNameTemplate);
    connect(mnuUndo, &QAction::triggered, this, &frmMain::UndoLastRenameCommand);
    const auto settingsChanged = [this] { updatePreview(false); };
    for (QLineEdit *field : {Text2, Text3, Text4})
        connect(field, &QLineEdit::textChanged, this, settingsChanged);
    for (QRadioButton *option : {Option1, Option2, Option3, Option4, Option5, Option6})
        connect(option, &QRadioButton::toggled, this, settingsChanged);
    for (QAction *a : {mnuOrderSelected, mnuOrderByName, mnuOrderByModified, mnuOrderBySize, mnuOrderByTaken}) {
        connect(a, &QAction::triggered, this, [this, settingsChanged] {
            m_recipe.order = chosenOrder();
            settingsChanged();
        });
    }
}

void frmMain::showPreview()
{
    if (!m_preview) {
        m_preview = new frmNewNames(m_services.directoryProbe, m_dates.get(), this);
        m_preview->setAttribute(Qt::WA_DeleteOnClose);
        m_preview->setSelection(selection(), currentSettings());
    }
    m_preview->show();
    m_preview->raise();
}

void frmMain::UndoLastRenameCommand()
{
    if (!m_services.history)
        return;
    if (UndoLastRename(m_services.history->lastBatch, m_services.messageBoxes, m_services.pointer)) {
        refreshFileBrowser();
        updatePreview(true);
    }
}

frmNewNames *frmMain::preview() const
{
    return m_preview.data();
}

void frmMain::updatePreview(bool selectionChanged)
{
    if (!m_preview)
        return;
    if (selectionChanged)
        m_preview->setSelection(selection(), currentSettings());
    else
        m_preview->setSettings(currentSettings());
}

void frmMain::installStatusTexts()
{
    m_chrome->addHoverTexts({
        {Command1, str(sid::HoverSelect)},
        {Command2, str(sid::HoverUnselect)},
        {Command3, str(sid::HoverRename)},
        {Command4, text::hoverCommand4},
        {List2, text::hoverList2},
        {Option1, str(sid::HoverKeepExtension)},
        {Option2, str(sid::HoverNewExtension)},
        {Option3, str(sid::HoverIndex0001)},
        {Option4, str(sid::HoverIndex001)},
        {Option5, str(sid::HoverIndex01)},
        {Option6, str(sid::HoverOtherStart)},
        {Text2, text::hoverText2},
        {Text3, str(sid::HoverNewName)},
        {Text4, text::hoverText4},
        {TemplateShown, str(sid::TemplateDecidesHint)},
    });
    m_chrome->setBackgroundText(text::hoverBackground);
    m_chrome->followControls();
    m_background->installEventFilter(this);  // its clicks
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_background) {
        // A click beside the controls: remember the pointer, drop the file highlighting.
        m_services.pointer.saveCurrent();
        File1->clearHighlight();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::focusAfterChoice(QWidget *field)
{
    field->setFocus();
    // Chosen with the arrow keys, the option takes the focus back after its
    // click; the caret goes to the field once that is done.
    QTimer::singleShot(0, field, [field] {
        if (field->isEnabled())
            field->setFocus();
    });
}

void frmMain::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    if (confirmQuit(m_services.messageBoxes))
        event->accept();
    else
        event->ignore();
}

void frmMain::runFilter(const FilterCommand &command)
{
    runFilterCommand(command, Text1, File1);
}

void frmMain::SelectFiles()
{
    m_logic->SelectFiles(File1->path(), File1->names(), File1->highlightedRows());
}

void frmMain::UnselectEntries()
{
    QList<int> rows;
    for (const QItemSelectionRange &range : List2->selectionModel()->selection()) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.append(r);
    }
    m_logic->UnselectEntries(rows);
}

void frmMain::ClearSelection()
{
    m_logic->ClearSelection();
}

RenameSettings frmMain::currentSettings() const
{
    RenameSettings s;
    s.NewName = Text3->text();
    if (Option4->isChecked())
        s.Scheme = IndexScheme::Index001;
    else if (Option5->isChecked())
        s.Scheme = IndexScheme::Index01;
    else if (Option6->isChecked())
        s.Scheme = IndexScheme::OwnStart;
    else
        s.Scheme = IndexScheme::Index0001;
    s.StartText = Text4->text();
    s.KeepExtension = Option1->isChecked();
    s.NewExtension = Text2->text();
    s.Order = chosenOrder();
    s.Recipe = m_template;
    return s;
}

NumberingOrder frmMain::chosenOrder() const
{
    if (mnuOrderByName->isChecked())
        return NumberingOrder::ByName;
    if (mnuOrderByModified->isChecked())
        return NumberingOrder::ByModified;
    if (mnuOrderBySize->isChecked())
        return NumberingOrder::BySize;
    if (mnuOrderByTaken->isChecked())
        return NumberingOrder::ByTaken;
    return NumberingOrder::Selected;
}

void frmMain::chooseOrder(NumberingOrder order)
{
    switch (order) {
    case NumberingOrder::Selected: mnuOrderSelected->setChecked(true); break;
    case NumberingOrder::ByName: mnuOrderByName->setChecked(true); break;
    case NumberingOrder::ByModified: mnuOrderByModified->setChecked(true); break;
    case NumberingOrder::BySize: mnuOrderBySize->setChecked(true); break;
    case NumberingOrder::ByTaken: mnuOrderByTaken->setChecked(true); break;
    }
}

RecipeWindowLogic::FirstEntry frmMain::firstEntrySource()
{
    // What the example asks at every keystroke is read once per order:
    // the order over the whole selection, then the first entry's dates.
    struct Known
    {
        EntryFacts facts;
        QHash<int, int> firstByOrder;
        QHash<int, RecipeEntry> entries;
    };
    auto known = std::make_shared<Known>();
    DirectoryProbe *probe = m_services.directoryProbe ? &m_services.directoryProbe->get() : nullptr;
    return [this, known, probe](NumberingOrder order) -> std::optional<RecipeEntry> {
        const SelectionList &list = selection();
        if (list.isEmpty())
            return std::nullopt;
        auto first = known->firstByOrder.constFind(int(order));
        if (first == known->firstByOrder.cend()) {
            RenameSettings settings;
            settings.Order = order;
            if (probe)
                readEntryFacts(known->facts, *probe, m_dates.get(), list, factsNeeded(settings));
            first = known->firstByOrder.insert(int(order), numberingOrderOf(list, order, known->facts).value(0, 0));
        }
        const int i = first.value();
        if (const auto it = known->entries.constFind(i); it != known->entries.cend())
            return it.value();
        const SelectionEntry &e = list.at(i);
        RecipeEntry entry{e.FileName, e.Directory, {}, {}};
        const QString path = e.Directory + QLatin1Char('/') + e.FileName;
        if (const std::optional<FileFacts> facts = probe ? probe->facts(path) : std::nullopt) {
            entry.modified = CivilTime::fromLocalMSecs(facts->modified);
            if (m_dates)
                entry.taken = m_dates->dateTaken(path, facts->modified, facts->size);
        }
        known->entries.insert(i, entry);
        return entry;
    };
}

void frmMain::showNameTemplate()
{
    // The menu's check mark follows the state, not the click.
    mnuTemplate->setChecked(m_template != nullptr);
    NameRecipe recipe = m_recipe;
    recipe.order = chosenOrder();
    frmNameTemplate window(m_services.messageBoxes, m_presets.get(), firstEntrySource(), recipe, m_template != nullptr,
                           this);
    // An open preview shows the names of the recipe as it is written.
    connect(&window, &frmNameTemplate::recipeEdited, this, [this](std::shared_ptr<const CompiledRecipe> compiled) {
        if (!m_preview)
            return;
        RenameSettings settings = currentSettings();
        settings.Recipe = std::move(compiled);
        settings.Order = settings.Recipe->recipe().order;
        m_preview->setSettings(settings);
    });
    window.exec();
    switch (window.outcome()) {
    case frmNameTemplate::Outcome::Cancelled: updatePreview(false); break;
    case frmNameTemplate::Outcome::Used: setNameTemplate(window.recipe(), window.compiled()); break;
    case frmNameTemplate::Outcome::TurnedOff: setNameTemplate(window.recipe(), nullptr); break;
    }
}

void frmMain::setNameTemplate(const NameRecipe &recipe, std::shared_ptr<const CompiledRecipe> compiled)
{
    m_recipe = recipe;
    m_template = std::move(compiled);
    if (m_template)
        chooseOrder(recipe.order);
    showTemplateState();
    updatePreview(false);
}

void frmMain::showTemplateState()
{
    const bool on = m_template != nullptr;
    mnuTemplate->setChecked(on);
    // The index and the extension are the template's now; the name typed
    // stays for when it is turned off.
    Frame3->setEnabled(!on);
    Frame2->setEnabled(!on);
    Text3->setVisible(!on);
    TemplateShown->setVisible(on);
    TemplateShown->setText(m_recipe.nameTemplate.isEmpty() ? QStringLiteral("{name}{ext}") : m_recipe.nameTemplate);
    TemplateShown->setCursorPosition(0);
    Label1->setText(str(on ? sid::TemplateDecides : sid::EnterNewFilename));
    statusPanel->setText(on ? str(sid::TemplateDecidesHint) : text::statusDesign);
}

void frmMain::RenameSelection()
{
    m_logic->RenameSelection(currentSettings());
}

void frmMain::refreshFileBrowser()
{
    File1->refresh();
}

QString frmMain::executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void frmMain::showHelp()
{
    m_services.help.showContents(m_helpFile, this);
}

void frmMain::showSystemInfo()
{
    // Made afresh for every opening and gone when it closes.
    frmSystemInfo window(m_services.systemInfo, this);
    window.exec();
}

} // namespace qm
