#include "shell/apply_layout.h"
#include "shell/display.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace qm {

double screenTwipsPerPixelX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchX() : 96.0);
}

double screenTwipsPerPixelY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return twipsPerPixel(screen ? screen->logicalDotsPerInchY() : 96.0);
}

int twipsToPixelsX(int twips) { return static_cast<int>(std::lround(twips / screenTwipsPerPixelX())); }
int twipsToPixelsY(int twips) { return static_cast<int>(std::lround(twips / screenTwipsPerPixelY())); }

QStringList applyLayout(QWidget *root, const LayoutTable &table, const QString &displayClass)
{
    QStringList missing;
    for (const ControlLayout &control : table) {
        QWidget *w = root->objectName() == control.name
                         ? root
                         : root->findChild<QWidget *>(control.name);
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

void fitCaption(QPushButton *button)
{
    QFont font = button->font();
    const int room = button->width() - 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(button->text()) > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    if (font != button->font())
        button->setFont(font);
}

void fitButtonCaptions(QWidget *root)
{
    for (QPushButton *button : root->findChildren<QPushButton *>())
        fitCaption(button);
}

} // namespace qm
