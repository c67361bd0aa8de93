#include "platform/qt_translations.h"

#include "resources/qt_texts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace qm {

namespace {

// Loads Qt's catalogue for the name and installs it; Qt asks the last
// installed first.
bool installQtCatalogue(QCoreApplication &app, const QString &name)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&app);
    // "qt_xx" is a small catalogue that pulls in the module catalogues
    // (qtbase_xx and the rest); where a language has only the older single
    // catalogue (Swedish), the same name holds it all.
    for (const QString &catalogue : {QStringLiteral("qt_"), QStringLiteral("qtbase_")}) {
        if (translator->load(catalogue + name, dir) && QCoreApplication::installTranslator(translator))
            return true;
    }
    delete translator;
    return false;
}

// Ours, over Qt's: what its catalogue lacks for the texts the program shows.
bool installOwnTexts(QCoreApplication &app, const QString &name)
{
    const QString file = qtTextsFile(name);
    if (file.isEmpty())
        return false;
    auto *translator = new QTranslator(&app);
    if (translator->load(file) && QCoreApplication::installTranslator(translator))
        return true;
    delete translator;
    return false;
}

} // namespace

QString qtCatalogueLocale(Language language, const QString &locale)
{
    // One Portuguese text set serves Brazil and Portugal, in the Brazilian
    // form; Qt's dialogs speak it too, whatever the region.
    Q_UNUSED(locale);
    switch (language) {
    case Language::German: return QStringLiteral("de");
    case Language::Spanish: return QStringLiteral("es");
    case Language::Swedish: return QStringLiteral("sv");
    case Language::Portuguese: return QStringLiteral("pt_BR");
    case Language::English: break;
    }
    return {};
}

bool installQtTranslations(QCoreApplication &app, Language language, const QString &locale)
{
    const QString name = qtCatalogueLocale(language, locale);
    if (name.isEmpty())
        return false;
    const bool qts = installQtCatalogue(app, name);
    const bool ours = installOwnTexts(app, name);
    return qts || ours;
}

} // namespace qm
