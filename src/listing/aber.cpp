#include "listing/aber.h"

#include "browser/browser_coupling.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "browser/browser_filters.h"
#include "document/document_file_store.h"
#include "document/rich_text_box.h"
#include "listing/aber_picture_view.h"
#include "listing/document_file_commands.h"
#include "listing/frmPrintConfirm.h"
#include "listing/frmPrintPreview.h"
#include "listing/list_filters.h"
#include "listing/list_printing.h"
#include "listing/list_window_logic.h"
#include "listing/picture_view_logic.h"
#include "printing/paint_target.h"
#include "printing/preview_pages.h"
#include "printing/rich_text_formatter.h"
#include "radical_select/radical_select_opener.h"
#include "radical_select/radical_select_port.h"
#include "resources/media.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/Form2.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/help_viewer.h"
#include "shell/menu_shortcuts.h"
#include "shell/message_boxes.h"
#include "shell/module1.h"
#include "shell/mouse_pointer.h"
#include "shell/named_control.h"
#include "shell/window_chrome.h"
#include "sysinfo/frmSystemInfo.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressDialog>
#include <QTimer>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <functional>
#include <utility>
#include <tuple>

namespace qm {

namespace {

// Every text of the window that is not in the string table.
namespace text {
const QString caption = QStringLiteral("Quillmark 3.0  (Print & Save)");
const QString statusDesign = QStringLiteral("Quillmark 3.0");
const QString pattern = QStringLiteral("*.*");
const QString addToListFrame = QStringLiteral(">>> %1 >>>");
const QString statusBarEntry = QStringLiteral("&StatusBar");
const QString dummy = QStringLiteral("dummy");
const QString hoverBackground = QStringLiteral("Quillmark 3");
const QString hoverLabel5 = QStringLiteral("Is your name %1?");
const QString userNameJoin = QStringLiteral(": ");
const QString toolbarPicture = QStringLiteral(":/pictures/toolbar/%1.png");
const QString serifFace = QStringLiteral("MS Serif");
const QString sansFace = QStringLiteral("MS Sans Serif");
const QString documentFace = QStringLiteral("Arial");
} // namespace text

constexpr double kDocumentPoints = 8.25;

// Key preview: sees the keys of every control of one window before the
// control does, and may take them.
class KeyPreview : public QObject
{
public:
    KeyPreview(QWidget *window, std::function<bool(QKeyEvent *)> onKey)
        : QObject(window), m_window(window), m_onKey(std::move(onKey))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!widget || widget->window() != m_window)
            return false;
        return m_onKey(static_cast<QKeyEvent *>(event));
    }

private:
    QWidget *m_window;
    std::function<bool(QKeyEvent *)> m_onKey;
};

QFont face(const QString &family, QFont::StyleHint hint, double points, bool bold = false)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace

ImageList::ImageList(QObject *parent)
    : QObject(parent)
{
    initMediaResources();
    for (int i = 1; i <= kCount; ++i)
        m_pictures.append(QPixmap::fromImage(masked(QImage(text::toolbarPicture.arg(i)))));
}

QImage ImageList::masked(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb grey = maskColor().rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            if (line[x] == grey)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    return out;
}

QPixmap ImageList::picture(int index) const
{
    if (index < 1 || index > m_pictures.size())
        return {};
    return m_pictures.at(index - 1);
}

QColor ImageList::maskColor()
{
    return QColor(192, 192, 192);
}

const WindowLayout &aber::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("aber"),
        // No fixed size: the window opens maximized.
        .controls = {
        // The toolbar runs along the top edge; its width follows the window.
        {.name = "Toolbar1", .design = {0, 0, 15360, 420}},
        {.name = "Image1", .design = {-315, 540, 4545, 540}},
        {.name = "Image2", .design = {-315, 540, 4545, 540}},
        {.name = "Label5", .design = {5025, 495, 3420, 255}, .at640 = {.left = 5400}, .at800 = {.left = 5300}, .at1024 = {.left = 5300}},
        {.name = "Drive1", .design = {405, 1200, 1800, 315}, .at800 = {.top = 1170}, .at1024 = {.top = 1170}},
        {.name = "Text2", .design = {2295, 1170, 720, 330}},
        {.name = "Label2", .design = {3150, 1170, 1860, 330}},
        {.name = "Dir1", .design = {375, 1560, 2655, 3015}, .at640 = {.height = 1215}, .at800 = {.height = 2115}, .at1024 = {.height = 3015}},
        {.name = "Check1", .design = {3180, 1620, 2115, 480}, .at640 = {.top = 1560}},
        {.name = "File1", .design = {375, 4650, 2655, 4185}, .at640 = {.top = 2835, .height = 2625}, .at800 = {.top = 3780, .height = 3210}, .at1024 = {.top = 4650, .height = 4185}},
        {.name = "Command1", .design = {3225, 5100, 1935, 315}, .at640 = {.top = 4900}, .at800 = {.top = 5500}, .at1024 = {.top = 6175}},
        {.name = "Image4", .design = {4275, 6525, 600, 600}, .at640 = {.top = 5300}, .at1024 = {.top = 6925}},
        // Its caption is centred in its height: lower, it would sit on the document.
        {.name = "Label1", .design = {4980, 1260, 4590, 390}, .at640 = {.left = 5400, .top = 900}, .at800 = {.left = 5300, .height = 330}, .at1024 = {.left = 5300, .height = 330}},
        {.name = "Label3", .design = {5220, 1200, 1950, 285}},
        {.name = "cmdUndo", .design = {8460, 1260, 690, 255}, .at640 = {.left = 7250, .width = 1100}, .at800 = {.left = 8600, .width = 1100}, .at1024 = {.left = 12800, .width = 1100}},
        {.name = "cmdRedo", .design = {9180, 1260, 750, 255}, .at640 = {.left = 8400, .width = 1100}, .at800 = {.left = 9800, .width = 1100}, .at1024 = {.left = 14000, .width = 1100}},
        // Behind the document, where it is never seen; it only takes the focus.
        {.name = "cmdDummy", .design = {5340, 1560, 690, 255}},
        {.name = "RichTextBox2", .design = {5340, 1560, 9735, 7230}, .at640 = {.width = 4215, .height = 3855}, .at800 = {.width = 6285, .height = 5580}, .at1024 = {.width = 9735, .height = 7230}},
        {.name = "Image3", .design = {5340, 1560, 6300, 5595}, .at640 = {.width = 4215, .height = 3855}, .at800 = {.width = 6285}, .at1024 = {.width = 9735, .height = 7230}},
        {.name = "RichTextBox3", .design = {5310, 7290, 375, 465}},
        {.name = "Command4", .design = {900, 9180, 1335, 375}, .at640 = {.top = 5520}, .at800 = {.top = 7265}, .at1024 = {.top = 9300}},
        {.name = "Command5", .design = {5790, 9180, 1335, 375}, .at640 = {.left = 5350, .top = 5520, .width = 1500}, .at800 = {.left = 6000, .top = 7265, .width = 1400}, .at1024 = {.left = 10000, .top = 9300, .width = 1600}},
        {.name = "Command2", .design = {7260, 9180, 1215, 375}, .at640 = {.left = 6915, .top = 5520}, .at800 = {.left = 7900, .top = 7265}, .at1024 = {.left = 12350, .top = 9300}},
        {.name = "Command3", .design = {8640, 9165, 1215, 375}, .at640 = {.left = 8330, .top = 5520}, .at800 = {.left = 9200, .top = 7265}, .at1024 = {.left = 13600, .top = 9300}},
        },
    };
    return layout;
}

const QList<aber::ToolbarButton> &aber::toolbarButtons()
{
    static const QList<ToolbarButton> buttons = {
        {"a", "Quit", 5, [](aber &w) { w.close(); }},
        {"i", "Print", 4, [](aber &w) { w.PrintMessage(); }},
        {"b", "Save", 6, [](aber &w) { w.m_fileCommands->save(); }},
        {"c", "Clear", 1, [](aber &w) { w.m_logic->clearList(); }},
        {"d", "Undo", 8, [](aber &w) { w.m_logic->undo(); }},
        {"e", "Redo", 9, [](aber &w) { w.m_logic->redo(); }},
        {"f", "System Info", 7, [](aber &w) { w.showSystemInfo(); }},
        {"g", "About This program", 3, [](aber &w) { w.showAbout(); }},
        {"h", "Help", 2, [](aber &w) { w.showHelp(); }},
    };
    return buttons;
}

// The window's controls as the logic addresses them.
class aber::WindowPort : public ListWindowPort
{
public:
    explicit WindowPort(aber &w) : m_w(w) {}

    ListControlStates enabledStates() const override
    {
        ListControlStates states;
        for (int i = 0; i < kListControlCount; ++i)
            states.set(ListControl(i), isOn(m_w.control(ListControl(i))));
        return states;
    }
    void applyEnabled(const ListControlStates &states) override
    {
        for (int i = 0; i < kListControlCount; ++i) {
            QObject *c = m_w.control(ListControl(i));
            const bool on = states.enabled(ListControl(i));
            if (isOn(c) == on)
                continue;
            if (auto *widget = qobject_cast<QWidget *>(c))
                widget->setEnabled(on);
            else if (auto *action = qobject_cast<QAction *>(c))
                action->setEnabled(on);
        }
    }
    bool pictureView() const override { return m_w.pictureView(); }
    bool includePath() const override { return m_w.pathz->isChecked(); }
    void setIncludePath(bool on) override { m_w.pathz->setChecked(on); }
    bool statusBarShown() const override { return m_w.statusbar->isChecked(); }
    void setStatusBarShown(bool shown) override
    {
        m_w.statusbar->setChecked(shown);
        m_w.StatusBar1->setVisible(shown);
    }
    void focusDocument() override { m_w.RichTextBox2->setFocus(); }
    void focusDummy() override { m_w.cmdDummy->setFocus(); }
    void showEditMenu(QPoint globalPosition) override { m_w.mnuEdit->exec(globalPosition); }

private:
    static bool isOn(const QObject *c)
    {
        if (auto *widget = qobject_cast<const QWidget *>(c))
            return widget->isEnabled();
        auto *action = qobject_cast<const QAction *>(c);
        return action && action->isEnabled();
    }

    aber &m_w;
};

// File1 and its pattern field Text2.
class aber::FilesPort : public FileListPort
{
public:
    explicit FilesPort(aber &w) : m_w(w) {}

    QString directory() const override { return m_w.Dir1->path(); }
    int count() const override { return m_w.File1->count(); }
    QList<ListedFile> selectedFiles(FileFactSet facts) const override { return m_w.File1->highlightedFiles(facts); }
    void clearHighlight() override { m_w.File1->clearHighlight(); }
    QString patternText() const override { return m_w.Text2->text(); }
    // The field's change handler refilters the list.
    void setPatternText(const QString &pattern) override { m_w.Text2->setText(pattern); }
    void highlightAll() override { m_w.File1->highlightAll(); }
    void highlightRow(int row) override { m_w.File1->highlightRow(row); }
    void focus() override { m_w.File1->setFocus(); }

private:
    aber &m_w;
};

class aber::FileWindowPort : public DocumentFileWindow
{
public:
    explicit FileWindowPort(aber &w) : m_w(w) {}
    void focusDriveList() override { m_w.Drive1->setFocus(); }
    void showDocumentAndClear() override
    {
        m_w.RichTextBox2->show();
        m_w.Command3->show();
    }
    void processEvents() override { QCoreApplication::processEvents(); }

private:
    aber &m_w;
};

aber::aber(const ListWindowServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_services(services)
{
    setObjectName(QStringLiteral("aber"));
    setWindowTitle(text::caption);

    createControls();
    createMenus();
    createToolbar();
    createLogic();
    connectHandlers();
    installStatusTexts();

    m_browser = new BrowserCoupling(Drive1, Dir1, File1, Text2, &m_services.directoryLister, this);
    m_browser->start(QDir::currentPath());
    // After the coupling has given the file list its new path.
    connect(Dir1, &DirectoryTree::pathChanged, this, [this] { m_logic->directoryChanged(); });

    Form_Load();
}

aber::~aber()
{
    // The logic holds the document's handlers; it goes before the controls.
    m_pictureLogic.reset();
    m_printing.reset();
    m_formatter.reset();
    m_fileCommands.reset();
    m_logic.reset();
    // The view lets go of the document before the document goes. Its
    // events while it is taken apart no longer reach this window's filter,
    // which would ask a half-destroyed control for its viewport.
    RichTextBox2->viewport()->removeEventFilter(this);
    RichTextBox2->removeEventFilter(this);
    delete std::exchange(RichTextBox2, nullptr);
    m_document.reset();
}

aber *aber::showNew(const ListWindowServices &services)
{
    auto *window = new aber(services);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->showMaximized();
    QCoreApplication::processEvents();
    return window;
}

void aber::createLogic()
{
    const auto name = [this](ListControl which) -> QObject * {
        if (const int position = toolbarPosition(which))
            return toolbarButton(position);
        const QString objectName = listControlName(which);
        if (QObject *widget = findChild<QWidget *>(objectName))
            return widget;
        return findChild<QAction *>(objectName);
    };
    for (int i = 0; i < kListControlCount; ++i) {
        QObject *c = name(ListControl(i));
        Q_ASSERT_X(c, "aber", qPrintable(listControlName(ListControl(i))));
        m_controls.insert(ListControl(i), c);
    }

    m_windowPort = std::make_unique<WindowPort>(*this);
    m_filesPort = std::make_unique<FilesPort>(*this);
    m_logic = std::make_unique<ListWindowLogic>(ListWindowPorts{
        *m_document, *RichTextBox3, *m_windowPort, *m_filesPort, m_services.clipboard,
        m_services.fontDialog, m_services.pointer});
    m_logic->applyCreationStates();

    m_fileWindowPort = std::make_unique<FileWindowPort>(*this);
    m_fileCommands = std::make_unique<DocumentFileCommands>(
        DocumentFilePorts{*m_document, *m_windowPort, *m_fileWindowPort, *m_logic, m_services.messageBoxes,
                          m_services.fileDialogs, *m_store, m_services.printClock});
    m_formatter = std::make_unique<RichTextFormatter>(m_document->textDocument());
    m_printing = std::make_unique<ListPrinting>(ListPrintingPorts{
        *m_document, *m_windowPort, m_services.messageBoxes, m_services.printer, *m_formatter,
        m_services.printClock, m_services.printerSetup});
    m_pictureView = std::make_unique<AberPictureView>(PictureViewControls{
        this, Label1, Label2, Label3, Image3, Image4, cmdUndo, cmdRedo, cmdDummy, RichTextBox2, view, Text2, File1});
    m_pictureLogic = std::make_unique<PictureViewLogic>(PictureViewPorts{
        *m_windowPort, *m_filesPort, *m_pictureView, m_services.pictureLoader, m_services.pointer, *m_logic});
}

void aber::PrintMessage()
{
    m_printing->PrintMessage();
}

void aber::showPrintPreview()
{
    m_printing->PrintPreview([this] {
        // Only a printer that draws its pages can show them.
        auto *target = dynamic_cast<PaintTarget *>(&m_services.printer);
        if (!target)
            return false;
        const auto pages = [this, target] {
            return std::make_unique<PreviewPages>(m_document->textDocument(), m_services.printer, *target,
                                                  m_services.printClock, m_printing->margins());
        };
        std::unique_ptr<PreviewPages> first = pages();
        if (!first->usable())
            return false;
        frmPrintPreview preview({pages, [this] { PrintMessage(); }, [this] { return m_printing->pageSetup(); }},
                                std::move(first), this);
        preview.exec();
        return true;
    });
}

QObject *aber::control(ListControl which) const
{
    return m_controls.value(which);
}

void aber::createControls()
{
    m_chrome = new WindowChrome(this, "background");
    m_background = m_chrome->background();
    QWidget *w = m_background;

    Toolbar1 = createNamed<QToolBar>(w, "Toolbar1");
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(16, 16));
    ImageList1 = createNamed<ImageList>(this, "ImageList1");

    std::tie(StatusBar1, statusPanel) = m_chrome->createStatusBar("StatusBar1", "StatusBar1Panel1", text::statusDesign);
    statusPanel->setFont(face(text::documentFace, QFont::SansSerif, kDocumentPoints, true));
    StatusBar1->setSizeGripEnabled(false);

    std::tie(Image1, Image2) = m_chrome->createBanner("Image1", "Image2");
    Label5 = createNamed<QLabel>(w, "Label5");
    Label5->setMouseTracking(true);
    m_labelFonts.insert(Label5, Label5->font());

    Drive1 = createNamed<DriveListBox>(w, "Drive1");
    Text2 = createNamed<QLineEdit>(w, "Text2", text::pattern);
    Text2->setFont(face(text::sansFace, QFont::SansSerif, designFont().pointSizeF()));
    Label2 = createNamed<QLabel>(w, "Label2");
    Label2->hide();
    Dir1 = createNamed<DirectoryTree>(w, "Dir1");
    Check1 = createNamed<QCheckBox>(w, "Check1");
    File1 = createNamed<FileListBox>(w, "File1");

    const QFont serif = face(text::serifFace, QFont::Serif, designFont().pointSizeF());
    Command1 = createNamed<QPushButton>(w, "Command1");
    Image4 = createNamed<QLabel>(w, "Image4");
    Image4->setScaledContents(true);
    Image4->hide();

    Label1 = createNamed<QLabel>(w, "Label1");
    Label1->setFont(face(text::serifFace, QFont::Serif, designFont().pointSizeF(), true));
    m_labelFonts.insert(Label1, Label1->font());
    Label3 = createNamed<QLabel>(w, "Label3");
    Label3->hide();
    cmdUndo = createNamed<QPushButton>(w, "cmdUndo");
    cmdRedo = createNamed<QPushButton>(w, "cmdRedo");

    // Made before the document so that the document covers it. It takes the
    // focus only when the program gives it: no Tab stop.
    cmdDummy = createNamed<FocusHolder>(w, "cmdDummy", text::dummy);
    m_document = std::make_unique<RichTextDocument>();
    m_document->setMemory(&m_services.memory);
    m_store = std::make_unique<DocumentFileStore>(m_services.documentFiles, *m_document, *m_document,
                                                  &m_services.memory);
    installDocumentReports();
    RichTextBox2 = createNamed<RichTextBox>(w, "RichTextBox2", *m_document);
    RichTextBox2->setFont(face(text::documentFace, QFont::SansSerif, kDocumentPoints));
    Image3 = createNamed<QLabel>(w, "Image3");
    Image3->setScaledContents(true);
    Image3->hide();
    RichTextBox3 = createNamed<ScratchBox>(w, "RichTextBox3");
    RichTextBox3->hide();

    Command4 = createNamed<QPushButton>(w, "Command4");
    Command5 = createNamed<QPushButton>(w, "Command5");
    Command2 = createNamed<QPushButton>(w, "Command2");
    Command3 = createNamed<QPushButton>(w, "Command3");
    for (QPushButton *button : {Command1, Command4, Command5, Command2, Command3})
        button->setFont(serif);

    CommonDialog1 = createNamed<QObject>(this, "CommonDialog1");

    Text2->setAccessibleName(str(sid::AccessiblePattern));
    // Tab follows the eye: the browser from the top, Add to List, Undo and
    // Redo over the document, the document, then the buttons along the bottom.
    const QList<QWidget *> tabOrder = {Drive1, Text2, Dir1, Check1, File1, Command1, cmdUndo, cmdRedo,
                                       RichTextBox2, Command4, Command5, Command2, Command3};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));
}

void aber::installDocumentReports()
{
    // A long transfer or load shows its progress from its first step on, in
    // a modal dialog whose Cancel leaves the document as it was.
    m_document->setStepReport([this](RichTextDocument::StepKind kind, qint64 done, qint64 total) {
        // Another window asked for the transfer and shows its progress: no
        // dialog here to take that window's Cancel away.
        if (m_transferSteps && kind == RichTextDocument::StepKind::Insert)
            return done >= total || m_transferSteps(done, total);
        if (done >= total) {
            if (m_progress) {
                m_progress->hide();
                m_progress->deleteLater();
            }
            m_progress = nullptr;
            return true;
        }
        if (!m_progress) {
            QWidget *over = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : this;
            m_progress = new QProgressDialog(str(kind == RichTextDocument::StepKind::Load ? sid::DocumentOpenProgress
                                                                                         : sid::DocumentTransferProgress),
                                             str(sid::Cancel), 0, 1000, over);
            m_progress->setObjectName(QStringLiteral("DocumentProgress"));
            // Only a transfer or an opening can be called off: an undo, a
            // redo or a paste cancelled half-way would leave the history
            // describing a text the document does not hold.
            if (!m_transferMayCancel)
                m_progress->setCancelButton(nullptr);
            // Esc rejects the dialog, which only hides it: for a transfer it
            // is Cancel, for the rest the dialog stays up until the end.
            connect(m_progress, &QDialog::rejected, m_progress, [this] {
                if (!m_progress)
                    return;
                if (m_transferMayCancel)
                    m_progress->cancel();
                else
                    m_progress->show();
            });
            m_progress->setWindowModality(Qt::ApplicationModal);
            m_progress->setMinimumDuration(0);
            m_progress->setAutoClose(false);
            m_progress->setAutoReset(false);
            m_progress->show();
        }
        m_progress->setValue(int(done * 1000 / total));
        QCoreApplication::processEvents();
        return !m_transferMayCancel || !m_progress->wasCanceled();
    });
    m_document->setNotice([this](const QString &text) {
        m_services.messageBoxes.show(text, MsgButtons::Ok, MsgIcon::Exclamation);
    });
}

void aber::createMenus()
{
    auto entry = [](QMenu *menu, const char *name, QKeySequence key = {}) {
        QAction *action = named(menu->addAction(QString()), name);
        action->setShortcut(key);
        return action;
    };

    File = named(menuBar()->addMenu(QString()), "File");
    openss = entry(File, "openss", QKeySequence(Qt::CTRL | Qt::Key_O));
    savess = entry(File, "savess", QKeySequence(Qt::CTRL | Qt::Key_S));
    // Enabled whenever Save is.
    mnuExport = entry(File, "mnuExport");
    connect(savess, &QAction::enabledChanged, mnuExport, &QAction::setEnabled);
    mnuExport->setEnabled(savess->isEnabled());
    newss = entry(File, "newss");
    named(File->addSeparator(), "fileSeparator1");
    printsetup = entry(File, "printsetup");
    printerss = entry(File, "printerss", QKeySequence(Qt::CTRL | Qt::Key_P));
    mnuPrintPreview = entry(File, "mnuPrintPreview");
    named(File->addSeparator(), "fileSeparator2");
    quitter = entry(File, "quitter", QKeySequence(Qt::CTRL | Qt::Key_Q));

    s = named(menuBar()->addMenu(QString()), "s");
    view = entry(s, "view", QKeySequence(Qt::CTRL | Qt::Key_V));
    named(s->addSeparator(), "optionSeparator1");
    pathz = entry(s, "pathz");
    pathz->setCheckable(true);
    statusbar = entry(s, "statusbar");
    statusbar->setCheckable(true);
    statusbar->setChecked(true);
    statusbar->setText(text::statusBarEntry);

    mnuEdit = named(menuBar()->addMenu(QString()), "mnuEdit");
    mnuUndo = entry(mnuEdit, "mnuUndo");
    mnuRedo = entry(mnuEdit, "mnuRedo");
    named(mnuEdit->addSeparator(), "editSeparator1");
    mnuCopy = entry(mnuEdit, "mnuCopy");
    mnuCut = entry(mnuEdit, "mnuCut");
    mnuDelete = entry(mnuEdit, "mnuDelete", QKeySequence(Qt::Key_Delete));
    mnuPaste = entry(mnuEdit, "mnuPaste");
    named(mnuEdit->addSeparator(), "editSeparator2");
    fontss = entry(mnuEdit, "fontss", QKeySequence(Qt::CTRL | Qt::Key_F));
    ccll = entry(mnuEdit, "ccll");
    named(mnuEdit->addSeparator(), "editSeparator3");
    mnuSelectAll = entry(mnuEdit, "mnuSelectAll");
    selectss = entry(mnuEdit, "selectss", QKeySequence(Qt::CTRL | Qt::Key_A));

    selecte = named(menuBar()->addMenu(QString()), "selecte");
    radi = entry(selecte, "radi");
    named(selecte->addSeparator(), "selectSeparator1");
    // The filter items follow here (connectHandlers).

    help = named(menuBar()->addMenu(QString()), "help");
    instr = entry(help, "instr", QKeySequence(Qt::Key_F1));
    named(help->addSeparator(), "helpSeparator1");
    system = entry(help, "system");
    // The About box has a way from the keyboard here too: the toolbar takes no focus.
    named(help->addSeparator(), "helpSeparator2");
    mnuAbout = entry(help, "mnuAbout");

    // The shortcuts work wherever the focus is in this window, ahead of the
    // controls' own keys (giveMenuKeysPriority).
    for (QAction *a : findChildren<QAction *>())
        a->setShortcutContext(Qt::WindowShortcut);
}

void aber::createToolbar()
{
    for (const ToolbarButton &b : toolbarButtons()) {
        QAction *action = Toolbar1->addAction(ImageList1->picture(b.picture), QString());
        action->setObjectName(QStringLiteral("Toolbar1Button_%1").arg(QLatin1String(b.key)));
        action->setData(QString::fromLatin1(b.key));
        action->setToolTip(QString::fromLatin1(b.tooltip));
        // The picture is all it shows: screen readers read the tooltip.
        if (QWidget *button = Toolbar1->widgetForAction(action))
            button->setAccessibleName(action->toolTip());
        m_toolbarButtons.append(action);
    }
    connect(Toolbar1, &QToolBar::actionTriggered, this,
            [this](QAction *action) { toolbarButtonClick(action->data().toString()); });
}

void aber::connectHandlers()
{
    ListWindowLogic &logic = *m_logic;
    connect(Command1, &QPushButton::clicked, this, [this, &logic] {
        const CancellableTransfer transfer(*this);
        logic.addToList();
    });
    connect(File1, &QListWidget::doubleClicked, this, [this, &logic] {
        const CancellableTransfer transfer(*this);
        logic.addToList();
    });
    for (QObject *clear : {static_cast<QObject *>(Command3), static_cast<QObject *>(ccll)}) {
        if (auto *button = qobject_cast<QPushButton *>(clear))
            connect(button, &QPushButton::clicked, this, [&logic] { logic.clearList(); });
        else
            connect(static_cast<QAction *>(clear), &QAction::triggered, this, [&logic] { logic.clearList(); });
    }
    connect(cmdUndo, &QPushButton::clicked, this, [&logic] { logic.undo(); });
    connect(mnuUndo, &QAction::triggered, this, [&logic] { logic.undo(); });
    connect(cmdRedo, &QPushButton::clicked, this, [&logic] { logic.redo(); });
    connect(mnuRedo, &QAction::triggered, this, [&logic] { logic.redo(); });
    connect(mnuCopy, &QAction::triggered, this, [&logic] { logic.copy(); });
    connect(mnuCut, &QAction::triggered, this, [&logic] { logic.cut(); });
    connect(mnuDelete, &QAction::triggered, this, [&logic] { logic.deleteSelection(); });
    connect(mnuPaste, &QAction::triggered, this, [&logic] { logic.paste(); });
    connect(mnuSelectAll, &QAction::triggered, this, [&logic] { logic.selectAllText(); });
    connect(fontss, &QAction::triggered, this, [&logic] { logic.fontDialog(); });
    connect(selectss, &QAction::triggered, this, [&logic] { logic.selectAllFiles(); });
    // The entries' check marks are the options; the logic decides whether
    // they flip, so the mark Qt has already flipped goes back first.
    connect(pathz, &QAction::triggered, this, [this, &logic](bool checked) {
        pathz->setChecked(!checked);
        logic.toggleIncludePath();
    });
    connect(statusbar, &QAction::triggered, this, [this, &logic](bool checked) {
        statusbar->setChecked(!checked);
        logic.toggleStatusBar();
    });

    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    connect(quitter, &QAction::triggered, this, &QWidget::close);
    connect(instr, &QAction::triggered, this, &aber::showHelp);
    connect(system, &QAction::triggered, this, &aber::showSystemInfo);
    connect(mnuAbout, &QAction::triggered, this, &aber::showAbout);
    // Check1 runs the switch whenever its value changes; the view entry
    // changes the value (one run) and runs the switch again, which changes
    // nothing the second time.
    connect(Check1, &QCheckBox::toggled, this, [this] { m_pictureLogic->switchView(); });
    view->setCheckable(true);
    connect(view, &QAction::triggered, this, [this] {
        Check1->setChecked(!Check1->isChecked());
        m_pictureLogic->switchView();
    });
    new PreviewTrigger(this, File1, *m_pictureView, *m_pictureLogic);
    connect(radi, &QAction::triggered, this, &aber::showRadicalSelect);

    // Saving, opening and printing.
    DocumentFileCommands &files = *m_fileCommands;
    connect(Command5, &QPushButton::clicked, this, [&files] { files.save(); });
    connect(savess, &QAction::triggered, this, [&files] { files.save(); });
    connect(mnuExport, &QAction::triggered, this, [&files] { files.exportList(); });
    connect(openss, &QAction::triggered, this, [this, &files] {
        const CancellableTransfer transfer(*this);
        files.open();
    });
    connect(newss, &QAction::triggered, this, [&files] { files.close(); });
    connect(printsetup, &QAction::triggered, this, [this] { m_printing->printSetup(); });
    connect(printerss, &QAction::triggered, this, &aber::PrintMessage);
    connect(mnuPrintPreview, &QAction::triggered, this, &aber::showPrintPreview);
    connect(Command2, &QPushButton::clicked, this,
            [this] { frmPrintConfirm::showModal([this] { PrintMessage(); }, this); });

    addFilterCommands(selecte, listWindowFilterCommands(),
                      [this](const FilterCommand &command) { runFilter(command); });

    // The document's keys and mouse go through the logic's rules; its own
    // context menu gives way to the Edit menu.
    RichTextBox2->setContextMenuPolicy(Qt::NoContextMenu);
    RichTextBox2->installEventFilter(this);
    RichTextBox2->viewport()->installEventFilter(this);
}

void aber::installStatusTexts()
{
    // The buttons' hints are written in list view only.
    m_chrome->addHoverTexts(
        {
            {Command1, str(sid::HoverAddToList)},   {Command5, str(sid::HoverSaveToFile)},  {Command2, str(sid::HoverPrint)},
            {Command3, str(sid::HoverClearList)}, {Command4, str(sid::HoverQuit)},  {Check1, str(sid::HoverViewPictures)},
        },
        [this] { return !pictureView(); });
    m_chrome->addHoverText(Label5, [this] { return text::hoverLabel5.arg(gbl_GetUserName(m_services.userNames)); });
    m_chrome->setBackgroundText(text::hoverBackground);
    m_chrome->followPointer();
    for (QWidget *watched : {static_cast<QWidget *>(Image2), m_background})
        watched->installEventFilter(this);
    new KeyPreview(this, [this](QKeyEvent *event) { return previewKey(event); });
    // A control that wants one of the menu's keys for itself (Ctrl+A in the
    // pattern field, Del in the document) does not get it: the menu runs.
    giveMenuKeysPriority(this);
}

void aber::setCaptions()
{
    File->setTitle(menuText(sid::MenuFile));
    openss->setText(menuText(sid::MenuOpen));
    savess->setText(menuText(sid::MenuSaveAs));
    mnuExport->setText(menuText(sid::MenuExport));
    newss->setText(menuText(sid::MenuClose));
    printsetup->setText(menuText(sid::MenuPrinterSetup));
    printerss->setText(menuText(sid::Print));
    mnuPrintPreview->setText(menuText(sid::MenuPrintPreview));
    quitter->setText(menuText(sid::MenuQuit));
    s->setTitle(menuText(sid::MenuOption));
    view->setText(menuText(sid::ViewPictureFiles));
    pathz->setText(menuText(sid::IncludePath));
    mnuEdit->setTitle(menuText(sid::MenuEdit));
    mnuUndo->setText(menuText(sid::Undo));
    mnuRedo->setText(menuText(sid::Redo));
    mnuCopy->setText(menuText(sid::Copy));
    mnuCut->setText(menuText(sid::Cut));
    mnuDelete->setText(menuText(sid::Delete));
    mnuPaste->setText(menuText(sid::Paste));
    fontss->setText(menuText(sid::FontProperties));
    ccll->setText(menuText(sid::ClearList));
    mnuSelectAll->setText(menuText(sid::SelectAllInDocument));
    selectss->setText(menuText(sid::SelectAllInFileList));
    selecte->setTitle(menuText(sid::MenuSelect));
    radi->setText(menuText(sid::RadicalSelect));
    help->setTitle(menuText(sid::Help));
    instr->setText(menuText(sid::Help));
    system->setText(menuText(sid::SystemInfoEntry));
    mnuAbout->setText(menuText(sid::MenuAbout));

    Command1->setText(text::addToListFrame.arg(str(sid::AddToList)));
    Check1->setText(str(sid::ViewPictureFiles));
    Label1->setText(str(sid::FilenamesToPrintOrSave));
    RichTextBox2->setAccessibleName(Label1->text());
    cmdUndo->setText(str(sid::Undo));
    cmdRedo->setText(str(sid::Redo));
    Command4->setText(str(sid::MenuQuit));
    Command5->setText(str(sid::SaveToFile));
    Command2->setText(str(sid::Print));
    Command3->setText(str(sid::ClearList));
}

void aber::Form_Load()
{
    m_services.pointer.saveCurrent();
    setUpWindow(this, windowLayout(), displayClass());
    m_helpFile = helpFilePath();
    m_logic->loadStep4();
    setCaptions();
    fitButtonCaptions(this);
    Label5->setText(str(sid::UserName) + text::userNameJoin + gbl_GetUserName(m_services.userNames));

    m_logic->loadStep7();
    m_logic->loadStep8();
    // The window opens maximized; this is its size where nothing maximizes it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableGeometry().size());
}

QAction *aber::toolbarButton(int position) const
{
    if (position < 1 || position > m_toolbarButtons.size())
        return nullptr;
    return m_toolbarButtons.at(position - 1);
}

bool aber::pictureView() const
{
    return Check1->isChecked();
}

bool aber::includePath() const
{
    return pathz->isChecked();
}

void aber::toolbarButtonClick(const QString &key)
{
    for (const ToolbarButton &b : toolbarButtons()) {
        if (key == QLatin1String(b.key)) {
            b.click(*this);
            return;
        }
    }
}

bool aber::previewKey(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Select All in FileList is off in picture view, and so is the key: no
    // control's own Ctrl+A (the file list's, the pattern field's) runs.
    if (pictureView() && event->matches(QKeySequence::SelectAll))
        return true;
    return false;
}

bool aber::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == RichTextBox2 && type == QEvent::KeyPress) {
        // A list of file names needs no tab characters: Tab and Shift+Tab
        // leave the document like any other control, whatever the control
        // itself would do with them.
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
        // The window's shortcuts have had their turn before this.
        if (m_logic->documentKeyDown(static_cast<QKeyEvent *>(event)->modifiers()))
            return true;
        return QMainWindow::eventFilter(watched, event);
    }
    if (RichTextBox2 && watched == RichTextBox2->viewport() && type == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const Qt::MouseButton button = mouse->button();
        const QPoint at = mouse->globalPosition().toPoint();
        // After the control has placed its caret for the release.
        QTimer::singleShot(0, this, [this, button, at] { m_logic->documentMouseUp(button, at); });
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::MouseButtonPress) {
        if (watched == m_background) {
            m_logic->deselectAllFiles();
        } else if (watched == Image2) {
            showHelp();
            return true;
        }
    } else if (type == QEvent::Resize && watched == m_background) {
        // Along the top edge, as wide as the window.
        Toolbar1->resize(m_background->width(), Toolbar1->height());
        // The room of a label may end at the window's edge: fit again from
        // the label's own font.
        for (QLabel *label : {Label1, Label5}) {
            label->setFont(m_labelFonts.value(label));
            fitLabelCaption(label);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void aber::closeEvent(QCloseEvent *event)
{
    if (confirmQuit(m_services.messageBoxes))
        event->accept();
    else
        event->ignore();
}

void aber::runFilter(const FilterCommand &command)
{
    for (const ListFilterCommand &filter : listWindowFilters()) {
        if (filter.command.objectName == command.objectName) {
            m_logic->runFilter(filter);
            return;
        }
    }
}

void aber::showHelp()
{
    m_services.help.showContents(m_helpFile, this);
}

void aber::showSystemInfo()
{
    // Made afresh for every opening and gone when it closes.
    frmSystemInfo window(m_services.systemInfo, this);
    window.exec();
}

void aber::showAbout()
{
    Form2::showModal(this);
}

namespace {

// This window as Radical Select sees it: the directory box, the scratch box
// and the block transfer.
class RadicalSelectLink : public ListWindowLink
{
public:
    explicit RadicalSelectLink(aber &w) : m_w(w) {}
    QString directory() const override { return m_w.Dir1->path(); }
    void setDirectory(const QString &path) override { m_w.Dir1->setPath(path); }
    void setScratchText(const QString &text) override
    {
        ScratchBox &scratch = *m_w.RichTextBox3;
        scratch.setSelStart(0);
        scratch.setSelLength(scratch.textLength());
        scratch.setSelText(text);
    }
    bool blockTransfer(const TransferSteps &steps) override
    {
        // Paths always make a change; none means the transfer was taken back.
        const std::uint64_t before = m_w.document().changeSerial();
        const aber::CancellableTransfer transfer(m_w, steps);
        m_w.logic().blockTransfer();
        return m_w.document().changeSerial() != before;
    }

private:
    aber &m_w;
};

} // namespace

void aber::showRadicalSelect()
{
    if (pictureView())
        return;
    RadicalSelectLink link(*this);
    m_services.radicalSelect.open(link, this);
}

} // namespace qm
