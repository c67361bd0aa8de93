#include "renamer/frmMain.h"

#include "renamer/rename_filters.h"
#include "renamer/start_number.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/browser_coupling.h"
#include "shell/browser_directory_tree.h"
#include "shell/browser_drive_list.h"
#include "shell/browser_file_list.h"
#include "shell/browser_filters.h"
#include "shell/display.h"
#include "shell/help_viewer.h"
#include "shell/message_boxes.h"
#include "shell/mouse_pointer.h"

#include "resources/media.h"
#include "sysinfo/frmSystemInfo.h"

#include <QAction>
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
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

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
const QString onlyNumbers = QStringLiteral("Only numbers in this field");
const QString startReplacement = QStringLiteral("0000");
const QString hoverCommand4 = QStringLiteral("Opens a path to cyberspace and lets you in(?) or as it says");
const QString hoverList2 = QStringLiteral("Files to Rename goes here");
const QString hoverText2 = QStringLiteral("New extension goes here, usually 3 characters sometimes 4 or 5");
const QString hoverText4 = QStringLiteral("Your own start number. Example: 0048, 0334 or any other 4 digit number");
const QString hoverBackground = QStringLiteral("Quillmark 3");
const QString selectionFull = QStringLiteral(
    "The list of files to rename is full: it holds at most 32767 files.\r"
    "The other highlighted files were not added.");
// Frames with the caption set into the top border, so that the rectangles of
// the controls inside them start below the border.
const QString frameStyle = QStringLiteral(
    "QGroupBox { border: 1px solid palette(mid); margin-top: 7px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
    " left: 6px; padding: 0 2px; }");
const QString banner = QStringLiteral(":/pictures/banner.png");
const QString bannerLit = QStringLiteral(":/pictures/banner_lit.png");
} // namespace text

// String ids of the captions.
enum : int {
    kSelect = 139, kUnselect = 140, kFilenamesToRename = 131, kClearList = 137, kRename = 138,
    kFilenameIndex = 195, kIndex0001 = 132, kOtherStart = 133, kKeepExtension = 134,
    kYes = 209, kNo = 210, kNewExtension = 135, kEnterNewName = 136,
    kMenuFile = 198, kMenuNew = 201, kMenuQuit = 141, kMenuOptions = 199, kMenuHelp = 200,
    kHelp = 153, kSystemInfo = 154, kQuitQuestion = 211, kQuitTitle = 239,
    kHoverSelect = 224, kHoverUnselect = 230, kHoverRename = 238, kHoverYes = 235, kHoverNo = 236,
    kHover0001 = 231, kHover001 = 232, kHover01 = 233, kHoverOtherStart = 234, kHoverNewName = 237,
};

constexpr int kStartNumberLength = 4;

template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFrame *makeLine(QWidget *parent, const char *name)
{
    auto *line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    line->setBackgroundRole(QPalette::WindowText);
    return line;
}

} // namespace

const LayoutTable &frmMain::layoutTable()
{
    auto c = [](std::optional<int> l, std::optional<int> t, std::optional<int> w, std::optional<int> hh) {
        return LayoutChange{l, t, w, hh};
    };
    const auto _ = std::nullopt;
    static const LayoutTable table = [&] {
        LayoutTable t = {
            // name, design {left, top, width, height}, "640", "800", "1024"
            {"Drive1", {150, 90, 2355, 315}, {}, {}, c(_, 290, _, _), {}, {}, {}},
            {"Text1", {2655, 90, 780, 300}, {}, {}, c(_, 250, _, _), {}, {}, {}},
            {"Dir1", {180, 450, 3255, 1215}, {}, {}, c(_, 650, _, 3115), {}, {}, {}},
            {"File1", {180, 1710, 3255, 1845}, c(_, _, _, 2040), c(_, _, _, 3510), c(_, 3710, _, 3510), {}, {}, {}},
            {"Command1", {3480, 3060, 1815, 360}, c(_, 2825, _, _), c(_, 3825, _, _), c(_, 4600, _, _), {}, {}, {}},
            {"Command2", {3480, 3420, 1815, 375}, c(_, 3200, _, 450), c(_, 4200, _, 450), c(_, 5000, _, _), {}, {}, {}},
            {"Label3", {5400, 45, 4545, 330}, c(5355, _, _, _), {}, {}, {}, {}, {}},
            {"List2", {5325, 375, 4020, 4155}, c(_, _, 4020, 4345), c(_, _, 6360, 4655), c(_, _, 8960, 6655), {}, {}, {}},
            {"Frame3", {135, 3510, 2310, 2040}, c(135, 3860, _, _), c(315, 5445, _, _), c(315, 7945, _, _), {}, {}, {}},
            {"Option3", {240, 300, 1890, 240}, {}, {}, {}, {}, {}, {}},
            {"Option4", {225, 630, 645, 240}, {}, {}, {}, {}, {}, {}},
            {"Option5", {225, 945, 600, 240}, {}, {}, {}, {}, {}, {}},
            {"Option6", {225, 1260, 2010, 315}, {}, c(_, _, 2010 + 40, _), {}, {}, {}, {}},
            {"Text4", {540, 1620, 1230, 285}, {}, c(_, 1620 + 40, _, _), {}, {}, {}, {}},
            {"Line2", {90, 1215, 2115, 15}, {}, {}, {}, {}, {}, {}},
            {"Frame2", {2520, 4815, 3345, 960}, c(2520, 4950, _, _), c(2655, 6525, _, _), c(3655, 9025, _, _), {}, {}, {}},
            {"Label2", {1755, 225, 1455, 240}, c(1755 - 550, _, 2100, _), c(1755 - 550, _, 2100, _), {}, {}, {}, {}},
            {"Option1", {135, 495, 645, 240}, {}, {}, {}, {}, {}, {}},
            {"Option2", {720, 495, 645, 240}, {}, {}, {}, {}, {}, {}},
            {"Text2", {1350, 585, 1455, 285}, {}, {}, {}, {}, {}, {}},
            {"Frame1", {5895, 4815, 2355, 960}, c(5895, 4950, _, _), c(6030, 6525, 3885, 960), c(8030, 9025, 3885, 960), {}, {}, {}},
            {"Label1", {45, 180, 2265, 525}, c(80, 180, 1905, 485), c(440, 270, 3105, _), c(440, 270, 3205, _), {}, {}, {}},
            {"Text3", {450, 600, 1635, 285}, {}, c(_, _, 3000, _), c(_, _, 3000, _), {}, {}, {}},
            {"Command4", {8325, 4860, 1200, 285}, c(_, 4900, _, _), c(10485, 5000, _, _), c(12485, 7100, _, _), {}, {}, {}},
            {"Command5", {8325, 5175, 1185, 645}, c(8325, 5250, 1285, _), c(10530, 6705, 1285, _), c(12530, 9305, _, _), {}, {}, {}},
            {"Command3", {8400, 5220, 1095, 555}, c(8370, 5300, 1195, _), c(10575, 6750, 1195, _), c(12575, 9350, _, _), {}, {}, {}},
            {"Image1", {2655, 4230, 4545, 540}, c(2700, 4130, 2640, 645), c(4410, 5740, 4545, 540), c(4810, 8040, 4545, 540), {}, {}, {}},
            {"Image2", {2655, 4230, 4545, 540}, c(2700, 4130, 2640, 645), c(4410, 5740, 4545, 540), c(4810, 8040, 4545, 540), {}, {}, {}},
            // Lines as thin bars: from (x1, y) to (x2, y) is left x1, width x2 - x1.
            {"Line1", {-1440, 3780, 2610 + 1440, 15}, {}, {}, {}, {}, false, false},
            {"Line4", {2610, 3780, 15, 4860 - 3780}, {}, {}, {}, {}, false, false},
            {"Line3", {2610, 4950, 14850 - 2610, 15}, c(2610, 4850, 11835 - 2610, _), c(0, 5310, 11745, _), c(0, 7710, 14745, _), {}, {}, {}},
        };
        return t;
    }();
    return table;
}

frmMain::frmMain(const AppServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    Q_ASSERT(m_services.messageBoxes && m_services.directoryLister);
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(text::caption);

    m_helpFile = helpFilePath();

    createControls();
    createMenus();
    applyLayout(this, layoutTable(), displayClass());
    fitButtonCaptions(this);
    // The window opens maximized; this is its size where nothing maximizes it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
    connectHandlers();
    installStatusTexts();

    m_browser = new BrowserCoupling(Drive1, Dir1, File1, Text1, m_services.directoryLister, this);
    m_browser->start(QDir::currentPath());
}

frmMain::~frmMain() = default;

frmMain *frmMain::showNew(const AppServices &services)
{
    auto *window = new frmMain(services);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    return window;
}

void frmMain::createControls()
{
    m_background = named(new QWidget(this), "background");
    m_background->setMouseTracking(true);
    setCentralWidget(m_background);
    // The design rectangles were made for a small 8-point face; a larger
    // default font would cut the captions.
    m_background->setFont(designFont());
    QWidget *w = m_background;

    Drive1 = named(new DriveListBox(w), "Drive1");
    Dir1 = named(new DirectoryTree(w), "Dir1");
    File1 = named(new FileListBox(w), "File1");
    Text1 = named(new QLineEdit(text::pattern, w), "Text1");

    Command1 = named(new QPushButton(str(kSelect), w), "Command1");
    Command2 = named(new QPushButton(str(kUnselect), w), "Command2");
    Label3 = named(new QLabel(str(kFilenamesToRename), w), "Label3");
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPointSizeF(14.25);
    Label3->setFont(titleFont);
    List2 = named(new QListWidget(w), "List2");
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List2->setUniformItemSizes(true);

    // Command5 only frames RENAME, so it is made first and stays behind it.
    Command5 = named(new QPushButton(text::command5, w), "Command5");
    Command5->setFocusPolicy(Qt::NoFocus);
    Command4 = named(new QPushButton(str(kClearList), w), "Command4");
    Command3 = named(new QPushButton(str(kRename), w), "Command3");

    Frame3 = named(new QGroupBox(str(kFilenameIndex), w), "Frame3");
    Option3 = named(new QRadioButton(str(kIndex0001), Frame3), "Option3");
    Option4 = named(new QRadioButton(text::option4, Frame3), "Option4");
    Option5 = named(new QRadioButton(text::option5, Frame3), "Option5");
    Option6 = named(new QRadioButton(str(kOtherStart), Frame3), "Option6");
    Text4 = named(new QLineEdit(Frame3), "Text4");
    Text4->setMaxLength(kStartNumberLength);
    Line2 = makeLine(Frame3, "Line2");

    Frame2 = named(new QGroupBox(str(kKeepExtension), w), "Frame2");
    Label2 = named(new QLabel(str(kNewExtension), Frame2), "Label2");
    Option1 = named(new QRadioButton(str(kYes), Frame2), "Option1");
    Option2 = named(new QRadioButton(str(kNo), Frame2), "Option2");
    Text2 = named(new QLineEdit(Frame2), "Text2");

    Frame1 = named(new QGroupBox(w), "Frame1");
    Label1 = named(new QLabel(str(kEnterNewName), Frame1), "Label1");
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);  // two lines fit its design height
    Text3 = named(new QLineEdit(Frame1), "Text3");

    Image1 = named(new QLabel(w), "Image1");
    Image2 = named(new QLabel(w), "Image2");
    initMediaResources();
    Image1->setPixmap(QPixmap(text::banner));
    Image2->setPixmap(QPixmap(text::bannerLit));
    for (QLabel *image : {Image1, Image2}) {
        image->setScaledContents(true);
        image->setMouseTracking(true);
    }
    Image2->hide();

    for (QGroupBox *frame : {Frame1, Frame2, Frame3})
        frame->setStyleSheet(text::frameStyle);

    Line1 = makeLine(w, "Line1");
    Line3 = makeLine(w, "Line3");
    Line4 = makeLine(w, "Line4");

    StatusBar1 = named(new QStatusBar(this), "StatusBar1");
    statusPanel = named(new QLabel(text::statusDesign, StatusBar1), "StatusBar1Panel1");
    StatusBar1->addWidget(statusPanel, 1);
    setStatusBar(StatusBar1);

    // The design state.
    Option3->setChecked(true);
    Option1->setChecked(true);
    Text4->setEnabled(false);
    Text2->setEnabled(false);
    Label2->setEnabled(false);
    Command3->setEnabled(true);
    Command4->setEnabled(false);
}

void frmMain::createMenus()
{
    f = named(menuBar()->addMenu(str(kMenuFile)), "f");
    clear = named(f->addAction(str(kMenuNew)), "clear");
    clear->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    clear->setEnabled(false);
    gs = named(f->addSeparator(), "gs");
    quit = named(f->addAction(str(kMenuQuit)), "quit");
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    optionsMenu = named(menuBar()->addMenu(str(kMenuOptions)), "Options");
    addFilterCommands(optionsMenu, renameWindowFilters(),
                      [this](const FilterCommand &command) { runFilter(command); });

    h = named(menuBar()->addMenu(str(kMenuHelp)), "h");
    help = named(h->addAction(str(kHelp)), "help");
    help->setShortcut(QKeySequence(Qt::Key_F1));
    ar = named(h->addSeparator(), "ar");
    sys = named(h->addAction(str(kSystemInfo)), "sys");
}

void frmMain::connectHandlers()
{
    connect(Command1, &QPushButton::clicked, this, &frmMain::SelectFiles);
    connect(File1, &QListWidget::doubleClicked, this, &frmMain::SelectFiles);
    connect(Command2, &QPushButton::clicked, this, &frmMain::UnselectEntries);
    connect(Command4, &QPushButton::clicked, this, &frmMain::ClearSelection);
    connect(Command3, &QPushButton::clicked, this, &frmMain::RenameSelection);
    connect(clear, &QAction::triggered, this, [this] {
        clear->setEnabled(false);
        ClearSelection();
    });
    connect(quit, &QAction::triggered, this, &QWidget::close);
    connect(help, &QAction::triggered, this, &frmMain::showHelp);
    connect(sys, &QAction::triggered, this, &frmMain::showSystemInfo);

    connect(Option1, &QRadioButton::clicked, this, [this] {
        Text2->clear();
        Text2->setEnabled(false);
        Label2->setEnabled(false);
    });
    connect(Option2, &QRadioButton::clicked, this, [this] {
        Label2->setEnabled(true);
        Text2->setEnabled(true);
        Text2->setFocus();
    });
    connect(Option6, &QRadioButton::clicked, this, [this] {
        Text4->setEnabled(true);
        Text4->setFocus();
    });
    connect(Text3, &QLineEdit::textChanged, this, &frmMain::text3Changed);
    connect(Text4, &QLineEdit::textChanged, this, &frmMain::text4Changed);
}

void frmMain::installStatusTexts()
{
    m_statusTexts = {
        {Command1, str(kHoverSelect)},     {Command2, str(kHoverUnselect)},
        {Command3, str(kHoverRename)},     {Command4, text::hoverCommand4},
        {List2, text::hoverList2},         {Option1, str(kHoverYes)},
        {Option2, str(kHoverNo)},          {Option3, str(kHover0001)},
        {Option4, str(kHover001)},         {Option5, str(kHover01)},
        {Option6, str(kHoverOtherStart)},  {Text2, text::hoverText2},
        {Text3, str(kHoverNewName)},       {Text4, text::hoverText4},
        {m_background, text::hoverBackground},
    };
    for (auto it = m_statusTexts.cbegin(); it != m_statusTexts.cend(); ++it)
        it.key()->installEventFilter(this);
    Image1->installEventFilter(this);
}

bool frmMain::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
        if (watched == Image1) {
            showBanner(true);
        } else if (const auto it = m_statusTexts.constFind(watched); it != m_statusTexts.cend()) {
            statusPanel->setText(it.value());
            if (watched == m_background)
                showBanner(false);
        }
    } else if (type == QEvent::MouseButtonPress && watched == m_background) {
        // A click beside the controls: remember the pointer, drop the file highlighting.
        if (m_services.pointer)
            m_services.pointer->saveCurrent();
        File1->clearHighlight();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::showBanner(bool lit)
{
    Image2->setVisible(lit);
    Image1->setVisible(!lit);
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
    const MsgAnswer answer = m_services.messageBoxes->show(
        str(kQuitQuestion), MsgButtons::OkCancel, MsgIcon::Question, str(kQuitTitle));
    if (answer == MsgAnswer::Ok)
        event->accept();
    else
        event->ignore();
}

void frmMain::text3Changed(const QString &value)
{
    const bool enable = value != QLatin1String("*");
    for (QWidget *control : {static_cast<QWidget *>(Option3), static_cast<QWidget *>(Option4),
                             static_cast<QWidget *>(Option5), static_cast<QWidget *>(Option6),
                             static_cast<QWidget *>(Text4)})
        control->setEnabled(enable);
}

void frmMain::text4Changed(const QString &value)
{
    if (value.isEmpty() || convertStartNumber(value))
        return;
    m_services.messageBoxes->show(text::onlyNumbers, MsgButtons::Ok, MsgIcon::None, applicationTitle());
    Text4->setText(text::startReplacement);
}

void frmMain::runFilter(const FilterCommand &command)
{
    runFilterCommand(command, Text1, File1);
}

void frmMain::SelectFiles()
{
    clear->setEnabled(true);
    Command4->setEnabled(true);

    setWaitPointer();
    const QString directory = File1->path();
    const QStringList &names = File1->names();
    QStringList added;
    int refused = 0;
    for (const int row : File1->highlightedRows()) {
        const QString &name = names.at(row);
        if (m_selection.AlreadySelected(name))
            continue;
        if (!m_selection.append(directory, name)) {
            ++refused;  // the list is full
            continue;
        }
        added.append(name);
    }
    if (!added.isEmpty()) {
        List2->setUpdatesEnabled(false);
        List2->addItems(added);
        List2->setUpdatesEnabled(true);
        Command3->setEnabled(true);
        Command4->setEnabled(true);
        clear->setEnabled(true);
    }
    restorePointer();

    if (refused > 0)
        m_services.messageBoxes->show(text::selectionFull, MsgButtons::Ok, MsgIcon::Information,
                                      applicationTitle());
}

void frmMain::UnselectEntries()
{
    if (m_selection.isEmpty())
        return;
    setWaitPointer();
    QList<bool> remove(m_selection.size(), false);
    const QItemSelection highlighted = List2->selectionModel()->selection();
    for (const QItemSelectionRange &range : highlighted) {
        for (int r = range.top(); r <= range.bottom(); ++r)
            remove[r] = true;
    }
    // One pass that keeps the others in order, each with its own directory;
    // removing entries one at a time would move the rest of the list each time.
    SelectionList kept;
    for (int i = 0; i < m_selection.size(); ++i) {
        if (!remove.at(i))
            kept.append(m_selection.at(i).Directory, m_selection.at(i).FileName);
    }
    m_selection = kept;
    rebuildList2();
    restorePointer();

    const bool any = !m_selection.isEmpty();
    Command3->setEnabled(any);
    Command4->setEnabled(any);
    clear->setEnabled(any);
}

void frmMain::rebuildList2()
{
    QStringList names;
    names.reserve(m_selection.size());
    for (const SelectionEntry &e : m_selection.entries())
        names.append(e.FileName);
    List2->setUpdatesEnabled(false);
    List2->clear();
    List2->addItems(names);
    List2->setUpdatesEnabled(true);
}

void frmMain::ClearSelection()
{
    m_selection.clear();
    List2->clear();
    clear->setEnabled(false);
    Command3->setEnabled(false);
    Command4->setEnabled(false);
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
    return s;
}

void frmMain::RenameSelection()
{
    Q_ASSERT(m_services.renamer);
    if (!m_services.renamer)
        return;
    RenameEngine engine(*this, *m_services.messageBoxes, *m_services.renamer);
    engine.RenameSelection(m_selection, currentSettings());
}

void frmMain::setWaitPointer()
{
    if (m_services.pointer)
        m_services.pointer->setWait();
}

void frmMain::restorePointer()
{
    if (m_services.pointer)
        m_services.pointer->restore();
}

void frmMain::refreshFileBrowser()
{
    File1->refresh();
}

void frmMain::focusNewNameField()
{
    Text3->setFocus();
}

QString frmMain::executableName() const
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void frmMain::showHelp()
{
    if (m_services.help)
        m_services.help->showContents(m_helpFile, this);
}

void frmMain::showSystemInfo()
{
    // Made afresh for every opening and gone when it closes.
    frmSystemInfo window(m_services, this);
    window.exec();
}

} // namespace qm
