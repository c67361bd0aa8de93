// Development tool, not a test: shows the rename window maximized with the
// display class the splash would choose for this screen, to look at it.
// Usage: show_rename_window [directory to browse] [names to select...]


#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/preview_display.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/screen_rules.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qm::test::useThisScreensDisplayClass();

    const qm::PlatformServices platform;
    auto *w = new qm::frmMain(platform.services());
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (argc > 1)
        w->Dir1->setPath(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    // Highlight and select the named files so the selection list shows something.
    for (int i = 2; i < argc; ++i) {
        const int row = int(w->File1->names().indexOf(QString::fromLocal8Bit(argv[i])));
        if (row >= 0)
            w->File1->setHighlighted(row, true);
    }
    if (argc > 2)
        w->SelectFiles();
    w->showMaximized();
    return app.exec();
}
