// Quillmark: the application, the platform adapters and the splash.

#include "listing/aber.h"
#include "platform/display_start.h"
#include "platform/platform_services.h"
#include "platform/qt_translations.h"
#include "radical_select/frmsearch.h"
#include "renamer/frmMain.h"
#include "renamer/last_batch_commands.h"
#include "resources/media.h"
#include "resources/string_ids.h"
#include "resources/strings.h"
#include "shell/Scroll.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

namespace {

// Runs work once the widget has painted for the first time (or after a
// while, should it never paint), from the event loop after that paint.
void afterFirstPaint(QWidget *widget, std::function<void()> work)
{
    struct Watcher : QObject
    {
        std::function<void()> work;
        QTimer fallback;
        void run()
        {
            if (!work)
                return;
            fallback.stop();
            QMetaObject::invokeMethod(this, [this, w = std::exchange(work, nullptr)] {
                w();
                deleteLater();
            }, Qt::QueuedConnection);
        }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                run();
            return false;
        }
    };
    auto *watcher = new Watcher;
    watcher->setParent(QCoreApplication::instance());
    watcher->work = std::move(work);
    widget->installEventFilter(watcher);
    watcher->fallback.setSingleShot(true);
    QObject::connect(&watcher->fallback, &QTimer::timeout, watcher, [watcher] { watcher->run(); });
    watcher->fallback.start(1000);
}

// The program's two main windows, each made afresh at every opening.
class MainWindows : public qm::MainWindowOpener
{
public:
    MainWindows(const qm::ListWindowServices &list, const qm::RenameWindowServices &rename)
        : m_list(list)
        , m_rename(rename)
    {
    }
    void openList() override { qm::aber::showNew(m_list); }
    void openRenamer() override { qm::frmMain::showNew(m_rename); }

private:
    const qm::ListWindowServices m_list;
    const qm::RenameWindowServices m_rename;
};

} // namespace

#include <cstdio>
#include <optional>

namespace {

// The exit statuses besides 0 (packaging/quillmark.1 lists them).
constexpr int kStatusNoDisplay = 1;
constexpr int kStatusBadCommandLine = 2;

// Qt's own options, handled by QApplication: accepted here, not listed.
const char *const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                                       "geometry", "style", "stylesheet", "session"};
const char *const kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// --help and --version answer, and a wrong command line is refused, before
// anything reaches for a display; nullopt means "start the windows".
std::optional<int> answerCommandLine(int argc, char *argv[])
{
    QCoreApplication core(argc, argv);
    qm::installQtTranslations(core, qm::strings().language(), qm::localeNameFromEnvironment());
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(qm::str(qm::sid::CommandLineDescription));
    // Not Qt's help option: its --help-all would list Qt's options for a
    // program without windows.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                  qm::str(qm::sid::CommandLineHelp));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    for (const char *name : kQtValueOptions) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const auto refuse = [&parser](const QString &why) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(why), qPrintable(parser.helpText()));
        return kStatusBadCommandLine;
    };
    if (!parser.parse(QCoreApplication::arguments()))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                    qPrintable(QCoreApplication::applicationVersion()));
        return 0;
    }
    if (!parser.positionalArguments().isEmpty())
        return refuse(qm::str(qm::sid::CommandLineUnexpected).arg(parser.positionalArguments().join(u' ')));
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("quillmark"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QM_VERSION));
    if (const std::optional<int> answered = answerCommandLine(argc, argv))
        return *answered;

    auto displayStart = std::make_unique<qm::DisplayStart>(qm::str(qm::sid::NoDisplay), kStatusNoDisplay);
    QApplication app(argc, argv);
    displayStart.reset();
    qm::initMediaResources();
    qm::installQtTranslations(app, qm::strings().language(), qm::localeNameFromEnvironment());
    app.setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));

    qm::PlatformServices platform;
    qm::FrmsearchOpener radicalSelect(platform.radicalSelect());
    // The chooser opens the main windows through this.
    MainWindows mainWindows(platform.listWindow(radicalSelect), platform.renameWindow());

    // What the splash does not need waits until it is on the screen: the
    // start-up sound (the audio system's set-up) and the program's icon
    // (every size of it is decoded for the window manager).
    platform.soundPlayer().hold();
    auto *splash = new qm::Scroll(platform.splash(mainWindows));
    if (!splash->Form_Load()) {
        delete splash;
        return 0;
    }
    // A rename run that was killed in the middle is put right before anything else.
    qm::OfferRecoveryOfUnfinishedRun(platform.lastBatch(), platform.messageBoxes());
    splash->show();
    afterFirstPaint(splash, [&app, &platform] {
        // The icon installed in the desktop's icon theme, at every size
        // painted; the desktop file name lets a Wayland desktop match the
        // menu entry.
        QIcon icon;
        for (const QFileInfo &size : QDir(QStringLiteral(":/pictures/icon")).entryInfoList(QDir::Files))
            icon.addFile(size.filePath());
        app.setWindowIcon(icon);
        platform.soundPlayer().release();
    });
    const QPointer<qm::Scroll> shown = splash;
    const int status = app.exec();
    // Still open when the program is ended from outside (the session ends):
    // its window goes before the services it uses.
    delete shown.data();
    return status;
}
