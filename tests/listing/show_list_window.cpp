// Development tool, not a test: shows the list window maximized with the
// display class the splash would choose for this screen, to look at it.
// Usage: show_list_window [directory to browse] [names to add...]

#include "listing/aber.h"
#include "listing/rich_text_box.h"
#include "platform/platform_services.h"
#include "shell/apply_layout.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "shell/display.h"
#include "shell/screen_rules.h"

#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QString resolution = qm::resolutionText(float(area.width() * qm::screenTwipsPerPixelX()),
                                                  float(area.height() * qm::screenTwipsPerPixelY()));
    qm::setDisplayClass(qm::displayClassForResolution(resolution));
    std::fprintf(stderr, "work area %dx%d px: display class %d\n", area.width(), area.height(),
                 static_cast<int>(qm::displayClass()));

    const qm::PlatformServices platform;
    const qm::AppServices services = platform.services();

    if (argc > 1)
        QDir::setCurrent(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    qm::aber *w = qm::aber::showNew(services);
    for (int i = 2; i < argc; ++i) {
        const int row = int(w->File1->names().indexOf(QString::fromLocal8Bit(argv[i])));
        if (row >= 0)
            w->File1->setHighlighted(row, true);
    }
    if (argc > 2)
        w->Command1->click();
    return app.exec();
}
