#include "shell/Form5.h"

#include "resources/strings.h"
#include "resources/media.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/message_boxes.h"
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

const LayoutTable &Form5::layout()
{
    static const LayoutTable table = {
        {QStringLiteral("Image1"), {540, 0, 3000, 5295}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Frame1"), {60, 5280, 3885, 1245}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Option1"), {120, 120, 3600, 255}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Option2"), {120, 420, 3600, 255}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Line1"), {0, 810, 3870, 15}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Command1"), {1575, 6165, 915, 300}, {}, {}, {}, {}, {}, {}},
    };
    return table;
}

Form5::Form5(const AppServices &services, MainWindowOpeners openers, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_services(services),
      m_openers(std::move(openers))
{
    setObjectName(QStringLiteral("Form5"));
    // Discarded when it closes; every opening starts afresh.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    initMediaResources();
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/splash.png")));
    Image1->setScaledContents(true);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Option1 = new QRadioButton(Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    Option2 = new QRadioButton(Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    Line1 = new QFrame(Frame1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);

    Command1 = new QPushButton(kOk, this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &Form5::Command1_Click);

    setClientSizeTwips(this, clientSizeTwips());
    applyLayout(this, layout(), displayClass());
    Form_Load();
}

void Form5::Form_Load()
{
    placeCentred(this, clientSizeTwips(), displayClass() == QLatin1String("640") ? kRaise640 : 0);
    Option1->setChecked(true);
    Option1->setText(str(155));
    Option2->setText(str(156));
}

void Form5::openChosen()
{
    const std::function<void()> &open = Option2->isChecked() ? m_openers.openRenamer
                                                             : m_openers.openList;
    Q_ASSERT(open);
    if (open)
        open();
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
    QWidget::keyPressEvent(event);
}

} // namespace qm
