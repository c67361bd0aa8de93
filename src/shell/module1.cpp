#include "shell/module1.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

#include "shell/app_services.h"
#include "shell/instance_guard.h"
#include "shell/message_boxes.h"
#include "shell/sound_player.h"
#include "shell/user_name_source.h"

#include <QCoreApplication>
#include <QFile>

namespace qm {

namespace {
QString &userNameCache()
{
    static QString cache;
    return cache;
}
} // namespace

QString gbl_GetUserName(const AppServices &services)
{
    QString &cache = userNameCache();
    if (!cache.isEmpty())
        return cache;
    if (const std::optional<QString> name = services.userNames->userName())
        cache = *name;
    return cache;
}

void resetUserNameCache() { userNameCache().clear(); }

void gbl_PlayWave(const AppServices &services, int id)
{
    const QString path = QStringLiteral(":/sound/%1.wav").arg(id);
    if (QFile::exists(path))
        services.sound->play(path);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString previousInstanceMessage() { return QStringLiteral("The program is already in use!"); }

bool gbl_CheckPrevInstance(const AppServices &services)
{
    if (!services.instanceGuard->earlierInstanceRunning())
        return false;
    services.messageBoxes->show(previousInstanceMessage(), MsgButtons::Ok, MsgIcon::None, applicationTitle());
    services.instanceGuard->activateEarlierInstance();
    return true;
}

bool confirmQuit(const AppServices &services)
{
    return services.messageBoxes->show(str(sid::QuitQuestion), MsgButtons::OkCancel, MsgIcon::Question,
                                       str(sid::QuitTitle))
        == MsgAnswer::Ok;
}

bool gbl_IsWinNT() { return true; }

} // namespace qm
