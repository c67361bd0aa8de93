#include "shell/module1.h"

#include "common/fake_shell_ports.h"
#include "shell/desktop_metrics.h"
#include "shell/do_nothing_ports.h"
#include "shell/help_viewer.h"
#include "shell/instance_guard.h"
#include "shell/message_boxes.h"
#include "shell/user_name_source.h"

#include <QCoreApplication>
#include <QTest>
#include <QTimer>

using namespace qm;
using namespace qm::test;

class TestModule1 : public QObject
{
    Q_OBJECT
private slots:
    void init() { resetUserNameCache(); }

    void userNameIsAskedOnceAndKept();
    void userNameFailureIsAskedAgain_data();
    void userNameFailureIsAskedAgain();
    void userNameIsReturnedWhole_data();
    void userNameIsReturnedWhole();
    void userNameWithoutSource();

    void playWaveStartsTheResource();
    void playWaveOfMissingResourceIsSilent();
    void playWaveLetsPendingEventsRun();

    void onlyCopyGoesOn();
    void secondCopyTellsActivatesAndEnds();
    void noGuardMeansOnlyCopy();
    void standInsDoNothing();
};

void TestModule1::userNameIsAskedOnceAndKept()
{
    FakeUserNames names;
    names.answers = {QStringLiteral("anna"), QStringLiteral("bert")};
    QCOMPARE(gbl_GetUserName(names), QStringLiteral("anna"));
    QCOMPARE(gbl_GetUserName(names), QStringLiteral("anna"));
    QCOMPARE(names.calls, 1);
}

void TestModule1::userNameFailureIsAskedAgain_data()
{
    QTest::addColumn<std::optional<QString>>("firstAnswer");
    QTest::newRow("platform fails") << std::optional<QString>();
    QTest::newRow("empty name") << std::optional<QString>(QString());
}

void TestModule1::userNameFailureIsAskedAgain()
{
    QFETCH(std::optional<QString>, firstAnswer);
    FakeUserNames names;
    names.answers = {firstAnswer, QStringLiteral("carla")};
    QCOMPARE(gbl_GetUserName(names), QString());
    QCOMPARE(gbl_GetUserName(names), QStringLiteral("carla"));
    QCOMPARE(gbl_GetUserName(names), QStringLiteral("carla"));
    QCOMPARE(names.calls, 2);
}

void TestModule1::userNameIsReturnedWhole_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("24 characters") << QString(24, QLatin1Char('u'));
    QTest::newRow("25 characters") << QString(25, QLatin1Char('v'));
    QTest::newRow("64 characters") << QStringLiteral("a.very.long.directory.service.account.name.for.testing.purposes");
    QTest::newRow("non-ASCII") << QStringLiteral("j\u00f6rg.\u00e5berg");
}

void TestModule1::userNameIsReturnedWhole()
{
    QFETCH(QString, name);
    FakeUserNames names;
    names.answers = {name};
    QCOMPARE(gbl_GetUserName(names), name);
}

void TestModule1::userNameWithoutSource()
{
    QCOMPARE(gbl_GetUserName(doNothingUserNames()), QString());
}

void TestModule1::playWaveStartsTheResource()
{
    FakeSoundPlayer sound;
    gbl_PlayWave(sound, 555);
    gbl_PlayWave(sound, 555);
    QCOMPARE(sound.played, QStringList({QStringLiteral(":/sound/555.wav"),
                                        QStringLiteral(":/sound/555.wav")}));
}

void TestModule1::playWaveOfMissingResourceIsSilent()
{
    FakeSoundPlayer sound;
    gbl_PlayWave(sound, 999);
    QVERIFY(sound.played.isEmpty());
    // No player at all is silent too.
    gbl_PlayWave(doNothingSound(), 555);
}

void TestModule1::playWaveLetsPendingEventsRun()
{
    FakeSoundPlayer sound;
    bool ran = false;
    QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(!ran);
    gbl_PlayWave(sound, 555);
    QVERIFY(ran);
}

void TestModule1::onlyCopyGoesOn()
{
    OrderedMessageBoxes boxes;
    FakeInstanceGuard guard;
    QVERIFY(!gbl_CheckPrevInstance(guard, boxes));
    QCOMPARE(guard.checks, 1);
    QCOMPARE(guard.activations, 0);
    QVERIFY(boxes.shown.isEmpty());
}

void TestModule1::secondCopyTellsActivatesAndEnds()
{
    OrderedMessageBoxes boxes;
    FakeInstanceGuard guard;
    guard.earlier = true;
    guard.log = &boxes.log;
    QVERIFY(gbl_CheckPrevInstance(guard, boxes));
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown.at(0).text, QStringLiteral("The program is already in use!"));
    QCOMPARE(boxes.shown.at(0).buttons, MsgButtons::Ok);
    QCOMPARE(boxes.shown.at(0).title, QStringLiteral("Quillmark 3"));
    QCOMPARE(guard.activations, 1);
    // The user reads the message before the first copy comes to the front.
    QCOMPARE(boxes.log, QStringList({QStringLiteral("box:Quillmark 3"), QStringLiteral("activate")}));
}

void TestModule1::noGuardMeansOnlyCopy()
{
    QVERIFY(!gbl_CheckPrevInstance(doNothingInstanceGuard(), doNothingMessageBoxes()));
}

// Every shell port has a stand-in where nobody is there to answer: boxes
// are answered with their first button, no earlier copy runs, there is no
// desktop and no user name.
void TestModule1::standInsDoNothing()
{
    QCOMPARE(doNothingMessageBoxes().show(QStringLiteral("q"), MsgButtons::OkCancel, MsgIcon::Question), MsgAnswer::Ok);
    QCOMPARE(doNothingMessageBoxes().show(QStringLiteral("q"), MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::Yes);
    QVERIFY(!doNothingInstanceGuard().earlierInstanceRunning());
    QVERIFY(!doNothingDesktop().workAreaTwips().isValid());
    QCOMPARE(doNothingDesktop().systemFontHeightPixels(), std::nullopt);
    QCOMPARE(doNothingUserNames().userName(), std::nullopt);
    QVERIFY(!gbl_CheckPrevInstance(doNothingInstanceGuard(), doNothingMessageBoxes()));
    QCOMPARE(gbl_GetUserName(doNothingUserNames()), QString());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(test_sound);
    TestModule1 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_module1.moc"
