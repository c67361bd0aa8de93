#include "platform/qt_instance_guard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSocketNotifier>
#include <QWidget>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace qm {

namespace {
const QByteArray kActivate = "activate\n";
const QByteArray kDone = "done\n";
constexpr int kConnectTimeoutMs = 1000;
constexpr int kReplyTimeoutMs = 3000;
constexpr qsizetype kMaxRequestBytes = 256;

bool socketAddress(const QString &name, sockaddr_un *address)
{
    const QByteArray path = QFile::encodeName(name);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Waits for fd to be ready for events; false on timeout or error.
bool waitFor(int fd, short events, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        pollfd p{fd, events, 0};
        const int left = int(std::max<qint64>(0, timeoutMs - timer.elapsed()));
        const int rc = ::poll(&p, 1, left);
        if (rc > 0)
            return (p.revents & events) != 0;
        if (rc == 0 || errno != EINTR)
            return false;
    }
}

bool writeAll(int fd, const QByteArray &bytes, int timeoutMs)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, timeoutMs))
                return false;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return false;
        }
    }
    return true;
}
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
    while (!m_peers.empty())
        dropPeer(m_peers.begin()->first);
    if (m_serverFd >= 0) {
        m_serverNotifier.reset();
        ::close(m_serverFd);
        // The socket file goes with the server.
        ::unlink(QFile::encodeName(m_name).constData());
    }
    if (m_clientFd >= 0)
        ::close(m_clientFd);
}

bool QtInstanceGuard::isListening() const { return m_serverFd >= 0; }

bool QtInstanceGuard::earlierInstanceRunning()
{
    if (isListening())
        return false;
    // Two copies started together must not both take the stale-socket path,
    // or the second would remove the first one's socket.
    QLockFile startLock(m_name + QStringLiteral(".lock"));
    startLock.tryLock(kConnectTimeoutMs * 5);
    sockaddr_un address;
    if (socketAddress(m_name, &address)) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd >= 0) {
            int rc = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
            if (rc != 0 && (errno == EINPROGRESS || errno == EAGAIN) && waitFor(fd, POLLOUT, kConnectTimeoutMs)) {
                int error = 0;
                socklen_t length = sizeof error;
                rc = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0 ? 0 : -1;
            }
            if (rc == 0) {
                if (m_clientFd >= 0)
                    ::close(m_clientFd);
                m_clientFd = fd;
                return true;
            }
            ::close(fd);
        }
    }
    // Nobody answers: a socket left by a copy that crashed is stale.
    if (!listen())
        qWarning("Quillmark: cannot listen on %s: %s", qPrintable(m_name), std::strerror(errno));
    // Even without the guard this copy runs: a user is never locked out.
    return false;
}

bool QtInstanceGuard::listen()
{
    sockaddr_un address;
    if (!socketAddress(m_name, &address)) {
        errno = ENAMETOOLONG;
        return false;
    }
    ::unlink(address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // Only this user may connect: the socket file is made without rights
    // for anyone else.
    const mode_t mask = ::umask(0077);
    const int bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::umask(mask);
    if (bound != 0 || ::listen(fd, 8) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return false;
    }
    m_serverFd = fd;
    m_serverNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_serverNotifier.get(), &QSocketNotifier::activated, this, [this] { acceptPeers(); });
    return true;
}

void QtInstanceGuard::acceptPeers()
{
    for (;;) {
        const int fd = ::accept4(m_serverFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        Peer &peer = m_peers[fd];
        peer.fd = fd;
        peer.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        connect(peer.notifier.get(), &QSocketNotifier::activated, this, [this, fd] { readPeer(fd); });
        // A request may have arrived together with the connection.
        readPeer(fd);
    }
}

void QtInstanceGuard::readPeer(int fd)
{
    auto it = m_peers.find(fd);
    if (it == m_peers.end())
        return;
    char buffer[kMaxRequestBytes];
    bool closed = false;
    for (;;) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n > 0) {
            it->second.pending.append(buffer, n);
            if (it->second.pending.size() > kMaxRequestBytes * 2)
                break;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        closed = n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK);
        break;
    }
    // Requests are single short lines; anything else is dropped.
    QByteArray &pending = it->second.pending;
    qsizetype end;
    while ((end = pending.indexOf('\n')) >= 0) {
        const QByteArray line = pending.left(end + 1);
        pending.remove(0, end + 1);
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
        writeAll(fd, kDone, kReplyTimeoutMs);
    }
    if (closed || pending.size() > kMaxRequestBytes)
        dropPeer(fd);
}

void QtInstanceGuard::dropPeer(int fd)
{
    auto it = m_peers.find(fd);
    if (it == m_peers.end())
        return;
    it->second.notifier.reset();
    ::close(fd);
    m_peers.erase(it);
}

bool QtInstanceGuard::activateEarlierInstance()
{
    if (m_clientFd < 0)
        return false;
    if (!writeAll(m_clientFd, kActivate, kReplyTimeoutMs))
        return false;
    QByteArray reply;
    char buffer[64];
    while (!reply.contains('\n') && waitFor(m_clientFd, POLLIN, kReplyTimeoutMs)) {
        const ssize_t n = ::recv(m_clientFd, buffer, sizeof buffer, 0);
        if (n > 0)
            reply.append(buffer, n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    ::close(m_clientFd);
    m_clientFd = -1;
    return reply == kDone;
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
