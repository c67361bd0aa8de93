#include "sysinfo/frmSysteminfo2.h"

#include "resources/media.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/layout_table.h"
#include "shell/window_placement.h"

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qm {

namespace {

// Every text and size of the window in one place.
const QString kCaption = QStringLiteral("System Information");
const QString kBanner = QStringLiteral(":/pictures/banner.png");
constexpr int kCancelText = 102;
const QSize kClientTwips(7560, 6540);

const LayoutTable &layoutTable()
{
    static const LayoutTable table = {
        {QStringLiteral("Line1"), {60, 120, 7455, 15}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Line2"), {7500, 120, 15, 6315}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Line3"), {60, 6420, 7455, 15}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Line4"), {60, 120, 15, 6315}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Picture1"), {1620, 240, 4545, 540}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Text1"), {1440, 990, 4965, 5190}, {}, {}, {}, {}, {}, {}},
        {QStringLiteral("Command2"), {6540, 5820, 825, 375}, {}, {}, {}, {}, {}, {}},
    };
    return table;
}

QFrame *makeLine(QWidget *parent, const QString &name)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    line->setPalette(palette);
    return line;
}

} // namespace

frmSysteminfo2::frmSysteminfo2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    initMediaResources();
    setObjectName(QStringLiteral("frmSysteminfo2"));
    setWindowTitle(kCaption);
    setModal(true);

    Line1 = makeLine(this, QStringLiteral("Line1"));
    Line2 = makeLine(this, QStringLiteral("Line2"));
    Line3 = makeLine(this, QStringLiteral("Line3"));
    Line4 = makeLine(this, QStringLiteral("Line4"));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setPixmap(QPixmap(kBanner));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Times New Roman"), 12);
    font.setStyleHint(QFont::Serif); // another serif face where this one is missing
    font.setBold(true);
    Text1->setFont(font);

    Command2 = new QPushButton(this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    setClientSizeTwips(this, kClientTwips);
    applyLayout(this, layoutTable(), displayClass());
    Form_Load();
}

void frmSysteminfo2::Form_Load()
{
    placeCentred(this, kClientTwips);
    Command2->setText(str(kCancelText));
}

void frmSysteminfo2::setText(const QString &text)
{
    m_text = text;
    // The text box breaks lines at LF alone; CR LF would show a stray CR.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Text1->setPlainText(shown);
}

void frmSysteminfo2::Form_Unload()
{
    setText(QString());
}

void frmSysteminfo2::done(int result)
{
    QDialog::done(result);
    Form_Unload();
}

} // namespace qm
