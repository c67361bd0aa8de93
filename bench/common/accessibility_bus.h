#pragma once
// A benchmark's program as it runs on a desktop with a screen reader: its
// own session bus with the accessibility bus running before it starts (the
// bridge looks for it only once), QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, and
// in the program a listener registered for the events a screen reader
// follows, so that the bridge sends them.

#include <QAccessible>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QString>

#include <string>

namespace qm::bench {

// The shell command that runs commandLine (quoted for sh inside double
// quotes) under a session bus of its own on display, with the bridge on or
// off.
inline std::string underAccessibilityBus(const std::string &display, const std::string &commandLine, bool bridge)
{
    std::string command = "dbus-run-session -- sh -c \"dbus-send --session --print-reply --dest=org.a11y.Bus "
                          "/org/a11y/bus org.a11y.Bus.GetAddress >/dev/null && exec env ";
    command += bridge ? "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 " : "-u QT_LINUX_ACCESSIBILITY_ALWAYS_ON ";
    command += "DISPLAY='" + display + "' QT_QPA_PLATFORM=xcb ";
    command += commandLine + "\"";
    return command;
}

// In the program, once a window is shown: waits (at most 3 s) for the
// bridge to find the accessibility bus, registers a listener as a screen
// reader does and lets the first events settle. The listener's connection,
// not connected when the bridge is off.
inline QDBusConnection listenAsAScreenReader()
{
    for (QElapsedTimer wait; wait.isValid() ? wait.elapsed() < 3000 : (wait.start(), true);) {
        if (QAccessible::isActive() || !qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    QDBusConnection listener(QStringLiteral("listener"));
    if (!QAccessible::isActive())
        return listener;
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage address = QDBusConnection::sessionBus().call(ask);
    if (address.type() == QDBusMessage::ReplyMessage && !address.arguments().isEmpty()) {
        listener = QDBusConnection::connectToBus(address.arguments().first().toString(), QStringLiteral("listener"));
        for (const char *event : {"object:", "focus:", "window:"}) {
            QDBusMessage reg = QDBusMessage::createMethodCall(
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("/org/a11y/atspi/registry"),
                QStringLiteral("org.a11y.atspi.Registry"), QStringLiteral("RegisterEvent"));
            reg << QString::fromLatin1(event);
            listener.call(reg);
        }
    }
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return listener;
}

} // namespace qm::bench
