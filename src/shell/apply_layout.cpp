#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/window_placement.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractButton>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qm {

namespace {
QWidget *controlNamed(const QWidget *root, const QString &name)
{
    return root->objectName() == name ? const_cast<QWidget *>(root) : root->findChild<QWidget *>(name);
}
} // namespace

QStringList applyLayout(QWidget *root, const LayoutTable &table, DisplayClass displayClass)
{
    QStringList missing;
    for (const ControlLayout &control : table) {
        QWidget *w = controlNamed(root, control.name);
        if (!w) {
            missing << control.name;
            continue;
        }
        const TwipsRect r = resolve(control, displayClass);
        w->setGeometry(twipsToPixelsX(r.left), twipsToPixelsY(r.top),
                       std::max(1, twipsToPixelsX(r.width)), std::max(1, twipsToPixelsY(r.height)));
        if (const auto visible = resolveVisible(control, displayClass))
            w->setVisible(*visible);
    }
    return missing;
}

QStringList layoutFaults(const QWidget *window, const WindowLayout &layout)
{
    QStringList faults;
    const QString windowName = window->objectName();
    if (windowName != layout.window)
        faults << QStringLiteral("%1: the window is set up from the layout of %2").arg(windowName, layout.window);
    for (const ControlLayout &control : layout.controls) {
        if (!controlNamed(window, control.name))
            faults << QStringLiteral("%1: the layout row %2 names no control").arg(layout.window, control.name);
    }
    return faults;
}

void setUpWindow(QWidget *window, const WindowLayout &layout, DisplayClass displayClass)
{
    const QStringList faults = layoutFaults(window, layout);
    if (!faults.isEmpty())
        qFatal("%s", qPrintable(faults.join(QLatin1Char('\n'))));
    if (layout.clientTwips.isValid())
        setClientSizeTwips(window, layout.clientTwips);
    applyLayout(window, layout.controls, displayClass);
}

QFont designFont()
{
    return QFont(QStringLiteral("Arial"), 8);
}

namespace {

// Smaller steps of the control's font until its caption takes at most room
// pixels, or the font reaches 6 points.
void shrinkToFit(QWidget *control, const QString &caption, int room)
{
    QFont font = control->font();
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(caption) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != control->font())
        control->setFont(font);
}

// The caption broken at the space that makes its wider line narrowest, when
// both lines take at most room pixels; empty otherwise.
QString inTwoLines(const QString &caption, const QFontMetrics &metrics, int room)
{
    QString best;
    int bestWidth = room + 1;
    for (qsizetype i = caption.indexOf(QLatin1Char(' ')); i > 0; i = caption.indexOf(QLatin1Char(' '), i + 1)) {
        const int width = std::max(metrics.horizontalAdvance(caption.left(i)),
                                   metrics.horizontalAdvance(caption.mid(i + 1)));
        if (width < bestWidth) {
            bestWidth = width;
            best = caption.left(i) + QLatin1Char('\n') + caption.mid(i + 1);
        }
    }
    return best;
}

} // namespace

void fitCaption(QPushButton *button)
{
    const QStyle *style = button->style();
    const int room = button->width() - 2 * style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int heightRoom = button->height() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    // Fitted again (a resize, a new caption): start from the caption on one line.
    QString caption = button->text();
    caption.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QFont font = button->font();
    for (;;) {
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(caption) <= room)
            break;
        // A tall button (RENAME) shows a long caption on two lines rather
        // than in a tiny font.
        const QString twoLines = inTwoLines(caption, metrics, room);
        if (!twoLines.isEmpty() && metrics.size(0, twoLines).height() <= heightRoom) {
            caption = twoLines;
            break;
        }
        if (font.pointSizeF() <= 6.0)
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    if (font != button->font())
        button->setFont(font);
    if (caption != button->text())
        button->setText(caption);
    // Screen readers read a caption broken onto two lines as one line.
    static const char *const kOwnName = "qm_nameFromCaption";
    if (caption.contains(QLatin1Char('\n'))) {
        button->setAccessibleName(QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')));
        button->setProperty(kOwnName, true);
    } else if (button->property(kOwnName).toBool()) {
        button->setAccessibleName(QString());
        button->setProperty(kOwnName, false);
    }
}

void fitCaption(QAbstractButton *button)
{
    if (auto *push = qobject_cast<QPushButton *>(button)) {
        fitCaption(push);
        return;
    }
    // Option buttons and check boxes: the indicator and its spacing come first.
    const bool radio = qobject_cast<QRadioButton *>(button) != nullptr;
    const QStyle *style = button->style();
    const int indicator =
        style->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth, nullptr, button)
        + style->pixelMetric(radio ? QStyle::PM_RadioButtonLabelSpacing : QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
    shrinkToFit(button, button->text(), button->width() - indicator);
}

void fitButtonCaptions(QWidget *root)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        fitCaption(button);
}

int labelCaptionRoom(const QLabel *label)
{
    const QRect own = label->geometry();
    int right = own.right() + 1;
    const QWidget *parent = label->parentWidget();
    if (!parent)
        return own.width();
    right = std::min(right, parent->width());
    const QObjectList &siblings = parent->children();
    const qsizetype at = siblings.indexOf(const_cast<QLabel *>(label));
    for (qsizetype i = at + 1; i < siblings.size(); ++i) {
        const auto *other = qobject_cast<const QWidget *>(siblings.at(i));
        if (!other || other->isWindow() || other->isHidden())
            continue;
        // Only what covers the line the caption is drawn on counts.
        const QRect r = other->geometry();
        const int line = own.center().y();
        if (r.top() <= line && line <= r.bottom() && r.left() > own.left() && r.left() <= own.right())
            right = std::min(right, r.left());
    }
    return std::max(0, right - own.left());
}

void fitLabelCaption(QLabel *label)
{
    shrinkToFit(label, label->text(), labelCaptionRoom(label));
}

} // namespace qm
