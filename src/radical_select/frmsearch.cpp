#include "radical_select/frmsearch.h"

#include "browser/browser_coupling.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_drive_list.h"
#include "browser/browser_file_list.h"
#include "resources/media.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/visible_text.h"
#include "shell/window_placement.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <climits>

namespace qm {

namespace {

// Every text of the window that is not in the string table.
const QString kArtwork = QStringLiteral(":/pictures/radical.png");

QFrame *makeLine(QWidget *parent, const char *name)
{
    auto *line = createNamed<SeparatorLine>(parent, name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Dark));
    line->setPalette(palette);
    return line;
}

QLabel *makeLabel(QWidget *parent, const char *name)
{
    auto *label = createNamed<QLabel>(parent, name);
    // Directory names are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

class frmsearch::WindowPort : public SearchWindowPort
{
public:
    explicit WindowPort(frmsearch &w) : m_w(w) {}
    QString startDirectory() const override { return m_w.File1->path(); }
    void setStatusText(const QString &text) override { m_w.lbltime->setText(text); }
    void showProgress() override { m_w.PB1->show(); }
    void setProgressMaximum(std::int64_t maximum) override
    {
        // The bar counts in int; a larger count goes in steps.
        m_step = std::max<std::int64_t>(1, maximum / INT_MAX + 1);
        m_w.PB1->setRange(0, int(maximum / m_step));
    }
    void setProgressValue(std::int64_t value) override { m_w.PB1->setValue(int(value / m_step)); }
    void processEvents() override { QCoreApplication::processEvents(); }
    void close() override { m_w.done(QDialog::Accepted); }

private:
    frmsearch &m_w;
    std::int64_t m_step = 1;
};

const WindowLayout &frmsearch::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("frmsearch"),
        .clientTwips = {4725, 6480},
        .controls = {
            {.name = "Drive1", .design = {75, 300, 2265, 315}},
            {.name = "Dir1", .design = {75, 675, 2265, 1665}},
            {.name = "File1", .design = {75, 2400, 2265, 1065}},
            {.name = "Label4", .design = {2520, 225, 2145, 1230}},
            // The explanation starts just under the heading's line: the longest
            // (Spanish, Portuguese) fill it and must keep clear of the picture.
            {.name = "Label3", .design = {2580, 1560, 1965, 1575}},
            {.name = "Image1", .design = {2760, 3240, 89 * 15, 32 * 15}},
            {.name = "Label1", .design = {75, 3825, 2265, 225}},
            {.name = "Label2", .design = {75, 4050, 4590, 465}},
            {.name = "Command1", .design = {825, 4650, 1365, 390}},
            {.name = "cmdgo", .design = {2475, 4650, 1365, 390}},
            {.name = "PB1", .design = {150, 5250, 4365, 315}},
            {.name = "lbltime", .design = {225, 5700, 4215, 615}},
            // Decoration: under the heading, above the start directory and
            // above the progress bar.
            {.name = "Line1", .design = {2520, 1515, 2145, 15}},
            {.name = "Line2", .design = {75, 3765, 4590, 15}},
            {.name = "Line3", .design = {75, 5145, 4590, 15}},
        },
    };
    return layout;
}

frmsearch::frmsearch(const RadicalSelectServices &services, ListWindowLink &list, QWidget *parent)
    : QDialog(parent)
    , m_services(services)
    , m_list(list)
{
    initMediaResources();
    setObjectName(QStringLiteral("frmsearch"));
    setModal(true);
    setFont(designFont());

    Drive1 = createNamed<DriveListBox>(this, "Drive1");
    Dir1 = createNamed<DirectoryTree>(this, "Dir1");
    File1 = createNamed<FileListBox>(this, "File1");

    Label4 = makeLabel(this, "Label4");
    QFont heading(QStringLiteral("Arial"), 14);
    heading.setBold(true);
    Label4->setFont(heading);
    Label4->setWordWrap(true);
    Label3 = makeLabel(this, "Label3");
    Label3->setWordWrap(true);
    Image1 = createNamed<QLabel>(this, "Image1");
    Image1->setPixmap(QPixmap(kArtwork));
    Label1 = makeLabel(this, "Label1");
    Label2 = makeLabel(this, "Label2");
    Label2->setWordWrap(true);

    Command1 = createNamed<QPushButton>(this, "Command1");
    cmdgo = createNamed<QPushButton>(this, "cmdgo");
    for (QPushButton *b : {Command1, cmdgo})
        b->setAutoDefault(false);
    PB1 = createNamed<QProgressBar>(this, "PB1");
    PB1->setTextVisible(false);
    PB1->hide();
    lbltime = makeLabel(this, "lbltime");
    lbltime->setWordWrap(true);

    lstdirs = createNamed<QListWidget>(this, "lstdirs");
    lstfiles = createNamed<QListWidget>(this, "lstfiles");
    Line1 = makeLine(this, "Line1");
    Line2 = makeLine(this, "Line2");
    Line3 = makeLine(this, "Line3");

    m_port = std::make_unique<WindowPort>(*this);
    m_logic = std::make_unique<RadicalSelectLogic>(RadicalSelectPorts{
        *m_port, m_list, m_services.directoryLister, m_services.messageBoxes, m_services.pointer, m_services.clock});

    m_browser = new BrowserCoupling(Drive1, Dir1, File1, nullptr, &m_services.directoryLister, this);
    // After the coupling has given the file list its new path.
    connect(Dir1, &DirectoryTree::pathChanged, this, &frmsearch::Dir1_Change);
    connect(cmdgo, &QPushButton::clicked, this, &frmsearch::cmdgo_Click);
    connect(Command1, &QPushButton::clicked, this, &frmsearch::reject);

    setUpWindow(this, windowLayout(), displayClass());
    Form_Load();
}

frmsearch::~frmsearch() = default;

void frmsearch::Form_Load()
{
    placeCentred(this, windowLayout().clientTwips);
    lstdirs->hide();
    lstfiles->hide();
    m_browser->start(m_list.directory());
    Label2->setText(escapedControlCharacters(File1->path()));

    Label3->setText(str(sid::RadicalExplanation));
    Label4->setText(str(sid::RadicalHeading));
    setWindowTitle(str(sid::RadicalSelect));
    Label1->setText(str(sid::SelectedCatalogues));
    lbltime->setText(str(sid::TimeTakenZero));
    Command1->setText(str(sid::Cancel));
    cmdgo->setText(str(sid::Start));
    fitButtonCaptions(this);
}

void frmsearch::Dir1_Change()
{
    Label2->setText(escapedControlCharacters(File1->path()));
}

void frmsearch::cmdgo_Click()
{
    m_logic->start();
}

void frmsearch::reject()
{
    m_logic->cancel();
}

void frmsearch::done(int result)
{
    QDialog::done(result);
    if (m_unloaded)
        return;
    m_unloaded = true;
    m_list.setDirectory(Dir1->path());
}

void FrmsearchOpener::open(ListWindowLink &list, QWidget *parent)
{
    frmsearch window(m_services, list, parent);
    window.exec();
}

} // namespace qm
