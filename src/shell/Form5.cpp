#include "shell/Form5.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "resources/media.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/message_boxes.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

namespace qm {

namespace {
// Texts of this window that are not in the string table.
const QString kCaption = QStringLiteral("Quillmark 2.0");
const QString kOk = QStringLiteral("OK");
} // namespace

const WindowLayout &Form5::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("Form5"),
        .clientTwips = {4005, 6570},
        .controls = {
            {.name = "Image1", .design = {540, 0, 3000, 5295}},
            {.name = "Frame1", .design = {60, 5280, 3885, 1245}},
            {.name = "Option1", .design = {120, 120, 3600, 255}},
            {.name = "Option2", .design = {120, 420, 3600, 255}},
            {.name = "Line1", .design = {0, 810, 3870, 15}},
            {.name = "Command1", .design = {1575, 6165, 915, 300}},
        },
    };
    return layout;
}

Form5::Form5(MainWindowOpener &mainWindows, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_mainWindows(mainWindows)
{
    setObjectName(QStringLiteral("Form5"));
    // Discarded when it closes; every opening starts afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    // A choice with its OK: a dialog to assistive tools, not a filler.
    setAccessibleRole(this, QAccessible::Dialog);
    // The rectangles were made for the small design face.
    setFont(designFont());

    Image1 = createNamed<QLabel>(this, "Image1");
    initMediaResources();
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.png")));
    Image1->setScaledContents(true);

    Frame1 = createNamed<QGroupBox>(this, "Frame1");
    Option1 = createNamed<QRadioButton>(Frame1, "Option1");
    Option2 = createNamed<QRadioButton>(Frame1, "Option2");
    Line1 = createNamed<SeparatorLine>(Frame1, "Line1");
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);

    Command1 = createNamed<QPushButton>(this, "Command1", kOk);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);

    setUpWindow(this, windowLayout(), displayClass());
    Form_Load();
}

void Form5::Form_Load()
{
    placeCentred(this, windowLayout().clientTwips, displayClass() == DisplayClass::Screen640 ? kRaise640 : 0);
    Option1->setChecked(true);
    Option1->setText(str(sid::JobPrintOrSave));
    Option2->setText(str(sid::JobRename));
    fitButtonCaptions(this);
}

void Form5::openChosen()
{
    if (Option2->isChecked())
        m_mainWindows.openRenamer();
    else
        m_mainWindows.openList();
}

void Form5::Command1_Click()
{
    openChosen();
    close();
}

void Form5::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // OK is the default button; this window is no dialog, so Qt would not
    // press it on Enter by itself.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Command1->isEnabled()) {
        Command1->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace qm
