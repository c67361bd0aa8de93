// Qt's own dialogs and menus as the program shows them (Open, Save, Printer
// Setup, its page setup, the font dialog, the message boxes, the context
// menus of a field and of the document), in every language: no text of Qt's
// that is shown stays in English.
//
// Qt asks its translators for every text it shows, by its English source.
// A translator installed first is asked last, when no catalogue had the
// text: what it hears is the list of Qt's English texts left untranslated.
// In English it hears every source, which is the list to compare with.

#include "common/languages.h"
#include "common/portuguese_forms.h"
#include "common/when_modal.h"
#include "listing/document_file_commands.h"
#include "platform/qt_document_dialogs.h"
#include "platform/qt_font_dialog.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_printer.h"
#include "platform/qt_translations.h"
#include "resources/strings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <functional>

using qm::Language;
using qm::test::whenModal;

namespace {

// Without mnemonics and the blanks at the ends: "&Look in:" reads "Look in:".
QString plain(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

class UnansweredTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    QString translate(const char *context, const char *sourceText, const char * = nullptr, int = -1) const override
    {
        Q_UNUSED(context);
        const QString source = plain(QString::fromUtf8(sourceText));
        if (!source.isEmpty())
            m_sources.insert(source);
        return {};
    }
    bool isEmpty() const override { return false; }

    // Whether text is one of the sources heard, "%1" standing for anything.
    bool heard(const QString &text) const
    {
        if (m_sources.contains(text))
            return true;
        for (const QString &source : m_sources) {
            if (!source.contains(QLatin1Char('%')))
                continue;
            QString pattern = QRegularExpression::escape(source);
            pattern.replace(QRegularExpression(QStringLiteral("%\\d")), QStringLiteral(".*"));
            if (QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                   QRegularExpression::DotMatchesEverythingOption)
                    .match(text)
                    .hasMatch())
                return true;
        }
        return false;
    }

private:
    mutable QSet<QString> m_sources;
};

// What a window shows and says: its title, captions, entries of lists and
// boxes, column heads, tips, and the names a screen reader reads.
void collect(const QWidget *window, QStringList &out, bool withLists = true)
{
    QList<const QWidget *> widgets{window};
    for (const QWidget *w : window->findChildren<QWidget *>())
        widgets << w;
    for (const QWidget *w : widgets) {
        if (w != window && !w->isVisibleTo(window))
            continue;
        if (w->isWindow())
            out << w->windowTitle();
        out << w->toolTip() << w->accessibleName() << w->accessibleDescription();
        if (const auto *label = qobject_cast<const QLabel *>(w))
            out << (Qt::mightBeRichText(label->text()) ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                       : label->text());
        if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            out << button->text();
        if (const auto *frame = qobject_cast<const QGroupBox *>(w))
            out << frame->title();
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            out << edit->placeholderText();
        if (const auto *spin = qobject_cast<const QSpinBox *>(w))
            out << spin->suffix() << spin->prefix() << spin->specialValueText();
        if (const auto *spin = qobject_cast<const QDoubleSpinBox *>(w))
            out << spin->suffix() << spin->prefix() << spin->specialValueText();
        if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
            for (int i = 0; i < combo->count(); ++i)
                out << combo->itemText(i);
        }
        if (const auto *tabs = qobject_cast<const QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                out << tabs->tabText(i);
        }
        if (const auto *header = qobject_cast<const QHeaderView *>(w)) {
            if (header->model()) {
                for (int i = 0; i < header->count(); ++i)
                    out << header->model()->headerData(i, header->orientation()).toString();
            }
        }
        const auto *view = withLists ? qobject_cast<const QAbstractItemView *>(w) : nullptr;
        if (view) {
            // The entries shown, the sidebar's places and the type column among them.
            const QAbstractItemModel *model = view->model();
            if (model && !qobject_cast<const QComboBox *>(w->parentWidget())) {
                const QModelIndex root = view->rootIndex();
                for (int row = 0; row < std::min(model->rowCount(root), 50); ++row) {
                    for (int column = 0; column < model->columnCount(root); ++column)
                        out << model->index(row, column, root).data().toString();
                }
            }
        }
    }
}

void collect(const QMenu *menu, QStringList &out)
{
    out << menu->title();
    for (const QAction *action : menu->actions()) {
        // "&Undo\tCtrl+Z": the caption, and the names of the keys.
        const QStringList parts = action->text().split(QLatin1Char('\t'));
        out << parts.first() << action->toolTip();
        if (parts.size() > 1)
            out << parts.at(1).split(QLatin1Char('+'));
        if (action->menu())
            collect(action->menu(), out);
    }
}

// The context menu a view opens on request, looked at and closed.
void lookAtPopUp(std::function<void()> open, QStringList &out)
{
    QTimer::singleShot(0, [&out] {
        QMenu *menu = nullptr;
        (void)QTest::qWaitFor([&] {
            menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            return menu != nullptr;
        }, 5000);
        if (!menu)
            return;
        collect(menu, out);
        menu->close();
    });
    open();
}

enum class Shown { Open, Save, PrinterSetup, PageSetup, Font, MessageBoxes, ContextMenus };

QStringList showOpen(const QString &directory)
{
    QStringList out;
    whenModal("QFileDialog", [&](QWidget *window) {
        collect(window, out);
        // The detail view's column heads, and the type column's entries.
        if (auto *detail = window->findChild<QToolButton *>(QStringLiteral("detailModeButton")))
            detail->click();
        QTest::qWait(300);
        collect(window, out);
        if (auto *list = window->findChild<QAbstractItemView *>(QStringLiteral("treeView"))) {
            lookAtPopUp([list] {
                emit list->customContextMenuRequested(list->viewport()->rect().center());
            }, out);
        }
    });
    qm::QtDocumentDialogs dialogs;
    dialogs.showOpen({qm::fileText::openFilter(), 1, directory + QStringLiteral("/list.txt"), 0});
    return out;
}

QStringList showSave(const QString &directory)
{
    QStringList out;
    whenModal("QFileDialog", [&](QWidget *window) {
        collect(window, out);
        // Saving over a file that is there asks first.
        auto *name = window->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (name) {
            name->setText(QStringLiteral("list.txt"));
            whenModal("QMessageBox", [&](QWidget *box) { collect(box, out); });
            QMetaObject::invokeMethod(window, "accept", Qt::DirectConnection);
        }
        // A new folder takes Qt's name for one.
        if (auto *newFolder = window->findChild<QToolButton *>(QStringLiteral("newFolderButton"))) {
            newFolder->click();
            QTest::qWait(300);
            collect(window, out);
        }
    });
    qm::QtDocumentDialogs dialogs;
    dialogs.showSave({qm::fileText::saveFilter(), qm::fileText::kSaveFilterIndex,
                      directory + QStringLiteral("/list.rtf"), qm::DocumentFileDialogs::kOverwritePrompt
                                                                   | qm::DocumentFileDialogs::kHideReadOnly});
    return out;
}

// Printer Setup with its options shown and the PDF file chosen as the
// printer; with pageSetup, its Properties (the page's paper, orientation,
// margins) instead.
QStringList showPrinterSetup(const QString &directory, bool pageSetup)
{
    QStringList out;
    whenModal("QPrintDialog", [&](QWidget *window) {
        if (auto *printers = window->findChild<QComboBox *>(QStringLiteral("printers"))) {
            // The last entry is the PDF file.
            printers->setCurrentIndex(printers->count() - 1);
        }
        // "Options >>", the one button of its role, shows the rest.
        for (const QDialogButtonBox *box : window->findChildren<QDialogButtonBox *>()) {
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::ResetRole)
                    button->click();
            }
        }
        QTest::qWait(50);
        if (!pageSetup) {
            collect(window, out);
            if (auto *browse = window->findChild<QToolButton *>(QStringLiteral("fileBrowser"))) {
                whenModal("QFileDialog", [&](QWidget *chooser) { collect(chooser, out); });
                browse->click();
            }
            return;
        }
        if (auto *properties = window->findChild<QPushButton *>(QStringLiteral("properties"))) {
            whenModal("QPrintPropertiesDialog", [&](QWidget *dialog) {
                for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>()) {
                    for (int i = 0; i < tabs->count(); ++i) {
                        tabs->setCurrentIndex(i);
                        collect(dialog, out);
                    }
                }
                collect(dialog, out);
            });
            properties->click();
        }
    });
    qm::QtPrinterDevice device;
    device.setPdfOutput(directory + QStringLiteral("/out.pdf"));
    qm::QtPrinterSetup setup(device);
    setup.showPrinter(qm::PrinterDialogForm::Setup);
    return out;
}

QStringList showFont()
{
    QStringList out;
    // Its lists hold the fonts' own names and styles ("Bold", "Italic", as
    // each font file names them): the font's words, not Qt's.
    whenModal("QFontDialog", [&](QWidget *window) { collect(window, out, false); });
    qm::QtFontDialog dialog;
    qm::FontDialogState state;
    state.name = QStringLiteral("Liberation Sans");
    state.size = 10;
    dialog.choose(state, qm::FontDialogPort::Options{});
    return out;
}

QStringList showMessageBoxes()
{
    QStringList out;
    qm::QtMessageBoxes boxes;
    for (const qm::MsgButtons buttons : {qm::MsgButtons::Ok, qm::MsgButtons::OkCancel, qm::MsgButtons::YesNo}) {
        whenModal("QMessageBox", [&](QWidget *box) { collect(box, out); });
        boxes.show(QStringLiteral("x"), buttons, qm::MsgIcon::Question, QStringLiteral("t"));
    }
    return out;
}

QStringList showContextMenus()
{
    QStringList out;
    QLineEdit field(QStringLiteral("name"));
    std::unique_ptr<QMenu> fieldMenu(field.createStandardContextMenu());
    collect(fieldMenu.get(), out);
    QPlainTextEdit document(QStringLiteral("text"));
    std::unique_ptr<QMenu> documentMenu(document.createStandardContextMenu());
    collect(documentMenu.get(), out);
    QSpinBox spin;
    spin.show();
    lookAtPopUp([&spin] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), spin.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&spin, &event);
    }, out);
    return out;
}

QStringList show(Shown what, const QString &directory)
{
    switch (what) {
    case Shown::Open: return showOpen(directory);
    case Shown::Save: return showSave(directory);
    case Shown::PrinterSetup: return showPrinterSetup(directory, false);
    case Shown::PageSetup: return showPrinterSetup(directory, true);
    case Shown::Font: return showFont();
    case Shown::MessageBoxes: return showMessageBoxes();
    case Shown::ContextMenus: return showContextMenus();
    }
    return {};
}

struct ShownCase
{
    const char *name;
    Shown what;
    // Texts that the English run must show, so that a dialog that came
    // up empty or not at all cannot pass.
    QStringList landmarks;
};

const ShownCase kShown[] = {
    {"Open", Shown::Open, {"Look in:", "File name:", "Detail View", "Date Modified", "Show hidden files"}},
    {"Save", Shown::Save, {"Create New Folder", "New Folder", "Save", "Yes", "No"}},
    {"Printer Setup", Shown::PrinterSetup, {"Properties", "Output file:", "Copies:", "Print to File (PDF)", "Options <<"}},
    {"Page setup", Shown::PageSetup, {"Orientation", "Portrait", "Margins", "Custom"}},
    {"Font", Shown::Font, {"Font style", "Effects", "Underline", "Sample", "Writing System"}},
    {"Message boxes", Shown::MessageBoxes, {"OK", "Cancel", "Yes", "No"}},
    {"Context menus", Shown::ContextMenus, {"Undo", "Paste", "Select All", "Step up"}},
};

// The locales of every text set: the three Spanish ids share one, the two
// Portuguese another.
struct LocaleCase
{
    const char *locale;
    Language language;
};

const LocaleCase kLocales[] = {{"de_DE.UTF-8", Language::German},  {"es_ES.UTF-8", Language::Spanish},
                               {"es_AR.UTF-8", Language::Spanish}, {"pt_BR.UTF-8", Language::Portuguese},
                               {"pt_PT.UTF-8", Language::Portuguese}, {"sv_SE.UTF-8", Language::Swedish}};

} // namespace

class TestQtDialogTexts : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void englishShowsTheLandmarks_data();
    void englishShowsTheLandmarks();
    void noQtTextStaysEnglish_data();
    void noQtTextStaysEnglish();
    void cleanup();

private:
    QStringList showIn(Language language, const QString &locale, Shown what, UnansweredTexts **heard);
    QTemporaryDir m_dir;
};

void TestQtDialogTexts::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (const char *name : {"list.txt", "notes.rtf"}) {
        QFile file(m_dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x\n");
    }
    QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("letters")));
}

QStringList TestQtDialogTexts::showIn(Language language, const QString &locale, Shown what, UnansweredTexts **heard)
{
    qm::setProgramLanguage(language);
    auto *unanswered = new UnansweredTexts(qApp);
    QCoreApplication::installTranslator(unanswered);
    qm::installQtTranslations(*qApp, language, locale);
    QStringList shown;
    for (const QString &text : show(what, m_dir.path())) {
        const QString p = plain(text);
        if (!p.isEmpty() && !shown.contains(p))
            shown << p;
    }
    *heard = unanswered;
    return shown;
}

void TestQtDialogTexts::englishShowsTheLandmarks_data()
{
    QTest::addColumn<int>("shown");
    for (const ShownCase &c : kShown)
        QTest::newRow(c.name) << int(&c - kShown);
}

void TestQtDialogTexts::englishShowsTheLandmarks()
{
    QFETCH(int, shown);
    const ShownCase &c = kShown[shown];
    UnansweredTexts *heard = nullptr;
    const QStringList texts = showIn(Language::English, QStringLiteral("C"), c.what, &heard);
    for (const QString &landmark : c.landmarks) {
        QVERIFY2(texts.contains(landmark), qPrintable(QStringLiteral("no \"%1\" in: %2").arg(landmark, texts.join(u'|'))));
        QVERIFY2(heard->heard(landmark), qPrintable(landmark));
    }
}

void TestQtDialogTexts::noQtTextStaysEnglish_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<Language>("language");
    for (const ShownCase &c : kShown) {
        for (const LocaleCase &l : kLocales)
            QTest::addRow("%s %s", c.name, l.locale) << int(&c - kShown) << QString::fromLatin1(l.locale) << l.language;
    }
}

void TestQtDialogTexts::noQtTextStaysEnglish()
{
    QFETCH(int, shown);
    QFETCH(QString, locale);
    QFETCH(Language, language);
    UnansweredTexts *heard = nullptr;
    const QStringList texts = showIn(language, locale, kShown[shown].what, &heard);
    QVERIFY(!texts.isEmpty());
    QStringList english;
    for (const QString &text : texts) {
        if (heard->heard(text))
            english << text;
    }
    QVERIFY2(english.isEmpty(), qPrintable(QStringLiteral("left in English: \"%1\"").arg(english.join(QStringLiteral("\", \"")))));
    // Qt's Portuguese is the program's one, Brazilian, in Portugal too.
    if (language == Language::Portuguese) {
        for (const QString &text : texts)
            QVERIFY2(qm::test::europeanPortugueseIn(text).isEmpty(), qPrintable(text));
    }
}

void TestQtDialogTexts::cleanup()
{
    for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    qm::setProgramLanguage(Language::English);
    // The new folder of the save dialog goes, whatever its name.
    for (const QFileInfo &entry : QDir(m_dir.path()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() != QLatin1String("letters"))
            QDir(entry.filePath()).removeRecursively();
    }
}

QTEST_MAIN(TestQtDialogTexts)
#include "tst_qt_dialog_texts.moc"
