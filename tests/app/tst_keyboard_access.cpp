// Every window by keyboard and screen reader: each control that takes the
// focus has a name that assistive tools read out, Tab reaches each enabled
// button, and the main windows' Tab order follows what the eye reads.

#include "common/every_window.h"
#include "document/rich_text_box.h"
#include "shell/display.h"

#include <QAbstractButton>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QtTest>

using namespace qm;

namespace {

bool shownIn(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
    }
    return true;
}

QString accessibleName(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// A control that takes Tab itself; parts of a composite control (the line
// edit of a combo box, a view's viewport) pass the focus to it.
bool takesTab(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}

// The controls Tab reaches from the window's first one, in order, until the
// chain comes round again.
QStringList tabWalk(QWidget *window, bool backwards = false)
{
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QWidget *start = nullptr;
    for (QWidget *w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (takesTab(w) && w->isEnabled() && shownIn(w, window)) {
            start = w;
            break;
        }
    }
    if (!start)
        return {};
    start->setFocus(Qt::TabFocusReason);
    QStringList seen;
    QList<QWidget *> visited;
    for (int step = 0; step < 200; ++step) {
        QWidget *focus = QApplication::focusWidget();
        if (!focus || visited.contains(focus))
            break;
        visited << focus;
        seen << focus->objectName();
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return seen;
}

// Decorative or covered buttons that are no Tab stop on purpose.
const QStringList kNoTabStop = {QStringLiteral("Command5@frmMain"), QStringLiteral("cmdDummy@aber")};

} // namespace

class TestKeyboardAccess : public QObject
{
    Q_OBJECT
private slots:
    void init() { setDisplayClass(DisplayClass::Screen800); }

    void everyWindow_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &window : test::windowCases().keys())
            QTest::newRow(qPrintable(window)) << window;
    }

    void everyWindow()
    {
        QFETCH(QString, window);
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = test::windowCases().value(window).make(s);
        // The splash sets its captions as it loads.
        if (auto *splash = qobject_cast<Scroll *>(w.get()))
            QVERIFY(splash->Form_Load());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        // Each control that takes the focus, and each button, has a name; a
        // caption on two lines is read as one.
        QStringList nameless;
        for (QWidget *c : w->findChildren<QWidget *>()) {
            if (!shownIn(c, w.get()) || !(takesTab(c) || qobject_cast<QAbstractButton *>(c)))
                continue;
            if (kNoTabStop.contains(c->objectName() + QLatin1Char('@') + window))
                continue;
            const QString name = accessibleName(c);
            if (name.trimmed().isEmpty() || name.contains(QLatin1Char('\n')))
                nameless << QStringLiteral("%1 (%2): \"%3\"").arg(c->objectName(), QLatin1String(c->metaObject()->className()), name);
        }
        QVERIFY2(nameless.isEmpty(), qPrintable(nameless.join(QLatin1String(", "))));

        // Tab reaches each enabled button (a group of option buttons at its
        // chosen one); the toolbar's buttons repeat the menus.
        const QStringList walked = tabWalk(w.get());
        QStringList missed;
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!shownIn(b, w.get()) || !b->isEnabled() || qobject_cast<QToolBar *>(b->parentWidget()))
                continue;
            if (kNoTabStop.contains(b->objectName() + QLatin1Char('@') + window))
                continue;
            if (qobject_cast<QRadioButton *>(b) && b->autoExclusive() && !b->isChecked())
                continue;
            if (!walked.contains(b->objectName()))
                missed << b->objectName();
        }
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("not reached: %1; walked: %2")
                                                  .arg(missed.join(QLatin1String(", ")), walked.join(QLatin1String(", ")))));
        // No Tab stop for what is no control to the user.
        for (const QString &skipped : kNoTabStop) {
            if (skipped.endsWith(QLatin1Char('@') + window))
                QVERIFY2(!walked.contains(skipped.section(QLatin1Char('@'), 0, 0)), qPrintable(skipped));
        }
        // The frame drawn as a button around RENAME is no button to a screen reader.
        if (window == QLatin1String("frmMain")) {
            QAccessibleInterface *frame = QAccessible::queryAccessibleInterface(w->findChild<QWidget *>("Command5"));
            QVERIFY(frame);
            QVERIFY(frame->role() != QAccessible::PushButton && frame->role() != QAccessible::Button);
            QVERIFY(!frame->state().focusable);
            QVERIFY(frame->actionInterface() == nullptr || frame->actionInterface()->actionNames().isEmpty());
        }
    }

    // The name is what a sighted user reads beside the control.
    void namesReadBesideTheControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("list pattern") << "aber" << "Text2" << "File pattern";
        QTest::newRow("list tree") << "aber" << "Dir1" << "Directories";
        QTest::newRow("list files") << "aber" << "File1" << "Files";
        QTest::newRow("document: its heading") << "aber" << "RichTextBox2" << "Filenames to print or Save";
        QTest::newRow("toolbar: its tooltip") << "aber" << "Toolbar1Button_i" << "Print";
        QTest::newRow("rename pattern") << "frmMain" << "Text1" << "File pattern";
        QTest::newRow("selection: its heading") << "frmMain" << "List2" << "Filenames to Rename";
        QTest::newRow("new name: its wrapped label") << "frmMain" << "Text3" << "ENTER NEW FILENAME";
        QTest::newRow("new extension: its label") << "frmMain" << "Text2" << "New extension?";
        QTest::newRow("start number: its option") << "frmMain" << "Text4" << "Other Start Number";
        QTest::newRow("a fact: its label") << "frmSystemInfo" << "Text2" << "Operating System";
        QTest::newRow("caption on two lines") << "frmSystemInfo" << "Command1" << "More Information";
        QTest::newRow("Radical Select start") << "frmsearch" << "cmdgo" << "Start";
        QTest::newRow("Radical Select tree") << "frmsearch" << "Dir1" << "Directories";
    }

    void namesReadBesideTheControl()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, name);
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = test::windowCases().value(window).make(s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QWidget *c = w->findChild<QWidget *>(control);
        if (!c) {
            // A toolbar button is found by its action.
            if (auto *action = w->findChild<QAction *>(control))
                c = w->findChild<QToolBar *>()->widgetForAction(action);
        }
        QVERIFY2(c, qPrintable(control));
        QCOMPARE(accessibleName(c), name);
        if (QTest::currentDataTag() == QByteArray("caption on two lines"))
            QCOMPARE(qobject_cast<QAbstractButton *>(c)->text(), QStringLiteral("More\nInformation"));
    }

    // Tab and Shift+Tab in the main windows, in the order the eye reads them.
    void mainWindowTabOrder_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("aber") << "aber"
                              << QStringList{"Drive1", "Text2", "Dir1", "Check1", "File1", "Command1", "cmdUndo", "RichTextBox2",
                                             "Command4", "Command5", "Command2", "Command3"};
        QTest::newRow("frmMain") << "frmMain"
                                 << QStringList{"Drive1", "Text1", "Dir1", "File1", "Command1", "Command2", "List2",
                                                "Command4", "Option3", "Option1", "Text3", "Command3"};
    }

    void mainWindowTabOrder()
    {
        QFETCH(QString, window);
        QFETCH(QStringList, order);
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = test::windowCases().value(window).make(s);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        if (auto *doc = w->findChild<RichTextBox *>(QStringLiteral("RichTextBox2"))) {
            // A document with a line: Save, Print and Clear are on.
            doc->setFocus();
            QTest::keyClicks(doc, QStringLiteral("a"));
            QVERIFY(!doc->toPlainText().contains(QLatin1Char('\t')));
        }
        if (auto *clear = w->findChild<QPushButton *>(QStringLiteral("Command4")); clear && window == QLatin1String("frmMain"))
            clear->setEnabled(true);  // as a filled selection leaves it
        qInfo() << window << "Tab order:" << tabWalk(w.get());
        QCOMPARE(tabWalk(w.get()), order);
        // Shift+Tab walks the same way back.
        QStringList back = order;
        std::reverse(back.begin() + 1, back.end());
        QCOMPARE(tabWalk(w.get(), true), back);
        // Tab typed no tab character into the document.
        if (auto *doc = w->findChild<RichTextBox *>(QStringLiteral("RichTextBox2")))
            QCOMPARE(doc->toPlainText(), QStringLiteral("a"));
    }
};

QTEST_MAIN(TestKeyboardAccess)
#include "tst_keyboard_access.moc"
