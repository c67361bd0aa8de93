// A main window's menu keys against its fields' own: the menu wins while its
// command is enabled, the field keeps the key otherwise, and dialogs of the
// window keep theirs.

#include "shell/menu_shortcuts.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace qm;

class TestMenuShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void menuKeyWinsOverTheField_data();
    void menuKeyWinsOverTheField();
    void keysTheMenuLacksStayWithTheField();
    void dialogsKeepTheirKeys();

private:
    QMainWindow *m_window = nullptr;
    QLineEdit *m_field = nullptr;
    QAction *m_selectAll = nullptr;
    QAction *m_delete = nullptr;
    int m_selectAllRuns = 0;
    int m_deleteRuns = 0;
};

void TestMenuShortcuts::init()
{
    m_window = new QMainWindow;
    m_field = new QLineEdit(QStringLiteral("abc"), m_window);
    m_window->setCentralWidget(m_field);
    QMenu *edit = m_window->menuBar()->addMenu(QStringLiteral("Edit"));
    QMenu *sub = edit->addMenu(QStringLiteral("More"));  // submenus count too
    m_selectAll = edit->addAction(QStringLiteral("Select All"));
    m_selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_delete = sub->addAction(QStringLiteral("Delete"));
    m_delete->setShortcut(QKeySequence(Qt::Key_Delete));
    m_selectAllRuns = m_deleteRuns = 0;
    connect(m_selectAll, &QAction::triggered, this, [this] { ++m_selectAllRuns; });
    connect(m_delete, &QAction::triggered, this, [this] { ++m_deleteRuns; });
    giveMenuKeysPriority(m_window);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window));
    m_field->setFocus();
    m_field->setCursorPosition(1);
}

void TestMenuShortcuts::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestMenuShortcuts::menuKeyWinsOverTheField_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::newRow("enabled: the menu runs") << true;
    QTest::newRow("disabled: the field keeps its keys") << false;
}

void TestMenuShortcuts::menuKeyWinsOverTheField()
{
    QFETCH(bool, enabled);
    m_selectAll->setEnabled(enabled);
    m_delete->setEnabled(enabled);

    QTest::keyClick(m_field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(m_selectAllRuns, enabled ? 1 : 0);
    QCOMPARE(m_field->selectedText(), enabled ? QString() : QStringLiteral("abc"));

    m_field->setCursorPosition(1);
    QTest::keyClick(m_field, Qt::Key_Delete);
    QCOMPARE(m_deleteRuns, enabled ? 1 : 0);
    QCOMPARE(m_field->text(), enabled ? QStringLiteral("abc") : QStringLiteral("ac"));
    // The keypad's Del is the same key.
    QTest::keyClick(m_field, Qt::Key_Delete, Qt::KeypadModifier);
    QCOMPARE(m_deleteRuns, enabled ? 2 : 0);
}

void TestMenuShortcuts::keysTheMenuLacksStayWithTheField()
{
    QTest::keyClick(m_field, Qt::Key_End);
    QCOMPARE(m_field->cursorPosition(), 3);
    QTest::keyClick(m_field, Qt::Key_Backspace);
    QCOMPARE(m_field->text(), QStringLiteral("ab"));
    QCOMPARE(m_selectAllRuns + m_deleteRuns, 0);
}

void TestMenuShortcuts::dialogsKeepTheirKeys()
{
    QDialog dialog(m_window);
    auto *field = new QLineEdit(QStringLiteral("xyz"), &dialog);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(field->selectedText(), QStringLiteral("xyz"));
    QCOMPARE(m_selectAllRuns, 0);
}

QTEST_MAIN(TestMenuShortcuts)
#include "tst_menu_shortcuts.moc"
