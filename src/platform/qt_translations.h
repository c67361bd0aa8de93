#pragma once
// Qt's own texts (the standard buttons of message boxes, Qt's own dialogs)
// in the program's language, from the translations that Qt
// installs beside itself.

#include "resources/strings.h"

#include <QString>

class QCoreApplication;

namespace qm {

// The catalogue name Qt uses for the language: "de", "es", "sv", and
// "pt_BR" for Portuguese in every region (the program's Portuguese is
// Brazilian, and Qt's Brazilian catalogue is the complete one). Empty for
// English, which needs none.
QString qtCatalogueLocale(Language language, const QString &locale);

// Installs Qt's catalogue for the language on the application, and over it
// our own texts for what that catalogue leaves in English; false when there
// is nothing to install (English).
bool installQtTranslations(QCoreApplication &app, Language language, const QString &locale);

} // namespace qm
