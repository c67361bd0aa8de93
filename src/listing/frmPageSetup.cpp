#include "listing/frmPageSetup.h"

#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/named_control.h"
#include "shell/window_placement.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace qm {

namespace {
constexpr double kMillimetresPerInch = 25.4;
} // namespace

const WindowLayout &frmPageSetup::windowLayout()
{
    static const WindowLayout layout{
        .window = QStringLiteral("frmPageSetup"),
        .clientTwips = {5400, 3930},
        .controls = {
            {.name = "fraPaper", .design = {120, 90, 5160, 840}},
            {.name = "lblPaperSize", .design = {150, 390, 1020, 285}},
            {.name = "cboPaperSize", .design = {1200, 360, 3810, 330}},
            {.name = "fraOrientation", .design = {120, 1020, 5160, 780}},
            {.name = "optPortrait", .design = {150, 390, 2400, 285}},
            {.name = "optLandscape", .design = {2640, 390, 2400, 285}},
            {.name = "fraMargins", .design = {120, 1890, 5160, 1380}},
            {.name = "lblLeft", .design = {150, 420, 1050, 285}},
            {.name = "spnLeft", .design = {1230, 390, 1260, 330}},
            {.name = "lblRight", .design = {2640, 420, 1050, 285}},
            {.name = "spnRight", .design = {3720, 390, 1290, 330}},
            {.name = "lblTop", .design = {150, 900, 1050, 285}},
            {.name = "spnTop", .design = {1230, 870, 1260, 330}},
            {.name = "lblBottom", .design = {2640, 900, 1050, 285}},
            {.name = "spnBottom", .design = {3720, 870, 1290, 330}},
            {.name = "cmdOk", .design = {2820, 3420, 1140, 375}},
            {.name = "cmdCancel", .design = {4080, 3420, 1200, 375}},
        },
    };
    return layout;
}

frmPageSetup::frmPageSetup(const QList<QPageSize> &papers, const PageChoice &current, QWidget *parent)
    : QDialog(parent), m_papers(papers), m_metric(QLocale::system().measurementSystem() == QLocale::MetricSystem)
{
    setObjectName(QStringLiteral("frmPageSetup"));
    setModal(true);
    setFont(designFont());
    setWindowTitle(str(sid::PageSetupTitle));

    bool listed = false;
    for (const QPageSize &paper : m_papers)
        listed = listed || paper.isEquivalentTo(current.paper);
    if (!listed && current.paper.isValid())
        m_papers.prepend(current.paper);

    fraPaper = createNamed<QGroupBox>(this, "fraPaper", str(sid::PaperFrame));
    lblPaperSize = createNamed<QLabel>(fraPaper, "lblPaperSize", str(sid::PaperSize));
    cboPaperSize = createNamed<QComboBox>(fraPaper, "cboPaperSize");
    for (const QPageSize &paper : m_papers)
        cboPaperSize->addItem(paper.name());
    lblPaperSize->setBuddy(cboPaperSize);
    fraOrientation = createNamed<QGroupBox>(this, "fraOrientation", str(sid::OrientationFrame));
    optPortrait = createNamed<QRadioButton>(fraOrientation, "optPortrait", str(sid::Portrait));
    optLandscape = createNamed<QRadioButton>(fraOrientation, "optLandscape", str(sid::Landscape));
    fraMargins = createNamed<QGroupBox>(this, "fraMargins", str(sid::MarginsFrame));
    const auto margin = [this](const char *labelName, int caption, const char *fieldName, QLabel *&label,
                               QDoubleSpinBox *&field) {
        label = createNamed<QLabel>(fraMargins, labelName, str(caption));
        field = createNamed<QDoubleSpinBox>(fraMargins, fieldName);
        field->setDecimals(m_metric ? 1 : 2);
        field->setSingleStep(m_metric ? 1 : 0.1);
        field->setSuffix(QLatin1Char(' ') + str(m_metric ? sid::Millimetres : sid::Inches));
        label->setBuddy(field);
    };
    margin("lblLeft", sid::MarginLeft, "spnLeft", lblLeft, spnLeft);
    margin("lblRight", sid::MarginRight, "spnRight", lblRight, spnRight);
    margin("lblTop", sid::MarginTop, "spnTop", lblTop, spnTop);
    margin("lblBottom", sid::MarginBottom, "spnBottom", lblBottom, spnBottom);
    cmdOk = createNamed<QPushButton>(this, "cmdOk", str(sid::Ok));
    cmdCancel = createNamed<QPushButton>(this, "cmdCancel", str(sid::Cancel));
    cmdOk->setDefault(true);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    for (qsizetype i = 0; i < m_papers.size(); ++i) {
        if (m_papers.at(i).isEquivalentTo(current.paper))
            cboPaperSize->setCurrentIndex(int(i));
    }
    (current.landscape ? optLandscape : optPortrait)->setChecked(true);
    limitMargins();
    spnLeft->setValue(toShown(current.margins.left));
    spnRight->setValue(toShown(current.margins.right));
    spnTop->setValue(toShown(current.margins.top));
    spnBottom->setValue(toShown(current.margins.bottom));
    connect(cboPaperSize, &QComboBox::currentIndexChanged, this, &frmPageSetup::limitMargins);
    connect(optLandscape, &QRadioButton::toggled, this, &frmPageSetup::limitMargins);

    const QList<QWidget *> tabOrder = {cboPaperSize, optPortrait, optLandscape, spnLeft,  spnRight,
                                       spnTop,       spnBottom,   cmdOk,        cmdCancel};
    for (qsizetype i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder.at(i - 1), tabOrder.at(i));

    setUpWindow(this, windowLayout(), displayClass());
    placeCentred(this, windowLayout().clientTwips);
    fitButtonCaptions(this);
    for (QLabel *label : {lblPaperSize, lblLeft, lblRight, lblTop, lblBottom})
        fitLabelCaption(label);
    cboPaperSize->setFocus();
}

std::optional<PageChoice> frmPageSetup::choose(const QList<QPageSize> &papers, const PageChoice &current,
                                               QWidget *parent)
{
    frmPageSetup dialog(papers, current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.choice();
}

double frmPageSetup::toShown(int twips) const
{
    const double inches = twips / double(kTwipsPerInch);
    return m_metric ? inches * kMillimetresPerInch : inches;
}

int frmPageSetup::toTwips(double shown) const
{
    const double inches = m_metric ? shown / kMillimetresPerInch : shown;
    return int(std::lround(inches * kTwipsPerInch));
}

void frmPageSetup::limitMargins()
{
    const int index = cboPaperSize->currentIndex();
    if (index < 0 || index >= m_papers.size())
        return;
    QSizeF points = m_papers.at(index).size(QPageSize::Point);
    if (optLandscape->isChecked())
        points.transpose();
    // Twips are twentieths of a point.
    const double wide = toShown(int(points.width() * 20));
    const double high = toShown(int(points.height() * 20));
    for (QDoubleSpinBox *field : {spnLeft, spnRight})
        field->setRange(0, wide);
    for (QDoubleSpinBox *field : {spnTop, spnBottom})
        field->setRange(0, high);
}

PageChoice frmPageSetup::choice() const
{
    PageChoice chosen;
    const int index = cboPaperSize->currentIndex();
    if (index >= 0 && index < m_papers.size())
        chosen.paper = m_papers.at(index);
    chosen.landscape = optLandscape->isChecked();
    chosen.margins = PageMargins{toTwips(spnLeft->value()), toTwips(spnTop->value()), toTwips(spnRight->value()),
                                 toTwips(spnBottom->value())};
    return chosen;
}

} // namespace qm
