#include "shell/Scroll.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "resources/media.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/desktop_metrics.h"
#include "shell/display.h"
#include "shell/message_boxes.h"
#include "shell/module1.h"
#include "shell/named_control.h"
#include "shell/screen_rules.h"
#include "shell/window_placement.h"

#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegion>
#include <QTimer>

namespace qm {

namespace {
// Texts of this window that are not in the string table.
const QString kVersion = QStringLiteral("Ver 3.0");
} // namespace

const WindowLayout &Scroll::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("Scroll"),
        .clientTwips = {9180, 4890},
        .controls = {
            {.name = "Image1", .design = {3420, -315, 3000, 5295}},
            {.name = "Image3", .design = {990, 2430, 3135, 510}},
            // The version ends clear of the picture beside it.
            {.name = "Label1", .design = {2730, 3525, 1200, 255}},
            {.name = "Command2", .design = {3030, 4140, 1380, 300}},
            {.name = "Command1", .design = {5460, 4140, 1380, 300}},
        },
    };
    return layout;
}

Scroll::Scroll(const SplashServices &services, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      SysInfo1(&services.desktop),
      m_services(services)
{
    setObjectName(QStringLiteral("Scroll"));
    setAttribute(Qt::WA_DeleteOnClose);
    // It has no caption to read: assistive tools get the program's title, and
    // a dialog that asks for OK or Cancel.
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(applicationTitle());
    setFont(designFont());  // the version label keeps its own face

    Image1 = createNamed<QLabel>(this, "Image1");
    initMediaResources();
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.png")));
    Image1->setScaledContents(true);

    Image3 = createNamed<QLabel>(this, "Image3");
    Image3->setPixmap(QPixmap(QStringLiteral(":/pictures/title.png")));
    Image3->setScaledContents(true);

    Label1 = createNamed<QLabel>(this, "Label1", kVersion);
    QFont versionFont(QStringLiteral("Arial"));
    versionFont.setPointSizeF(9.75);
    versionFont.setBold(true);
    Label1->setFont(versionFont);

    Command2 = createNamed<QPushButton>(this, "Command2");
    connect(Command2, &QPushButton::clicked, this, &Scroll::Command2_Click);

    Command1 = createNamed<QPushButton>(this, "Command1");
    connect(Command1, &QPushButton::clicked, this, &Scroll::Command1_Click);

    Text1 = createNamed<QLineEdit>(this, "Text1");
    Text1->hide();

    Timer2 = createNamed<QTimer>(this, "Timer2");
    Timer2->setInterval(kSoundInterval);
    connect(Timer2, &QTimer::timeout, this, &Scroll::Timer2_Timer);

    // The display class is decided in Form_Load, after this.
    setUpWindow(this, windowLayout(), DisplayClass::None);
}

bool Scroll::Form_Load()
{
    if (gbl_CheckPrevInstance(m_services.instanceGuard, m_services.messageBoxes)) {
        setWindowTitle(QString());
        return false;
    }

    placeCentred(this, windowLayout().clientTwips);
    Timer2->start();

    Text1->clear();
    const QSizeF area = SysInfo1->workAreaTwips();
    Text1->setText(resolutionText(static_cast<float>(area.width()), static_cast<float>(area.height())));
    if (Text1->text().isEmpty()) {
        Timer2->stop();
        m_services.messageBoxes.show(str(sid::ResolutionTooHigh), MsgButtons::Ok, MsgIcon::Critical,
                                      str(sid::ResolutionErrorTitle));
        m_services.messageBoxes.beep();
        return false;
    }
    setDisplayClass(displayClassForResolution(Text1->text()));

    shapeWindow();
    Command2->setText(str(sid::Cancel));
    Command1->setText(str(sid::Ok));
    fitButtonCaptions(this);

    if (gbl_GetFontRes() == QLatin1String("Large")) {
        Timer2->stop();
        m_services.messageBoxes.beep();
        m_services.messageBoxes.show(str(sid::LargeFonts), MsgButtons::Ok, MsgIcon::Critical,
                                      str(sid::WrongFontTitle));
        return false;
    }
    gbl_PlayWave(m_services.sound, kStartupSound);
    return true;
}

QString Scroll::gbl_GetFontRes()
{
    return fontResClass(SysInfo1->systemFontHeightPixels());
}

void Scroll::shapeWindow()
{
    // An ellipse from pixel 40 to the right edge, over the full height.
    const QSize client = windowLayout().clientTwips;
    const int widthPx = twipsToPixelsX(client.width());
    const int heightPx = twipsToPixelsY(client.height());
    setMask(QRegion(kShapeLeftPixels, 0, widthPx - kShapeLeftPixels, heightPx, QRegion::Ellipse));
}

void Scroll::Command1_Click()
{
    Timer2->stop();
    auto *chooser = new Form5(m_services.mainWindows);
    chooser->show();
    close();
}

void Scroll::Command2_Click() { close(); }

void Scroll::Timer2_Timer() { gbl_PlayWave(m_services.sound, kStartupSound); }

void Scroll::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qm
