// Development tool, not a test: shows the list window maximized with the
// display class the splash would choose for this screen, to look at it.
// Usage: show_list_window [directory to browse] [names to add...]

#include "listing/aber.h"
#include "listing/rich_text_box.h"
#include "common/preview_display.h"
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
    qm::test::useThisScreensDisplayClass();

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
