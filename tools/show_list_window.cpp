// Development tool, not a test: shows the list window maximized with the
// display class the splash would choose for this screen, to look at it.
// Usage: show_list_window [directory to browse] [names to add...]
//        show_list_window directory --picture name   (picture view's preview)

#include "listing/aber.h"
#include "document/rich_text_box.h"
#include "preview_display.h"
#include "common/wmf_player_path.h"
#include "platform/platform_services.h"
#include "radical_select/frmsearch.h"
#include "shell/apply_layout.h"
#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "shell/display.h"
#include "shell/screen_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QDir>
#include <QScreen>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qm::test::useThisScreensDisplayClass();

    // The build tree's WMF player, two folders up from this tool.
    qm::PlatformServices platform(qEnvironmentVariableIsSet("QM_BINARY_DIR")
                                      ? qm::test::wmfPlayerPath()
                                      : QDir(QCoreApplication::applicationDirPath())
                                            .filePath(QStringLiteral("../../quillmark-wmf-player")));
    qm::FrmsearchOpener radicalSelect(platform.radicalSelect());
    const qm::ListWindowServices services = platform.listWindow(radicalSelect);

    if (argc > 1)
        QDir::setCurrent(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    qm::aber *w = qm::aber::showNew(services);
    if (argc == 4 && QByteArray(argv[2]) == "--picture") {
        w->Check1->click();
        const int row = int(w->File1->names().indexOf(QString::fromLocal8Bit(argv[3])));
        if (row < 0)
            return 1;
        const QModelIndex index = w->File1->model()->index(row, 0);
        w->File1->setCurrentIndex(index);
        emit w->File1->clicked(index);
        return app.exec();
    }
    for (int i = 2; i < argc; ++i) {
        const int row = int(w->File1->names().indexOf(QString::fromLocal8Bit(argv[i])));
        if (row >= 0)
            w->File1->setHighlighted(row, true);
    }
    if (argc > 2)
        w->Command1->click();
    return app.exec();
}
