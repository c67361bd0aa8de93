#pragma once
// One running copy per user, through a local socket in the user's own
// runtime directory. The first copy listens; a later copy connects, asks it
// to come to the front and ends.

#include "shell/instance_guard.h"

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;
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
    void serveRequest(QLocalSocket *socket);
    void answer(QLocalSocket *socket);

    QString m_name;
    QLocalServer *m_server = nullptr;
    QLocalSocket *m_client = nullptr;
};

} // namespace qm
