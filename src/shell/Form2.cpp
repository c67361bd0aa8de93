#include "shell/Form2.h"

#include "resources/media.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

namespace qm {

namespace {
// Texts of this window that are not in the string table (the credits are in
// credits_scroller.cpp).
const QString kCaption = QStringLiteral("Quillmark (About)");
const QString kOk = QStringLiteral("OK");
} // namespace

const WindowLayout &Form2::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("Form2"),
        .clientTwips = {7245, 6180},
        .controls = {
            {.name = "Line1", .design = {0, 765, 7245, 15}},
            {.name = "Image1", .design = {315, 900, 3000, 5295}},
            {.name = "Frame1", .design = {3825, 2520, 3210, 2760}},
            {.name = "List1", .design = {0, 0, 3165, 6960}},
            {.name = "Command1", .design = {2925, 5640, 1230, 330}},
        },
    };
    return layout;
}

Form2::Form2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_scroller(CreditsScroller::kStep)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(kCaption);
    setFont(designFont());  // the credits list keeps its own face

    Line1 = createNamed<SeparatorLine>(this, "Line1");
    Line1->setFrameShape(QFrame::NoFrame);
    Line1->setAutoFillBackground(true);
    QPalette linePalette = Line1->palette();
    linePalette.setColor(QPalette::Window, Qt::yellow);
    Line1->setPalette(linePalette);

    Image1 = createNamed<QLabel>(this, "Image1");
    initMediaResources();
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.png")));
    Image1->setScaledContents(true);

    // The viewport: clips the list that moves inside it.
    Frame1 = createNamed<QFrame>(this, "Frame1");
    Frame1->setFrameShape(QFrame::NoFrame);
    // Only clips the credits: no frame to assistive tools either.
    setAccessibleRole(Frame1, QAccessible::Client);

    List1 = createNamed<QListWidget>(Frame1, "List1");
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(8.25);
    List1->setFont(listFont);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setFocusPolicy(Qt::NoFocus);
    // Lines wider than the list are cut at its edge, not shortened with dots.
    List1->setTextElideMode(Qt::ElideNone);

    Timer1 = createNamed<QTimer>(this, "Timer1");
    Timer1->setInterval(kScrollInterval);
    connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);

    Command1 = createNamed<QPushButton>(this, "Command1", kOk);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form2::Command1_Click);

    setUpWindow(this, windowLayout(), displayClass());
    fitButtonCaptions(this);
    Form_Load();
}

void Form2::Form_Load()
{
    placeCentred(this, windowLayout().clientTwips, displayClass() == DisplayClass::Screen640 ? kRaise640 : 0);
    List1->addItems(aboutCredits());
    Timer1->start();
}

void Form2::showModal(QWidget *parent)
{
    Form2 box(parent);
    box.exec();
}

void Form2::Timer1_Timer()
{
    const int top = m_scroller.tick();
    List1->move(0, twipsToPixelsY(top));
}

void Form2::Command1_Click() { accept(); }

void Form2::done(int result)
{
    // Unload: the next opening starts from the top.
    Timer1->stop();
    m_scroller.reset();
    List1->move(0, 0);
    QDialog::done(result);
}

} // namespace qm
