#include "sysinfo/frmSysteminfo2.h"

#include "resources/media.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/accessibility.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/layout_table.h"
#include "shell/named_control.h"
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
QFrame *makeLine(QWidget *parent, const char *name)
{
    auto *line = createNamed<SeparatorLine>(parent, name);
    line->setFrameShape(QFrame::NoFrame);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, Qt::yellow);
    line->setPalette(palette);
    return line;
}

} // namespace

const WindowLayout &frmSysteminfo2::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("frmSysteminfo2"),
        .clientTwips = {7560, 6540},
        .controls = {
            {.name = "Line1", .design = {60, 120, 7455, 15}},
            {.name = "Line2", .design = {7500, 120, 15, 6315}},
            {.name = "Line3", .design = {60, 6420, 7455, 15}},
            {.name = "Line4", .design = {60, 120, 15, 6315}},
            {.name = "Picture1", .design = {1620, 240, 4545, 540}},
            {.name = "Text1", .design = {1440, 990, 4965, 5190}},
            {.name = "Command2", .design = {6540, 5820, 825, 375}},
        },
    };
    return layout;
}

frmSysteminfo2::frmSysteminfo2(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    initMediaResources();
    setObjectName(QStringLiteral("frmSysteminfo2"));
    setWindowTitle(kCaption);
    setModal(true);
    setFont(designFont());  // the report keeps its own face

    Line1 = makeLine(this, "Line1");
    Line2 = makeLine(this, "Line2");
    Line3 = makeLine(this, "Line3");
    Line4 = makeLine(this, "Line4");

    Picture1 = createNamed<QLabel>(this, "Picture1");
    Picture1->setPixmap(QPixmap(kBanner));

    Text1 = createNamed<QPlainTextEdit>(this, "Text1");
    Text1->setReadOnly(true);
    // The report has no caption but the window's own.
    Text1->setAccessibleName(kCaption);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QFont font(QStringLiteral("Times New Roman"), 12);
    font.setStyleHint(QFont::Serif); // another serif face where this one is missing
    font.setBold(true);
    Text1->setFont(font);

    Command2 = createNamed<QPushButton>(this, "Command2");
    Command2->setAutoDefault(false);
    connect(Command2, &QPushButton::clicked, this, &QDialog::reject);

    setUpWindow(this, windowLayout(), displayClass());
    Form_Load();
}

void frmSysteminfo2::Form_Load()
{
    placeCentred(this, windowLayout().clientTwips);
    Command2->setText(str(sid::Cancel));
    fitButtonCaptions(this);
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
