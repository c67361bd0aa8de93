// Every window against its own layout: each row names a control of the
// window, and each control sits where its row puts it, for every display
// class. A row that names no control stops the set-up, naming the window and
// the control.

#include "common/every_window.h"
#include "common/languages.h"
#include "listing/aber.h"
#include "listing/frmPrintConfirm.h"
#include "radical_select/fake_radical_ports.h"
#include "radical_select/frmsearch.h"
#include "renamer/frmMain.h"
#include "shell/Form2.h"
#include "shell/Form5.h"
#include "shell/Scroll.h"
#include "shell/apply_layout.h"
#include "shell/display.h"
#include "sysinfo/frmSystemInfo.h"
#include "sysinfo/frmSysteminfo2.h"
#include "resources/strings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include <functional>
#include <memory>

using namespace qm;
using test::WindowCase;
using test::windowCases;

namespace {

// The argument that makes this program set up frmMain from a table with one
// control renamed, which must stop it (see setUpFailsLoudly).
const char *const kRenamedRowArgument = "--set-up-with-renamed-row";

using Services = test::WindowFixtures;


// The room a control gives its caption, and what the caption needs, in
// pixels; measured as the style draws it, so that a caption that shows cut
// on screen is caught here.
struct CaptionRoom
{
    QString control;
    QString caption;
    int needed = 0;
    int room = 0;
};

QList<CaptionRoom> captionRooms(const QWidget *window)
{
    QList<CaptionRoom> rooms;
    const auto shown = [window](const QWidget *w) {
        for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
            if (p->isHidden())
                return false;
        }
        return true;
    };
    for (const QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (button->text().isEmpty() || !shown(button))
            continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement contents = QStyle::SE_PushButtonContents;
        if (qobject_cast<const QRadioButton *>(button))
            contents = QStyle::SE_RadioButtonContents;
        else if (qobject_cast<const QCheckBox *>(button))
            contents = QStyle::SE_CheckBoxContents;
        const QRect contentsRect = button->style()->subElementRect(contents, &option, button);
        const QSize needed = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
        rooms.append({button->objectName(), button->text(), needed.width(), contentsRect.width()});
        // A caption on two lines needs their height as well.
        rooms.append({button->objectName() + QStringLiteral(" (height)"), button->text(), needed.height(),
                      std::max(contentsRect.height(), button->fontMetrics().height())});
    }
    for (const QLabel *label : window->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || !shown(label))
            continue;
        if (label->wordWrap()) {
            // Wrapped captions need their lines' height.
            rooms.append({label->objectName(), label->text(), label->heightForWidth(label->contentsRect().width()),
                          label->contentsRect().height()});
        } else {
            rooms.append({label->objectName(), label->text(), label->fontMetrics().horizontalAdvance(label->text()),
                          label->contentsRect().width()});
        }
    }
    for (const QGroupBox *frame : window->findChildren<QGroupBox *>()) {
        if (frame->title().isEmpty() || !shown(frame))
            continue;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        // The title starts where the style puts it and must end inside the frame.
        rooms.append({frame->objectName(), frame->title(), label.left() + frame->fontMetrics().horizontalAdvance(frame->title()),
                      frame->width()});
    }
    return rooms;
}

// What a control draws, in the window's coordinates: its text, where the
// style puts it and as large as the control's font metrics make it, and the
// rest of what it paints (an option's indicator, a field's box).
struct DrawnControl
{
    const QWidget *control = nullptr;
    QRect text;       // empty when the control shows no text
    QRect drawn;      // everything it paints, the text included
    bool opaque = false;  // paints its whole rectangle (a button, a field)
};

QRect inWindow(const QWidget *control, const QRect &r, const QWidget *window)
{
    return QRect(control->mapTo(window, r.topLeft()), r.size());
}

bool shownIn(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w; p && p != window; p = p->parentWidget()) {
        if (p->isHidden())
            return false;
    }
    return true;
}

DrawnControl drawnControl(const QWidget *w, const QWidget *window)
{
    DrawnControl d{w, {}, inWindow(w, w->rect(), window), true};
    const QFontMetrics metrics = w->fontMetrics();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w); button && !qobject_cast<const QPushButton *>(w)) {
        // An option or a check box: its indicator and its text, on nothing.
        const bool radio = qobject_cast<const QRadioButton *>(w) != nullptr;
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = w->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &option, w);
        const QRect indicator = w->style()->subElementRect(
            radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, w);
        QRect text;
        if (!button->text().isEmpty())
            text = metrics.boundingRect(contents, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button->text());
        d = {w, text.isEmpty() ? QRect() : inWindow(w, text, window), inWindow(w, indicator.united(text), window), false};
    } else if (const auto *button = qobject_cast<const QPushButton *>(w)) {
        if (!button->text().isEmpty()) {
            const QRect text = metrics.boundingRect(w->rect(), Qt::AlignCenter | Qt::TextShowMnemonic, button->text());
            d.text = inWindow(w, text, window);
        }
    } else if (const auto *label = qobject_cast<const QLabel *>(w)) {
        // A label paints only its text or its picture.
        d.opaque = label->autoFillBackground();
        const QRect contents = label->contentsRect();
        if (!label->text().isEmpty()) {
            const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0) | Qt::TextShowMnemonic;
            const QRect text = metrics.boundingRect(contents, flags, label->text());
            d.text = inWindow(w, text, window);
            d.drawn = d.opaque ? d.drawn : d.text;
        } else if (const QPixmap picture = label->pixmap(); !picture.isNull()) {
            const QRect where = label->hasScaledContents()
                ? contents
                : QStyle::alignedRect(label->layoutDirection(), label->alignment(), picture.deviceIndependentSize().toSize(), contents);
            d.drawn = inWindow(w, where, window);
        } else if (!d.opaque) {
            d.drawn = QRect();
        }
    } else if (const auto *frame = qobject_cast<const QGroupBox *>(w)) {
        if (!frame->title().isEmpty()) {
            QStyleOptionGroupBox option;
            option.initFrom(frame);
            option.text = frame->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect title = w->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, w);
            d.text = inWindow(w, title.isEmpty() ? title
                                                 : QRect(title.topLeft(), QSize(metrics.horizontalAdvance(frame->title()), title.height())),
                              window);
        }
        d.opaque = false;
    }
    return d;
}

// Whether a is drawn above b: the later of two siblings, or of the
// ancestors that are siblings.
bool drawnAbove(const QWidget *a, const QWidget *b)
{
    for (const QWidget *x = a; x; x = x->parentWidget()) {
        for (const QWidget *y = b; y; y = y->parentWidget()) {
            if (x != y && x->parentWidget() && x->parentWidget() == y->parentWidget()) {
                const QObjectList &siblings = x->parentWidget()->children();
                return siblings.indexOf(const_cast<QWidget *>(x)) > siblings.indexOf(const_cast<QWidget *>(y));
            }
        }
    }
    return false;
}

bool related(const QWidget *a, const QWidget *b)
{
    return a->isAncestorOf(b) || b->isAncestorOf(a);
}

// Room a text keeps, in pixels, from whatever else is drawn beside it
// (letters need more to stay apart than lines do).
constexpr int kClearanceX = 2;
constexpr int kClearanceY = 1;

// Every text of the window's controls that is cut off (by its control or
// by a container) or that runs into another control, one message each.
QStringList textClashes(const QWidget *window, const WindowLayout &layout)
{
    QList<DrawnControl> controls;
    for (const ControlLayout &row : layout.controls) {
        const QWidget *w = window->objectName() == row.name ? window : window->findChild<QWidget *>(row.name);
        if (w && w != window && shownIn(w, window))
            controls << drawnControl(w, window);
    }
    QStringList clashes;
    const auto describe = [](const DrawnControl &d, const QRect &r) {
        const auto *button = qobject_cast<const QAbstractButton *>(d.control);
        const auto *label = qobject_cast<const QLabel *>(d.control);
        const auto *frame = qobject_cast<const QGroupBox *>(d.control);
        const QString text = button ? button->text() : label ? label->text() : frame ? frame->title() : QString();
        return QStringLiteral("%1 \"%2\" (%3,%4 %5x%6)").arg(d.control->objectName(), text.left(40))
            .arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // A control wholly under an opaque one drawn above it is not seen.
    const auto covered = [&controls](const DrawnControl &d, const QRect &what) {
        return std::any_of(controls.cbegin(), controls.cend(), [&d, &what](const DrawnControl &c) {
            return c.control != d.control && c.opaque && !related(d.control, c.control)
                && drawnAbove(c.control, d.control) && c.drawn.contains(what);
        });
    };
    for (const DrawnControl &a : controls) {
        if (a.text.isEmpty() || covered(a, a.text))
            continue;
        // Cut off by its own rectangle or by a container's.
        for (const QWidget *c = a.control; c && c != window; c = c->parentWidget()) {
            const QRect room = inWindow(c, c->rect(), window);
            if (!room.contains(a.text))
                clashes << QStringLiteral("%1 is cut off by %2").arg(describe(a, a.text), c->objectName());
        }
        for (const DrawnControl &b : controls) {
            if (b.control == a.control || related(a.control, b.control) || b.drawn.isEmpty() || covered(b, b.drawn))
                continue;
            // An opaque control hides what lies under it.
            if (a.opaque && !drawnAbove(b.control, a.control))
                continue;
            if (a.text.adjusted(-kClearanceX, -kClearanceY, kClearanceX, kClearanceY).intersects(b.drawn))
                clashes << QStringLiteral("%1 runs into %2").arg(describe(a, a.text), describe(b, b.drawn));
        }
    }
    clashes.removeDuplicates();
    return clashes;
}

// One row for every window, language and display class given.
void addWindowRows(const QList<DisplayClass> &classes)
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<Language>("language");
    QTest::addColumn<DisplayClass>("displayClass");
    for (const QString &window : windowCases().keys()) {
        for (const auto &[code, language] : test::kLanguages) {
            for (const DisplayClass c : classes)
                QTest::addRow("%s %s %d", qPrintable(window), code, int(c)) << window << language << c;
        }
    }
}

// The window made in the language for the display class, with its captions
// set and shown; a main window fills the screen of its class. Null when it
// did not come up.
std::unique_ptr<QWidget> showInLanguage(const QString &window, Language language, DisplayClass displayClass, Services &s)
{
    setProgramLanguage(language);
    setDisplayClass(displayClass);
    const WindowCase c = windowCases().value(window);
    std::unique_ptr<QWidget> w = c.make(s);
    if (auto *splash = qobject_cast<Scroll *>(w.get()); splash && !splash->Form_Load())
        return nullptr;  // Form_Load sets the splash's captions
    if (!c.layout->clientTwips.isValid() && displayClass != DisplayClass::None)
        w->resize(int(displayClass), int(displayClass) * 3 / 4);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get()))
        return nullptr;
    return w;
}

// frmMain's layout with its pattern field renamed by one letter.
WindowLayout renamedFrmMainLayout()
{
    WindowLayout layout = frmMain::windowLayout();
    for (ControlLayout &row : layout.controls) {
        if (row.name == QLatin1String("Text1"))
            row.name = QStringLiteral("Textl");
    }
    return layout;
}

} // namespace

class TestWindowLayouts : public QObject
{
    Q_OBJECT
private slots:
    void everyRowNamesAControlWhereItPutsIt_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<DisplayClass>("displayClass");
        const DisplayClass classes[] = {DisplayClass::None, DisplayClass::Screen640, DisplayClass::Screen800,
                                        DisplayClass::Screen1024};
        for (const QString &window : windowCases().keys()) {
            for (const DisplayClass c : classes)
                QTest::addRow("%s %d", qPrintable(window), int(c)) << window << c;
        }
    }
    void everyRowNamesAControlWhereItPutsIt()
    {
        QFETCH(QString, window);
        QFETCH(DisplayClass, displayClass);
        QCOMPARE(screenTwipsPerPixelX(), 15.0); // the offscreen screen has 96 DPI
        setDisplayClass(displayClass);
        Services s;
        const WindowCase c = windowCases().value(window);
        // The constructor runs the set-up: a faulty row would stop here with
        // the window's and the control's names.
        const std::unique_ptr<QWidget> w = c.make(s);
        const QStringList faults = layoutFaults(w.get(), *c.layout);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QCOMPARE(c.layout->window, window);

        // The splash lays itself out before the display class is known.
        const DisplayClass applied = window == QLatin1String("Scroll") ? DisplayClass::None : displayClass;
        for (const ControlLayout &row : c.layout->controls) {
            const QWidget *control = w->objectName() == row.name ? w.get() : w->findChild<QWidget *>(row.name);
            const TwipsRect r = resolve(row, applied);
            const QRect expected(twipsToPixelsX(r.left), twipsToPixelsY(r.top), std::max(1, twipsToPixelsX(r.width)),
                                 std::max(1, twipsToPixelsY(r.height)));
            QVERIFY2(control->geometry() == expected,
                     qPrintable(QStringLiteral("%1: %2 sits at %3,%4 %5x%6").arg(window, row.name)
                                    .arg(control->x()).arg(control->y()).arg(control->width()).arg(control->height())));
        }
        if (c.layout->clientTwips.isValid()) {
            QCOMPARE(w->size(), QSize(twipsToPixelsX(c.layout->clientTwips.width()),
                                      twipsToPixelsY(c.layout->clientTwips.height())));
        }
    }

    void captionsFitInEveryLanguage_data()
    {
        addWindowRows({DisplayClass::None, DisplayClass::Screen640, DisplayClass::Screen800, DisplayClass::Screen1024});
    }
    void captionsFitInEveryLanguage()
    {
        QFETCH(QString, window);
        QFETCH(Language, language);
        QFETCH(DisplayClass, displayClass);
        Services s;
        const std::unique_ptr<QWidget> w = showInLanguage(window, language, displayClass, s);
        QVERIFY(w);
        QStringList cut;
        for (const CaptionRoom &r : captionRooms(w.get())) {
            if (r.needed > r.room)
                cut << QStringLiteral("%1 \"%2\" needs %3 px, has %4").arg(r.control, r.caption).arg(r.needed).arg(r.room);
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    void captionsKeepClearOfTheirNeighbours_data()
    {
        addWindowRows({DisplayClass::Screen640, DisplayClass::Screen800, DisplayClass::Screen1024});
    }
    // No text of a control is cut off, and none runs into another control:
    // the texts of every language in the rectangles of every display class.
    void captionsKeepClearOfTheirNeighbours()
    {
        QFETCH(QString, window);
        QFETCH(Language, language);
        QFETCH(DisplayClass, displayClass);
        Services s;
        const std::unique_ptr<QWidget> w = showInLanguage(window, language, displayClass, s);
        QVERIFY(w);
        const QStringList clashes = textClashes(w.get(), *windowCases().value(window).layout);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    void cleanup() { setProgramLanguage(Language::English); }

    void aRenamedRowIsNamedWithItsWindow()
    {
        Services s;
        frmMain w(s.rename.services());
        QCOMPARE(layoutFaults(&w, renamedFrmMainLayout()),
                 QStringList{QStringLiteral("frmMain: the layout row Textl names no control")});
        QCOMPARE(layoutFaults(&w, Form2::windowLayout()).value(0),
                 QStringLiteral("frmMain: the window is set up from the layout of Form2"));
    }

    void setUpFailsLoudly()
    {
        // The set-up stops the program; this program does it in a child.
        QProcess child;
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kRenamedRowArgument)});
        QVERIFY(child.waitForFinished(60000));
        const QString errors = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(errors));
        QVERIFY2(errors.contains(QLatin1String("frmMain: the layout row Textl names no control")), qPrintable(errors));
        QVERIFY2(!child.readAllStandardOutput().contains("set up"), "the set-up went on past the fault");
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], kRenamedRowArgument) == 0) {
        Services s;
        frmMain w(s.rename.services());
        setUpWindow(&w, renamedFrmMainLayout(), DisplayClass::None);
        std::printf("set up\n");
        return 0;
    }
    TestWindowLayouts test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_layouts.moc"
