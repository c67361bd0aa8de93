#include "sysinfo/frmSystemInfo.h"

#include "resources/media.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/layout_table.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"
#include "sysinfo/drive_report.h"
#include "sysinfo/frmSysteminfo2.h"
#include "sysinfo/system_api.h"
#include "sysinfo/system_facts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

namespace qm {

namespace {

// Every text, picture and size of the window in one place.
const QString kCaption = QStringLiteral("System Information");
const QString kBanner = QStringLiteral(":/pictures/banner.png");
const QString kSidePicture = QStringLiteral(":/pictures/splash.png");
// With the smallest display class the window sits this far right and up.
constexpr int k640OffsetTwips = 100;

// The rows in their order: label, its caption's string id, the value's box,
// the fact it shows.
struct RowSpec
{
    const char *label;
    int stringId;
    const char *box;
    QString SystemFacts::*fact;
};
constexpr RowSpec kRows[20] = {
    {"Label1", sid::OperatingSystem, "Text2", &SystemFacts::operatingSystem},
    {"Label2", sid::WindowVersion, "Text3", &SystemFacts::windowVersion},
    {"Label23", sid::UserName, "Text4", &SystemFacts::userName},
    {"Label22", sid::WindowsDirectory, "Text5", &SystemFacts::windowsDirectory},
    {"Label21", sid::SystemDirectory, "Text6", &SystemFacts::systemDirectory},
    {"Label20", sid::TempDirectory, "Text7", &SystemFacts::tempDirectory},
    {"Label19", sid::KeyboardType, "Text8", &SystemFacts::keyboardType},
    {"Label18", sid::FunctionKeys, "Text9", &SystemFacts::functionKeys},
    {"Label17", sid::ComputerName, "Text10", &SystemFacts::computerName},
    {"Label16", sid::NumberOfProcessors, "Text11", &SystemFacts::numberOfProcessors},
    {"Label15", sid::ActiveProcessors, "Text12", &SystemFacts::activeProcessors},
    {"Label14", sid::ProcessorType, "Text13", &SystemFacts::processorType},
    {"Label13", sid::TotalRam, "Text14", &SystemFacts::totalRam},
    {"Label12", sid::FreeRam, "Text15", &SystemFacts::freeRam},
    {"Label11", sid::RamUsed, "Text16", &SystemFacts::ramUsed},
    {"Label10", sid::RemovableDrives, "Text17", &SystemFacts::removableDrives},
    {"Label9", sid::FixedDrives, "Text18", &SystemFacts::fixedDrives},
    {"Label3", sid::CdRomDrives, "Text19", &SystemFacts::cdRomDrives},
    {"Label4", sid::RamDrives, "Text20", &SystemFacts::ramDrives},
    {"Label24", sid::NetworkDrives, "Text21", &SystemFacts::networkDrives},
};
constexpr int kLeftRows = 17;

} // namespace

const WindowLayout &frmSystemInfo::windowLayout()
{
    static const WindowLayout layout = [] {
        WindowLayout l{.window = QStringLiteral("frmSystemInfo"), .clientTwips = {9480, 6255}};
        auto add = [&l](const char *name, TwipsRect r) {
            l.controls.append({.name = QString::fromLatin1(name), .design = r});
        };
        // Left column: 17 rows, 270 twips apart from 765 down to 5085.
        for (int i = 0; i < kLeftRows; ++i) {
            const int top = 765 + 270 * i;
            add(kRows[i].label, {180, top, 1980, 285});
            add(kRows[i].box, {2190, top, 2985, 285});
        }
        // Right column, over the side picture.
        const int rightTops[3] = {975, 1260, 1530};
        for (int i = 0; i < 3; ++i) {
            add(kRows[kLeftRows + i].label, {5340, rightTops[i], 2130, 285});
            add(kRows[kLeftRows + i].box, {7500, rightTops[i], 1605, 285});
        }
        add("Picture1", {3120, 60, 303 * 15, 36 * 15});
        add("Image1", {6030, 765, 3000, 5295});
        add("Command1", {5760, 5490, 1320, 465});
        add("Command2", {7875, 5445, 1320, 465});
        return l;
    }();
    return layout;
}

frmSystemInfo::frmSystemInfo(const SystemInfoServices &services, QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_services(services)
{
    initMediaResources();
    setObjectName(QStringLiteral("frmSystemInfo"));
    setWindowTitle(kCaption);
    setModal(true);
    setFont(designFont());

    // Made first, so that it lies behind the right column.
    Image1 = createNamed<QLabel>(this, "Image1");
    Image1->setPixmap(QPixmap(kSidePicture));
    Image1->setScaledContents(true);

    Picture1 = createNamed<QLabel>(this, "Picture1");
    Picture1->setPixmap(QPixmap(kBanner));

    QLabel **labels[20] = {&Label1,  &Label2,  &Label23, &Label22, &Label21, &Label20, &Label19,
                           &Label18, &Label17, &Label16, &Label15, &Label14, &Label13, &Label12,
                           &Label11, &Label10, &Label9,  &Label3,  &Label4,  &Label24};
    QLineEdit **boxes[20] = {&Text2,  &Text3,  &Text4,  &Text5,  &Text6,  &Text7,  &Text8,
                             &Text9,  &Text10, &Text11, &Text12, &Text13, &Text14, &Text15,
                             &Text16, &Text17, &Text18, &Text19, &Text20, &Text21};
    for (int i = 0; i < 20; ++i) {
        auto *label = createNamed<QLabel>(this, kRows[i].label);
        // Labels paint their own background, so the right column stays
        // readable where it stands over the picture.
        label->setAutoFillBackground(true);
        *labels[i] = label;
        auto *box = createNamed<QLineEdit>(this, kRows[i].box);
        box->setReadOnly(true);
        // Screen readers name each fact by the label beside it.
        label->setBuddy(box);
        *boxes[i] = box;
    }

    Command1 = createNamed<QPushButton>(this, "Command1");
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmSystemInfo::Command1_Click);
    Command2 = createNamed<QPushButton>(this, "Command2");
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    setUpWindow(this, windowLayout(), displayClass());
    Form_Load();
}

frmSystemInfo::~frmSystemInfo()
{
    delete m_details;
}

void frmSystemInfo::Form_Load()
{
    // 1. Centred; the smallest display class shifts it right and up.
    const int offset = displayClass() == DisplayClass::Screen640 ? k640OffsetTwips : 0;
    placeCentred(this, windowLayout().clientTwips, offset, offset);

    // 2. Captions.
    for (const RowSpec &row : kRows)
        findChild<QLabel *>(QString::fromLatin1(row.label))->setText(str(row.stringId));
    Command1->setText(str(sid::MoreInformation));
    Command2->setText(str(sid::Cancel));
    fitButtonCaptions(this);
    Command1->setEnabled(true);

    // 4. The first queries, on a System of this opening.
    m_system = std::make_unique<System>(m_services.systemApi);
    const SystemFacts facts = readSystemFacts(*m_system);

    // 5. The drive details, made hidden, with an empty text.
    delete m_details;
    m_details = new frmSysteminfo2(this);
    m_details->setText(QString());

    // 6. The rows, in order.
    for (const RowSpec &row : kRows) {
        auto *box = findChild<QLineEdit *>(QString::fromLatin1(row.box));
        const QString &value = facts.*row.fact;
        box->setText(value);
        // Long paths show their beginning; the whole text stays selectable.
        box->setCursorPosition(0);
        box->setToolTip(value);
    }

    // 7. The drive report waits for "More Information": it asks every drive
    // for its disk, and one stalled mount must not keep this window from opening.
    m_reportBuilt = false;
    m_loaded = true;
}

void frmSystemInfo::Drives()
{
    if (!m_system || !m_details)
        return;
    m_details->setText(m_details->text() + driveReport(*m_system, m_system->DriveList()));
}

void frmSystemInfo::Command1_Click()
{
    if (!m_details)
        return;
    if (!m_reportBuilt) {
        Drives();
        m_reportBuilt = true;
    }
    m_details->exec();
    // The report is seen once per opening: the details go with their text.
    delete m_details;
    Command1->setEnabled(false);
}

void frmSystemInfo::Form_Unload()
{
    for (const RowSpec &row : kRows) {
        findChild<QLineEdit *>(QString::fromLatin1(row.box))->clear();
        findChild<QLabel *>(QString::fromLatin1(row.label))->clear();
    }
    Command1->setText(QString());
    Command2->setText(QString());
    if (m_details) {
        // Also when the details are still open: they close with this window.
        m_details->reject();
        m_details->deleteLater();
        m_details = nullptr;
    }
    m_system.reset();
    m_loaded = false;
}

void frmSystemInfo::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

void frmSystemInfo::showEvent(QShowEvent *event)
{
    // A window shown again after it was closed starts afresh.
    if (!m_loaded)
        Form_Load();
    QDialog::showEvent(event);
}

} // namespace qm
