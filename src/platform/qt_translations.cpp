#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace qm {

namespace {

// Debian's Qt 6 has no module catalogue for Swedish, only the older single
// one, which lacks the standard buttons' context. These are its texts.
class SwedishStandardButtons : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char * = nullptr,
                      int = -1) const override
    {
        if (qstrcmp(context, "QPlatformTheme") != 0)
            return {};
        static const QHash<QByteArray, QString> texts = {
            {"OK", QStringLiteral("OK")},
            {"Save", QStringLiteral("Spara")},
            {"Save All", QStringLiteral("Spara alla")},
            {"Open", QStringLiteral("Öppna")},
            {"&Yes", QStringLiteral("&Ja")},
            {"Yes to &All", QStringLiteral("Ja till &alla")},
            {"&No", QStringLiteral("&Nej")},
            {"N&o to All", QStringLiteral("N&ej till alla")},
            {"Abort", QStringLiteral("Avbryt")},
            {"Retry", QStringLiteral("Försök igen")},
            {"Ignore", QStringLiteral("Ignorera")},
            {"Close", QStringLiteral("Stäng")},
            {"Cancel", QStringLiteral("Avbryt")},
            {"Discard", QStringLiteral("Förkasta")},
            {"Help", QStringLiteral("Hjälp")},
            {"Apply", QStringLiteral("Verkställ")},
            {"Reset", QStringLiteral("Återställ")},
            {"Restore Defaults", QStringLiteral("Återställ standardvärden")},
        };
        return texts.value(QByteArray(sourceText));
    }

    bool isEmpty() const override { return false; }
};

// Loads the catalogue and installs it; Qt asks the last installed first.
bool installCatalogue(QCoreApplication &app, const QString &name)
{
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *translator = new QTranslator(&app);
    // "qt_xx" is a small catalogue that pulls in the module catalogues
    // (qtbase_xx and the rest); where a language has only the older single
    // catalogue, the same name holds it all.
    for (const QString &catalogue : {QStringLiteral("qt_"), QStringLiteral("qtbase_")}) {
        if (translator->load(catalogue + name, dir) && QCoreApplication::installTranslator(translator))
            return true;
    }
    delete translator;
    return false;
}

} // namespace

QString qtCatalogueLocale(Language language, const QString &locale)
{
    switch (language) {
    case Language::German: return QStringLiteral("de");
    case Language::Spanish: return QStringLiteral("es");
    case Language::Swedish: return QStringLiteral("sv");
    case Language::Portuguese:
        return locale.startsWith(QLatin1String("pt_PT"), Qt::CaseInsensitive) ? QStringLiteral("pt_PT")
                                                                               : QStringLiteral("pt_BR");
    case Language::English: break;
    }
    return {};
}

bool installQtTranslations(QCoreApplication &app, Language language, const QString &locale)
{
    const QString name = qtCatalogueLocale(language, locale);
    if (name.isEmpty())
        return false;
    bool installed = false;
    // Beneath the chosen catalogue, what fills its gaps: the Brazilian
    // module catalogues under the older European Portuguese one, the
    // standard buttons under the older Swedish one.
    if (name == QLatin1String("pt_PT"))
        installed = installCatalogue(app, QStringLiteral("pt_BR"));
    if (language == Language::Swedish)
        installed = QCoreApplication::installTranslator(new SwedishStandardButtons(&app));
    return installCatalogue(app, name) || installed;
}

} // namespace qm
