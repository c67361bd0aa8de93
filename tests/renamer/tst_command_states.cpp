// The rule for RENAME, "Clear the list" and "New", without the window: the
// states each selection command leaves, from every state it may meet.

#include "renamer/command_states.h"

#include <QTest>

using namespace qm;

namespace {

// "RCN": R for RENAME, C for "Clear the list", N for "New", each as a dash
// when disabled.
CommandStates states(const QString &text)
{
    Q_ASSERT(text.size() == 3);
    return {.rename = text.at(0) == u'R', .clearList = text.at(1) == u'C', .newList = text.at(2) == u'N'};
}

QString text(const CommandStates &s)
{
    return QString(s.rename ? u'R' : u'-') + (s.clearList ? u'C' : u'-') + (s.newList ? u'N' : u'-');
}

} // namespace

Q_DECLARE_METATYPE(qm::SelectionCommand)

class TestCommandStates : public QObject
{
    Q_OBJECT

private slots:
    void afterCommand_data();
    void afterCommand();
    void defaultIsTheLoadedState();
};

void TestCommandStates::afterCommand_data()
{
    QTest::addColumn<SelectionCommand>("command");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("entriesBefore");
    QTest::addColumn<int>("entriesAfter");
    QTest::addColumn<QString>("after");
    using C = SelectionCommand;

    QTest::newRow("load") << C::Load << "-CN" << 0 << 0 << "R--";

    QTest::newRow("select adds to an empty list") << C::Select << "R--" << 0 << 2 << "RCN";
    QTest::newRow("select adds after a clear") << C::Select << "---" << 0 << 1 << "RCN";
    QTest::newRow("select adds to a list") << C::Select << "RCN" << 3 << 5 << "RCN";
    // Nothing highlighted, everything already listed, or the list full.
    QTest::newRow("select adds nothing at start") << C::Select << "R--" << 0 << 0 << "RCN";
    QTest::newRow("select adds nothing after a clear") << C::Select << "---" << 0 << 0 << "-CN";
    QTest::newRow("select adds nothing to a full list") << C::Select << "RCN" << 7 << 7 << "RCN";

    QTest::newRow("unselect some") << C::Unselect << "RCN" << 3 << 1 << "RCN";
    QTest::newRow("unselect the last") << C::Unselect << "RCN" << 1 << 0 << "---";
    QTest::newRow("unselect nothing highlighted") << C::Unselect << "RCN" << 2 << 2 << "RCN";
    QTest::newRow("unselect on an empty list at start") << C::Unselect << "R--" << 0 << 0 << "R--";
    QTest::newRow("unselect on an empty list after select") << C::Unselect << "-CN" << 0 << 0 << "-CN";

    QTest::newRow("clear a list") << C::Clear << "RCN" << 4 << 0 << "---";
    QTest::newRow("clear an empty list at start") << C::Clear << "R--" << 0 << 0 << "---";
    QTest::newRow("clear after select added nothing") << C::Clear << "RCN" << 0 << 0 << "---";
}

void TestCommandStates::afterCommand()
{
    QFETCH(SelectionCommand, command);
    QFETCH(QString, before);
    QFETCH(int, entriesBefore);
    QFETCH(int, entriesAfter);
    QFETCH(QString, after);
    QCOMPARE(text(commandStatesAfter(command, states(before), entriesBefore, entriesAfter)), after);
}

void TestCommandStates::defaultIsTheLoadedState()
{
    // The window's states before its first command are the loaded ones.
    QCOMPARE(text(CommandStates{}), QString("R--"));
    QCOMPARE(CommandStates{}, commandStatesAfter(SelectionCommand::Load, CommandStates{}, 0, 0));
}

QTEST_GUILESS_MAIN(TestCommandStates)
#include "tst_command_states.moc"
