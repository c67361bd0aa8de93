#include "platform/qt_instance_guard.h"

#include <QApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include <unistd.h>

namespace qm {

namespace {
const QByteArray kActivate = "activate\n";
const QByteArray kDone = "done\n";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 3000;
} // namespace

QString QtInstanceGuard::defaultServerName()
{
    // The user's runtime directory is private to the user; elsewhere the
    // temporary directory with the user id in the name.
    const QString fileName = QStringLiteral("quillmark-3-%1.sock").arg(geteuid());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(QString::fromLocal8Bit(runtime)).exists())
        return QDir(QString::fromLocal8Bit(runtime)).filePath(fileName);
    return QDir(QDir::tempPath()).filePath(fileName);
}

QtInstanceGuard::QtInstanceGuard(const QString &serverName, QObject *parent)
    : QObject(parent), m_name(serverName)
{
}

QtInstanceGuard::~QtInstanceGuard()
{
    // The server removes its socket file when it closes.
    if (m_server)
        m_server->close();
}

bool QtInstanceGuard::isListening() const { return m_server && m_server->isListening(); }

bool QtInstanceGuard::earlierInstanceRunning()
{
    if (isListening())
        return false;
    // Two copies started together must not both take the stale-socket path,
    // or the second would remove the first one's socket.
    QLockFile startLock(m_name + QStringLiteral(".lock"));
    startLock.tryLock(kConnectTimeoutMs * 5);
    auto *client = new QLocalSocket(this);
    client->connectToServer(m_name);
    if (client->waitForConnected(kConnectTimeoutMs)) {
        delete m_client;
        m_client = client;
        return true;
    }
    delete client;

    // Nobody answers: a socket left by a copy that crashed is stale.
    QLocalServer::removeServer(m_name);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection())
            serveRequest(socket);
    });
    if (!m_server->listen(m_name))
        qWarning("Quillmark: cannot listen on %s: %s", qPrintable(m_name),
                 qPrintable(m_server->errorString()));
    // Even without the guard this copy runs: a user is never locked out.
    return false;
}

bool QtInstanceGuard::activateEarlierInstance()
{
    if (!m_client || m_client->state() != QLocalSocket::ConnectedState)
        return false;
    m_client->write(kActivate);
    if (!m_client->waitForBytesWritten(kReplyTimeoutMs))
        return false;
    QByteArray reply;
    while (!reply.contains('\n') && m_client->waitForReadyRead(kReplyTimeoutMs))
        reply += m_client->readAll();
    m_client->disconnectFromServer();
    return reply == kDone;
}

void QtInstanceGuard::serveRequest(QLocalSocket *socket)
{
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
    // A request may have arrived together with the connection.
    answer(socket);
}

void QtInstanceGuard::answer(QLocalSocket *socket)
{
    // Requests are single short lines; anything else is dropped.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine();
        if (line != kActivate)
            continue;
        QWidget *window = windowToActivate();
        if (window) {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
        }
        emit activationRequested(window);
        socket->write(kDone);
        socket->flush();
    }
    if (socket->bytesAvailable() > 256)
        socket->abort();
}

QWidget *QtInstanceGuard::windowToActivate()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget *active = QApplication::activeWindow())
        return active;
    QWidget *newest = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && !(w->windowType() == Qt::Popup)
            && !(w->windowType() == Qt::ToolTip))
            newest = w;
    }
    return newest;
}

} // namespace qm
