#include "shell/module1.h"

#include "resources/string_ids.h"
#include "resources/strings.h"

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

QString gbl_GetUserName(UserNameSource &userNames)
{
    QString &cache = userNameCache();
    if (!cache.isEmpty())
        return cache;
    if (const std::optional<QString> name = userNames.userName())
        cache = *name;
    return cache;
}

void resetUserNameCache() { userNameCache().clear(); }

void gbl_PlayWave(SoundPlayer &sound, int id)
{
    const QString path = QStringLiteral(":/sound/%1.wav").arg(id);
    if (QFile::exists(path))
        sound.play(path);
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString previousInstanceMessage() { return QStringLiteral("The program is already in use!"); }

bool gbl_CheckPrevInstance(InstanceGuard &guard, MessageBoxes &boxes)
{
    if (!guard.earlierInstanceRunning())
        return false;
    boxes.show(previousInstanceMessage(), MsgButtons::Ok, MsgIcon::None, applicationTitle());
    guard.activateEarlierInstance();
    return true;
}

bool confirmQuit(MessageBoxes &boxes)
{
    return boxes.show(str(sid::QuitQuestion), MsgButtons::OkCancel, MsgIcon::Question, str(sid::QuitTitle))
        == MsgAnswer::Ok;
}

} // namespace qm
