// Development tool, not a test: shows the print confirmation dialog
// ("confirm"), the save or open dialog ("save", "open"), Printer Setup
// ("setup") or the print preview's page setup ("pagesetup") to look at them,
// in the locale's language as the program does.

#include "listing/document_file_commands.h"
#include "listing/frmPrintConfirm.h"
#include "platform/qt_document_dialogs.h"
#include "platform/qt_printer.h"
#include "platform/qt_translations.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QApplication>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    qm::installQtTranslations(app, qm::strings().language(), qm::localeNameFromEnvironment());
    qm::setDisplayClass(qm::DisplayClass::Screen800);
    const QString what = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("confirm");
    if (what == QLatin1String("confirm")) {
        qm::frmPrintConfirm::showModal({}, nullptr);
        return 0;
    }
    if (what == QLatin1String("setup")) {
        qm::QtPrinterDevice device;
        qm::QtPrinterSetup(device).showPrinter(qm::PrinterDialogForm::Setup);
        return 0;
    }
    if (what == QLatin1String("pagesetup")) {
        qm::QtPrinterDevice device;
        qm::PageMargins margins;
        qm::QtPrinterSetup(device).showPageSetup(margins);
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
