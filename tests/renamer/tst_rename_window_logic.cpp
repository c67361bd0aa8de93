// The rename window's rules without its widgets: the selection list and the
// states that follow it, the field rules and RENAME, over a port that
// records what the window is told to show.

#include "fake_file_renamer.h"

#include "common/fake_message_boxes.h"
#include "renamer/rename_window_logic.h"
#include "resources/strings.h"
#include "shell/mouse_pointer.h"

#include <QHash>
#include <QTest>

using namespace qm;

namespace {

class RecordingWindow : public RenameWindowPort
{
public:
    QHash<RenameControl, bool> enabled;
    QHash<RenameControl, QString> texts;
    QStringList rows;          // List2 as shown
    QStringList log;           // what else the window was asked
    RenameWindowLogic *logic = nullptr;

    void setEnabled(RenameControl control, bool on) override { enabled[control] = on; }
    void setText(RenameControl field, const QString &text) override
    {
        texts[field] = text;
        // As a line edit does: its change handler runs.
        if (logic && field == RenameControl::Text4)
            logic->startNumberChanged(text);
    }
    void focusAfterChoice(RenameControl field) override { log << QStringLiteral("focus %1").arg(int(field)); }
    void focusNewNameField() override { log << QStringLiteral("focus name"); }
    void appendSelectionRows(const QStringList &added) override { rows += added; }
    void setSelectionRows(const QStringList &all) override { rows = all; }
    void selectionChanged() override { log << QStringLiteral("changed"); }
    void refreshFileBrowser() override { log << QStringLiteral("refresh"); }

    // "RCN" as in the command state tests: a dash for each one disabled.
    QString states() const
    {
        return QString(enabled.value(RenameControl::Command3) ? u'R' : u'-')
             + (enabled.value(RenameControl::Command4) ? u'C' : u'-')
             + (enabled.value(RenameControl::clear) ? u'N' : u'-');
    }
};

class CountingPointer : public MousePointer
{
public:
    int waits = 0, restores = 0;
    void saveCurrent() override {}
    void setWait() override { ++waits; }
    void restore() override { ++restores; }
};

struct Fixture
{
    RecordingWindow window;
    test::FakeMessageBoxes boxes;
    CountingPointer pointer;
    test::FakeFileRenamer renamer;
    RenameWindowLogic logic{RenameWindowPorts{.window = window, .boxes = boxes, .pointer = pointer,
                                              .renamer = renamer, .executableName = QStringLiteral("qm")}};
    Fixture()
    {
        window.logic = &logic;
        logic.load();
    }
    QStringList directories() const
    {
        QStringList out;
        for (const SelectionEntry &e : logic.selection().entries())
            out << e.Directory;
        return out;
    }
};

QList<int> allRows(const QStringList &names)
{
    QList<int> rows;
    for (int i = 0; i < names.size(); ++i)
        rows << i;
    return rows;
}

} // namespace

class TestRenameWindowLogic : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setProgramLanguage(Language::English); }

    // SELECT takes each highlighted name once, whatever directory it is in,
    // and shows it on one row; UNSELECT takes whole entries out, the others
    // keeping their own directories.
    void selectAndUnselect()
    {
        Fixture f;
        QCOMPARE(f.window.states(), QStringLiteral("R--"));
        const QStringList one{"a.txt", QStringLiteral("line\nfeed"), "c.txt"};
        f.logic.SelectFiles("/one", one, {0, 1, 2});
        f.logic.SelectFiles("/one", one, {0, 2});           // already there
        f.logic.SelectFiles("/two", {"a.txt", "e.txt"}, {0, 1}); // a.txt from elsewhere: skipped
        QCOMPARE(f.window.rows, (QStringList{"a.txt", "line\\nfeed", "c.txt", "e.txt"}));
        QCOMPARE(f.directories(), (QStringList{"/one", "/one", "/one", "/two"}));
        QVERIFY(f.logic.AlreadySelected("a.txt"));
        QVERIFY(!f.logic.AlreadySelected("A.txt"));
        QCOMPARE(f.window.states(), QStringLiteral("RCN"));
        // The preview follows the two SELECTs that added something.
        QCOMPARE(f.window.log, (QStringList{"changed", "changed"}));
        QCOMPARE(f.pointer.waits, 3);
        QCOMPARE(f.pointer.restores, 3);

        f.logic.UnselectEntries({1, 2, 2, 9});
        QCOMPARE(f.window.rows, (QStringList{"a.txt", "e.txt"}));
        QCOMPARE(f.directories(), (QStringList{"/one", "/two"}));
        QCOMPARE(f.window.states(), QStringLiteral("RCN"));
        f.logic.UnselectEntries({0, 1});
        QVERIFY(f.window.rows.isEmpty());
        QCOMPARE(f.window.states(), QStringLiteral("---"));
        // On an empty list UNSELECT does nothing at all.
        const QStringList before = f.window.log;
        f.logic.UnselectEntries({0});
        QCOMPARE(f.window.log, before);
        // SELECT of nothing: "Clear the list" and "New" all the same.
        f.logic.SelectFiles("/one", one, {});
        QCOMPARE(f.window.states(), QStringLiteral("-CN"));
        QVERIFY(f.boxes.shown.isEmpty());
    }

    // A full list takes what fits and says how many it did not.
    void fullListSaysSo()
    {
        Fixture f;
        QStringList names;
        for (int i = 0; i < SelectionList::kMaxEntries + 3; ++i)
            names << QStringLiteral("f%1").arg(i);
        f.logic.SelectFiles("/d", names, allRows(names));
        QCOMPARE(f.logic.selection().size(), SelectionList::kMaxEntries);
        QCOMPARE(f.window.rows.size(), SelectionList::kMaxEntries);
        QCOMPARE(f.boxes.shown.size(), 1);
        QVERIFY(f.boxes.shown.first().text.startsWith(QStringLiteral("The list of files to rename is full")));
        // The box comes once the pointer is back.
        QCOMPARE(f.pointer.restores, 1);
    }

    void fieldRules()
    {
        Fixture f;
        f.logic.newNameChanged("*");
        for (const RenameControl c : {RenameControl::Option3, RenameControl::Option4, RenameControl::Option5,
                                      RenameControl::Option6, RenameControl::Text4})
            QVERIFY(!f.window.enabled.value(c, true));
        f.logic.newNameChanged("**");
        for (const RenameControl c : {RenameControl::Option3, RenameControl::Option4, RenameControl::Option5,
                                      RenameControl::Option6, RenameControl::Text4})
            QVERIFY(f.window.enabled.value(c, false));

        f.logic.startNumberChanged("");
        f.logic.startNumberChanged("-12");
        QVERIFY(f.boxes.shown.isEmpty());
        f.logic.startNumberChanged("1a");
        QCOMPARE(f.boxes.shown.size(), 1); // and "0000", which passes, shows nothing more
        QCOMPARE(f.boxes.shown.first().text, QStringLiteral("Only numbers in this field"));
        QCOMPARE(f.boxes.shown.first().icon, MsgIcon::None);
        QCOMPARE(f.window.texts.value(RenameControl::Text4), QStringLiteral("0000"));

        f.logic.newExtensionChosen();
        QVERIFY(f.window.enabled.value(RenameControl::Text2) && f.window.enabled.value(RenameControl::Label2));
        f.window.texts[RenameControl::Text2] = "png";
        f.logic.keepExtensionChosen();
        QVERIFY(!f.window.enabled.value(RenameControl::Text2) && !f.window.enabled.value(RenameControl::Label2));
        QCOMPARE(f.window.texts.value(RenameControl::Text2), QString());
        f.logic.ownStartChosen();
        QVERIFY(f.window.enabled.value(RenameControl::Text4));
        QCOMPARE(f.window.log, (QStringList{QStringLiteral("focus %1").arg(int(RenameControl::Text2)),
                                            QStringLiteral("focus %1").arg(int(RenameControl::Text4))}));
    }

    // RENAME runs the engine on the rules' own selection; every end but the
    // refused name empties it through ClearSelection, states and all.
    void renameRunsOnTheSelection()
    {
        Fixture f;
        f.renamer.existing = {"/d/a.txt", "/d/b.txt"};
        f.logic.SelectFiles("/d", {"a.txt", "b.txt"}, {0, 1});
        RenameSettings s;
        s.NewName = "x";
        const RenameOutcome done = f.logic.RenameSelection(s);
        QCOMPARE(done.end, RenameOutcome::End::Completed);
        QCOMPARE(f.renamer.existing, (QSet<QString>{"/d/x0001.txt", "/d/x0002.txt"}));
        QCOMPARE(f.boxes.shown.last().text, QStringLiteral("Renaiming Complete"));
        QVERIFY(f.logic.selection().isEmpty());
        QVERIFY(f.window.rows.isEmpty());
        QCOMPARE(f.window.states(), QStringLiteral("---"));
        QVERIFY(f.window.log.contains("refresh"));

        f.logic.SelectFiles("/d", {"x0001.txt"}, {0});
        s.NewName.clear();
        QCOMPARE(f.logic.RenameSelection(s).end, RenameOutcome::End::Refused);
        QCOMPARE(f.boxes.shown.last().title, QStringLiteral("qm"));
        QCOMPARE(f.window.log.last(), QStringLiteral("focus name"));
        QCOMPARE(f.logic.selection().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestRenameWindowLogic)
#include "tst_rename_window_logic.moc"
