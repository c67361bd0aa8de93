#include "shell/apply_layout.h"
#include "shell/display.h"

#include <QGuiApplication>
#include <QScreen>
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

} // namespace qm
