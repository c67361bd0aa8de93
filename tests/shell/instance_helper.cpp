// A small program around the single-instance guard, started twice by
// tst_single_instance: the first copy opens a window and reports requests to
// come to the front; a later copy reports its message and ends.
//
// Usage: shell_instance_helper SERVER_NAME
// Prints one line per event: READY, BOX <title>|<text>|<buttons>,
// ACTIVATED <objectName>, ENDED.

#include "platform/qt_instance_guard.h"
#include "shell/message_boxes.h"
#include "shell/module1.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

class PrintingMessageBoxes : public qm::MessageBoxes
{
public:
    qm::MsgAnswer show(const QString &text, qm::MsgButtons buttons, qm::MsgIcon,
                       const QString &title) override
    {
        const QString names = buttons == qm::MsgButtons::Ok         ? QStringLiteral("Ok")
                              : buttons == qm::MsgButtons::OkCancel ? QStringLiteral("OkCancel")
                                                                    : QStringLiteral("YesNo");
        say(QStringLiteral("BOX %1|%2|%3").arg(title, text, names));
        return qm::MsgAnswer::Ok;
    }
    void beep() override {}
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    qm::QtInstanceGuard guard(QString::fromLocal8Bit(argv[1]));
    PrintingMessageBoxes boxes;

    if (qm::gbl_CheckPrevInstance(guard, boxes)) {
        say(QStringLiteral("ENDED"));
        return 0;
    }

    QWidget window;
    window.setObjectName(QStringLiteral("FirstCopyWindow"));
    window.resize(200, 100);
    window.show();
    QObject::connect(&guard, &qm::QtInstanceGuard::activationRequested, [](QWidget *w) {
        say(QStringLiteral("ACTIVATED ") + (w ? w->objectName() : QStringLiteral("-")));
    });
    // Never outlive a test that forgot to end this copy.
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    say(guard.isListening() ? QStringLiteral("READY") : QStringLiteral("READY-UNGUARDED"));
    return app.exec();
}
