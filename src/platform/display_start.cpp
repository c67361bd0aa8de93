#include "platform/display_start.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace qm {

namespace {

// What Qt said while the display opened: shown as it was once it has opened,
// dropped when it could not (the warnings only lead to Qt's own verdict).
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

struct Watch
{
    QByteArray message;  // already in the locale's encoding
    int status = 1;
    QtMessageHandler previous = nullptr;
    std::mutex heldLock;  // a thread Qt starts meanwhile may say something too
    QList<HeldMessage> held;
};

Watch *watch = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The platform integration failing is Qt's only fatal message while the
    // application is made; a fatal message of another kind goes on to Qt.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fputs(watch->message.constData(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
        // Nothing of the program runs yet; the half-made application must
        // not be torn down by exit's handlers.
        std::_Exit(watch->status);
    }
    if (type == QtFatalMsg) {
        watch->previous(type, context, text);
        return;
    }
    const std::lock_guard<std::mutex> lock(watch->heldLock);
    watch->held.append({type, QByteArray(context.category), QByteArray(context.file), QByteArray(context.function),
                        context.line, text});
}

} // namespace

DisplayStart::DisplayStart(const QString &message, int status)
{
    watch = new Watch;
    watch->message = message.toLocal8Bit();
    watch->status = status;
    watch->previous = qInstallMessageHandler(onMessage);
}

DisplayStart::~DisplayStart()
{
    qInstallMessageHandler(watch->previous);
    const std::lock_guard<std::mutex> lock(watch->heldLock);
    for (const HeldMessage &m : std::as_const(watch->held)) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        watch->previous(m.type, context, m.text);
    }
    delete watch;
    watch = nullptr;
}

} // namespace qm
