#pragma once
// Fakes of the start-up ports, recording what the shell asked of them.

#include "common/fake_message_boxes.h"
#include "shell/desktop_metrics.h"
#include "shell/instance_guard.h"
#include "shell/sound_player.h"
#include "shell/user_name_source.h"

#include <QStringList>

namespace qm::test {

// Message boxes that also log boxes and beeps in the order they came.
class OrderedMessageBoxes : public FakeMessageBoxes
{
public:
    QStringList log;
    MsgAnswer show(const QString &text, MsgButtons buttons, MsgIcon icon,
                   const QString &title = QString()) override
    {
        log << QStringLiteral("box:") + title;
        return FakeMessageBoxes::show(text, buttons, icon, title);
    }
    void beep() override
    {
        log << QStringLiteral("beep");
        FakeMessageBoxes::beep();
    }
};

class FakeSoundPlayer : public SoundPlayer
{
public:
    QStringList played;
    void play(const QString &resourcePath) override { played << resourcePath; }
};

class FakeUserNames : public UserNameSource
{
public:
    QList<std::optional<QString>> answers;
    int calls = 0;
    std::optional<QString> userName() override
    {
        ++calls;
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }
};

class FakeInstanceGuard : public InstanceGuard
{
public:
    bool earlier = false;
    QStringList *log = nullptr;
    int checks = 0;
    int activations = 0;
    bool earlierInstanceRunning() override
    {
        ++checks;
        return earlier;
    }
    bool activateEarlierInstance() override
    {
        ++activations;
        if (log)
            *log << QStringLiteral("activate");
        return true;
    }
};

class FakeDesktop : public DesktopMetrics
{
public:
    QSizeF workArea{15360, 11520};
    std::optional<int> fontHeight = 16;
    QSizeF workAreaTwips() override { return workArea; }
    std::optional<int> systemFontHeightPixels() override { return fontHeight; }
};

} // namespace qm::test
