// Development tool, not a test: shows the rename window maximized with the
// display class the splash would choose for this screen, to look at it.
// Usage: show_rename_window [--preview NEW_NAME | --template TEMPLATE | --template-on TEMPLATE]
//                           [directory to browse] [names to select...]
// With --preview, NEW_NAME goes into ENTER NEW FILENAME and the preview of
// the new names opens beside the window; with --template, the name template
// window opens over it with TEMPLATE written in; with --template-on, the
// template decides the names and the preview opens.

#include "browser/browser_directory_tree.h"
#include "browser/browser_file_list.h"
#include "preview_display.h"
#include "platform/platform_services.h"
#include "renamer/frmMain.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "shell/screen_rules.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <optional>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qm::test::useThisScreensDisplayClass();

    QString previewName;
    std::optional<QString> nameTemplate;
    bool templateOn = false;
    if (argc > 2 && qstrcmp(argv[1], "--preview") == 0) {
        previewName = QString::fromLocal8Bit(argv[2]);
        argv += 2;
        argc -= 2;
    } else if (argc > 2 && (qstrcmp(argv[1], "--template") == 0 || qstrcmp(argv[1], "--template-on") == 0)) {
        templateOn = qstrcmp(argv[1], "--template-on") == 0;
        nameTemplate = QString::fromLocal8Bit(argv[2]);
        argv += 2;
        argc -= 2;
    }

    qm::PlatformServices platform;
    auto *w = new qm::frmMain(platform.renameWindow());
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
    if (!previewName.isEmpty()) {
        w->Text3->setText(previewName);
        QTimer::singleShot(300, w, [w] { w->showPreview(); });
    }
    if (nameTemplate) {
        qm::NameRecipe recipe;
        recipe.nameTemplate = *nameTemplate;
        const qm::RecipeCompilation compiled = qm::CompiledRecipe::compile(recipe);
        if (templateOn && compiled.recipe) {
            w->setNameTemplate(recipe, std::make_shared<const qm::CompiledRecipe>(*compiled.recipe));
            QTimer::singleShot(300, w, [w] { w->showPreview(); });
        } else {
            w->setNameTemplate(recipe, nullptr);
            QTimer::singleShot(300, w, [w] { w->showNameTemplate(); });
        }
    }
    return app.exec();
}
