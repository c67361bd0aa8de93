#include "listing/frmPrintConfirm.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QLabel>
#include <QPushButton>

namespace qm {

const WindowLayout &frmPrintConfirm::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("frmPrintConfirm"),
        .clientTwips = {4920, 1440},
        .controls = {
            {.name = "Label1", .design = {540, 360, 4335, 375}},
            {.name = "Command1", .design = {1500, 1020, 915, 315}},
            {.name = "Command2", .design = {2520, 1020, 975, 315}},
        },
    };
    return layout;
}

frmPrintConfirm::frmPrintConfirm(std::function<void()> printMessage, QWidget *parent)
    : QDialog(parent)
    , m_printMessage(std::move(printMessage))
{
    setObjectName(QStringLiteral("frmPrintConfirm"));
    setModal(true);
    setFont(designFont());

    Label1 = createNamed<QLabel>(this, "Label1");
    Command1 = createNamed<QPushButton>(this, "Command1");
    Command2 = createNamed<QPushButton>(this, "Command2");
    Command1->setDefault(true);
    // Ok first in the tab order, and the control that starts with the focus.
    setTabOrder(Command1, Command2);
    connect(Command1, &QPushButton::clicked, this, &frmPrintConfirm::Command1_Click);
    // Esc reaches reject() as well.
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    setUpWindow(this, windowLayout(), displayClass());
    Form_Load();
    Command1->setFocus();
}

void frmPrintConfirm::showModal(std::function<void()> printMessage, QWidget *parent)
{
    frmPrintConfirm dialog(std::move(printMessage), parent);
    dialog.exec();
}

void frmPrintConfirm::Form_Load()
{
    placeCentred(this, windowLayout().clientTwips);
    // The texts with a question mark after them, and in Spanish one before.
    setWindowTitle(str(sid::AsQuestion).arg(str(sid::Print)));
    Label1->setText(str(sid::AsQuestion).arg(str(sid::PrintToDefaultPrinter)));
    Command1->setText(str(sid::Ok));
    Command2->setText(str(sid::Cancel));
    fitButtonCaptions(this);
    fitLabelCaption(Label1);
}

void frmPrintConfirm::Command1_Click()
{
    if (m_printMessage)
        m_printMessage();
    accept();
}

void frmPrintConfirm::Form_Unload()
{
    setWindowTitle(QString());
    Label1->clear();
    Command1->setText(QString());
    Command2->setText(QString());
}

void frmPrintConfirm::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

} // namespace qm
