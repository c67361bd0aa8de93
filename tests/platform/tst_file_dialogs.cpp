// The file dialogs (Open, Save, Printer Setup's output file and its
// completer) list a directory without opening a single file in it: a pipe or
// a file that blocks on read must not freeze the program.

#include "common/when_modal.h"
#include "platform/name_only_icon_provider.h"
#include "platform/qt_document_dialogs.h"
#include "platform/qt_printer.h"
#include "resources/string_ids.h"
#include "resources/strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qm;
using qm::test::whenModal;

class TestFileDialogs : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void documentDialogsOpenNoFile_data();
    void documentDialogsOpenNoFile();
    void printerSetupOutputFile();
    void nameOnlyTypes_data();
    void nameOnlyTypes();
    void exportDialogEndsTheNameAsItsType_data();
    void exportDialogEndsTheNameAsItsType();

private:
    // Entries of the directory that someone opened since the watch began.
    QStringList openedEntries();
    QTemporaryDir *m_dir = nullptr;
    int m_watch = -1;
};

namespace {

// Waits until the model has listed the directory and gathered what it shows.
bool listed(QFileSystemModel *model, const QString &directory, int entries)
{
    const QModelIndex parent = model->index(directory);
    const bool all = QTest::qWaitFor([&] {
        if (model->canFetchMore(parent))
            model->fetchMore(parent);
        return model->rowCount(parent) >= entries;
    }, 10000);
    if (!all)
        return false;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        model->data(model->index(row, 0, parent), Qt::DecorationRole);
        model->data(model->index(row, 2, parent), Qt::DisplayRole);  // the type column
    }
    QTest::qWait(300);  // let the gatherer thread catch up
    return true;
}

} // namespace

void TestFileDialogs::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(mkfifo(QFile::encodeName(m_dir->filePath(QStringLiteral("pipe"))).constData(), 0600) == 0);
    // A name that says nothing of its type: Qt's own provider reads it.
    for (const char *name : {"notes", "report.rtf", "list.txt"}) {
        QFile file(m_dir->filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 hello}\n");
    }
    m_watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(m_watch >= 0);
    QVERIFY(inotify_add_watch(m_watch, QFile::encodeName(m_dir->path()).constData(), IN_OPEN | IN_ACCESS) >= 0);
}

void TestFileDialogs::cleanup()
{
    if (m_watch >= 0)
        ::close(m_watch);
    m_watch = -1;
    // A pipe that someone opened for reading waits for a writer: release it.
    const int writer = ::open(QFile::encodeName(m_dir->filePath(QStringLiteral("pipe"))).constData(),
                              O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        ::close(writer);
    delete m_dir;
    m_dir = nullptr;
}

QStringList TestFileDialogs::openedEntries()
{
    QStringList names;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(m_watch, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(buffer + at);
            // The directory itself is opened to be listed; its entries must not be.
            if (event->len > 0 && !names.contains(QString::fromUtf8(event->name)))
                names << QString::fromUtf8(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    return names;
}

void TestFileDialogs::documentDialogsOpenNoFile_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("named");  // a proposed name in the directory, or none
    QTest::newRow("Open") << false << true;
    QTest::newRow("Save") << true << true;
    // Without a name the dialog opens in the current directory.
    QTest::newRow("Open in the current directory") << false << false;
    QTest::newRow("Save in the current directory") << true << false;
}

void TestFileDialogs::documentDialogsOpenNoFile()
{
    QFETCH(bool, save);
    QFETCH(bool, named);
    QtDocumentDialogs dialogs;
    const QString directory = m_dir->path();
    const QString before = QDir::currentPath();
    QDir::setCurrent(directory);
    bool checked = false;
    whenModal("QFileDialog", [&](QWidget *window) {
        auto *dialog = qobject_cast<QFileDialog *>(window);
        QCOMPARE(dialog->directory().absolutePath(), QDir(directory).absolutePath());
        auto *model = dialog->findChild<QFileSystemModel *>();
        QVERIFY(model);
        // The pipe is gathered with the rest, though Qt shows no pipes.
        QVERIFY2(listed(model, directory, 3), "the dialog did not list the directory");
        // Typing the directory into the name field lists it in the completer.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        name->clear();
        QTest::keyClicks(name, directory + QLatin1Char('/'));
        QTest::qWait(300);
        checked = true;
    });
    const FileDialogRequest request{QStringLiteral("Text (*.txt)|*.txt|All files (*.*)|*.*"), 2,
                                    named ? m_dir->filePath(QStringLiteral("list.txt")) : QString(),
                                    DocumentFileDialogs::kHideReadOnly};
    if (save)
        QVERIFY(!dialogs.showSave(request).has_value());
    else
        QVERIFY(dialogs.showOpen(request).fileName.isEmpty());
    QDir::setCurrent(before);
    QVERIFY(checked);
    QCOMPARE(openedEntries(), QStringList());
}

void TestFileDialogs::printerSetupOutputFile()
{
    QtPrinterDevice device;
    device.setPdfOutput(m_dir->filePath(QStringLiteral("out.pdf")));
    QtPrinterSetup setup(device);
    const QString directory = m_dir->path();
    bool browsed = false;
    bool checked = false;
    whenModal("QPrintDialog", [&](QWidget *window) {
        // It sets up the printer; it prints nothing: its button says OK.
        bool confirm = false;
        for (QDialogButtonBox *box : window->findChildren<QDialogButtonBox *>()) {
            for (QAbstractButton *button : box->buttons()) {
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    QCOMPARE(button->text().remove(QLatin1Char('&')), QStringLiteral("OK"));
                    confirm = true;
                }
            }
        }
        QVERIFY(confirm);

        auto *fileName = window->findChild<QLineEdit *>(QStringLiteral("filename"));
        QVERIFY(fileName);
        QVERIFY(fileName->completer());
        auto *completerModel = qobject_cast<QFileSystemModel *>(fileName->completer()->model());
        QVERIFY(completerModel);
        fileName->setFocus();
        fileName->clear();
        QTest::keyClicks(fileName, directory + QLatin1Char('/'));
        QVERIFY(listed(completerModel, directory, 3));

        whenModal("QFileDialog", [&](QWidget *chooser) {
            auto *dialog = qobject_cast<QFileDialog *>(chooser);
            QVERIFY(listed(dialog->findChild<QFileSystemModel *>(), directory, 3));
            browsed = true;
        });
        auto *browse = window->findChild<QToolButton *>(QStringLiteral("fileBrowser"));
        QVERIFY(browse && browse->isEnabled());
        browse->click();
        checked = true;
    });
    setup.showPrinter(PrinterDialogForm::Setup);
    QVERIFY(checked);
    QVERIFY(browsed);
    QCOMPARE(openedEntries(), QStringList());
}

void TestFileDialogs::nameOnlyTypes_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("type");
    QTest::newRow("pipe") << "pipe" << "Unknown";
    QTest::newRow("by extension") << "list.txt" << "plain text document";
    // Qt's provider would read it and find RTF; by its name it is unknown.
    QTest::newRow("no extension") << "notes" << "unknown";
    QTest::newRow("directory") << "." << "Folder";
}

void TestFileDialogs::nameOnlyTypes()
{
    QFETCH(QString, entry);
    QFETCH(QString, type);
    const QFileInfo info(m_dir->filePath(entry));
    const NameOnlyIconProvider &provider = *NameOnlyIconProvider::instance();
    QCOMPARE(provider.type(info), type);
    QVERIFY(!provider.icon(info).isNull());
    QCOMPARE(openedEntries(), QStringList());
}

// The export dialog: titled as the export, its type gives a name typed
// without an ending the type's own and leaves another ending as typed;
// choosing another type changes the typed ending to the new type's.
void TestFileDialogs::exportDialogEndsTheNameAsItsType_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("filterIndex"); // proposed by the request
    QTest::addColumn<int>("steps");       // Down keys in the type's box
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("chosenIndex");
    QTest::newRow("CSV: the ending added") << "list" << 1 << 0 << "list.csv" << 1;
    QTest::newRow("the page: the ending added") << "list" << 2 << 0 << "list.html" << 2;
    QTest::newRow("switched to the page") << "list" << 1 << 1 << "list.html" << 2;
    QTest::newRow("switched: the other ending changes") << "list.csv" << 1 << 1 << "list.html" << 2;
    QTest::newRow("another ending stays") << "names.txt" << 1 << 0 << "names.txt" << 1;
    QTest::newRow("switched: any ending changes") << "names.v2" << 1 << 1 << "names.html" << 2;
}

void TestFileDialogs::exportDialogEndsTheNameAsItsType()
{
    QFETCH(QString, typed);
    QFETCH(int, filterIndex);
    QFETCH(int, steps);
    QFETCH(QString, chosen);
    QFETCH(int, chosenIndex);
    QtDocumentDialogs dialogs;
    bool looked = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                modal = QApplication::activeModalWidget();
                return modal && modal->inherits("QFileDialog") && modal->isVisible();
            },
            10000);
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        if (!dialog)
            return;
        QCOMPARE(dialog->windowTitle(), str(sid::ExportTitle));
        auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        looked = types && name;
        if (!looked) {
            dialog->reject();
            return;
        }
        QCOMPARE(types->currentIndex(), filterIndex - 1);
        name->setText(typed);
        for (int i = 0; i < steps; ++i)
            QTest::keyClick(types, Qt::Key_Down);
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject();
    });
    const FileDialogRequest request{QStringLiteral("CSV (*.csv)|*.csv|Web page (*.html)|*.html;*.htm"), filterIndex,
                                    m_dir->filePath(QStringLiteral("proposed")),
                                    DocumentFileDialogs::kOverwritePrompt | DocumentFileDialogs::kHideReadOnly};
    const std::optional<ExportChoice> choice = dialogs.showExport(request);
    QVERIFY(looked);
    QVERIFY(choice.has_value());
    QCOMPARE(choice->fileName, m_dir->filePath(chosen));
    QCOMPARE(choice->filterIndex, chosenIndex);
    QCOMPARE(openedEntries(), QStringList());
}

QTEST_MAIN(TestFileDialogs)
#include "tst_file_dialogs.moc"
