// Development tool, not a test: shows the list window maximized with the
// display class the splash would choose for this screen, to look at it.
// Usage: show_list_window [directory to browse] [names to add...]
//        show_list_window directory --picture name   (picture view's preview)
//        show_list_window directory --radical-select  (Radical Select over it)
//        show_list_window directory --print-preview [LINES [PERCENT]]
//            (the print preview of a list of LINES names, 300 unless told,
//            at the whole page or at PERCENT)

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "common/wmf_player_path.h"
#include "document/rich_text_box.h"
#include "listing/aber.h"
#include "listing/frmPrintPreview.h"
#include "platform/platform_services.h"
#include "preview_display.h"
#include "radical_select/frmsearch.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/screen_rules.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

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
    if (argc >= 3 && QByteArray(argv[2]) == "--print-preview") {
        const int lines = argc > 3 ? QByteArray(argv[3]).toInt() : 300;
        QStringList names;
        for (int i = 1; i <= lines; ++i)
            names << QDir::current().filePath(QStringLiteral("IMG_%1.JPG").arg(i, 5, 10, QLatin1Char('0')));
        w->RichTextBox2->setSelText(names.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        const int percent = argc > 4 ? QByteArray(argv[4]).toInt() : 0;
        if (percent > 0) {
            // The zoom chosen in the preview once it is up.
            QTimer::singleShot(500, w, [percent] {
                auto *preview = qobject_cast<qm::frmPrintPreview *>(QApplication::activeModalWidget());
                const int index = preview ? preview->ZoomBox->findData(percent) : -1;
                if (index >= 0) {
                    preview->ZoomBox->setCurrentIndex(index);
                    emit preview->ZoomBox->activated(index);
                }
            });
        }
        QTimer::singleShot(0, w, [w] { w->mnuPrintPreview->trigger(); });
        return app.exec();
    }
    if (argc == 3 && QByteArray(argv[2]) == "--radical-select") {
        // Opened modally from the event loop, as its menu entry opens it.
        QTimer::singleShot(0, w, [w] { w->radi->trigger(); });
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
