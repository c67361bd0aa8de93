#include "shell/window_placement.h"

#include "shell/display.h"
#include "shell/screen_twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace qm {

QSizeF screenSizeTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSizeF();
    const QSize px = screen->geometry().size();
    return QSizeF(px.width() * screenTwipsPerPixelX(), px.height() * screenTwipsPerPixelY());
}

QPoint placeCentred(QWidget *window, const QSize &windowTwips, int raiseTwips, int rightTwips)
{
    const QSizeF screen = screenSizeTwips();
    const int left = centredOrigin(screen.width(), windowTwips.width()) + rightTwips;
    const int top = centredOrigin(screen.height(), windowTwips.height()) - raiseTwips;
    window->move(twipsToPixelsX(left), twipsToPixelsY(top));
    return QPoint(left, top);
}

void setClientSizeTwips(QWidget *window, const QSize &windowTwips)
{
    window->setFixedSize(twipsToPixelsX(windowTwips.width()), twipsToPixelsY(windowTwips.height()));
}

} // namespace qm
