#include "platform/qt_sound_player.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <utility>

namespace qm {

QtSoundPlayer::QtSoundPlayer(const QString &module)
    : m_module(module)
{
}

QtSoundPlayer::~QtSoundPlayer() = default;

QString QtSoundPlayer::defaultModule()
{
    const QString dir = QCoreApplication::applicationDirPath();
    const QString installed = QDir(dir).filePath(QStringLiteral("../libexec/quillmark/quillmark-sound.so"));
    if (QFileInfo::exists(installed))
        return QDir::cleanPath(installed);
    return QDir(dir).filePath(QStringLiteral("quillmark-sound.so"));
}

void QtSoundPlayer::hold()
{
    m_held = true;
}

void QtSoundPlayer::release()
{
    m_held = false;
    if (!m_waiting.isEmpty())
        start(std::exchange(m_waiting, QString()));
}

void QtSoundPlayer::play(const QString &resourcePath)
{
    if (m_held)
        m_waiting = resourcePath;
    else
        start(resourcePath);
}

const QObject *QtSoundPlayer::effect() const
{
    return m_player && m_effectOf ? m_effectOf(m_player.get()) : nullptr;
}

void QtSoundPlayer::start(const QString &resourcePath)
{
    if (!m_player && !m_loadFailed) {
        // Stays loaded for the program's life: the player lives in it.
        QLibrary module(m_module.isEmpty() ? defaultModule() : m_module);
        using Make = SoundPlayer *(*)();
        const auto make = reinterpret_cast<Make>(module.resolve("qm_make_sound_player"));
        m_effectOf = reinterpret_cast<QObject *(*)(SoundPlayer *)>(module.resolve("qm_sound_effect"));
        if (!make) {
            m_loadFailed = true;
            qWarning("Quillmark: no sound: %s", qPrintable(module.errorString()));
            return;
        }
        m_player.reset(make());
    }
    if (m_player)
        m_player->play(resourcePath);
}

} // namespace qm
