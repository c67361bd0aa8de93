#include "shell/module1.h"

#include "common/fake_shell_ports.h"
#include "shell/app_services.h"
#include "shell/desktop_metrics.h"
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
    void servicesNotGivenDoNothing();

    void ntFamily() { QVERIFY(gbl_IsWinNT()); }
};

void TestModule1::userNameIsAskedOnceAndKept()
{
    FakeUserNames names;
    names.answers = {QStringLiteral("anna"), QStringLiteral("bert")};
    AppServices services;
    services.userNames = &names;
    QCOMPARE(gbl_GetUserName(services), QStringLiteral("anna"));
    QCOMPARE(gbl_GetUserName(services), QStringLiteral("anna"));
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
    AppServices services;
    services.userNames = &names;
    QCOMPARE(gbl_GetUserName(services), QString());
    QCOMPARE(gbl_GetUserName(services), QStringLiteral("carla"));
    QCOMPARE(gbl_GetUserName(services), QStringLiteral("carla"));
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
    AppServices services;
    services.userNames = &names;
    QCOMPARE(gbl_GetUserName(services), name);
}

void TestModule1::userNameWithoutSource()
{
    AppServices services;
    QCOMPARE(gbl_GetUserName(services), QString());
}

void TestModule1::playWaveStartsTheResource()
{
    FakeSoundPlayer sound;
    AppServices services;
    services.sound = &sound;
    gbl_PlayWave(services, 555);
    gbl_PlayWave(services, 555);
    QCOMPARE(sound.played, QStringList({QStringLiteral(":/sound/555.wav"),
                                        QStringLiteral(":/sound/555.wav")}));
}

void TestModule1::playWaveOfMissingResourceIsSilent()
{
    FakeSoundPlayer sound;
    AppServices services;
    services.sound = &sound;
    gbl_PlayWave(services, 999);
    QVERIFY(sound.played.isEmpty());
    // No player at all is silent too.
    AppServices none;
    gbl_PlayWave(none, 555);
}

void TestModule1::playWaveLetsPendingEventsRun()
{
    FakeSoundPlayer sound;
    AppServices services;
    services.sound = &sound;
    bool ran = false;
    QMetaObject::invokeMethod(this, [&ran] { ran = true; }, Qt::QueuedConnection);
    QVERIFY(!ran);
    gbl_PlayWave(services, 555);
    QVERIFY(ran);
}

void TestModule1::onlyCopyGoesOn()
{
    OrderedMessageBoxes boxes;
    FakeInstanceGuard guard;
    AppServices services;
    services.messageBoxes = &boxes;
    services.instanceGuard = &guard;
    QVERIFY(!gbl_CheckPrevInstance(services));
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
    AppServices services;
    services.messageBoxes = &boxes;
    services.instanceGuard = &guard;
    QVERIFY(gbl_CheckPrevInstance(services));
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
    AppServices services;
    QVERIFY(!gbl_CheckPrevInstance(services));
}

// Every shell port has a stand-in, so that windows never check for one: boxes
// are answered with their first button, no earlier copy runs, there is no
// desktop and no user name.
void TestModule1::servicesNotGivenDoNothing()
{
    const AppServices none;
    QVERIFY(none.messageBoxes && none.pointer && none.sound && none.help && none.userNames
            && none.instanceGuard && none.desktop);
    QCOMPARE(none.messageBoxes->show(QStringLiteral("q"), MsgButtons::OkCancel, MsgIcon::Question), MsgAnswer::Ok);
    QCOMPARE(none.messageBoxes->show(QStringLiteral("q"), MsgButtons::YesNo, MsgIcon::Question), MsgAnswer::Yes);
    QVERIFY(!none.instanceGuard->earlierInstanceRunning());
    QVERIFY(!none.desktop->workAreaTwips().isValid());
    QCOMPARE(none.desktop->systemFontHeightPixels(), std::nullopt);
    QCOMPARE(none.userNames->userName(), std::nullopt);
    QVERIFY(!gbl_CheckPrevInstance(none));
    QCOMPARE(gbl_GetUserName(none), QString());
    // The job ports have no stand-in: the windows that need them ask for them.
    QCOMPARE(none.renamer, nullptr);
    QCOMPARE(none.directoryLister, nullptr);
    QCOMPARE(none.systemApi, nullptr);
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Q_INIT_RESOURCE(test_sound);
    TestModule1 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_module1.moc"
