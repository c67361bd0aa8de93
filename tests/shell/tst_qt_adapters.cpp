#include "platform/posix_user_name.h"
#include "platform/qt_clipboard.h"
#include "platform/qt_desktop_metrics.h"
#include "platform/qt_message_boxes.h"
#include "platform/qt_mouse_pointer.h"
#include "platform/qt_sound_player.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSoundEffect>
#include <QTest>
#include <QTimer>

using namespace qm;

namespace {

struct SeenBox
{
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
};

// Answers the next message box by pressing the button with this role (with
// NoButton: the Enter key, for the default button), after recording what it shows.
void answerNextBox(SeenBox &seen, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            answerNextBox(seen, press);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text().remove(QLatin1Char('&'));
        seen.buttons.sort();
        if (press == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Return);
        else if (QAbstractButton *b = box->button(press))
            b->click();
        else
            box->reject();
    });
}

} // namespace

class TestQtAdapters : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaks_data();
    void lineBreaks();
    void messageBoxShows_data();
    void messageBoxShows();
    void pointerWaitAndRestore();
    void pointerRestoresSavedShape();
    void soundWithoutDeviceIsSilent();
    void workAreaInTwips();
    void userNameIsTheEffectiveUser();
    void clipboardTakesTextAsShown();
};

void TestQtAdapters::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("lone CR") << "one\rtwo" << "one\ntwo";
    QTest::newRow("CR LF once") << "one\r\ntwo" << "one\ntwo";
    QTest::newRow("two CRs") << "a\r\rb" << "a\n\nb";
    QTest::newRow("trailing CR") << "Error Number = 58\r" << "Error Number = 58\n";
    QTest::newRow("no break") << "Quit Quillmark Now?" << "Quit Quillmark Now?";
}

void TestQtAdapters::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(QtMessageBoxes::displayText(text), shown);
}

void TestQtAdapters::messageBoxShows_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("expectedIcon");
    QTest::addColumn<QStringList>("expectedButtons");
    QTest::addColumn<int>("answer");

    QTest::newRow("ok, critical, own title")
        << int(MsgButtons::Ok) << int(MsgIcon::Critical) << "Resolution Error" << int(QMessageBox::Ok)
        << "Resolution Error" << int(QMessageBox::Critical) << QStringList{"OK"} << int(MsgAnswer::Ok);
    QTest::newRow("no title shows the application title")
        << int(MsgButtons::Ok) << int(MsgIcon::None) << "" << int(QMessageBox::Ok)
        << "Quillmark 3" << int(QMessageBox::NoIcon) << QStringList{"OK"} << int(MsgAnswer::Ok);
    QTest::newRow("ok cancel, cancel pressed")
        << int(MsgButtons::OkCancel) << int(MsgIcon::Question) << "" << int(QMessageBox::Cancel)
        << "Quillmark 3" << int(QMessageBox::Question) << QStringList{"Cancel", "OK"} << int(MsgAnswer::Cancel);
    QTest::newRow("yes no, no pressed")
        << int(MsgButtons::YesNo) << int(MsgIcon::Exclamation) << "Quit?" << int(QMessageBox::No)
        << "Quit?" << int(QMessageBox::Warning) << QStringList{"No", "Yes"} << int(MsgAnswer::No);
    QTest::newRow("yes no, yes pressed")
        << int(MsgButtons::YesNo) << int(MsgIcon::Information) << "" << int(QMessageBox::Yes)
        << "Quillmark 3" << int(QMessageBox::Information) << QStringList{"No", "Yes"} << int(MsgAnswer::Yes);
    QTest::newRow("yes no, Enter is yes")
        << int(MsgButtons::YesNo) << int(MsgIcon::Question) << "" << int(QMessageBox::NoButton)
        << "Quillmark 3" << int(QMessageBox::Question) << QStringList{"No", "Yes"} << int(MsgAnswer::Yes);
    QTest::newRow("yes no default no, Enter is no")
        << int(MsgButtons::YesNoDefaultNo) << int(MsgIcon::Exclamation) << "" << int(QMessageBox::NoButton)
        << "Quillmark 3" << int(QMessageBox::Warning) << QStringList{"No", "Yes"} << int(MsgAnswer::No);
    QTest::newRow("yes no default no, yes pressed")
        << int(MsgButtons::YesNoDefaultNo) << int(MsgIcon::Exclamation) << "" << int(QMessageBox::Yes)
        << "Quillmark 3" << int(QMessageBox::Warning) << QStringList{"No", "Yes"} << int(MsgAnswer::Yes);
}

void TestQtAdapters::messageBoxShows()
{
    QFETCH(int, buttons);
    QFETCH(int, icon);
    QFETCH(QString, title);
    QFETCH(int, press);
    QFETCH(QString, expectedTitle);
    QFETCH(int, expectedIcon);
    QFETCH(QStringList, expectedButtons);
    QFETCH(int, answer);

    QtMessageBoxes boxes;
    SeenBox seen;
    answerNextBox(seen, QMessageBox::StandardButton(press));
    const MsgAnswer got = boxes.show(QStringLiteral("first line\rsecond line"), MsgButtons(buttons),
                                     MsgIcon(icon), title);
    QCOMPARE(int(got), answer);
    QCOMPARE(seen.title, expectedTitle);
    QCOMPARE(seen.text, QStringLiteral("first line\nsecond line"));
    QCOMPARE(int(seen.icon), expectedIcon);
    QCOMPARE(seen.buttons, expectedButtons);
}

void TestQtAdapters::pointerWaitAndRestore()
{
    QVERIFY(!QGuiApplication::overrideCursor());
    {
        QtMousePointer pointer;
        pointer.saveCurrent();
        pointer.setWait();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Twice busy is still one hourglass to take away.
        pointer.setWait();
        pointer.restore();
        QVERIFY(!QGuiApplication::overrideCursor());
        pointer.restore();
        QVERIFY(!QGuiApplication::overrideCursor());
        pointer.setWait();
    }
    // An adapter that goes away leaves no hourglass behind.
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestQtAdapters::pointerRestoresSavedShape()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        QtMousePointer pointer;
        pointer.saveCurrent();
        QCOMPARE(pointer.savedShape(), std::optional<Qt::CursorShape>(Qt::CrossCursor));
        pointer.setWait();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        pointer.restore();
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    }
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestQtAdapters::soundWithoutDeviceIsSilent()
{
    QtSoundPlayer player(QStringLiteral(QM_SOUND_MODULE));
    const auto effect = [&player] { return qobject_cast<const QSoundEffect *>(player.effect()); };
    // Nothing is loaded before the first sound, nor while held.
    QVERIFY(!effect());
    player.hold();
    player.play(QStringLiteral(":/sound/555.wav"));
    QVERIFY(!effect());
    player.release();
    QVERIFY(effect());
    QCOMPARE(effect()->source(), QUrl(QStringLiteral("qrc:/sound/555.wav")));
    // The resource decodes as a WAVE even where no device can play it.
    QTRY_COMPARE(effect()->status(), QSoundEffect::Ready);
    // Starting again (as the splash's timer does) and a missing sound neither
    // fail nor report anything.
    player.play(QStringLiteral(":/sound/555.wav"));
    QTest::qWait(50);
    player.play(QStringLiteral(":/sound/404.wav"));
    QCOMPARE(effect()->source(), QUrl(QStringLiteral("qrc:/sound/404.wav")));
    QTRY_COMPARE(effect()->status(), QSoundEffect::Error);
    // Without the module the program goes on, silent.
    QtSoundPlayer missing(QStringLiteral("/nonexistent/quillmark-sound.so"));
    missing.play(QStringLiteral(":/sound/555.wav"));
    QVERIFY(!missing.effect());
}

void TestQtAdapters::workAreaInTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    QtDesktopMetrics desktop;
    const QSizeF area = desktop.workAreaTwips();
    const QSize px = screen->availableGeometry().size();
    QCOMPARE(area.width(), px.width() * 1440.0 / screen->logicalDotsPerInchX());
    QCOMPARE(area.height(), px.height() * 1440.0 / screen->logicalDotsPerInchY());
    const int expectedFont = qRound(16 * screen->logicalDotsPerInchY() / 96.0);
    QCOMPARE(desktop.systemFontHeightPixels(), std::optional<int>(expectedFont));
}

void TestQtAdapters::userNameIsTheEffectiveUser()
{
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    if (!id.waitForFinished(5000) || id.exitCode() != 0)
        QSKIP("id -un is not available");
    const QString expected = QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
    PosixUserName names;
    QCOMPARE(names.userName(), std::optional<QString>(expected));
}

// A byte of a file name that is not UTF-8 goes to other programs as the
// replacement character the screen shows; a pair beyond the BMP stays.
void TestQtAdapters::clipboardTakesTextAsShown()
{
    QtClipboard clipboard;
    clipboard.setText(QString::fromUtf16(u"caf\xDCE9.txt \U0001F4F7"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromUtf16(u"caf\uFFFD.txt \U0001F4F7"));
    QCOMPARE(clipboard.text(), QString::fromUtf16(u"caf\uFFFD.txt \U0001F4F7"));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestQtAdapters test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qt_adapters.moc"
