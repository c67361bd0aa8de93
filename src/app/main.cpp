// Quillmark: the application, the platform adapters and the splash.

#include "listing/aber.h"
#include "platform/platform_services.h"
#include "platform/qt_translations.h"
#include "renamer/frmMain.h"
#include "resources/media.h"
#include "resources/strings.h"
#include "shell/Scroll.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QTimer>

#include <functional>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quillmark"));
    qm::initMediaResources();
    qm::installQtTranslations(app, qm::strings().language(), qm::localeNameFromEnvironment());
    app.setDesktopFileName(QStringLiteral("org.quillmark.Quillmark"));

    qm::PlatformServices platform;
    const qm::AppServices services = platform.services();

    // The chooser opens the main windows through these.
    qm::MainWindowOpeners openers;
    openers.openList = [services] { qm::aber::showNew(services); };
    openers.openRenamer = [services] { qm::frmMain::showNew(services); };

    // What the splash does not need waits until it is on the screen: the
    // start-up sound (the audio system's set-up) and the program's icon
    // (every size of it is decoded for the window manager).
    platform.soundPlayer().hold();
    auto *splash = new qm::Scroll(services, openers);
    if (!splash->Form_Load()) {
        delete splash;
        return 0;
    }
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
    return app.exec();
}
