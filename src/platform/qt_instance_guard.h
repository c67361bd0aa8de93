#pragma once
// One running copy per user, through a local socket in the user's own
// runtime directory. The first copy listens; a later copy connects, asks it
// to come to the front and ends. Plain AF_UNIX sockets watched by Qt Core's
// socket notifiers: the program then loads no network library to start.

#include "shell/instance_guard.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

class QSocketNotifier;
class QWidget;

namespace qm {

class QtInstanceGuard : public QObject, public InstanceGuard
{
    Q_OBJECT
public:
    // The default server name is derived from the user id.
    explicit QtInstanceGuard(const QString &serverName = defaultServerName(),
                             QObject *parent = nullptr);
    ~QtInstanceGuard() override;

    static QString defaultServerName();
    QString serverName() const { return m_name; }

    bool earlierInstanceRunning() override;
    bool activateEarlierInstance() override;

    // Whether this copy listens for later copies.
    bool isListening() const;

    // The window a request brings to the front: the active modal window, else
    // the active window, else the newest visible top-level window.
    static QWidget *windowToActivate();

signals:
    // A later copy asked; window is what was brought to the front (or null).
    void activationRequested(QWidget *window);

private:
    struct Peer
    {
        int fd = -1;
        std::unique_ptr<QSocketNotifier> notifier;
        QByteArray pending;
    };
    bool listen();
    void acceptPeers();
    void readPeer(int fd);
    void dropPeer(int fd);

    QString m_name;
    int m_serverFd = -1;
    std::unique_ptr<QSocketNotifier> m_serverNotifier;
    std::map<int, Peer> m_peers;
    int m_clientFd = -1;
};

} // namespace qm
