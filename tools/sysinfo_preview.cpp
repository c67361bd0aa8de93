// Opens the system information window with this machine's real facts, for
// looking at it. "--details" also presses "More Information" after a moment;
// "--class 640|800|1024" picks the display class (default: from the screen).

#include "platform/platform_services.h"
#include "resources/media.h"
#include "shell/display.h"
#include "sysinfo/frmSystemInfo.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    qm::initMediaResources();
    const QStringList args = app.arguments();
    int width = 0;
    const qsizetype classAt = args.indexOf(QStringLiteral("--class"));
    if (classAt >= 0 && classAt + 1 < args.size())
        width = args.at(classAt + 1).toInt();
    if (width == 0)
        width = QGuiApplication::primaryScreen()->geometry().width();
    using qm::DisplayClass;
    qm::setDisplayClass(width >= 1024 ? DisplayClass::Screen1024
                        : width >= 800 ? DisplayClass::Screen800
                                       : DisplayClass::Screen640);

    qm::PlatformServices platform;
    qm::frmSystemInfo window(platform.systemInfo());
    if (args.contains(QStringLiteral("--details")))
        QTimer::singleShot(700, window.Command1, &QPushButton::click);
    window.exec();
    return 0;
}
