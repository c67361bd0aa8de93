// The help viewer: it opens a real HTML file at its top in a window of its
// own, follows links inside the page, and reports a file it cannot open.

#include "common/fake_message_boxes.h"
#include "common/test_tree.h"
#include "platform/file_name_codec.h"
#include "platform/help_browser.h"
#include "shell/help_viewer.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A page long enough to scroll, with a link from its top to its far end.
QByteArray samplePage()
{
    QByteArray page = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Sample help title</title>"
                      "</head><body><h1><a name=\"contents\"></a>Sample Help Contents</h1>"
                      "<p><a href=\"#far\">Go to the far section</a></p>";
    for (int i = 0; i < 200; ++i)
        page += "<p>Filler paragraph " + QByteArray::number(i) + " with some words in it.</p>";
    page += "<h2><a name=\"far\"></a>The far section</h2><p>Gr\xc3\xbc\xc3\x9f" "e at the end.</p>"
            "<p><a href=\"#contents\">Back to the contents</a></p></body></html>";
    return page;
}

using qm::test::writeFile;

QDialog *viewerOf(QWidget *owner)
{
    return owner->findChild<QDialog *>(QStringLiteral("helpViewer"), Qt::FindDirectChildrenOnly);
}

// Clicks the link whose text is linkText, as a user would.
bool clickLink(QTextBrowser *text, const QString &linkText)
{
    const QTextCursor found = text->document()->find(linkText);
    if (found.isNull())
        return false;
    QTextCursor inside = found;
    inside.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    text->ensureCursorVisible();
    text->setTextCursor(inside);
    text->ensureCursorVisible();
    const QRect rect = text->cursorRect(inside);
    QTest::mouseClick(text->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    return true;
}

} // namespace

class TestHelpBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensTheFileAtItsTop();
    void linksInsideThePageWork();
    void showingAgainReturnsToTheTop();
    void closeButtonClosesTheWindow();
    void fileThatCannotBeOpened_data();
    void fileThatCannotBeOpened();
    void fileThatCannotBeOpenedLeavesAnOpenViewerAlone();
    void directoryNameThatIsNotUtf8();
    void helpFileLiesBesideTheProgram();
    void helpFileOfAnInstalledProgram_data();
    void helpFileOfAnInstalledProgram();
    void shippedHelpFile();

private:
    QTemporaryDir *m_dir = nullptr;
    QWidget *m_owner = nullptr;
    qm::test::FakeMessageBoxes m_boxes;
};

void TestHelpBrowser::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_owner = new QWidget;
    m_owner->setObjectName(QStringLiteral("owner"));
    m_owner->resize(640, 480);
    m_owner->show();
    m_boxes = qm::test::FakeMessageBoxes();
}

void TestHelpBrowser::cleanup()
{
    delete m_owner;
    m_owner = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

void TestHelpBrowser::opensTheFileAtItsTop()
{
    const QString path = m_dir->filePath(QStringLiteral("Quillmark.html"));
    QVERIFY(writeFile(path, samplePage()));

    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);

    QVERIFY(m_boxes.shown.isEmpty());
    QDialog *viewer = viewerOf(m_owner);
    QVERIFY(viewer);
    QCOMPARE(browser.window(), viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    QVERIFY(viewer->isVisible());
    QVERIFY(!viewer->isModal());
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Quillmark Help"));
    // It fits the screen it is shown on.
    const QSize available = viewer->screen()->availableGeometry().size();
    QVERIFY(viewer->width() <= available.width() && viewer->height() <= available.height());

    auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    QVERIFY(text);
    QCOMPARE(text->documentTitle(), QStringLiteral("Sample help title"));
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Sample Help Contents")));
    QVERIFY(text->toPlainText().contains(QStringLiteral("Grüße at the end.")));
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QCOMPARE(text->textCursor().position(), 0);
    // The owner keeps working beside it.
    QVERIFY(m_owner->isEnabled());
}

void TestHelpBrowser::linksInsideThePageWork()
{
    const QString path = m_dir->filePath(QStringLiteral("Quillmark.html"));
    QVERIFY(writeFile(path, samplePage()));
    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);
    QDialog *viewer = viewerOf(m_owner);
    QVERIFY(viewer);
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    QVERIFY(text);
    QScrollBar *scroll = text->verticalScrollBar();

    QVERIFY(clickLink(text, QStringLiteral("Go to the far section")));
    QTRY_VERIFY(scroll->value() > scroll->maximum() / 2);
    QVERIFY(text->toPlainText().contains(QStringLiteral("Filler paragraph 199")));

    QVERIFY(clickLink(text, QStringLiteral("Back to the contents")));
    QTRY_VERIFY(scroll->value() < scroll->maximum() / 20);
    QVERIFY(m_boxes.shown.isEmpty());
}

void TestHelpBrowser::showingAgainReturnsToTheTop()
{
    const QString path = m_dir->filePath(QStringLiteral("Quillmark.html"));
    QVERIFY(writeFile(path, samplePage()));
    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);
    QPointer<QDialog> first = viewerOf(m_owner);
    QVERIFY(first);
    auto *text = first->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    text->verticalScrollBar()->setValue(text->verticalScrollBar()->maximum());
    QVERIFY(text->verticalScrollBar()->value() > 0);

    browser.showContents(path, m_owner);
    QCOMPARE(m_owner->findChildren<QDialog *>(QStringLiteral("helpViewer")).size(), 1);
    QVERIFY(first);
    QCOMPARE(viewerOf(m_owner), first.data());
    text = first->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    QCOMPARE(text->verticalScrollBar()->value(), 0);
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Sample Help Contents")));
}

void TestHelpBrowser::closeButtonClosesTheWindow()
{
    const QString path = m_dir->filePath(QStringLiteral("Quillmark.html"));
    QVERIFY(writeFile(path, samplePage()));
    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);
    QPointer<QDialog> viewer = viewerOf(m_owner);
    QVERIFY(viewer);
    auto *close = viewer->findChild<QPushButton *>(QStringLiteral("helpClose"));
    QVERIFY(close);
    QVERIFY(close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_VERIFY(!viewer);
    QVERIFY(!browser.window());

    // The next request opens a fresh window.
    browser.showContents(path, m_owner);
    QVERIFY(viewerOf(m_owner));
    QVERIFY(viewerOf(m_owner)->isVisible());
}

void TestHelpBrowser::fileThatCannotBeOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::newRow("missing file") << QStringLiteral("Quillmark.html") << 0;
    QTest::newRow("a directory of that name") << QStringLiteral("Quillmark.html") << 1;
    QTest::newRow("missing directory") << QStringLiteral("gone/Quillmark.html") << 0;
    QTest::newRow("a file without read permission") << QStringLiteral("Quillmark.html") << 2;
}

void TestHelpBrowser::fileThatCannotBeOpened()
{
    QFETCH(QString, name);
    QFETCH(int, kind);
    const QString path = m_dir->filePath(name);
    if (kind == 1)
        QVERIFY(QDir().mkpath(path));
    if (kind == 2) {
        QVERIFY(writeFile(path, samplePage()));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        if (::access(QFile::encodeName(path).constData(), R_OK) == 0)
            QSKIP("this user reads every file anyway");
    }

    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);

    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown.at(0).text, QStringLiteral("Cannot open the help file %1.").arg(path));
    QCOMPARE(m_boxes.shown.at(0).title, QStringLiteral("Quillmark Help"));
    QCOMPARE(m_boxes.shown.at(0).buttons, qm::MsgButtons::Ok);
    QVERIFY(!viewerOf(m_owner));
    QVERIFY(!browser.window());
}

void TestHelpBrowser::fileThatCannotBeOpenedLeavesAnOpenViewerAlone()
{
    const QString path = m_dir->filePath(QStringLiteral("Quillmark.html"));
    QVERIFY(writeFile(path, samplePage()));
    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);
    QDialog *viewer = viewerOf(m_owner);
    QVERIFY(viewer);

    const QString missing = m_dir->filePath(QStringLiteral("other.html"));
    browser.showContents(missing, m_owner);
    QCOMPARE(m_boxes.shown.size(), 1);
    QCOMPARE(m_boxes.shown.at(0).text, QStringLiteral("Cannot open the help file %1.").arg(missing));
    QCOMPARE(viewerOf(m_owner), viewer);
    QVERIFY(viewer->isVisible());
    auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Sample Help Contents")));
}

// The program may sit in a directory whose name is not valid UTF-8.
void TestHelpBrowser::directoryNameThatIsNotUtf8()
{
    const QByteArray directory = QFile::encodeName(m_dir->path()) + "/h\xe9lp";
    QCOMPARE(::mkdir(directory.constData(), 0700), 0);
    const QByteArray file = directory + "/Quillmark.html";
    FILE *out = std::fopen(file.constData(), "wb");
    QVERIFY(out);
    const QByteArray page = samplePage();
    QCOMPARE(std::fwrite(page.constData(), 1, size_t(page.size()), out), size_t(page.size()));
    std::fclose(out);

    // QTemporaryDir cannot remove a name that it cannot decode.
    const auto removeByBytes = qScopeGuard([&] {
        ::unlink(file.constData());
        ::rmdir(directory.constData());
    });

    const QString path = qm::decodeFileName(file);
    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(path, m_owner);
    QVERIFY(m_boxes.shown.isEmpty());
    QDialog *viewer = viewerOf(m_owner);
    QVERIFY(viewer);
    auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    QCOMPARE(text->documentTitle(), QStringLiteral("Sample help title"));
}

void TestHelpBrowser::helpFileLiesBesideTheProgram()
{
    QCOMPARE(qm::helpFilePath(), QCoreApplication::applicationDirPath() + QStringLiteral("/Quillmark.html"));
}

// A program in <dir>/bin with the help beside it (the build tree), in
// <dir>/share/quillmark (an installation), in both or nowhere.
void TestHelpBrowser::helpFileOfAnInstalledProgram_data()
{
    QTest::addColumn<bool>("beside");
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("expected");
    const QString besidePath = QStringLiteral("bin/Quillmark.html");
    const QString installedPath = QStringLiteral("share/quillmark/Quillmark.html");
    QTest::newRow("beside the program") << true << false << besidePath;
    QTest::newRow("installed") << false << true << installedPath;
    QTest::newRow("both: the one beside wins") << true << true << besidePath;
    QTest::newRow("neither: named beside") << false << false << besidePath;
}

void TestHelpBrowser::helpFileOfAnInstalledProgram()
{
    QFETCH(bool, beside);
    QFETCH(bool, installed);
    QFETCH(QString, expected);
    QTemporaryDir prefix;
    QVERIFY(prefix.isValid());
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("bin")));
    QVERIFY(QDir(prefix.path()).mkpath(QStringLiteral("share/quillmark")));
    if (beside)
        QVERIFY(writeFile(prefix.filePath(QStringLiteral("bin/Quillmark.html")), samplePage()));
    if (installed)
        QVERIFY(writeFile(prefix.filePath(QStringLiteral("share/quillmark/Quillmark.html")), samplePage()));

    const QString found = qm::helpFilePathFor(prefix.filePath(QStringLiteral("bin")));
    QCOMPARE(found, prefix.filePath(expected));
    if (beside || installed) {
        qm::HelpBrowser browser(&m_boxes);
        browser.showContents(found, m_owner);
        QVERIFY(m_boxes.shown.isEmpty());
        QVERIFY(viewerOf(m_owner));
    }
}

// The page shipped with the program: copied beside the program at build
// time, every link inside it leads somewhere, and it opens in the viewer.
void TestHelpBrowser::shippedHelpFile()
{
    const QString sourceDir = qEnvironmentVariable("QM_SOURCE_DIR");
    const QString binaryDir = qEnvironmentVariable("QM_BINARY_DIR");
    if (sourceDir.isEmpty() || binaryDir.isEmpty())
        QSKIP("run through ctest, which tells where the trees are");

    QFile source(sourceDir + QStringLiteral("/src/resources/help/Quillmark.html"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QByteArray page = source.readAll();
    QFile installed(binaryDir + QStringLiteral("/Quillmark.html"));
    QVERIFY2(installed.open(QIODevice::ReadOnly), "the help file is not beside the program");
    QCOMPARE(installed.readAll(), page);

    const QString html = QString::fromUtf8(page);
    QVERIFY(!html.contains(QChar::ReplacementCharacter));
    QSet<QString> targets;
    static const QRegularExpression anchor(QStringLiteral("<a name=\"([^\"]+)\">"));
    for (auto it = anchor.globalMatch(html); it.hasNext();) {
        const QString name = it.next().captured(1);
        QVERIFY2(!targets.contains(name), qPrintable(name + QStringLiteral(" twice")));
        targets.insert(name);
    }
    static const QRegularExpression link(QStringLiteral("<a href=\"([^\"]*)\">"));
    int links = 0;
    for (auto it = link.globalMatch(html); it.hasNext(); ++links) {
        const QString href = it.next().captured(1);
        QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href + QStringLiteral(" leaves the page")));
        QVERIFY2(targets.contains(href.mid(1)), qPrintable(href + QStringLiteral(" leads nowhere")));
    }
    QVERIFY(links > 0);
    // Every section is reachable from the contents at the top.
    const QString contents = html.section(QStringLiteral("<h2>Contents</h2>"), 1).section(QStringLiteral("</ul>\n\n"), 0, 0);
    for (const QString &target : std::as_const(targets)) {
        if (target != QLatin1String("contents"))
            QVERIFY2(contents.contains(QStringLiteral("href=\"#%1\"").arg(target)), qPrintable(target));
    }

    qm::HelpBrowser browser(&m_boxes);
    browser.showContents(binaryDir + QStringLiteral("/Quillmark.html"), m_owner);
    QVERIFY(m_boxes.shown.isEmpty());
    QDialog *viewer = viewerOf(m_owner);
    QVERIFY(viewer);
    auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    QCOMPARE(text->documentTitle(), QStringLiteral("Quillmark Help"));
    QVERIFY(text->toPlainText().startsWith(QStringLiteral("Quillmark Help")));
    QVERIFY(text->toPlainText().contains(QStringLiteral("Rename Filenames, step by step")));
    QCOMPARE(text->verticalScrollBar()->value(), 0);
}

QTEST_MAIN(TestHelpBrowser)
#include "tst_help_browser.moc"
