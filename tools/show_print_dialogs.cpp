// Development tool, not a test: shows the print confirmation dialog
// ("confirm") or the save or open dialog ("save", "open") to look at them.

#include "listing/document_file_commands.h"
#include "listing/frmPrintConfirm.h"
#include "platform/qt_document_dialogs.h"
#include "shell/display.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qm::setDisplayClass(qm::DisplayClass::Screen800);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("confirm");
    if (what == QLatin1String("confirm")) {
        qm::frmPrintConfirm::showModal({}, nullptr);
        return 0;
    }
    qm::QtDocumentDialogs dialogs;
    if (what == QLatin1String("save"))
        dialogs.showSave({qm::fileText::saveFilter(), qm::fileText::kSaveFilterIndex,
                          QDir::current().filePath(QStringLiteral("list.rtf")), 6});
    else
        dialogs.showOpen({qm::fileText::openFilter(), 1, QString(), 0});
    return 0;
}
