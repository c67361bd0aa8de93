// Every window by keyboard and screen reader: each control that takes the
// focus has a name that assistive tools read out, Tab reaches each enabled
// button, and the main windows' Tab order follows what the eye reads.

#include "common/every_window.h"
#include "browser/browser_file_list.h"
#include "common/languages.h"
#include "document/rich_text_box.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/display.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <functional>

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
QStringList tabWalk(QWidget *window, bool backwards = false, const std::function<void(QWidget *)> &atEachStop = {})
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
        if (atEachStop)
            atEachStop(focus);
        QTest::keyClick(focus, backwards ? Qt::Key_Backtab : Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return seen;
}

// The access key a caption marks ("&File": F), or nothing when it marks
// none; why it is no good, when it is not.
struct AccessKey
{
    QChar key;
    QString fault;
};

AccessKey accessKeyOf(const QString &caption)
{
    AccessKey found;
    int marks = 0;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&')) {
            ++i;  // an ampersand of the text
            continue;
        }
        ++marks;
        if (i + 1 < caption.size())
            found.key = caption.at(i + 1).toUpper();
    }
    if (marks == 0)
        found.fault = QStringLiteral("no access key");
    else if (marks > 1)
        found.fault = QStringLiteral("%1 access keys").arg(marks);
    // A key every keyboard has: a Latin letter or a digit.
    else if (found.key.unicode() > 0x7F || !found.key.isLetterOrNumber())
        found.fault = QStringLiteral("access key \"%1\" is no letter of every keyboard").arg(found.key);
    return found;
}

// Every entry of menu and of its submenus has a key of its own within its
// menu; the faults found, one line each.
QStringList menuKeyFaults(const QMenu *menu)
{
    QStringList faults;
    QHash<QChar, QString> taken;
    for (const QAction *a : menu->actions()) {
        if (a->isSeparator())
            continue;
        const AccessKey key = accessKeyOf(a->text());
        if (!key.fault.isEmpty())
            faults << QStringLiteral("%1 \"%2\": %3").arg(menu->objectName(), a->text(), key.fault);
        else if (taken.contains(key.key))
            faults << QStringLiteral("%1: \"%2\" and \"%3\" both take %4").arg(menu->objectName(), taken.value(key.key), a->text(), key.key);
        else
            taken.insert(key.key, a->text());
        if (a->menu())
            faults << menuKeyFaults(a->menu());
    }
    return faults;
}

Qt::Key keyOf(QChar letter)
{
    return letter.isDigit() ? Qt::Key(Qt::Key_0 + letter.digitValue()) : Qt::Key(Qt::Key_A + (letter.unicode() - 'A'));
}

// The windows with a menu bar.
QStringList windowsWithMenus()
{
    QStringList out;
    for (const QString &window : test::windowCases().keys()) {
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = test::windowCases().value(window).make(s);
        if (w->findChild<QMenuBar *>())
            out << window;
    }
    out.sort();
    return out;
}

// A window of the table, shown and active, as a user finds it.
std::unique_ptr<QWidget> openWindow(const QString &name, test::WindowFixtures &s)
{
    std::unique_ptr<QWidget> w = test::windowCases().value(name).make(s);
    w->show();
    if (QTest::qWaitForWindowExposed(w.get())) {
        QApplication::setActiveWindow(w.get());
        QTest::qWaitForWindowActive(w.get());
    }
    return w;
}

// The status bar's panel of a main window; nullptr for the others.
QLabel *statusPanel(const QWidget *window)
{
    return window->findChild<QLabel *>(QStringLiteral("StatusBar1Panel1"));
}

QString accessibleDescription(QWidget *w)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Description) : QString();
}

// Whether the user sees w: it and its parents are shown, and no control
// drawn after it covers it whole.
bool seenInWindow(const QWidget *w, const QWidget *window)
{
    for (const QWidget *c = w; c && c != window; c = c->parentWidget()) {
        if (c->isHidden())
            return false;
        const QWidget *parent = c->parentWidget();
        if (!parent)
            break;
        const QObjectList &siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget *>(c)) + 1; i < siblings.size(); ++i) {
            const auto *above = qobject_cast<const QWidget *>(siblings.at(i));
            if (above && !above->isWindow() && !above->isHidden() && above->geometry().contains(c->geometry()))
                return false;
        }
    }
    return true;
}

// A frame drawn as a line: thin, with nothing inside.
bool isLine(const QWidget *w)
{
    const auto *frame = qobject_cast<const QFrame *>(w);
    return frame && !qobject_cast<const QLabel *>(w) && w->findChildren<QWidget *>().isEmpty()
           && qMin(w->width(), w->height()) <= 3;
}

// What assistive tools read of every object under face that they should
// not: a thing the eye does not see that is not marked invisible, a line
// that is no separator or has a name, anything read as a (window's) frame.
void collectMisreadings(QAccessibleInterface *face, const QWidget *window, QStringList &out)
{
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface *child = face->child(i);
        if (!child)
            continue;
        auto *w = qobject_cast<QWidget *>(child->object());
        const QString what = w ? w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className()) : QString();
        if (w && !child->state().invisible && !seenInWindow(w, window))
            out << QStringLiteral("%1 is read out (\"%2\") but not seen").arg(what, child->text(QAccessible::Name));
        if (w && seenInWindow(w, window) && isLine(w)
            && (child->role() != QAccessible::Separator || !child->text(QAccessible::Name).isEmpty()))
            out << QStringLiteral("line %1 reads as role %2 \"%3\"").arg(what).arg(int(child->role())).arg(child->text(QAccessible::Name));
        // Border is read as a frame, which to assistive tools is a window's.
        if (child->role() == QAccessible::Border)
            out << QStringLiteral("%1 reads as a frame").arg(what);
        if (!child->state().invisible)
            collectMisreadings(child, window, out);
    }
}

// Decorative or covered buttons that are no Tab stop on purpose.
const QStringList kNoTabStop = {QStringLiteral("Command5@frmMain"), QStringLiteral("cmdDummy@aber")};

} // namespace

class TestKeyboardAccess : public QObject
{
    Q_OBJECT
private slots:
    void init() { setDisplayClass(DisplayClass::Screen800); }
    void cleanup() { setProgramLanguage(Language::English); }

    // Alt and a letter opens each menu, the letter the title marks; within
    // an open menu each entry has a letter of its own. In every language.
    void menuAccessKeys_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<Language>("language");
        const QStringList windows = windowsWithMenus();
        QVERIFY(windows.contains(QStringLiteral("aber")) && windows.contains(QStringLiteral("frmMain")));
        for (const QString &window : windows) {
            for (const test::NamedLanguage &l : test::kLanguages)
                QTest::addRow("%s %s", qPrintable(window), l.name) << window << l.language;
        }
    }

    void menuAccessKeys()
    {
        QFETCH(QString, window);
        QFETCH(Language, language);
        setProgramLanguage(language);
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = openWindow(window, s);
        QVERIFY(w->isActiveWindow());

        const QMenuBar *bar = w->findChild<QMenuBar *>();
        QVERIFY(bar);
        QStringList faults;
        QHash<QChar, QString> titles;
        for (const QAction *title : bar->actions()) {
            const AccessKey key = accessKeyOf(title->text());
            if (!key.fault.isEmpty())
                faults << QStringLiteral("menu bar \"%1\": %2").arg(title->text(), key.fault);
            else if (titles.contains(key.key))
                faults << QStringLiteral("menu bar: \"%1\" and \"%2\" both take %3").arg(titles.value(key.key), title->text(), key.key);
            else
                titles.insert(key.key, title->text());
            QVERIFY(title->menu());
            faults << menuKeyFaults(title->menu());
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));

        // Alt and the title's letter opens that menu, wherever the focus is:
        // each title from each control Tab reaches, in turn.
        const QStringList stops = tabWalk(w.get());
        QVERIFY(!stops.isEmpty());
        const QList<QAction *> titleActions = bar->actions();
        for (qsizetype i = 0; i < qMax(stops.size(), titleActions.size()); ++i) {
            const QAction *title = titleActions.at(i % titleActions.size());
            auto *focus = w->findChild<QWidget *>(stops.at(i % stops.size()));
            QVERIFY(focus);
            focus->setFocus(Qt::TabFocusReason);
            QTest::keyClick(focus, keyOf(accessKeyOf(title->text()).key), Qt::AltModifier);
            QTRY_VERIFY2(QApplication::activePopupWidget() == title->menu(),
                         qPrintable(QStringLiteral("%1 from %2").arg(title->text(), focus->objectName())));
            QTest::keyClick(title->menu(), Qt::Key_Escape);
            title->menu()->close();
            QTRY_VERIFY(!QApplication::activePopupWidget());
        }
    }

    // The About box, which only the toolbar opened, from the keyboard: its
    // entry in the Help menu.
    void aboutBoxFromTheKeyboard_data()
    {
        QTest::addColumn<Language>("language");
        for (const test::NamedLanguage &l : test::kLanguages)
            QTest::newRow(l.name) << l.language;
    }

    void aboutBoxFromTheKeyboard()
    {
        QFETCH(Language, language);
        setProgramLanguage(language);
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = openWindow(QStringLiteral("aber"), s);
        QVERIFY(w->isActiveWindow());
        auto *helpMenu = w->findChild<QMenu *>(QStringLiteral("help"));
        auto *about = w->findChild<QAction *>(QStringLiteral("mnuAbout"));
        QVERIFY(helpMenu && about);
        QVERIFY(helpMenu->actions().contains(about));

        const AccessKey menuKey = accessKeyOf(helpMenu->title());
        const AccessKey entryKey = accessKeyOf(about->text());
        QVERIFY2(menuKey.fault.isEmpty() && entryKey.fault.isEmpty(), qPrintable(menuKey.fault + entryKey.fault));
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
        QTest::keyClick(focus, keyOf(menuKey.key), Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(helpMenu));
        // The box is modal: it is seen and closed from the event loop it runs.
        QString opened;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = QLatin1String(box->metaObject()->className());
                box->reject();
            }
        });
        poll.start(10);
        QTest::keyClick(helpMenu, keyOf(entryKey.key));
        QTRY_COMPARE(opened, QStringLiteral("qm::Form2"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // The status bar's hint of a control shows when the control takes the
    // focus, not only under the pointer, and it is the control's description
    // to assistive tools; in the window's language.
    void focusShowsTheHint_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("id");          // the hint's string, or
        QTest::addColumn<QString>("literal"); // the hint fixed in the window
        QTest::addColumn<Language>("language");
        struct Row { const char *window, *control; int id; const char *literal; };
        const Row rows[] = {
            {"frmMain", "Command1", sid::HoverSelect, nullptr},
            {"frmMain", "Command2", sid::HoverUnselect, nullptr},
            {"frmMain", "Command3", sid::HoverRename, nullptr},
            {"frmMain", "Command4", 0, "Opens a path to cyberspace and lets you in(?) or as it says"},
            {"frmMain", "List2", 0, "Files to Rename goes here"},
            {"frmMain", "Option1", sid::HoverKeepExtension, nullptr},
            {"frmMain", "Option2", sid::HoverNewExtension, nullptr},
            {"frmMain", "Option3", sid::HoverIndex0001, nullptr},
            {"frmMain", "Option4", sid::HoverIndex001, nullptr},
            {"frmMain", "Option5", sid::HoverIndex01, nullptr},
            {"frmMain", "Option6", sid::HoverOtherStart, nullptr},
            {"frmMain", "Text2", 0, "New extension goes here, usually 3 characters sometimes 4 or 5"},
            {"frmMain", "Text3", sid::HoverNewName, nullptr},
            {"frmMain", "Text4", 0, "Your own start number. Example: 0048, 0334 or any other 4 digit number"},
            {"aber", "Command1", sid::HoverAddToList, nullptr},
            {"aber", "Command5", sid::HoverSaveToFile, nullptr},
            {"aber", "Command2", sid::HoverPrint, nullptr},
            {"aber", "Command3", sid::HoverClearList, nullptr},
            {"aber", "Command4", sid::HoverQuit, nullptr},
            {"aber", "Check1", sid::HoverViewPictures, nullptr},
        };
        for (const test::NamedLanguage &l : test::kLanguages) {
            for (const Row &r : rows)
                QTest::addRow("%s %s %s", r.window, r.control, l.name)
                    << r.window << r.control << r.id << QString::fromLatin1(r.literal ? r.literal : "") << l.language;
        }
    }

    void focusShowsTheHint()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, id);
        QFETCH(QString, literal);
        QFETCH(Language, language);
        setProgramLanguage(language);
        const QString hint = id ? str(id) : literal;
        QVERIFY(!hint.isEmpty());
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = openWindow(window, s);
        QVERIFY(w->isActiveWindow());
        auto *c = w->findChild<QWidget *>(control);
        QVERIFY(c);
        QCOMPARE(accessibleDescription(c), hint);

        // Fields and buttons off at the start take the focus once they are on.
        c->setEnabled(true);
        QLabel *panel = statusPanel(w.get());
        QVERIFY(panel);
        panel->setText(QStringLiteral("before"));
        c->setFocus(Qt::TabFocusReason);
        QVERIFY(c->hasFocus());
        QCOMPARE(panel->text(), hint);
    }

    // In picture view the list window's button hints are not written, by
    // the pointer nor by the focus.
    void pictureViewKeepsThePanel()
    {
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = openWindow(QStringLiteral("aber"), s);
        QVERIFY(w->isActiveWindow());
        auto *check = w->findChild<QAbstractButton *>(QStringLiteral("Check1"));
        QVERIFY(check);
        check->click();
        QVERIFY(check->isChecked());
        QLabel *panel = statusPanel(w.get());
        panel->setText(QStringLiteral("before"));
        auto *quit = w->findChild<QWidget *>(QStringLiteral("Command4"));
        quit->setFocus(Qt::TabFocusReason);
        QVERIFY(quit->hasFocus());
        QCOMPARE(panel->text(), QStringLiteral("before"));
        QCOMPARE(accessibleDescription(quit), str(sid::HoverQuit));
    }

    // Each window reads as what it is, with its name; under it, nothing the
    // eye does not see is read out, and lines are separators.
    void windowsReadAsWhatTheyAre_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("role");
        const QHash<QString, QAccessible::Role> roles = {
            {"Scroll", QAccessible::Dialog},          {"Form5", QAccessible::Dialog},
            {"Form2", QAccessible::Dialog},           {"frmMain", QAccessible::Window},
            {"frmNewNames", QAccessible::Window},     {"aber", QAccessible::Window},
            {"frmNameTemplate", QAccessible::Dialog}, {"frmsearch", QAccessible::Dialog},
            {"frmPrintConfirm", QAccessible::Dialog}, {"frmSystemInfo", QAccessible::Dialog},
            {"frmSysteminfo2", QAccessible::Dialog},
            {"frmPrintPreview", QAccessible::Dialog},
            {"frmPageSetup", QAccessible::Dialog},
        };
        QStringList windows = test::windowCases().keys();
        windows.sort();
        for (const QString &window : windows) {
            QVERIFY2(roles.contains(window), qPrintable(window));
            QTest::newRow(qPrintable(window)) << window << int(roles.value(window));
        }
    }

    void windowsReadAsWhatTheyAre()
    {
        QFETCH(QString, window);
        QFETCH(int, role);
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = test::windowCases().value(window).make(s);
        if (auto *splash = qobject_cast<Scroll *>(w.get()))
            QVERIFY(splash->Form_Load());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));

        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w.get());
        QVERIFY(face);
        QCOMPARE(int(face->role()), role);
        QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty(), "the window has no name");
        QStringList misread;
        collectMisreadings(face, w.get(), misread);
        QVERIFY2(misread.isEmpty(), qPrintable(misread.join(QLatin1Char('\n'))));
    }

    // An undo hands the focus to a hidden button for a moment: a screen
    // reader, told of every focus change, hears of nothing it could not see.
    void undoAnnouncesNothingHidden()
    {
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = openWindow(QStringLiteral("aber"), s);
        QVERIFY(w->isActiveWindow());
        auto *doc = w->findChild<RichTextBox *>(QStringLiteral("RichTextBox2"));
        auto *undo = w->findChild<QPushButton *>(QStringLiteral("cmdUndo"));
        QVERIFY(doc && undo);
        doc->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(doc, QStringLiteral("abc"));
        QVERIFY(undo->isEnabled());
        undo->setFocus(Qt::TabFocusReason);

        // What Qt tells assistive tools of each widget that takes the focus.
        QStringList heard;
        bool documentHeard = false;
        const QMetaObject::Connection watch = connect(qApp, &QApplication::focusChanged, this, [&](QWidget *, QWidget *now) {
            QAccessibleInterface *face = now ? QAccessible::queryAccessibleInterface(now) : nullptr;
            if (!face || face->state().invisible)
                return;
            const QString name = face->text(QAccessible::Name);
            if (!seenInWindow(now, w.get()) || name.isEmpty())
                heard << QStringLiteral("%1 \"%2\"").arg(now->objectName(), name);
            documentHeard = documentHeard || now == doc;
        });
        QTest::keyClick(undo, Qt::Key_Space);
        disconnect(watch);
        QCOMPARE(doc->toPlainText(), QStringLiteral("ab"));
        QVERIFY(doc->hasFocus());
        QVERIFY2(heard.isEmpty(), qPrintable(QStringLiteral("read out: ") + heard.join(QLatin1String(", "))));
        QVERIFY(documentHeard);
    }

    // The row the focus shows on as it comes into a file list with nothing
    // highlighted is no choice yet: the first arrow key chooses it, as it
    // would from no row; a highlighted row is where the focus comes to.
    void fileListFocusRow()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
            QFile file(dir.filePath(QLatin1String(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        test::WindowFixtures s;
        const std::unique_ptr<QWidget> w = openWindow(QStringLiteral("frmMain"), s);
        QVERIFY(w->isActiveWindow());
        auto *files = w->findChild<FileListBox *>(QStringLiteral("File1"));
        QVERIFY(files);
        files->setPath(dir.path());
        QCOMPARE(files->count(), 4);
        auto *pattern = w->findChild<QLineEdit *>(QStringLiteral("Text1"));

        // By the mouse the click chooses; the focus alone makes nothing current.
        pattern->setFocus(Qt::TabFocusReason);
        files->setFocus(Qt::MouseFocusReason);
        QVERIFY(!files->currentIndex().isValid());

        pattern->setFocus(Qt::TabFocusReason);
        files->setFocus(Qt::TabFocusReason);
        QCOMPARE(files->currentIndex().row(), 0);
        QVERIFY(files->highlightedRows().isEmpty());
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(files->currentIndex().row(), 0);
        QCOMPARE(files->highlightedRows(), QList<int>{0});
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(files->currentIndex().row(), 1);
        QCOMPARE(files->highlightedRows(), QList<int>{1});

        // Refilled with the third row highlighted, the focus comes to it.
        files->refresh();
        files->highlightRow(2);
        QVERIFY(!files->currentIndex().isValid());
        pattern->setFocus(Qt::TabFocusReason);
        files->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(files->currentIndex().row(), 2);
        QCOMPARE(files->highlightedRows(), QList<int>{2});
        QTest::keyClick(files, Qt::Key_Down);
        QCOMPARE(files->currentIndex().row(), 3);
    }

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
        // chosen one); the toolbar's buttons repeat the menus. Where the
        // window has a status bar, each stop with a description shows it there.
        // A list with rows shows at once where the focus is (a current row,
        // drawn), and taking the focus highlights nothing.
        QLabel *panel = statusPanel(w.get());
        QStringList hintsUnseen, focusUnseen;
        QHash<QAbstractItemView *, QModelIndexList> highlighted;
        for (QAbstractItemView *view : w->findChildren<QAbstractItemView *>()) {
            if (view->model() && view->selectionModel())
                highlighted.insert(view, view->selectionModel()->selectedIndexes());
        }
        int listsEntered = 0;
        const QStringList walked = tabWalk(w.get(), false, [&](QWidget *stop) {
            const QString hint = accessibleDescription(stop);
            if (panel && !hint.isEmpty() && panel->text() != hint)
                hintsUnseen << QStringLiteral("%1: \"%2\"").arg(stop->objectName(), panel->text());
            auto *view = qobject_cast<QAbstractItemView *>(stop);
            if (!view || !view->model() || view->model()->rowCount(view->rootIndex()) == 0)
                return;
            ++listsEntered;
            const QModelIndex current = view->currentIndex();
            if (!current.isValid()) {
                focusUnseen << view->objectName() + QStringLiteral(": no current row");
                return;
            }
            if (view->selectionModel()->selectedIndexes() != highlighted.value(view))
                focusUnseen << view->objectName() + QStringLiteral(": the focus changed the highlighting");
            // The current row is drawn as such: without it the list looks otherwise.
            const QImage withFocus = view->grab().toImage();
            view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
            const QImage without = view->grab().toImage();
            view->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
            if (withFocus == without)
                focusUnseen << view->objectName() + QStringLiteral(": the current row is not drawn");
        });
        QVERIFY2(hintsUnseen.isEmpty(), qPrintable(hintsUnseen.join(QLatin1String(", "))));
        QVERIFY2(focusUnseen.isEmpty(), qPrintable(focusUnseen.join(QLatin1String(", "))));
        // The browsers' file lists list the test's directory: never empty.
        if (w->findChild<FileListBox *>())
            QVERIFY(listsEntered > 0);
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
