// Loaded into the installed program with LD_PRELOAD by tst_install, so that
// the real installed binary is driven as a user would: from the splash
// through the chooser to the rename window's help. It only looks and clicks;
// what it sees goes line by line into $QM_PROBE_OUT/report.txt, and the
// window icon's pictures into the same folder, for the test to judge.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QTextBrowser>
#include <QTimer>
#include <QWidget>

#include <memory>

#include <unistd.h>

namespace {

constexpr int kPollMs = 50;
constexpr int kGiveUpMs = 20000;

QString outDir() { return qEnvironmentVariable("QM_PROBE_OUT"); }

void say(const QString &line)
{
    QFile report(outDir() + QStringLiteral("/report.txt"));
    if (report.open(QIODevice::Append | QIODevice::Text))
        report.write(line.toUtf8() + '\n');
}

QWidget *shown(const char *objectName)
{
    for (QWidget *w : QApplication::allWidgets()) {
        if (w->isVisible() && w->isWindow() && w->objectName() == QLatin1String(objectName))
            return w;
    }
    return nullptr;
}

// A message box stops the walk: the test shows its text.
bool messageBoxShown()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible()) {
            say(QStringLiteral("message ") + box->text());
            return true;
        }
    }
    return false;
}

// Clicks are queued: a click that opens a modal box runs that box's event
// loop, and this poll must keep running inside it.
void click(QWidget *window, const char *name)
{
    if (auto *button = window->findChild<QAbstractButton *>(QLatin1String(name)))
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    else
        say(QStringLiteral("missing %1 in %2").arg(QLatin1String(name), window->objectName()));
}

void reportSplash(QWidget *splash)
{
    for (const char *name : {"Image1", "Image3"}) {
        const auto *label = splash->findChild<QLabel *>(QLatin1String(name));
        const QSize size = label ? label->pixmap().size() : QSize();
        say(QStringLiteral("picture %1 %2x%3").arg(QLatin1String(name)).arg(size.width()).arg(size.height()));
    }
    const QIcon icon = splash->windowIcon();
    for (const QSize &size : icon.availableSizes()) {
        const QString file = QStringLiteral("%1/icon-%2.png").arg(outDir()).arg(size.width());
        icon.pixmap(size).toImage().save(file);
        say(QStringLiteral("icon %1").arg(size.width()));
    }
    say(QStringLiteral("desktop file ") + QGuiApplication::desktopFileName());
}

void reportHelp(QWidget *viewer)
{
    const auto *text = viewer->findChild<QTextBrowser *>(QStringLiteral("helpText"));
    if (!text) {
        say(QStringLiteral("missing helpText"));
        return;
    }
    say(QStringLiteral("help directory ") + text->searchPaths().value(0));
    say(QStringLiteral("help title ") + text->documentTitle());
}

void startProbe()
{
    // Owned by the application it was started for (the program makes one
    // for its command line first), so that none outlives it.
    auto *timer = new QTimer(QCoreApplication::instance());
    auto step = std::make_shared<int>(0);
    auto waited = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, step, waited] {
        *waited += kPollMs;
        const auto finish = [timer](int code) {
            timer->stop();
            if (code == 0) {
                say(QStringLiteral("done"));
                QCoreApplication::exit(0);
                return;
            }
            // A modal message box may be running its own event loop: end
            // the process without waiting for it.
            say(QStringLiteral("stopped"));
            ::_exit(code);
        };
        if (messageBoxShown())
            return finish(1);
        if (*waited > kGiveUpMs) {
            say(QStringLiteral("gave up at step %1").arg(*step));
            return finish(2);
        }
        switch (*step) {
        case 0:
            if (QWidget *splash = shown("Scroll")) {
                reportSplash(splash);
                click(splash, "Command1");
                ++*step;
            }
            break;
        case 1:
            if (QWidget *chooser = shown("Form5")) {
                click(chooser, "Option2");
                click(chooser, "Command1");
                ++*step;
            }
            break;
        case 2:
            if (QWidget *window = shown("frmMain")) {
                if (auto *help = window->findChild<QAction *>(QStringLiteral("help")))
                    QMetaObject::invokeMethod(help, &QAction::trigger, Qt::QueuedConnection);
                else
                    say(QStringLiteral("missing help"));
                ++*step;
            }
            break;
        case 3:
            if (QWidget *viewer = shown("helpViewer")) {
                reportHelp(viewer);
                return finish(0);
            }
            break;
        }
    });
    timer->start(kPollMs);
}

// Runs when the program constructs its application object.
struct Install {
    Install() { qAddPreRoutine(startProbe); }
} install;

} // namespace
