#pragma once
// Qt's own texts (the standard buttons of message boxes, Qt's own dialogs)
// in the program's language, from the translations that Qt
// installs beside itself.

#include "resources/strings.h"

#include <QString>

class QCoreApplication;

namespace qm {

// The catalogue name Qt uses for the language: "de", "es", "sv", and for
// Portuguese the region of the locale ("pt_PT", otherwise "pt_BR", the
// only other one Qt translates). Empty for English, which needs none.
QString qtCatalogueLocale(Language language, const QString &locale);

// Installs Qt's catalogue for the language on the application; false when
// there is none to install (English, or Qt's translations are missing, in
// which case Qt keeps its English texts).
bool installQtTranslations(QCoreApplication &app, Language language, const QString &locale);

} // namespace qm
