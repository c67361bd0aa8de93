// Qt's standard buttons speak the program's language.

#include "platform/qt_translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTranslator>

using qm::Language;

class TestQtTranslations : public QObject
{
    Q_OBJECT

private slots:
    void catalogueLocale_data();
    void catalogueLocale();
    void standardButtonsInTheLanguage_data();
    void standardButtonsInTheLanguage();
    void cleanup();
};

void TestQtTranslations::catalogueLocale_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("catalogue");
    QTest::newRow("English needs none") << Language::English << QStringLiteral("en_GB.UTF-8") << QString();
    QTest::newRow("German") << Language::German << QStringLiteral("de_AT.UTF-8") << QStringLiteral("de");
    QTest::newRow("Spanish") << Language::Spanish << QStringLiteral("es_MX") << QStringLiteral("es");
    QTest::newRow("Swedish") << Language::Swedish << QStringLiteral("sv_SE.UTF-8") << QStringLiteral("sv");
    // One Portuguese for both regions, as the program's own texts.
    QTest::newRow("Portugal") << Language::Portuguese << QStringLiteral("pt_PT.UTF-8") << QStringLiteral("pt_BR");
    QTest::newRow("Brazil") << Language::Portuguese << QStringLiteral("pt_BR.UTF-8") << QStringLiteral("pt_BR");
    QTest::newRow("pt alone") << Language::Portuguese << QStringLiteral("pt") << QStringLiteral("pt_BR");
}

void TestQtTranslations::catalogueLocale()
{
    QFETCH(Language, language);
    QFETCH(QString, locale);
    QFETCH(QString, catalogue);
    QCOMPARE(qm::qtCatalogueLocale(language, locale), catalogue);
}

void TestQtTranslations::standardButtonsInTheLanguage_data()
{
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("German") << Language::German << QStringLiteral("de_DE.UTF-8") << QStringLiteral("Abbrechen");
    QTest::newRow("Spanish") << Language::Spanish << QStringLiteral("es_ES.UTF-8") << QStringLiteral("Cancelar");
    QTest::newRow("Brazil") << Language::Portuguese << QStringLiteral("pt_BR.UTF-8") << QStringLiteral("Cancelar");
    QTest::newRow("Swedish") << Language::Swedish << QStringLiteral("sv_SE.UTF-8") << QStringLiteral("Avbryt");
    QTest::newRow("Portugal") << Language::Portuguese << QStringLiteral("pt_PT.UTF-8") << QStringLiteral("Cancelar");
}

void TestQtTranslations::standardButtonsInTheLanguage()
{
    QFETCH(Language, language);
    QFETCH(QString, locale);
    QFETCH(QString, cancel);
    QVERIFY2(qm::installQtTranslations(*qApp, language, locale),
             "Qt's translations are missing (Debian qt6-translations-l10n)");
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), cancel);
}

void TestQtTranslations::cleanup()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

QTEST_MAIN(TestQtTranslations)
#include "tst_qt_translations.moc"
